// The Windows-1252 conversion: every byte string survives the trip to Unicode and back, each
// byte maps alone as in a text, a code point the code page lacks becomes one '?', and upper case
// keeps the length and is idempotent, and lower case undoes it.

#include "platform/text/Win1252.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString text = plat::win1252::toQt(bytes);
    if (text.size() != static_cast<qsizetype>(bytes.size()) || plat::win1252::fromQt(text) != bytes)
        __builtin_trap();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const char16_t u = plat::win1252::toUnicode(b);
        if (text[static_cast<qsizetype>(i)].unicode() != u || plat::win1252::fromUnicode(u) != bytes[i])
            __builtin_trap();
    }
    const std::string upper = plat::win1252::upper(bytes);
    if (upper.size() != bytes.size() || plat::win1252::upper(upper) != upper)
        __builtin_trap();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (upper[i] != plat::win1252::upper(bytes[i]))
            __builtin_trap();
    // Lower case undoes upper case and the other way round, letter by letter.
    const std::string lower = plat::win1252::lower(bytes);
    if (plat::win1252::upper(lower) != upper || plat::win1252::lower(upper) != lower)
        __builtin_trap();

    // The same bytes read as UTF-16 from Qt's side: one byte for each code point.
    const QString wide(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2));
    const std::string narrow = plat::win1252::fromQt(wide);
    if (static_cast<qsizetype>(narrow.size()) != static_cast<qsizetype>(wide.toUcs4().size()))
        __builtin_trap();
    const QString back = plat::win1252::toQt(narrow);
    const QList<uint> points = wide.toUcs4();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char expected = plat::win1252::fromUnicode(points[i]);
        if (narrow[static_cast<std::size_t>(i)] != expected)
            __builtin_trap();
        if (expected != '?' && back[i].unicode() != points[i])
            __builtin_trap();
    }
    return 0;
}
