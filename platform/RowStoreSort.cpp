#include "platform/RowStoreSort.h"

#include "platform/RowCollator.h"
#include "platform/RowStoreParallel.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace plat::rowstore {
namespace {

// Fewer rows than this per thread and starting the thread costs more than it saves.
constexpr std::size_t kRowsPerThread = 4 * 1024;

// The order of a whole list: by key, then by offset, which follows the order the rows came in.
struct LoadOrder {
    const char* bytes;
    bool operator()(const Entry& a, const Entry& b) const {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int c = std::strcmp(bytes + a.offset + a.length, bytes + b.offset + b.length);
        return c != 0 ? c < 0 : a.offset < b.offset;
    }
};

// The rows cut into parts of about the same size, one per thread: part t is [bounds[t], bounds[t + 1]).
struct Parts {
    std::vector<std::size_t> bounds;
    std::vector<std::unique_ptr<RowCollator>> clones; // for every part but the first

    std::size_t count() const { return bounds.size() - 1; }
    std::size_t begin(std::size_t t) const { return bounds[t]; }
    std::size_t end(std::size_t t) const { return bounds[t + 1]; }
};

Parts cutIntoParts(const RowCollator& collator, std::size_t rows) {
    const std::size_t count = std::clamp<std::size_t>(rows / kRowsPerThread, 1, usableCores());
    Parts parts;
    for (std::size_t t = 1; t < count; ++t)
        parts.clones.push_back(collator.clone());
    parts.bounds.resize(count + 1);
    for (std::size_t t = 0; t <= count; ++t)
        parts.bounds[t] = rows * t / count;
    return parts;
}

// Keys rows [begin, end) into entries and bytes (offsets into bytes), sorted by LoadOrder.
void keyPart(const RowCollator& collator, const std::vector<std::string_view>& rows, std::size_t begin,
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

// Every part's bytes into one page, each part's offsets moved to where its bytes went.
Arena joinParts(const Parts& parts, std::vector<std::vector<char>>& bytes, std::vector<Entry>& entries) {
    std::vector<std::size_t> base(parts.count() + 1, 0);
    for (std::size_t t = 0; t < parts.count(); ++t)
        base[t + 1] = base[t] + bytes[t].size();
    Arena arena;
    char* out = arena.single(base[parts.count()]);
    runParallel(parts.count(), [&](std::size_t t) {
        if (!bytes[t].empty()) // an empty part's bytes have no address
            std::memcpy(out + base[t], bytes[t].data(), bytes[t].size());
        std::vector<char>().swap(bytes[t]);
        for (std::size_t i = parts.begin(t); i < parts.end(t); ++i)
            entries[i].offset += base[t];
    });
    return arena;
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

// The bytes laid out again in list order, so that walking the list reads memory in order.
Arena layOutInListOrder(const Parts& parts, const char* from, std::vector<Entry>& entries) {
    const auto heldBytes = [from](const Entry& e) {
        return e.length + std::strlen(from + e.offset + e.length) + 1;
    };
    std::vector<std::size_t> held(parts.count() + 1, 0);
    runParallel(parts.count(), [&](std::size_t t) {
        for (std::size_t i = parts.begin(t); i < parts.end(t); ++i)
            held[t + 1] += heldBytes(entries[i]);
    });
    for (std::size_t t = 0; t < parts.count(); ++t)
        held[t + 1] += held[t];
    Arena ordered;
    char* sorted = ordered.single(held[parts.count()]);
    runParallel(parts.count(), [&](std::size_t t) {
        std::size_t at = held[t];
        for (std::size_t i = parts.begin(t); i < parts.end(t); ++i) {
            Entry& e = entries[i];
            const std::size_t bytes = heldBytes(e);
            std::memcpy(sorted + at, from + e.offset, bytes);
            e.offset = at;
            at += bytes;
        }
    });
    return ordered;
}

} // namespace

SortedRows sortRows(const RowCollator& collator, const std::vector<std::string_view>& rows) {
    const Parts parts = cutIntoParts(collator, rows.size());
    SortedRows sorted;
    sorted.entries.resize(rows.size());
    std::vector<std::vector<char>> bytes(parts.count());
    runParallel(parts.count(), [&](std::size_t t) {
        keyPart(t == 0 ? collator : *parts.clones[t - 1], rows, parts.begin(t), parts.end(t),
                sorted.entries.data(), bytes[t]);
    });
    const Arena joined = joinParts(parts, bytes, sorted.entries);
    const char* from = joined.at(0);
    mergeRuns(sorted.entries, parts.bounds, LoadOrder{from});
    sorted.arena = layOutInListOrder(parts, from, sorted.entries);
    return sorted;
}

} // namespace plat::rowstore
