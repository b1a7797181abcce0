/*
 * Splits a text at its first space, judges whether both sides are long enough, and joins the
 * swapped pieces only for a pair that passes.
 */
#include "engine/Transform.h"

namespace velmo {

namespace {

// count characters of text from 1-based position pos; what runs past the end is cut.
std::string Copy(const std::string& text, int pos, int count) {
    // Tested before the cast below: pos 0 would wrap to a huge offset and make substr throw.
    if (pos < 1 || count <= 0 || static_cast<std::size_t>(pos) > text.size())
        return {};
    return text.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count));
}

} // namespace

int FirstSpace(const std::string& text) {
    auto at = text.find(' ');
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

PairSplit SplitPair(const std::string& pair) {
    PairSplit s;
    s.spacePos = FirstSpace(pair);
    s.rest = static_cast<int>(pair.size()) - s.spacePos;
    // "A KISSA" has spacePos 2, a single letter before the space, and fails here.
    s.verdict = s.spacePos <= 2 ? PairVerdict::TooShortFirst
                : s.rest <= 1   ? PairVerdict::TooShortSecond
                                : PairVerdict::Convertible;
    // Without a space the count is -1, so word1 is empty and word2 starts at the text's first
    // character.
    s.word1 = Copy(pair, 1, s.spacePos - 1);
    s.word2 = Copy(pair, s.spacePos + 1, 30);
    s.head1 = Copy(s.word1, 1, 2);
    s.tail1 = Copy(s.word1, 3, 25);
    s.head2 = Copy(s.word2, 1, 2);
    // Two letters of head and 25 of tail: at most 27 of word2's 30 characters reach the result.
    s.tail2 = Copy(s.word2, 3, 25);
    return s;
}

std::string SpoonerismOf(const std::string& text) {
    const PairSplit s = SplitPair(text);
    return s.convertible() ? s.spoonerism() : std::string();
}

} // namespace velmo
