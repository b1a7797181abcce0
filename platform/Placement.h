#pragma once
// Where a small window of the program opens by the window that owns it.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace plat {

// The frame position for a window whose frame is size, by its owner's frame owner on the screen
// area: right of the owner with the tops level, else left of it likewise, else above it, else
// below it, the first of these where it covers nothing of the owner, gap pixels away. Where the
// screen has room for none, the one of them, pushed onto the screen, that covers the least of
// controls (the owner's controls, in screen coordinates).
QPoint placeBeside(const QRect& owner, const QSize& size, const QRect& area,
                   const std::vector<QRect>& controls, int gap);

} // namespace plat
