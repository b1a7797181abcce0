#pragma once
// How the row store lays out a row: an index entry of five bytes, the row's place in the arena.
// No key is kept: a comparison computes the row's key again, which the table of byte weights
// makes cheap. Internal to the row store.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace plat {

class RowCollator;

namespace rowstore {

// Where the arena holds a row's text and how long it is, in one word: the offset above the low
// 30 bits, the length in them. A length that does not fit reads kLongLength and is kept aside.
// The offsets are those an index entry holds.
constexpr int kLengthBits = 30;
constexpr std::uint64_t kLongLength = (std::uint64_t{1} << kLengthBits) - 1;
// Offsets below this fit beside the length.
constexpr std::uint64_t kOffsetLimit = std::uint64_t{1} << (64 - kLengthBits);

inline std::uint64_t packPlace(std::uint64_t offset, std::uint64_t length) {
    return offset << kLengthBits | (length < kLongLength ? length : kLongLength);
}
inline std::uint64_t placeOffset(std::uint64_t place) {
    return place >> kLengthBits;
}
// The length, or kLongLength for one kept aside.
inline std::uint32_t placeLength(std::uint64_t place) {
    return static_cast<std::uint32_t>(place & kLongLength);
}

// A row in the index, in five bytes: the row's offset in the arena (below kOffsetLimit) and its
// length, or kLongEntry for a row of that length or more, whose length the store keeps aside.
// Rows are a pair of words: nearly all fit in the six bits of length. The five bytes are the
// number offset << 6 | length, lowest byte first; "KUSTI POLKEE" (12 bytes) at offset 1000:
//   1000 << 6 | 12 = 0xFA0C  ->  bytes 0C FA 00 00 00
// A row of 63 bytes or more has 0x3F in the low six bits of its first byte.
constexpr int kEntryLengthBits = 6;
constexpr std::uint32_t kLongEntry = (1u << kEntryLengthBits) - 1;
static_assert(40 - kEntryLengthBits == 64 - kLengthBits, "an entry holds every offset a place does");

class Entry {
public:
    Entry() = default;
    Entry(std::uint64_t offset, std::uint32_t length) {
        const std::uint64_t v = offset << kEntryLengthBits | (length < kLongEntry ? length : kLongEntry);
        for (int i = 0; i < 5; ++i)
            bytes_[i] = static_cast<unsigned char>(v >> (8 * i));
    }
    std::uint64_t offset() const { return word() >> kEntryLengthBits; }
    // The length, or kLongEntry.
    std::uint32_t shortLength() const { return bytes_[0] & kLongEntry; }

private:
    std::uint64_t word() const {
        std::uint64_t v = 0;
        for (int i = 4; i >= 0; --i)
            v = v << 8 | bytes_[i];
        return v;
    }

    unsigned char bytes_[5] = {};
};
static_assert(sizeof(Entry) == 5);

// ICU sort keys end in a NUL and hold no other, so a key shorter than eight bytes is settled by
// its prefix alone: equal prefixes holding a NUL mean equal keys.
std::uint64_t keyPrefix(std::string_view key, std::size_t from = 0);
inline bool endsWithin(std::uint64_t prefix) {
    for (int i = 0; i < 8; ++i, prefix >>= 8)
        if ((prefix & 0xFF) == 0)
            return true;
    return false;
}

// The sort key of one row at a time, NUL included; short keys stay on the stack.
class KeyBuffer {
public:
    std::string_view compute(const RowCollator& collator, std::string_view row);

private:
    unsigned char* data() { return heap_.empty() ? stack_.data() : heap_.data(); }
    std::size_t capacity() const { return heap_.empty() ? stack_.size() : heap_.size(); }

    std::array<unsigned char, 512> stack_;
    std::vector<unsigned char> heap_;
};

// Orders two full keys whose first `from` bytes are known to be equal.
int compareKeysFrom(std::string_view a, std::string_view b, std::size_t from);

} // namespace rowstore
} // namespace plat
