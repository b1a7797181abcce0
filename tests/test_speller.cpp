// The word check against the installed Voikko and its Finnish dictionary.

#include "platform/speller/Speller.h"

#include <gtest/gtest.h>

using plat::Speller;

TEST(Speller, AcceptsFinnishWordsAsTheEntryHoldsThem) {
    ASSERT_TRUE(Speller::available()) << "voikko-fi is not installed";
    // Upper case as typed; \xC4 is Ä, \xD6 is Ö.
    for (const char* word : {"HAAMU", "KONTTI", "IK\xC4V\xC4", "P\xD6LJ\xC4", "LIUTA", "HELSINKI", "kala"})
        EXPECT_TRUE(Speller::accepts(word)) << word;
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
