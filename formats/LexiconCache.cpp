#include "formats/LexiconCache.h"

#include "platform/base/Exception.h"
#include "platform/files/FileRead.h"
#include "platform/files/FileReplace.h"

#include <cstdint>
#include <cstring>

namespace velmo {
namespace {

constexpr std::string_view kMagic = "VELMOLX1";
enum Flag : std::uint8_t { Analysed = 1, Inflected = 2, NameOnly = 4, Compound = 8 };

std::uint32_t checksumOf(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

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

std::string lexiconCacheBytes(const Lexicon& lexicon, std::string_view key) {
    std::string out(kMagic);
    put32(out, static_cast<std::uint32_t>(key.size()));
    out.append(key);
    put32(out, static_cast<std::uint32_t>(lexicon.size()));
    for (std::size_t i = 0; i < lexicon.size(); ++i) {
        const std::string& word = lexicon.words()[i];
        const WordFacts& f = lexicon.facts(i);
        // A word of more than 255 letters is no word anyone spoonerises.
        if (word.size() > 255)
            continue;
        out.push_back(static_cast<char>(word.size()));
        out.append(word);
        out.push_back(static_cast<char>(f.sources));
        out.push_back(static_cast<char>((f.analysed ? Analysed : 0) | (f.kind.inflected ? Inflected : 0) |
                                        (f.kind.nameOnly ? NameOnly : 0) | (f.kind.compound ? Compound : 0)));
        out.push_back(static_cast<char>(f.member));
        put32(out, f.lemma);
    }
    put32(out, checksumOf(out));
    return out;
}

std::optional<Lexicon> lexiconOfCacheBytes(std::string_view bytes, std::string_view key) {
    if (bytes.size() < kMagic.size() + 4 || bytes.substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader sum(bytes.substr(body.size()));
    if (sum.u32() != checksumOf(body))
        return std::nullopt;
    Reader in(body.substr(kMagic.size()));
    if (in.take(in.u32()) != key)
        return std::nullopt;
    const std::uint32_t count = in.u32();
    // Each word takes at least eight bytes: a count past that is damage, not a reason to allocate.
    if (in.bad() || count > in.left() / 8)
        return std::nullopt;
    std::vector<std::pair<std::string, WordFacts>> entries;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count && !in.bad(); ++i) {
        const std::string_view word = in.take(in.byte());
        WordFacts f;
        f.sources = in.byte();
        const std::uint8_t flags = in.byte();
        f.analysed = flags & Analysed;
        f.kind = {(flags & Inflected) != 0, (flags & NameOnly) != 0, (flags & Compound) != 0};
        f.member = in.byte();
        f.lemma = in.u32();
        entries.emplace_back(std::string(word), f);
    }
    if (in.bad() || in.left() != 0)
        return std::nullopt;
    return Lexicon(std::move(entries));
}

void writeLexiconCache(const plat::FilePath& path, const Lexicon& lexicon, std::string_view key) {
    plat::replaceFile(path, lexiconCacheBytes(lexicon, key));
}

std::optional<Lexicon> readLexiconCache(const plat::FilePath& path, std::string_view key) {
    try {
        return lexiconOfCacheBytes(plat::readFile(path), key);
    } catch (const plat::Exception&) {
        return std::nullopt;
    }
}

} // namespace velmo
