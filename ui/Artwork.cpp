#include "ui/Artwork.h"

namespace velmo::art {

QIcon windowIcon() {
    return QIcon(":/ui/art/icon.png");
}

QImage glyph(const std::string& buttonName) {
    return QImage(":/ui/art/" + QString::fromStdString(buttonName) + ".png");
}

} // namespace velmo::art
