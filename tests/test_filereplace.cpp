// Replacing a list file: long names, every step of the write failing, the temporary file beside
// the list, and the same failures met through the window's Save.

#include "support/FormFixture.h"
#include "support/Throws.h"

#include "list/ListFile.h"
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
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;
using plat::fileops::Step;

namespace {

using testing_support::messageOf;

std::string readRaw(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeRaw(const std::string& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

class FileReplaceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString();

    std::string path(const std::string& name) const { return folder + "/" + name; }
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
        velmo::writeListFileBytes(file, "NEW\r\n");  // a new file
        velmo::writeListFileBytes(file, "OVER\r\n"); // over an existing one
        EXPECT_EQ(plat::readFile(file), "OVER\r\n");
        EXPECT_EQ(entries().size(), 1u) << "the temporary went with the save";
        ASSERT_EQ(unlink(plat::nativeName(file).c_str()), 0);
    }
}

TEST_F(FileReplaceTest, TheTemporaryNameFitsAndTellsWhoseItIs) {
    EXPECT_EQ(plat::temporaryFileName("lista.txt"), "lista.txt.velmo-tmp");
    const std::string a = std::string(251, 'a') + ".txt";
    const std::string b = std::string(250, 'a') + "b.txt";
    const std::string ta = plat::temporaryFileName(a);
    EXPECT_LE(ta.size(), 255u);
    EXPECT_EQ(ta.substr(0, 200), a.substr(0, 200));
    EXPECT_TRUE(ta.ends_with(".velmo-tmp"));
    EXPECT_NE(ta, plat::temporaryFileName(b)) << "names alike at the start still have their own";
    EXPECT_EQ(ta, plat::temporaryFileName(a)) << "one name per file";
    // A UTF-8 sequence is never cut in two.
    std::string twoByte;
    for (int i = 0; i < 127; ++i)
        twoByte += "\xC3\xA4";
    const std::string t = plat::temporaryFileName(twoByte);
    EXPECT_LE(t.size(), 255u);
    EXPECT_TRUE(QString::fromUtf8(t.data(), qsizetype(t.size())).toUtf8().toStdString() == t);
    EXPECT_LE(plat::temporaryFileName(std::string(100, 'x'), 64).size(), 64u);
}

struct StepCase {
    const char* what;
    Step step;
    int error;
    const char* message; // %s stands for the path
};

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
        writeRaw(file, old);
        plat::fileops::setNextFailure(c.step, c.error);
        EXPECT_EQ(messageOf([&] { velmo::writeListFileBytes(file, "NEW\r\n"); }),
                  plat::format(c.message, file));
        EXPECT_EQ(readRaw(file), old);
        EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});

        // A new file: nothing is left where none was.
        const std::string fresh = path("uusi.txt");
        plat::fileops::setNextFailure(c.step, c.error);
        EXPECT_EQ(messageOf([&] { velmo::writeListFileBytes(fresh, "NEW\r\n"); }),
                  plat::format(c.message, fresh));
        if (c.step != Step::FolderFlush) { // after the rename: the new file is there, not sure to stay
            EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});
        }
        unlink(fresh.c_str());

        // The failure was one call's: the next save goes through.
        velmo::writeListFileBytes(file, "NEW\r\n");
        EXPECT_EQ(readRaw(file), "NEW\r\n");
    }
}

TEST_F(FileReplaceTest, AFileSystemThatCannotExchangeNamesStillSaves) {
    // vfat and NFS refuse to exchange two names: a plain rename takes over.
    const std::string file = path("lista.txt");
    writeRaw(file, "OLD\r\n");
    plat::fileops::setNextFailure(Step::Rename, EINVAL);
    velmo::writeListFileBytes(file, "NEW\r\n");
    EXPECT_EQ(readRaw(file), "NEW\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});
}

TEST_F(FileReplaceTest, ATemporaryLeftByACrashGoesWithTheNextSave) {
    const std::string file = path("lista.txt");
    const std::string temp = path(plat::temporaryFileName("lista.txt"));
    writeRaw(file, "OLD\r\n");
    writeRaw(temp, std::string(100000, 'x') + "half a save");
    velmo::writeListFileBytes(file, "NEW\r\n");
    EXPECT_EQ(readRaw(file), "NEW\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});

    // A failing save does not leave one either, also when it finds one.
    writeRaw(temp, std::string(100000, 'x'));
    plat::fileops::setNextFailure(Step::Flush, EIO);
    EXPECT_EQ(messageOf([&] { velmo::writeListFileBytes(file, "NEWER\r\n"); }), "Stream write error");
    EXPECT_EQ(readRaw(file), "NEW\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"lista.txt"});
}

TEST_F(FileReplaceTest, ASaveUnderWayElsewhereIsNotWrittenInto) {
    const std::string file = path("lista.txt");
    const std::string temp = path(plat::temporaryFileName("lista.txt"));
    writeRaw(file, "OLD\r\n");
    // Another program's save holds the temporary.
    const int other = open(temp.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    ASSERT_EQ(write(other, "THEIRS", 6), 6);
    EXPECT_EQ(messageOf([&] { velmo::writeListFileBytes(file, "MINE\r\n"); }), "Cannot create file " + file);
    EXPECT_EQ(readRaw(file), "OLD\r\n");
    EXPECT_EQ(readRaw(temp), "THEIRS");
    close(other);
    velmo::writeListFileBytes(file, "MINE\r\n");
    EXPECT_EQ(readRaw(file), "MINE\r\n");
}

TEST_F(FileReplaceTest, ALinkKeepsPointingAtTheSavedFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    const std::string real = path("real/lista.txt");
    writeRaw(real, "OLD\r\n");
    ASSERT_EQ(symlink(real.c_str(), path("linkki.txt").c_str()), 0);
    velmo::writeListFileBytes(path("linkki.txt"), "NEW\r\n");
    struct stat st {};
    ASSERT_EQ(lstat(path("linkki.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readRaw(real), "NEW\r\n");
    EXPECT_EQ(QDir(dir.path() + "/real").entryList(QDir::Files | QDir::Hidden), QStringList{"lista.txt"});
}

class SaveFailureTest : public FormTest {
protected:
    QTemporaryDir dir;
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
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
    const std::string old = readRaw(path("lista.txt"));
    ASSERT_EQ(old, "KALA PUTKI\r\n");
    add("lala putki");
    ASSERT_TRUE(f.BitBtn7->Enabled());
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.what);
        plat::fileops::setNextFailure(c.step, c.error);
        const BoxSeen seen = closeModalBox([&] { press(f.BitBtn7); });
        EXPECT_EQ(seen.text.toStdString(), plat::format(c.message, path("lista.txt")) + ".");
        EXPECT_EQ(readRaw(path("lista.txt")), old);
        EXPECT_TRUE(f.BitBtn7->Enabled());
    }
    EXPECT_FALSE(closeModalBox([&] { press(f.BitBtn7); }).shown);
    EXPECT_EQ(readRaw(path("lista.txt")), "KALA PUTKI\r\nLALA PUTKI\r\n");
    EXPECT_FALSE(f.BitBtn7->Enabled());
}

} // namespace
