/*
 * Keeps the entries in blocks of at most 2048 rows, each knowing the list index of its first row,
 * so that a row is found by binary search over the blocks. insert() and erase() change one block
 * and then shift first in the later ones; neither leaves a block empty, since partition() reads
 * the last entry of each block it probes. Positions go stale with either call. assign() builds a
 * new set of blocks on several threads and puts it in place at the end.
 */
#include "platform/rowstore/RowStoreIndex.h"

#include "platform/rowstore/RowStoreParallel.h"

#include <utility>

namespace plat::rowstore {
namespace {

constexpr std::size_t kBlockRows = 2048;
// Rows read before they are given back: each give-back stops every thread for a moment.
constexpr std::size_t kGiveBack = 64 * 1024;

} // namespace

Index::Position Index::locate(std::size_t i) const {
    // Finds the first block that begins past i; the one before it holds the row. With blocks
    // beginning at 0, 2048 and 4096, i = 3000 gives block 1, row 952.
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), i,
                                        [](std::size_t i, const Block& b) { return i < b.first; });
    const auto b = static_cast<std::size_t>(after - blocks_.begin()) - 1;
    return {b, i - blocks_[b].first};
}

void Index::insert(Position p, const Entry& e) {
    if (blocks_.empty()) {
        blocks_.emplace_back();
        p = {0, 0};
    } else if (p.block == blocks_.size()) {
        // partition() answers one block past the last for the end of the list; the row then joins
        // the last block.
        p = {blocks_.size() - 1, blocks_.back().rows.size()};
    }
    if (blocks_[p.block].rows.size() == kBlockRows) {
        splitBlock(p.block);
        // Row 1500 of a full block becomes row 476 of the upper half; row 1024 stays, as the end
        // of the lower one.
        if (p.row > kBlockRows / 2) {
            ++p.block;
            p.row -= kBlockRows / 2;
        }
    }
    // Taken only now, as splitBlock() may move the blocks.
    std::vector<Entry>& rows = blocks_[p.block].rows;
    if (rows.size() == rows.capacity()) // grow by an eighth: the slack counts against the memory
        rows.reserve(std::min(kBlockRows, rows.size() + rows.size() / 8 + 8));
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(p.row), e);
    for (std::size_t b = p.block + 1; b < blocks_.size(); ++b)
        ++blocks_[b].first;
    ++count_;
}

// Two halves, each held at exactly its size.
void Index::splitBlock(std::size_t b) {
    std::vector<Entry>& rows = blocks_[b].rows;
    const auto middle = rows.begin() + static_cast<std::ptrdiff_t>(rows.size() / 2);
    Block upper{std::vector<Entry>(middle, rows.end()), blocks_[b].first + rows.size() / 2};
    std::vector<Entry>(rows.begin(), middle).swap(rows);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
}

Entry Index::erase(Position p) {
    std::vector<Entry>& rows = blocks_[p.block].rows;
    const Entry e = rows[p.row];
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(p.row));
    std::size_t next = p.block + 1;
    if (rows.empty()) {
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(p.block));
        // The following block has moved into the gap, so the shift starts there.
        next = p.block;
    } else if (rows.capacity() >= 2 * rows.size() + 16) {
        std::vector<Entry>(rows).swap(rows);
    }
    for (std::size_t b = next; b < blocks_.size(); ++b)
        --blocks_[b].first;
    --count_;
    return e;
}

void Index::assign(const PagedArray<SortRow>& rows, const Places& places,
                   std::vector<std::pair<std::uint64_t, std::uint32_t>>& longRows) {
    const std::size_t n = rows.size();
    std::vector<Block> blocks((n + kBlockRows - 1) / kBlockRows);
    // One thread for each 64 blocks: a million rows make 489 blocks and at most 7 threads.
    const std::size_t threads = std::clamp<std::size_t>(blocks.size() / 64, 1, usableCores());
    std::vector<std::vector<std::pair<std::uint64_t, std::uint32_t>>> longOf(threads);
    // The blocks' memory comes from this thread: a thread that allocates gets a heap of its own,
    // whose growth holds up every other thread's first touch of fresh memory.
    for (std::size_t b = 0; b < blocks.size(); ++b)
        blocks[b].rows.reserve(std::min(n, (b + 1) * kBlockRows) - b * kBlockRows);
    runParallel(threads, [&](std::size_t t) {
        const std::size_t begin = blocks.size() * t / threads;
        const std::size_t end = blocks.size() * (t + 1) / threads;
        std::size_t given = begin * kBlockRows;
        for (std::size_t b = begin; b < end; ++b) {
            const std::size_t first = b * kBlockRows;
            const std::size_t last = std::min(n, first + kBlockRows);
            blocks[b].first = first;
            for (std::size_t i = first; i < last; ++i) {
                const std::uint64_t offset = Places::offset(rows[i].place);
                const std::uint32_t length = places.length(rows[i].place);
                if (length >= kLongEntry)
                    longOf[t].emplace_back(offset, length);
                blocks[b].rows.push_back(Entry(offset, length));
            }
            // release() hands back only whole pages inside [given, last), so a page shared with a
            // neighbouring thread's rows is not taken from under it.
            if (last - given >= kGiveBack || b + 1 == end)
                given = rows.release(given, last);
        }
    });
    // Joined in list order, so the offsets do not come out sorted.
    for (const auto& some : longOf)
        longRows.insert(longRows.end(), some.begin(), some.end());
    blocks_ = std::move(blocks);
    count_ = n;
}

void Index::clear() {
    blocks_ = {};
    count_ = 0;
}

std::size_t Index::memoryBytes() const {
    std::size_t bytes = blocks_.capacity() * sizeof(Block);
    for (const Block& block : blocks_)
        bytes += block.rows.capacity() * sizeof(Entry);
    return bytes;
}

} // namespace plat::rowstore
