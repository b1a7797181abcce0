/*
 * Decodes PNG pictures, or hands out one already decoded by the warm-up.
 */
#include "platform/PngFile.h"

#include "platform/WarmUp.h"

#include <QImageReader>

namespace plat {

QImage decodePng(const QString& path) {
    QImageReader reader(path, "png");
    // With detection on, Qt could go on to try other formats.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage readPng(const QString& path) {
    if (std::optional<QImage> warmed = warmedPng(path))
        return *std::move(warmed);
    return decodePng(path);
}

} // namespace plat
