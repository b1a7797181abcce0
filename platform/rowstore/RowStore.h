#pragma once
// The rows of a sorted list box, kept in the order of one locale-aware comparison that ignores
// case. Each row costs a five-byte index entry beside its bytes (RowStoreKey.h lays it out);
// adding and the look-ups cost O(log n) comparisons of sort keys, computed again as they are
// needed. Knows nothing of Qt.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

class Bytes;
class Progress;
class RowCollator;

class RowStore {
public:
    // Collates by the user's locale (RowCollator::fromEnvironment()).
    RowStore();
    explicit RowStore(std::shared_ptr<const RowCollator> collator);
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    std::size_t size() const;
    // The bytes of row i (0 <= i < size()); valid until the next change of the store.
    std::string_view row(std::size_t i) const;

    // Inserts after every row that compares equal; returns the new row's index. beforeInsert,
    // when given, hears the index just before the store changes.
    std::size_t add(std::string_view row, const std::function<void(std::size_t)>& beforeInsert = {});
    // The first row, in list order, equal to text without regard to case; -1 when none.
    long long indexOf(std::string_view text) const;
    // The rows that compare equal to text, [first, last) in list order, by binary search.
    std::pair<std::size_t, std::size_t> equalRange(std::string_view text) const;
    // The last row in [first, last) whose bytes are exactly text, walking back; -1 when none.
    long long findExactBefore(std::string_view text, std::size_t first, std::size_t last) const;
    void remove(std::size_t i);
    void clear();
    // Replaces every row; rows that compare equal keep their given order. A large list is keyed
    // on several threads, each with its own copy of the collator. Nothing changes when it fails.
    void assign(const std::vector<std::string_view>& rows);
    // How a text becomes rows, piece by piece on several threads: cut(text, n) gives the ends of
    // up to n pieces of text that each end where a row ends, the last at text's end;
    // count(piece) says how many rows a piece holds, and find(piece, add) calls add(row) for each
    // of them, in order, each a view into the piece.
    struct RowSplitter {
        std::function<std::vector<std::size_t>(std::string_view text, std::size_t pieces)> cut;
        std::function<std::size_t(std::string_view piece)> count;
        std::function<void(std::string_view piece, const std::function<void(std::string_view)>& add)> find;
    };
    // As assign, with the rows of the first `text` of bytes, whose bytes are taken over as they
    // are rather than copied. progress, when given, hears how far it is and may stop it
    // (plat::Cancelled).
    void assign(Bytes bytes, std::size_t text, const RowSplitter& splitter, Progress* progress = nullptr);

    // The bytes of every row in list order, each followed by terminator, as one text that is
    // copied out in parts (a file written piece by piece), on several threads at once if need
    // be. Valid while the store does not change.
    class Joined {
    public:
        ~Joined();
        Joined(Joined&&) noexcept;
        std::size_t size() const;
        // Writes the bytes [offset, offset + length) of the text to out; the range lies within
        // size().
        void copy(std::size_t offset, char* out, std::size_t length) const;

    private:
        friend class RowStore;
        struct Runs;
        explicit Joined(std::unique_ptr<Runs> runs);
        std::unique_ptr<Runs> d;
    };
    Joined joined(std::string_view terminator) const;

    // Bytes held for the rows, their keys and the index (capacity included).
    std::size_t memoryBytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace plat
