// Replacing a list file: long names, every step of the write failing, the temporary file beside
// the list, and the same failures met through the window's Save.

#include "support/FormFixture.h"
#include "support/TempFolder.h"
#include "support/Throws.h"

#include "formats/ListFile.h"
#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/FileDialog.h"
#include "platform/ListBox.h"
#include "platform/base/Exception.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileRead.h"
#include "platform/files/FileReplace.h"
#include "platform/files/NativeName.h"
#include "platform/text/Win1252.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

using namespace testing_support;
using plat::fileops::Step;

namespace {

using testing_support::messageOf;

class FileReplaceTest : public ::testing::Test, protected TempFolder {
protected:
    void TearDown() override {
        EXPECT_FALSE(plat::fileops::dropNextFailure()) << "an injected failure was never met";
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const QString& e :
             QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            out.push_back(e.toStdString());
        return out;
    }
};

TEST_F(FileReplaceTest, NamesUpToTheFileSystemsLimitSave) {
    // Names of 249 to 255 bytes: with the temporary's suffix beside them they pass the limit.
    std::vector<std::string> names;
    for (std::size_t length = 249; length <= 255; ++length)
        names.push_back(std::string(length - 4, 'n') + ".txt");
    // 255 bytes of two-byte characters (the program's ä is two bytes on the disk).
    std::string umlauts;
    for (int i = 0; i < 125; ++i)
        umlauts += "\xE4";
    names.push_back(umlauts + "a.txt");
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const std::string file = path(name);
        plat::replaceFile(file, "NEW\r\n");  // a new file
        plat::replaceFile(file, "OVER\r\n"); // over an existing one
        EXPECT_EQ(plat::readFile(file), "OVER\r\n");
        EXPECT_EQ(entries().size(), 1u) << "the temporary went with the save";
        ASSERT_EQ(unlink(plat::nativeName(file).c_str()), 0);
    }
}

TEST_F(FileReplaceTest, TheTemporaryNameFitsAndTellsWhoseItIs) {
    EXPECT_EQ(plat::temporaryFileName("lista.txt", "AbC123"), "lista.txt.AbC123.velmo-tmp");
    EXPECT_TRUE(plat::isTemporaryFileName("lista.txt.AbC123.velmo-tmp", "lista.txt"));
    // Near misses, one rule at a time: no tag, a tag of five characters, a tag with a hyphen in
    // it, a longer list name, a suffix cut short, and another list's temporary. Taking any of them
    // for a leftover of lista.txt could cost somebody a file.
    for (const char* other :
         {"lista.txt", "lista.txt.velmo-tmp", "lista.txt.AbC12.velmo-tmp", "lista.txt.AbC-23.velmo-tmp",
          "lista.txtx.AbC12.velmo-tmp", "lista.txt.AbC123.velmo", "muu.txt.AbC123.velmo-tmp"})
        EXPECT_FALSE(plat::isTemporaryFileName(other, "lista.txt")) << other;
    // Both names are 255 bytes and share their first 250. With 17 bytes of suffix at most 238
    // bytes of the name fit, so cutting alone would give both the same temporary name; the
    // shortened form has to carry something that depends on the whole name.
    const std::string a = std::string(251, 'a') + ".txt";
    const std::string b = std::string(250, 'a') + "b.txt";
    const std::string ta = plat::temporaryFileName(a, "AbC123");
    EXPECT_LE(ta.size(), 255u);
    EXPECT_EQ(ta.substr(0, 200), a.substr(0, 200));
    EXPECT_TRUE(ta.ends_with(".AbC123.velmo-tmp"));
    EXPECT_TRUE(plat::isTemporaryFileName(ta, a));
    EXPECT_FALSE(plat::isTemporaryFileName(ta, b)) << "names alike at the start still have their own";
    // A UTF-8 sequence is never cut in two.
    std::string twoByte;
    // 127 characters of two bytes make 254 bytes, so the name has to be cut, and a cut at an odd
    // byte would split a character.
    for (int i = 0; i < 127; ++i)
        twoByte += "\xC3\xA4";
    const std::string t = plat::temporaryFileName(twoByte, "AbC123");
    EXPECT_LE(t.size(), 255u);
    // fromUtf8 puts a replacement character where a sequence is broken, so a split character would
    // not come back as the same bytes.
    EXPECT_TRUE(QString::fromUtf8(t.data(), qsizetype(t.size())).toUtf8().toStdString() == t);
    EXPECT_LE(plat::temporaryFileName(std::string(100, 'x'), "AbC123", 64).size(), 64u);
}

// One way for a save to fail and the text it must give. The table is run twice: against
// writeListFileBytes directly and through the window's button.
struct StepCase {
    const char* what;
    Step step;
    // The errno value the injected step reports.
    int error;
    const char* message; // %s stands for the path
};

// In the order a save meets the steps. Failing to create the temporary is reported with the list's
// own path, not the temporary's. EINVAL on the rename is kept out of the table, because it makes
// the save fall back to a plain rename instead of failing.
const std::vector<StepCase> kStepCases = {
    {"creating the temporary", Step::Open, EACCES, "Cannot create file %s"},
    {"the write (I/O error)", Step::Write, EIO, "Stream write error"},
    {"the write (full disk)", Step::Write, ENOSPC, "Stream write error"},
    {"the flush to disk", Step::Flush, EIO, "Stream write error"},
    {"the rename", Step::Rename, EIO, "Stream write error"},
    {"the folder's flush", Step::FolderFlush, EIO, "Stream write error"},
};

TEST_F(FileReplaceTest, EveryFailingStepKeepsTheOldFile) {
    const std::string file = path("lista.txt");
    const std::string old = "OLD ROW\r\nOTHER ROW\r\n";
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.what);
        writeBytes(file, old);
        plat::fileops::setNextFailure(c.step, c.error);
        EXPECT_EQ(messageOf([&] { plat::replaceFile(file, "NEW\r\n"); }), plat::format(c.message, file));
        EXPECT_EQ(readBytes(file), old);
        EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});

        // A new file: nothing is left where none was.
        const std::string fresh = path("uusi.txt");
        plat::fileops::setNextFailure(c.step, c.error);
        EXPECT_EQ(messageOf([&] { plat::replaceFile(fresh, "NEW\r\n"); }), plat::format(c.message, fresh));
        if (c.step != Step::FolderFlush) { // after the rename: the new file is there, not sure to stay
            EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});
        }
        unlink(fresh.c_str());

        // The failure was one call's: the next save goes through.
        plat::replaceFile(file, "NEW\r\n");
        EXPECT_EQ(readBytes(file), "NEW\r\n");
    }
}

// write(2) may write less than asked; the rest follows from where it stopped.
TEST_F(FileReplaceTest, AShortWriteGoesOnWhereItStopped) {
    const std::string file = path("lista.txt");
    const std::string text = "AAAA BBBB\r\nCCCC DDDD\r\nEEEE FFFF\r\n";
    for (const std::size_t bytes : {std::size_t(1), std::size_t(7), text.size() - 1}) {
        SCOPED_TRACE(bytes);
        writeBytes(file, "OLD\r\n");
        plat::fileops::setNextShortWrite(bytes);
        plat::replaceFile(file, text);
        EXPECT_EQ(readBytes(file), text);
    }
    // Nothing written at all: the disk is full.
    writeBytes(file, "OLD\r\n");
    plat::fileops::setNextShortWrite(0);
    EXPECT_EQ(messageOf([&] { plat::replaceFile(file, text); }), "Stream write error");
    EXPECT_EQ(readBytes(file), "OLD\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});
}

TEST_F(FileReplaceTest, AFileSystemThatCannotExchangeNamesStillSaves) {
    // vfat and NFS refuse to exchange two names, or to rename only where no file is: a plain
    // rename takes over.
    const std::string file = path("lista.txt");
    writeBytes(file, "OLD\r\n");
    plat::fileops::setNextFailure(Step::Rename, EINVAL);
    plat::replaceFile(file, "NEW\r\n");
    EXPECT_EQ(readBytes(file), "NEW\r\n");
    plat::fileops::setNextFailure(Step::Rename, EINVAL);
    plat::replaceFile(path("uusi.txt"), "NEW\r\n");
    EXPECT_EQ(readBytes(path("uusi.txt")), "NEW\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"lista.txt", "uusi.txt"}));
}

TEST_F(FileReplaceTest, TemporariesLeftByCrashesGoWithTheNextSave) {
    const std::string file = path("lista.txt");
    const auto temp = [&](const char* tag) { return path(plat::temporaryFileName("lista.txt", tag)); };
    writeBytes(file, "OLD\r\n");
    writeBytes(temp("Crash1"), std::string(100000, 'x') + "half a save");
    writeBytes(temp("Crash2"), "OLD\r\n");
    // One that a save under way holds, and another file's.
    writeBytes(temp("Held01"), "BEING WRITTEN");
    const int held = open(temp("Held01").c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    writeBytes(path(plat::temporaryFileName("muu.txt", "Crash3")), "x");
    plat::replaceFile(file, "NEW\r\n");
    EXPECT_EQ(readBytes(file), "NEW\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"lista.txt", "lista.txt.Held01.velmo-tmp",
                                                   "muu.txt.Crash3.velmo-tmp"}));
    close(held);
    unlink(path(plat::temporaryFileName("muu.txt", "Crash3")).c_str());

    // A failing save does not leave one either, also when it finds one.
    writeBytes(temp("Crash4"), std::string(100000, 'x'));
    plat::fileops::setNextFailure(Step::Flush, EIO);
    EXPECT_EQ(messageOf([&] { plat::replaceFile(file, "NEWER\r\n"); }), "Stream write error");
    EXPECT_EQ(readBytes(file), "NEW\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});
}

// Other programs that hold the list file locked: one writing it (exclusive) or reading it (shared).
TEST_F(FileReplaceTest, AFileAnotherProgramHoldsLockedIsNotReplaced) {
    const std::string file = path("lista.txt");
    for (const int lock : {LOCK_EX, LOCK_SH}) {
        SCOPED_TRACE(lock == LOCK_EX ? "exclusive" : "shared");
        writeBytes(file, "THEIRS\r\n");
        const int other = open(file.c_str(), O_RDONLY);
        ASSERT_EQ(flock(other, lock), 0);
        EXPECT_EQ(messageOf([&] { plat::replaceFile(file, "MINE\r\n"); }), "Cannot create file " + file);
        EXPECT_EQ(readBytes(file), "THEIRS\r\n");
        EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});
        close(other);
        plat::replaceFile(file, "MINE\r\n");
        EXPECT_EQ(readBytes(file), "MINE\r\n");
    }
}

// A second save of the same file, by another window or program, at each moment of a first one.
TEST_F(FileReplaceTest, ASecondSaveWhileOneIsUnderWayIsRefusedAndTouchesNothing) {
    const std::string file = path("lista.txt");
    const struct {
        const char* what;
        Step step;
    } moments[] = {
        {"while the first writes", Step::Write},
        {"while it flushes", Step::Flush},
        {"before the names are exchanged", Step::Rename},
        {"after the exchange, before the folder's flush", Step::FolderFlush},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.what);
        writeBytes(file, "OLD\r\n");
        std::string second = "<not run>";
        std::string seen;
        plat::fileops::runBeforeNext(moment.step, [&] {
            second = messageOf([&] { plat::replaceFile(file, "SECOND\r\n"); });
            seen = readBytes(file);
        });
        plat::replaceFile(file, "FIRST\r\n");
        EXPECT_EQ(second, "Cannot create file " + file);
        EXPECT_EQ(seen, moment.step == Step::FolderFlush ? "FIRST\r\n" : "OLD\r\n");
        EXPECT_EQ(readBytes(file), "FIRST\r\n");
        EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});
    }

    // A new file: the one that comes second has the file, and replaces it as any other.
    const std::string fresh = path("uusi.txt");
    bool secondSaved = false;
    plat::fileops::runBeforeNext(Step::Rename, [&] {
        plat::replaceFile(fresh, "SECOND\r\n");
        secondSaved = readBytes(fresh) == "SECOND\r\n";
    });
    plat::replaceFile(fresh, "FIRST\r\n");
    EXPECT_TRUE(secondSaved);
    EXPECT_EQ(readBytes(fresh), "FIRST\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"lista.txt", "uusi.txt"}));
}

// In a folder others may write: names planted where the temporary might go are never used.
TEST_F(FileReplaceTest, TheTemporaryIsANewFileOfOurOwnForUsAlone) {
    const std::string file = path("uusi.txt");
    const std::string planted = path(plat::temporaryFileName("uusi.txt", "Plant1"));
    writeBytes(planted, "THEIRS");
    ASSERT_EQ(chmod(planted.c_str(), 0666), 0);
    const std::string elsewhere = path("elsewhere.txt");
    writeBytes(elsewhere, "ELSEWHERE");
    ASSERT_EQ(symlink(elsewhere.c_str(), path(plat::temporaryFileName("uusi.txt", "Link01")).c_str()), 0);
    ASSERT_EQ(symlink(path("nowhere").c_str(), path(plat::temporaryFileName("uusi.txt", "Link02")).c_str()),
              0);
    plat::setNextTemporaryTags({"Plant1", "Link01", "Link02"});

    std::vector<std::pair<std::string, struct stat>> during;
    plat::fileops::runBeforeNext(Step::Write, [&] {
        for (const std::string& e : entries()) {
            struct stat st {};
            if (lstat(path(e).c_str(), &st) == 0 && S_ISREG(st.st_mode) && path(e) != planted &&
                plat::isTemporaryFileName(e, "uusi.txt"))
                during.emplace_back(e, st);
        }
    });
    plat::replaceFile(file, "MINE\r\n");
    EXPECT_EQ(readBytes(file), "MINE\r\n");
    EXPECT_EQ(readBytes(planted), "THEIRS");
    EXPECT_EQ(readBytes(elsewhere), "ELSEWHERE");
    EXPECT_EQ(readBytes(path("nowhere")), "<missing>");
    ASSERT_EQ(during.size(), 1u) << "one temporary of our own while the list is written";
    EXPECT_EQ(during[0].second.st_mode & 07777, 0600u);
    EXPECT_EQ(during[0].second.st_uid, geteuid());
    EXPECT_EQ(during[0].second.st_nlink, 1u);
    struct stat st {};
    EXPECT_EQ(lstat(path(plat::temporaryFileName("uusi.txt", "Link02")).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the planted names stay theirs";
}

TEST_F(FileReplaceTest, TheSavedFileKeepsItsModeAndANewOneHasTheUsual) {
    const std::string file = path("lista.txt");
    for (const mode_t mode : {0600, 0640, 0604, 0660, 0644, 0666, 0200}) {
        SCOPED_TRACE(mode);
        writeBytes(file, "OLD\r\n");
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        plat::replaceFile(file, "NEW\r\n");
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
        EXPECT_EQ(readBytes(file), "NEW\r\n");
    }
    for (const mode_t mask : {022, 027, 077, 002}) {
        SCOPED_TRACE(mask);
        const mode_t before = umask(mask);
        const std::string fresh = path("uusi.txt");
        plat::replaceFile(fresh, "NEW\r\n");
        umask(before);
        struct stat st {};
        ASSERT_EQ(stat(fresh.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
        unlink(fresh.c_str());
    }
}

// Saves by another user, run as a child that has become that user: needs root.
class OtherUserTest : public FileReplaceTest {
protected:
    static constexpr uid_t kOther = 65534; // nobody
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to save as another user";
        if (run(kOther, {}).first != 2)
            GTEST_SKIP() << "the other user cannot run " << LIST_SAVER;
    }
    // Runs the list saver with args as user uid, of the user's own group and of groups besides:
    // its exit status and what it printed.
    static std::pair<int, std::string> run(uid_t uid, const std::vector<std::string>& args,
                                           const std::vector<gid_t>& groups = {}) {
        std::vector<char*> argv{const_cast<char*>(LIST_SAVER)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0)
            return {-1, "<no pipe>"};
        const pid_t child = fork();
        if (child == 0) {
            dup2(out[1], STDOUT_FILENO);
            if (setgroups(groups.size(), groups.data()) != 0 || setgid(uid) != 0 || setuid(uid) != 0)
                _exit(99);
            execv(LIST_SAVER, argv.data());
            _exit(98);
        }
        close(out[1]);
        std::string said;
        char buffer[256];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<std::size_t>(n));
        close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!said.empty() && said.back() == '\n')
            said.pop_back();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
    }
    // Saves text over file as user uid: "ok" or the message.
    static std::string saveAs(uid_t uid, const std::string& file, const std::string& text) {
        return run(uid, {"--save", file, text}).second;
    }
    // The same as root, in this process.
    static std::string savedHere(const std::string& file, const std::string& text) {
        try {
            plat::replaceFile(file, text);
            return "ok";
        } catch (const plat::Exception& e) {
            return e.what();
        }
    }
};

TEST_F(OtherUserTest, ASavedFileKeepsItsOwnerAndWhatOthersMayDo) {
    // In a folder of root's own: in one that all may write, another user's file is not written.
    const std::string file = path("lista.txt");
    ASSERT_EQ(chmod(folder().c_str(), 0755), 0);
    for (const mode_t mode : {0600, 0640, 0664}) {
        SCOPED_TRACE(mode);
        writeBytes(file, "OLD\r\n");
        ASSERT_EQ(chown(file.c_str(), 4321, 4322), 0);
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        plat::replaceFile(file, "NEW\r\n"); // root saves another user's list
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(readBytes(file), "NEW\r\n");
    }
}

TEST_F(OtherUserTest, InASharedFolderAnotherUserNeitherGetsNorKeepsTheList) {
    const std::string file = path("lista.txt");
    for (const mode_t folderMode : {01777, 0777}) {
        SCOPED_TRACE(folderMode);
        ASSERT_EQ(chmod(folder().c_str(), folderMode), 0);
        writeBytes(file, "PRIVATE\r\n");
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
        // The other user sets up names where a temporary might go, the old fixed one among them.
        EXPECT_EQ(saveAs(kOther, path("lista.txt.velmo-tmp"), "TRAP"), "ok");
        ASSERT_EQ(
            symlink(path("stolen.txt").c_str(), path(plat::temporaryFileName("lista.txt", "Trap01")).c_str()),
            0);
        ASSERT_EQ(lchown(path(plat::temporaryFileName("lista.txt", "Trap01")).c_str(), kOther, kOther), 0);
        plat::setNextTemporaryTags({"Trap01"});
        plat::replaceFile(file, "SECRET\r\n");
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(readBytes(file), "SECRET\r\n");
        EXPECT_EQ(readBytes(path("stolen.txt")), "<missing>");
        EXPECT_EQ(readBytes(path("lista.txt.velmo-tmp")), "TRAP");
        // The other user's own save of a file they may not write is refused.
        EXPECT_EQ(saveAs(kOther, file, "THEIRS"), "Cannot create file " + file);
        EXPECT_EQ(readBytes(file), "SECRET\r\n");
        unlink(path("lista.txt.velmo-tmp").c_str());
        unlink(path(plat::temporaryFileName("lista.txt", "Trap01")).c_str());
        EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});
    }
}

// In a folder all may write, what another user leaves at the list's name is theirs: a link is
// followed only when it is ours or the folder owner's, and a file of theirs never gets the list
// (the rules of the kernel's protected_symlinks and protected_regular, which many machines leave
// off). Root is held to them as well.
TEST_F(OtherUserTest, InASharedFolderWhatAnotherUserLeftAtTheNameIsNotWritten) {
    constexpr uid_t kPlanter = 4321;
    const std::string mine = path("oma"); // the saver's own folder, for them alone
    const std::string secret = mine + "/salainen.txt";
    const std::string theirs = path("muu.txt"); // the planter's, empty, that all may write
    const std::string file = path("lista.txt");
    const auto link = [](const std::string& to, const std::string& at, uid_t owner) {
        ASSERT_EQ(symlink(to.c_str(), at.c_str()), 0);
        ASSERT_EQ(lchown(at.c_str(), owner, owner), 0);
    };
    const struct {
        const char* what;
        uid_t saver;
        std::function<void(uid_t saver)> plant;
        std::string saved;   // the name saved
        std::string written; // the file that gets the list, or none
    } cases[] = {
        {"another user's link to our private file", kOther, [&](uid_t) { link(secret, file, kPlanter); },
         file, ""},
        {"another user's link to their own file", kOther, [&](uid_t) { link(theirs, file, kPlanter); }, file,
         ""},
        {"another user's link to nowhere", kOther, [&](uid_t) { link(path("ei.txt"), file, kPlanter); }, file,
         ""},
        {"another user's link on the way to the name", kOther,
         [&](uid_t) { link(mine, path("kansio"), kPlanter); }, path("kansio/salainen.txt"), ""},
        {"another user's file", kOther,
         [&](uid_t) {
             writeBytes(file, "");
             ASSERT_EQ(chown(file.c_str(), kPlanter, kPlanter), 0);
             ASSERT_EQ(chmod(file.c_str(), 0666), 0);
         },
         file, ""},
        {"our own link to another user's file", kOther, [&](uid_t) { link(theirs, file, kOther); }, file, ""},
        {"root: another user's link to its file", 0, [&](uid_t) { link(secret, file, kPlanter); }, file, ""},
        {"root: another user's file", 0,
         [&](uid_t) {
             writeBytes(file, "");
             ASSERT_EQ(chown(file.c_str(), kPlanter, kPlanter), 0);
             ASSERT_EQ(chmod(file.c_str(), 0666), 0);
         },
         file, ""},
        {"our own link to our own file", kOther, [&](uid_t saver) { link(secret, file, saver); }, file,
         secret},
        {"root: its own link to its own file", 0, [&](uid_t saver) { link(secret, file, saver); }, file,
         secret},
        {"the folder owner's link to our own file", kOther, [&](uid_t) { link(secret, file, 0); }, file,
         secret},
    };
    for (const mode_t folderMode : {01777, 0777}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (folderMode == 01777 ? ", sticky folder" : ", open folder"));
            ASSERT_EQ(chmod(folder().c_str(), folderMode), 0);
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mine)));
            writeBytes(secret, "SECRET\r\n");
            writeBytes(theirs, "");
            for (const auto& [name, owner, mode] :
                 {std::tuple{mine, c.saver, 0700}, {secret, c.saver, 0600}, {theirs, kPlanter, 0666}}) {
                ASSERT_EQ(chown(name.c_str(), owner, owner), 0);
                ASSERT_EQ(chmod(name.c_str(), static_cast<mode_t>(mode)), 0);
            }
            c.plant(c.saver);
            if (HasFatalFailure())
                return;
            struct stat planted {};
            const bool linked = lstat(file.c_str(), &planted) == 0 && S_ISLNK(planted.st_mode);

            const std::string said =
                c.saver == 0 ? savedHere(c.saved, "LIST\r\n") : saveAs(c.saver, c.saved, "LIST\r\n");
            EXPECT_EQ(said, c.written.empty() ? "Cannot create file " + c.saved : "ok");
            EXPECT_EQ(readBytes(secret), c.written == secret ? "LIST\r\n" : "SECRET\r\n");
            EXPECT_EQ(readBytes(theirs), "");
            struct stat st {};
            ASSERT_EQ(stat(theirs.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, kPlanter);
            ASSERT_EQ(stat(secret.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, c.saver);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            EXPECT_EQ(lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode), linked) << "the link stays";
            for (const QString& e : QDir(QString::fromStdString(mine)).entryList(QDir::Files | QDir::Hidden))
                EXPECT_EQ(e, "salainen.txt") << "nothing else in our folder";

            unlink(file.c_str());
            unlink(path("kansio").c_str());
            unlink(theirs.c_str());
            ASSERT_TRUE(QDir(QString::fromStdString(mine)).removeRecursively());
            EXPECT_EQ(entries(), std::vector<std::string>{});
        }
    }
}

// A user in several groups: their list of a group besides their own keeps it, also in a folder
// that gives new files a group of its own.
TEST_F(OtherUserTest, OurOwnListOfAnotherOfOurGroupsKeepsItsGroup) {
    constexpr gid_t kBesides = 4444, kFolders = 4445;
    const std::string file = path("lista.txt");
    for (const mode_t folderMode : {0755, 02755}) {
        SCOPED_TRACE(folderMode);
        ASSERT_EQ(chown(folder().c_str(), kOther, folderMode & S_ISGID ? kFolders : kOther), 0);
        ASSERT_EQ(chmod(folder().c_str(), folderMode), 0);
        writeBytes(file, "OLD\r\n");
        ASSERT_EQ(chown(file.c_str(), kOther, kBesides), 0);
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        EXPECT_EQ(run(kOther, {"--save", file, "NEW"}, {kBesides}).second, "ok");
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kOther);
        EXPECT_EQ(st.st_gid, kBesides);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(readBytes(file), "NEW");
        EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});
    }
}

// A save of the list's owner killed midway leaves its temporary; root's save of that list takes
// it along, though it is not root's own, and leaves a third user's alone.
TEST_F(OtherUserTest, ATemporaryTheOwnersKilledSaveLeftGoesWithAnotherUsersSave) {
    const std::string file = path("lista.txt");
    const auto temp = [&](const char* tag) { return path(plat::temporaryFileName("lista.txt", tag)); };
    ASSERT_EQ(chown(folder().c_str(), kOther, kOther), 0);
    ASSERT_EQ(chmod(folder().c_str(), 0755), 0);
    EXPECT_EQ(saveAs(kOther, file, "OLD"), "ok");
    EXPECT_EQ(saveAs(kOther, temp("Killed"), std::string(1000, 'x')), "ok");
    writeBytes(temp("Third1"), "x");
    ASSERT_EQ(chown(temp("Third1").c_str(), 4321, 4321), 0);
    plat::replaceFile(file, "NEW\r\n");
    EXPECT_EQ(readBytes(file), "NEW\r\n");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kOther);
    EXPECT_EQ(entries(), (std::vector<std::string>{"lista.txt", "lista.txt.Third1.velmo-tmp"}));
}

// Only a whole new file takes the list's name, so where none of ours can have the file's owner
// and group, or none can be made beside it, the save is refused and the file stays as it was,
// theirs: a write over it in place would leave part of a list under the name if killed midway.
TEST_F(OtherUserTest, AFileThatNoNewFileOfOursCanReplaceIsNotWritten) {
    const std::string file = path("lista.txt");
    const struct {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        gid_t folderGroup;
        uid_t fileOwner;
        gid_t fileGroup;
        mode_t fileMode;
    } cases[] = {
        {"another user's file that we may write, in a folder all may write", 0777, 0, 0, 0, 0, 0666},
        {"another user's file that we may write, in a folder our group may write", 0775, 0, kOther, 0, 0,
         0666},
        {"another user's file that we may write, in a folder we may not", 0755, 0, 0, 0, 0, 0666},
        {"our own file in a folder we may not write", 0755, 0, 0, kOther, kOther, 0644},
        {"our own file of a group we are not in", 0755, kOther, kOther, kOther, 4444, 0664},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(chmod(folder().c_str(), 0700), 0);
        writeBytes(file, "OLD\r\n");
        ASSERT_EQ(chown(file.c_str(), c.fileOwner, c.fileGroup), 0);
        ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(chown(folder().c_str(), c.folderOwner, c.folderGroup), 0);
        ASSERT_EQ(chmod(folder().c_str(), c.folderMode), 0);
        EXPECT_EQ(saveAs(kOther, file, "THEIRS"), "Cannot create file " + file);
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.fileOwner);
        EXPECT_EQ(st.st_gid, c.fileGroup);
        EXPECT_EQ(st.st_mode & 07777, c.fileMode);
        EXPECT_EQ(readBytes(file), "OLD\r\n");
        EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});
        ASSERT_EQ(chown(folder().c_str(), 0, 0), 0);
    }
    // A file they may not write stays refused, and a new one cannot be made where they may not.
    ASSERT_EQ(chmod(folder().c_str(), 0755), 0);
    ASSERT_EQ(chown(file.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    EXPECT_EQ(saveAs(kOther, file, "AGAIN"), "Cannot create file " + file);
    EXPECT_EQ(saveAs(kOther, path("uusi.txt"), "NEW"), "Cannot create file " + path("uusi.txt"));
    EXPECT_EQ(readBytes(file), "OLD\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});
}

TEST_F(FileReplaceTest, ALinkKeepsPointingAtTheSavedFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    const std::string real = path("real/lista.txt");
    writeBytes(real, "OLD\r\n");
    ASSERT_EQ(symlink(real.c_str(), path("linkki.txt").c_str()), 0);
    plat::replaceFile(path("linkki.txt"), "NEW\r\n");
    struct stat st {};
    ASSERT_EQ(lstat(path("linkki.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readBytes(real), "NEW\r\n");
    EXPECT_EQ(QDir(dir.path() + "/real").entryList(QDir::Files | QDir::Hidden), QStringList{"lista.txt"});
}

class SaveFailureTest : public FormTest {
protected:
    QTemporaryDir dir;
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    // Enters a row as a user would, by keys and the button. The ASSERT ends this helper alone, not
    // the test.
    void add(const char* entry) {
        form().Edit1->SetFocus();
        typeKeys(entry);
        ASSERT_TRUE(press(form().BitBtn2));
    }
};

TEST_F(SaveFailureTest, ASaveThatFailsAtAnyStepSaysSoAndStaysOffered) {
    TForm1& f = form();
    add("kala putki");
    plat::FileDialog::setNextAnswer(path("lista.txt"));
    ASSERT_FALSE(closeModalBox([&] { press(f.BitBtn1); }).shown);
    const std::string old = readBytes(path("lista.txt"));
    ASSERT_EQ(old, "KALA PUTKI\r\n");
    add("lala putki");
    ASSERT_TRUE(f.BitBtn7->Enabled());
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.what);
        plat::fileops::setNextFailure(c.step, c.error);
        const BoxSeen seen = closeModalBox([&] { press(f.BitBtn7); });
        EXPECT_EQ(seen.text.toStdString(), plat::format(c.message, path("lista.txt")) + ".");
        EXPECT_EQ(readBytes(path("lista.txt")), old);
        EXPECT_TRUE(f.BitBtn7->Enabled());
    }
    // Another program holds the file locked.
    const int other = open(path("lista.txt").c_str(), O_RDONLY);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    EXPECT_EQ(closeModalBox([&] { press(f.BitBtn7); }).text.toStdString(),
              "Cannot create file " + path("lista.txt") + ".");
    EXPECT_EQ(readBytes(path("lista.txt")), old);
    EXPECT_TRUE(f.BitBtn7->Enabled());
    close(other);
    // And one that writes in two goes.
    plat::fileops::setNextShortWrite(5);
    EXPECT_FALSE(closeModalBox([&] { press(f.BitBtn7); }).shown);
    EXPECT_EQ(readBytes(path("lista.txt")), "KALA PUTKI\r\nLALA PUTKI\r\n");
    EXPECT_FALSE(f.BitBtn7->Enabled());
}

// A save that would pass the file-size limit (ulimit -f) fails as a write does, with its message:
// the program goes on, the old list stays whole and no temporary is left.
TEST_F(SaveFailureTest, ASavePastTheFileSizeLimitSaysSoAndKeepsTheOldFile) {
    TForm1& f = form();
    std::string old;
    for (int i = 0; i < 3000; ++i)
        old += "RIVI " + std::to_string(10000 + i) + " SANANMUUNNOS\r\n";
    writeBytes(path("lista.txt"), old);
    plat::FileDialog::setNextAnswer(path("lista.txt"));
    ASSERT_FALSE(closeModalBox([&] { press(f.BitBtn6); }).shown);
    add("kala putki");
    ASSERT_TRUE(f.BitBtn7->Enabled());
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limit = before;
    limit.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const BoxSeen seen = closeModalBox([&] { press(f.BitBtn7); });
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_EQ(seen.text.toStdString(), "Stream write error.");
    EXPECT_EQ(readBytes(path("lista.txt")), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lista.txt"});
    EXPECT_TRUE(f.BitBtn7->Enabled());
}

} // namespace
