/*
 * Finds a spot for a rectangle beside an owner, trying right, left, above and below in that order.
 * Each candidate is first shifted onto the area, and the first that then clears the owner wins. If
 * none does, the one hiding least of the controls is taken.
 */
#include "platform/Placement.h"

#include <algorithm>
#include <limits>

namespace plat {
namespace {

// The rectangle moved as little as it takes to lie on the area, its top-left kept where it is larger.
QRect onto(QRect r, const QRect& area) {
    // The outer max wins when r is too wide. In an area from 0 to 799, a left of 700 with width
    // 200 becomes 600; width 900 gives -100, then 0.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

long long covered(const QRect& r, const std::vector<QRect>& controls) {
    long long sum = 0;
    for (const QRect& c : controls) {
        const QRect both = r.intersected(c);
        // Widened before multiplying so that large areas cannot overflow int; no overlap adds 0.
        sum += static_cast<long long>(both.width()) * both.height();
    }
    return sum;
}

} // namespace

QPoint placeBeside(const QRect& owner, const QSize& size, const QRect& area,
                   const std::vector<QRect>& controls, int gap) {
    const QRect places[] = {
        QRect(QPoint(owner.right() + 1 + gap, owner.top()), size),
        QRect(QPoint(owner.left() - gap - size.width(), owner.top()), size),
        QRect(QPoint(owner.left(), owner.top() - gap - size.height()), size),
        QRect(QPoint(owner.left(), owner.bottom() + 1 + gap), size),
    };
    for (const QRect& place : places)
        if (const QRect at = onto(place, area); !at.intersects(owner))
            return at.topLeft();
    QRect best;
    long long least = std::numeric_limits<long long>::max();
    // Strictly less, so a tie keeps the earlier place; with no controls that is the right-hand
    // one.
    for (const QRect& place : places)
        if (const QRect at = onto(place, area); covered(at, controls) < least) {
            least = covered(at, controls);
            best = at;
        }
    return best.topLeft();
}

} // namespace plat
