#pragma once
// A list file's bytes made from rows, for tests, benchmarks and fuzzers: Save itself writes the
// list's own joined rows (velmo::saveListFile). Header only, so that the fuzzers and benchmarks
// can take it without the test libraries.

#include <concepts>
#include <cstddef>
#include <ranges>
#include <string>
#include <string_view>

namespace testing_support {

// Rows that a list holds: std::vector<std::string_view>, of std::string, ...
template <class R>
concept RowRange =
    std::ranges::input_range<R> && std::convertible_to<std::ranges::range_reference_t<R>, std::string_view>;

// The file's bytes for rows handed out in list order: forEachRow(visit) calls visit(row) for
// every row, as a string_view. It is called twice, once to size the result.
template <class ForEachRow> std::string serializeRowsInOrder(ForEachRow&& forEachRow) {
    std::size_t total = 0;
    forEachRow([&total](std::string_view row) { total += row.size() + 2; });
    std::string out;
    out.reserve(total);
    forEachRow([&out](std::string_view row) {
        out.append(row);
        out.append("\r\n", 2);
    });
    return out;
}

// Every row followed by CR LF: no header, nothing after the last CR LF.
template <RowRange Rows> std::string serializeListFile(const Rows& rows) {
    return serializeRowsInOrder([&rows](const auto& visit) {
        for (const auto& row : rows)
            visit(std::string_view(row));
    });
}

} // namespace testing_support
