#pragma once
// How the row store lays out a row: an index entry with the row's place in the arena and the
// first eight bytes of its sort key. The rest of the key is not kept; the rare comparison that
// the first bytes do not settle computes it again. Internal to the row store.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace plat {

class RowCollator;

namespace rowstore {

struct Entry {
    std::uint64_t offset = 0; // where the arena holds the row's text
    std::uint32_t length = 0;
    std::uint64_t prefix = 0; // the key's first bytes, big-endian, zero past the key's end
};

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
