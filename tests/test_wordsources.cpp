// The word sources of the finding: Voikko asked as a Finn writes, the lexicon made of the
// dictionary's headwords, the word forms of web text and the genre's words, each judged once, and
// kept in the cache until a source changes.

#include "formats/LexiconCache.h"
#include "platform/speller/Speller.h"
#include "support/TempFolder.h"
#include "support/TessdataBuilder.h"
#include "support/Text.h"
#include "words/FinnishCheck.h"
#include "words/LexiconBuild.h"
#include "words/WordSources.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace velmo;
using testing_support::cp;

namespace {

TEST(FinnishCheckTest, AWordIsAskedAsAFinnWritesItAndNoAbbreviationPasses) {
    const FinnishCheck check;
    ASSERT_TRUE(check.available()) << "voikko-fi is not installed";
    struct Case {
        const char* word;
        bool isWord;
    };
    const Case cases[] = {
        {"KALA", true},  {"TALONEN", true},                 // a name, capitalised
        {"AA", false},   {"SI", false},     {"USA", false}, // abbreviations Voikko takes in capitals
        {"XQZT", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check.isWord(c.word), c.isWord) << c.word;
    bool abbreviation = false;
    EXPECT_TRUE(check.readings("USA", &abbreviation).empty());
    EXPECT_TRUE(abbreviation);
    EXPECT_FALSE(check.readings("KALA", &abbreviation).empty());
    EXPECT_FALSE(abbreviation);
    EXPECT_EQ(capitalised(cp("ÄÄLIÖ")), cp("Ääliö"));
}

// Voikko of a fixed list: words capitalised, as the check asks them, readings (in lower case) for
// some.
struct FixedVoikko : plat::SpellBackend {
    std::set<std::string> words;
    std::map<std::string, std::vector<plat::WordAnalysis>> readings;
    bool available() override { return true; }
    bool accepts(const std::string& w) override { return words.count(w) > 0; }
    std::vector<plat::WordAnalysis> analyze(const std::string& w) override {
        const auto at = readings.find(w);
        return at == readings.end() ? std::vector<plat::WordAnalysis>{} : at->second;
    }
};

TEST(LexiconBuildTest, EachSourceKeepsWhatItMayAndTheGenresWordsAreMarked) {
    auto voikko = std::make_shared<FixedVoikko>();
    voikko->words = {"Kala", "Kalat", "Kusi", "Talonen"};
    voikko->readings = {{"kalat", {{"kala", "nimisana", "=ppppp"}}},
                        {"talonen", {{"Talonen", "sukunimi", "=ippppppp"}}},
                        {"eu", {{"EU", "lyhenne", "=jj"}}}};
    std::vector<FinnishCheck> checks{FinnishCheck(voikko), FinnishCheck(voikko)};
    LexiconSources sources;
    sources.headwords = {"KALA", "EU", "RUNKKARI"}; // an abbreviation, a word Voikko lacks
    sources.forms = {"KALAT", "KALA", "THE", "KUSI", "TALONEN", "KUSIS"}; // English and a fragment
    const GenreWords genre("kusi*\nrunkkari\nkusettaa\n");
    const Lexicon lexicon = buildLexicon(sources, genre, checks);
    EXPECT_EQ(lexicon.words(),
              (std::vector<std::string>{"KALA", "KALAT", "KUSETTAA", "KUSI", "RUNKKARI", "TALONEN"}));
    const auto sourcesOf = [&](const char* w) {
        const WordFacts* f = lexicon.find(w);
        return f ? f->sources : 0;
    };
    EXPECT_EQ(sourcesOf("KALA"), Headword | WordForm);
    EXPECT_EQ(sourcesOf("KUSI"), WordForm | GenreWord);     // a stem marks a word a source holds
    EXPECT_EQ(sourcesOf("RUNKKARI"), Headword | GenreWord); // as a headword Voikko lacks
    EXPECT_EQ(sourcesOf("KUSETTAA"), GenreWord);            // the genre's own form
    ASSERT_TRUE(lexicon.contains("KALAT"));
    const WordFacts& kalat = *lexicon.find("KALAT");
    EXPECT_TRUE(kalat.analysed);
    EXPECT_TRUE(kalat.kind.inflected);
    WordFacts kala;
    kala.lemma = lemmaNumber("kala");
    EXPECT_TRUE(kalat.sameWordAs(kala));
    ASSERT_TRUE(lexicon.contains("TALONEN"));
    EXPECT_TRUE(lexicon.find("TALONEN")->kind.nameOnly);
    EXPECT_FALSE(lexicon.find("KALA")->analysed);

    // Without a word check no form can be taken.
    std::vector<FinnishCheck> none;
    EXPECT_EQ(buildLexicon(sources, genre, none).words(),
              (std::vector<std::string>{"EU", "KALA", "KUSETTAA", "RUNKKARI"}));
}

TEST(LexiconBuildTest, TheGenresStemsGiveTheFormsVoikkoTakesAndFormsOfHeadwordsAreCommon) {
    auto voikko = std::make_shared<FixedVoikko>();
    voikko->words = {"Kulliin", "Kullia", "Kala", "Kalat"};
    voikko->readings = {{"kalat", {{"kala", "nimisana", "=ppppp"}}},
                        {"kala", {{"kala", "nimisana", "=pppp"}}}};
    std::vector<FinnishCheck> checks{FinnishCheck(voikko)};
    LexiconSources sources;
    sources.headwords = {"KALA"};
    sources.forms = {"KALAT"};
    const Lexicon lexicon = buildLexicon(sources, GenreWords("kulli*\n!kullia\n"), checks);
    // KULLIIN and KULLIA are forms Voikko takes, KULLIT one it does not; KULLIA is an exception.
    EXPECT_EQ(lexicon.words(), (std::vector<std::string>{"KALA", "KALAT", "KULLIIN"}));
    EXPECT_EQ(lexicon.find("KULLIIN")->sources, GenreWord);
    EXPECT_EQ(lexicon.find("KALAT")->sources, WordForm | HeadwordForm);
}

class PartnerWordsTest : public ::testing::Test, protected testing_support::TempFolder {
protected:
    void SetUp() override {
        testing_support::writeBytes(path("fin-eng.index"),
                                    "00databaseutf8\tA\tB\nilta\tB\tC\nmukava\tD\tE\n");
        testing_support::writeBytes(
            path("fin.traineddata"),
            testing_support::tessdata::buildFile({"multa", "ik\xC3\xA4v\xC3\xA4"}).file);
        paths.dictionaryIndex = path("fin-eng.index");
        paths.wordForms = path("fin.traineddata");
        paths.cacheFolder = path("kansio/velmo2");
    }
    WordSourcePaths paths;
};

TEST_F(PartnerWordsTest, TheLexiconIsKeptUntilASourceChanges) {
    ASSERT_TRUE(plat::Speller::available()) << "voikko-fi is not installed";
    const auto holds = [](const PartnerWords& w, std::vector<std::string> words) {
        for (const auto& word : words)
            if (!w.lexicon || !w.lexicon->contains(word))
                return false;
        return true;
    };
    const PartnerWords made = loadPartnerWords(paths, 2);
    EXPECT_TRUE(made.headwords && made.forms);
    EXPECT_TRUE(holds(made, {"ILTA", "MUKAVA", "MULTA", cp("IKÄVÄ"), "RUNKKARIN"})); // the genre's own too
    const std::string file = path("kansio/velmo2/sanasto.bin");
    const std::string kept = testing_support::readBytes(file);
    ASSERT_EQ(kept.substr(0, 8), "VELMOLX3");

    // What the cache holds under the sources' key is what comes back.
    const std::size_t keyLength = static_cast<unsigned char>(kept[8]) | static_cast<unsigned char>(kept[9])
                                                                            << 8;
    const std::string key = kept.substr(12, keyLength);
    testing_support::writeBytes(file, lexiconCacheBytes(Lexicon(std::vector<std::string>{"SAUNA"}), key));
    EXPECT_EQ(loadPartnerWords(paths, 2).lexicon->words(), std::vector<std::string>{"SAUNA"});
    // A source that changes makes the lexicon anew, and keeps it.
    testing_support::writeBytes(path("fin-eng.index"), "00databaseutf8\tA\tB\nilta\tB\tC\nsakko\tD\tE\n");
    const PartnerWords anew = loadPartnerWords(paths, 2);
    EXPECT_TRUE(holds(anew, {"ILTA", "SAKKO", "MULTA"}));
    EXPECT_FALSE(anew.lexicon->contains("MUKAVA"));
    EXPECT_NE(testing_support::readBytes(file), kept);
    // A damaged cache is made anew.
    testing_support::writeBytes(file, "VELMOLX2 damaged");
    EXPECT_TRUE(holds(loadPartnerWords(paths, 2), {"ILTA", "SAKKO", "MULTA"}));
    // A cache that cannot be kept costs only time.
    paths.cacheFolder = path("fin-eng.index") + "/velmo2";
    EXPECT_TRUE(holds(loadPartnerWords(paths, 2), {"ILTA", "SAKKO", "MULTA"}));
    // Without any source, nothing.
    paths.dictionaryIndex += ".puuttuu";
    paths.wordForms += ".puuttuu";
    const PartnerWords none = loadPartnerWords(paths, 2);
    EXPECT_FALSE(none.lexicon);
    EXPECT_FALSE(none.headwords || none.forms);
}

TEST_F(PartnerWordsTest, MarksTakeVoikkosWordsTheHeadwordsAndTheGenresButNoAbbreviation) {
    ASSERT_TRUE(plat::Speller::available()) << "voikko-fi is not installed";
    testing_support::writeBytes(path("fin-eng.index"), "00databaseutf8\tA\tB\nsi\tB\tC\nkallu\tD\tE\n");
    const auto words = markWords(paths);
    ASSERT_TRUE(words->contains("KALLU"));
    for (const Dictionary& d : {dictionaryOf(voikkoJudge({words})), voikkoDictionary({words})}) {
        struct Case {
            const char* word;
            bool isWord;
        };
        const Case cases[] = {
            {"KUSI", true},      // Voikko's
            {"TALONEN", true},   // Voikko's, as a name
            {"KALLU", true},     // a headword Voikko lacks
            {"RUNKKARIN", true}, // the genre's own
            {"SI", false},       // a headword, but an abbreviation
            {"USA", false},      // Voikko's abbreviation
            {"XYZZY", false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(d.isWord(c.word), c.isWord) << c.word;
        EXPECT_TRUE(d.isGenre("RUNKKARIN"));
        EXPECT_TRUE(d.isNameOnly("TALONEN"));
        const auto marks = suggestionsFor(cp("SILLIÄ JA KURKKUA"), d);
        EXPECT_EQ(marks[0].result, cp("JALLIÄ SI KURKKUA"));
        EXPECT_EQ(marks[0].words, (std::vector<WordMark>{WordMark::No, WordMark::No, WordMark::Yes}));
    }
}

} // namespace
