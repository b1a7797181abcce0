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
    velmo::Pair = text;
    velmo::CountPair();
    const std::size_t space = text.find(' ');
    const int s = space == std::string::npos ? 0 : static_cast<int>(space) + 1;
    if (velmo::PairLength != static_cast<int>(text.size()) || velmo::PairSpace != s ||
        velmo::PairRest != velmo::PairLength - s || velmo::FirstSpace(text) != s)
        __builtin_trap();
    const bool convertible = s >= 3 && velmo::PairRest >= 2;
    if (velmo::IsConvertiblePair() != convertible)
        __builtin_trap();
    if (!convertible)
        return 0;

    velmo::SplitPair();
    const auto sp = static_cast<std::size_t>(s);
    if (velmo::SpacePos != s || velmo::Word1 != sub(text, 1, sp - 1) ||
        velmo::Word2 != sub(text, sp + 1, 30) || velmo::Head1 != sub(velmo::Word1, 1, 2) ||
        velmo::Tail1 != sub(velmo::Word1, 3, 25) || velmo::Head2 != sub(velmo::Word2, 1, 2) ||
        velmo::Tail2 != sub(velmo::Word2, 3, 25))
        __builtin_trap();
    if (velmo::Head1.size() != 2 || velmo::Head2.size() != 2)
        __builtin_trap();
    const std::string once = velmo::Spoonerism();
    if (once != velmo::Head2 + velmo::Tail1 + " " + velmo::Head1 + velmo::Tail2 || once.size() > text.size())
        __builtin_trap();

    // One space and words of 2 to 27 characters: nothing is lost, and twice is the pair again.
    const std::size_t word2 = text.size() - sp;
    const bool whole =
        std::count(text.begin(), text.end(), ' ') == 1 && sp - 1 <= 27 && word2 >= 2 && word2 <= 27;
    if (whole) {
        if (once.size() != text.size() || velmo::FirstSpace(once) != s)
            __builtin_trap();
        velmo::Pair = once;
        velmo::CountPair();
        if (!velmo::IsConvertiblePair())
            __builtin_trap();
        velmo::SplitPair();
        if (velmo::Spoonerism() != text)
            __builtin_trap();
    }
    return 0;
}
