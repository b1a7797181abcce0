#include "platform/rowstore/RowStoreSort.h"

#include "platform/base/Progress.h"
#include "platform/rowstore/RowCollator.h"
#include "platform/rowstore/RowStoreKey.h"
#include "platform/rowstore/RowStoreParallel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace plat::rowstore {
namespace {

// Fewer rows than this per thread and starting the thread costs more than it saves.
constexpr std::size_t kRowsPerThread = 4 * 1024;
// Shares of the rows a thread takes in turn where the work is uneven.
constexpr std::size_t kSharesPerThread = 16;
// How often a thread looks whether it should stop.
constexpr std::size_t kStride = 16 * 1024;

// The order of the sort: by the first sixteen key bytes, then by offset,
// which follows the order the rows came in. Keys longer than that are settled afterwards, run by
// run of rows whose sixteen bytes agree (resolveTies).
struct ByPrefix {
    bool operator()(const SortRow& a, const SortRow& b) const {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (a.next != b.next)
            return a.next < b.next;
        return a.place < b.place;
    }
};

std::uint64_t bigEndian(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_bswap64(v);
}

bool sameStart(const SortRow& a, const SortRow& b) {
    return a.prefix == b.prefix && a.next == b.next;
}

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

// Keys rows [begin, end). The first part tells the progress.
void keyPart(const RowCollator& collator, const char* bytes, const Places& places, SortRow* rows,
             std::size_t begin, std::size_t end, Progress* progress, bool reports, double from, double to) {
    for (std::size_t i = begin; i < end; ++i) {
        SortRow& r = rows[i];
        unsigned char start[16];
        collator.sortKeyStart({bytes + Places::offset(r.place), places.length(r.place)}, start);
        r.prefix = bigEndian(start);
        r.next = bigEndian(start + 8);
        if ((i - begin) % kStride == 0 && progress) {
            progress->check();
            if (reports)
                progress->set(from + (to - from) * static_cast<double>(i - begin) /
                                         static_cast<double>(end - begin));
        }
    }
}

// Byte b (0-15) of a row's key start.
unsigned keyByte(const SortRow& r, unsigned b) {
    return static_cast<unsigned>((b < 8 ? r.prefix >> (56 - 8 * b) : r.next >> (56 - 8 * (b - 8))) & 0xFF);
}

// Below this many rows a comparison sort is quicker than another pass of counting.
constexpr std::size_t kSmallRun = 128;

// Counts rows[0, n) by key byte b; false when all have the same byte there.
bool countByByte(const SortRow* rows, std::size_t n, unsigned b, std::size_t (&count)[256]) {
    std::fill(std::begin(count), std::end(count), 0);
    for (std::size_t i = 0; i < n; ++i)
        ++count[keyByte(rows[i], b)];
    return count[keyByte(rows[0], b)] != n;
}

// Sorts the n rows of from, whose keys agree before byte b, by their key bytes from b on and then
// by place; other has room for n rows. Each pass moves the rows to the other array by byte b, and
// the next pass moves them back; the rows end in from when home is set, in other when not.
void radixSort(SortRow* from, SortRow* other, std::size_t n, unsigned b, bool home) {
    std::size_t count[256];
    for (; n > kSmallRun && b < 16; ++b) {
        if (!countByByte(from, n, b, count))
            continue;
        std::size_t at[256];
        for (std::size_t v = 0, sum = 0; v < 256; sum += count[v++])
            at[v] = sum;
        for (std::size_t i = 0; i < n; ++i)
            other[at[keyByte(from[i], b)]++] = from[i];
        for (std::size_t v = 0, first = 0; v < 256; first += count[v++])
            if (count[v] != 0)
                radixSort(other + first, from + first, count[v], b + 1, !home);
        return;
    }
    SortRow* out = home ? from : other;
    if (!home)
        std::copy(from, from + n, other);
    std::sort(out, out + n, ByPrefix());
}

// Above this many rows a run is dealt into its parts by one key byte in place, so that the room
// to sort in stays small (it stays in the cache, and a thread's share of the memory stays low).
constexpr std::size_t kLargeRun = 16 * 1024;

// As radixSort into rows, with scratch room for kLargeRun rows, for any number of rows: a run too large is
// first dealt by byte b in place (each row swapped straight to its part), and each part sorted
// the same way.
void sortLarge(SortRow* rows, SortRow* scratch, std::size_t n, unsigned b) {
    std::size_t count[256];
    for (; n > kLargeRun && b < 16; ++b) {
        if (!countByByte(rows, n, b, count))
            continue;
        std::size_t head[256], end[256];
        for (std::size_t v = 0, sum = 0; v < 256; ++v) {
            head[v] = sum;
            sum += count[v];
            end[v] = sum;
        }
        for (unsigned v = 0; v < 256; ++v)
            while (head[v] < end[v]) {
                SortRow r = rows[head[v]];
                for (unsigned d; (d = keyByte(r, b)) != v;)
                    std::swap(r, rows[head[d]++]);
                rows[head[v]++] = r;
            }
        for (std::size_t v = 0, at = 0; v < 256; at += count[v++])
            if (count[v] > 1)
                sortLarge(rows + at, scratch, count[v], b + 1);
        return;
    }
    if (n > kLargeRun)
        std::sort(rows, rows + n, ByPrefix()); // all sixteen bytes agree
    else
        radixSort(rows, scratch, n, b, true);
}

// The rows by their first two key bytes: 65536 buckets, filled by every part at once, and each
// sorted on its own by whichever thread is free, the largest first.
constexpr std::size_t kBuckets = 1 << 16;

unsigned bucketOf(const SortRow& r) {
    return static_cast<unsigned>(r.prefix >> 48);
}

// Rows read before they are given back: each give-back stops every thread for a moment.
constexpr std::size_t kGiveBack = 64 * 1024;

// Moves the rows of in to out by one byte of their keys, keeping the order of rows whose byte is the
// same: each part counts its rows by that byte, and then writes them where the counts say. The
// pages of in go back as they are read, so that in and out are not both held whole.
template <class Digit>
void movePass(const Parts& parts, const PagedArray<SortRow>& in, SortRow* out, Digit digit) {
    const std::size_t threads = parts.count();
    std::vector<std::array<std::size_t, 256>> at(threads);
    runParallel(threads, [&](std::size_t t) {
        at[t].fill(0);
        for (std::size_t i = parts.begin(t); i < parts.end(t); ++i)
            ++at[t][digit(in[i])];
    });
    std::size_t sum = 0;
    for (std::size_t v = 0; v < 256; ++v)
        for (std::size_t t = 0; t < threads; ++t)
            sum += std::exchange(at[t][v], sum);
    runParallel(threads, [&](std::size_t t) {
        std::size_t given = parts.begin(t);
        for (std::size_t i = parts.begin(t); i < parts.end(t); ++i) {
            out[at[t][digit(in[i])]++] = in[i];
            if (i - given >= kGiveBack)
                given = in.release(given, i);
        }
        in.release(given, parts.end(t));
    });
}

PagedArray<SortRow> sortByBuckets(const Parts& parts, PagedArray<SortRow> rows, Progress* progress) {
    // Where each bucket begins.
    const std::size_t threads = parts.count();
    std::vector<std::vector<std::size_t>> counts(threads, std::vector<std::size_t>(kBuckets));
    runParallel(threads, [&](std::size_t t) {
        std::vector<std::size_t>& count = counts[t];
        for (std::size_t i = parts.begin(t); i < parts.end(t); ++i)
            ++count[bucketOf(rows[i])];
    });
    std::vector<std::size_t> first(kBuckets + 1);
    for (std::size_t k = 0, sum = 0; k <= kBuckets; ++k) {
        first[k] = sum;
        if (k < kBuckets)
            for (std::size_t t = 0; t < threads; ++t)
                sum += counts[t][k];
    }
    // Into the buckets by the second byte, then the first: two passes that each write to only
    // 256 places at a time, which the caches hold.
    {
        PagedArray<SortRow> other(rows.size());
        movePass(parts, rows, other.data(), [](const SortRow& r) { return keyByte(r, 1); });
        if (progress)
            progress->check();
        movePass(parts, other, rows.data(), [](const SortRow& r) { return keyByte(r, 0); });
    }
    std::vector<std::uint32_t> order;
    for (std::size_t k = 0; k < kBuckets; ++k)
        if (first[k + 1] > first[k])
            order.push_back(static_cast<std::uint32_t>(k));
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return first[a + 1] - first[a] > first[b + 1] - first[b];
    });
    // Each thread sorts with room of its own for the few rows that sortLarge leaves at a time.
    std::atomic<std::size_t> next{0};
    runParallel(threads, [&](std::size_t) {
        // Not from the heap: a thread that allocates gets a heap of its own, which keeps memory.
        const PagedArray<SortRow> scratch(kLargeRun);
        for (std::size_t i; (i = next++) < order.size();) {
            const std::size_t k = order[i];
            const std::size_t n = first[k + 1] - first[k];
            if (progress && i % 256 == 0)
                progress->check();
            sortLarge(rows.data() + first[k], scratch.data(), n, 2);
        }
    });
    return rows;
}

// Sorts every run of rows whose first sixteen key bytes agree, and whose keys go on, by their
// whole keys; rows with equal keys stay in the order they came. The runs gather where the common
// words are, so the rows are cut into many shares, each taken by whichever thread is free; a
// share holds the runs that begin in it.
void resolveTies(const Parts& parts, const RowCollator& collator, const char* bytes, const Places& places,
                 const PagedArray<SortRow>& rows, Progress* progress) {
    const std::size_t n = rows.size();
    const std::size_t threads = parts.count();
    const std::size_t shares = std::clamp<std::size_t>(n / kRowsPerThread, 1, threads * kSharesPerThread);
    std::vector<std::size_t> from(shares + 1, n);
    for (std::size_t s = 0; s < shares; ++s) {
        std::size_t i = std::max(n * s / shares, s == 0 ? 0 : from[s - 1]);
        while (i > 0 && i < n && sameStart(rows[i - 1], rows[i]))
            ++i;
        from[s] = i;
    }
    std::atomic<std::size_t> nextShare{0};
    runParallel(threads, [&](std::size_t t) {
        const RowCollator& own = t == 0 ? collator : *parts.clones[t - 1];
        KeyBuffer buffer;
        // The run's keys side by side: one allocation, given back whole.
        std::vector<char> keys;
        struct Keyed {
            std::size_t at, length;
            SortRow row;
        };
        std::vector<Keyed> run;
        for (std::size_t s; (s = nextShare++) < shares;) {
            for (std::size_t i = from[s], end = from[s + 1]; i < end;) {
                std::size_t last = i + 1;
                while (last < n && sameStart(rows[i], rows[last]))
                    ++last;
                if (last - i > 1 && !endsWithin(rows[i].prefix) && !endsWithin(rows[i].next)) {
                    if (progress)
                        progress->check();
                    keys.clear();
                    run.clear();
                    for (std::size_t k = i; k < last; ++k) {
                        const SortRow& r = rows[k];
                        const std::string_view key =
                            buffer.compute(own, {bytes + Places::offset(r.place), places.length(r.place)});
                        run.push_back({keys.size(), key.size(), r});
                        keys.insert(keys.end(), key.begin(), key.end());
                    }
                    const char* held = keys.data();
                    std::stable_sort(run.begin(), run.end(), [held](const Keyed& a, const Keyed& b) {
                        return std::string_view(held + a.at, a.length) <
                               std::string_view(held + b.at, b.length);
                    });
                    for (std::size_t k = i; k < last; ++k)
                        rows[k] = run[k - i].row;
                }
                i = last;
            }
        }
    });
}

} // namespace

std::uint64_t Places::place(std::uint64_t offset, std::uint32_t length) {
    if (offset >= kOffsetLimit)
        throw std::length_error("list too large");
    if (length >= kLongLength)
        long_.emplace_back(offset, length);
    return packPlace(offset, length);
}

std::uint32_t Places::longLength(std::uint64_t offset) const {
    const auto at = std::lower_bound(long_.begin(), long_.end(), std::make_pair(offset, std::uint32_t{0}));
    return at->second;
}

PagedArray<SortRow> sortRows(const RowCollator& collator, const char* bytes, const Places& places,
                             PagedArray<SortRow> rows, Progress* progress, double from, double to) {
    const Parts parts = cutIntoParts(collator, rows.size());
    runParallel(parts.count(), [&](std::size_t t) {
        keyPart(t == 0 ? collator : *parts.clones[t - 1], bytes, places, rows.data(), parts.begin(t),
                parts.end(t), progress, t == 0, from, to);
    });
    PagedArray<SortRow> sorted = std::move(rows);
    if (sorted.size() <= kBuckets)
        std::sort(sorted.data(), sorted.data() + sorted.size(), ByPrefix());
    else
        sorted = sortByBuckets(parts, std::move(sorted), progress);
    resolveTies(parts, collator, bytes, places, sorted, progress);
    return sorted;
}

} // namespace plat::rowstore
