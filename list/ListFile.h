#pragma once
// The list file: rows of Windows-1252 text, each ended by CR LF; parsing, writing out, and the
// all-or-nothing reading and saving of a whole file.

#include <concepts>
#include <cstddef>
#include <cstring>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velmo {

// The rows of a file's bytes, as views into bytes. A line ends at CR, LF or the pair CR LF; the
// first NUL ends the text. A last line without a terminator counts, a terminator at the very
// end adds no empty row. Rows are kept exactly as they are.
std::vector<std::string_view> parseListFile(std::string_view bytes);

// Something that gives row i as a std::string_view (or as something that converts to one).
template <class F>
concept RowSource = std::convertible_to<std::invoke_result_t<F&, std::size_t>, std::string_view>;

// Rows that a list holds: std::vector<std::string_view>, of std::string, ...
template <class R>
concept RowRange = std::ranges::random_access_range<R> && std::ranges::sized_range<R> &&
    std::convertible_to<std::ranges::range_reference_t<R>, std::string_view>;

// count rows, row i given by rowAt(i), each followed by CR LF. rowAt is called twice for each
// row, once to size the result.
template <RowSource RowAt> std::string serializeListFile(std::size_t count, RowAt&& rowAt) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i)
        total += std::string_view(rowAt(i)).size() + 2;
    std::string out;
    out.reserve(total);
    for (std::size_t i = 0; i < count; ++i) {
        out.append(std::string_view(rowAt(i)));
        out.append("\r\n", 2);
    }
    return out;
}

template <RowRange Rows> std::string serializeListFile(const Rows& rows) {
    return serializeListFile(std::ranges::size(rows), [&rows](std::size_t i) -> std::string_view {
        return std::ranges::begin(rows)[static_cast<std::ranges::range_difference_t<Rows>>(i)];
    });
}

// The whole content of the file at path (Windows-1252). Throws plat::Exception: "Cannot open file
// <path>" (missing, not a regular file, not readable), "Cannot read file <path>", "Out of memory".
std::string readListFileBytes(const std::string& path);

// Replaces the file at path by bytes, through a temporary file renamed over it, so that on any
// failure the old file stays as it was; an existing file keeps its permissions. Throws
// plat::Exception: "Cannot create file <path>" (a directory, a file nobody may write, a folder
// that is missing or refuses new files), "Stream write error" (the write or the final rename
// failed, e.g. a full disk).
void writeListFileBytes(const std::string& path, std::string_view bytes);

} // namespace velmo
