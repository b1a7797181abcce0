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

bool coversAny(const QRect& r, const std::vector<QRect>& parts) {
    return std::any_of(parts.begin(), parts.end(), [&](const QRect& p) { return r.intersects(p); });
}

// Of the places pushed onto the area that pass, the one that covers the least of controls, the
// first where they cover alike; an empty rectangle where none passes.
template <typename Passes>
QRect leastCovering(const std::vector<QRect>& places, const QRect& area, const std::vector<QRect>& controls,
                    Passes passes) {
    QRect best;
    long long least = std::numeric_limits<long long>::max();
    for (const QRect& place : places)
        if (const QRect at = onto(place, area); passes(at) && covered(at, controls) < least) {
            least = covered(at, controls);
            best = at;
        }
    return best;
}

} // namespace

QRect placeBeside(const QRect& owner, const QSize& size, const QSize& least, const QRect& area,
                  const std::vector<QRect>& controls, const std::vector<QRect>& keepFree, int gap) {
    const std::vector<QRect> places = {
        QRect(QPoint(owner.right() + 1 + gap, owner.top()), size),
        QRect(QPoint(owner.left() - gap - size.width(), owner.top()), size),
        QRect(QPoint(owner.left(), owner.top() - gap - size.height()), size),
        QRect(QPoint(owner.left(), owner.bottom() + 1 + gap), size),
    };
    for (const QRect& place : places)
        if (const QRect at = onto(place, area); !at.intersects(owner))
            return at;

    // The room on each side, between the owner and the screen's edge.
    const int above = owner.top() - gap - area.top();
    const int below = area.bottom() - owner.bottom() - gap;
    const int right = area.right() - owner.right() - gap;
    const int left = owner.left() - gap - area.left();
    if (above >= least.height()) {
        const int height = std::min(size.height(), above);
        return onto(QRect(owner.left(), owner.top() - gap - height, size.width(), height), area);
    }
    if (below >= least.height())
        return onto(
            QRect(owner.left(), owner.bottom() + 1 + gap, size.width(), std::min(size.height(), below)),
            area);
    if (right >= least.width())
        return onto(QRect(owner.right() + 1 + gap, owner.top(), std::min(size.width(), right), size.height()),
                    area);
    if (left >= least.width()) {
        const int width = std::min(size.width(), left);
        return onto(QRect(owner.left() - gap - width, owner.top(), width, size.height()), area);
    }

    if (const QRect at =
            leastCovering(places, area, controls, [&](const QRect& r) { return !coversAny(r, keepFree); });
        !at.isNull())
        return at;
    return leastCovering(places, area, controls, [](const QRect&) { return true; });
}

int tallestBelow(const QRect& frame, const QRect& area, const std::vector<QRect>& keepFree) {
    int bottom = area.bottom();
    for (const QRect& part : keepFree)
        if (part.top() > frame.bottom() && part.left() <= frame.right() && part.right() >= frame.left())
            bottom = std::min(bottom, part.top() - 1);
    return std::max(frame.height(), bottom - frame.top() + 1);
}

int widestRightward(const QRect& frame, const QRect& area, const std::vector<QRect>& keepFree) {
    int right = area.right();
    for (const QRect& part : keepFree)
        if (part.left() > frame.right() && part.top() <= frame.bottom() && part.bottom() >= frame.top())
            right = std::min(right, part.left() - 1);
    return std::max(frame.width(), right - frame.left() + 1);
}

} // namespace plat
