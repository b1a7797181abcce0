/*
 * Walks the rows upwards and compares them whole, so case and trailing spaces count and the lowest
 * match wins.
 */
#include "support/ExactRows.h"

#include "platform/ListBox.h"
#include "platform/rowstore/RowStore.h"

namespace testing_support {

int indexOfExact(const plat::ListItems& items, const std::string& text) {
    for (int i = 0; i < items.Count(); ++i)
        if (items[i] == text)
            return i;
    return -1;
}

// A from at or past the end gives -1.
long long findExact(const plat::RowStore& store, std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < store.size(); ++i)
        if (store.row(i) == text)
            return static_cast<long long>(i);
    return -1;
}

} // namespace testing_support
