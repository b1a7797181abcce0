/*
 * Adds a name to the resource prefix, reads that PNG and returns it as an icon or image.
 */
#include "ui/Artwork.h"

#include "platform/PngFile.h"

#include <QPixmap>

namespace velmo::art {

QIcon windowIcon() {
    return QIcon(QPixmap::fromImage(plat::readPng(QString(kResourcePrefix) + "icon.png")));
}

QImage glyph(const std::string& buttonName) {
    return plat::readPng(kResourcePrefix + QString::fromStdString(buttonName) + ".png");
}

} // namespace velmo::art
