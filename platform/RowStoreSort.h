#pragma once
// Sorting a whole list at once for the row store: keys computed and parts sorted on several
// threads, then one merge of all parts, also on several threads, that hands back its input as it
// reads it. Only the first sixteen bytes of each key are kept while sorting. Internal to the row
// store.

#include "platform/RowStorePagedArray.h"

#include <cstddef>
#include <cstdint>

namespace plat {

class Progress;
class RowCollator;

namespace rowstore {

// A row being sorted: its text in the arena and its key's first sixteen bytes.
struct SortRow {
    std::uint64_t prefix = 0; // key bytes 0-7, big-endian, zero past the key's end
    std::uint64_t next = 0;   // key bytes 8-15
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
    std::uint32_t hash = 0;
};

// rows: offset and length of every row, in the order they came, offsets ascending; text at
// offset is at bytes + offset. Returns them in list order: by key, rows that compare equal in
// the order they came, whatever the number of threads. progress, when given, hears how far the
// keying is (from `from` to `to`) and may stop it with plat::Cancelled.
PagedArray<SortRow> sortRows(const RowCollator& collator, const char* bytes, PagedArray<SortRow> rows,
                             Progress* progress, double from, double to);

} // namespace rowstore
} // namespace plat
