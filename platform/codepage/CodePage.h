#pragma once
// Windows-1252, the program's code page, without Qt: the Unicode code point of each of the 256
// bytes and back, upper case by the code page's letters, and UTF-8 text read into it. The mapping
// of all 256 bytes is lossless: the five bytes the code page leaves undefined map to the C1 code
// points of the same value.

#include <optional>
#include <string>
#include <string_view>

namespace plat::win1252 {

// The Unicode code point that byte b stands for.
char16_t toUnicode(unsigned char b);

// The byte for a Unicode code point, nothing for one the code page cannot hold.
std::optional<char> byteOf(char32_t cp);
// The byte for a Unicode code point; '?' for one the code page cannot hold.
char fromUnicode(char32_t cp);

// Upper case by the code page's letters: a-z, à-þ except ÷, and š œ ž ÿ; ß and µ stay.
char upper(char c);
std::string upper(std::string_view text);
// Lower case, the inverse of upper: A-Z, À-Þ except ×, and Š Œ Ž Ÿ.
char lower(char c);
std::string lower(std::string_view text);

// UTF-8 text as the code page's bytes; nothing when it is not UTF-8 or holds a character the
// code page cannot.
std::optional<std::string> fromUtf8(std::string_view utf8);

} // namespace plat::win1252
