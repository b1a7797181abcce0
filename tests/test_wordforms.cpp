// The word form reader on small files built here: words read back in the DAWG's order in both
// byte orders, shared nodes, each kind of damage reported as itself, every truncation survived,
// DAWGs that would give endless or exponentially many words stopped; the Windows-1252 form; the
// file read through the file layer, and made to fail there; and the installed Finnish file.

#include "formats/WordForms.h"
#include "platform/files/FileOps.h"
#include "support/TempFolder.h"
#include "support/TessdataBuilder.h"
#include "support/Text.h"
#include "support/Throws.h"
#include "words/WordSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using namespace testing_support::tessdata;
using testing_support::cp;
using testing_support::messageOf;
using velmo::WordFormsError;
using velmo::WordFormsResult;

namespace {

const char* nameOf(WordFormsError e) {
    switch (e) {
#define NAME(x)                                                                                              \
    case WordFormsError::x:                                                                                  \
        return #x;
        NAME(None)
        NAME(ContainerTruncated)
        NAME(ContainerEntryCount)
        NAME(ContainerOffsets)
        NAME(MissingUnicharset)
        NAME(MissingWordDawg)
        NAME(UnicharsetCount)
        NAME(UnicharsetTruncated)
        NAME(UnicharsetEntry)
        NAME(DawgTruncated)
        NAME(DawgMagic)
        NAME(DawgUnicharsetSize)
        NAME(DawgEmpty)
        NAME(DawgNextNode)
        NAME(DawgUnterminated)
        NAME(DawgLetter)
        NAME(DawgCycle)
        NAME(TooManyWords)
        NAME(TooMuchText)
#undef NAME
    }
    return "?";
}

} // namespace

namespace velmo {

// So that a failed expectation names the error.
void PrintTo(WordFormsError e, std::ostream* os) {
    *os << nameOf(e);
}

} // namespace velmo

namespace {

std::string join(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words)
        s += (s.empty() ? "" : " ") + w;
    return s;
}

// A read as one text: its words, or its error and any words it gave all the same.
std::string outcome(const WordFormsResult& r) {
    if (r.ok())
        return join(r.words);
    std::string s = std::string("error ") + nameOf(r.error);
    if (!r.words.empty())
        s += " with words " + join(r.words);
    return s;
}

std::string error(WordFormsError e) {
    return std::string("error ") + nameOf(e);
}

// The order a trie gives: by unichar ids (first seen first), a word before its longer words.
std::vector<std::string> trieOrder(const std::vector<std::string>& words) {
    std::vector<std::string> chars;
    std::vector<std::pair<std::vector<int>, std::string>> keyed;
    for (const std::string& w : words) {
        std::vector<int> ids;
        for (const std::string& c : utf8Chars(w)) {
            auto it = std::find(chars.begin(), chars.end(), c);
            if (it == chars.end()) {
                chars.push_back(c);
                it = chars.end() - 1;
            }
            ids.push_back(static_cast<int>(it - chars.begin()));
        }
        keyed.emplace_back(ids, w);
    }
    std::sort(keyed.begin(), keyed.end());
    keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
    std::vector<std::string> out;
    for (const auto& [ids, w] : keyed)
        out.push_back(w);
    return out;
}

const char* orderName(ByteOrder order) {
    return order == ByteOrder::Big ? "big-endian" : "little-endian";
}

TEST(WordForms, WordsReadBackInTheTriesOrderInBothByteOrders) {
    const std::vector<std::vector<std::string>> cases = {
        {"a"},
        {"kissa", "koira", "kissat", "kis", "kala"},
        {"pöydällä", "pöytä", "öljy", "äiti", "šakki", "žeta", "å"},
        {"ab", "abc", "abcd", "b", "bcd", "a"},
        {"SOUND", "Sound", "sound", "sound-a-like", "3D", "€uro"},
    };
    for (const auto& words : cases)
        for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
            SCOPED_TRACE(join(words) + " (" + orderName(order) + ")");
            const WordFormsResult r = velmo::readWordForms(buildFile(words, order).file);
            EXPECT_EQ(r.error, WordFormsError::None);
            EXPECT_EQ(join(r.words), join(trieOrder(words)));
        }
}

// Id 0 is the space, written "NULL" in the unicharset.
TEST(WordForms, IdZeroIsTheSpace) {
    const std::string file = containerBytes({{kWordDawg, dawgBytes(4, trieEdges(4, {{1, 0, 2}, {3}}))},
                                             {kUnicharset, unicharsetText({"a", "b", "c"})}});
    EXPECT_EQ(outcome(velmo::readWordForms(file)), "a b c");
}

// Edges that a trie never has: a node two edges lead to, an empty node, a word on its own edge.
TEST(WordForms, SharedAndEmptyNodesReadAsTesseractWalksThem) {
    const int size = 4; // space, a, b, c
    struct Case {
        const char* what;
        std::vector<std::uint64_t> edges;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a and c share the node of b",
         {edge(size, 1, 0, 2), edge(size, 3, kLast, 2), edge(size, 2, kWordEnd | kLast, 0)},
         "ab cb"},
        {"a word through a shared node twice over",
         {edge(size, 1, kWordEnd | kLast, 1), edge(size, 2, kWordEnd, 3), edge(size, 3, kWordEnd | kLast, 3),
          edge(size, 1, kWordEnd | kLast, 0)},
         "a ab aba ac aca"},
        {"an edge into an empty node ends there",
         {edge(size, 1, kWordEnd | kLast, 1), ~std::uint64_t{0} << (letterBits(size) + 3)},
         "a"},
        {"a letter without a word and no way on gives nothing",
         {edge(size, 1, 0, 0), edge(size, 2, kWordEnd | kLast, 0)},
         "b"},
        {"an empty root gives no words", {~std::uint64_t{0} << (letterBits(size) + 3)}, ""},
    };
    const std::vector<std::string> unichars = {" ", "a", "b", "c"};
    for (const Case& c : cases)
        for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big})
            EXPECT_EQ(outcome(velmo::readDawgWords(dawgBytes(size, c.edges, order), order, unichars)),
                      c.expected)
                << c.what << " (" << orderName(order) << ")";
}

std::string withInt64(std::string file, std::size_t at, std::int64_t value) {
    for (std::size_t k = 0; k < 8; ++k)
        file[at + k] = static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * k)) & 0xFF);
    return file;
}

TEST(WordForms, EachDamageIsReportedAsItselfWithNoWords) {
    const Built good = buildFile({"kissa", "koira"});
    const std::string dawg = dawgBytes(4, trieEdges(4, {{1, 2}, {3}}));
    const std::string chars = unicharsetText({"a", "b", "c"});
    auto file = [&](const std::string& d, const std::string& u) {
        return containerBytes({{kWordDawg, d}, {kUnicharset, u}});
    };
    auto dawgOf = [&](std::vector<std::uint64_t> edges) { return file(dawgBytes(4, edges), chars); };
    const std::size_t firstOffset = 4 + 8 * kWordDawg, secondOffset = 4 + 8 * kUnicharset;
    std::string badMagic = dawg;
    badMagic[0] = 43;
    std::string swappedMagic = dawg;
    std::swap(swappedMagic[0], swappedMagic[1]);

    struct Case {
        const char* what;
        std::string file;
        WordFormsError expected;
    };
    const std::vector<Case> cases = {
        {"no bytes", "", WordFormsError::ContainerTruncated},
        {"the count alone", good.file.substr(0, 4), WordFormsError::ContainerTruncated},
        {"the table cut short", good.file.substr(0, 100), WordFormsError::ContainerTruncated},
        {"a count beyond both byte orders", "\xff\xff\xff\x7f" + good.file.substr(4),
         WordFormsError::ContainerEntryCount},
        {"the first entry not after the table", withInt64(good.file, firstOffset, 300),
         WordFormsError::ContainerOffsets},
        {"the first entry a byte after the table", withInt64(good.file, firstOffset, 197),
         WordFormsError::ContainerOffsets},
        {"an entry before the previous", withInt64(good.file, secondOffset, 195),
         WordFormsError::ContainerOffsets},
        {"an entry past the end", withInt64(good.file, secondOffset, 1 << 30),
         WordFormsError::ContainerOffsets},
        {"a negative offset other than -1", withInt64(good.file, secondOffset, -2),
         WordFormsError::ContainerOffsets},
        {"no unicharset", withInt64(good.file, secondOffset, -1), WordFormsError::MissingUnicharset},
        {"too few entries for the unicharset", containerBytes({{kWordDawg, dawg}}, 20),
         WordFormsError::MissingUnicharset},
        {"no DAWG", containerBytes({{kUnicharset, chars}}), WordFormsError::MissingWordDawg},
        {"no count line", file(dawg, ""), WordFormsError::UnicharsetCount},
        {"a count not a number", file(dawg, "x\nNULL 0\n"), WordFormsError::UnicharsetCount},
        {"fewer lines than the count", file(dawg, "5\nNULL 0\na 3\n"), WordFormsError::UnicharsetTruncated},
        {"a character twice", file(dawg, "3\nNULL 0\na 3\na 3\n"), WordFormsError::UnicharsetEntry},
        {"a character not UTF-8", file(dawg, "3\nNULL 0\n\xc3 3\nb 3\n"), WordFormsError::UnicharsetEntry},
        {"a character of 31 bytes", file(dawg, "2\nNULL 0\n" + std::string(31, 'a') + " 3\n"),
         WordFormsError::UnicharsetEntry},
        {"a line without properties", file(dawg, "3\nNULL 0\na\nb 3\n"), WordFormsError::UnicharsetEntry},
        {"an empty line", file(dawg, "3\nNULL 0\n\nb 3\n"), WordFormsError::UnicharsetEntry},
        {"a DAWG shorter than its header", file(dawg.substr(0, 9), chars), WordFormsError::DawgTruncated},
        {"a DAWG cut in its edges", file(dawg.substr(0, dawg.size() - 1), chars),
         WordFormsError::DawgTruncated},
        {"a bad magic", file(badMagic, chars), WordFormsError::DawgMagic},
        {"a magic of the other byte order", file(swappedMagic, chars), WordFormsError::DawgMagic},
        {"a unicharset size of 0", file(dawgBytes(0, {1}), chars), WordFormsError::DawgUnicharsetSize},
        {"no edges", file(dawgBytes(4, {}), chars), WordFormsError::DawgEmpty},
        {"an edge past the last", dawgOf({edge(4, 1, kWordEnd | kLast, 1)}), WordFormsError::DawgNextNode},
        {"a node without a last edge", dawgOf({edge(4, 1, kWordEnd, 0), edge(4, 2, kWordEnd, 0)}),
         WordFormsError::DawgUnterminated},
        {"a letter the unicharset lacks", dawgOf({edge(4, 5, kWordEnd | kLast, 0)}),
         WordFormsError::DawgLetter},
        {"an edge back to its own node",
         dawgOf({edge(4, 1, kWordEnd | kLast, 1), edge(4, 2, kWordEnd | kLast, 1)}),
         WordFormsError::DawgCycle},
        {"two nodes leading to each other",
         dawgOf({edge(4, 1, kLast, 1), edge(4, 2, kWordEnd | kLast, 2), edge(4, 3, kLast, 1)}),
         WordFormsError::DawgCycle},
        {"a cycle without a word on it",
         dawgOf({edge(4, 1, kWordEnd, 0), edge(4, 2, kLast, 2), edge(4, 3, kLast, 2)}),
         WordFormsError::DawgCycle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcome(velmo::readWordForms(c.file)), error(c.expected)) << c.what;
    EXPECT_EQ(outcome(velmo::readWordForms(good.file)), "kissa koira") << "the undamaged file";
}

// A chain of k nodes of two edges each, both to the next node: 2^k paths; its first node at
// edge first.
std::vector<std::uint64_t> doublingChain(int k, bool words, std::uint64_t first = 0) {
    std::vector<std::uint64_t> edges;
    for (int i = 0; i < k; ++i) {
        const std::uint64_t next = i + 1 < k ? first + static_cast<std::uint64_t>(2 * (i + 1)) : 0;
        edges.push_back(edge(4, 1, words ? kWordEnd : 0, next));
        edges.push_back(edge(4, 2, (words ? kWordEnd : 0) | kLast, next));
    }
    return edges;
}

const std::vector<std::string> kAbc = {" ", "a", "b", "c"};

// Counted before a word is built: a DAWG of 120 edges that spells 2^61 words is refused at once,
// and 2^60 paths without a word cost nothing, also beside a word. (A reader that walks them never
// ends: the suite's timeout ends it.)
TEST(WordForms, ExponentiallyManyPathsCostNothingUnlessTheyAreWords) {
    const ByteOrder le = ByteOrder::Little;
    EXPECT_EQ(velmo::readDawgWords(dawgBytes(4, doublingChain(60, true)), le, kAbc).error,
              WordFormsError::TooManyWords)
        << "2^61 words";
    EXPECT_EQ(outcome(velmo::readDawgWords(dawgBytes(4, doublingChain(60, false)), le, kAbc)), "")
        << "2^60 paths without a word";
    std::vector<std::uint64_t> edges = {edge(4, 1, kWordEnd, 0), edge(4, 2, kLast, 2)};
    for (std::uint64_t e : doublingChain(60, false, 2))
        edges.push_back(e);
    EXPECT_EQ(outcome(velmo::readDawgWords(dawgBytes(4, edges), le, kAbc)), "a")
        << "a word beside 2^60 paths without one";
}

TEST(WordForms, TheLimitsHoldToTheWordAndTheByte) {
    const ByteOrder le = ByteOrder::Little;
    // 2046 words from 20 edges: past the default of twice the edges, read when the caller allows.
    const WordFormsResult big = velmo::readDawgWords(dawgBytes(4, doublingChain(10, true)), le, kAbc);
    EXPECT_EQ(big.error, WordFormsError::TooManyWords) << "2046 words from 20 edges";
    const WordFormsResult fits =
        velmo::readDawgWords(dawgBytes(4, doublingChain(10, true)), le, kAbc, {5000, 100000});
    EXPECT_TRUE(fits.ok() && fits.words.size() == 2046 && fits.words.front() == "a" && fits.words[1] == "aa")
        << "2046 words allowed by the caller: " << nameOf(fits.error) << ", " << fits.words.size()
        << " words";

    const Built built = buildFile({"kissa", "koira", "kala"});
    EXPECT_EQ(velmo::readWordForms(built.file, {2, 0}).error, WordFormsError::TooManyWords)
        << "3 words over a limit of 2";
    const WordFormsResult three = velmo::readWordForms(built.file, {3, 0});
    EXPECT_TRUE(three.ok() && three.words.size() == 3) << "3 words at a limit of 3: " << outcome(three);
    EXPECT_EQ(velmo::readWordForms(built.file, {0, 13}).error, WordFormsError::TooMuchText)
        << "14 bytes over a limit of 13";
    EXPECT_TRUE(velmo::readWordForms(built.file, {0, 14}).ok()) << "14 bytes at a limit of 14";
}

// One long word in a deep chain: no recursion to run out of stack, and refused before it is whole
// when it is longer than the text allowed.
TEST(WordForms, AWordAHundredThousandEdgesDeep) {
    const ByteOrder le = ByteOrder::Little;
    std::vector<std::uint64_t> chain;
    for (int i = 0; i < 100000; ++i)
        chain.push_back(edge(4, 1, kLast | (i + 1 == 100000 ? kWordEnd : 0), i + 1 < 100000 ? i + 1 : 0));
    const std::string bytes = dawgBytes(4, chain);
    const WordFormsResult deep = velmo::readDawgWords(bytes, le, kAbc);
    EXPECT_TRUE(deep.ok() && deep.words.size() == 1 && deep.words[0].size() == 100000)
        << nameOf(deep.error) << ", " << deep.words.size() << " words";
    EXPECT_EQ(velmo::readDawgWords(bytes, le, kAbc, {0, 99999}).error, WordFormsError::TooMuchText)
        << "over a text limit of 99999";
}

// Every prefix of a good file either fails or, when only the tail of the last line went, reads
// the same words.
TEST(WordForms, EveryTruncationFailsOrReadsTheSameWords) {
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        const Built built = buildFile({"pöydällä", "pöytä", "kurkussa", "kurkku"}, order);
        const std::vector<std::string> whole = velmo::readWordForms(built.file).words;
        std::vector<std::size_t> bad;
        for (std::size_t n = 0; n < built.file.size(); ++n) {
            const WordFormsResult r = velmo::readWordForms(std::string_view(built.file).substr(0, n));
            if (r.ok() ? r.words != whole : !r.words.empty())
                bad.push_back(n);
        }
        EXPECT_TRUE(bad.empty()) << orderName(order) << ": " << bad.size() << " cuts did not, the first at "
                                 << (bad.empty() ? 0 : bad.front());
    }
}

TEST(WordForms, AFormIsAWordOfTheCodePagesLettersInUpperCase) {
    struct Case {
        const char* form;
        const char* expected; // nullptr: not a word of the program
    };
    const std::vector<Case> cases = {
        {"kissa", "KISSA"},
        {"Pöydällä", "P\xD6YD\xC4LL\xC4"},
        {"åland", "\xC5LAND"},
        {"šakki", "\x8A"
                  "AKKI"},
        {"Žeta", "\x8E"
                 "ETA"},
        {"œuvre", "\x8C"
                  "UVRE"},
        {"ÿ", "\x9F"},
        {"straße", "STRA\xDF"
                   "E"},
        {"café", "CAF\xC9"},
        {"ÆØÞÐ", "\xC6\xD8\xDE\xD0"},
        {"sound-a-like", nullptr},
        {"l'amour", nullptr},
        {"3D", nullptr},
        {"kissa1", nullptr},
        {"a b", nullptr},
        {"€uro", nullptr}, // in the code page, but no letter
        {"µs", nullptr},   // a letter in Unicode, not to the program
        {"×", nullptr},
        {"łódź", nullptr},             // not in the code page
        {"\xC3", nullptr},             // cut short
        {"\xC0\xAF", nullptr},         // overlong
        {"\xED\xA0\x80", nullptr},     // a surrogate
        {"\xF4\x90\x80\x80", nullptr}, // past U+10FFFF
        {"\xC3\xA4\xC3", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string out;
        const bool ok = velmo::win1252Word(c.form, out);
        if (c.expected)
            EXPECT_TRUE(ok && out == c.expected) << c.form << ": " << ok << " " << out;
        else
            EXPECT_FALSE(ok) << c.form;
    }
    EXPECT_EQ(velmo::win1252Words({"kalle", "Kalle", "KALLE", "3D", "aamu", "öljy"}),
              (std::vector<std::string>{"AAMU", "KALLE", "\xD6LJY"}))
        << "sorted, once each";
    // What a lexicon would drop anyway: no vowel.
    EXPECT_EQ(velmo::win1252Words({"brr", "hmm", "Öljy", "mm"}), (std::vector<std::string>{"\xD6LJY"}));
}

class WordFormsFile : public testing_support::TempFolder, public ::testing::Test {
protected:
    void TearDown() override { plat::fileops::dropNextFailure(); }

    std::size_t openDescriptors() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                      std::filesystem::directory_iterator()));
    }
};

// The whole file, NUL bytes and all (its entry count is 24 00 00 00), through the file layer.
TEST_F(WordFormsFile, AFileReadsWholeThroughTheFileLayer) {
    const Built built = buildFile({"kissa", "koira", "pöytä"});
    ASSERT_EQ(built.file[1], '\0');
    const std::string file = path("fin.traineddata");
    testing_support::writeBytes(file, built.file);
    EXPECT_EQ(outcome(velmo::readWordFormsFile(file)), "kissa koira pöytä");
    EXPECT_EQ(velmo::readWordFormsFile(file, {2, 0}).error, WordFormsError::TooManyWords) << "the limits";
}

// A file that cannot be opened or read is told as the file layer tells it, with nothing left
// open and nothing half read; the next read reads.
TEST_F(WordFormsFile, AFailureInTheFileLayerIsToldCleanly) {
    const std::string file = path("fin.traineddata");
    testing_support::writeBytes(file, buildFile({"kissa", "koira"}).file);
    using plat::fileops::Step;
    struct Case {
        const char* what;
        Step step;
        int error;
        int skip;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"the open refused", Step::Open, EACCES, 0, "Cannot open file " + file},
        {"the first read failing", Step::Read, EIO, 0, "Cannot read file " + file},
        {"the read past the end failing", Step::Read, EIO, 1, "Cannot read file " + file},
    };
    const std::size_t before = openDescriptors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::fileops::setNextFailure(c.step, c.error, c.skip);
        EXPECT_EQ(messageOf([&] { velmo::readWordFormsFile(file); }), c.message);
        EXPECT_FALSE(plat::fileops::dropNextFailure()) << "the failure was not reached";
        EXPECT_EQ(openDescriptors(), before);
        EXPECT_EQ(outcome(velmo::readWordFormsFile(file)), "kissa koira");
    }
    EXPECT_EQ(messageOf([&] { velmo::readWordFormsFile(path("missing")); }),
              "Cannot open file " + path("missing"));
}

bool holds(const std::vector<std::string>& sorted, const std::string& word) {
    return std::binary_search(sorted.begin(), sorted.end(), word);
}

// The file of tesseract-ocr-fin, which the set-up installs, where the package puts it: its forms,
// as tesseract's own dawg2wordlist lists them (530856, beginning S, SO, SOUDETTIIN), and the
// inflected and the genre's words among the program's words.
TEST(WordFormsPackage, TheInstalledFinnishFileGivesItsForms) {
    const std::string installed = testing_support::readBytes("/var/lib/dpkg/info/tesseract-ocr-fin.list");
    if (installed == "<missing>")
        GTEST_SKIP() << "tesseract-ocr-fin is not installed";
    ASSERT_NE(installed.find(std::string(velmo::WordFormsPath) + "\n"), std::string::npos)
        << "the package has no " << velmo::WordFormsPath;
    const WordFormsResult forms = velmo::readWordFormsFile(velmo::WordFormsPath);
    ASSERT_EQ(forms.error, WordFormsError::None);
    EXPECT_EQ(forms.words.size(), 530856u);
    ASSERT_GE(forms.words.size(), 3u);
    EXPECT_EQ(join({forms.words.begin(), forms.words.begin() + 3}), "S SO SOUDETTIIN");
    const std::vector<std::string> words = velmo::win1252Words(forms.words);
    for (const char* word : {"KUSETTAA", "RUNKKARI", "KURKUSSA", "SINULLE", "PÖYDÄLLÄ"})
        EXPECT_TRUE(holds(words, cp(word))) << word;
    EXPECT_FALSE(holds(words, cp("PÖDYLLINEN")));
}

} // namespace
