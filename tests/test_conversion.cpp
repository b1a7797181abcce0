// The command line's conversion of pairs and phrases, line by line: the real executable with no
// display at all, its input from a file or standard input, its output and exit code.

#include "support/Text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the built program once for each row of a case table, in a fresh folder holding pari.txt and
// an empty subfolder, and compares exit code, standard output and standard error exactly. A case
// gives its input as raw bytes and its output as fields, which the one test joins with tabs and
// ends with newlines. run returns what the child did as a Ran, whose exit code stays -1 when the
// child did not start, ran out of time or crashed; no case expects that value.
struct Ran {
    int exitCode = -1;
    QString out, err;
};

// The program with the arguments, standard input fed with input, in folder; no X server.
Ran run(const QStringList& arguments, const QByteArray& input, const QString& folder) {
    QProcess p;
    // The child keeps the rest of the test's environment. QT_QPA_PLATFORM goes too, because a
    // value such as offscreen would let a program that opens a window pass here without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(VELMO2_EXECUTABLE, arguments);
    if (!p.waitForStarted())
        return {};
    p.write(input);
    // This gives the child its end of input; without it a program reading standard input to the
    // end would wait until the time limit below.
    p.closeWriteChannel();
    // A child still running after 60 seconds counts as failed, and the destructor of QProcess
    // kills it.
    if (!p.waitForFinished(60000))
        return {};
    // exitCode() means something only after a normal exit, so a crash is reported as -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

struct Case {
    const char* what;
    QStringList arguments;
    QByteArray file;  // written to pari.txt
    QByteArray input; // on standard input
    int exitCode;
    // The lines printed, each as its tab-separated fields.
    std::vector<QStringList> printed;
    // The whole of standard error, not a part of it: "" demands that the program says nothing
    // there.
    const char* complained;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

// Nine fields: the line as read, then four pairs of a result and its verdicts. The first result
// exchanges HÄ and AP, the third moves only the H to the second word.
const QStringList kHallin = {"HÄLLIN APUKOULU", "APLLIN HÄUKOULU", "ei, ei",
                             "ALLIN HÄPYKOULU", "kyllä, kyllä",    "ÄLLIN HAPUKOULU",
                             "kyllä, ei",       "ALLIN HÄPYKOULU", "kyllä, kyllä"};
// A line with nothing to exchange still fills all nine fields, a dash for each result and an empty
// verdict, so the columns stay in place.
const QStringList kKala = {"KALA", "—", "", "—", "", "—", "", "—", ""};

class ConversionTest : public ::testing::TestWithParam<Case> {};

TEST_P(ConversionTest, PrintsOneLineOfEveryRuleForEachLine) {
    const Case& c = GetParam();
    QTemporaryDir dir;
    {
        // The inner block closes the file, and so flushes it, before the child starts to read it.
        QFile f(dir.filePath("pari.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file);
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("kansio"));
    // The child works inside the folder, so the cases can use bare file names and the error texts
    // hold no temporary path.
    const Ran r = run(c.arguments, c.input, dir.path());
    EXPECT_EQ(r.exitCode, c.exitCode);
    QStringList expected;
    // A case that prints nothing leaves this list empty, and standard output must then be empty
    // too.
    for (const QStringList& fields : c.printed)
        expected << fields.join('\t') + '\n';
    EXPECT_EQ(r.out, expected.join(""));
    EXPECT_EQ(r.err, QString::fromUtf8(c.complained));
}

// LF, CR LF and a lone CR each end a line, and the encoding is settled line by line. In the CR
// case, \r\r and \n\r each enclose an empty line, so its bytes give six rows; the last KALA counts
// without an ending, while an ending at the very end adds no row. The NUL case passes its length,
// 12, because a plain literal would stop at the NUL. Test names are made from what, so the labels
// must differ.
INSTANTIATE_TEST_SUITE_P(
    Forms, ConversionTest,
    ::testing::Values(
        Case{"a UTF-8 file", {"--muunna", "pari.txt"}, "H\xC3\x84LLIN APUKOULU\n", "", 0, {kHallin}, ""},
        Case{"a Windows-1252 file", {"--muunna", "pari.txt"}, "H\xC4LLIN APUKOULU\r\n", "", 0, {kHallin}, ""},
        Case{"a tab inside a line keeps the columns",
             {"--muunna", "pari.txt"},
             "H\xC4LLIN\tAPUKOULU\n",
             "",
             0,
             {kHallin},
             ""},
        Case{"a UTF-8 file with a byte order mark",
             {"--muunna", "pari.txt"},
             "\xEF\xBB\xBFH\xC3\x84LLIN APUKOULU",
             "",
             0,
             {kHallin},
             ""},
        Case{"a file of UTF-8 and Windows-1252 lines",
             {"--muunna", "pari.txt"},
             "H\xC3\x84LLIN APUKOULU\nH\xC4LLIN APUKOULU\r\nH\xC3\x84LLIN APUKOULU\n",
             "",
             0,
             {kHallin, kHallin, kHallin},
             ""},
        Case{"standard input by a dash", {"--muunna", "-"}, "", "H\xC3\x84LLIN APUKOULU\n", 0, {kHallin}, ""},
        Case{"standard input by default",
             {"--muunna"},
             "",
             "KALA\nH\xC4LLIN APUKOULU\n",
             0,
             {kKala, kHallin},
             ""},
        Case{"lower case is read as the entry would hold it",
             {"--muunna", "pari.txt"},
             "kusti polkee\n",
             "",
             0,
             {{"kusti polkee", "POSTI KULKEE", "kyllä, kyllä", "POSTI KULKEE", "kyllä, kyllä", "PUSTI KOLKEE",
               "ei, ei", "POSTI KULKEE", "kyllä, kyllä"}},
             ""},
        Case{"a compound word and a phrase",
             {"--muunna", "pari.txt"},
             "HINTALAPPU\nANTTI JA HILMA\n",
             "",
             0,
             {{"HINTALAPPU", "LANTA HIPPU", "kyllä, kyllä", "LANTA HIPPU", "kyllä, kyllä", "LINTA HAPPU",
               "ei, ei", "LANTA HIPPU", "kyllä, kyllä"},
              {"ANTTI JA HILMA", "JATTI AN HILMA", "ei, ei, nimi", "JANTTI A HILMA", "ei, kyllä, nimi",
               "JANTTI A HILMA", "ei, kyllä, nimi", "JANTTI A HILMA", "ei, kyllä, nimi", "HITTI JA ANLMA",
               "kyllä, kyllä, ei", "HINTTI JA ALMA", "kyllä, kyllä, nimi", "HANTTI JA ILMA",
               "kyllä, kyllä, kyllä", "HINTTI JA ALMA", "kyllä, kyllä, nimi"}},
             ""},
        Case{"an empty line keeps its place",
             {"--muunna", "pari.txt"},
             "KALA\n\nKALA\n",
             "",
             0,
             {kKala, {"", "—", "", "—", "", "—", "", "—", ""}, kKala},
             ""},
        Case{"a NUL in a line loses nothing after it",
             {"--muunna", "pari.txt"},
             QByteArray("KALA\0X\nKALA\n", 12),
             "",
             0,
             {{QString::fromLatin1("KALA\0X", 6), "—", "", "—", "", "—", "", "—", ""}, kKala},
             ""},
        Case{"lines ended by CR alone, as in a list file",
             {"--muunna", "pari.txt"},
             "KALA\rH\xC4LLIN APUKOULU\r\rKALA\n\rKALA",
             "",
             0,
             {kKala,
              kHallin,
              {"", "—", "", "—", "", "—", "", "—", ""},
              kKala,
              {"", "—", "", "—", "", "—", "", "—", ""},
              kKala},
             ""},
        Case{"an empty file", {"--muunna", "pari.txt"}, "", "", 0, {}, ""},
        Case{"a file that is missing",
             {"--muunna", "puuttuu.txt"},
             "",
             "",
             2,
             {},
             "velmo2: tiedostoa ei voi lukea: puuttuu.txt\n"},
        Case{"a folder", {"--muunna", "kansio"}, "", "", 2, {}, "velmo2: tiedostoa ei voi lukea: kansio\n"},
        Case{"two files",
             {"--muunna", "pari.txt", "pari.txt"},
             "",
             "",
             2,
             {},
             "liikaa tiedostoja: pari.txt\nKäyttö: velmo2 [TIEDOSTO] | --muunna [TIEDOSTO|-] | --parit SANA "
             "| --help | --version\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return testing_support::caseName(info.param.what); });

} // namespace
