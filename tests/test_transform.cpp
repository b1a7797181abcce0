// The word-pair transform on its own, without any widget.

#include "engine/Transform.h"

#include <gtest/gtest.h>

using namespace velmo;

namespace {

std::string convert(const std::string& pair) {
    const PairSplit split = SplitPair(pair);
    if (!split.convertible())
        return "<none>";
    return split.spoonerism();
}

std::string letters(char first, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>(first + i % 26));
    return s;
}

} // namespace

TEST(Transform, ConvertsPairs) {
    struct Case {
        std::string pair, expected;
    };
    const std::vector<Case> cases = {
        {"KUSTI POLKEE", "POSTI KULKEE"},
        {"POSTI KULKEE", "KUSTI POLKEE"},
        {"K\xC4SI P\xD6LL\xD6", "P\xD6SI K\xC4LL\xD6"}, // Ä and Ö are one character each
        {"AB CD", "CD AB"},
        {"KUKKA KUMMI", "KUKKA KUMMI"},
        {"KUSTI_K POLKEE", "POSTI_K KULKEE"},
        {"AB CD EF", "CD AB EF"}, // a further space belongs to the second word
        {"ABC DE", "DEC AB"},
        {"KUSTI", "<none>"},         // no space
        {"A POLKEE", "<none>"},      // one letter before the space
        {" KUSTI POLKEE", "<none>"}, // space first
        {"KUSTI P", "<none>"},       // one character after the space
        {"KUSTI ", "<none>"},
        {"", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert(c.pair), c.expected) << c.pair;
}

TEST(Transform, LongWordsLoseTheirEnds) {
    // Each word gives at most 2 + 25 characters; the second is cut at 30 before its tail is.
    const std::string first = letters('A', 30), second = letters('A', 40);
    const std::string out = convert(first + " " + second);
    const auto space = out.find(' ');
    EXPECT_EQ(space, 27u);
    EXPECT_EQ(out.substr(0, 27), second.substr(0, 2) + first.substr(2, 25));
    EXPECT_EQ(out.substr(28), first.substr(0, 2) + second.substr(2, 25));
}

TEST(Transform, SplitStateOfAPair) {
    const PairSplit s = SplitPair("KUSTI POLKEE");
    EXPECT_EQ(s.spacePos, 6);
    EXPECT_EQ(s.word1, "KUSTI");
    EXPECT_EQ(s.word2, "POLKEE");
    EXPECT_EQ(s.head1, "KU");
    EXPECT_EQ(s.tail1, "STI");
    EXPECT_EQ(s.head2, "PO");
    EXPECT_EQ(s.tail2, "LKEE");
}

TEST(Transform, RoundTripWithinBounds) {
    // One space and words of 2 to 27 characters: converting twice gives the pair back.
    for (int n1 : {2, 3, 27})
        for (int n2 : {2, 5, 27}) {
            const std::string pair = letters('A', n1) + " " + letters('C', n2);
            const std::string once = convert(pair);
            EXPECT_EQ(once.size(), pair.size());
            EXPECT_EQ(convert(once), pair) << pair;
        }
}
