#include "ui/Artwork.h"

namespace velmo::art {

QIcon windowIcon() {
    return QIcon(QString(kResourcePrefix) + "icon.png");
}

QImage glyph(const std::string& buttonName) {
    return QImage(kResourcePrefix + QString::fromStdString(buttonName) + ".png");
}

} // namespace velmo::art
