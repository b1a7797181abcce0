// velmo2 --parit SANA: each form of the command as a table, on a small word list of the test's own
// and real Voikko; then the real executable with no display at all, on the installed word list.

#include "app/PartnersCommand.h"
#include "support/Text.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

using testing_support::cp;

namespace {

// Checks the partner command at two levels. In process, each Case goes through partnersCommand and
// its exit code, output and error text are compared whole, which the fixture's tiny index makes
// possible. Then velmo2() starts the real program as a process of its own, and since the installed
// word list decides what is found there, mainly the shape of the output is checked, with one known
// pair. The index is written before the fixture's first test and shared by its tests, which only
// read it.
struct Case {
    const char* word;
    int exitCode;
    const char* out; // UTF-8
    const char* err; // UTF-8
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// A failing case is then named by its word.
void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.word << '"';
}

class PartnersCommandTest : public ::testing::TestWithParam<Case> {
protected:
    // A dictd index as the package has it: headwords, an offset and a length, and its own entries.
    static void SetUpTestSuite() {
        // Static because GoogleTest makes a new fixture object for each test. The stream below
        // closes the file when this function returns, before a test reads it.
        dir = new QTemporaryDir;
        std::ofstream index(dir->filePath("fin-eng.index").toStdString(), std::ios::binary);
        // The header entry and the two-word "illan suussa" are there to be passed over: neither is
        // a single word of letters.
        index << "00databaseutf8\tA\tB\n"
                 "ilta\tB\tC\nkivi\tD\tE\nmukava\tF\tG\nsakko\tH\tI\nt\xC3\xA4hti\tJ\tK\n" // tähti
                 "illan suussa\tL\tM\nkala\tN\tO\njatkua\tP\tQ\nkesken\tR\tS\n";
    }
    // Deleting the QTemporaryDir also removes the directory and the index from the disk.
    static void TearDownTestSuite() { delete dir; }
    static std::string indexPath() { return dir->filePath("fin-eng.index").toStdString(); }
    static QTemporaryDir* dir;
};

QTemporaryDir* PartnersCommandTest::dir = nullptr;

// The table is written in UTF-8 and the command answers in the program's code page, so cp()
// converts the expected texts before they are compared.
TEST_P(PartnersCommandTest, PrintsThePartnersOrNamesTheProblem) {
    const Case& c = GetParam();
    const velmo::CommandOutput output = velmo::partnersCommand(c.word, indexPath());
    EXPECT_EQ(output.exitCode, c.exitCode);
    EXPECT_EQ(output.out, cp(c.out));
    EXPECT_EQ(output.err, cp(c.err));
}

INSTANTIATE_TEST_SUITE_P(
    Words, PartnersCommandTest,
    ::testing::Values(Case{"ilta", 0, "MUKAVA\tMULTA IKÄVÄ\nKESKEN\tKELTA ISKEN\nJATKUA\tJALTA ITKUA\n", ""},
                      Case{"ILTA", 0, "MUKAVA\tMULTA IKÄVÄ\nKESKEN\tKELTA ISKEN\nJATKUA\tJALTA ITKUA\n", ""},
                      // The input's ending travels with it.
                      Case{"illalla", 0, "MUKAVA\tMULLALLA IKÄVÄ\nKESKEN\tKELLALLA ISKEN\n", ""},
                      Case{"xyzzyo", 0, "", ""},
                      Case{"", 2, "", "velmo2 --parit: sana puuttuu (velmo2 --parit SANA)\n"},
                      Case{"ilta mukava", 2, "", "velmo2 --parit: anna yksi sana, ei \"ILTA MUKAVA\"\n"},
                      Case{"ilta1", 2, "", "velmo2 --parit: sanassa \"ILTA1\" saa olla vain kirjaimia\n"},
                      Case{"ilta-", 2, "", "velmo2 --parit: sanassa \"ILTA-\" saa olla vain kirjaimia\n"},
                      Case{"brr", 2, "", "velmo2 --parit: sanassa \"BRR\" ei ole vokaalia\n"}));

// A missing list is exit code 1, apart from the 2 of a bad word, even though the word here is
// good.
TEST_F(PartnersCommandTest, WithoutTheWordListOneLineSaysSo) {
    const velmo::CommandOutput output = velmo::partnersCommand("ilta", indexPath() + ".puuttuu");
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "velmo2 --parit: Sanalista puuttuu (dict-freedict-fin-eng ei ole asennettu)\n");
}

struct Outcome {
    int exitCode;
    QString out, err;
};

// The program as a shell starts it, with no display to be had.
Outcome velmo2(const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, or a setting such as offscreen in the tester's environment would
    // hide a need for a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        env.remove(name);
    program.setProcessEnvironment(env);
    program.start(VELMO2_EXECUTABLE, arguments);
    // False also when the program could not be started; -1 then fails the caller's check of the
    // exit code.
    if (!program.waitForFinished(60000))
        return {-1, {}, {}};
    // exitCode() means something only after a normal exit, so a crash is reported as -1 as well.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

TEST(PartnersCommandProgram, RunsWithoutADisplayOnTheInstalledWordList) {
    const Outcome run = velmo2({"--parit", "ilta"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "");
    const QStringList lines = run.out.split('\n');
    // The split leaves an empty piece after the last line end, so more than 100 pieces means at
    // least 100 partners.
    ASSERT_GT(lines.size(), 100);
    EXPECT_EQ(lines.back(), ""); // every line ends
    // Stops before that empty last piece. Each row is the partner, a tab and the two result words
    // with one space between.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QStringList fields = lines[i].split('\t');
        ASSERT_EQ(fields.size(), 2) << lines[i].toStdString();
        EXPECT_EQ(fields[1].count(' '), 1) << lines[i].toStdString();
    }
    EXPECT_TRUE(lines.contains(QString::fromUtf8("MUKAVA\tMULTA IKÄVÄ")));

    // No word and one word too many: both must be refused on the error stream alone.
    for (const QStringList& wrong : {QStringList{"--parit"}, QStringList{"--parit", "ilta", "mukava"}}) {
        const Outcome bad = velmo2(wrong);
        EXPECT_EQ(bad.exitCode, 2) << wrong.join(' ').toStdString();
        EXPECT_EQ(bad.out, "");
        EXPECT_TRUE(bad.err.startsWith("velmo2 --parit: ")) << bad.err.toStdString();
    }
}

} // namespace
