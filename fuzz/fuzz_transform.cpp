// The word-pair transform against its properties: the counts, the pieces as the split defines
// them, the length, and converting twice giving the pair back where nothing is dropped.

#include "engine/Transform.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// Positions are 1-based; a request past the end takes what there is.
std::string sub(const std::string& s, std::size_t from1, std::size_t count) {
    if (from1 < 1 || from1 > s.size())
        return {};
    return s.substr(from1 - 1, count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const velmo::PairSplit split = velmo::SplitPair(text);
    const std::size_t space = text.find(' ');
    const int s = space == std::string::npos ? 0 : static_cast<int>(space) + 1;
    const int rest = static_cast<int>(text.size()) - s;
    if (split.spacePos != s || split.rest != rest || velmo::FirstSpace(text) != s)
        __builtin_trap();
    const velmo::PairVerdict verdict = s <= 2      ? velmo::PairVerdict::TooShortFirst
                                       : rest <= 1 ? velmo::PairVerdict::TooShortSecond
                                                   : velmo::PairVerdict::Convertible;
    if (split.verdict != verdict || split.convertible() != (s >= 3 && rest >= 2))
        __builtin_trap();
    if (!split.convertible()) {
        if (!velmo::SpoonerismOf(text).empty())
            __builtin_trap();
        return 0;
    }

    const auto sp = static_cast<std::size_t>(s);
    if (split.word1 != sub(text, 1, sp - 1) || split.word2 != sub(text, sp + 1, 30) ||
        split.head1 != sub(split.word1, 1, 2) || split.tail1 != sub(split.word1, 3, 25) ||
        split.head2 != sub(split.word2, 1, 2) || split.tail2 != sub(split.word2, 3, 25))
        __builtin_trap();
    if (split.head1.size() != 2 || split.head2.size() != 2)
        __builtin_trap();
    const std::string once = split.spoonerism();
    if (once != split.head2 + split.tail1 + " " + split.head1 + split.tail2 || once.size() > text.size() ||
        velmo::SpoonerismOf(text) != once)
        __builtin_trap();

    // One space and words of 2 to 27 characters: nothing is lost, and twice is the pair again.
    const std::size_t word2 = text.size() - sp;
    const bool whole =
        std::count(text.begin(), text.end(), ' ') == 1 && sp - 1 <= 27 && word2 >= 2 && word2 <= 27;
    if (whole) {
        if (once.size() != text.size() || velmo::FirstSpace(once) != s)
            __builtin_trap();
        const velmo::PairSplit again = velmo::SplitPair(once);
        if (!again.convertible() || again.spoonerism() != text)
            __builtin_trap();
    }
    return 0;
}
