/*
 * Converts between Windows-1252 bytes, Unicode code points and UTF-8, and changes the case of text
 * held in those bytes. Outside 0x80..0x9F a byte equals its code point, so one table for that
 * range serves both directions: toUnicode indexes it and byteOf searches it. fromUnicode and
 * fromUtf8 both rest on byteOf but differ when a character has no byte: the first puts '?', the
 * second gives up the whole text. The string forms of upper and lower apply the single-character
 * ones byte by byte, so the length stays.
 */
#include "platform/codepage/CodePage.h"

#include <array>
#include <cstddef>

namespace plat::win1252 {
namespace {

// 0x80..0x9F; the undefined bytes 81, 8D, 8F, 90 and 9D keep their own value.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char16_t toUnicode(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F)
        return kHigh[b - 0x80];
    return b;
}

std::optional<char> byteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    // The index is the distance from 0x80: U+20AC is found at 0 and gives 0x80, U+0178 at 31 and
    // gives 0x9F. U+0080 is not in the table, so it ends as nothing.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

char fromUnicode(char32_t cp) {
    return byteOf(cp).value_or('?');
}

char upper(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z')
        return static_cast<char>(b - 0x20);
    // 0xFF must stay out of this range: less 0x20 it would be 0xDF, which is ß. Its capital is at
    // 0x9F, so the switch handles it.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
        return static_cast<char>(b - 0x20);
    switch (b) {
    case 0x9A:
        return static_cast<char>(0x8A); // š
    case 0x9C:
        return static_cast<char>(0x8C); // œ
    case 0x9E:
        return static_cast<char>(0x8E); // ž
    case 0xFF:
        return static_cast<char>(0x9F); // ÿ
    default:
        return c;
    }
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = upper(c);
    return out;
}

char lower(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z')
        return static_cast<char>(b + 0x20);
    // × has to be left out, as adding 0x20 would turn it into ÷ (0xF7).
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7)
        return static_cast<char>(b + 0x20);
    switch (b) {
    case 0x8A:
        return static_cast<char>(0x9A); // Š
    case 0x8C:
        return static_cast<char>(0x9C); // Œ
    case 0x8E:
        return static_cast<char>(0x9E); // Ž
    case 0x9F:
        return static_cast<char>(0xFF); // Ÿ
    default:
        return c;
    }
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lower(c);
    return out;
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const std::size_t more = b < 0x80             ? 0
                                 : (b & 0xE0) == 0xC0 ? 1
                                 : (b & 0xF0) == 0xE0 ? 2
                                 : (b & 0xF8) == 0xF0 ? 3
                                                      : 4;
        // Four marks a byte that cannot start a sequence. i + more is the index of the sequence's
        // last byte, so one cut off by the end of the text is refused before it is read.
        if (more > 3 || i + more >= utf8.size())
            return std::nullopt;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. E2 82 AC gives 2, then 0x82, then 0x20AC, which byteOf turns into 0x80.
        char32_t cp = more == 0 ? b : b & (0x3F >> more);
        for (std::size_t k = 1; k <= more; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms and surrogates are not UTF-8.
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[more] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return std::nullopt;
        const auto byte = byteOf(cp);
        if (!byte)
            return std::nullopt;
        out.push_back(*byte);
        i += more + 1;
    }
    return out;
}

} // namespace plat::win1252
