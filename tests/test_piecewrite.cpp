// Save's bytes written in pieces: the list's rows joined piece by piece from any offset, the file
// whole at every size around the pieces' edges, and a write that fails, is stopped or loses its
// source midway leaving the old file and no temporary.

#include "support/TempFolder.h"
#include "support/Throws.h"

#include "formats/ListFile.h"
#include "platform/base/Progress.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileReplace.h"
#include "platform/rowstore/RowCollator.h"
#include "platform/rowstore/RowStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using plat::FileContent;
using plat::fileops::Step;
using testing_support::messageOf;
using testing_support::readBytes;

namespace {

// Bytes in which no piece looks like another: a piece written at the wrong place shows.
std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

class PieceWriteTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string file = dir.filePath("lista.txt").toStdString();
    const std::string old = "OLD\r\nROWS\r\n";

    void SetUp() override { plat::replaceFile(file, old); }
    void TearDown() override {
        EXPECT_FALSE(plat::fileops::dropNextFailure()) << "an injected failure was never met";
    }
    // The old file as it was, and nothing beside it.
    void expectOldFileAlone() {
        EXPECT_EQ(readBytes(file), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lista.txt"});
    }
    static FileContent of(const std::string& bytes) {
        return {bytes.size(), [&bytes](std::size_t offset, char* out, std::size_t length) {
                    std::memcpy(out, bytes.data() + offset, length);
                }};
    }
};

TEST_F(PieceWriteTest, EverySizeAroundThePiecesEdgesIsWrittenWhole) {
    constexpr std::size_t kK = 1024, kM = 1024 * 1024;
    // The first pieces grow from 256 KiB to 2 MiB; 11 MiB takes several copying threads.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, 256 * kK - 1, 256 * kK, 256 * kK + 1,
                                   768 * kK + 5, 2 * kM - 1, 4 * kM - 256 * kK, 11 * kM + 3}) {
        SCOPED_TRACE(size);
        const std::string bytes = patterned(size);
        plat::Progress progress;
        plat::replaceFile(file, of(bytes), &progress);
        EXPECT_TRUE(readBytes(file) == bytes) << "the file differs";
        EXPECT_EQ(progress.done(), 1.0);
    }
}

TEST_F(PieceWriteTest, AWriteStoppedMidwayLeavesTheOldFileAndNoTemporary) {
    const std::string bytes = patterned(9 * 1024 * 1024);
    struct Case {
        const char* what;
        std::function<void()> save;
        std::string expected; // the failure's message; empty for a stop
    };
    plat::Progress stopped;
    const Case cases[] = {
        {"a write failing after three pieces",
         [&] {
             plat::fileops::setNextFailure(Step::Write, EIO, 3);
             plat::replaceFile(file, of(bytes));
         },
         "Stream write error"},
        {"the user stopping it after 3 MB",
         [&] {
             FileContent content = of(bytes);
             content.copy = [&](std::size_t offset, char* out, std::size_t length) {
                 if (offset >= 3 * 1024 * 1024)
                     stopped.cancel();
                 std::memcpy(out, bytes.data() + offset, length);
             };
             plat::replaceFile(file, content, &stopped);
         },
         ""},
        {"the rows failing to be had at 5 MB",
         [&] {
             FileContent content = of(bytes);
             content.copy = [&](std::size_t offset, char* out, std::size_t length) {
                 if (offset >= 5 * 1024 * 1024)
                     throw std::runtime_error("no rows");
                 std::memcpy(out, bytes.data() + offset, length);
             };
             plat::replaceFile(file, content);
         },
         "no rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.expected == "Stream write error") {
            EXPECT_EQ(messageOf(c.save), c.expected);
        } else if (c.expected.empty()) {
            EXPECT_THROW(c.save(), plat::Cancelled);
        } else {
            try {
                c.save();
                ADD_FAILURE() << "no failure";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), c.expected);
            }
        }
        expectOldFileAlone();
    }
}

// The bytes Save writes for rows, in list order, each followed by CR LF.
std::string joinedByHand(const plat::RowStore& store) {
    std::string out;
    for (std::size_t i = 0; i < store.size(); ++i)
        out.append(store.row(i)).append("\r\n");
    return out;
}

TEST(JoinedRows, AnyPartCopiesTheBytesOfTheRowsInListOrder) {
    plat::RowStore store(std::make_shared<plat::RowCollator>("fi_FI"));
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < 5000; ++i)
        rows.push_back("RIVI " + std::to_string(i * 7919 % 5000));
    rows.push_back("");                       // an empty row is CR LF alone
    rows.push_back(std::string(70'000, 'K')); // longer than many parts
    store.assign({rows.begin(), rows.end()});
    const std::string expected = joinedByHand(store);
    const plat::RowStore::Joined joined = store.joined("\r\n");
    ASSERT_EQ(joined.size(), expected.size());
    // Parts that start and end anywhere: inside a row, on a terminator, between its CR and LF.
    for (const std::size_t part : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{4096},
                                   std::size_t{65'537}, expected.size()}) {
        SCOPED_TRACE(part);
        std::string copied(expected.size(), '?');
        for (std::size_t at = 0; at < copied.size(); at += part)
            joined.copy(at, copied.data() + at, std::min(part, copied.size() - at));
        EXPECT_TRUE(copied == expected) << "the copied rows differ";
    }
    std::string tail(2, '?');
    joined.copy(expected.size() - 2, tail.data(), 2);
    EXPECT_EQ(tail, "\r\n");
    EXPECT_THROW(joined.copy(expected.size() - 1, tail.data(), 2), std::out_of_range);
}

TEST(JoinedRows, SaveWritesWhatTheRowsJoinTo) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("lista.txt").toStdString();
    plat::RowStore store(std::make_shared<plat::RowCollator>("fi_FI"));
    std::vector<std::string> rows;
    // About 5 MB: several pieces, several threads copying them.
    for (std::size_t i = 0; i < 250'000; ++i)
        rows.push_back("SANA" + std::to_string(i * 104'729 % 250'000) + " PARI");
    store.assign({rows.begin(), rows.end()});
    velmo::saveListFile(file, store);
    EXPECT_TRUE(readBytes(file) == joinedByHand(store)) << "the saved file differs";

    plat::RowStore empty(std::make_shared<plat::RowCollator>("fi_FI"));
    velmo::saveListFile(file, empty);
    EXPECT_EQ(readBytes(file), "");
}

} // namespace
