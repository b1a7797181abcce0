#pragma once
// Start-up work that needs no application object, done on threads of their own while Qt starts:
// fontconfig's configuration and font list, which the first text shown would otherwise read
// on the spot, and the decoding of the window's pictures.

#include <QImage>
#include <QString>
#include <optional>

namespace plat {

// Before the QApplication is made: starts reading the fonts, and decoding every PNG picture in
// the resource folder pngFolder (e.g. ":/ui/art/"), which readPng then hands out. Once only.
void startWarmUp(const QString& pngFolder);
// Waits until the warm-up has ended; before the first widget is made. Without a warm-up it
// returns at once.
void finishWarmUp();
// The picture at path as the warm-up decoded it, once it has ended; nothing when it did not.
std::optional<QImage> warmedPng(const QString& path);

} // namespace plat
