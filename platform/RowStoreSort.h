#pragma once
// Sorting a whole list at once for the row store: keys computed and runs sorted on several
// threads, the runs merged, the bytes laid out in list order. Internal to the row store.

#include "platform/RowStoreArena.h"
#include "platform/RowStoreKey.h"

#include <string_view>
#include <vector>

namespace plat {

class RowCollator;

namespace rowstore {

struct SortedRows {
    std::vector<Entry> entries; // in list order
    Arena arena;                // a single page, in list order
};

// Rows that compare equal keep their given order. The order is total (ties go by input order),
// so the result does not depend on the number of threads.
SortedRows sortRows(const RowCollator& collator, const std::vector<std::string_view>& rows);

} // namespace rowstore
} // namespace plat
