/*
 * Hands out offsets for row bytes and keeps count of them. append() fills the last page and opens
 * another through addPage() when the row does not fit; single() and adopt() drop every page and
 * start over with one. end_ adds up page capacities, not bytes written, so offsets skip the
 * unfilled tail of a page. used_ still includes the bytes that holes_ counts.
 */
#include "platform/rowstore/RowStoreArena.h"

#include "platform/rowstore/RowStoreKey.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace plat::rowstore {
namespace {

// Rows added one at a time go to pages of this size; a page never moves once written.
constexpr std::size_t kPageBytes = 64 * 1024;

} // namespace

std::uint64_t Arena::append(std::string_view text) {
    const std::size_t bytes = text.size();
    if (pages_.empty() || pages_.back().capacity - pages_.back().size < bytes)
        addPage(std::max(kPageBytes, bytes));
    Page& page = pages_.back();
    const std::uint64_t offset = page.base + page.size;
    if (!text.empty()) // an empty row may have no address
        std::memcpy(page.data + page.size, text.data(), text.size());
    page.size += bytes;
    used_ += bytes;
    return offset;
}

void Arena::release(std::uint64_t offset, std::size_t bytes) {
    Page& last = pages_.back();
    // Only the tail of the last page can shrink: with base 65536 and size 100, releasing 10 bytes
    // at 65626 gives 90 + 10 == 100, and size drops to 90.
    if (offset >= last.base && offset - last.base + bytes == last.size) {
        last.size -= bytes;
        used_ -= bytes;
    } else {
        holes_ += bytes;
    }
}

char* Arena::single(std::size_t bytes) {
    pages_.clear();
    pages_.shrink_to_fit();
    end_ = 0;
    pages_.reserve(1);
    addPage(bytes);
    pages_.back().size = bytes;
    used_ = bytes;
    holes_ = 0;
    return pages_.back().data;
}

const char* Arena::adopt(Bytes bytes, std::size_t unused) {
    // Checked before the old pages go, so that a refusal leaves the arena as it was.
    if (bytes.size() >= kOffsetLimit)
        throw std::length_error("list too large");
    pages_.clear();
    pages_.shrink_to_fit();
    pages_.reserve(1);
    Page page;
    page.adopted = std::move(bytes);
    page.data = page.adopted.data();
    page.size = page.capacity = page.adopted.size();
    end_ = page.capacity;
    pages_.push_back(std::move(page));
    used_ = pages_.back().size;
    holes_ = unused;
    return pages_.back().data;
}

std::size_t Arena::memoryBytes() const {
    std::size_t bytes = pages_.capacity() * sizeof(Page);
    for (const Page& page : pages_)
        bytes += page.capacity;
    return bytes;
}

void Arena::addPage(std::size_t capacity) {
    // Subtracting cannot wrap, since end_ stays below kOffsetLimit.
    if (kOffsetLimit - end_ <= capacity)
        throw std::length_error("list too large");
    Page page;
    page.base = end_;
    page.owned.reset(new char[capacity]);
    page.data = page.owned.get();
    page.capacity = capacity;
    pages_.push_back(std::move(page));
    end_ += capacity;
}

} // namespace plat::rowstore
