/*
 * A path goes from Windows-1252 through QString to Qt's file-name bytes.
 */
#include "platform/files/NativeName.h"

#include "platform/text/Win1252.h"

#include <QFile>

namespace plat {

std::string nativeName(const std::string& path) {
    return QFile::encodeName(win1252::toQt(path)).toStdString();
}

} // namespace plat
