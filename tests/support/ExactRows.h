#pragma once
// Rows found by their exact bytes, as the tests look for them: by walking every row, which the
// program never needs to do.

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {
class ListItems;
class RowStore;
} // namespace plat

namespace testing_support {

// The first row of items whose bytes are exactly text, or -1.
int indexOfExact(const plat::ListItems& items, const std::string& text);
// The first row of store at index >= from whose bytes are exactly text, or -1.
long long findExact(const plat::RowStore& store, std::string_view text, std::size_t from);

} // namespace testing_support
