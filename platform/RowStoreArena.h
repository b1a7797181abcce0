#pragma once
// The bytes of the row store's rows, in pages. Adding never copies what is already held; a
// whole list or a compaction is written into a single page of exactly the size needed.
// Internal to the row store.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace plat::rowstore {

class Arena {
public:
    const char* at(std::uint64_t offset) const {
        return pages_[offset >> kPageShift].data.get() + (offset & kPositionMask);
    }

    // Writes text then tail; returns the offset of text.
    std::uint64_t append(std::string_view text, std::string_view tail);
    // The last row written is taken back at once (an add undone); others leave a hole.
    void release(std::uint64_t offset, std::size_t bytes);
    // Makes the arena one page of exactly `bytes`, all counted as used, for the caller to fill.
    // Offsets into that page are plain positions.
    char* single(std::size_t bytes);

    std::size_t used() const { return used_; }
    std::size_t holes() const { return holes_; }
    std::size_t memoryBytes() const;

private:
    // An offset is page << kPageShift | position in the page.
    static constexpr int kPageShift = 40;
    static constexpr std::uint64_t kPositionMask = (std::uint64_t{1} << kPageShift) - 1;

    struct Page {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
        std::size_t capacity = 0;
    };

    void addPage(std::size_t capacity);

    std::vector<Page> pages_;
    std::size_t used_ = 0;
    std::size_t holes_ = 0;
};

} // namespace plat::rowstore
