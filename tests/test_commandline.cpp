// The command line of the real program: every case starts the installed-to-be executable as a shell
// or a file manager would, in an X server of its own, and looks at what it printed, how it ended
// and which windows it showed.

#include "support/ChildProcess.h"
#include "support/FormFixture.h"
#include "support/Text.h"
#include "support/VirtualDisplay.h"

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
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start("xwininfo", arguments);
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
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
#define kUsage                                                                                               \
    "Käyttö: velmo2 [TIEDOSTO] | --muunna [TIEDOSTO|-] | --parit SANA [VALINTA...] | --help | --version\n"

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
        Case{"help",
             {"--help"},
             0,
             {},
             "Käyttö: velmo2 [TIEDOSTO]\nSananmuunnosten keräin; TIEDOSTO on lista, joka avataan heti.\n"
             "velmo2 --muunna [TIEDOSTO|-]: ehdotukset rivin parille tai lauseelle, sarkaimin eroteltuina.\n"
             "velmo2 --parit SANA [VALINTA...]: sanan parit parhaat ensin, rivillä pari, sarkain ja tarkka\n"
             "  muunnos. Järjestys --osuvin (oletus), --lyhin tai --aakkosjarjestys; vain --siistit,\n"
             "  --perusmuodot, --ei-erisnimia tai --alku=ALKU.\n",
             ""},
        Case{"version", {"--version"}, 0, {}, "Velmo II " VELMO_VERSION "\n", ""},
        Case{"an unknown option", {"--bogus"}, 2, {}, "", "tuntematon valitsin: --bogus\n" kUsage},
        Case{"an unknown option after a file",
             {"a.txt", "--sää"},
             2,
             {},
             "",
             "tuntematon valitsin: --sää\n" kUsage},
        Case{"two files", {"a.txt", "b.txt"}, 2, {}, "", "liikaa tiedostoja: b.txt\n" kUsage},
        Case{"help with a file",
             {"--help", "lista.txt"},
             2,
             {},
             "",
             "liikaa argumentteja: lista.txt\n" kUsage},
        Case{"Qt's style option", {"-style", "fusion"}, 2, {}, "", "tuntematon valitsin: -style\n" kUsage},
        Case{"Qt's title option",
             {"-qwindowtitle", "X"},
             2,
             {},
             "",
             "tuntematon valitsin: -qwindowtitle\n" kUsage},
        Case{"Qt's right-to-left option", {"-reverse"}, 2, {}, "", "tuntematon valitsin: -reverse\n" kUsage},
        Case{"an empty argument", {""}, 2, {}, "", "tyhjä tiedostonimi\n" kUsage},
        Case{"the standard input for the window", {"-"}, 2, {}, "", "tuntematon valitsin: -\n" kUsage}),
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
        {"a display server that is not installed", "wayland", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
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
