#pragma once
// The row store's index: its entries in list order, cut into blocks so that an insert moves at
// most one block (10 KB), not the whole index of a million rows. Internal to the row store.

#include "platform/rowstore/RowStoreKey.h"
#include "platform/rowstore/RowStoreSort.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace plat::rowstore {

class Index {
public:
    struct Position {
        std::size_t block = 0;
        std::size_t row = 0;
    };

    std::size_t size() const { return count_; }
    bool atEnd(Position p) const { return p.block == blocks_.size(); }
    const Entry& at(Position p) const { return blocks_[p.block].rows[p.row]; }
    std::size_t index(Position p) const { return atEnd(p) ? count_ : blocks_[p.block].first + p.row; }
    // 0 <= i < size().
    Position locate(std::size_t i) const;

    // The first position whose entry is not `before`; before holds for a leading part of the list.
    template <class Before> Position partition(const Before& before) const {
        const auto b = std::partition_point(blocks_.begin(), blocks_.end(),
                                            [&](const Block& k) { return before(k.rows.back()); });
        if (b == blocks_.end())
            return {blocks_.size(), 0};
        const auto r = std::partition_point(b->rows.begin(), b->rows.end(), before);
        return {static_cast<std::size_t>(b - blocks_.begin()), static_cast<std::size_t>(r - b->rows.begin())};
    }

    // Every block's entries in list order: visit(first, count).
    template <class Visit> void forEachRun(const Visit& visit) const {
        for (const Block& b : blocks_)
            visit(b.rows.data(), b.rows.size());
    }
    template <class Visit> void forEachMutable(const Visit& visit) {
        for (Block& b : blocks_)
            for (Entry& e : b.rows)
                visit(e);
    }

    void insert(Position p, const Entry& e);
    // Returns the entry taken out.
    Entry erase(Position p);
    // Makes rows, already in list order, the whole index, giving back their pages as it goes;
    // adds the rows too long for their entries to longRows as (offset, length).
    void assign(const PagedArray<SortRow>& rows, const Places& places,
                std::vector<std::pair<std::uint64_t, std::uint32_t>>& longRows);
    void clear();

    std::size_t memoryBytes() const;

private:
    struct Block {
        std::vector<Entry> rows; // never empty
        std::size_t first = 0;   // list index of rows[0]
    };

    void splitBlock(std::size_t b);

    std::vector<Block> blocks_;
    std::size_t count_ = 0;
};

} // namespace plat::rowstore
