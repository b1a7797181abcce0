/*
 * Computes sort keys and splits them into a number and a remaining string, so that comparing the
 * two in turn gives the order of the whole keys.
 */
#include "platform/RowStoreKey.h"

#include "platform/RowCollator.h"

#include <cstring>

namespace plat::rowstore {

std::uint32_t hashBytes(std::string_view text) {
    std::uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

SplitKey splitKey(std::string_view key) {
    SplitKey split;
    // The first byte ends up highest, so numeric order is byte order: the key 41 42 00 becomes
    // 0x4142000000000000.
    for (std::size_t i = 0; i < kPrefixBytes; ++i)
        split.prefix = split.prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    split.tail = key.size() > kPrefixBytes ? key.substr(kPrefixBytes) : std::string_view("", 1);
    return split;
}

int compareKeys(std::uint64_t prefixA, const char* tailA, std::uint64_t prefixB, const char* tailB) {
    if (prefixA != prefixB)
        return prefixA < prefixB ? -1 : 1;
    return std::strcmp(tailA, tailB);
}

std::string_view KeyBuffer::compute(const RowCollator& collator, std::string_view row) {
    std::size_t length = collator.sortKey(row, data(), capacity());
    // A length over the capacity means the key did not fit. The larger buffer is kept for later
    // rows, and each call overwrites the key returned before.
    if (length > capacity()) {
        heap_.resize(length);
        length = collator.sortKey(row, heap_.data(), heap_.size());
    }
    return {reinterpret_cast<const char*>(data()), length};
}

} // namespace plat::rowstore
