#include "platform/rowstore/RowStoreSort.h"

#include "platform/base/Progress.h"
#include "platform/rowstore/RowCollator.h"
#include "platform/rowstore/RowStoreKey.h"
#include "platform/rowstore/RowStoreParallel.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace plat::rowstore {
namespace {

// Fewer rows than this per thread and starting the thread costs more than it saves.
constexpr std::size_t kRowsPerThread = 4 * 1024;
// How often a thread looks whether it should stop.
constexpr std::size_t kStride = 16 * 1024;
// How much of a part a merging thread reads before it gives that back: a thread takes only a
// slice of each part, about 1 / threads² of the rows.
constexpr std::size_t kGiveBack = 512;

// The order the parts are sorted and merged in: by the first sixteen key bytes, then by offset,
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

// Keys rows [begin, end) and sorts them. The first part tells the progress.
void keyAndSortPart(const RowCollator& collator, const char* bytes, const Places& places, SortRow* rows,
                    std::size_t begin, std::size_t end, Progress* progress, bool reports, double from,
                    double to) {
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
    std::sort(rows + begin, rows + end, ByPrefix());
}

// Merges the sorted parts of `in` into out in one pass. Thread j writes the rows between
// splitters j - 1 and j, taken from a sample of every part, from each part at once.
void mergeParts(const Parts& parts, const PagedArray<SortRow>& in, const PagedArray<SortRow>& out,
                Progress* progress) {
    const std::size_t threads = parts.count();
    std::vector<SortRow> sample;
    for (std::size_t t = 0; t < threads; ++t)
        for (std::size_t k = 0; k < 32; ++k)
            sample.push_back(in[parts.begin(t) + (parts.end(t) - parts.begin(t)) * k / 32]);
    const ByPrefix order;
    std::sort(sample.begin(), sample.end(), order);
    // cut[t][j]: where in part t the rows of thread j begin; cut[t][threads] is the part's end.
    std::vector<std::vector<std::size_t>> cut(threads, std::vector<std::size_t>(threads + 1));
    for (std::size_t t = 0; t < threads; ++t) {
        cut[t][0] = parts.begin(t);
        cut[t][threads] = parts.end(t);
        for (std::size_t j = 1; j < threads; ++j) {
            const SortRow& splitter = sample[sample.size() * j / threads];
            cut[t][j] = static_cast<std::size_t>(
                std::lower_bound(in.data() + cut[t][j - 1], in.data() + parts.end(t), splitter, order) -
                in.data());
        }
    }
    runParallel(threads, [&](std::size_t j) {
        const ByPrefix less;
        std::size_t at = 0;
        for (std::size_t t = 0; t < threads; ++t)
            at += cut[t][j] - parts.begin(t);
        struct Run {
            std::size_t next, end, given;
        };
        std::vector<Run> runs;
        for (std::size_t t = 0; t < threads; ++t)
            if (cut[t][j] < cut[t][j + 1])
                runs.push_back({cut[t][j], cut[t][j + 1], cut[t][j]});
        // A heap of the runs by their next row, the least on top.
        const auto later = [&](const Run& a, const Run& b) { return less(in[b.next], in[a.next]); };
        std::make_heap(runs.begin(), runs.end(), later);
        std::size_t written = 0;
        while (!runs.empty()) {
            std::pop_heap(runs.begin(), runs.end(), later);
            Run& run = runs.back();
            out[at++] = in[run.next++];
            if (run.next - run.given >= kGiveBack) {
                run.given = in.release(run.given, run.next);
            }
            if (run.next == run.end)
                runs.pop_back();
            else
                std::push_heap(runs.begin(), runs.end(), later);
            if (++written % kStride == 0 && progress)
                progress->check();
        }
    });
}

// Sorts every run of rows whose first sixteen key bytes agree, and whose keys go on, by their
// whole keys; rows with equal keys stay in the order they came. Each thread takes the runs that
// begin in its share of the rows.
void resolveTies(const Parts& parts, const RowCollator& collator, const char* bytes, const Places& places,
                 const PagedArray<SortRow>& rows, Progress* progress) {
    const std::size_t n = rows.size();
    const std::size_t threads = parts.count();
    std::vector<std::size_t> from(threads + 1, n);
    for (std::size_t t = 0; t < threads; ++t) {
        std::size_t i = n * t / threads;
        while (i > 0 && i < n && sameStart(rows[i - 1], rows[i]))
            ++i;
        from[t] = i;
    }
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
        for (std::size_t i = from[t], end = std::max(from[t], from[t + 1]); i < end;) {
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
                    return std::string_view(held + a.at, a.length) < std::string_view(held + b.at, b.length);
                });
                for (std::size_t k = i; k < last; ++k)
                    rows[k] = run[k - i].row;
            }
            i = last;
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
        keyAndSortPart(t == 0 ? collator : *parts.clones[t - 1], bytes, places, rows.data(), parts.begin(t),
                       parts.end(t), progress, t == 0, from, to);
    });
    PagedArray<SortRow> sorted = std::move(rows);
    if (parts.count() > 1) {
        PagedArray<SortRow> merged(sorted.size());
        mergeParts(parts, sorted, merged, progress);
        sorted = std::move(merged);
    }
    resolveTies(parts, collator, bytes, places, sorted, progress);
    return sorted;
}

} // namespace plat::rowstore
