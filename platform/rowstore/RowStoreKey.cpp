/*
 * Computes a row's sort key into a reusable buffer, packs eight key bytes into an integer that
 * orders as they do, and compares whole keys.
 */
#include "platform/rowstore/RowStoreKey.h"

#include "platform/rowstore/RowCollator.h"

#include <cstring>

namespace plat::rowstore {

std::uint64_t keyPrefix(std::string_view key, std::size_t from) {
    std::uint64_t prefix = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        prefix = prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

std::string_view KeyBuffer::compute(const RowCollator& collator, std::string_view row) {
    std::size_t length = collator.sortKey(row, data(), capacity());
    if (length > capacity()) {
        // Later rows use this larger buffer too; the returned view lasts until the next compute().
        heap_.resize(length);
        length = collator.sortKey(row, heap_.data(), heap_.size());
    }
    return {reinterpret_cast<const char*>(data()), length};
}

int compareKeysFrom(std::string_view a, std::string_view b, std::size_t from) {
    // Neither key may be empty: one shorter than from starts at its closing NUL.
    return std::strcmp(a.data() + std::min(from, a.size() - 1), b.data() + std::min(from, b.size() - 1));
}

} // namespace plat::rowstore
