#include "engine/Transform.h"

namespace velmo {

std::string Pair;
int SpacePos = 0;
std::string Word1, Word2, Head1, Tail1, Head2, Tail2;
int PairLength = 0, PairSpace = 0, PairRest = 0;

namespace {

// count characters of text from 1-based position pos; what runs past the end is cut.
std::string Copy(const std::string& text, int pos, int count) {
    if (pos < 1 || count <= 0 || static_cast<std::size_t>(pos) > text.size())
        return {};
    return text.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count));
}

bool Convertible(int space, int rest) {
    return space > 2 && rest > 1;
}

struct Split {
    int spacePos;
    std::string word1, word2, head1, tail1, head2, tail2;
};

Split SplitOf(const std::string& pair) {
    Split s;
    s.spacePos = FirstSpace(pair);
    s.word1 = Copy(pair, 1, s.spacePos - 1);
    s.word2 = Copy(pair, s.spacePos + 1, 30);
    s.head1 = Copy(s.word1, 1, 2);
    s.tail1 = Copy(s.word1, 3, 25);
    s.head2 = Copy(s.word2, 1, 2);
    s.tail2 = Copy(s.word2, 3, 25);
    return s;
}

} // namespace

int FirstSpace(const std::string& text) {
    auto at = text.find(' ');
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

void CountPair() {
    PairLength = static_cast<int>(Pair.size());
    PairSpace = FirstSpace(Pair);
    PairRest = PairLength - PairSpace;
}

bool IsConvertiblePair() {
    return Convertible(PairSpace, PairRest);
}

void SplitPair() {
    Split s = SplitOf(Pair);
    SpacePos = s.spacePos;
    Word1 = std::move(s.word1);
    Word2 = std::move(s.word2);
    Head1 = std::move(s.head1);
    Tail1 = std::move(s.tail1);
    Head2 = std::move(s.head2);
    Tail2 = std::move(s.tail2);
}

std::string Spoonerism() {
    return Head2 + Tail1 + " " + Head1 + Tail2;
}

std::string SpoonerismOf(const std::string& text) {
    const int space = FirstSpace(text);
    const int rest = static_cast<int>(text.size()) - space;
    if (!Convertible(space, rest))
        return {};
    const Split s = SplitOf(text);
    return s.head2 + s.tail1 + " " + s.head1 + s.tail2;
}

} // namespace velmo
