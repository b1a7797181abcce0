#include "formats/ListFile.h"
#include "platform/base/Exception.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileRead.h"
#include "platform/files/FileReplace.h"
#include "platform/rowstore/RowStore.h"
#include "platform/text/Win1252.h"
#include "support/ListFileBytes.h"
#include "support/Sanitizer.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"
#include "support/Throws.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using plat::readFile;
using testing_support::serializeListFile;
using testing_support::serializeRowsInOrder;
using velmo::parseListFile;

namespace {

using Rows = std::vector<std::string>;

Rows toRows(const std::vector<std::string_view>& views) {
    return Rows(views.begin(), views.end());
}

using testing_support::messageOf;
using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

class ListFileTest : public ::testing::Test, protected TempFolder {
protected:
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
};

struct FormatCase {
    const char* what;
    std::string bytes;
    Rows rows;
    bool canonical; // bytes are exactly what serializing rows gives
};

// Puts the byte after it at offset 15, the last of a 16-byte block: in s15 + "\r\n" the CR falls
// there and the LF starts the next block at 16.
const std::string s15(15, 'a');

// count lines of text, each followed by terminator.
FormatCase repeated(const char* what, const std::string& text, const std::string& terminator, int count) {
    FormatCase c{what, {}, Rows(static_cast<std::size_t>(count), text), terminator == "\r\n"};
    for (int i = 0; i < count; ++i)
        c.bytes += text + terminator;
    return c;
}

// CR LF is one terminator, a CR or LF without its partner is one too, and text after the last
// terminator is a row when there is any. "A\r\r\nB" is A, an empty row ended by CR LF, and B. A
// NUL stops the scan, but text before it still counts, as the B in "B\0C". Strings with a NUL
// carry their length, or the literal would stop at it.
const std::vector<FormatCase> kFormatCases = {
    {"two rows", "AA BB\r\nCC DD\r\n", {"AA BB", "CC DD"}, true},
    {"empty file", "", {}, true},
    {"LF and no last terminator", "B\nA", {"B", "A"}, false},
    {"empty line between", "A\r\n\r\nB\r\n", {"A", "", "B"}, true},
    {"NUL ends the text", std::string("A\r\nB\0C\r\n", 8), {"A", "B"}, false},
    {"NUL first", std::string("\0A\r\n", 4), {}, false},
    {"NUL right after a terminator", std::string("A\r\n\0\r\n", 6), {"A"}, false},
    {"LF CR is two", "\n\r", {"", ""}, false},
    {"CR CR is two", "A\r\rB", {"A", "", "B"}, false},
    {"CR CR LF", "A\r\r\nB", {"A", "", "B"}, false},
    {"CR LF LF", "A\r\n\nB", {"A", "", "B"}, false},
    {"lone CR at the end", "A\r", {"A"}, false},
    {"one empty row", "\r\n", {""}, true},
    {"rows kept as they are", " a \r\na\r\nA\r\na\r\n\t\r\n", {" a ", "a", "A", "a", "\t"}, true},
    // Past the first sixteen bytes the scan goes by blocks: pairs and NULs at their edges.
    {"CR LF split by a block edge", s15 + "\r\n" + s15 + "\r\nx", {s15, s15, "x"}, false},
    {"CR at a block edge, then CR", s15 + "\r\rb", {s15, "", "b"}, false},
    {"NUL inside a block",
     std::string(20, 'b') + "\r\n" + std::string("cc\0\r\ndd\r\n", 9) + std::string(20, 'e'),
     {std::string(20, 'b'), "cc"},
     false},
    {"NUL at a block start", s15 + "\n" + std::string("\0", 1) + std::string(40, 'x'), {s15}, false},
    {"long lines",
     std::string(100, 'x') + "\n" + std::string(33, 'y') + "\r\n" + std::string(17, 'z'),
     {std::string(100, 'x'), std::string(33, 'y'), std::string(17, 'z')},
     false},
    // Long regular files: every row at the same place in its block, and more blocks than the
    // row count's byte counters hold.
    {"a long last line ending in a lone CR", std::string(40, 'x') + "\r", {std::string(40, 'x')}, false},
    repeated("rows ended by lone CRs", "ROW", "\r", 100),
    repeated("300 rows of 14 characters", "ABCDEFG HIJKLM", "\r\n", 300),
    repeated("5,000 empty lines", "", "\r\n", 5000),
    repeated("5,000 empty lines ended by LF", "", "\n", 5000),
    repeated("5,000 empty lines ended by CR", "", "\r", 5000),
};

// The rows in byte order, for comparing what a store sorted by its own collation.
Rows sorted(Rows rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST_F(ListFileTest, FileBytesGiveTheirRows) {
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.what);
        const std::string file = path("in.txt");
        writeBytes(file, c.bytes);
        const std::string bytes = readFile(file);
        EXPECT_EQ(bytes, c.bytes);
        const auto rows = parseListFile(bytes);
        EXPECT_EQ(toRows(rows), c.rows);
        for (std::string_view row : rows) // views into the bytes, not copies
            EXPECT_TRUE(row.empty() ||
                        (row.data() >= bytes.data() && row.data() < bytes.data() + bytes.size()));

        // Open counts the rows on a path of its own before it splits them.
        Rows opened;
        try {
            const std::unique_ptr<plat::RowStore> store = velmo::loadListFile(file);
            for (std::size_t i = 0; i < store->size(); ++i)
                opened.emplace_back(store->row(i));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "Open refused the file: " << e.what();
        }
        EXPECT_EQ(sorted(opened), sorted(c.rows));
    }
}

// A file large enough to be read and split in pieces on several threads: every kind of
// terminator, so that the pieces' edges fall beside each of them. The store must hold what one
// pass over the file gives, in the order a store given those rows in file order makes.
TEST_F(ListFileTest, ALargeFileIsReadAndSplitInPieces) {
    std::mt19937 rng(3);
    std::string bytes;
    static const char* const kTerminators[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\r"};
    while (bytes.size() < (20u << 20)) {
        for (std::size_t n = rng() % 12; n > 0; --n)
            bytes += static_cast<char>("abcdefghijklmnopqrstuvwxyz \xE4\xF6"
                                       "ABC"[rng() % 30]);
        bytes += kTerminators[rng() % 5];
    }
    bytes += "LAST";
    const std::string file = path("large.txt");
    writeBytes(file, bytes);
    EXPECT_TRUE(readFile(file) == bytes) << "the bytes read differ";

    const std::vector<std::string_view> rows = parseListFile(bytes);
    plat::RowStore expected;
    expected.assign(rows);
    const std::unique_ptr<plat::RowStore> store = velmo::loadListFile(file);
    ASSERT_EQ(store->size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(store->row(i), expected.row(i)) << "row " << i;

    // A read that fails on one of the threads fails the whole read.
    for (const int skip : {0, 1, 2}) {
        plat::fileops::setNextFailure(plat::fileops::Step::Read, EIO, skip);
        EXPECT_EQ(messageOf([&] { readFile(file); }), "Cannot read file " + file) << "skip " << skip;
        plat::fileops::dropNextFailure();
    }
}

// A text is read up to its first NUL, in pieces of a few MiB on several threads and in windows
// that start at 32 MiB and grow: wherever the NUL lies (at a piece's or a window's edge, in a
// later window), the text ends there and nothing past it counts.
TEST_F(ListFileTest, TheTextEndsAtTheFirstNulWhereverItLies) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    std::string rows;
    for (std::size_t i = 0; rows.size() < 48 * kMiB; ++i)
        rows += "RIVI " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
    const std::string file = path("nul.txt");
    for (const std::size_t at : {std::size_t(0), std::size_t(1), 4 * kMiB - 1, 4 * kMiB, 32 * kMiB - 1,
                                 32 * kMiB, 32 * kMiB + 1, 40 * kMiB + 3, rows.size() - 1}) {
        SCOPED_TRACE(at);
        std::string bytes = rows;
        bytes[at] = '\0';
        bytes[std::min(at + 10, bytes.size() - 1)] = '\0'; // a second one changes nothing
        writeBytes(file, bytes);
        const plat::Bytes text = plat::readFileBytes(file, nullptr, plat::ReadTo::FirstNul);
        ASSERT_EQ(text.size(), at);
        EXPECT_TRUE(std::string_view(text.data(), text.size()) == std::string_view(rows).substr(0, at));
        const std::unique_ptr<plat::RowStore> store = velmo::loadListFile(file);
        EXPECT_EQ(store->size(), parseListFile(std::string_view(rows).substr(0, at)).size());
    }
}

// Another program cuts the file short while it is read, at any moment of the read: the read
// ends and says so, never going round and round for bytes that no longer come.
TEST_F(ListFileTest, AFileCutShortWhileItIsReadEndsTheRead) {
    constexpr std::size_t kPiece = std::size_t{8} << 20;
    const std::string file = path("cut.txt");
    const std::string bytes(3 * kPiece + 100, 'x');
    for (const plat::ReadTo to : {plat::ReadTo::End, plat::ReadTo::FirstNul})
        for (const int skip : {0, 1, 2, 3, 4}) {
            SCOPED_TRACE(std::string(to == plat::ReadTo::End ? "whole file" : "text") + ", cut before read " +
                         std::to_string(skip));
            writeBytes(file, bytes);
            bool cut = false, looped = false;
            // A read that keeps asking for what is gone runs past a thousand reads: from there on
            // every read fails, so that each thread that went round is let out.
            std::function<void()> tripwire = [&] {
                looped = true;
                plat::fileops::setNextFailure(plat::fileops::Step::Read, EIO);
                plat::fileops::runBeforeNext(plat::fileops::Step::Read, tripwire);
            };
            plat::fileops::runBeforeNext(
                plat::fileops::Step::Read,
                [&] {
                    cut = truncate(file.c_str(), static_cast<off_t>(kPiece + 50)) == 0;
                    plat::fileops::runBeforeNext(plat::fileops::Step::Read, tripwire, 1000);
                },
                skip);
            EXPECT_EQ(messageOf([&] { plat::readFileBytes(file, nullptr, to); }), "Cannot read file " + file);
            EXPECT_TRUE(cut);
            EXPECT_FALSE(looped);
            plat::fileops::dropNextFailure();
        }
}

TEST_F(ListFileTest, RowsGiveTheirFileBytes) {
    for (const FormatCase& c : kFormatCases) {
        if (!c.canonical)
            continue;
        SCOPED_TRACE(c.what);
        const std::vector<std::string_view> views(c.rows.begin(), c.rows.end());
        const std::string file = path("out.txt");
        plat::replaceFile(file, serializeListFile(views));
        EXPECT_EQ(readBytes(file), c.bytes);
    }
    const std::string expected("\x41\x41\x20\x42\x42\x0D\x0A\x43\x43\x20\x44\x44\x0D\x0A", 14);
    EXPECT_EQ(serializeListFile(Rows{"AA BB", "CC DD"}), expected);
}

TEST_F(ListFileTest, RowsComeFromAnyRowSource) {
    // As the list's row store hands them out: one by one, in order, as views.
    const std::deque<std::string> store = {"AA BB", "", "CC DD"};
    const std::string bytes = serializeRowsInOrder([&store](const auto& visit) {
        for (const std::string& row : store)
            visit(std::string_view(row));
    });
    EXPECT_EQ(bytes, "AA BB\r\n\r\nCC DD\r\n");
    // No rows give an empty file, not a lone terminator, which would read back as one empty row.
    EXPECT_EQ(serializeRowsInOrder([](const auto&) {}), "");
}

TEST_F(ListFileTest, EveryAllowedByteSurvivesARoundTrip) {
    Rows rows(1);
    for (int b = 1; b < 256; ++b) {
        if (b == '\r' || b == '\n')
            continue;
        rows.front() += static_cast<char>(b);
        rows.emplace_back(1, static_cast<char>(b));
    }
    ASSERT_EQ(rows.front().size(), 253u);
    const std::string file = path("bytes.txt");
    plat::replaceFile(file, serializeListFile(rows));
    const std::string bytes = readFile(file);
    EXPECT_EQ(toRows(parseListFile(bytes)), rows);
}

TEST_F(ListFileTest, PathsAreProgramText) {
    const std::string file = path("lista\xE4\x80.txt"); // ä and €
    plat::replaceFile(file, "A\r\n");
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QString::fromUtf8("/lista\u00e4\u20ac.txt")));
    EXPECT_EQ(readFile(file), "A\r\n");
    const std::string missing = path("puuttuva\xE4.txt");
    EXPECT_EQ(messageOf([&] { readFile(missing); }), "Cannot open file " + missing);
}

// Files of /proc report a size of 0 whatever they hold; what a read gives is the content.
TEST_F(ListFileTest, ReadGoesToTheEndWhateverSizeTheFileReports) {
    for (const std::string file : {"/proc/version", "/proc/self/cmdline", "/proc/self/environ"}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(QFileInfo(QString::fromStdString(file)).size(), 0) << "no longer a file that reports 0";
        const std::string expected = readBytes(file);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(readFile(file), expected);
    }
}

TEST_F(ListFileTest, ReadRefusesWhatIsNoReadableFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("kansio"));
    // A plain open of a FIFO waits for the other end, so the refusal has to come without one.
    ASSERT_EQ(mkfifo(path("putki").c_str(), 0644), 0);
    for (const std::string name : {"puuttuva.txt", "kansio", "putki"}) {
        SCOPED_TRACE(name);
        const std::string file = path(name);
        EXPECT_EQ(messageOf([&] { readFile(file); }), "Cannot open file " + file);
    }
}

TEST_F(ListFileTest, ReadOfAFileTooLargeForMemorySaysSo) {
    // A sparse file far larger than memory and swap: the allocation fails rather than the read.
    if (testing_support::kAddressSanitizer)
        GTEST_SKIP() << "under the address sanitizer, which ends the process instead of throwing";
    std::ifstream overcommit("/proc/sys/vm/overcommit_memory");
    int mode = -1;
    overcommit >> mode;
    if (mode == 1)
        GTEST_SKIP() << "the kernel grants every allocation";
    const std::string file = path("huge.txt");
    QFile huge(plat::win1252::toQt(file));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    if (!huge.resize(qint64(1) << 42))
        GTEST_SKIP() << "no sparse file of 4 TiB here";
    huge.close();
    EXPECT_EQ(messageOf([&] { readFile(file); }), "Out of memory");
}

TEST_F(ListFileTest, SaveReplacesTheWholeFileAndKeepsItsPermissions) {
    const std::string file = path("lista.txt");
    writeBytes(file, "OLD LONGER CONTENT\r\nSECOND\r\n");
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    plat::replaceFile(file, "AB\r\n");
    EXPECT_EQ(readBytes(file), "AB\r\n");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    plat::replaceFile(file, "");
    EXPECT_EQ(readBytes(file), "");
    EXPECT_EQ(entries(), QStringList{"lista.txt"}); // no temporary file left behind
}

TEST_F(ListFileTest, SaveThatCannotCreateLeavesTheOldFile) {
    const std::string old = "OLD\r\n";
    writeBytes(path("vain-luku.txt"), old);
    ASSERT_EQ(chmod(path("vain-luku.txt").c_str(), 0444), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("kansio"));
    ASSERT_EQ(mkfifo(path("putki").c_str(), 0644), 0);
    const QStringList before = entries();

    for (const std::string name : {"vain-luku.txt", "kansio", "putki", "puuttuva/lista.txt"}) {
        SCOPED_TRACE(name);
        const std::string file = path(name);
        EXPECT_EQ(messageOf([&] { plat::replaceFile(file, "NEW\r\n"); }), "Cannot create file " + file);
    }
    EXPECT_EQ(readBytes(path("vain-luku.txt")), old);
    EXPECT_TRUE(QFileInfo(dir.path() + "/kansio").isDir());
    struct stat st {};
    ASSERT_EQ(stat(path("putki").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(entries(), before);
}

// A file system of 64 KiB, so that a save runs out of room.
class FullDiskTest : public ListFileTest {
protected:
    std::string mountPoint;
    // Destroyed before the base class's dir, so the disk goes before the directory that holds its
    // mount point.
    std::unique_ptr<testing_support::SmallDisk> disk;

    void SetUp() override {
        mountPoint = path("pieni");
        ASSERT_TRUE(QDir(dir.path()).mkdir("pieni"));
        disk = std::make_unique<testing_support::SmallDisk>(mountPoint, "64k");
        // A skip in SetUp keeps the test body from running; its writes would otherwise go to the
        // ordinary disk under the mount point.
        if (!disk->mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here (not root?)";
    }
};

TEST_F(FullDiskTest, SaveThatRunsOutOfRoomLeavesTheOldFile) {
    const std::string file = mountPoint + "/lista.txt";
    const std::string filler = mountPoint + "/filler";
    const std::string old = "OLD\r\nROWS\r\n";
    writeBytes(file, old);
    // Larger than the whole disk; then small enough for any write buffer, on a disk left full.
    for (const std::size_t size : {std::size_t(256 * 1024), std::size_t(100)}) {
        SCOPED_TRACE(size);
        if (size == 100) {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'f');
            while (out.write(block.data(), block.size()))
                ;
        }
        EXPECT_EQ(messageOf([&] { plat::replaceFile(file, std::string(size, 'x')); }), "Stream write error");
        EXPECT_EQ(readBytes(file), old);
        QStringList left = QDir(QString::fromStdString(mountPoint)).entryList(QDir::Files | QDir::Hidden);
        left.removeOne("filler");
        EXPECT_EQ(left, QStringList{"lista.txt"});
    }
    // With room again, the same file saves.
    ASSERT_EQ(std::remove(filler.c_str()), 0);
    plat::replaceFile(file, "NEW\r\n");
    EXPECT_EQ(readBytes(file), "NEW\r\n");
}

} // namespace
