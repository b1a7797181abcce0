// Partner search without any widget: the lexicon read from a dictionary index and list rows, the
// search against a small fixed lexicon and word list, its ranking, and the search against Voikko.

#include "engine/Partners.h"
#include "formats/DictionaryIndex.h"
#include "platform/speller/Speller.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>

using namespace velmo;
using testing_support::cp;

namespace {

std::vector<std::string> cps(std::initializer_list<const char*> words) {
    std::vector<std::string> out;
    for (const char* w : words)
        out.push_back(cp(w));
    return out;
}

TEST(LexiconTest, IndexHeadwordsAreSingleWordsOfLettersInUpperCase) {
    const std::string index = "00databasealphabet\tR6yt\tBN\n"
                              "00databaseutf8\tA\tB\n"
                              "1 mooseksen kirja\tBpN\tBg\n"
                              "aakkonen\tdq6\tCH\n"
                              "ilta\tx\ty\n"
                              "ilta\tz\ty\n" // a second sense of the same word
                              "illan suussa\tq\tr\n"
                              "mukava\ta\tb\r\n"
                              "k\xC3\xA4si\ta\tb\n"     // käsi
                              "ba\xC5\xA1kiiri\ta\tb\n" // baškiiri: a letter of the code page
                              "\xC5\x82odz\ta\tb\n"     // łodz: a letter it lacks
                              "xyz3\ta\tb\n"            // a digit
                              "rock-yhtye\ta\tb\n"      // a hyphen
                              "brr\ta\tb\n"             // no vowel
                              "\xC3\xA4\xC3\ta\tb\n"    // UTF-8 cut short
                              "kala";                   // the last line without its end
    EXPECT_EQ(indexHeadwords(index), cps({"AAKKONEN", "ILTA", "ILTA", "MUKAVA", "KÄSI", "BAŠKIIRI", "KALA"}));
    EXPECT_TRUE(indexHeadwords("").empty());
}

TEST(LexiconTest, RowWordsAreTheWordsOfLettersOfEachRow) {
    std::vector<std::string> words;
    addRowWords("kusti POLKEE", words);
    addRowWords("A4 ELO  LOKKI, T", words);
    EXPECT_EQ(words, cps({"KUSTI", "POLKEE", "ELO"}));
}

TEST(LexiconTest, WordsAreSortedOnceInRunsOfOneHead) {
    const Lexicon lexicon(
        cps({"KALA", "KRAPU", "ILTA", "KANA", "KALA", "KUU", "STRÖMSÖ", "KÄKI", "NTH", "A"}));
    EXPECT_EQ(lexicon.words(), cps({"A", "ILTA", "KALA", "KANA", "KRAPU", "KUU", "KÄKI", "STRÖMSÖ"}));
    std::vector<std::pair<std::string, std::size_t>> runs;
    for (const auto& g : lexicon.groups())
        runs.emplace_back(g.head, g.end - g.begin);
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"A", 1}, {"I", 1}, {"KA", 2}, {"KRA", 1}, {"KU", 1}, {cp("KÄ"), 1}, {cp("STRÖ"), 1}};
    EXPECT_EQ(runs, expected);
    EXPECT_TRUE(lexicon.contains("KANA"));
    EXPECT_FALSE(lexicon.contains("KAN"));
}

TEST(PartnerWordTest, OnlyOneWordOfLettersWithAVowelHasPartners) {
    const std::map<std::string, PartnerWordProblem> cases = {
        {"ILTA", PartnerWordProblem::None},        {cp("ÄÄLIÖ"), PartnerWordProblem::None},
        {"", PartnerWordProblem::Missing},         {"ILTA MUKAVA", PartnerWordProblem::NotOneWord},
        {"ILTA ", PartnerWordProblem::NotOneWord}, {"ILTA1", PartnerWordProblem::NotLetters},
        {"ILTA-", PartnerWordProblem::NotLetters}, {"ilta", PartnerWordProblem::NotLetters},
        {"BRR", PartnerWordProblem::NoVowel},
    };
    for (const auto& [word, problem] : cases)
        EXPECT_EQ(partnerWordProblem(word), problem) << word;
}

// A fixed list of words, counting how often each is asked, and readings for some; one list serves
// every thread.
class Words {
public:
    explicit Words(std::initializer_list<const char*> words) {
        for (const char* w : words)
            words_.insert(cp(w));
    }
    void read(const char* word, std::vector<Reading> readings) { readings_[cp(word)] = std::move(readings); }
    WordJudgeMaker maker() {
        return [this] {
            WordJudge judge;
            judge.isWord = [this](const std::string& w) {
                std::lock_guard lock(mutex_);
                ++asked_[w];
                return words_.count(w) > 0;
            };
            if (!readings_.empty())
                judge.readings = [this](const std::string& w) {
                    std::lock_guard lock(mutex_);
                    ++analysed_[w];
                    auto at = readings_.find(w);
                    return at == readings_.end() ? std::vector<Reading>{} : at->second;
                };
            return judge;
        };
    }
    int asked(const std::string& w) {
        std::lock_guard lock(mutex_);
        return asked_[w];
    }
    int analysed(const std::string& w) {
        std::lock_guard lock(mutex_);
        return analysed_[w];
    }

private:
    std::set<std::string> words_;
    std::map<std::string, std::vector<Reading>> readings_;
    std::map<std::string, int> asked_, analysed_;
    std::mutex mutex_;
};

std::map<std::string, std::string> resultsOf(const std::vector<Partner>& partners) {
    std::map<std::string, std::string> out;
    for (const auto& p : partners)
        out[p.word] = p.result;
    return out;
}

class PartnerSearchTest : public ::testing::Test {
protected:
    Words words{"MULTA", "IKÄVÄ", "KILTA", "IVI",   "TILTA", "IKKU",   "JALTA", "IKKI",
                "IKA",   "KALA",  "KANA",  "SILTA", "ILTA",  "PILKKA", "PILTA"};
    Lexicon lexicon{
        cps({"MUKAVA", "KIVI", "TIKKU", "TIKKA", "JAKKI", "KANA", "SAKKO", "ILTA", "PIHA", "PIKKA"})};
};

TEST_F(PartnerSearchTest, PartnersAreTheCandidatesThatGiveTwoWords) {
    const auto found = resultsOf(findPartners("ILTA", {&lexicon}, words.maker()));
    const std::map<std::string, std::string> expected = {
        {"MUKAVA", cp("MULTA IKÄVÄ")}, // the neutral head takes the harmony that makes a word
        {"KIVI", "KILTA IVI"},
        {"TIKKU", "TILTA IKKU"},
        {"JAKKI", "JALTA IKKI"},
    };
    // TIKKA gives TILTA IKKA, SAKKO the non-word SALTA, PIHA PILTA IHA: one word short each; the
    // input itself is no partner of its own.
    EXPECT_EQ(found, expected);
}

TEST_F(PartnerSearchTest, TheFirstResultWordIsCheckedOncePerHead) {
    findPartners("ILTA", {&lexicon}, words.maker());
    EXPECT_EQ(words.asked("TILTA"), 1); // TIKKU and TIKKA share it
    EXPECT_EQ(words.asked("PILTA"), 1); // PIHA and PIKKA
    // A head that gives no word (SALTA) leaves its candidates unchecked: SAKKO's IKKO.
    EXPECT_EQ(words.asked("SALTA"), 1);
    EXPECT_EQ(words.asked("IKKO"), 0);
}

TEST_F(PartnerSearchTest, ThreadsFindTheSameAsOne) {
    const auto one = resultsOf(findPartners("ILTA", {&lexicon}, words.maker(), 1));
    for (unsigned workers : {2u, 3u, 16u})
        EXPECT_EQ(resultsOf(findPartners("ILTA", {&lexicon}, words.maker(), workers)), one) << workers;
}

TEST_F(PartnerSearchTest, ALaterLexiconAddsOnlyWhatTheEarlierLacks) {
    const Lexicon list(cps({"MUKAVA", "KALJA", "KIKKA"}));
    Words more{"MULTA", "IKÄVÄ", "KILTA", "IKKA", "IVI"};
    const auto found = findPartners("ILTA", {&lexicon, &list}, more.maker(), 2);
    std::multiset<std::string> partners;
    for (const auto& p : found)
        partners.insert(p.word);
    EXPECT_EQ(partners, (std::multiset<std::string>{"KIKKA", "KIVI", "MUKAVA"}));
}

TEST_F(PartnerSearchTest, APairThatGivesItselfBackIsNoFind) {
    // KALA KANA changes nothing: the same head.
    EXPECT_TRUE(resultsOf(findPartners("KALA", {&lexicon}, words.maker())).count("KANA") == 0);
}

TEST(PartnerSearchLetterTest, AOneLetterResultWordIsNoFind) {
    // I ELOISUUS gives E ILOISUUS: the letter E is in the dictionary, but no spoonerism's word.
    Words words{"E", "ILOISUUS", "EVA", "IKSI"};
    Lexicon lexicon{cps({"ELOISUUS", "EKSI"})};
    EXPECT_TRUE(resultsOf(findPartners("IVA", {&lexicon}, words.maker())).count("EKSI") == 1);
    EXPECT_TRUE(findPartners("I", {&lexicon}, words.maker()).empty());
}

TEST_F(PartnerSearchTest, AWordThatCannotHavePartnersFindsNothingAndChecksNothing) {
    for (const char* word : {"", "BRR", "ILTA MUKAVA", "ilta"})
        EXPECT_TRUE(findPartners(word, {&lexicon}, words.maker()).empty()) << word;
    EXPECT_EQ(words.asked("MULTA"), 0);
}

TEST_F(PartnerSearchTest, EachResultWordGetsItsKind) {
    words.read("KILTA", {{"Kilta", "etunimi", "=ippppp"}});
    words.read("IVI", {{"ivi\xE4", "nimisana", "=ppp"}});
    for (unsigned workers : {1u, 3u}) {
        for (const auto& p : findPartners("ILTA", {&lexicon}, words.maker(), workers)) {
            EXPECT_EQ(p.kinds[0].nameOnly, p.word == "KIVI") << p.word;
            EXPECT_EQ(p.kinds[1].inflected, p.word == "KIVI") << p.word;
            EXPECT_FALSE(p.kinds[0].inflected || p.kinds[1].nameOnly) << p.word;
        }
    }
}

TEST(PartnerCarefulRuleTest, ResultsAreTheCarefulRulesWithCompoundsAndLongHeads) {
    // A compound's later member keeps its harmony; VIINA's long head gives KOINA where KOONA is
    // none.
    Words words{"ALLIN", "HÄPYKOULU", "HÄPYKÖYLY", "HÄPYKUPU", "HÄLÄOVI", "KOINA", "VISKI", "KOULU"};
    struct CompoundCase {
        const char* candidate;
        const char* structure;
        const char* result;
    };
    const CompoundCase compounds[] = {
        {"APUKOULU", "=ppp=ppppp", "ALLIN HÄPYKOULU"},
        {"APUKUPU", "=ppp=pppp", "ALLIN HÄPYKUPU"}, // a member of four letters, U its one back vowel
        {"ALAOVI", "=ppp=ppp", "ALLIN HÄLÄOVI"},    // a member that begins with a vowel, of three
    };
    for (const auto& c : compounds)
        words.read(c.candidate, {{cp(c.candidate), "nimisana", c.structure}});
    const Lexicon lexicon(cps({"APUKOULU", "KOULU", "APUKUPU", "KUPU", "ALAOVI", "OVI", "KOSKI", "PUU"}));
    const auto found = resultsOf(findPartners(cp("HÄLLIN"), {&lexicon}, words.maker()));
    for (const auto& c : compounds) {
        ASSERT_TRUE(found.count(c.candidate)) << c.candidate;
        EXPECT_EQ(found.at(c.candidate), cp(c.result)) << c.candidate;
    }
    const auto longHeads = resultsOf(findPartners("VIINA", {&lexicon}, words.maker()));
    EXPECT_EQ(longHeads.at("KOSKI"), "KOINA VISKI");
    // A candidate whose end is no word of the lexicons is taken as one member, unanalysed.
    EXPECT_EQ(words.analysed("KOSKI"), 0);
}

TEST(PartnerSearchFactsTest, TheLexiconsTellWhatTheyKnowOfTheirWords) {
    const auto analysed = [](std::uint8_t sources, const char* lemma, WordKind kind = {}) {
        WordFacts f;
        f.sources = sources;
        f.analysed = true;
        f.kind = kind;
        f.lemma = lemmaNumber(cp(lemma));
        return f;
    };
    const Lexicon lexicon({{"MUKAVA", analysed(Headword, "mukava")},
                           {"MULTA", analysed(WordForm, "multa")},
                           {cp("IKÄVÄ"), analysed(Headword | WordForm, "ikävä")},
                           {"KIVI", analysed(WordForm | GenreWord, "kivi")},
                           {"KILTA", analysed(WordForm, "Kilta", {false, true, false})}});
    const Lexicon list(cps({"MULTA"}), ListWord);
    Words judge{"IVI"}; // known to the word check alone
    const auto found = findPartners("ILTA", {&lexicon, &list}, judge.maker());
    ASSERT_EQ(found.size(), 2u);
    for (const Partner& p : found) {
        if (p.word == "MUKAVA") {
            EXPECT_EQ(p.sources[0], WordForm | ListWord); // MULTA, in both lexicons
            EXPECT_EQ(p.sources[1], Headword | WordForm);
            EXPECT_TRUE(p.inLexicon[0] && p.inLexicon[1]);
            EXPECT_EQ(p.partnerSources, Headword);
        } else {
            EXPECT_EQ(p.word, "KIVI");
            EXPECT_TRUE(p.kinds[0].nameOnly); // KILTA, as the lexicon analysed it
            EXPECT_TRUE(p.inLexicon[0]);
            EXPECT_FALSE(p.inLexicon[1]); // IVI
            EXPECT_EQ(p.partnerSources, WordForm | GenreWord);
        }
    }
}

TEST(PartnerSearchFactsTest, ResultsThatGiveAWordBackOrOnlyMoveTheEndingsAreNone) {
    // PÖYDÄLLÄ HAUTA gives HAUDALLA PÖYTÄ: the same two words, their endings exchanged. It is
    // left out where the lexicon knows the base forms, found where it does not.
    const auto form = [](const char* lemma) {
        WordFacts f;
        f.analysed = true;
        f.lemma = lemmaNumber(cp(lemma));
        return f;
    };
    const Lexicon analysed({{"HAUTA", form("hauta")},
                            {"HAUDALLA", form("hauta")},
                            {cp("PÖYTÄ"), form("pöytä")},
                            {cp("PÖYDÄLLÄ"), form("pöytä")}});
    const Lexicon plain(cps({"HAUTA", "HAUDALLA", "PÖYTÄ", "PÖYDÄLLÄ"}));
    Words none{};
    EXPECT_EQ(resultsOf(findPartners(cp("PÖYDÄLLÄ"), {&analysed}, none.maker())).count("HAUTA"), 0u);
    EXPECT_EQ(resultsOf(findPartners(cp("PÖYDÄLLÄ"), {&plain}, none.maker())).at("HAUTA"),
              cp("HAUDALLA PÖYTÄ"));
    // TUOLI BOOLI gives BOOLI TUULI: the partner back as it was.
    Words words{"BOOLI", "TUULI"};
    const Lexicon booli(cps({"BOOLI"}));
    EXPECT_TRUE(findPartners("TUOLI", {&booli}, words.maker()).empty());
}

TEST_F(PartnerSearchTest, ACancelledSearchStopsAtOnce) {
    const std::atomic<bool> cancelled = true;
    EXPECT_TRUE(findPartners("ILTA", {&lexicon}, words.maker(), 2, &cancelled).empty());
}

// A partner both of whose result words the lexicons hold, of no source in particular.
Partner partner(const char* word, const char* result, WordKind first = {}, WordKind second = {}) {
    Partner p;
    p.word = cp(word);
    p.result = cp(result);
    p.kinds[0] = first;
    p.kinds[1] = second;
    p.inLexicon[0] = p.inLexicon[1] = true;
    return p;
}

std::string orderOf(const std::vector<Partner>& partners) {
    std::string order;
    for (const auto& p : partners)
        order += p.word;
    return order;
}

TEST(PartnerRankingTest, EachPreferenceOrdersTheRestAlike) {
    const WordKind well, inflected{true, false, false}, name{false, true, false},
        compound{false, false, true};
    std::vector<Partner> partners = {
        partner("A", "MULLALLA IKÄVÄ", inflected),
        partner("B", "KIRJAHYLLY KILTA", compound),
        partner("C", "PEKKA SILTA", name),
        partner("D", "TILTA IKKU"),    // a short word
        partner("E", "MULTA IKÄVÄ"),   // all well
        partner("F", "KALTA LAKKU"),   // all well and a word of the list
        partner("G", "KOLTA PALLERO"), // all well
        partner("H", "KULTA KILTA", well, name),
        partner("I", "KELTA PALLERO"),     // all well and both words common
        partner("J", "SALTA PALLEROKASA"), // a long word
        partner("K", "TALTA KIRJAHYLLY", well, compound),
        partner("L", "VALTA PALLEROSKA"), // ten letters are of a usual length
    };
    partners[5].sources[1] = ListWord;
    partners[8].sources[0] = partners[8].sources[1] = Headword;
    arrangePartners(partners);
    EXPECT_EQ(orderOf(partners), "FIEGLDJBKCHA");
}

TEST(PartnerRankingTest, TheGenresWordsComeFirstThenWordsInRealUse) {
    std::vector<Partner> partners = {
        partner("A", "KALTA MULTA"),    // both in real use
        partner("B", "KELTA MALTA"),    // the second known to the word check alone
        partner("C", "PIERU KALA"),     // the genre's word
        partner("D", "PASKA HÄPYKUPU"), // the genre's word, the second known to the check alone
        partner("E", "MULLALLA PIERUT", WordKind{true, false, false}), // worse, but the genre's
    };
    partners[1].inLexicon[1] = false;
    partners[2].sources[0] = GenreWord;
    partners[3].sources[0] = GenreWord;
    partners[3].inLexicon[1] = false;
    partners[4].sources[1] = GenreWord;
    arrangePartners(partners);
    EXPECT_EQ(orderOf(partners), "CEDAB");
}

TEST(PartnerRankingTest, EachFirstResultWordGivesItsBestBeforeAnyGivesItsSecond) {
    const WordKind inflected{true, false, false};
    std::vector<Partner> partners = {
        partner("A", "VINHA TALO"),
        partner("B", "VINHA PALO", inflected),
        partner("C", "VINHA KALO", inflected),
        partner("D", "KANA SILO", inflected),
        partner("E", "KANA MILO"),
        partner("F", "SALI VILO", inflected),
        partner("G", "VINHA LALO"),
    };
    arrangePartners(partners);
    // The best of each first result word (VINHA's A, KANA's E, SALI's F), then the second best of
    // each, and so on.
    EXPECT_EQ(orderOf(partners), "AEFGDBC");
}

TEST(PartnerRankingTest, FormsOfOnePartnerComeAfterTheOthersOfTheirFirstResultWord) {
    std::vector<Partner> partners = {
        partner("HASSU", "HAUDALLA PÖSSY"),
        partner("HASSUA", "HAUDALLA PÖSSYÄ"),
        partner("KASSI", "KAUDALLA PÖSSI"),
        partner("HALUTTAA", "HAUDALLA PÖLYTTÄÄ", WordKind{true, false, false}),
    };
    partners[0].partnerLemma = partners[1].partnerLemma = lemmaNumber("hassu");
    partners[2].partnerLemma = lemmaNumber("kassi");
    partners[3].partnerLemma = lemmaNumber("haluttaa");
    arrangePartners(partners);
    std::vector<std::string> order;
    for (const auto& p : partners)
        order.push_back(p.word);
    EXPECT_EQ(order, (std::vector<std::string>{"HASSU", "KASSI", "HALUTTAA", "HASSUA"}));
}

TEST(PartnerSearchFactsTest, AnInflectedWordsPartnersOfItsEndingComeFirst) {
    // The forms as formOfReadings numbers them: the nominative singular, the inessive singular.
    const std::uint8_t base = formOfReadings({{"verkko", "nimisana", "=pppppp", "nimento singular"}});
    const std::uint8_t inessive =
        formOfReadings({{"verkko", "nimisana", "=pppppppp", "sisaolento singular"}});
    ASSERT_NE(base, inessive);
    const auto form = [](const char* lemma, std::uint8_t inflection) {
        WordFacts f;
        f.sources = WordForm;
        f.analysed = true;
        f.kind.inflected = inflection != 2;
        f.lemma = lemmaNumber(lemma);
        f.form = inflection;
        return f;
    };
    const Lexicon lexicon({{"KISSASSA", form("kissa", inessive)},
                           {"VERKKO", form("verkko", base)},
                           {"VERKOSSA", form("verkko", inessive)},
                           {"VESSASSA", form("vessa", inessive)},
                           {"KIRKKO", form("kirkko", base)},
                           {"KIRKOSSA", form("kirkko", inessive)}});
    Words none{};
    auto partners = findPartners("KISSASSA", {&lexicon}, none.maker());
    arrangePartners(partners);
    // VERKKO gives VESSASSA KIRKKO, a base form; VERKOSSA gives VESSASSA KIRKOSSA, both words in
    // the word's case and number.
    EXPECT_EQ(orderOf(partners), "VERKOSSAVERKKO");
    // A word in its base form takes base forms first.
    auto bases = findPartners("KIRKKO", {&lexicon}, none.maker());
    arrangePartners(bases);
    ASSERT_FALSE(bases.empty());
    EXPECT_TRUE(bases.front().endingFits);
}

TEST(PartnerRankingTest, OrdersAndFilters) {
    const WordKind inflected{true, false, false}, name{false, true, false};
    const auto make = [&] {
        std::vector<Partner> partners = {
            partner("ÖLJY", "ALJY ÖTI"),         partner("ÄITI", "AITI ÄTI", inflected),
            partner("ÅLAND", "ALAND ÅTI", name), partner("ZETA", "AETA ZTI"),
            partner("AAPA", "AAPAPA AATI"),
        };
        partners[0].sources[1] = GenreWord;
        partners[3].partnerSources = GenreWord;
        return partners;
    };
    struct Case {
        PartnerOrder order;
        PartnerFilter filter;
        const char* expected; // the partners' first letters
    };
    const std::vector<Case> cases = {
        {PartnerOrder::Apt, {}, "ÖAZÅÄ"},
        {PartnerOrder::Shortest, {}, "ÖZÄÅA"},
        {PartnerOrder::Alphabetical, {}, "AZÅÄÖ"},
        {PartnerOrder::Alphabetical, {true, false, false, ""}, "AÅÄ"},
        {PartnerOrder::Apt, {false, true, false, ""}, "ÖAZÅ"},
        {PartnerOrder::Apt, {false, false, true, ""}, "ÖAZÄ"},
        {PartnerOrder::Apt, {false, false, false, "Ä"}, "Ä"},
        {PartnerOrder::Apt, {false, false, false, "ÄX"}, ""},
    };
    for (const Case& c : cases) {
        auto partners = make();
        PartnerFilter filter = c.filter;
        filter.prefix = cp(filter.prefix.c_str());
        arrangePartners(partners, c.order, filter);
        std::string firsts;
        for (const auto& p : partners)
            firsts += p.word.front();
        EXPECT_EQ(firsts, cp(c.expected)) << static_cast<int>(c.order) << " " << c.filter.prefix;
    }
}

TEST(PartnerRankingTest, KindsComeFromTheReadings) {
    struct KindCase {
        const char* word;
        std::vector<Reading> readings;
        bool inflected, nameOnly, compound;
    };
    const std::vector<KindCase> cases = {
        {"MULTA", {{"multa", "nimisana", "=ppppp"}}, false, false, false},
        {"MULLALLA", {{"multa", "nimisana", "=pppppppp"}}, true, false, false},
        {"PEKKA", {{"Pekka", "etunimi", "=ipppp"}}, false, true, false},
        {"MATTI",
         {{"Matti", "etunimi", "=ipppp"}, {"matti", "nimisana_laatusana", "=ppppp"}},
         false,
         false,
         false},
        {"KIRJAHYLLY", {{"kirjahylly", "nimisana", "=ppppp=ppppp"}}, false, false, true},
        // One reading of one member is enough.
        {"ISKUSTA",
         {{"iskusta", "nimisana", "=ppp=pppp"}, {"isku", "nimisana", "=ppppppp"}},
         false,
         false,
         false},
        {"XYZ", {}, false, false, false},
    };
    for (const auto& c : cases) {
        const WordKind kind = kindOfReadings(c.word, c.readings);
        EXPECT_EQ(kind.inflected, c.inflected) << c.word;
        EXPECT_EQ(kind.nameOnly, c.nameOnly) << c.word;
        EXPECT_EQ(kind.compound, c.compound) << c.word;
    }
}

} // namespace
