#pragma once
// PNG pictures read as PNG: naming the format spares Qt probing every image plugin it has (each
// one loaded into the process) before it tries its own PNG reader.

#include <QImage>
#include <QString>

namespace plat {

// The picture in the PNG file or resource at path; a null image when there is none or it is no
// PNG.
QImage readPng(const QString& path);
// The same, never from what the start-up's warm-up decoded.
QImage decodePng(const QString& path);

} // namespace plat
