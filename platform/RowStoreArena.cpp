/*
 * Stores row bytes in pages and hands out offsets that stay valid while pages are added. Rows are
 * written at the end of the last page; released bytes are either taken back from there or only
 * counted as holes, which remain part of the used total.
 */
#include "platform/RowStoreArena.h"

#include <algorithm>
#include <cstring>

namespace plat::rowstore {
namespace {

// Rows added one at a time go to pages of this size; a page never moves once written.
constexpr std::size_t kPageBytes = 64 * 1024;

} // namespace

std::uint64_t Arena::append(std::string_view text, std::string_view tail) {
    const std::size_t bytes = text.size() + tail.size();
    // A row is never split: what is left of the old page stays empty, and a row over 64 KiB gets a
    // page of its own size.
    if (pages_.empty() || pages_.back().capacity - pages_.back().size < bytes)
        addPage(std::max(kPageBytes, bytes));
    Page& page = pages_.back();
    // The second page with 100 bytes filled gives 1 << 40 | 100.
    const std::uint64_t offset = std::uint64_t{pages_.size() - 1} << kPageShift | page.size;
    if (!text.empty()) // an empty row may have no address
        std::memcpy(page.data.get() + page.size, text.data(), text.size());
    std::memcpy(page.data.get() + page.size + text.size(), tail.data(), tail.size());
    page.size += bytes;
    used_ += bytes;
    return offset;
}

void Arena::release(std::uint64_t offset, std::size_t bytes) {
    Page& last = pages_.back();
    if ((offset >> kPageShift) == pages_.size() - 1 && (offset & kPositionMask) + bytes == last.size) {
        last.size -= bytes;
        used_ -= bytes;
    } else {
        holes_ += bytes;
    }
}

char* Arena::single(std::size_t bytes) {
    // Frees the old pages, so rows still wanted must be copied from another arena.
    pages_.clear();
    pages_.shrink_to_fit();
    pages_.reserve(1);
    addPage(bytes);
    pages_.back().size = bytes;
    used_ = bytes;
    holes_ = 0;
    return pages_.back().data.get();
}

std::size_t Arena::memoryBytes() const {
    std::size_t bytes = pages_.capacity() * sizeof(Page);
    for (const Page& page : pages_)
        bytes += page.capacity;
    return bytes;
}

void Arena::addPage(std::size_t capacity) {
    pages_.push_back(Page{std::unique_ptr<char[]>(new char[capacity]), 0, capacity});
}

} // namespace plat::rowstore
