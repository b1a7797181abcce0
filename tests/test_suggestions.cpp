// The suggestion rules on their own, without any widget: pairs in, results out.

#include "engine/Suggestions.h"

#include <gtest/gtest.h>
#include <set>

using namespace velmo;

namespace {

// Windows-1252 bytes of a UTF-8 literal that holds only Latin-1 letters.
std::string cp(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xC0 && i + 1 < utf8.size())
            out.push_back(static_cast<char>(((c & 0x1F) << 6) | (utf8[++i] & 0x3F)));
        else
            out.push_back(static_cast<char>(c));
    }
    return out;
}

struct Case {
    std::string text, expected; // "—" when the rule cannot apply
};

std::string shown(const std::optional<std::string>& result) {
    return result ? *result : "—";
}

void expectAll(const std::vector<Case>& cases,
               const std::function<std::optional<std::string>(const std::string&)>& rule) {
    for (const auto& c : cases)
        EXPECT_EQ(shown(rule(cp(c.text))), c.expected == "—" ? "—" : cp(c.expected)) << c.text;
}

// The rules cannot apply to fewer than two words, nor to a word without a vowel.
const std::vector<Case> kCannotApply = {
    {"", "—"},         {"KALA", "—"},     {"KALA ", "—"},      {" KALA", "—"},
    {"BRR KALA", "—"}, {"KALA PST", "—"}, {"KALA  SANA", "—"},
};

} // namespace

TEST(Suggestions, TwoLetterRuleIsTheProgramsOwnConversion) {
    expectAll({{"KUSTI POLKEE", "POSTI KULKEE"},
               {"HAAMU KONTTI", "KOAMU HANTTI"},
               {"KÄSI PÖLLÖ", "PÖSI KÄLLÖ"},
               {"BRR KALA", "KAR BRLA"}, // no vowels needed
               {"AB CD EF", "CD AB EF"},
               {"KUSTI", "—"},
               {"A POLKEE", "—"},
               {"KUSTI P", "—"},
               {"", "—"}},
              [](const std::string& t) { return twoLetterRule(t); });
}

TEST(Suggestions, CarefulRuleMovesOnsetAndVowelAndKeepsTheLength) {
    std::vector<Case> cases = {
        {"HAAMU KONTTI", "KOOMU HANTTI"},
        {"FRAKKI KONTTI", "KOKKI FRANTTI"},
        {"OVI KELLO", "KEVI OLLO"},
        {"KALA SUURI", "SULA KAARI"},   // the long vowel of the second word
        {"HAAMU KUUSI", "KUUMU HAASI"}, // long vowels in both
        {"STRUTSI PÄÄ", "PÄTSI STRUU"}, // a cluster, and a word that is all head
        {"ALA ELO", "ELA ALO"},         // initial vowels
        {"KALA KANA", "KALA KANA"},     // identical heads change nothing
        {"KALA SANA", "SALA KANA"},     // ... but the onsets still travel
        {"KUSTI POLKEE KOVAA", "POSTI KULKEE KOVAA"},
        {"ÅRE KALA", "KARE ÅLA"}, // Å is a neutral head
        {"KÄSI PÖLLÖ", "PÖSI KÄLLÖ"},
    };
    cases.insert(cases.end(), kCannotApply.begin(), kCannotApply.end());
    expectAll(cases, [](const std::string& t) { return carefulRule(t); });
}

TEST(Suggestions, CarefulRuleRepairsOpeningDiphthongs) {
    expectAll({{"VIENO HUNTTI", "HUONO VINTTI"}, // IE becomes UO
               {"HUOMIO PIHA", "PIEMIO HUHA"},   // UO becomes IE
               {"TYÖ SUO", "SUO TYÖ"},           // YÖ and UO both ways
               {"VIE KUU", "KUO VII"},
               {"HUOMIO KALA", "KAOMIO HULA"}, // A has no opening partner
               {"PÖYTÄ LILJA", "LIYTÄ PÖLJÄ"}, // IY is a diphthong already
               {"KOIRA MYY", "MYIRÄ KOO"}},    // OI was no opening diphthong
              [](const std::string& t) { return carefulRule(t); });
}

TEST(Suggestions, CarefulRuleFollowsTheNewVowelHarmony) {
    expectAll({{"HAUVA LÄÄHÄTTÄÄ", "LÄYVÄ HAAHATTAA"}, // both directions at once
               {"MÖKKI TALO", "TAKKI MÖLÖ"},
               {"KYLÄ PUTKI", "PULA KYTKI"},
               {"ILTA MUKAVA", "MULTA IKAVA"}}, // a neutral head without a word check
              [](const std::string& t) { return carefulRule(t); });
}

TEST(Suggestions, CarefulRuleAsksTheWordCheckForANeutralHead) {
    struct WordCase {
        std::set<std::string> words;
        std::string text, expected;
    };
    const std::vector<WordCase> cases = {
        {{"MULTA", "IKÄVÄ"}, "ILTA MUKAVA", "MULTA IKÄVÄ"},
        {{"LIUTA", "PÖLJÄ"}, "PÖYTÄ LILJA", "LIUTA PÖLJÄ"},
        {{"LIUTA", "LIYTÄ"}, "PÖYTÄ LILJA", "LIYTÄ PÖLJÄ"}, // the unchanged form is a word
        {{"MELÄÄ"}, "TOLÄA MESI", "MELÄÄ TOSI"},
        {{"MELAA", "MELÄÄ"}, "TOLÄA MESI", "MELÄA TOSI"}, // both are words: no choice
        {{}, "ILTA MUKAVA", "MULTA IKAVA"},               // neither is a word
        {{"KIVÄ"}, "KIVA LIVA", "LIVA KIVA"},             // identical heads ask nothing
    };
    for (const auto& c : cases) {
        std::set<std::string> words;
        for (const auto& w : c.words)
            words.insert(cp(w));
        int asked = 0;
        const WordTest isWord = [&](const std::string& w) {
            ++asked;
            return words.count(w) > 0;
        };
        EXPECT_EQ(shown(carefulRule(cp(c.text), isWord)), cp(c.expected)) << c.text;
        if (c.text == "KIVA LIVA") {
            EXPECT_EQ(asked, 0);
        }
    }
}

TEST(Suggestions, ConsonantRuleMovesOnlyTheOnsets) {
    std::vector<Case> cases = {
        {"PALA SOKERI", "SALA POKERI"},
        {"HAAMU KONTTI", "KAAMU HONTTI"},
        {"FRAKKI KONTTI", "KAKKI FRONTTI"},
        {"OVI KELLO", "KOVI ELLO"},
        {"ALA ELO", "ALA ELO"},
        {"STRUTSI PÄÄ", "PUTSI STRÄÄ"},
        {"HÖPÖ KÅSA", "KÖPÖ HÅSA"},
        {"PALA SOKERI PALA", "SALA POKERI PALA"},
    };
    cases.insert(cases.end(), kCannotApply.begin(), kCannotApply.end());
    expectAll(cases, [](const std::string& t) { return consonantRule(t); });
}

TEST(Suggestions, SyllableRuleMovesOnsetAndTheWholeVowelRun) {
    std::vector<Case> cases = {
        {"HAAMU KONTTI", "KOMU HAANTTI"}, {"VIENO HUNTTI", "HUNO VIENTTI"}, // a diphthong moves whole
        {"HUOMIO KALA", "KAMIO HUOLA"},   {"LAIVA KOIRA", "KOIVA LAIRA"},
        {"OVI KELLO", "KEVI OLLO"},       {"KAUAN MYY", "MYYN KAUA"}, // the whole run, even across a syllable
        {"ÄÄNI ÖLJY", "ÖNI ÄÄLJY"},       {"KUSTI POLKEE KOVAA", "POSTI KULKEE KOVAA"},
    };
    cases.insert(cases.end(), kCannotApply.begin(), kCannotApply.end());
    expectAll(cases, [](const std::string& t) { return syllableRule(t); });
}
