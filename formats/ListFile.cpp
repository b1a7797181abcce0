#include "formats/ListFile.h"

#include "platform/base/Progress.h"
#include "platform/files/FileRead.h"
#include "platform/files/FileReplace.h"
#include "platform/rowstore/RowStore.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmo {
namespace {

// The CR and LF bytes of one block of 64, bit i for byte i.
struct Masks {
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
};

Masks blockMasks(const char* p) {
    Masks m;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        m.cr |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))) << (16 * i);
        m.lf |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << (16 * i);
    }
#else
    for (int i = 0; i < 64; ++i) {
        m.cr |= std::uint64_t(p[i] == '\r') << i;
        m.lf |= std::uint64_t(p[i] == '\n') << i;
    }
#endif
    return m;
}

// Calls visit(base, masks, pairs) for each block of [begin, end) in order; pairs marks the LFs
// that complete a CR LF, also across block edges. The last, short block is read from a padded
// copy, but positions stay relative to base in the text.
template <class Visit> void forEachBlock(const char* begin, const char* end, Visit&& visit) {
    std::uint64_t crCarry = 0; // the previous block ended with a CR
    const auto step = [&](const char* base, const Masks& m) {
        const std::uint64_t pairs = ((m.cr << 1) | crCarry) & m.lf;
        crCarry = m.cr >> 63;
        visit(base, m, pairs);
    };
    const char* p = begin;
    for (; end - p >= 64; p += 64)
        step(p, blockMasks(p));
    if (p < end) {
        char tail[64] = {};
        std::memcpy(tail, p, static_cast<std::size_t>(end - p));
        step(p, blockMasks(tail));
    }
}

// The number of rows in [begin, end), and end moved to the first NUL if there is one.
std::size_t countRows(const char* begin, const char*& end) {
    std::size_t count = 0;
    const char* p = begin;
#if defined(__SSE2__)
    // Per byte: 1 for an LF, 1 for a CR that no LF follows. Byte counters hold 255 blocks.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    bool nulFound = false;
    while (!nulFound && end - p > 16) {
        __m128i counters = zero;
        for (int n = 0; n < 255 && end - p > 16; ++n, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (const int nuls = _mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)); nuls != 0) {
                end = p + __builtin_ctz(static_cast<unsigned>(nuls));
                nulFound = true;
                break;
            }
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
            const __m128i isCr = _mm_cmpeq_epi8(v, cr);
            const __m128i terms = _mm_or_si128(isCr, _mm_cmpeq_epi8(v, lf));
            const __m128i pairs = _mm_and_si128(isCr, _mm_cmpeq_epi8(next, lf));
            counters = _mm_add_epi8(_mm_sub_epi8(counters, terms), pairs);
        }
        const __m128i sums = _mm_sad_epu8(counters, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\0') {
            end = p;
            break;
        }
        if (*p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n')))
            ++count;
    }
    if (begin < end && end[-1] != '\r' && end[-1] != '\n')
        ++count;
    return count;
}

} // namespace

namespace {

// Calls add(row) for every row of bytes up to end (the first NUL or the end of bytes).
template <class Add> void splitRows(const char* begin, const char* end, Add&& add) {
    const char* lineStart = begin;
    forEachBlock(begin, end, [&](const char* base, const Masks& m, std::uint64_t pairs) {
        // Every terminator byte moves the start of the next line past it; all but the LF of a
        // CR LF end a line.
        for (std::uint64_t terms = m.cr | m.lf; terms != 0; terms &= terms - 1) {
            const int bit = std::countr_zero(terms);
            const char* t = base + bit;
            if (((pairs >> bit) & 1) == 0)
                add(std::string_view(lineStart, static_cast<std::size_t>(t - lineStart)));
            lineStart = t + 1;
        }
    });
    if (lineStart < end)
        add(std::string_view(lineStart, static_cast<std::size_t>(end - lineStart)));
}

} // namespace

namespace {

// Ends of pieces of text for splitting on several threads: each just after an LF, which always
// ends a row, whether alone or after a CR.
std::vector<std::size_t> cutAtRowEnds(std::string_view text, std::size_t pieces) {
    std::vector<std::size_t> ends;
    std::size_t from = 0;
    for (std::size_t p = 1; p < pieces; ++p) {
        const std::size_t at = std::max(from, text.size() * p / pieces);
        const void* lf = std::memchr(text.data() + at, '\n', text.size() - at);
        if (!lf)
            break;
        const auto end = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
        if (end >= text.size())
            break;
        ends.push_back(end);
        from = end;
    }
    ends.push_back(text.size());
    return ends;
}

} // namespace

std::vector<std::string_view> parseListFile(std::string_view bytes) {
    const char* end = bytes.data() + bytes.size();
    // Count first, so that the rows go into one allocation of the right size.
    const std::size_t count = countRows(bytes.data(), end);
    std::vector<std::string_view> rows;
    rows.reserve(count);
    splitRows(bytes.data(), end, [&rows](std::string_view row) { rows.push_back(row); });
    return rows;
}

std::unique_ptr<plat::RowStore> loadListFile(const plat::FilePath& path, plat::Progress* progress) {
    auto store = std::make_unique<plat::RowStore>();
    if (progress)
        progress->setStage(0, 0.3);
    // The first NUL ends the text: nothing after it is read.
    plat::Bytes bytes = plat::readFileBytes(path, progress, plat::ReadTo::FirstNul);
    if (progress)
        progress->setStage(0.3, 1);
    const std::size_t text = bytes.size();
    const plat::RowStore::RowSplitter splitter{
        cutAtRowEnds,
        [](std::string_view piece) {
            const char* end = piece.data() + piece.size();
            return countRows(piece.data(), end);
        },
        [](std::string_view piece, const auto& add) {
            splitRows(piece.data(), piece.data() + piece.size(), add);
        },
    };
    // The store takes the bytes over: the rows are never copied, and nothing else holds them.
    store->assign(std::move(bytes), text, splitter, progress);
    return store;
}

void saveListFile(const plat::FilePath& path, const plat::RowStore& rows, plat::Progress* progress) {
    const plat::RowStore::Joined text = rows.joined("\r\n");
    plat::replaceFile(path,
                      {text.size(), [&text](std::size_t offset, char* out,
                                            std::size_t length) { text.copy(offset, out, length); }},
                      progress);
}

} // namespace velmo
