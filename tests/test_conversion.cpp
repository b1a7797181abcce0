// The command line's conversion of pairs and phrases, line by line: the real executable with no
// display at all, its input from a file or standard input, its output and exit code.

#include "support/Sanitizer.h"
#include "support/Text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
    QByteArray file;  // written to pari.txt and -pari.txt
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

const QStringList kHallin = {"HÄLLIN APUKOULU", "APLLIN HÄUKOULU", "ei, ei",
                             "ALLIN HÄPYKOULU", "kyllä, rivo",     "ÄLLIN HAPUKOULU",
                             "kyllä, ei",       "ALLIN HÄPYKOULU", "kyllä, rivo"};
// A line with nothing to exchange still fills all nine fields, a dash for each result and an empty
// verdict, so the columns stay in place.
const QStringList kKala = {"KALA", "—", "", "—", "", "—", "", "—", ""};

class ConversionTest : public ::testing::TestWithParam<Case> {};

TEST_P(ConversionTest, PrintsOneLineOfEveryRuleForEachLine) {
    const Case& c = GetParam();
    QTemporaryDir dir;
    for (const char* name : {"pari.txt", "-pari.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file);
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("kansio"));
    const Ran r = run(c.arguments, c.input, dir.path());
    EXPECT_EQ(r.exitCode, c.exitCode);
    QStringList expected;
    for (const QStringList& fields : c.printed)
        expected << fields.join('\t') + '\n';
    EXPECT_EQ(r.out, expected.join(""));
    EXPECT_EQ(r.err, QString::fromUtf8(c.complained));
}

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
             {{"HINTALAPPU", "LANTA HIPPU", "rivo, kyllä", "LANTA HIPPU", "rivo, kyllä", "LINTA HAPPU",
               "ei, ei", "LANTA HIPPU", "rivo, kyllä"},
              {"ANTTI JA HILMA", "JATTI AN HILMA", "ei, ei, nimi", "JANTTI A HILMA", "ei, kyllä, nimi",
               "JANTTI A HILMA", "ei, kyllä, nimi", "JANTTI A HILMA", "ei, kyllä, nimi", "HITTI JA ANLMA",
               "kyllä, kyllä, ei", "HINTTI JA ALMA", "rivo, kyllä, nimi", "HANTTI JA ILMA",
               "kyllä, kyllä, kyllä", "HINTTI JA ALMA", "rivo, kyllä, nimi"}},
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
        Case{"a file of a byte order mark alone is empty",
             {"--muunna", "pari.txt"},
             "\xEF\xBB\xBF",
             "",
             0,
             {},
             ""},
        Case{"a byte order mark past the first line is a character",
             {"--muunna", "pari.txt"},
             "KALA\n\xEF\xBB\xBFKALA\n",
             "",
             0,
             {kKala, {"?KALA", "—", "", "—", "", "—", "", "—", ""}},
             ""},
        Case{"a UTF-8 character cut short by the end of the file leaves the line Windows-1252",
             {"--muunna", "pari.txt"},
             "KALA\xC3",
             "",
             0,
             {{"KALAÃ", "—", "", "—", "", "—", "", "—", ""}},
             ""},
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
             "velmo2: liikaa tiedostoja: pari.txt\nLisätietoja: velmo2 --help\n"},
        // "--" ends the options: a file whose name begins with a dash, and "-" still the input.
        Case{"a file named like an option after --",
             {"--muunna", "--", "-pari.txt"},
             "H\xC3\x84LLIN APUKOULU\n",
             "",
             0,
             {kHallin},
             ""},
        Case{"standard input after --", {"--muunna", "--", "-"}, "", "KALA\n", 0, {kKala}, ""},
        Case{"a file named like an option",
             {"--muunna", "-pari.txt"},
             "",
             "",
             2,
             {},
             "velmo2: tuntematon valitsin: -pari.txt\nLisätietoja: velmo2 --help\n"},
        Case{"an empty file name",
             {"--muunna", ""},
             "",
             "",
             2,
             {},
             "velmo2: tyhjä tiedostonimi\nLisätietoja: velmo2 --help\n"},
        Case{"the partners after the conversion",
             {"--muunna", "--parit", "ilta"},
             "",
             "",
             2,
             {},
             "velmo2: valitsin --parit kuuluu komentorivin alkuun\nLisätietoja: velmo2 --help\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return testing_support::caseName(info.param.what); });

// The program on descriptors of the test's own, as a shell starts it in a pipeline; no display.
// It ends with the test's process. addressLimit, when given, keeps a runaway from the machine's
// memory: it is no measure (Voikko and the threads need address space), only a guard.
class Child {
public:
    Child(const std::vector<std::string>& arguments, int in, int out, int err, rlim_t addressLimit = 0) {
        std::vector<std::string> all = {VELMO2_EXECUTABLE};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                v.rfind("QT_QPA_PLATFORM=", 0) != 0)
                env.push_back(v);
        }
        std::vector<char*> envp;
        for (std::string& v : env)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            // As a shell starts it: the test's own ignoring of SIGPIPE would pass down.
            struct sigaction byDefault {};
            byDefault.sa_handler = SIG_DFL;
            sigaction(SIGPIPE, &byDefault, nullptr);
            const rlimit limit{addressLimit, addressLimit};
            if ((addressLimit && setrlimit(RLIMIT_AS, &limit) != 0) || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
                dup2(err, 2) < 0)
                _exit(127);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }

    struct Ended {
        int exitCode = -1; // -1: ended by a signal
        int signal = 0;
        long peakKilobytes = 0;
    };

    Ended wait() {
        int status = 0;
        rusage usage{};
        if (pid_ <= 0 || wait4(pid_, &status, 0, &usage) != pid_)
            return {};
        pid_ = -1;
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0,
                usage.ru_maxrss};
    }

    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            wait();
        }
    }

private:
    pid_t pid_ = -1;
};

// A pipe whose ends the program does not inherit but through its standard streams.
struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (read >= 0)
            ::close(std::exchange(read, -1));
    }
    void closeWrite() {
        if (write >= 0)
            ::close(std::exchange(write, -1));
    }
};

std::string readToEnd(int fd) {
    std::string all;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        all.append(buffer, static_cast<std::size_t>(n));
    return all;
}

// The output's lines and their first fields, read as the program writes them, without keeping it.
struct Counted {
    std::size_t lines = 0, bytes = 0;
    std::string firstField;
};

Counted countLines(int fd) {
    Counted c;
    bool pastFirst = false;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        c.bytes += static_cast<std::size_t>(n);
        for (const char b : std::string_view(buffer, static_cast<std::size_t>(n))) {
            if (b == '\n')
                ++c.lines;
            if (b == '\n' || b == '\t')
                pastFirst = true;
            else if (!pastFirst)
                c.firstField += b;
        }
    }
    return c;
}

// Lines of Finnish pairs, of many words and made-up ones, as a list of pairs would give.
std::string pairLines(std::size_t count) {
    static const char* const words[] = {
        "kusti",  "polkee", "haamu", "kontti", "h\xE4llin", "apukoulu", "ilta",  "mukava",  "lilja", "kala",
        "sokeri", "tikku",  "meri",  "siili",  "viina",     "koski",    "helmi", "piha",    "suomi", "viikko",
        "pelto",  "kuusi",  "risti", "kieli",  "koira",     "laiva",    "talo",  "mets\xE4"};
    constexpr std::size_t n = std::size(words);
    std::string text;
    std::uint32_t r = 2026;
    for (std::size_t i = 0; i < count; ++i) {
        r = r * 1664525u + 1013904223u;
        text += std::string(words[(r >> 8) % n]) + " " + words[(r >> 16) % n];
        // Made-up endings, so that the word check meets new words all the way.
        if (i % 4 == 0)
            text += r % 7 == 0 ? std::string("ssa") : std::string(1, static_cast<char>('a' + r % 26));
        text += "\n";
    }
    return text;
}

// What "at any size" holds to: the program's whole peak of memory, its libraries included.
constexpr long kMemoryBoundKilobytes = 50 * 1024;
constexpr rlim_t kAddressGuard = rlim_t{2} << 30;

// Writes the pieces to fd on a thread of its own until one is empty, then closes it; stops
// early when the reader is gone.
class Feeder {
public:
    Feeder(int fd, std::function<std::string_view(std::size_t i)> piece) {
        std::signal(SIGPIPE, SIG_IGN);
        thread_ = std::thread([this, fd, piece = std::move(piece)] {
            for (std::size_t i = 0;; ++i) {
                const std::string_view p = piece(i);
                for (std::size_t at = 0; at < p.size();) {
                    const ssize_t n = ::write(fd, p.data() + at, p.size() - at);
                    if (n <= 0) {
                        ::close(fd);
                        return;
                    }
                    at += static_cast<std::size_t>(n);
                    written_ += static_cast<std::size_t>(n);
                }
                if (p.empty())
                    break;
            }
            ::close(fd);
        });
    }
    ~Feeder() { finish(); }

    // Waits for the end; the bytes written.
    std::size_t finish() {
        if (thread_.joinable())
            thread_.join();
        return written_;
    }

private:
    std::atomic<std::size_t> written_{0};
    std::thread thread_;
};

// Input many times larger than the memory bound (the whole of it, held with its output, took 43
// times its size): pairs that keep the word check busy, then a hundred megabytes that come
// faster than they are converted. Line by line, the program's memory stays within the bound.
TEST(ConversionStream, KeepsToItsMemoryOnALargeInput) {
    if (testing_support::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's own memory hides the program's";
    constexpr std::size_t kPairLines = 400'000, kLongLines = 100'000;
    const std::string pairs = pairLines(kPairLines);
    const std::string longLine = std::string(1000, 'X') + "\n";
    const std::string longLines = [&] {
        std::string many;
        for (int i = 0; i < 100; ++i)
            many += longLine;
        return many;
    }();
    Pipe in, out;
    const int err = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    Child child({"--muunna", "-"}, in.read, out.write, err, kAddressGuard);
    in.closeRead();
    out.closeWrite();
    ::close(err);
    Counted counted;
    {
        Feeder feeder(std::exchange(in.write, -1), [&](std::size_t i) -> std::string_view {
            if (i == 0)
                return pairs;
            return i <= kLongLines / 100 ? longLines : std::string_view();
        });
        counted = countLines(out.read);
    }
    const Child::Ended ended = child.wait();
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_EQ(counted.lines, kPairLines + kLongLines);
    EXPECT_LE(ended.peakKilobytes, kMemoryBoundKilobytes) << "for " << counted.bytes << " bytes of output";
}

// 2 GiB and no line end (here of zeros) is one line: converted from its first 16 KiB, told, in
// the same memory.
TEST(ConversionStream, CutsALineOfGigabytesAndSaysSo) {
    if (testing_support::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's own memory hides the program's";
    Pipe in, out, err;
    Child child({"--muunna", "-"}, in.read, out.write, err.write, kAddressGuard);
    in.closeRead();
    out.closeWrite();
    err.closeWrite();
    const std::string zeros(1 << 20, '\0');
    Counted counted;
    {
        Feeder feeder(std::exchange(in.write, -1), [&](std::size_t i) -> std::string_view {
            // One byte past 2 GiB.
            return i < 2048 ? std::string_view(zeros) : i == 2048 ? std::string_view(zeros).substr(0, 1) : "";
        });
        counted = countLines(out.read);
    }
    const std::string complaint = readToEnd(err.read);
    const Child::Ended ended = child.wait();
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_EQ(counted.lines, 1u);
    EXPECT_TRUE(counted.firstField == std::string(16 * 1024, '\0'))
        << "the line printed is of " << counted.firstField.size() << " bytes";
    EXPECT_EQ(QString::fromUtf8(complaint),
              "velmo2: rivi 1 on yli 16384 tavua pitkä: pitkistä riveistä muunnetaan vain alku\n");
    EXPECT_LE(ended.peakKilobytes, kMemoryBoundKilobytes);
}

// The output's reader gone (a pipe into a program that has read enough): the program says that
// its output cannot be written and ends, without reading its input on, and is not killed by the
// signal of the pipe.
TEST(ConversionStream, StopsWhenItsOutputIsClosed) {
    Pipe in, out, err;
    Child child({"--muunna", "-"}, in.read, out.write, err.write);
    in.closeRead();
    out.closeWrite();
    err.closeWrite();
    const std::string pairs = pairLines(6000);
    constexpr std::size_t kPieces = 1000;
    Feeder feeder(std::exchange(in.write, -1), [&](std::size_t i) -> std::string_view {
        return i < kPieces ? std::string_view(pairs) : std::string_view();
    });
    char first[1];
    EXPECT_EQ(::read(out.read, first, 1), 1);
    out.closeRead();
    const std::string complaint = readToEnd(err.read);
    const Child::Ended ended = child.wait();
    const std::size_t written = feeder.finish();
    EXPECT_EQ(ended.signal, 0);
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_EQ(complaint, "velmo2: tulostetta ei voi kirjoittaa\n");
    EXPECT_LT(written, kPieces * pairs.size()) << "the whole input was read";
}

// Standard input that fails midway (a socket its other end reset): the lines before are
// converted, and the program says that its input cannot be read and fails; it never passes
// the partial output for a success.
TEST(ConversionStream, AReadFailingMidwayIsAFailure) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    // A byte the other end never reads: its close then resets the program's end.
    ASSERT_EQ(::write(ends[1], "x", 1), 1);
    Pipe out, err;
    Child child({"--muunna", "-"}, ends[1], out.write, err.write);
    ::close(ends[1]);
    out.closeWrite();
    err.closeWrite();
    const std::string lines = pairLines(100);
    ASSERT_EQ(::write(ends[0], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    ::close(ends[0]);
    const Counted counted = countLines(out.read);
    const std::string complaint = readToEnd(err.read);
    const Child::Ended ended = child.wait();
    EXPECT_EQ(ended.exitCode, 2);
    EXPECT_EQ(complaint, "velmo2: tiedostoa ei voi lukea: -\n");
    EXPECT_EQ(counted.lines, 100u);
}

} // namespace
