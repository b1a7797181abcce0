#pragma once
// Windows-1252 text to and from Qt's Unicode: only the platform layer converts, and the mapping
// of all 256 bytes is lossless (platform/codepage).

#include "platform/codepage/CodePage.h"

#include <QString>
#include <string>
#include <string_view>

namespace plat::win1252 {

QString toQt(std::string_view text);
// Characters the code page cannot hold become '?', one for each code point.
std::string fromQt(const QString& text);

} // namespace plat::win1252
