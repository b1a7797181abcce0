/*
 * Turns text into quoted failure output, Windows-1252 bytes and GoogleTest case names.
 */
#include "support/Text.h"

#include "platform/text/Win1252.h"

#include <QString>

#include <cctype>

void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace testing_support {

std::string cp(const char* utf8) {
    return plat::win1252::fromQt(QString::fromUtf8(utf8));
}

// Descriptions differing only in spaces or punctuation give the same name, which GoogleTest
// refuses within one suite.
std::string caseName(const char* what) {
    std::string name;
    for (const char ch : std::string(what))
        if (std::isalnum(static_cast<unsigned char>(ch)))
            name += ch;
    return name;
}

} // namespace testing_support
