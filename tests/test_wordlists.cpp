// The word lists of the finding: the genre's words with their stems and exceptions, and the judged
// lexicon kept between runs, read back exactly or not at all.

#include "formats/GenreWords.h"
#include "formats/LexiconCache.h"
#include "platform/files/FileOps.h"
#include "support/TempFolder.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace velmo;
using testing_support::cp;

namespace {

// The entries are lower case and the words asked are upper case, so each case also checks the
// folding, ö to Ö included. A word is looked up among the exact entries first. Only then do the
// stems count, and the longest one that fits gives the answer, be it an entry or an exception.
TEST(GenreWordsTest, ExactFormsDecideBeforeStemsAndTheLongestStemDecides) {
    std::vector<std::size_t> bad;
    const GenreWords genre("# a comment\n"
                           "\n"
                           "  perse*  \n"
                           "!persefon*\n"
                           "ukko*\n"
                           "!ukkos*\n"
                           "ukkoset\n" // an exact form inside an exception
                           "kusettaa\n"
                           "!perseys\n"    // an exact exception inside a stem
                           "p\xC3\xB6ly\n" // pöly, UTF-8
                           "Iso\n"         // upper case: no entry
                           "kaksi sanaa\n"
                           "-alku\n"
                           "*\n",
                           &bad);
    EXPECT_EQ(bad, (std::vector<std::size_t>{11, 12, 13, 14}));
    struct Case {
        const char* word;
        bool holds;
    };
    // PERSEFONE fits both perse* and !persefon*, and the eight letters beat the five. UKKOSTA
    // falls to !ukkos* in the same way, while UKKOSET is kept by its exact entry. KUSETTAAKO fails
    // because an entry without a star takes no ending.
    const Case cases[] = {
        {"PERSE", true},    {"PERSEESEEN", true}, {"perse", true},       {"PERSEFONE", false},
        {"PERSEYS", false}, {"PERS", false},      {"UKKO", true},        {"UKKOSTA", false},
        {"UKKOSET", true},  {"KUSETTAA", true},   {"KUSETTAAKO", false}, {"PÖLY", true},
        {"PÖLYT", false},   {"", false},          {"ISO", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(genre.holds(cp(c.word)), c.holds) << c.word;
    EXPECT_EQ(genre.forms(), (std::vector<std::string>{"KUSETTAA", cp("PÖLY"), "UKKOSET"}));
    // Unlike forms(), this list also has the stems, without their stars; exceptions are in
    // neither.
    EXPECT_EQ(genre.bases(), (std::vector<std::string>{"KUSETTAA", "PERSE", cp("PÖLY"), "UKKO", "UKKOSET"}));
}

Lexicon sample() {
    WordFacts kala;
    kala.sources = Headword | WordForm;
    kala.analysed = true;
    // Four different bytes, so that the cached record shows their order: CD AB 34 12, lowest
    // first.
    kala.lemma = 0x1234ABCD;
    kala.form = 2;
    WordFacts hintalappu;
    hintalappu.sources = WordForm;
    hintalappu.analysed = true;
    hintalappu.kind = {true, false, true};
    hintalappu.member = 5;
    hintalappu.lemma = lemmaNumber("hintalappu");
    WordFacts kalle;
    kalle.sources = GenreWord;
    kalle.kind.nameOnly = true;
    return Lexicon({{"KALA", kala}, {"HINTALAPUT", hintalappu}, {"KALLE", kalle}, {cp("ÄÄLIÖ"), {}}});
}

TEST(LexiconCacheTest, ALexiconComesBackAsItWasWrittenAndOnlyOfItsKey) {
    const Lexicon lexicon = sample();
    const std::string bytes = lexiconCacheBytes(lexicon, "avain");
    // The example of the header: KALA's record.
    EXPECT_NE(bytes.find(std::string("\x03\x01\x00\x02\xCD\xAB\x34\x12\x00\x00\x00\x00", 12)),
              std::string::npos);
    const auto back = lexiconOfCacheBytes(bytes, "avain");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->words(), lexicon.words());
    EXPECT_EQ(back->find("HINTALAPUT")->member, 5);
    for (std::size_t i = 0; i < lexicon.size(); ++i)
        EXPECT_EQ(back->facts(i), lexicon.facts(i)) << lexicon.words()[i];
    EXPECT_FALSE(lexiconOfCacheBytes(bytes, "toinen"));
    // A key that is only the beginning of the stored one must fail too.
    EXPECT_FALSE(lexiconOfCacheBytes(bytes, "avai"));
}

TEST(LexiconCacheTest, DamagedBytesReadAsNothing) {
    const std::string bytes = lexiconCacheBytes(sample(), "avain");
    EXPECT_FALSE(lexiconOfCacheBytes("", "avain"));
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(lexiconOfCacheBytes(bytes.substr(0, cut), "avain")) << cut;
    // Flips one bit of one byte at a time, in a fresh copy, so damage must be noticed wherever it
    // falls, the checksum itself included.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        EXPECT_FALSE(lexiconOfCacheBytes(damaged, "avain")) << at;
    }
    EXPECT_FALSE(lexiconOfCacheBytes(bytes + "x", "avain"));
    // Bytes after the last word, under a checksum that holds them too.
    std::string longer = bytes.substr(0, bytes.size() - 4) + "x";
    // The checksum is made anew over the lengthened bytes and appended lowest byte first, in place
    // of the four cut off. It therefore matches, and the refusal has to come from the surplus byte
    // itself.
    const std::uint32_t h = lexiconCacheChecksum(longer);
    for (int i = 0; i < 4; ++i)
        longer.push_back(static_cast<char>(h >> (8 * i)));
    EXPECT_FALSE(lexiconOfCacheBytes(longer, "avain"));
}

class LexiconCacheFileTest : public ::testing::Test, protected testing_support::TempFolder {
protected:
    void TearDown() override { EXPECT_FALSE(plat::fileops::dropNextFailure()); }
};

TEST_F(LexiconCacheFileTest, AFileThatCannotBeReadIsNoCache) {
    const std::string file = path("sanat.cache");
    EXPECT_FALSE(readLexiconCache(file, "avain")); // missing
    writeLexiconCache(file, sample(), "avain");
    ASSERT_TRUE(readLexiconCache(file, "avain"));
    // The file was just read well, so the refusal below comes from the failed read alone. The
    // failure counts once: the read after it succeeds again.
    plat::fileops::setNextFailure(plat::fileops::Step::Read, EIO);
    EXPECT_FALSE(readLexiconCache(file, "avain"));
    ASSERT_TRUE(readLexiconCache(file, "avain"));
}

} // namespace
