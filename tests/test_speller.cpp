// The word check against the installed Voikko and its Finnish dictionary.

#include "platform/speller/Speller.h"
#include "words/WordSources.h"

#include <gtest/gtest.h>

using plat::Speller;

// Checks spelling and word analysis against the installed Voikko, and the handling of readings
// against small fixed backends. Calls go through the static Speller, whose backend is shared
// state: setBackend swaps it for later calls and nullptr brings Voikko back, so a test that swaps
// it has to end with that. velmo::voikkoDictionary turns the same readings into compound
// boundaries and name marks.
TEST(Speller, AcceptsFinnishWordsAsTheEntryHoldsThem) {
    ASSERT_TRUE(Speller::available()) << "voikko-fi is not installed";
    // Upper case as typed; \xC4 is Ä, \xD6 is Ö.
    for (const char* word : {"HAAMU", "KONTTI", "IK\xC4V\xC4", "P\xD6LJ\xC4", "LIUTA", "HELSINKI", "kala"})
        EXPECT_TRUE(Speller::accepts(word)) << word;
    // A hex escape swallows any hex digits after it, so a new word with A to F right behind such a
    // byte needs its literal split in two. The empty string counts as no word.
    for (const char* word : {"KOOMU", "IKAVA", "LIYT\xC4", "XQZT", "HAAHATTAA", ""})
        EXPECT_FALSE(Speller::accepts(word)) << word;
    // Asked again, from what it has seen.
    EXPECT_TRUE(Speller::accepts("HAAMU"));
    EXPECT_FALSE(Speller::accepts("KOOMU"));
}

TEST(Speller, WithoutADictionaryAcceptsNothing) {
    auto missing = plat::voikkoBackend("xx");
    EXPECT_FALSE(missing->available());
    EXPECT_FALSE(missing->accepts("HAAMU"));
}

TEST(Speller, AnalysesGiveBaseFormClassAndCompoundStructure) {
    ASSERT_TRUE(Speller::available()) << "voikko-fi is not installed";
    struct Case {
        const char* word;
        const char* baseForm;
        const char* wordClass;
        // Each = opens a member, followed by one sign per letter: i for a capital, p for a small
        // one. It follows the word as given, not its base form: KIRJASTOAUTOSSA has 8 + 7 signs
        // though kirjastoauto has 12 letters.
        const char* structure;
    };
    // The first reading of each; upper case as the entry holds it.
    const Case cases[] = {
        {"HINTALAPPU", "hintalappu", "nimisana", "=ppppp=ppppp"},
        {"KIRJASTOAUTOSSA", "kirjastoauto", "nimisana", "=pppppppp=ppppppp"},
        {"H\xC4PYKOULU", "h\xE4pykoulu", "nimisana", "=pppp=ppppp"},
        {"ALLIN", "alli", "nimisana", "=ppppp"},
        {"HILMA", "Hilma", "etunimi", "=ipppp"},
    };
    for (const Case& c : cases) {
        const auto readings = Speller::analyze(c.word);
        ASSERT_FALSE(readings.empty()) << c.word;
        EXPECT_EQ(readings[0].baseForm, c.baseForm) << c.word;
        EXPECT_EQ(readings[0].wordClass, c.wordClass) << c.word;
        EXPECT_EQ(readings[0].structure, c.structure) << c.word;
    }
    // A word with a second reading as a name gives both, the common one first.
    const auto apukoulu = Speller::analyze("APUKOULU");
    ASSERT_EQ(apukoulu.size(), 2u);
    EXPECT_EQ(apukoulu[1].wordClass, "nimi");
    for (const char* word : {"H\xC4LLIN", "XQZT", ""})
        EXPECT_TRUE(Speller::analyze(word).empty()) << word;
    // Asked again, from what it has seen.
    EXPECT_EQ(Speller::analyze("HILMA").at(0).baseForm, "Hilma");
}

TEST(Speller, WithoutADictionaryAnalysesNothing) {
    auto missing = plat::voikkoBackend("xx");
    EXPECT_TRUE(missing->analyze("HINTALAPPU").empty());
}

// A backend of a test that knows only words has no readings; one that knows readings is asked.
TEST(Speller, AnalysesComeFromTheBackendInUse) {
    // analyze is left to the base class, whose default gives no readings.
    struct Fixed : plat::SpellBackend {
        bool available() override { return true; }
        bool accepts(const std::string& w) override { return w == "KALA"; }
    };
    struct Read : Fixed {
        std::vector<plat::WordAnalysis> analyze(const std::string& w) override {
            return {{w, "nimisana", "=pppp"}};
        }
    };
    Speller::setBackend(std::make_unique<Fixed>());
    EXPECT_TRUE(Speller::analyze("KALA").empty());
    Speller::setBackend(std::make_unique<Read>());
    // KALA had no readings under the last backend, so an answer remembered from there must not
    // outlive the swap.
    ASSERT_EQ(Speller::analyze("KALA").size(), 1u);
    EXPECT_EQ(Speller::analyze("KALA")[0].structure, "=pppp");
    Speller::setBackend(nullptr);
    // Read would echo KALA in upper case; the lower-case base form shows that Voikko answers
    // again.
    EXPECT_EQ(Speller::analyze("KALA").at(0).baseForm, "kala");
}

TEST(Speller, CompoundMembersAndNamesFromTheReadings) {
    ASSERT_TRUE(Speller::available()) << "voikko-fi is not installed";
    struct Case {
        const char* word;
        // The count of letters before a boundary: 5 parts HINTA from LAPPU, 8 parts KIRJASTO from
        // AUTOSSA. It is empty for a single member and for a word without readings.
        std::vector<std::size_t> members;
        // A word without any reading, such as XQZT, is not a name either.
        bool nameOnly;
    };
    const Case cases[] = {
        {"HINTALAPPU", {5}, false},   {"KIRJASTOAUTOSSA", {8}, false}, // inflected
        {"APUKOULU", {3}, false},                                      // also a name, but a common word first
        {"SANANMUUNNOS", {5}, false}, {"KALA", {}, false},
        {"HILMA", {}, true},          {"HELSINKI", {}, true},
        {"XQZT", {}, false},
    };
    const velmo::Dictionary d = velmo::voikkoDictionary();
    for (const Case& c : cases) {
        EXPECT_EQ(d.members(c.word), c.members) << c.word;
        EXPECT_EQ(d.isNameOnly(c.word), c.nameOnly) << c.word;
    }
}

TEST(Speller, CompoundMembersPreferACommonReadingAndNeedAWholeStructure) {
    struct Readings : plat::SpellBackend {
        bool available() override { return true; }
        bool accepts(const std::string&) override { return true; }
        // Asked as a Finn writes a word, in lower case.
        std::vector<plat::WordAnalysis> analyze(const std::string& w) override {
            if (w == "abcdef")
                return {{"Abcdef", "sukunimi", "=ii=pppp"}, {"abcdef", "nimisana", "=ppp=ppp"}};
            if (w == "abcd") // one letter short
                return {{"abcd", "nimisana", "=pp=p"}};
            return {{"Ab", "etunimi", "=ip"}, {"Ab", "sukunimi", "=ip"}};
        }
    };
    Speller::setBackend(std::make_unique<Readings>());
    const velmo::Dictionary d = velmo::voikkoDictionary();
    EXPECT_EQ(d.members("ABCDEF"), std::vector<std::size_t>{3});
    EXPECT_FALSE(d.isNameOnly("ABCDEF"));
    EXPECT_TRUE(d.members("ABCD").empty());
    EXPECT_TRUE(d.isNameOnly("AB"));
    Speller::setBackend(nullptr);
}
