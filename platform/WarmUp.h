#pragma once
// Start-up work done on threads of their own while the main thread waits for the accessibility
// bridge to reach the session bus: fontconfig's configuration and font list, which the first
// text shown would otherwise read on the spot, and the decoding of the window's pictures.
// Beside the making of the QApplication, the threads slowed it down nearly as much as they saved.

#include <QImage>
#include <QString>
#include <optional>

namespace plat {

// Once the QApplication is made, before the first widget: starts reading the fonts, and
// decoding every PNG picture in the resource folder pngFolder (e.g. ":/ui/art/"), which readPng
// then hands out. Once only.
void startWarmUp(const QString& pngFolder);
// Brings the accessibility bridge up (the first widget would) and waits until the warm-up has
// ended; before the first widget is made.
void finishWarmUp();
// The picture at path as the warm-up decoded it, once it has ended; nothing when it did not.
std::optional<QImage> warmedPng(const QString& path);

} // namespace plat
