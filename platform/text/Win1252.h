#pragma once
// Windows-1252 text: the program's strings are 8-bit, one byte a character. Only the platform
// layer converts between them and Qt's Unicode; the mapping of all 256 bytes is lossless (the
// five bytes the code page leaves undefined map to the C1 code points of the same value).

#include <QString>
#include <string>
#include <string_view>

namespace plat::win1252 {

// The Unicode code point that byte b stands for.
char16_t toUnicode(unsigned char b);

// The byte for a Unicode code point; '?' for one the code page cannot hold.
char fromUnicode(char32_t cp);

QString toQt(std::string_view text);
// Characters the code page cannot hold become '?', one for each code point.
std::string fromQt(const QString& text);

// Upper case by the code page's letters: a-z, à-þ except ÷, and š œ ž ÿ; ß and µ stay.
char upper(char c);
std::string upper(std::string_view text);

} // namespace plat::win1252
