#include "platform/RowStore.h"

#include "platform/RowCollator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <sched.h>
#include <stdexcept>
#include <thread>
#include <utility>

namespace plat {
namespace {

// The index is cut into blocks so that an insert moves at most one block (48 KB), not the
// whole index of a million rows.
constexpr std::size_t kBlockRows = 2048;
// Rows added one at a time go to pages of this size; a page never moves once written.
constexpr std::size_t kPageBytes = 64 * 1024;
constexpr int kPageShift = 40;
constexpr std::uint64_t kPositionMask = (std::uint64_t{1} << kPageShift) - 1;
// Fewer rows than this per thread and starting the thread costs more than it saves.
constexpr std::size_t kRowsPerThread = 4 * 1024;
constexpr std::size_t kPrefixBytes = 8;

// One row in list order. The arena holds the row's text at offset, followed by its sort key
// less the first eight bytes: those are kept here, so most comparisons never leave the index.
struct Entry {
    std::uint64_t offset = 0; // page << kPageShift | position in the page
    std::uint32_t length = 0;
    std::uint32_t hash = 0;   // of the text: the exact search reads the arena only on a match
    std::uint64_t prefix = 0; // big-endian, zero past the key's end
};

std::uint32_t hashBytes(std::string_view text) {
    std::uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// A sort key as the store keeps it.
struct SplitKey {
    std::uint64_t prefix = 0;
    std::string_view tail; // NUL included
};

// key: NUL included. ICU keys hold no other NUL, so a key that ends inside the prefix leaves
// an empty tail and equal prefixes with empty tails mean equal keys.
SplitKey splitKey(std::string_view key) {
    SplitKey split;
    for (std::size_t i = 0; i < kPrefixBytes; ++i)
        split.prefix = split.prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    split.tail = key.size() > kPrefixBytes ? key.substr(kPrefixBytes) : std::string_view("", 1);
    return split;
}

int compareKeys(std::uint64_t prefixA, const char* tailA, std::uint64_t prefixB, const char* tailB) {
    if (prefixA != prefixB)
        return prefixA < prefixB ? -1 : 1;
    return std::strcmp(tailA, tailB);
}

// The sort key of one row at a time; short keys stay on the stack.
class KeyBuffer {
public:
    std::string_view compute(const RowCollator& collator, std::string_view row) {
        std::size_t length = collator.sortKey(row, data(), capacity());
        if (length > capacity()) {
            heap_.resize(length);
            length = collator.sortKey(row, heap_.data(), heap_.size());
        }
        return {reinterpret_cast<const char*>(data()), length};
    }

private:
    unsigned char* data() { return heap_.empty() ? stack_.data() : heap_.data(); }
    std::size_t capacity() const { return heap_.empty() ? stack_.size() : heap_.size(); }

    std::array<unsigned char, 512> stack_;
    std::vector<unsigned char> heap_;
};

// The bytes of the rows. Adding never copies what is already held; assign and compaction
// write a single page of exactly the size needed.
class Arena {
public:
    const char* at(std::uint64_t offset) const {
        return pages_[offset >> kPageShift].data.get() + (offset & kPositionMask);
    }

    std::uint64_t append(std::string_view text, std::string_view tail) {
        const std::size_t bytes = text.size() + tail.size();
        if (pages_.empty() || pages_.back().capacity - pages_.back().size < bytes)
            addPage(std::max(kPageBytes, bytes));
        Page& page = pages_.back();
        const std::uint64_t offset = std::uint64_t{pages_.size() - 1} << kPageShift | page.size;
        std::memcpy(page.data.get() + page.size, text.data(), text.size());
        std::memcpy(page.data.get() + page.size + text.size(), tail.data(), tail.size());
        page.size += bytes;
        used_ += bytes;
        return offset;
    }

    // The last row written is taken back at once (an add undone); others leave a hole.
    void release(std::uint64_t offset, std::size_t bytes) {
        Page& last = pages_.back();
        if ((offset >> kPageShift) == pages_.size() - 1 && (offset & kPositionMask) + bytes == last.size) {
            last.size -= bytes;
            used_ -= bytes;
        } else {
            holes_ += bytes;
        }
    }

    // Makes the arena one page of exactly `bytes`, all counted as used, for the caller to fill.
    char* single(std::size_t bytes) {
        pages_.clear();
        pages_.shrink_to_fit();
        pages_.reserve(1);
        addPage(bytes);
        pages_.back().size = bytes;
        used_ = bytes;
        holes_ = 0;
        return pages_.back().data.get();
    }

    std::size_t used() const { return used_; }
    std::size_t holes() const { return holes_; }
    std::size_t memoryBytes() const {
        std::size_t bytes = pages_.capacity() * sizeof(Page);
        for (const Page& page : pages_)
            bytes += page.capacity;
        return bytes;
    }

private:
    struct Page {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
        std::size_t capacity = 0;
    };

    void addPage(std::size_t capacity) {
        pages_.push_back(Page{std::unique_ptr<char[]>(new char[capacity]), 0, capacity});
    }

    std::vector<Page> pages_;
    std::size_t used_ = 0;
    std::size_t holes_ = 0;
};

struct Block {
    std::vector<Entry> rows; // never empty
    std::size_t first = 0;   // list index of rows[0]
};

// The cores this process may run on, which may be fewer than the machine has.
std::size_t usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Runs task(0) .. task(count - 1), all but the first on threads of their own.
template <class Task> void runParallel(std::size_t count, const Task& task) {
    std::vector<std::exception_ptr> errors(count);
    auto guarded = [&](std::size_t t) {
        try {
            task(t);
        } catch (...) {
            errors[t] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(count);
        for (std::size_t t = 1; t < count; ++t)
            threads.emplace_back(guarded, t);
        guarded(0);
    }
    for (const auto& error : errors)
        if (error)
            std::rethrow_exception(error);
}

// The order of assign: by key, then by offset, which follows the order the rows came in.
struct LoadOrder {
    const char* bytes;
    bool operator()(const Entry& a, const Entry& b) const {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int c = std::strcmp(bytes + a.offset + a.length, bytes + b.offset + b.length);
        return c != 0 ? c < 0 : a.offset < b.offset;
    }
};

// Keys rows [begin, end) into entries and bytes (offsets into bytes), sorted by LoadOrder.
void loadPart(const RowCollator& collator, const std::vector<std::string_view>& rows, std::size_t begin,
              std::size_t end, Entry* entries, std::vector<char>& bytes) {
    std::size_t text = 0;
    for (std::size_t i = begin; i < end; ++i)
        text += rows[i].size();
    bytes.reserve(2 * text + 8 * (end - begin)); // about what the key tails add
    KeyBuffer buffer;
    for (std::size_t i = begin; i < end; ++i) {
        const std::string_view row = rows[i];
        const SplitKey key = splitKey(buffer.compute(collator, row));
        entries[i] = Entry{bytes.size(), static_cast<std::uint32_t>(row.size()), hashBytes(row), key.prefix};
        bytes.insert(bytes.end(), row.begin(), row.end());
        bytes.insert(bytes.end(), key.tail.begin(), key.tail.end());
    }
    std::sort(entries + begin, entries + end, LoadOrder{bytes.data()});
}

// Merges the sorted runs [bounds[k], bounds[k + 1]) of entries pairwise until one is left.
void mergeRuns(std::vector<Entry>& entries, std::vector<std::size_t> bounds, LoadOrder order) {
    if (bounds.size() <= 2)
        return;
    std::vector<Entry> merged(entries.size());
    while (bounds.size() > 2) {
        const std::size_t runs = bounds.size() - 1;
        runParallel((runs + 1) / 2, [&](std::size_t k) {
            const auto at = [&](std::size_t run) { return entries.begin() + bounds[std::min(run, runs)]; };
            std::merge(at(2 * k), at(2 * k + 1), at(2 * k + 1), at(2 * k + 2), merged.begin() + bounds[2 * k],
                       order);
        });
        entries.swap(merged);
        std::vector<std::size_t> next;
        for (std::size_t i = 0; i < bounds.size(); i += 2)
            next.push_back(bounds[i]);
        if (next.back() != bounds.back())
            next.push_back(bounds.back());
        bounds = std::move(next);
    }
}

} // namespace

struct RowStore::Impl {
    struct Position {
        std::size_t block = 0;
        std::size_t row = 0;
    };

    std::shared_ptr<const RowCollator> collator;
    std::vector<Block> blocks;
    std::size_t count = 0;
    Arena arena;

    const char* tail(const Entry& e) const { return arena.at(e.offset) + e.length; }
    std::size_t heldBytes(const Entry& e) const { return e.length + std::strlen(tail(e)) + 1; }
    int compare(const Entry& e, const SplitKey& key) const {
        return compareKeys(e.prefix, tail(e), key.prefix, key.tail.data());
    }

    std::size_t index(Position p) const {
        return p.block == blocks.size() ? count : blocks[p.block].first + p.row;
    }

    Position locate(std::size_t i) const {
        const auto after = std::upper_bound(blocks.begin(), blocks.end(), i,
                                            [](std::size_t i, const Block& b) { return i < b.first; });
        const auto b = static_cast<std::size_t>(after - blocks.begin()) - 1;
        return {b, i - blocks[b].first};
    }

    // The first position whose entry is not `before`; before holds for a leading part of the list.
    template <class Before> Position partition(const Before& before) const {
        const auto b = std::partition_point(blocks.begin(), blocks.end(),
                                            [&](const Block& k) { return before(k.rows.back()); });
        if (b == blocks.end())
            return {blocks.size(), 0};
        const auto r = std::partition_point(b->rows.begin(), b->rows.end(), before);
        return {static_cast<std::size_t>(b - blocks.begin()), static_cast<std::size_t>(r - b->rows.begin())};
    }

    const Entry& entry(std::size_t i) const {
        if (i >= count)
            throw std::out_of_range("row index out of range");
        const Position p = locate(i);
        return blocks[p.block].rows[p.row];
    }

    void insert(Position p, const Entry& e) {
        if (blocks.empty()) {
            blocks.emplace_back();
            p = {0, 0};
        } else if (p.block == blocks.size()) {
            p = {blocks.size() - 1, blocks.back().rows.size()};
        }
        if (blocks[p.block].rows.size() == kBlockRows) {
            splitBlock(p.block);
            if (p.row > kBlockRows / 2) {
                ++p.block;
                p.row -= kBlockRows / 2;
            }
        }
        std::vector<Entry>& rows = blocks[p.block].rows;
        if (rows.size() == rows.capacity()) // grow by an eighth: the slack counts against the memory
            rows.reserve(std::min(kBlockRows, rows.size() + rows.size() / 8 + 8));
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(p.row), e);
        for (std::size_t b = p.block + 1; b < blocks.size(); ++b)
            ++blocks[b].first;
        ++count;
    }

    // Two halves, each held at exactly its size.
    void splitBlock(std::size_t b) {
        std::vector<Entry>& rows = blocks[b].rows;
        const auto middle = rows.begin() + static_cast<std::ptrdiff_t>(rows.size() / 2);
        Block upper{std::vector<Entry>(middle, rows.end()), blocks[b].first + rows.size() / 2};
        std::vector<Entry>(rows.begin(), middle).swap(rows);
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
    }

    void erase(Position p) {
        std::vector<Entry>& rows = blocks[p.block].rows;
        const Entry e = rows[p.row];
        arena.release(e.offset, heldBytes(e));
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(p.row));
        std::size_t next = p.block + 1;
        if (rows.empty()) {
            blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(p.block));
            next = p.block;
        } else if (rows.capacity() >= 2 * rows.size() + 16) {
            std::vector<Entry>(rows).swap(rows);
        }
        for (std::size_t b = next; b < blocks.size(); ++b)
            --blocks[b].first;
        --count;
        if (count == 0)
            clear();
        else if (arena.holes() > arena.used() / 2)
            compact();
    }

    void compact() {
        Arena fresh;
        char* out = fresh.single(arena.used() - arena.holes());
        std::size_t at = 0;
        for (Block& block : blocks) {
            for (Entry& e : block.rows) {
                const std::size_t bytes = heldBytes(e);
                std::memcpy(out + at, arena.at(e.offset), bytes);
                e.offset = at;
                at += bytes;
            }
        }
        arena = std::move(fresh);
    }

    void clear() {
        blocks = {};
        arena = Arena{};
        count = 0;
    }
};

RowStore::RowStore() : RowStore(RowCollator::fromEnvironment()) {}

RowStore::RowStore(std::shared_ptr<const RowCollator> collator) : d(std::make_unique<Impl>()) {
    if (!collator)
        throw std::invalid_argument("RowStore needs a collator");
    d->collator = std::move(collator);
}

RowStore::~RowStore() = default;

std::size_t RowStore::size() const {
    return d->count;
}

std::string_view RowStore::row(std::size_t i) const {
    const Entry& e = d->entry(i);
    return {d->arena.at(e.offset), e.length};
}

void RowStore::forEach(const std::function<void(std::string_view)>& visit) const {
    for (const Block& b : d->blocks)
        for (const Entry& e : b.rows)
            visit({d->arena.at(e.offset), e.length});
}

std::size_t RowStore::add(std::string_view row, const std::function<void(std::size_t)>& beforeInsert) {
    KeyBuffer buffer;
    const SplitKey key = splitKey(buffer.compute(*d->collator, row));
    const Impl::Position p = d->partition([&](const Entry& e) { return d->compare(e, key) <= 0; });
    const std::size_t index = d->index(p);
    if (beforeInsert)
        beforeInsert(index);
    const Entry e{d->arena.append(row, key.tail), static_cast<std::uint32_t>(row.size()), hashBytes(row),
                  key.prefix};
    d->insert(p, e);
    return index;
}

long long RowStore::indexOf(std::string_view text) const {
    KeyBuffer buffer;
    const SplitKey key = splitKey(buffer.compute(*d->collator, text));
    const Impl::Position p = d->partition([&](const Entry& e) { return d->compare(e, key) < 0; });
    if (p.block == d->blocks.size() || d->compare(d->blocks[p.block].rows[p.row], key) != 0)
        return -1;
    return static_cast<long long>(d->index(p));
}

long long RowStore::findExact(std::string_view text, std::size_t from) const {
    if (from >= d->count || text.size() > UINT32_MAX)
        return -1;
    const auto length = static_cast<std::uint32_t>(text.size());
    const std::uint32_t hash = hashBytes(text);
    Impl::Position p = d->locate(from);
    for (; p.block < d->blocks.size(); ++p.block, p.row = 0) {
        const std::vector<Entry>& rows = d->blocks[p.block].rows;
        for (std::size_t r = p.row; r < rows.size(); ++r) {
            const Entry& e = rows[r];
            if (e.length == length && e.hash == hash &&
                std::memcmp(d->arena.at(e.offset), text.data(), length) == 0)
                return static_cast<long long>(d->blocks[p.block].first + r);
        }
    }
    return -1;
}

void RowStore::remove(std::size_t i) {
    if (i >= d->count)
        throw std::out_of_range("row index out of range");
    d->erase(d->locate(i));
}

void RowStore::clear() {
    d->clear();
}

// Keys are computed on as many threads as pay off, one collator each; each thread sorts its own
// part, and the sorted parts are merged. The order is total (ties go by input order), so the
// result does not depend on the number of threads.
void RowStore::assign(const std::vector<std::string_view>& rows) {
    const std::size_t n = rows.size();
    const std::size_t cores = usableCores();
    const std::size_t parts = std::clamp<std::size_t>(n / kRowsPerThread, 1, cores);
    std::vector<std::unique_ptr<RowCollator>> clones;
    for (std::size_t t = 1; t < parts; ++t)
        clones.push_back(d->collator->clone());
    std::vector<std::size_t> bounds(parts + 1);
    for (std::size_t t = 0; t <= parts; ++t)
        bounds[t] = n * t / parts;

    std::vector<Entry> entries(n);
    std::vector<std::vector<char>> bytes(parts);
    runParallel(parts, [&](std::size_t t) {
        loadPart(t == 0 ? *d->collator : *clones[t - 1], rows, bounds[t], bounds[t + 1], entries.data(),
                 bytes[t]);
    });

    std::vector<std::size_t> base(parts + 1, 0);
    for (std::size_t t = 0; t < parts; ++t)
        base[t + 1] = base[t] + bytes[t].size();
    Arena arena;
    char* out = arena.single(base[parts]);
    runParallel(parts, [&](std::size_t t) {
        std::memcpy(out + base[t], bytes[t].data(), bytes[t].size());
        std::vector<char>().swap(bytes[t]);
        for (std::size_t i = bounds[t]; i < bounds[t + 1]; ++i)
            entries[i].offset += base[t];
    });
    mergeRuns(entries, bounds, LoadOrder{out});

    // Lay the bytes out again in list order, so that walking the list reads memory in order.
    std::vector<std::size_t> held(parts + 1, 0);
    runParallel(parts, [&](std::size_t t) {
        for (std::size_t i = bounds[t]; i < bounds[t + 1]; ++i) {
            const Entry& e = entries[i];
            held[t + 1] += e.length + std::strlen(out + e.offset + e.length) + 1;
        }
    });
    for (std::size_t t = 0; t < parts; ++t)
        held[t + 1] += held[t];
    Arena ordered;
    char* sorted = ordered.single(held[parts]);
    runParallel(parts, [&](std::size_t t) {
        std::size_t at = held[t];
        for (std::size_t i = bounds[t]; i < bounds[t + 1]; ++i) {
            Entry& e = entries[i];
            const std::size_t bytes = e.length + std::strlen(out + e.offset + e.length) + 1;
            std::memcpy(sorted + at, out + e.offset, bytes);
            e.offset = at;
            at += bytes;
        }
    });
    arena = std::move(ordered);

    std::vector<Block> blocks;
    blocks.reserve((n + kBlockRows - 1) / kBlockRows);
    for (std::size_t first = 0; first < n; first += kBlockRows) {
        const auto begin = entries.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end = entries.begin() + static_cast<std::ptrdiff_t>(std::min(n, first + kBlockRows));
        blocks.push_back(Block{std::vector<Entry>(begin, end), first});
    }

    d->blocks = std::move(blocks);
    d->arena = std::move(arena);
    d->count = n;
}

std::size_t RowStore::memoryBytes() const {
    std::size_t bytes = d->arena.memoryBytes() + d->blocks.capacity() * sizeof(Block);
    for (const Block& block : d->blocks)
        bytes += block.rows.capacity() * sizeof(Entry);
    return bytes;
}

} // namespace plat
