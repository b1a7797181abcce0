#pragma once
// How the row store lays out a row and its sort key: an index entry holding the first bytes of
// the key, and the rest of the key after the row's text in the arena. Internal to the row store.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace plat {

class RowCollator;

namespace rowstore {

constexpr std::size_t kPrefixBytes = 8;

// One row in list order. The arena holds the row's text at offset, followed by its sort key
// less the first eight bytes: those are kept here, so most comparisons never leave the index.
struct Entry {
    std::uint64_t offset = 0; // where the arena holds the row
    std::uint32_t length = 0;
    std::uint32_t hash = 0;   // of the text: the exact search reads the arena only on a match
    std::uint64_t prefix = 0; // big-endian, zero past the key's end
};

std::uint32_t hashBytes(std::string_view text);

// A sort key as the store keeps it.
struct SplitKey {
    std::uint64_t prefix = 0;
    std::string_view tail; // NUL included
};

// key: NUL included. ICU keys hold no other NUL, so a key that ends inside the prefix leaves
// an empty tail and equal prefixes with empty tails mean equal keys.
SplitKey splitKey(std::string_view key);

int compareKeys(std::uint64_t prefixA, const char* tailA, std::uint64_t prefixB, const char* tailB);

// The sort key of one row at a time; short keys stay on the stack.
class KeyBuffer {
public:
    std::string_view compute(const RowCollator& collator, std::string_view row);

private:
    unsigned char* data() { return heap_.empty() ? stack_.data() : heap_.data(); }
    std::size_t capacity() const { return heap_.empty() ? stack_.size() : heap_.size(); }

    std::array<unsigned char, 512> stack_;
    std::vector<unsigned char> heap_;
};

} // namespace rowstore
} // namespace plat
