// The word form reader on arbitrary bytes: as a whole file, as a bare DAWG in both byte orders
// (against a plain recursive walk where that one finishes), as a unicharset; and the bytes as a
// word against iconv's Windows-1252.
// Its seeds (fuzz/corpus/wordforms) are small files built with tests/support/TessdataBuilder.h:
// whole in both byte orders, cut short, a shared node, a cycle; none is a package's file.

#include "formats/WordForms.h"

#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Tesseract's own walk, written plainly: each node's edges in order, a word where one ends, then
// down the edge. Gives up (false) past a budget of steps, as it has no bound of its own.
struct Reference {
    std::string_view records;
    velmo::ByteOrder order;
    int bits;
    std::size_t count;
    const std::vector<std::string>* unichars;
    long budget = 1000000;
    std::vector<std::string> words;

    std::uint64_t at(std::size_t i) const {
        std::uint64_t v = 0;
        for (std::size_t k = 0; k < 8; ++k) {
            const auto b = static_cast<unsigned char>(records[8 * i + k]);
            v |= static_cast<std::uint64_t>(b) << (order == velmo::ByteOrder::Little ? 8 * k : 8 * (7 - k));
        }
        return v;
    }
    bool walk(std::size_t node, const std::string& prefix) {
        if (at(node) == ~std::uint64_t{0} << (bits + 3))
            return true;
        for (std::size_t e = node;; ++e) {
            if (--budget < 0 || e >= count)
                return false;
            const std::uint64_t r = at(e);
            const std::size_t letter = r & ~(~std::uint64_t{0} << bits);
            if (letter >= unichars->size())
                return false;
            const std::string word = prefix + (*unichars)[letter];
            if ((r >> bits) & 4)
                words.push_back(word);
            const std::uint64_t next = r >> (bits + 3);
            if (next >= count || (next != 0 && !walk(next, word)))
                return false;
            if ((r >> bits) & 1)
                return true;
        }
    }
};

void checkDawg(std::string_view bytes, velmo::ByteOrder order, const std::vector<std::string>& unichars) {
    const velmo::WordFormsResult r = velmo::readDawgWords(bytes, order, unichars);
    if (!r.ok()) {
        if (!r.words.empty())
            __builtin_trap();
        return;
    }
    for (const std::string& w : r.words)
        if (w.empty())
            __builtin_trap();
    std::uint32_t size = 0;
    for (std::size_t k = 0; k < 4; ++k)
        size |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 + k]))
                << (order == velmo::ByteOrder::Little ? 8 * k : 8 * (3 - k));
    int bits = 0;
    while ((std::uint64_t{1} << bits) < std::uint64_t{size} + 1)
        ++bits;
    if (size == (1u << 29) - 1)
        bits = 30; // the writer's rounding in double precision, which the reader follows
    Reference ref{bytes.substr(10), order, bits, (bytes.size() - 10) / 8, &unichars, 1000000, {}};
    if (ref.walk(0, "") && ref.words != r.words)
        __builtin_trap();
}

// iconv's Windows-1252, upper-cased and checked for letters by the code page's table.
bool referenceWord(std::string_view utf8, std::string& out) {
    out.clear();
    if (utf8.empty())
        return false;
    static iconv_t cd = iconv_open("WINDOWS-1252", "UTF-8");
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string in(utf8);
    std::string buf(utf8.size() + 4, '\0');
    char* inp = in.data();
    char* outp = buf.data();
    std::size_t inLeft = in.size(), outLeft = buf.size();
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
        return false;
    buf.resize(buf.size() - outLeft);
    for (char& c : buf) {
        auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
            b -= 0x20;
        else if (b == 0x9A || b == 0x9C || b == 0x9E)
            b -= 0x10;
        else if (b == 0xFF)
            b = 0x9F;
        const bool letter = (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF && b != 0xD7) || b == 0x8A ||
                            b == 0x8C || b == 0x8E || b == 0x9F;
        if (!letter)
            return false;
        c = static_cast<char>(b);
    }
    out = buf;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const velmo::WordFormsResult file = velmo::readWordForms(bytes);
    if (!file.ok() && !file.words.empty())
        __builtin_trap();

    std::vector<std::string> unichars;
    std::size_t at = 0;
    if (velmo::readUnicharset(bytes, unichars, at) != velmo::WordFormsError::None && !unichars.empty())
        __builtin_trap();
    if (at > size)
        __builtin_trap();

    static const std::vector<std::string> letters = {" ", "a", "ä", "k", "s", "i", "-", "ö"};
    checkDawg(bytes, velmo::ByteOrder::Little, letters);
    checkDawg(bytes, velmo::ByteOrder::Big, letters);

    std::string ours, theirs;
    const std::string_view word = bytes.substr(0, 64);
    const bool isWord = velmo::win1252Word(word, ours);
    if (isWord != referenceWord(word, theirs) || (isWord && ours != theirs))
        __builtin_trap();
    return 0;
}
