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
    return PairSpace > 2 && PairRest > 1;
}

void SplitPair() {
    SpacePos = FirstSpace(Pair);
    Word1 = Copy(Pair, 1, SpacePos - 1);
    Word2 = Copy(Pair, SpacePos + 1, 30);
    Head1 = Copy(Word1, 1, 2);
    Tail1 = Copy(Word1, 3, 25);
    Head2 = Copy(Word2, 1, 2);
    Tail2 = Copy(Word2, 3, 25);
}

std::string Spoonerism() {
    return Head2 + Tail1 + " " + Head1 + Tail2;
}

} // namespace velmo
