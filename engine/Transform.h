#pragma once
// The word-pair transform: the first two letters of the two words change places
// (KUSTI POLKEE -> POSTI KULKEE). A pure function of the text; no widget, no state.

#include <string>

namespace velmo {

// 1-based position of the first space of text; 0 when there is none.
int FirstSpace(const std::string& text);

// What a text is as a pair. The first word must have at least two characters and so must what
// follows the first space; the first test comes first, so a text without a space is TooShortFirst
// whatever its length.
enum class PairVerdict { TooShortFirst, TooShortSecond, Convertible };

// The split of a text into words, heads and tails, with its verdict. Each piece takes what there
// is: the second word is at most 30 characters of what follows the first space, each tail at most
// 25 characters from the word's third on.
struct PairSplit {
    int spacePos = 0; // the first space's 1-based position, 0 when none
    int rest = 0;     // characters after that space, further spaces included
    PairVerdict verdict = PairVerdict::TooShortFirst;
    std::string word1, word2, head1, tail1, head2, tail2;

    bool convertible() const { return verdict == PairVerdict::Convertible; }
    // head2 + tail1 + " " + head1 + tail2: meaningful for a convertible pair.
    std::string spoonerism() const { return head2 + tail1 + " " + head1 + tail2; }
};

PairSplit SplitPair(const std::string& pair);

// The spoonerism of text; empty when text is not a convertible pair.
std::string SpoonerismOf(const std::string& text);

} // namespace velmo
