#pragma once
// The bytes of the row store's rows, in pages. Adding never copies what is already held; an
// opened file's bytes become a page as they are, and a compaction writes a single page of
// exactly the size needed. Offsets run on from page to page, so that one needs only 34 bits.
// Internal to the row store.

#include "platform/base/Bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::rowstore {

class Arena {
public:
    const char* at(std::uint64_t offset) const {
        // An opened list is the first page; rows added later lie in pages after it.
        if (pages_.size() == 1 || offset < pages_[1].base)
            return pages_[0].data + offset;
        const auto after = std::upper_bound(pages_.begin() + 2, pages_.end(), offset,
                                            [](std::uint64_t o, const Page& p) { return o < p.base; });
        return after[-1].data + (offset - after[-1].base);
    }

    // Returns the offset of the copy of text; throws std::length_error past the offsets there are.
    std::uint64_t append(std::string_view text);
    // The last row written is taken back at once (an add undone); others leave a hole.
    void release(std::uint64_t offset, std::size_t bytes);
    // Makes the arena one page of exactly `bytes`, all counted as used, for the caller to fill.
    // Offsets into that page are plain positions.
    char* single(std::size_t bytes);
    // Makes the arena the one page `bytes`, of which `unused` are no row's; returns its start.
    const char* adopt(Bytes bytes, std::size_t unused);

    std::size_t used() const { return used_; }
    std::size_t holes() const { return holes_; }
    std::size_t memoryBytes() const;

private:
    struct Page {
        std::uint64_t base = 0; // the offset of data[0]
        std::unique_ptr<char[]> owned;
        Bytes adopted;
        char* data = nullptr;
        std::size_t size = 0;
        std::size_t capacity = 0;
    };

    void addPage(std::size_t capacity);

    std::vector<Page> pages_;
    std::uint64_t end_ = 0; // the base of the next page
    std::size_t used_ = 0;
    std::size_t holes_ = 0;
};

} // namespace plat::rowstore
