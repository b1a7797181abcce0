#pragma once
// Sorting a whole list at once for the row store: keys computed on several threads, the rows
// dealt into buckets by their first two key bytes, and each bucket sorted by a thread that is free,
// by its key bytes in turn. Only the first sixteen bytes of each key are kept while sorting; the
// rows they do not settle are settled by whole keys afterwards. Internal to the row store.

#include "platform/rowstore/RowStoreKey.h"
#include "platform/rowstore/RowStorePagedArray.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace plat {

class Progress;
class RowCollator;

namespace rowstore {

// A row being sorted: its key's first sixteen bytes and where its text lies.
struct SortRow {
    std::uint64_t prefix = 0; // key bytes 0-7, big-endian, zero past the key's end
    std::uint64_t next = 0;   // key bytes 8-15
    std::uint64_t place = 0;  // see Places
};

// Offset and length of a row's text in one word, so that a row being sorted takes 24 bytes; the
// few lengths that do not fit are kept aside.
class Places {
public:
    // Rows must come in ascending offsets.
    std::uint64_t place(std::uint64_t offset, std::uint32_t length);
    static std::uint64_t offset(std::uint64_t place) { return placeOffset(place); }
    std::uint32_t length(std::uint64_t place) const {
        const std::uint32_t length = placeLength(place);
        return length != kLongLength ? length : longLength(offset(place));
    }
    // Adds the long rows of later, whose offsets all lie after these.
    void append(const Places& later) { long_.insert(long_.end(), later.long_.begin(), later.long_.end()); }
    // The rows whose lengths are kept aside: (offset, length), by offset.
    const std::vector<std::pair<std::uint64_t, std::uint32_t>>& longRows() const { return long_; }

private:
    std::uint32_t longLength(std::uint64_t offset) const;

    std::vector<std::pair<std::uint64_t, std::uint32_t>> long_; // by offset
};

// rows: the place of every row, in the order they came; text at offset is at bytes + offset. Returns them in
// list order: by key, rows that compare equal in the order they came, whatever the number of threads.
// progress, when given, hears how far the keying is (from `from` to `to`) and may stop it with
// plat::Cancelled.
PagedArray<SortRow> sortRows(const RowCollator& collator, const char* bytes, const Places& places,
                             PagedArray<SortRow> rows, Progress* progress, double from, double to);

} // namespace rowstore
} // namespace plat
