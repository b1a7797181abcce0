// velmo2 --parit SANA: each form of the command as a table, on small word lists of the test's own
// and real Voikko; then the real executable with no display at all, on the installed word lists.

#include "app/PartnersCommand.h"
#include "support/TessdataBuilder.h"
#include "support/Text.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

using testing_support::cp;

namespace {

struct Case {
    std::vector<std::string> arguments; // UTF-8, as a shell hands them over
    int exitCode;
    const char* out; // UTF-8
    const char* err; // UTF-8
};

void PrintTo(const Case& c, std::ostream* os) {
    for (const auto& a : c.arguments)
        *os << '"' << a << "\" ";
}

// A small word list of the test's own: a dictd index as the package has it (headwords, an offset
// and a length, and its own entries) and a language file of word forms.
class WordListFixture {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        std::ofstream index(dir->filePath("fin-eng.index").toStdString(), std::ios::binary);
        index << "00databaseutf8\tA\tB\n"
                 "ilta\tB\tC\nkivi\tD\tE\nmukava\tF\tG\nsakko\tH\tI\nt\xC3\xA4hti\tJ\tK\n" // tähti
                 "illan suussa\tL\tM\nkala\tN\tO\njatkua\tP\tQ\nkesken\tR\tS\npieru\tT\tU\njussi\tV\tW\n"
                 "juu\tX\tY\n";
        std::ofstream forms(dir->filePath("fin.traineddata").toStdString(), std::ios::binary);
        forms << testing_support::tessdata::buildFile({"multa", "ik\xC3\xA4v\xC3\xA4", "kelta", "isken",
                                                       "jalta", "itkua", "mullalla", "kellalla", "illalla",
                                                       "usa", "aa", "juoru", "pissi", "pii"})
                     .file;
    }
    static void TearDownTestSuite() { delete dir; }
    static velmo::WordSourcePaths paths(const char* index = "fin-eng.index",
                                        const char* forms = "fin.traineddata") {
        velmo::WordSourcePaths p;
        p.dictionaryIndex = dir->filePath(index).toStdString();
        p.wordForms = dir->filePath(forms).toStdString();
        p.cacheFolder = dir->filePath("cache").toStdString();
        return p;
    }
    static QTemporaryDir* dir;
};

QTemporaryDir* WordListFixture::dir = nullptr;

class PartnersCommandTest : public ::testing::TestWithParam<Case>, protected WordListFixture {
protected:
    static void SetUpTestSuite() { WordListFixture::SetUpTestSuite(); }
    static void TearDownTestSuite() { WordListFixture::TearDownTestSuite(); }
};

TEST_P(PartnersCommandTest, PrintsThePartnersOrNamesTheProblem) {
    const Case& c = GetParam();
    const velmo::CommandOutput output = velmo::partnersCommand(c.arguments, paths());
    EXPECT_EQ(output.exitCode, c.exitCode);
    EXPECT_EQ(output.out, cp(c.out));
    EXPECT_EQ(output.err, c.err);
}

const char* const kIlta = "MUKAVA\tMULTA IKÄVÄ\nKESKEN\tKELTA ISKEN\nJATKUA\tJALTA ITKUA\n";

INSTANTIATE_TEST_SUITE_P(
    Words, PartnersCommandTest,
    ::testing::Values(
        Case{{"ilta"}, 0, kIlta, ""}, Case{{"ILTA"}, 0, kIlta, ""},
        // The input's ending travels with it.
        Case{{"illalla"}, 0, "MUKAVA\tMULLALLA IKÄVÄ\nKESKEN\tKELLALLA ISKEN\n", ""},
        // The genre's words first; "siistit" leaves them out.
        // The genre's words first, then the shortest; "siistit" leaves them out.
        Case{{"pieru"}, 0, "JUSSI\tJUORU PISSI\nJUU\tJUORU PII\n", ""},
        Case{{"pieru", "--lyhin"}, 0, "JUU\tJUORU PII\nJUSSI\tJUORU PISSI\n", ""},
        Case{{"pieru", "--siistit"}, 0, "JUU\tJUORU PII\n", ""},
        Case{{"pieru", "--alku=jus"}, 0, "JUSSI\tJUORU PISSI\n", ""},
        Case{{"--aakkosjarjestys", "ilta"},
             0,
             "JATKUA\tJALTA ITKUA\nKESKEN\tKELTA ISKEN\nMUKAVA\tMULTA IKÄVÄ\n",
             ""},
        Case{{"ilta", "--alku=ke"}, 0, "KESKEN\tKELTA ISKEN\n", ""},
        // ISKEN and ITKUA are inflected.
        Case{{"ilta", "--perusmuodot"}, 0, "MUKAVA\tMULTA IKÄVÄ\n", ""},
        // JALTA is a name only (Yalta).
        Case{{"ilta", "--ei-erisnimi\xC3\xA4"}, 0, "MUKAVA\tMULTA IKÄVÄ\nKESKEN\tKELTA ISKEN\n", ""},
        // Letters beyond ASCII, as typed.
        Case{{"t\xC3\xA4hti"}, 0, "", "velmo2: sanalla \"t\xC3\xA4hti\" ei ole pareja\n"},
        Case{{"xyzzyo"}, 0, "", "velmo2: sanalla \"xyzzyo\" ei ole pareja\n"},
        Case{{}, 2, "", "velmo2: sana puuttuu (velmo2 --parit SANA)\n"},
        Case{{"ilta", "mukava"}, 2, "", "velmo2: anna yksi sana, ei \"ilta mukava\"\n"},
        Case{{"ilta1"}, 2, "", "velmo2: sanassa \"ilta1\" saa olla vain kirjaimia\n"},
        Case{{"ilta-"}, 2, "", "velmo2: sanassa \"ilta-\" saa olla vain kirjaimia\n"},
        Case{{"\xD0\xBA\xD0\xBE\xD1\x82"},
             2,
             "", // кот
             "velmo2: sanassa \"\xD0\xBA\xD0\xBE\xD1\x82\" saa olla vain kirjaimia\n"},
        Case{{"brr"}, 2, "", "velmo2: sanassa \"brr\" ei ole vokaalia\n"},
        Case{{"ilta", "--nopein"}, 2, "", "velmo2: tuntematon valitsin: --nopein\n"},
        Case{{"-x", "ilta"}, 2, "", "velmo2: tuntematon valitsin: -x\n"},
        // Only the first wrong option is told.
        Case{{"--nopein", "--hitain", "ilta"}, 2, "", "velmo2: tuntematon valitsin: --nopein\n"},
        // An option's argument as its own argument, as getopt takes it.
        Case{{"ilta", "--alku", "ke"}, 0, "KESKEN\tKELTA ISKEN\n", ""},
        Case{{"ilta", "--alku"}, 2, "", "velmo2: valitsin --alku tarvitsee argumentin (--alku=ALKU)\n"},
        // "--" ends the options: what follows is the word, and no word begins with a dash.
        Case{{"--lyhin", "--", "pieru"}, 0, "JUU\tJUORU PII\nJUSSI\tJUORU PISSI\n", ""},
        Case{{"--", "-ilta"}, 2, "", "velmo2: sanassa \"-ilta\" saa olla vain kirjaimia\n"},
        Case{{"--", "--lyhin"}, 2, "", "velmo2: sanassa \"--lyhin\" saa olla vain kirjaimia\n"},
        Case{{"ilta", "--", "--lyhin"}, 2, "", "velmo2: anna yksi sana, ei \"ilta --lyhin\"\n"},
        Case{{"--"}, 2, "", "velmo2: sana puuttuu (velmo2 --parit SANA)\n"},
        Case{{"-"}, 2, "", "velmo2: sanassa \"-\" saa olla vain kirjaimia\n"}));

class PartnersCommandSources : public ::testing::Test, protected WordListFixture {
protected:
    static void SetUpTestSuite() { WordListFixture::SetUpTestSuite(); }
    static void TearDownTestSuite() { WordListFixture::TearDownTestSuite(); }
};

TEST_F(PartnersCommandSources, AMissingWordListIsToldOnceAndTheOthersServe) {
    // Without the dictionary the forms serve alone, and the other way round.
    const auto noIndex = velmo::partnersCommand({"ilta"}, paths("puuttuu.index"));
    EXPECT_EQ(noIndex.exitCode, 0);
    EXPECT_EQ(noIndex.out, "");
    EXPECT_EQ(noIndex.err, "velmo2: Sanalista puuttuu (dict-freedict-fin-eng ei ole asennettu)\n"
                           "velmo2: sanalla \"ilta\" ei ole pareja\n");
    const auto noForms = velmo::partnersCommand({"ilta"}, paths("fin-eng.index", "puuttuu.traineddata"));
    EXPECT_EQ(noForms.exitCode, 0);
    EXPECT_EQ(noForms.err, "velmo2: Sanamuodot puuttuvat (tesseract-ocr-fin ei ole asennettu)\n"
                           "velmo2: sanalla \"ilta\" ei ole pareja\n");
    const auto none = velmo::partnersCommand({"ilta"}, paths("puuttuu.index", "puuttuu.traineddata"));
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "velmo2: Sanalista puuttuu (dict-freedict-fin-eng ei ole asennettu)\n"
                        "velmo2: Sanamuodot puuttuvat (tesseract-ocr-fin ei ole asennettu)\n");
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
    ASSERT_GT(lines.size(), 100);
    EXPECT_EQ(lines.back(), ""); // every line ends
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QStringList fields = lines[i].split('\t');
        ASSERT_EQ(fields.size(), 2) << lines[i].toStdString();
        EXPECT_EQ(fields[1].count(' '), 1) << lines[i].toStdString();
    }
    EXPECT_TRUE(lines.contains(QString::fromUtf8("MUKAVA\tMULTA IKÄVÄ")));

    // A word of letters beyond ASCII is read as it was typed, and named so.
    const Outcome star = velmo2({"--parit", QString::fromUtf8("tähti")});
    EXPECT_EQ(star.exitCode, 0) << star.err.toStdString();
    // Each second result word begins with the word's TÄ.
    EXPECT_TRUE(star.out.contains(QString::fromUtf8(" TÄ"))) << star.out.left(200).toStdString();
    const Outcome cat = velmo2({"--parit", QString::fromUtf8("кот")});
    EXPECT_EQ(cat.exitCode, 2);
    EXPECT_EQ(cat.err, QString::fromUtf8("velmo2: sanassa \"кот\" saa olla vain kirjaimia\n"
                                         "Lisätietoja: velmo2 --help\n"));

    for (const QStringList& wrong : {QStringList{"--parit"}, QStringList{"--parit", "ilta", "mukava"}}) {
        const Outcome bad = velmo2(wrong);
        EXPECT_EQ(bad.exitCode, 2) << wrong.join(' ').toStdString();
        EXPECT_EQ(bad.out, "");
        EXPECT_TRUE(bad.err.startsWith("velmo2: ")) << bad.err.toStdString();
        // A wrong command line, GNU's way: the hint to the help after the error.
        EXPECT_TRUE(bad.err.endsWith(QString::fromUtf8("\nLisätietoja: velmo2 --help\n")))
            << bad.err.toStdString();
    }
}

} // namespace
