/*
 * Keeps a list of text rows in collation order. The index has one small entry per row with the
 * start of its sort key, and the arena holds the row's text followed by the rest of that key.
 * Lookups by collation split the sought key the same way and compare it with the entries, while
 * exact searches compare the text's bytes. Entries refer to the arena by offset, so whatever
 * rebuilds or replaces the arena must bring matching offsets into the index.
 */
#include "platform/RowStore.h"

#include "platform/RowCollator.h"
#include "platform/RowStoreArena.h"
#include "platform/RowStoreIndex.h"
#include "platform/RowStoreKey.h"
#include "platform/RowStoreSort.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace plat {

using rowstore::Arena;
using rowstore::Entry;
using rowstore::Index;
using rowstore::KeyBuffer;
using rowstore::SplitKey;

struct RowStore::Impl {
    std::shared_ptr<const RowCollator> collator;
    Index index;
    Arena arena;

    const char* tail(const Entry& e) const { return arena.at(e.offset) + e.length; }
    // The key's rest has no stored length; its NUL marks the end. A text of 5 bytes with 3 more
    // key bytes holds 5 + 3 + 1 = 9.
    std::size_t heldBytes(const Entry& e) const { return e.length + std::strlen(tail(e)) + 1; }
    std::string_view text(const Entry& e) const { return {arena.at(e.offset), e.length}; }
    int compare(const Entry& e, const SplitKey& key) const {
        return rowstore::compareKeys(e.prefix, tail(e), key.prefix, key.tail.data());
    }

    const Entry& entry(std::size_t i) const {
        if (i >= index.size())
            throw std::out_of_range("row index out of range");
        return index.at(index.locate(i));
    }

    void erase(Index::Position p) {
        const Entry e = index.erase(p);
        // Holes still count as used: with 90 bytes used, 45 in holes are left alone and 46 bring
        // on a compaction.
        arena.release(e.offset, heldBytes(e));
        if (index.size() == 0)
            clear();
        else if (arena.holes() > arena.used() / 2)
            compact();
    }

    void compact() {
        Arena fresh;
        char* out = fresh.single(arena.used() - arena.holes());
        std::size_t at = 0;
        index.forEachMutable([&](Entry& e) {
            const std::size_t bytes = heldBytes(e);
            std::memcpy(out + at, arena.at(e.offset), bytes);
            // Changed only after the copy, because heldBytes and at find the row in the old arena
            // by its old offset.
            e.offset = at;
            at += bytes;
        });
        arena = std::move(fresh);
    }

    void clear() {
        index.clear();
        arena = Arena{};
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

// The view points into the arena. Adding rows leaves it valid, but a removal, clear or assign can
// free the bytes under it.
std::string_view RowStore::row(std::size_t i) const {
    return d->text(d->entry(i));
}

void RowStore::forEach(const std::function<void(std::string_view)>& visit) const {
    d->index.forEach([&](const Entry& e) { visit(d->text(e)); });
}

std::size_t RowStore::add(std::string_view row, const std::function<void(std::size_t)>& beforeInsert) {
    KeyBuffer buffer;
    const SplitKey key = rowstore::splitKey(buffer.compute(*d->collator, row));
    // Finds the first entry that sorts after the key, so a row equal to others goes in behind
    // them.
    const Index::Position p = d->index.partition([&](const Entry& e) { return d->compare(e, key) <= 0; });
    const std::size_t at = d->index.index(p);
    // Nothing has changed yet, so an exception from the callback leaves the list as it was. The
    // callback must not alter the store, since p was found before it ran.
    if (beforeInsert)
        beforeInsert(at);
    const Entry e{d->arena.append(row, key.tail), static_cast<std::uint32_t>(row.size()),
                  rowstore::hashBytes(row), key.prefix};
    d->index.insert(p, e);
    return at;
}

long long RowStore::indexOf(std::string_view text) const {
    KeyBuffer buffer;
    const SplitKey key = rowstore::splitKey(buffer.compute(*d->collator, text));
    // Finds the first entry not before the key; if that one differs, no row is equal.
    const Index::Position p = d->index.partition([&](const Entry& e) { return d->compare(e, key) < 0; });
    if (d->index.atEnd(p) || d->compare(d->index.at(p), key) != 0)
        return -1;
    return static_cast<long long>(d->index.index(p));
}

long long RowStore::findExact(std::string_view text, std::size_t from) const {
    // No row can be this long, and the cast below would wrap: 2^32 + 3 would be sought as length
    // 3.
    if (text.size() > UINT32_MAX)
        return -1;
    const auto length = static_cast<std::uint32_t>(text.size());
    const std::uint32_t hash = rowstore::hashBytes(text);
    return d->index.findFrom(from, [&](const Entry& e) {
        return e.length == length && e.hash == hash &&
               std::memcmp(d->arena.at(e.offset), text.data(), length) == 0;
    });
}

std::pair<std::size_t, std::size_t> RowStore::equalRange(std::string_view text) const {
    KeyBuffer buffer;
    const SplitKey key = rowstore::splitKey(buffer.compute(*d->collator, text));
    const Index::Position first = d->index.partition([&](const Entry& e) { return d->compare(e, key) < 0; });
    // Only the <= differs from the search for first, which makes the range half-open. Without a
    // match both ends are the place where the text would be inserted.
    const Index::Position last = d->index.partition([&](const Entry& e) { return d->compare(e, key) <= 0; });
    return {d->index.index(first), d->index.index(last)};
}

long long RowStore::findExactBefore(std::string_view text, std::size_t first, std::size_t last) const {
    last = std::min(last, d->index.size());
    // Counting one above the row tested lets the unsigned i get down to 0 without wrapping: first
    // 2 and last 5 test rows 4, 3 and 2.
    for (std::size_t i = last; i > first; --i) {
        const Entry& e = d->entry(i - 1);
        if (e.length == text.size() && std::memcmp(d->arena.at(e.offset), text.data(), text.size()) == 0)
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

void RowStore::assign(const std::vector<std::string_view>& rows) {
    // The new list is complete before the old one is touched, so an exception here leaves the
    // store unchanged.
    rowstore::SortedRows sorted = rowstore::sortRows(*d->collator, rows);
    d->index.assign(std::move(sorted.entries));
    d->arena = std::move(sorted.arena);
}

std::size_t RowStore::memoryBytes() const {
    return d->arena.memoryBytes() + d->index.memoryBytes();
}

} // namespace plat
