#pragma once
// ICU's sort keys for Windows-1252 rows, written from a table of each byte's collation elements
// instead of by ICU: the same bytes, at a small part of the cost. The table is read once from the
// collator. A byte whose weights depend on the bytes around it (a contraction such as "l·" in
// the Finnish order), or whose key the table does not reproduce, is not covered, and rows that
// hold one are left to ICU. Internal to the row store.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

struct UCollator;

namespace plat::rowstore {

class WeightTable {
public:
    // The table of coll's weights at its present settings; only what the table cannot model
    // is left uncovered.
    static std::unique_ptr<const WeightTable> build(const UCollator* coll);

    bool covers(unsigned char b) const { return covered_[b] != 0; }
    // Whether every byte of row is covered.
    bool covers(std::string_view row) const;

    // The NUL-terminated sort key of a covered row, as ucol_getSortKey writes it: written when
    // it fits in capacity, its length (NUL included) returned either way.
    std::size_t key(std::string_view row, unsigned char* out, std::size_t capacity) const;
    // The key's first 16 bytes, zero past its end (NUL included), when row is covered; false
    // when it is not.
    bool keyStart(std::string_view row, unsigned char (&out)[16]) const;

private:
    static constexpr int kMaxElements = 6;
    struct Byte {
        bool covered = false;
        // A byte of one element with a one-byte primary whose lead byte is not compressed, and the
        // common secondary: the most common kind, written without the general steps.
        std::uint8_t plainPrimary = 0;
        std::uint8_t count = 0; // collation elements of the byte, ignorable ones left out
        std::array<std::uint32_t, kMaxElements> primary{};
        std::array<std::uint16_t, kMaxElements> secondary{};
    };

    template <class Sink> void write(std::string_view row, Sink& sink) const;

    std::array<Byte, 256> bytes_{};
    std::array<bool, 256> compressible_{};     // primary lead bytes that ICU writes once for a run
    std::array<unsigned char, 256> covered_{}; // each byte's covered, side by side
    // Covered bytes of one element with a primary whose lead is not compressed and the common
    // secondary: the primary, and how many of its bytes the key holds; 0 for other bytes.
    std::array<std::uint32_t, 256> simple_{};
    std::array<std::uint8_t, 256> simpleLength_{};
};

} // namespace plat::rowstore
