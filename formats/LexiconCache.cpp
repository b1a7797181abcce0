/*
 * Writes a lexicon out as one string of bytes and rebuilds it from them. Reading checks the magic,
 * the checksum, the key, the counts and then each record, and gives nothing at the first mismatch.
 * Writer and reader mirror each other field by field, so a change to one needs the same change in
 * the other.
 */
#include "formats/LexiconCache.h"

#include "platform/base/Exception.h"
#include "platform/files/FileRead.h"
#include "platform/files/FileReplace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace velmo {
namespace {

// A changed layout needs a new value here; otherwise an older file with the same key would pass
// the checks and be read wrongly.
constexpr std::string_view kMagic = "VELMOLX3";
enum Flag : std::uint8_t { Analysed = 1, Inflected = 2, NameOnly = 4, Compound = 8 };

// Shifting puts the low byte first whatever the machine's own order: 0x1234ABCD is stored as CD AB
// 34 12.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

// Reads forward through bytes; any read past the end makes it bad for good.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool bad() const { return bad_; }
    std::size_t left() const { return bytes_.size() - at_; }
    std::string_view take(std::size_t n) {
        // Comparing n with what is left, rather than adding it to at_, cannot overflow. Since bad_
        // sticks, a caller may make several reads and test bad() once afterwards.
        if (bad_ || n > left()) {
            bad_ = true;
            return {};
        }
        const std::string_view out = bytes_.substr(at_, n);
        at_ += n;
        return out;
    }
    std::uint8_t byte() {
        const auto b = take(1);
        return b.empty() ? 0 : static_cast<std::uint8_t>(b[0]);
    }
    // A failed take gives an empty view, so the result is then 0, and only bad() tells it from a
    // stored zero.
    std::uint32_t u32() {
        const auto b = take(4);
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < b.size(); ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])) << (8 * i);
        return v;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool bad_ = false;
};

} // namespace

// FNV-1a over eight bytes at a time (the last ones padded with zeros), folded to 32 bits: the
// whole lexicon is checked at every start, so byte at a time would cost more than the reading.
std::uint32_t lexiconCacheChecksum(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        std::uint64_t word = 0;
        // The last round may copy fewer than eight bytes over the zeroed word: 12 bytes take two
        // rounds, the second with four bytes of text.
        std::memcpy(&word, bytes.data() + i, std::min<std::size_t>(8, bytes.size() - i));
        h = (h ^ word) * 1099511628211ull;
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

std::string lexiconCacheBytes(const Lexicon& lexicon, std::string_view key) {
    std::string out(kMagic);
    put32(out, static_cast<std::uint32_t>(key.size()));
    out.append(key);
    // The total is summed in a pass of its own because it is written ahead of the words.
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < lexicon.size(); ++i)
        bytes += lexicon.word(i).size();
    put32(out, static_cast<std::uint32_t>(lexicon.size()));
    put32(out, static_cast<std::uint32_t>(bytes));
    // A lexicon's words are at most 255 letters.
    for (std::size_t i = 0; i < lexicon.size(); ++i)
        out.push_back(static_cast<char>(lexicon.word(i).size()));
    for (std::size_t i = 0; i < lexicon.size(); ++i)
        out.append(lexicon.word(i));
    for (std::size_t i = 0; i < lexicon.size(); ++i) {
        const WordFacts& f = lexicon.facts(i);
        out.push_back(static_cast<char>(f.sources));
        // Each fact sets its own bit, so an analysed compound is stored as 1 | 8 = 9.
        out.push_back(static_cast<char>((f.analysed ? Analysed : 0) | (f.kind.inflected ? Inflected : 0) |
                                        (f.kind.nameOnly ? NameOnly : 0) | (f.kind.compound ? Compound : 0)));
        out.push_back(static_cast<char>(f.member));
        out.push_back(static_cast<char>(f.form));
        put32(out, f.lemma);
        put32(out, f.otherLemma);
    }
    // The checksum is computed before put32 appends anything, so it covers all the bytes but its
    // own four.
    put32(out, lexiconCacheChecksum(out));
    return out;
}

std::optional<Lexicon> lexiconOfCacheBytes(std::string_view bytes, std::string_view key) {
    if (bytes.size() < kMagic.size() + 4 || bytes.substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    // The size test above keeps this subtraction from wrapping below zero.
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader sum(bytes.substr(body.size()));
    if (sum.u32() != lexiconCacheChecksum(body))
        return std::nullopt;
    Reader in(body.substr(kMagic.size()));
    // A key length past the end yields an empty view, which an empty key would match; the in.bad()
    // test below still refuses it.
    if (in.take(in.u32()) != key)
        return std::nullopt;
    // The two reads run left to right, as the writer stored them. The fourteen below is one length
    // byte, twelve bytes of facts and at least one letter. Dividing what is left, instead of
    // multiplying count, avoids overflow.
    const std::uint32_t count = in.u32(), textBytes = in.u32();
    // Each word takes at least fourteen bytes: a count past that is damage, not a reason to
    // allocate.
    if (in.bad() || count > in.left() / 14 || textBytes > in.left())
        return std::nullopt;
    const std::string_view lengths = in.take(count);
    std::string text(in.take(textBytes));
    std::vector<WordFacts> facts(count);
    for (WordFacts& f : facts) {
        const std::string_view r = in.take(12);
        // Must come before byte() and word32() index r, which is empty after a failed take.
        if (in.bad())
            return std::nullopt;
        // Going through an unsigned byte keeps values from 0x80 up from being sign-extended where
        // char is signed.
        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(r[i]); };
        const auto word32 = [&](std::size_t i) {
            return static_cast<std::uint32_t>(byte(i)) | static_cast<std::uint32_t>(byte(i + 1)) << 8 |
                   static_cast<std::uint32_t>(byte(i + 2)) << 16 |
                   static_cast<std::uint32_t>(byte(i + 3)) << 24;
        };
        // Bits this format has no meaning for are damage.
        if ((byte(1) & ~(Analysed | Inflected | NameOnly | Compound)) != 0)
            return std::nullopt;
        f.sources = byte(0);
        f.analysed = byte(1) & Analysed;
        f.kind = {(byte(1) & Inflected) != 0, (byte(1) & NameOnly) != 0, (byte(1) & Compound) != 0};
        f.member = byte(2);
        f.form = byte(3);
        f.lemma = word32(4);
        f.otherLemma = word32(8);
    }
    // Bytes left over mean that the counts do not describe the body, so they are refused just like
    // missing ones.
    if (in.bad() || in.left() != 0)
        return std::nullopt;
    return Lexicon::ofSorted(std::move(text), std::vector<std::uint8_t>(lengths.begin(), lengths.end()),
                             std::move(facts));
}

void writeLexiconCache(const plat::FilePath& path, const Lexicon& lexicon, std::string_view key) {
    plat::replaceFile(path, lexiconCacheBytes(lexicon, key));
}

std::optional<Lexicon> readLexiconCache(const plat::FilePath& path, std::string_view key) {
    try {
        // The bytes read live only until this statement ends, so the lexicon is built from copies
        // of them. Exceptions other than plat::Exception, such as std::bad_alloc, still reach the
        // caller.
        return lexiconOfCacheBytes(plat::readFile(path), key);
    } catch (const plat::Exception&) {
        return std::nullopt;
    }
}

} // namespace velmo
