/*
 * Keeps a list of text rows in collation order. The bytes lie in an arena in order of arrival,
 * while the index holds small entries, each an offset and a length, in list order. Searches
 * partition the index by sort keys, which are computed afresh for each entry compared; add and
 * remove then change arena and index together. The bulk assigns build and sort a whole new content
 * beside the old one and swap it in at the end. Offsets mean something only in the arena they were
 * made for, so the two are always replaced as a pair.
 */
#include "platform/rowstore/RowStore.h"

#include "platform/base/Bytes.h"
#include "platform/base/Progress.h"
#include "platform/rowstore/RowCollator.h"
#include "platform/rowstore/RowStoreArena.h"
#include "platform/rowstore/RowStoreIndex.h"
#include "platform/rowstore/RowStoreKey.h"
#include "platform/rowstore/RowStoreParallel.h"
#include "platform/rowstore/RowStoreSort.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <malloc.h>
#include <map>
#include <stdexcept>
#include <utility>

namespace plat {

using rowstore::Arena;
using rowstore::Entry;
using rowstore::Index;
using rowstore::KeyBuffer;
using rowstore::PagedArray;
using rowstore::SortRow;

namespace {

// A row's sort key, NUL included.
struct Key {
    // Borrowed from the KeyBuffer that computed it, so a search needs two buffers: one holding the
    // sought key throughout, one as scratch for the entries.
    std::string_view bytes;
};

// Fewer bytes than this per thread and splitting them on a thread costs more than it saves.
constexpr std::size_t kBytesPerThread = 1 << 20;

// Lengths are kept in 32 bits, and ICU takes signed 32-bit lengths, hence the limit.
std::uint32_t checkedLength(std::string_view row) {
    if (row.size() > static_cast<std::size_t>(INT32_MAX))
        throw std::length_error("row too long to collate");
    return static_cast<std::uint32_t>(row.size());
}

} // namespace

// Three parts that must agree: each entry's offset leads to its bytes in the arena, and an entry
// whose short length is the kLongEntry mark has its real length in longRows under the same offset.
struct RowStore::Impl {
    std::shared_ptr<const RowCollator> collator;
    Index index;
    Arena arena;
    // The lengths of rows too long for their entries to hold, by offset.
    std::map<std::uint64_t, std::uint32_t> longRows;

    static std::uint64_t offset(const Entry& e) { return e.offset(); }
    std::uint32_t length(const Entry& e) const {
        const std::uint32_t length = e.shortLength();
        // A mark without its item in the map throws here rather than giving a wrong length.
        return length != rowstore::kLongEntry ? length : longRows.at(offset(e));
    }
    std::string_view text(const Entry& e) const { return {arena.at(offset(e)), length(e)}; }

    Key key(KeyBuffer& buffer, std::string_view row) const { return {buffer.compute(*collator, row)}; }

    // The entry's key is computed again into scratch.
    int compare(const Entry& e, const Key& key, KeyBuffer& scratch) const {
        return rowstore::compareKeysFrom(scratch.compute(*collator, text(e)), key.bytes, 0);
    }

    const Entry& entry(std::size_t i) const {
        if (i >= index.size())
            throw std::out_of_range("row index out of range");
        return index.at(index.locate(i));
    }

    void erase(Index::Position p) {
        const Entry e = index.erase(p);
        // The length is needed before the map item goes, since for a long row it is read from
        // there.
        arena.release(offset(e), length(e));
        if (e.shortLength() == rowstore::kLongEntry)
            longRows.erase(offset(e));
        if (index.size() == 0)
            clear();
        else if (arena.holes() > arena.used() / 2)
            compact();
    }

    // Moves the live texts into one block, in list order, and rewrites the entries to match. Rows
    // of 3, 0 and 5 bytes get the offsets 0, 3 and 3. The old arena and map stay until the walk
    // ends, because entries not yet visited still refer to them.
    void compact() {
        Arena fresh;
        char* out = fresh.single(arena.used() - arena.holes());
        std::map<std::uint64_t, std::uint32_t> moved;
        std::size_t at = 0;
        index.forEachMutable([&](Entry& e) {
            const std::uint32_t n = length(e);
            if (n != 0)
                std::memcpy(out + at, arena.at(offset(e)), n);
            if (e.shortLength() == rowstore::kLongEntry)
                moved.emplace(at, n);
            // Overwritten only now: the copy and the length above still needed the old offset.
            e = Entry(at, n);
            at += n;
        });
        arena = std::move(fresh);
        longRows = std::move(moved);
    }

    void clear() {
        index.clear();
        arena = Arena{};
        longRows.clear();
    }

    // Makes rows, texts in bytes, the store's whole content; nothing changes when it fails.
    void take(Bytes bytes, std::size_t unused, const rowstore::Places& places, PagedArray<SortRow> rows,
              Progress* progress) {
        // Sorting reads the texts through the buffer, so the arena may take the buffer over only
        // afterwards. It reports the first nine tenths of the progress.
        const PagedArray<SortRow> sorted =
            rowstore::sortRows(*collator, bytes.data(), places, std::move(rows), progress, 0.0, 0.9);
        if (progress)
            progress->check();
        // Index, map and arena are built as locals, and the members are replaced by moves alone
        // once all of them are ready.
        Index fresh;
        std::vector<std::pair<std::uint64_t, std::uint32_t>> long_;
        fresh.assign(sorted, places, long_);
        std::map<std::uint64_t, std::uint32_t> longs(long_.begin(), long_.end());
        Arena held;
        held.adopt(std::move(bytes), unused);
        index = std::move(fresh);
        arena = std::move(held);
        longRows = std::move(longs);
        // What sorting took from the system, on several threads, goes back to it now.
        malloc_trim(0);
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
    return d->index.size();
}

std::string_view RowStore::row(std::size_t i) const {
    // The view points into the arena. Removing a row may compact, and clear and assign replace the
    // arena, so it must not be kept across such changes.
    return d->text(d->entry(i));
}

// Runs of rows, each where its bytes start in the text, so that a part of the text is found by
// a binary search and a walk through one run.
struct RowStore::Joined::Runs {
    struct Run {
        const Entry* first;
        std::size_t count;
        std::size_t at;
    };
    // The store and the entries of its index are borrowed, not copied: the RowStore must outlive
    // the joined text and stay unchanged while it is read.
    const Impl* store = nullptr;
    std::string terminator;
    std::vector<Run> runs;
    std::size_t size = 0;

    std::size_t rowBytes(const Entry& e) const { return store->length(e) + terminator.size(); }
};

RowStore::Joined::Joined(std::unique_ptr<Runs> runs) : d(std::move(runs)) {}
RowStore::Joined::Joined(Joined&&) noexcept = default;
RowStore::Joined::~Joined() = default;

std::size_t RowStore::Joined::size() const {
    return d->size;
}

void RowStore::Joined::copy(std::size_t offset, char* out, std::size_t length) const {
    // Leaves before the search below, which needs at least one run.
    if (length == 0)
        return;
    // Compared by subtraction, as offset + length could overflow.
    if (offset > d->size || length > d->size - offset)
        throw std::out_of_range("joined rows: range out of bounds");
    const std::string_view term = d->terminator;
    // The first run starting beyond offset, less one, is the run that holds it. With runs at 0,
    // 100 and 250, offset 120 finds 250 and steps back to 100. The first run starts at 0, so there
    // is always one to step back to.
    auto run = std::upper_bound(d->runs.begin(), d->runs.end(), offset,
                                [](std::size_t at, const Runs::Run& r) { return at < r.at; }) -
               1;
    std::size_t i = 0;
    std::size_t at = run->at;
    // Walks to the row holding offset. For rows "ab" and "cde" with a two-byte terminator, offset
    // 5 passes the first row's 4 bytes and stops at the second, leaving 1 byte to skip.
    for (;;) {
        if (i == run->count) {
            ++run;
            i = 0;
            continue;
        }
        const std::size_t n = d->rowBytes(run->first[i]);
        if (at + n > offset)
            break;
        at += n;
        ++i;
    }
    // The first row may start before offset; any row may end past what is left.
    std::size_t skip = offset - at;
    while (length > 0) {
        const Entry* e = run->first;
        const std::size_t count = run->count;
        for (; i < count && length > 0; ++i) {
            // The texts lie where the rows came in, not in list order: fetched ahead.
            if (i + 16 < count)
                __builtin_prefetch(d->store->arena.at(Impl::offset(e[i + 16])));
            const std::string_view text = d->store->text(e[i]);
            // The common case, a whole row with its terminator; the parts below serve only a row
            // cut at the start or the end of the range.
            if (skip == 0 && text.size() + term.size() <= length) {
                std::memcpy(out, text.data(), text.size());
                out += text.size();
                // A terminator of two bytes, such as CR LF, is stored directly, sparing a copy of
                // variable length for each row.
                if (term.size() == 2) {
                    out[0] = term[0];
                    out[1] = term[1];
                } else {
                    std::memcpy(out, term.data(), term.size());
                }
                out += term.size();
                length -= text.size() + term.size();
                continue;
            }
            for (const std::string_view part : {text, term}) {
                // The skip is used up on the text first, then on the terminator: skipping 4 in a
                // text of 3 and a terminator of 2 passes the text and leaves the terminator's
                // second byte.
                if (skip >= part.size()) {
                    skip -= part.size();
                    continue;
                }
                const std::size_t n = std::min(part.size() - skip, length);
                std::memcpy(out, part.data() + skip, n);
                out += n;
                length -= n;
                skip = 0;
                if (length == 0)
                    return;
            }
        }
        // The range check ensures that another run follows while bytes are still wanted.
        ++run;
        i = 0;
    }
}

RowStore::Joined RowStore::joined(std::string_view terminator) const {
    auto joined = std::make_unique<Joined::Runs>();
    joined->store = d.get();
    joined->terminator = std::string(terminator);
    d->index.forEachRun([&](const Entry* e, std::size_t n) { joined->runs.push_back({e, n, 0}); });
    // Every row's length is read once: on several threads for a large list.
    std::vector<std::size_t> bytes(joined->runs.size());
    // One thread for every 64 runs, within the cores available: 130 runs take at most two threads,
    // fewer than 128 just one.
    const std::size_t threads = std::clamp<std::size_t>(bytes.size() / 64, 1, rowstore::usableCores());
    rowstore::runParallel(threads, [&](std::size_t t) {
        // Each share begins where the one before ends, so 130 runs on two threads split into 0 to
        // 65 and 65 to 130, and no two threads write the same sum.
        for (std::size_t r = bytes.size() * t / threads; r < bytes.size() * (t + 1) / threads; ++r) {
            const Joined::Runs::Run& run = joined->runs[r];
            std::size_t sum = run.count * terminator.size();
            for (std::size_t i = 0; i < run.count; ++i)
                sum += d->length(run.first[i]);
            bytes[r] = sum;
        }
    });
    // The sums become starting points: runs of 100, 150 and 50 bytes start at 0, 100 and 250, with
    // a total size of 300.
    for (std::size_t r = 0; r < bytes.size(); ++r) {
        joined->runs[r].at = joined->size;
        joined->size += bytes[r];
    }
    return Joined(std::move(joined));
}

std::size_t RowStore::add(std::string_view row, const std::function<void(std::size_t)>& beforeInsert) {
    const std::uint32_t length = checkedLength(row);
    KeyBuffer buffer, scratch;
    const Key key = d->key(buffer, row);
    // Passes the entries that compare equal too, so a new row goes behind its equals: adding b to
    // a, b, b, c gives index 3.
    const Index::Position p =
        d->index.partition([&](const Entry& e) { return d->compare(e, key, scratch) <= 0; });
    const std::size_t at = d->index.index(p);
    // Called while nothing has changed yet, so a throw leaves the store as it was. The callback
    // must not alter the store, because the position found is used afterwards.
    if (beforeInsert)
        beforeInsert(at);
    const std::uint64_t offset = d->arena.append(row);
    if (length >= rowstore::kLongEntry)
        d->longRows[offset] = length;
    d->index.insert(p, Entry(offset, length));
    return at;
}

long long RowStore::indexOf(std::string_view text) const {
    if (d->index.size() == 0) // no key: the first one reads the collator's weights
        return -1;
    KeyBuffer buffer, scratch;
    const Key key = d->key(buffer, text);
    // Stops at the first entry not below the key, hence the first of several equals. It may also
    // be the end or a greater row, which the test below rules out.
    const Index::Position p =
        d->index.partition([&](const Entry& e) { return d->compare(e, key, scratch) < 0; });
    if (d->index.atEnd(p) || d->compare(d->index.at(p), key, scratch) != 0)
        return -1;
    return static_cast<long long>(d->index.index(p));
}

std::pair<std::size_t, std::size_t> RowStore::equalRange(std::string_view text) const {
    if (d->index.size() == 0)
        return {0, 0};
    KeyBuffer buffer, scratch;
    const Key key = d->key(buffer, text);
    const Index::Position first =
        d->index.partition([&](const Entry& e) { return d->compare(e, key, scratch) < 0; });
    const Index::Position last =
        d->index.partition([&](const Entry& e) { return d->compare(e, key, scratch) <= 0; });
    // A half-open range: b in a, b, b, c gives 1 and 3. For a text not present both ends are the
    // index where it would go.
    return {d->index.index(first), d->index.index(last)};
}

// Compares bytes, not keys, so rows differing only in case are told apart. It searches [first,
// last), the form equalRange returns, from the back and gives the last match.
long long RowStore::findExactBefore(std::string_view text, std::size_t first, std::size_t last) const {
    last = std::min(last, d->index.size());
    for (std::size_t i = last; i > first; --i) {
        if (d->text(d->entry(i - 1)) == text)
            return static_cast<long long>(i - 1);
    }
    return -1;
}

void RowStore::remove(std::size_t i) {
    if (i >= d->index.size())
        throw std::out_of_range("row index out of range");
    d->erase(d->index.locate(i));
}

void RowStore::clear() {
    d->clear();
}

// The texts are copied in the order given, side by side, and sorted as an opened file is.
void RowStore::assign(const std::vector<std::string_view>& rows) {
    PagedArray<SortRow> sortRows(rows.size());
    rowstore::Places places;
    std::size_t total = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        sortRows[i].place = places.place(total, checkedLength(rows[i]));
        total += rows[i].size();
    }
    // Copied before the store changes, so the given views may even point into this store's own
    // rows.
    Bytes bytes(total);
    // The offset advances by the current row's size before i moves on; the reverse order would add
    // the next row's size.
    for (std::size_t i = 0, at = 0; i < rows.size(); at += rows[i].size(), ++i)
        if (!rows[i].empty())
            std::memcpy(bytes.data() + at, rows[i].data(), rows[i].size());
    d->take(std::move(bytes), 0, places, std::move(sortRows), nullptr);
}

// Each piece is counted, then split, on a thread of its own; the counts tell each piece where its
// rows go.
void RowStore::assign(Bytes bytes, std::size_t text, const RowSplitter& splitter, Progress* progress) {
    const std::string_view all(bytes.data(), std::min(text, bytes.size()));
    // One thread for each full mebibyte: 3.5 MiB takes at most three, and anything below 2 MiB
    // stays on one.
    const std::size_t threads =
        std::clamp<std::size_t>(all.size() / kBytesPerThread, 1, rowstore::usableCores());
    const std::vector<std::size_t> ends = splitter.cut(all, threads);
    const std::size_t pieces = ends.size();
    const auto piece = [&](std::size_t p) {
        const std::size_t from = p == 0 ? 0 : ends[p - 1];
        return all.substr(from, ends[p] - from);
    };
    // Counts go in one slot late, so that the running sum turns them into starts. Counts of 4, 0
    // and 3 become 0, 4, 4, 7: piece 2 fills rows 4 to 6, and the last value is the total.
    std::vector<std::size_t> first(pieces + 1);
    rowstore::runParallel(pieces, [&](std::size_t p) { first[p + 1] = splitter.count(piece(p)); });
    for (std::size_t p = 0; p < pieces; ++p)
        first[p + 1] += first[p];
    if (progress)
        progress->check();
    PagedArray<SortRow> sortRows(first[pieces]);
    std::vector<rowstore::Places> placesOf(pieces);
    std::vector<std::size_t> held(pieces);
    const char* base = bytes.data();
    rowstore::runParallel(pieces, [&](std::size_t p) {
        struct Piece {
            SortRow* next;
            SortRow* end;
            rowstore::Places* places;
            const char* base;
            std::size_t held;
        } state{sortRows.data() + first[p], sortRows.data() + first[p + 1], &placesOf[p], base, 0};
        // The handler holds one pointer, so that making it allocates nothing on this thread (an
        // allocation would give the thread a heap of its own for the rest of the process).
        splitter.find(piece(p), [s = &state](std::string_view row) {
            // The splitter's count and find must agree. A surplus row would overwrite the next
            // piece's share, and a missing one would leave a row without a place.
            if (s->next == s->end)
                throw std::logic_error("more rows than counted");
            (s->next++)->place =
                s->places->place(static_cast<std::uint64_t>(row.data() - s->base), checkedLength(row));
            s->held += row.size();
        });
        if (state.next != state.end)
            throw std::logic_error("fewer rows than counted");
        held[p] = state.held;
    });
    rowstore::Places places;
    // Starts at the whole buffer and loses what the rows hold, leaving the terminators and
    // anything past the text. Eight bytes split into two rows of two leave 4, which the arena is
    // told when it adopts the buffer.
    std::size_t unused = bytes.size();
    for (std::size_t p = 0; p < pieces; ++p) {
        places.append(placesOf[p]);
        unused -= held[p];
    }
    d->take(std::move(bytes), unused, places, std::move(sortRows), progress);
}

std::size_t RowStore::memoryBytes() const {
    return d->arena.memoryBytes() + d->index.memoryBytes();
}

} // namespace plat
