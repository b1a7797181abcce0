// The suggestion rules on their own, without any widget: pairs in, results out.

#include "engine/Suggestions.h"
#include "platform/speller/Speller.h"
#include "words/WordSources.h"
#include "words/WordTexts.h"

#include <gtest/gtest.h>
#include <map>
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

namespace {

// A dictionary of fixed words, names and compounds (UTF-8 literals).
Dictionary fixed(const std::set<std::string>& words, const std::map<std::string, std::size_t>& compounds = {},
                 const std::set<std::string>& names = {}) {
    std::set<std::string> w, n;
    std::map<std::string, std::size_t> c;
    for (const auto& x : words)
        w.insert(cp(x));
    for (const auto& x : names)
        n.insert(cp(x));
    for (const auto& [x, at] : compounds)
        c[cp(x)] = at;
    Dictionary d;
    d.isWord = [w, n](const std::string& x) { return w.count(x) > 0 || n.count(x) > 0; };
    d.isNameOnly = [n](const std::string& x) { return n.count(x) > 0; };
    d.members = [c](const std::string& x) {
        const auto at = c.find(x);
        return at == c.end() ? std::vector<std::size_t>{} : std::vector<std::size_t>{at->second};
    };
    return d;
}

// A row's rule as the tables below name it, as the window does.
std::string label(const velmo::Suggestion& s) {
    static const char* const names[] = {"Kaksi kirjainta", "Tarkka", "Konsonantit", "Tavu"};
    return std::string(names[static_cast<int>(s.rule)]) + (s.outerWords ? " (reunasanat)" : "");
}

// The result of the named rule among the suggestions for text; "—" when it cannot apply, "?" when
// there is no such row.
std::string resultOf(const std::string& text, const std::string& rule, const Dictionary& d) {
    for (const auto& s : suggestionsFor(cp(text), d))
        if (label(s) == rule)
            return shown(s.result);
    return "?";
}

} // namespace

TEST(Suggestions, HarmonyStopsAtTheBoundaryOfACompound) {
    struct CompoundCase {
        std::map<std::string, std::size_t> compounds;
        std::string text, careful, syllable;
    };
    const std::vector<CompoundCase> cases = {
        {{{"APUKOULU", 3}}, "HÄLLIN APUKOULU", "ALLIN HÄPYKOULU", "ALLIN HÄPYKOULU"},
        {{}, "HÄLLIN APUKOULU", "ALLIN HÄPYKÖYLY", "ALLIN HÄPYKÖYLY"}, // no boundary known
        {{{"APUKOULU", 3}}, "APUKOULU HÄLLIN", "HÄPYKOULU ALLIN", "HÄPYKOULU ALLIN"},
        {{{"MÄKIHYPPY", 4}}, "KALA MÄKIHYPPY", "MÄLÄ KAKIHYPPY", "MÄLÄ KAKIHYPPY"},
        {{{"KALA", 9}}, "KALA MÄKI", "MÄLÄ KAKI", "MÄLÄ KAKI"}, // a boundary beyond the word
        // Both words compounds: each first member alone follows its new head.
        {{{"APUKOULU", 3}, {"HÄPYKÖYLY", 4}},
         "APUKOULU HÄPYKÖYLY",
         "HÄPYKOULU APUKÖYLY",
         "HÄPYKOULU APUKÖYLY"},
    };
    for (const auto& c : cases) {
        const Dictionary d = fixed({}, c.compounds);
        EXPECT_EQ(shown(carefulRule(cp(c.text), d)), cp(c.careful)) << c.text;
        EXPECT_EQ(shown(syllableRule(cp(c.text), d)), cp(c.syllable)) << c.text;
    }
}

TEST(Suggestions, ALongHeadKeepsItsLengthUnlessOnlyItsSecondHalfMakesWords) {
    struct LongCase {
        std::set<std::string> words;
        std::string text, expected;
    };
    const std::vector<LongCase> cases = {
        {{"KOINA", "VISKI"}, "VIINA KOSKI", "KOINA VISKI"},
        {{"KOINA", "VISKI"}, "KOSKI VIINA", "VISKI KOINA"},          // the long head second
        {{"KOONA", "KOINA", "VISKI"}, "VIINA KOSKI", "KOONA VISKI"}, // the kept length makes words
        {{"KOINA"}, "VIINA KOSKI", "KOONA VISKI"},                   // no word on the other side
        {{"KUAMU", "HAUSI"}, "HAAMU KUUSI", "KUAMU HAUSI"},          // both heads long
        {{"KUUMU", "HAUSI"}, "HAAMU KUUSI", "KUUMU HAUSI"},          // only the second
        {{}, "HAAMU KUUSI", "KUUMU HAASI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(carefulRule(cp(c.text), fixed(c.words))), cp(c.expected)) << c.text;
    EXPECT_EQ(shown(carefulRule(cp("VIINA KOSKI"))), cp("KOONA VISKI")); // no word check
}

TEST(Suggestions, SyllableRuleFollowsTheNewVowelHarmony) {
    struct SyllableCase {
        std::set<std::string> words;
        std::string text, expected;
    };
    const std::vector<SyllableCase> cases = {
        {{}, "HAUVA LÄÄHÄTTÄÄ", "LÄÄVÄ HAUHATTAA"},
        {{}, "MÖKKI TALO", "TAKKI MÖLÖ"},
        {{}, "KYLÄ PUTKI", "PULA KYTKI"},
        {{}, "VIENO HÄNTÄ", "HÄNÖ VIENTÄ"},       // a neutral run keeps the rest
        {{"LITA"}, "PÖYTÄ LILJA", "LITA PÖYLJÄ"}, // ... unless the word check finds a word
        {{}, "PÖYTÄ LILJA", "LITÄ PÖYLJÄ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(syllableRule(cp(c.text), fixed(c.words))), cp(c.expected)) << c.text;
}

TEST(Suggestions, OneCompoundWordIsThePairOfItsMembers) {
    const Dictionary d = fixed({"LANTA", "HIPPU"}, {{"HINTALAPPU", 5}});
    for (const std::string text : {"HINTALAPPU", "HINTALAPPU "}) {
        const auto all = suggestionsFor(cp(text), d);
        ASSERT_EQ(all.size(), 4u) << text;
        const std::vector<std::string> expected = {"LANTA HIPPU", "LANTA HIPPU", "LINTA HAPPU",
                                                   "LANTA HIPPU"};
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(shown(all[i].result), expected[i]) << text << " " << label(all[i]);
        EXPECT_EQ(marksText(all[1].words), cp("kyllä, kyllä"));
    }
    // A word of one member, or one whose members are not known, stays a single word.
    for (const std::string text : {"KALA", "HINTALAPPU"}) {
        for (const auto& s : suggestionsFor(cp(text), text == "KALA" ? d : fixed({})))
            EXPECT_EQ(shown(s.result), "—") << text << " " << label(s);
    }
    // Two words are a pair as they are, compounds or not.
    EXPECT_EQ(resultOf("HINTALAPPU KALA", "Tarkka", d), "KANTALAPPU HILA");
    // A hyphen between the members goes with neither, wherever the boundary is said to be.
    for (const std::size_t at : {5u, 6u}) {
        const Dictionary h = fixed({}, {{"KOIRA-AUTO", at}});
        EXPECT_EQ(resultOf("KOIRA-AUTO", "Kaksi kirjainta", h), "AUIRA KOTO") << at;
        EXPECT_EQ(resultOf("KOIRA-AUTO", "Tarkka", h), "AIRA KOUTO") << at;
    }
}

TEST(Suggestions, APhraseAddsTheRulesOnItsOuterWords) {
    const Dictionary d = fixed({});
    struct PhraseCase {
        std::string text, outerCareful; // "" when there are no rows of the outer words
    };
    const std::vector<PhraseCase> cases = {
        {"ANTTI JA HILMA", "HINTTI JA ALMA"},
        {"ANTTI JA HILMA ON", "HINTTI JA ALMA ON"}, // function words at either end stay
        {"ON ANTTI JA HILMA", "ON HINTTI JA ALMA"},
        {"KUSTI POLKEE KOVAA", "KOSTI POLKEE KUVAA"},
        {"KUSTI POLKEE KOVAA ", "KOSTI POLKEE KUVAA"}, // a space typed after the last word
        {"KALA JA MUU SANA", "SALA JA MUU KANA"},
        {"KUSTI POLKEE", ""},
        {"ANTTI HILMA JA", ""}, // the outer words are the first two
        {"JA ON EI", ""},
        {"ANTTI  JA HILMA", ""}, // an empty word
    };
    for (const auto& c : cases) {
        const auto all = suggestionsFor(cp(c.text), d);
        if (c.outerCareful.empty()) {
            EXPECT_EQ(all.size(), 4u) << c.text;
            continue;
        }
        ASSERT_EQ(all.size(), 8u) << c.text;
        EXPECT_EQ(all[5].rule, velmo::Rule::Careful);
        EXPECT_TRUE(all[5].outerWords);
        EXPECT_EQ(shown(all[5].result), cp(c.outerCareful)) << c.text;
        // The rows of the first two words stay first, as they were.
        EXPECT_EQ(shown(all[1].result), shown(carefulRule(cp(c.text)))) << c.text;
    }
    const auto all = suggestionsFor(cp("ANTTI JA HILMA"), d);
    const velmo::Rule rules[] = {velmo::Rule::TwoLetters, velmo::Rule::Careful, velmo::Rule::Consonants,
                                 velmo::Rule::Syllable};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(all[i].rule, rules[i]);
        EXPECT_FALSE(all[i].outerWords);
        EXPECT_EQ(all[i + 4].rule, rules[i]);
        EXPECT_TRUE(all[i + 4].outerWords);
    }
    EXPECT_EQ(shown(all[4].result), cp("HITTI JA ANLMA"));
    EXPECT_EQ(shown(all[6].result), cp("HANTTI JA ILMA"));
}

TEST(Suggestions, EachWordIsMarkedAWordANameOrNeither) {
    const Dictionary d = fixed({"HARJA", "POSTI"}, {}, {"TALONEN"});
    const auto tarja = suggestionsFor("TARJA HALONEN", d);
    EXPECT_EQ(marksText(tarja[1].words), cp("kyllä, nimi"));
    EXPECT_TRUE(allWords(tarja[1]));
    const auto kusti = suggestionsFor("KUSTI POLKEE", d);
    EXPECT_EQ(marksText(kusti[1].words), cp("kyllä, ei"));
    EXPECT_FALSE(allWords(kusti[1]));
    // Without a word check nothing is marked, and nothing stands out.
    const auto unchecked = suggestionsFor("TARJA HALONEN", Dictionary{});
    EXPECT_TRUE(unchecked[1].words.empty());
    EXPECT_EQ(marksText(unchecked[1].words), "");
    EXPECT_FALSE(allWords(unchecked[1]));
    // A name the check does not take as a word is no name either.
    Dictionary loose = d;
    loose.isNameOnly = [](const std::string&) { return true; };
    EXPECT_EQ(marksText(suggestionsFor("KUSTI POLKEE", loose)[1].words), cp("nimi, ei"));
    // The genre's words say so, before a name; a word they hold must still be a word.
    Dictionary genre = d;
    genre.isGenre = [](const std::string& w) { return w == "POSTI" || w == "HARJA" || w == "KULKEE"; };
    genre.isNameOnly = [](const std::string& w) { return w == "HARJA"; };
    EXPECT_EQ(marksText(suggestionsFor("KUSTI POLKEE", genre)[1].words), cp("rivo, ei"));
    EXPECT_EQ(marksText(suggestionsFor("TARJA HALONEN", genre)[1].words), cp("rivo, kyllä"));
    EXPECT_TRUE(allWords(suggestionsFor("TARJA HALONEN", genre)[1]));
}

// Well-known pairs and their accepted careful answers, with the real dictionary deciding.
TEST(Suggestions, WellKnownPairsGiveTheirAcceptedAnswers) {
    ASSERT_TRUE(plat::Speller::available()) << "voikko-fi is not installed";
    const Dictionary d = voikkoDictionary();
    struct Known {
        std::string text, rule, expected;
    };
    const std::vector<Known> known = {
        {"KUSTI POLKEE", "Tarkka", "POSTI KULKEE"},
        {"PAKKO MENNÄ", "Tarkka", "MEKKO PANNA"},
        {"HYVÄÄ HUOMENTA", "Tarkka", "HUVAA HYÖMENTÄ"},
        {"ILTA MUKAVA", "Tarkka", "MULTA IKÄVÄ"},
        {"URHO KEKKONEN", "Tarkka", "KERHO UKKONEN"},
        {"TARJA HALONEN", "Tarkka", "HARJA TALONEN"},
        {"KALLE PÄÄTALO", "Tarkka", "PÄLLE KAATALO"},
        {"PAAVO LIPPONEN", "Tarkka", "LIIVO PAPPONEN"},
        {"MAUNO KOIVISTO", "Tarkka", "KOUNO MAIVISTO"},
        {"MAIJA POPPANEN", "Tarkka", "POIJA MAPPANEN"},
        {"MIKA HÄKKINEN", "Tarkka", "HÄKÄ MIKKINEN"},
        {"TEEMU SELÄNNE", "Tarkka", "SEEMU TELÄNNE"},
        {"JUKKA PUOTILA", "Tarkka", "PUKKA JUOTILA"},
        {"MARTTI AHTISAARI", "Tarkka", "ARTTI MAHTISAARI"},
        {"LIPPU LUUKKU", "Tarkka", "LUPPU LIIKKU"},
        {"VIINA KOSKI", "Tarkka", "KOINA VISKI"}, // a long head settled by the dictionary
        {"HAAMU KONTTI", "Tarkka", "KOOMU HANTTI"},
        {"VIENO HUNTTI", "Tarkka", "HUONO VINTTI"},
        {"HÄLLIN APUKOULU", "Tarkka", "ALLIN HÄPYKOULU"}, // compounds
        {"HÄLLIN APUKOULU", "Tavu", "ALLIN HÄPYKOULU"},
        {"HINTALAPPU", "Tarkka", "LANTA HIPPU"},
        {"TUKKIJOKI", "Tarkka", "JOKKI TUKI"},
        {"MAITOTYTTÖ", "Tarkka", "TYITÖ MATTO"},
        {"ANTTI JA HILMA", "Tarkka (reunasanat)", "HINTTI JA ALMA"}, // phrases
        {"KUSTI POLKEE KOVAA", "Tarkka (reunasanat)", "KOSTI POLKEE KUVAA"},
    };
    for (const auto& k : known)
        EXPECT_EQ(resultOf(k.text, k.rule, d), cp(k.expected)) << k.text << " " << k.rule;
}
