#pragma once
// Top-level windows centred on the screen with their window-manager frame. The frame is known
// only once the window is on the screen, so a window is centred as it is shown and again as soon
// as its frame is known.

#include <QRect>
#include <functional>

class QWidget;

namespace plat {

// Moves window so that its frame, as far as it is known, is centred on area.
void centreOn(QWidget* window, const QRect& area);
// Centres window on area now, and again once the window manager has framed it (for at most a
// second after it is shown).
void centreWithFrame(QWidget* window, const QRect& area);
// Runs then once the window manager has framed the shown window: now if it has already, else as
// soon as it has (for at most a second).
void onceFramed(QWidget* window, std::function<void()> then);

} // namespace plat
