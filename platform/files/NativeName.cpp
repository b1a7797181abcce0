/*
 * Converts between the program's Windows-1252 text and the file system's bytes, by way of a
 * QString and Qt's own file name encoding.
 */
#include "platform/files/NativeName.h"

#include "platform/text/Win1252.h"

#include <QFile>
#include <utility>

namespace plat {

std::string nativeName(const std::string& text) {
    return QFile::encodeName(win1252::toQt(text)).toStdString();
}

FilePath FilePath::fromNative(std::string bytes) {
    FilePath path;
    path.native_ = std::move(bytes);
    return path;
}

std::string FilePath::text() const {
    return win1252::fromQt(QFile::decodeName(QByteArray::fromStdString(native_)));
}

} // namespace plat
