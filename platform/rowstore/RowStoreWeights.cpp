#include "platform/rowstore/RowStoreWeights.h"

#include "platform/codepage/CodePage.h"

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace plat::rowstore {
namespace {

// The bytes ICU's sort keys are made of, at the levels the row store uses.
constexpr std::uint8_t kLevelSeparator = 0x01;
constexpr std::uint8_t kMergeSeparatorByte = 0x02;
constexpr std::uint8_t kCompressionLow = 0x03;
constexpr std::uint8_t kCompressionHigh = 0xFF;
constexpr std::uint16_t kCommonSecondary = 0x0500;
constexpr std::uint8_t kCommonLow = 0x05;
constexpr std::uint8_t kCommonMiddle = 0x25;
constexpr std::uint8_t kCommonHigh = 0x45;
constexpr int kCommonRun = 0x21;

// Writes the whole key where there is room, counting every byte.
struct KeySink {
    unsigned char* out;
    std::size_t capacity;
    std::size_t size = 0;
    void put(std::uint8_t b) {
        if (size < capacity)
            out[size] = b;
        ++size;
    }
    static bool full() { return false; }
    static constexpr bool kChecks = false; // the caller has looked at every byte
    void uncovered(std::size_t) {}
};

// Keeps the first 16 bytes and says when it has them.
struct StartSink {
    unsigned char* out;
    std::size_t size = 0;
    void put(std::uint8_t b) {
        if (size < 16)
            out[size++] = b;
    }
    bool full() const { return size >= 16; }
    // The bytes are looked at on the way; where the key's start is written before the row's end,
    // the rest is left to the caller.
    static constexpr bool kChecks = true;
    std::size_t stop = SIZE_MAX; // where the row's bytes were left, or SIZE_MAX
    bool bad = false;
    void uncovered(std::size_t) { bad = true; }
};

std::vector<std::uint8_t> icuKey(const UCollator* coll, const std::u16string& text) {
    std::vector<std::uint8_t> key(64);
    for (;;) {
        const auto length = static_cast<std::size_t>(
            ucol_getSortKey(coll, reinterpret_cast<const UChar*>(text.data()),
                            static_cast<int32_t>(text.size()), key.data(), static_cast<int32_t>(key.size())));
        if (length <= key.size()) {
            key.resize(length);
            return key;
        }
        key.resize(length);
    }
}

std::u16string unicode(std::string_view bytes) {
    std::u16string text;
    for (unsigned char b : bytes)
        text.push_back(win1252::toUnicode(b));
    return text;
}

} // namespace

template <class Sink> void WeightTable::write(std::string_view row, Sink& sink) const {
    // Primary weights, with a run of primaries that share a compressible lead byte written as
    // that byte once and a terminator that tells whether the run went down or up.
    std::uint32_t run = 0; // the primary that began the run; 0: none
    for (std::size_t at = 0; at < row.size(); ++at) {
        const Byte& b = bytes_[static_cast<unsigned char>(row[at])];
        if constexpr (Sink::kChecks) {
            if (!b.covered) {
                sink.uncovered(at);
                return;
            }
        }
        if (b.plainPrimary != 0 && run == 0) {
            sink.put(b.plainPrimary);
            if (sink.full()) {
                if constexpr (Sink::kChecks)
                    sink.stop = at + 1;
                return;
            }
            continue;
        }
        for (int i = 0; i < b.count; ++i) {
            const std::uint32_t p = b.primary[i];
            if (p == 0)
                continue;
            const std::uint32_t lead = p >> 24;
            const bool compressible = compressible_[lead];
            if (!compressible || lead != run >> 24) {
                if (run != 0) {
                    if (p < run) {
                        if (lead > kMergeSeparatorByte)
                            sink.put(kCompressionLow);
                    } else {
                        sink.put(kCompressionHigh);
                    }
                }
                sink.put(static_cast<std::uint8_t>(lead));
                run = compressible ? p : 0;
            }
            if (const auto p2 = static_cast<std::uint8_t>(p >> 16); p2 != 0) {
                sink.put(p2);
                if (const auto p3 = static_cast<std::uint8_t>(p >> 8); p3 != 0) {
                    sink.put(p3);
                    if (const auto p4 = static_cast<std::uint8_t>(p); p4 != 0)
                        sink.put(p4);
                }
            }
        }
        if (sink.full()) {
            if constexpr (Sink::kChecks)
                sink.stop = at + 1;
            return;
        }
    }
    sink.put(kLevelSeparator);
    // Secondary weights, with runs of the common one counted and written as one byte that
    // also tells whether the weight after the run is lower or higher.
    int common = 0;
    const auto flush = [&](bool lower) {
        --common;
        for (; common >= kCommonRun; common -= kCommonRun)
            sink.put(kCommonMiddle);
        sink.put(static_cast<std::uint8_t>(lower ? kCommonLow + common : kCommonHigh - common));
        common = 0;
    };
    for (const unsigned char c : row) {
        const Byte& b = bytes_[c];
        if (b.plainPrimary != 0) {
            ++common;
            continue;
        }
        for (int i = 0; i < b.count; ++i) {
            const std::uint16_t s = b.secondary[i];
            if (s == 0)
                continue;
            if (s == kCommonSecondary) {
                ++common;
                continue;
            }
            if (common != 0)
                flush(s < kCommonSecondary);
            sink.put(static_cast<std::uint8_t>(s >> 8));
            if ((s & 0xFF) != 0)
                sink.put(static_cast<std::uint8_t>(s));
        }
        if (sink.full())
            return;
    }
    if (common != 0)
        flush(true); // the end of the level is lower than any weight
    sink.put(0);
}

bool WeightTable::covers(std::string_view row) const {
    // Without a branch a byte: rows are short and nearly always covered.
    unsigned all = 1;
    for (const unsigned char c : row)
        all &= covered_[c];
    return all != 0;
}

std::size_t WeightTable::key(std::string_view row, unsigned char* out, std::size_t capacity) const {
    KeySink sink{out, capacity};
    write(row, sink);
    return sink.size;
}

bool WeightTable::keyStart(std::string_view row, unsigned char (&out)[16]) const {
    // Most rows hold only bytes of one element each, whose primary is not compressed and whose
    // secondary is the common one: their key is the primaries side by side, the level separator,
    // one byte for the run of common secondaries and the end, written here without the general
    // steps.
    unsigned char primaries[16 + 4];
    std::size_t at = 0, i = 0;
    for (; i < row.size() && at < 16; ++i) {
        const auto c = static_cast<unsigned char>(row[i]);
        if (simpleLength_[c] == 0)
            break;
        const std::uint32_t bytes = __builtin_bswap32(simple_[c]);
        std::memcpy(primaries + at, &bytes, 4);
        at += simpleLength_[c];
    }
    if (at >= 16) {
        std::memcpy(out, primaries, 16);
        return covers(row.substr(i));
    }
    if (i == row.size()) {
        // Fewer than 16 bytes of primaries: fewer bytes than kCommonRun.
        primaries[at++] = kLevelSeparator;
        if (!row.empty())
            primaries[at++] = static_cast<std::uint8_t>(kCommonLow + row.size() - 1);
        primaries[at++] = 0;
        const std::size_t kept = std::min<std::size_t>(at, 16);
        std::memcpy(out, primaries, kept);
        std::memset(out + kept, 0, 16 - kept);
        return true;
    }
    StartSink sink{out};
    write(row, sink);
    if (sink.bad || (sink.stop != SIZE_MAX && !covers(row.substr(sink.stop))))
        return false;
    if (sink.size < 16)
        std::memset(out + sink.size, 0, 16 - sink.size);
    return true;
}

std::unique_ptr<const WeightTable> WeightTable::build(const UCollator* coll) {
    std::unique_ptr<WeightTable> table(new WeightTable);
    UErrorCode status = U_ZERO_ERROR;
    // The writer knows the plain key: no shifted, backward, case or numeric levels, no
    // reordered scripts, and nothing past the secondary level.
    const auto is = [&](UColAttribute a, UColAttributeValue v) {
        return ucol_getAttribute(coll, a, &status) == v;
    };
    const bool plain = is(UCOL_STRENGTH, UCOL_SECONDARY) && is(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE) &&
                       is(UCOL_FRENCH_COLLATION, UCOL_OFF) && is(UCOL_CASE_LEVEL, UCOL_OFF) &&
                       is(UCOL_NUMERIC_COLLATION, UCOL_OFF) &&
                       ucol_getReorderCodes(coll, nullptr, 0, &status) == 0;
    if (U_FAILURE(status) || !plain)
        return table;

    // Each byte's collation elements. ICU hands a 64-bit element out in two halves, the second
    // marked as a continuation.
    for (int b = 0; b < 256; ++b) {
        Byte& byte = table->bytes_[b];
        const UChar text = win1252::toUnicode(static_cast<unsigned char>(b));
        status = U_ZERO_ERROR;
        UCollationElements* elements = ucol_openElements(coll, &text, 1, &status);
        if (U_FAILURE(status))
            continue;
        bool fits = true;
        std::vector<std::uint32_t> halves;
        for (std::int32_t h; (h = ucol_next(elements, &status)) != UCOL_NULLORDER && U_SUCCESS(status);)
            halves.push_back(static_cast<std::uint32_t>(h));
        ucol_closeElements(elements);
        if (U_FAILURE(status))
            continue;
        for (std::size_t i = 0; i < halves.size(); ++i) {
            const std::uint32_t first = halves[i];
            const bool continued = i + 1 < halves.size() && (halves[i + 1] & 0xC0) == 0xC0;
            const std::uint32_t second = continued ? halves[++i] : 0;
            if (first == 0)
                continue; // ignorable
            if (byte.count == kMaxElements) {
                fits = false;
                break;
            }
            byte.primary[byte.count] = (first & 0xFFFF0000u) | (second >> 16);
            byte.secondary[byte.count] =
                static_cast<std::uint16_t>((first & 0xFF00u) | ((second >> 8) & 0xFFu));
            ++byte.count;
        }
        byte.covered = fits;
    }

    // A byte that a contraction or a preceding context gives other weights after another byte
    // is not covered; the first byte of a contraction has its own weights when it stands alone.
    std::vector<int> toByte(0x10000, -1);
    for (int b = 0; b < 256; ++b)
        toByte[win1252::toUnicode(static_cast<unsigned char>(b))] = b;
    status = U_ZERO_ERROR;
    USet* contractions = uset_openEmpty();
    ucol_getContractionsAndExpansions(coll, contractions, nullptr, true, &status);
    if (U_FAILURE(status)) {
        uset_close(contractions);
        return std::unique_ptr<WeightTable>(new WeightTable);
    }
    UChar item[64];
    for (std::int32_t i = 0, n = uset_getItemCount(contractions); i < n; ++i) {
        UChar32 start = 0, end = 0;
        status = U_ZERO_ERROR;
        const std::int32_t length = uset_getItem(contractions, i, &start, &end, item, 64, &status);
        if (U_FAILURE(status) || length > 64) {
            uset_close(contractions);
            return std::unique_ptr<WeightTable>(new WeightTable);
        }
        bool all = length > 1;
        for (std::int32_t k = 0; k < length && all; ++k)
            all = toByte[item[k]] >= 0;
        for (std::int32_t k = 1; all && k < length; ++k)
            table->bytes_[toByte[item[k]]].covered = false;
    }
    uset_close(contractions);

    // Which lead bytes ICU compresses is its data's, not told: try each lead byte in use both
    // ways on two bytes that bring it twice in a row, and keep the way that gives ICU's key.
    const auto matches = [&](std::string_view bytes) {
        const std::vector<std::uint8_t> expected = icuKey(coll, unicode(bytes));
        std::vector<unsigned char> got(expected.size() + 64);
        const std::size_t length = table->key(bytes, got.data(), got.size());
        return length == expected.size() && std::memcmp(got.data(), expected.data(), length) == 0;
    };
    for (int lead = 3; lead < 256; ++lead) {
        int last = -1, first = -1; // a byte whose last primary, and one whose first, has this lead
        for (int b = 0; b < 256; ++b) {
            const Byte& byte = table->bytes_[b];
            if (!byte.covered)
                continue;
            std::uint32_t firstPrimary = 0, lastPrimary = 0;
            for (int i = 0; i < byte.count; ++i)
                if (byte.primary[i] != 0) {
                    if (firstPrimary == 0)
                        firstPrimary = byte.primary[i];
                    lastPrimary = byte.primary[i];
                }
            if (first < 0 && firstPrimary >> 24 == static_cast<std::uint32_t>(lead))
                first = b;
            if (last < 0 && lastPrimary >> 24 == static_cast<std::uint32_t>(lead))
                last = b;
        }
        if (first < 0 || last < 0)
            continue;
        const std::string pair{static_cast<char>(last), static_cast<char>(first)};
        if (matches(pair))
            continue;
        table->compressible_[lead] = true;
        if (matches(pair))
            continue;
        table->compressible_[lead] = false;
        for (Byte& byte : table->bytes_)
            for (int i = 0; i < byte.count; ++i)
                if (byte.primary[i] >> 24 == static_cast<std::uint32_t>(lead))
                    byte.covered = false;
    }
    for (Byte& byte : table->bytes_)
        if (byte.count == 1 && (byte.primary[0] & 0x00FFFFFFu) == 0 && byte.primary[0] != 0 &&
            !table->compressible_[byte.primary[0] >> 24] && byte.secondary[0] == kCommonSecondary)
            byte.plainPrimary = static_cast<std::uint8_t>(byte.primary[0] >> 24);
    // Every byte alone and twice in a row must give ICU's key.
    for (int b = 0; b < 256; ++b) {
        Byte& byte = table->bytes_[b];
        const char c = static_cast<char>(b);
        if (byte.covered && (!matches(std::string(1, c)) || !matches(std::string(2, c))))
            byte.covered = false;
    }
    for (int b = 0; b < 256; ++b) {
        table->covered_[b] = table->bytes_[b].covered;
        const Byte& byte = table->bytes_[b];
        const std::uint32_t p = byte.primary[0];
        if (byte.covered && byte.count == 1 && p != 0 && !table->compressible_[p >> 24] &&
            byte.secondary[0] == kCommonSecondary) {
            // As the general steps write it: the lead byte, then the bytes up to the first zero.
            std::uint8_t length = 1;
            while (length < 4 && ((p >> (24 - 8 * length)) & 0xFF) != 0)
                ++length;
            table->simple_[b] = p;
            table->simpleLength_[b] = length;
        }
    }
    return table;
}

} // namespace plat::rowstore
