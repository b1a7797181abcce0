#include "platform/rowstore/RowStoreArena.h"

#include <algorithm>
#include <cstring>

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
    const std::uint64_t offset = std::uint64_t{pages_.size() - 1} << kPageShift | page.size;
    if (!text.empty()) // an empty row may have no address
        std::memcpy(page.data + page.size, text.data(), text.size());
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
    pages_.clear();
    pages_.shrink_to_fit();
    pages_.reserve(1);
    addPage(bytes);
    pages_.back().size = bytes;
    used_ = bytes;
    holes_ = 0;
    return pages_.back().data;
}

const char* Arena::adopt(std::string bytes, std::size_t unused) {
    pages_.clear();
    pages_.shrink_to_fit();
    pages_.reserve(1);
    Page page;
    page.adopted = std::make_unique<std::string>(std::move(bytes));
    page.data = page.adopted->data();
    page.size = page.capacity = page.adopted->size();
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
    Page page;
    page.owned.reset(new char[capacity]);
    page.data = page.owned.get();
    page.capacity = capacity;
    pages_.push_back(std::move(page));
}

} // namespace plat::rowstore
