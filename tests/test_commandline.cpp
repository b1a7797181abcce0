// The command line of the real program: every case starts the installed-to-be executable as a shell
// or a file manager would, in an X server of its own, and looks at what it printed, how it ended
// and which windows it showed.

#include "support/ChildProcess.h"
#include "support/FormFixture.h"
#include "support/Text.h"
#include "support/VirtualDisplay.h"
#include "support/XWindows.h"

#include "platform/files/ProgramArguments.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

using testing_support::VirtualDisplay;
using testing_support::waitFor;

namespace {

struct Window {
    QString name;
    QString instance;
    QString wmClass;
};

QString xwininfo(const QString& display, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    return testing_support::toolOutput(env, "xwininfo", arguments);
}

// The program's top-level windows that are shown on the display: those with a window class (Qt's
// helper windows have none) that are mapped.
std::vector<Window> windowsOn(const QString& display) {
    std::vector<Window> out;
    static const QRegularExpression line(R"re((0x[0-9a-f]+) "([^"]*)": \("([^"]*)" "([^"]*)"\))re");
    for (const QString& l : xwininfo(display, {"-root", "-children"}).split('\n')) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch() && xwininfo(display, {"-id", m.captured(1)}).contains("Map State: IsViewable"))
            out.push_back({m.captured(2), m.captured(3), m.captured(4)});
    }
    return out;
}

QStringList namesOf(const std::vector<Window>& windows) {
    QStringList names;
    for (const Window& w : windows)
        names << w.name;
    names.sort();
    return names;
}

QString desktopEntryKey(const QString& key) {
    QFile f(VELMO_SOURCE_DIR "/desktop/" VELMO_DESKTOP_ID ".desktop");
    if (!f.open(QIODevice::ReadOnly))
        return "<no desktop entry>";
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(key.toUtf8() + "="))
            return QString::fromUtf8(l.mid(key.size() + 1));
    return "<no " + key + ">";
}

constexpr int kRunsOn = -1;
// After each wrong command line, GNU's way.
#define kHint "Lisätietoja: velmo2 --help\n"
#define kHelp                                                                                                \
    "Käyttö: velmo2 [--] [TIEDOSTO]\n"                                                                     \
    "   tai: velmo2 --muunna [--] [TIEDOSTO|-]\n"                                                            \
    "   tai: velmo2 --parit [VALITSIN...] [--] SANA\n"                                                       \
    "Sananmuunnosten keräin. Ilman valitsimia avaa ikkunan; TIEDOSTO on lista\n"                            \
    "(Windows-1252-tekstiä, pari rivillä), joka avataan heti kuten Avaa-napilla.\n"                        \
    "\n"                                                                                                     \
    "  --muunna [TIEDOSTO|-]  kunkin rivin ehdotukset sarkaimin (oletus vakiosyöte)\n"                      \
    "  --parit SANA           sanan parit, rivillä pari, sarkain ja tarkka muunnos\n"                       \
    "  --osuvin               osuvimmat parit ensin (oletus)\n"                                              \
    "  --lyhin                lyhimmät tulokset ensin\n"                                                    \
    "  --aakkosjarjestys      parit aakkosjärjestyksessä\n"                                                \
    "  --siistit              vain parit, joissa ei ole rivoja sanoja\n"                                     \
    "  --perusmuodot          vain tulokset, joiden molemmat sanat ovat perusmuotoja\n"                      \
    "  --ei-erisnimia         ei tuloksia, joissa on pelkkä erisnimi\n"                                     \
    "  --alku=ALKU            vain parit, jotka alkavat kirjaimilla ALKU\n"                                  \
    "  -h, --help             näytä tämä ohje ja lopeta\n"                                               \
    "  -V, --version          näytä versio ja lisenssi ja lopeta\n"                                        \
    "  --                     valitsimet loppuvat: loput ovat tiedostonimiä tai sana\n"                     \
    "\n"                                                                                                     \
    "Paluuarvo: 0 onnistui, 1 virhe, 2 väärä komentorivi tai lukematon tiedosto.\n"                       \
    "Lisää ohjeita: man velmo2\n"
#define kVersion                                                                                             \
    "Velmo II " VELMO_VERSION "\n"                                                                           \
    "Copyright © 2026 The Velmo II authors\n"                                                               \
    "Lisenssi: MIT <https://opensource.org/licenses/MIT>\n"                                                  \
    "Tämä on vapaa ohjelma: sitä saa muuttaa ja levittää.\n"                                            \
    "Takuuta ei ole lain sallimissa rajoissa.\n"

struct Case {
    const char* what;
    QStringList arguments;
    int exitCode;        // kRunsOn: the program stays running with the windows below
    QStringList windows; // sorted names; "<file>" stands for the list file's full path, "<dir>" its folder's
    const char* printed; // on standard output
    const char* complained; // on standard error
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class CommandLineTest : public ::testing::TestWithParam<Case> {
protected:
    // A private X server: the program's windows are shown for real and nothing else is there.
    static void SetUpTestSuite() { server = std::make_unique<VirtualDisplay>(); }
    static void TearDownTestSuite() { server.reset(); }
    static std::unique_ptr<VirtualDisplay> server;
};

std::unique_ptr<VirtualDisplay> CommandLineTest::server;

TEST_P(CommandLineTest, RunsAsTheArgumentsAsk) {
    const Case& c = GetParam();
    ASSERT_FALSE(server->display().isEmpty()) << "no X server";
    QTemporaryDir dir;
    {
        QFile list(dir.filePath("lista.txt"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("AA BB\r\nKUSTI POLKEE\r\n");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("kansio"));
    const QString listPath = QDir(dir.path()).filePath("lista.txt");
    // A list whose name looks like an option.
    ASSERT_TRUE(QFile::copy(listPath, dir.filePath("-x.txt")));
    // Letters that Windows-1252 lacks.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8("тест")));
    ASSERT_TRUE(QFile::copy(listPath, dir.filePath(QString::fromUtf8("тест/lista.txt"))));

    QProcess program;
    QProcessEnvironment env = server->environment(QProcessEnvironment::systemEnvironment());
    env.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    testing_support::endWithThisProcess(program);
    program.start(VELMO2_EXECUTABLE, c.arguments);
    ASSERT_TRUE(program.waitForStarted());

    if (c.exitCode == kRunsOn) {
        QStringList expected;
        for (const QString& w : c.windows)
            expected << (w == "<file>" ? listPath : QString(w).replace("<dir>", dir.path()));
        expected.sort();
        std::vector<Window> shown;
        const bool appeared = waitFor(
            [&] {
                shown = windowsOn(server->display());
                return namesOf(shown) == expected;
            },
            20000);
        const QStringList names = namesOf(shown);
        EXPECT_TRUE(appeared) << "windows: " << names.join(" | ").toStdString();
        EXPECT_EQ(program.state(), QProcess::Running);
        // The task bar groups the window under the desktop entry's icon by this class.
        for (const Window& w : shown) {
            EXPECT_EQ(w.instance, "velmo2");
            EXPECT_EQ(w.wmClass, desktopEntryKey("StartupWMClass"));
        }
        program.kill();
        program.waitForFinished();
    } else {
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.exitCode);
    }
    EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardOutput()), QString::fromUtf8(c.printed));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    if (c.exitCode == kRunsOn)
        EXPECT_FALSE(errors.contains("velmo2 [TIEDOSTO]")) << errors.toStdString();
    else
        EXPECT_EQ(errors, QString::fromUtf8(c.complained));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        Case{"none", {}, kRunsOn, {"Velmo II"}, "", ""},
        Case{"a list file by a relative name", {"lista.txt"}, kRunsOn, {"<file>"}, "", ""},
        // The caption shows what the code page lacks as "?"; the file is the one named.
        Case{"a list in a folder of letters beyond the code page",
             {"тест/lista.txt"},
             kRunsOn,
             {"<dir>/\?\?\?\?/lista.txt"},
             "",
             ""},
        Case{"a file that is missing", {"puuttuu.txt"}, kRunsOn, {"Velmo II", "Velmo2"}, "", ""},
        Case{"a folder", {"kansio"}, kRunsOn, {"Velmo II", "Velmo2"}, "", ""},
        // "--" ends the options: what follows is a file, whatever its name.
        Case{"a list named like an option after --", {"--", "-x.txt"}, kRunsOn, {"<dir>/-x.txt"}, "", ""},
        Case{
            "an option's name as a file after --", {"--", "--help"}, kRunsOn, {"Velmo II", "Velmo2"}, "", ""},
        Case{"-- after the file", {"lista.txt", "--"}, kRunsOn, {"<file>"}, "", ""},
        Case{"help", {"--help"}, 0, {}, kHelp, ""},
        Case{"help by its short option", {"-h"}, 0, {}, kHelp, ""},
        Case{"version", {"--version"}, 0, {}, kVersion, ""},
        Case{"version by its short option", {"-V"}, 0, {}, kVersion, ""},
        // As getopt reads options: wherever they stand before "--", the first that decides does.
        Case{"help with a file", {"--help", "lista.txt"}, 0, {}, kHelp, ""},
        Case{"help after a file", {"lista.txt", "-h"}, 0, {}, kHelp, ""},
        Case{"help among the partners' options", {"--parit", "--lyhin", "--help", "ilta"}, 0, {}, kHelp, ""},
        Case{"version after the conversion", {"--muunna", "-V"}, 0, {}, kVersion, ""},
        Case{"an unknown option before help",
             {"--bogus", "--help"},
             2,
             {},
             "",
             "velmo2: tuntematon valitsin: --bogus\n" kHint},
        Case{"an unknown option", {"--bogus"}, 2, {}, "", "velmo2: tuntematon valitsin: --bogus\n" kHint},
        Case{"an unknown short option", {"-x"}, 2, {}, "", "velmo2: tuntematon valitsin: -x\n" kHint},
        Case{"an unknown option after a file",
             {"a.txt", "--sää"},
             2,
             {},
             "",
             "velmo2: tuntematon valitsin: --sää\n" kHint},
        Case{"two files", {"a.txt", "b.txt"}, 2, {}, "", "velmo2: liikaa tiedostoja: b.txt\n" kHint},
        Case{"two files after --",
             {"--", "a.txt", "b.txt"},
             2,
             {},
             "",
             "velmo2: liikaa tiedostoja: b.txt\n" kHint},
        Case{"a help after -- is a second file",
             {"lista.txt", "--", "--help"},
             2,
             {},
             "",
             "velmo2: liikaa tiedostoja: --help\n" kHint},
        Case{"the conversion after a file",
             {"lista.txt", "--muunna"},
             2,
             {},
             "",
             "velmo2: valitsin --muunna kuuluu komentorivin alkuun\n" kHint},
        Case{"Qt's style option",
             {"-style", "fusion"},
             2,
             {},
             "",
             "velmo2: tuntematon valitsin: -style\n" kHint},
        Case{"Qt's title option",
             {"-qwindowtitle", "X"},
             2,
             {},
             "",
             "velmo2: tuntematon valitsin: -qwindowtitle\n" kHint},
        Case{"Qt's right-to-left option",
             {"-reverse"},
             2,
             {},
             "",
             "velmo2: tuntematon valitsin: -reverse\n" kHint},
        Case{"an empty argument", {""}, 2, {}, "", "velmo2: tyhjä tiedostonimi\n" kHint},
        Case{"the standard input for the window",
             {"-"},
             2,
             {},
             "",
             "velmo2: listaa ei voi lukea vakiosyötteestä: -\n" kHint},
        Case{"the standard input for the window after --",
             {"--", "-"},
             2,
             {},
             "",
             "velmo2: listaa ei voi lukea vakiosyötteestä: -\n" kHint},
        Case{"a wrong partners' option",
             {"--parit", "ilta", "--nopein"},
             2,
             {},
             "",
             "velmo2: tuntematon valitsin: --nopein\n" kHint},
        // A word has no leading dash: told as the word it is, never taken as an option.
        Case{"a word after --",
             {"--parit", "--", "-ilta"},
             2,
             {},
             "",
             "velmo2: sanassa \"-ilta\" saa olla vain kirjaimia\n" kHint}),
    [](const ::testing::TestParamInfo<Case>& info) { return testing_support::caseName(info.param.what); });

namespace {

// Each command that writes to the standard output, started as `prepare` sets it up, fails and
// says so: the exit code 1 and a line, never a success or the end by a signal.
void expectEveryOutputFailureSaid(const std::function<void(QProcess&, const QTemporaryDir&)>& prepare) {
    QTemporaryDir dir;
    QFile pair(dir.filePath("pari.txt"));
    ASSERT_TRUE(pair.open(QIODevice::WriteOnly));
    pair.write("KUSTI POLKEE\n");
    pair.close();
    for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"--version"},
                                         QStringList{"--muunna", dir.filePath("pari.txt")}}) {
        QProcess program;
        prepare(program, dir);
        program.start(VELMO2_EXECUTABLE, arguments);
        ASSERT_TRUE(program.waitForFinished(60000)) << arguments.join(' ').toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << arguments.join(' ').toStdString();
        EXPECT_EQ(program.exitCode(), 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(program.readAllStandardError().contains("tulostetta ei voi kirjoittaa"))
            << arguments.join(' ').toStdString();
    }
}

} // namespace

TEST(CommandLineOutput, AFullDiskIsAFailure) {
    expectEveryOutputFailureSaid(
        [](QProcess& program, const QTemporaryDir&) { program.setStandardOutputFile("/dev/full"); });
}

// Past the file-size limit (ulimit -f) it fails as on a full disk.
TEST(CommandLineOutput, PastTheFileSizeLimitIsAFailure) {
    expectEveryOutputFailureSaid([](QProcess& program, const QTemporaryDir& dir) {
        program.setStandardOutputFile(dir.filePath("tulos.txt"));
        // Started as a shell starts it: the signal as the system has it, whatever this process does.
        program.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit none{};
            getrlimit(RLIMIT_FSIZE, &none);
            none.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &none);
        });
    });
}

// Started where no window can be shown (no display, or one that is not there), the program says
// so in one line of its own and fails; it does not abort with Qt's messages.
TEST(CommandLineWithoutDisplay, SaysSoInOneLineAndFails) {
    struct Case {
        const char* what;
        const char* platform;
        const char* display; // nullptr: none set
        QStringList arguments;
    };
    const std::vector<Case> cases = {
        {"no DISPLAY", "xcb", nullptr, {}},
        {"a display that is not there", "xcb", ":9999", {}},
        {"a list file named", "xcb", nullptr, {"lista.txt"}},
        {"a Wayland compositor that is not there", "wayland", nullptr, {}},
    };
    // A session's own runtime folder, where a compositor would have its socket: without one the
    // Wayland client library says so itself, whatever the shell running the test has.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("QT_QPA_PLATFORM", c.platform);
        if (c.display)
            env.insert("DISPLAY", c.display);
        QProcess program;
        program.setProcessEnvironment(env);
        testing_support::endWithThisProcess(program);
        program.start(VELMO2_EXECUTABLE, c.arguments);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(program.readAllStandardOutput(), "");
        EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()),
                  QString::fromUtf8("velmo2: ikkunaa ei voi näyttää, koska näyttöön ei saada yhteyttä\n"));
    }
}

// The name handed over by the system becomes the full path that Open would have been given.
TEST(ArgumentFilePath, IsTheFullPathOfTheNamedFile) {
    const QString cwd = QDir::currentPath();
    EXPECT_EQ(plat::argumentFilePath("lista.txt"), QDir(cwd).filePath("lista.txt").toStdString());
    EXPECT_EQ(plat::argumentFilePath("/tmp/a/../lista.txt"), "/tmp/lista.txt");
    // "sää" in the locale's UTF-8 is one byte a letter in the code page.
    EXPECT_EQ(plat::argumentFilePath("/tmp/s\xC3\xA4\xC3\xA4.txt"), "/tmp/s\xE4\xE4.txt");
}

// A name the code page cannot hold, even one that is no UTF-8 at all, names the file the system
// gave: its bytes are kept; only as text it shows "?" for each letter the code page lacks.
TEST(ArgumentFilePath, KeepsTheBytesOfANameTheCodePageCannotHold) {
    struct Case {
        const char* argument;
        const char* text;
    };
    for (const Case& c : {Case{"/tmp/\xC5\x91.txt", "/tmp/?.txt"}, // o with double acute
                          Case{"/tmp/\xD1\x82\xD0\xB5\xD1\x81\xD1\x82/a.txt", "/tmp/\?\?\?\?/a.txt"},
                          Case{"/tmp/vanha\xE4.txt", "/tmp/vanha?.txt"}}) { // Latin-1's a with diaeresis
        const plat::FilePath path = plat::argumentFilePath(c.argument);
        EXPECT_EQ(path.native(), c.argument);
        EXPECT_EQ(path.text(), c.text);
    }
}

} // namespace
