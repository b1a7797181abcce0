// The shell's completion of velmo2, run as bash runs it: bash-completion's framework and the
// repository's script sourced, the words of a command line set as the shell sets them, and what
// the completion offers. Then the options themselves: --help, the manual page and the completion
// name the same set.

#include "support/Text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const QString kScript = VELMO_SOURCE_DIR "/completion/velmo2";

struct Completed {
    bool ran = false;
    std::set<std::string> offered;
    bool noSpace = false; // the shell adds no space after the word
    std::string errors;
};

// words: the command line up to the cursor, the last one the word being completed.
Completed complete(const QStringList& words, const QString& folder) {
    // compopt works only while the shell itself completes: here it tells what it was asked.
    const QString script = R"(
source /usr/share/bash-completion/bash_completion || exit 3
source "$1" || exit 4
shift
compopt() { printf 'compopt %s\n' "$*" >&3; }
registered=$(complete -p velmo2) || exit 5
function=${registered##*-F }
function=${function%% *}
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
"$function" velmo2 "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 3>"$OPTIONS_FILE"
printf '%s\n' "${COMPREPLY[@]}"
)";
    QTemporaryDir dir;
    QProcess bash;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OPTIONS_FILE", dir.filePath("compopt"));
    bash.setProcessEnvironment(env);
    bash.setWorkingDirectory(folder);
    bash.start("bash", QStringList{"-c", script, "bash", kScript} + words);
    Completed c;
    if (!bash.waitForFinished(30000) || bash.exitStatus() != QProcess::NormalExit || bash.exitCode() != 0) {
        c.errors = "bash ended with " + std::to_string(bash.exitCode()) + ": " +
                   bash.readAllStandardError().toStdString();
        return c;
    }
    c.ran = true;
    for (const QString& line :
         QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        c.offered.insert(line.toStdString());
    QFile options(dir.filePath("compopt"));
    if (options.open(QIODevice::ReadOnly))
        c.noSpace = options.readAll().contains("-o nospace");
    c.errors = bash.readAllStandardError().toStdString();
    return c;
}

// A folder as a user has it: lists, another file, a folder and a list named like an option.
class Folder {
public:
    Folder() {
        for (const char* name : {"lista.txt", "LISTA2.TXT", "muistio.dat", "-x.txt"}) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::WriteOnly);
        }
        QDir(dir.path()).mkdir("kansio");
    }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};

struct Case {
    const char* what;
    QStringList words; // after velmo2, up to the cursor
    std::set<std::string> offered;
    bool noSpace = false;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class CompletionTest : public ::testing::TestWithParam<Case> {};

TEST_P(CompletionTest, OffersWhatTheCommandLineTakesThere) {
    const Case& c = GetParam();
    Folder folder;
    const Completed got = complete(QStringList{"velmo2"} + c.words, folder.path());
    ASSERT_TRUE(got.ran) << got.errors;
    EXPECT_EQ(got.offered, c.offered);
    EXPECT_EQ(got.noSpace, c.noSpace);
    EXPECT_EQ(got.errors, "");
}

const std::set<std::string> kFirst = {"--muunna", "--parit", "-h", "--help", "-V", "--version", "--"};
const std::set<std::string> kCommon = {"-h", "--help", "-V", "--version", "--"};

INSTANTIATE_TEST_SUITE_P(
    Words, CompletionTest,
    ::testing::Values(
        Case{"an option's beginning", {"--pa"}, {"--parit"}}, Case{"every option first", {"-"}, kFirst},
        Case{"the conversion comes only first", {"lista.txt", "--mu"}, {}},
        Case{"after a file only the common options", {"lista.txt", "-"}, kCommon},
        Case{"a partners' option after the word", {"--parit", "KISSA", "--l"}, {"--lyhin"}},
        Case{"a partners' option before the word", {"--parit", "--pe"}, {"--perusmuodot"}},
        Case{"the beginning's option waits for its letters", {"--parit", "--al"}, {"--alku="}, true},
        Case{"every partners' option",
             {"--parit", "KISSA", "-"},
             {"--osuvin", "--lyhin", "--aakkosjarjestys", "--siistit", "--perusmuodot", "--ei-erisnimia",
              "--alku=", "-h", "--help", "-V", "--version", "--"}},
        Case{"a word is the user's own", {"--parit", "KI"}, {}},
        Case{"the beginning is the user's own", {"--parit", "KISSA", "--alku", ""}, {}},
        Case{"no options after --", {"--parit", "--", "--l"}, {}},
        // Text files first, and folders; any file when no text file matches.
        Case{"the window's list", {""}, {"lista.txt", "LISTA2.TXT", "-x.txt", "kansio"}},
        Case{"the window's list of another kind", {"mu"}, {"muistio.dat"}},
        Case{"a list named like an option after --", {"--", "-"}, {"-x.txt"}},
        Case{"any file to convert",
             {"--muunna", ""},
             {"lista.txt", "LISTA2.TXT", "muistio.dat", "-x.txt", "kansio"}},
        Case{"the conversion's options", {"--muunna", "-"}, kCommon},
        Case{"a file to convert named like an option", {"--muunna", "--", "-"}, {"-x.txt"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return testing_support::caseName(info.param.what); });

// The options a text names, "--alku=ALKU" as "--alku".
std::set<std::string> optionsIn(const QString& text) {
    static const QRegularExpression option(R"((?<![\w-])(--[a-z][a-z-]*|-[a-zA-Z]|--)(?![\w-]))");
    std::set<std::string> found;
    for (auto m = option.globalMatch(text); m.hasNext();)
        found.insert(m.next().captured(1).toStdString());
    return found;
}

// What velmo2 --help lists: the first column of its indented lines.
std::set<std::string> helpOptions() {
    QProcess program;
    program.start(VELMO2_EXECUTABLE, {"--help"});
    if (!program.waitForFinished(30000))
        return {};
    std::set<std::string> found;
    for (const QString& line : QString::fromLocal8Bit(program.readAllStandardOutput()).split('\n'))
        if (line.startsWith("  -")) {
            const QString column = line.trimmed().section("  ", 0, 0);
            for (const std::string& o : optionsIn(column.section(' ', 0, 0) + " " + column.section(", ", 1)))
                found.insert(o);
        }
    return found;
}

// What the manual page's OPTIONS section heads its items with (the line after each .TP).
std::set<std::string> manualOptions() {
    QFile f(VELMO_SOURCE_DIR "/doc/velmo2.1");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    std::set<std::string> found;
    bool inOptions = false;
    static const QRegularExpression fonts(R"(\\f[BIRP])");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(".SH"))
            inOptions = lines[i] == ".SH VALITSIMET";
        else if (inOptions && lines[i].startsWith(".TP") && i + 1 < lines.size()) {
            const QString tag = QString(lines[i + 1]).remove(fonts).replace("\\-", "-").remove('"');
            for (const std::string& o : optionsIn(tag))
                found.insert(o);
        }
    }
    return found;
}

// What the completion offers wherever options go: first, after a file, after --parit and after
// --muunna.
std::set<std::string> completionOptions(const QString& folder) {
    std::set<std::string> found;
    for (const QStringList& words : {QStringList{"-"}, QStringList{"lista.txt", "-"},
                                     QStringList{"--parit", "-"}, QStringList{"--muunna", "-"}})
        for (std::string o : complete(QStringList{"velmo2"} + words, folder).offered)
            found.insert(o.ends_with('=') ? o.substr(0, o.size() - 1) : o);
    return found;
}

TEST(CommandLineOptions, HelpManualAndCompletionNameTheSameSet) {
    Folder folder;
    const std::set<std::string> help = helpOptions();
    // Each of the command line's kinds is there, so that an empty or broken reading fails.
    for (const char* o : {"--muunna", "--parit", "--alku", "-h", "--version", "--"})
        EXPECT_EQ(help.count(o), 1u) << o;
    EXPECT_EQ(manualOptions(), help);
    EXPECT_EQ(completionOptions(folder.path()), help);
}

} // namespace
