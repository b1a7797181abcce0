#pragma once
// Where a small window of the program opens by the window that owns it.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace plat {

// The frame for a window whose frame is size, by its owner's frame owner on the screen area, gap
// pixels away: right of the owner with the tops level, else left of it likewise, else above it,
// else below it, the first of these where it covers nothing of the owner. Where the screen has
// room for none at that size, the first side with room for it made smaller down to least: shorter
// above or below (its rows scroll), else narrower right or left. Where none has even that, the one
// of the four, pushed onto the screen, that covers nothing of keepFree (what of the owner must
// stay in sight) and the least of controls (the owner's controls), the first of them where they
// cover alike; where each covers some of keepFree, the one that covers the least of controls. All
// in screen coordinates.
QRect placeBeside(const QRect& owner, const QSize& size, const QSize& least, const QRect& area,
                  const std::vector<QRect>& controls, const std::vector<QRect>& keepFree, int gap);

// The tallest that frame may grow downwards, its top where it is: on the area and over nothing of
// keepFree that it is clear of now; never less than its height now.
int tallestBelow(const QRect& frame, const QRect& area, const std::vector<QRect>& keepFree);
// The widest that frame may grow rightwards, its left edge where it is: likewise.
int widestRightward(const QRect& frame, const QRect& area, const std::vector<QRect>& keepFree);

} // namespace plat
