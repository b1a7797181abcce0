/*
 * Converts between Windows-1252 and QString one character at a time, using the code page's
 * mapping.
 */
#include "platform/text/Win1252.h"

#include <QList>

namespace plat::win1252 {

QString toQt(std::string_view text) {
    QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        d[i] = QChar(toUnicode(static_cast<unsigned char>(text[i])));
    return out;
}

std::string fromQt(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // toUcs4 joins surrogate pairs, so a character above U+FFFF gives one byte, not two.
    for (char32_t cp : text.toUcs4())
        out.push_back(fromUnicode(cp));
    return out;
}

} // namespace plat::win1252
