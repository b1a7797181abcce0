#include "platform/RowStoreSort.h"

#include "platform/Progress.h"
#include "platform/RowCollator.h"
#include "platform/RowStoreKey.h"
#include "platform/RowStoreParallel.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace plat::rowstore {
namespace {

// Fewer rows than this per thread and starting the thread costs more than it saves.
constexpr std::size_t kRowsPerThread = 4 * 1024;
// How often a thread looks whether it should stop, and gives back what it has read.
constexpr std::size_t kStride = 16 * 1024;

// The order of a whole list: by key, then by offset, which follows the order the rows came in.
// Keys the first sixteen bytes leave open are computed again, into the scratch of one thread.
struct Scratch {
    KeyBuffer a;
    KeyBuffer b;
};

class SortOrder {
public:
    SortOrder(const RowCollator& collator, const char* bytes, Scratch& scratch)
        : collator_(&collator), bytes_(bytes), scratch_(&scratch) {}

    bool operator()(const SortRow& a, const SortRow& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (a.next != b.next)
            return a.next < b.next;
        if (!endsWithin(a.prefix) && !endsWithin(a.next)) {
            const std::string_view ta(bytes_ + a.offset, a.length);
            const std::string_view tb(bytes_ + b.offset, b.length);
            if (ta != tb) {
                const int c = compareKeysFrom(scratch_->a.compute(*collator_, ta),
                                              scratch_->b.compute(*collator_, tb), 16);
                if (c != 0)
                    return c < 0;
            }
        }
        return a.offset < b.offset;
    }

private:
    const RowCollator* collator_;
    const char* bytes_;
    Scratch* scratch_;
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

// Keys rows [begin, end) and sorts them. The first part tells the progress.
void keyAndSortPart(const RowCollator& collator, const char* bytes, SortRow* rows, std::size_t begin,
                    std::size_t end, Progress* progress, bool reports, double from, double to) {
    KeyBuffer buffer;
    for (std::size_t i = begin; i < end; ++i) {
        SortRow& r = rows[i];
        const std::string_view text(bytes + r.offset, r.length);
        const std::string_view key = buffer.compute(collator, text);
        r.prefix = keyPrefix(key);
        r.next = keyPrefix(key, 8);
        r.hash = hashBytes(text);
        if ((i - begin) % kStride == 0 && progress) {
            progress->check();
            if (reports)
                progress->set(from + (to - from) * static_cast<double>(i - begin) /
                                         static_cast<double>(end - begin));
        }
    }
    Scratch scratch;
    std::sort(rows + begin, rows + end, SortOrder(collator, bytes, scratch));
}

// Merges the sorted parts of `in` into out in one pass. Thread j writes the rows between
// splitters j - 1 and j, taken from a sample of every part, from each part at once.
void mergeParts(const Parts& parts, const RowCollator& collator, const char* bytes,
                const PagedArray<SortRow>& in, const PagedArray<SortRow>& out, Progress* progress) {
    const std::size_t threads = parts.count();
    const auto collatorOf = [&](std::size_t t) -> const RowCollator& {
        return t == 0 ? collator : *parts.clones[t - 1];
    };
    std::vector<SortRow> sample;
    for (std::size_t t = 0; t < threads; ++t)
        for (std::size_t k = 0; k < 32; ++k)
            sample.push_back(in[parts.begin(t) + (parts.end(t) - parts.begin(t)) * k / 32]);
    Scratch scratch;
    SortOrder order(collator, bytes, scratch);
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
        Scratch own;
        SortOrder less(collatorOf(j), bytes, own);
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
            if (run.next - run.given >= kStride) {
                in.release(run.given, run.next);
                run.given = run.next;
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

} // namespace

PagedArray<SortRow> sortRows(const RowCollator& collator, const char* bytes, PagedArray<SortRow> rows,
                             Progress* progress, double from, double to) {
    const Parts parts = cutIntoParts(collator, rows.size());
    runParallel(parts.count(), [&](std::size_t t) {
        keyAndSortPart(t == 0 ? collator : *parts.clones[t - 1], bytes, rows.data(), parts.begin(t),
                       parts.end(t), progress, t == 0, from, to);
    });
    if (parts.count() == 1)
        return rows;
    PagedArray<SortRow> merged(rows.size());
    mergeParts(parts, collator, bytes, rows, merged, progress);
    return merged;
}

} // namespace plat::rowstore
