// Lines streamed from a file to a file: where the reads part the input (a CR LF, a UTF-8
// character, a line), lines too long to hold, the order of lines made on many threads, and a read
// or a write failing midway.

#include "app/LineStream.h"
#include "platform/files/FileOps.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using plat::fileops::Step;
using velmo::LinePlace;
using velmo::LineStreamOptions;
using velmo::LineStreamResult;

namespace {

// What the converter below makes of a line: its place and its bytes, one line each.
std::string shown(std::string_view line, LinePlace place) {
    return std::string(place.first ? "first " : "") + (place.ended ? "" : "unended ") + "[" +
           std::string(line) + "]\n";
}

velmo::LineConverter showing() {
    return [](std::string_view line, LinePlace place, std::string& out) { out += shown(line, place); };
}

// What streamLines should give for the lines, the last with no line end when unended.
std::string shownLines(const std::vector<std::string>& lines, bool lastEnded = true) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += shown(lines[i], {i == 0, i + 1 < lines.size() || lastEnded});
    return out;
}

// Whether two outputs are the same; else where they first differ (a diff of long texts is no use).
::testing::AssertionResult sameText(const std::string& actual, const std::string& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(actual.begin(),
                      actual.begin() + static_cast<std::ptrdiff_t>(std::min(actual.size(), expected.size())),
                      expected.begin())
            .first -
        actual.begin());
    return ::testing::AssertionFailure()
           << "of " << actual.size() << " bytes against " << expected.size() << ", the first difference at "
           << at << ": \"" << actual.substr(at, 40) << "\" against \"" << expected.substr(at, 40) << "\"";
}

class LineStreamTest : public ::testing::Test, protected testing_support::TempFolder {
protected:
    ~LineStreamTest() override { plat::fileops::dropNextFailure(); }

    struct Streamed {
        LineStreamResult result;
        std::string out;
        std::vector<std::uint64_t> toldCuts;
        // How far the input was read.
        long long inputOffset = -1;
    };

    Streamed stream(std::string_view input, const LineStreamOptions& options,
                    const std::function<velmo::LineConverter()>& makeConverter = showing) {
        testing_support::writeBytes(path("in"), input);
        const int in = ::open(path("in").c_str(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        Streamed s;
        if (in < 0 || out < 0) {
            ADD_FAILURE() << "cannot open the test's files";
            return s;
        }
        s.result = velmo::streamLines(in, out, makeConverter, options,
                                      [&](std::uint64_t line) { s.toldCuts.push_back(line); });
        s.inputOffset = ::lseek(in, 0, SEEK_CUR);
        ::close(in);
        ::close(out);
        s.out = testing_support::readBytes(path("out"));
        return s;
    }
};

struct SplitCase {
    const char* what;
    std::string input;
    std::vector<std::string> lines;
    bool lastEnded = true;
};

// Every case read in reads of every size from one byte to the whole, and handed on in blocks of
// one line and of many, so that a read ends at every place of the input at least once.
TEST_F(LineStreamTest, FindsTheSameLinesWhereverTheReadsEnd) {
    using namespace std::string_literals;
    const std::vector<SplitCase> cases = {
        {"lines ended by LF", "KALA\nKISSA\n", {"KALA", "KISSA"}},
        {"lines ended by CR LF", "KALA\r\nKISSA\r\n", {"KALA", "KISSA"}},
        {"lines ended by CR alone", "KALA\rKISSA\r", {"KALA", "KISSA"}},
        {"a CR before a CR LF ends an empty line", "A\r\r\nB\n", {"A", "", "B"}},
        {"an LF before a CR: two line ends", "A\n\rB\n", {"A", "", "B"}},
        {"empty lines of each end", "\n\r\n\r\n\n", {"", "", "", ""}},
        {"no line end at the end", "KALA\nKISSA", {"KALA", "KISSA"}, false},
        {"a CR at the very end", "KALA\r", {"KALA"}},
        {"an empty input", "", {}},
        {"a line end alone", "\r\n", {""}},
        {"a byte order mark: only the first line is the first",
         "\xEF\xBB\xBFKALA\n\xEF\xBB\xBFKISSA",
         {"\xEF\xBB\xBFKALA", "\xEF\xBB\xBFKISSA"},
         false},
        {"UTF-8 characters of two, three and four bytes",
         "H\xC3\x84LLIN\r\n\xE2\x82\xAC\xF0\x9F\x98\x80\r\n",
         {"H\xC3\x84LLIN", "\xE2\x82\xAC\xF0\x9F\x98\x80"}},
        {"NUL bytes", "A\0B\n\0\n"s, {"A\0B"s, "\0"s}},
        {"bytes that are no UTF-8", "\xFF\xC3\n\xC3", {"\xFF\xC3", "\xC3"}, false},
        {"a tab stays", "A\tB\n", {"A\tB"}},
    };
    for (const SplitCase& c : cases)
        for (std::size_t readSize = 1; readSize <= c.input.size() + 1; ++readSize)
            for (std::size_t blockSize : {std::size_t{1}, std::size_t{16 * 1024}}) {
                LineStreamOptions options;
                options.readSize = readSize;
                options.blockSize = blockSize;
                const Streamed s = stream(c.input, options);
                const std::string where = std::string(c.what) + ", reads of " + std::to_string(readSize) +
                                          ", blocks of " + std::to_string(blockSize);
                EXPECT_EQ(s.out, shownLines(c.lines, c.lastEnded)) << where;
                EXPECT_EQ(s.result.end, LineStreamResult::End::Done) << where;
                EXPECT_EQ(s.result.lines, c.lines.size()) << where;
                EXPECT_EQ(s.result.firstCutLine, 0u) << where;
            }
}

struct CutCase {
    const char* what;
    std::string input;
    std::vector<std::string> lines;
    bool lastEnded;
    std::uint64_t firstCut;
};

// A line longer than the limit (8 bytes here) is cut to it, its rest read past to its end; a
// UTF-8 character the cut would part goes whole; the first line cut is told once.
TEST_F(LineStreamTest, CutsALineLongerThanTheLimitAndTellsTheFirst) {
    const std::vector<CutCase> cases = {
        {"a long line and a short one", "ABCDEFGHIJ\nKL\n", {"ABCDEFGH", "KL"}, true, 1},
        {"a line of the limit exactly is whole", "ABCDEFGH\nKL\n", {"ABCDEFGH", "KL"}, true, 0},
        {"a character of two bytes at the cut", "ABCDEFG\xC3\x84X\n", {"ABCDEFG"}, true, 1},
        {"a character of three bytes at the cut", "ABCDEF\xE2\x82\xAC\n", {"ABCDEF"}, true, 1},
        {"a character of two bytes just before the cut", "ABCDEF\xC3\x84X\n", {"ABCDEF\xC3\x84"}, true, 1},
        {"Windows-1252 letters at the cut", "ABCDEFG\xE4\xE4\n", {"ABCDEFG\xE4"}, true, 1},
        {"continuing bytes with no start", "ABCDE\x84\x84\x84\x84\n", {"ABCDE\x84\x84\x84"}, true, 1},
        {"the rest of a cut line ends at a CR LF", "ABCDEFGHIJKLMN\r\nOP", {"ABCDEFGH", "OP"}, false, 1},
        {"the first of two long lines is told",
         "A\nBCDEFGHIJK\nLMNOPQRSTU\n",
         {"A", "BCDEFGHI", "LMNOPQRS"},
         true,
         2},
        {"a long line without a line end", "ABCDEFGHIJ", {"ABCDEFGH"}, false, 1},
    };
    for (const CutCase& c : cases)
        for (std::size_t readSize = 1; readSize <= c.input.size() + 1; ++readSize) {
            LineStreamOptions options;
            options.readSize = readSize;
            options.maxLine = 8;
            const Streamed s = stream(c.input, options);
            const std::string where = std::string(c.what) + ", reads of " + std::to_string(readSize);
            EXPECT_EQ(s.out, shownLines(c.lines, c.lastEnded)) << where;
            EXPECT_EQ(s.result.lines, c.lines.size()) << where;
            EXPECT_EQ(s.result.firstCutLine, c.firstCut) << where;
            EXPECT_EQ(s.toldCuts,
                      c.firstCut ? std::vector<std::uint64_t>{c.firstCut} : std::vector<std::uint64_t>{})
                << where;
        }
}

// Each block a line of its own, and each even line's thread waits until the next line is made:
// the later line is always ready first, and still written after.
TEST_F(LineStreamTest, WritesTheLinesInTheirOrderWhenLaterOnesAreMadeFirst) {
    std::mutex m;
    std::condition_variable madeOne;
    std::set<int> made;
    const auto waiting = [&]() -> velmo::LineConverter {
        return [&](std::string_view line, LinePlace, std::string& out) {
            const int n = std::stoi(std::string(line));
            std::unique_lock lock(m);
            if (n % 2 == 0 && n + 1 < 200)
                madeOne.wait(lock, [&] { return made.count(n + 1) > 0; });
            made.insert(n);
            madeOne.notify_all();
            out += std::string(line) + "\n";
        };
    };
    std::string input;
    for (int i = 0; i < 200; ++i)
        input += std::to_string(i) + "\n";
    LineStreamOptions options;
    options.threads = 8;
    options.blockSize = 1;
    const Streamed s = stream(input, options, waiting);
    EXPECT_EQ(s.result.end, LineStreamResult::End::Done);
    EXPECT_EQ(s.out, input);
}

// Many threads, many blocks of many sizes: the output is the lines' in their order.
TEST_F(LineStreamTest, KeepsTheOrderOnManyThreads) {
    std::string input, expected;
    for (int i = 0; i < 200000; ++i) {
        const std::string line = std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), 'x');
        input += line + (i % 3 == 0 ? "\r\n" : "\n");
        expected += shown(line, {i == 0, true});
    }
    LineStreamOptions options;
    options.threads = 16;
    options.readSize = 1000;
    options.blockSize = 700;
    const Streamed s = stream(input, options);
    EXPECT_EQ(s.result.end, LineStreamResult::End::Done);
    EXPECT_EQ(s.result.lines, 200000u);
    EXPECT_TRUE(sameText(s.out, expected));
}

// A read failing midway ends the stream as a failure, once the whole lines read before it are
// written; the line it parts is not made.
TEST_F(LineStreamTest, AReadFailingMidwayIsAFailureAfterTheLinesBeforeIt) {
    std::string input;
    for (int i = 0; i < 1000; ++i)
        input += "RIVI " + std::to_string(i) + "\n";
    LineStreamOptions options;
    options.readSize = 64;
    plat::fileops::setNextFailure(Step::Read, EIO, 5);
    const Streamed s = stream(input, options);
    EXPECT_EQ(s.result.end, LineStreamResult::End::ReadFailed);
    const std::string before = input.substr(0, 5 * 64);
    std::vector<std::string> whole;
    for (std::size_t at = 0, end; (end = before.find('\n', at)) != std::string::npos; at = end + 1)
        whole.push_back(before.substr(at, end - at));
    EXPECT_EQ(s.out, shownLines(whole));
}

// A write that fails (a reader gone) ends the stream at once: the reading stops within the
// blocks in flight, long before the input's end.
TEST_F(LineStreamTest, AWriteFailingStopsTheReading) {
    std::string input;
    for (int i = 0; i < 400000; ++i)
        input += "KALA " + std::to_string(i) + "\n";
    LineStreamOptions options;
    plat::fileops::setNextFailure(Step::Write, EPIPE, 2);
    const Streamed s = stream(input, options);
    EXPECT_EQ(s.result.end, LineStreamResult::End::WriteFailed);
    const auto bound =
        static_cast<long long>(options.pendingBytes + 4 * (options.blockSize + options.readSize));
    EXPECT_LT(s.inputOffset, bound) << "of " << input.size() << " bytes";
    // The two blocks written, whole, in their order.
    std::string expected;
    for (int i = 0; i < 400000 && expected.size() <= s.out.size(); ++i)
        expected += shown("KALA " + std::to_string(i), {i == 0, true});
    EXPECT_FALSE(s.out.empty());
    EXPECT_TRUE(sameText(s.out, expected.substr(0, s.out.size())));
    EXPECT_EQ(s.out.back(), '\n');
}

} // namespace
