/*
 * Paints rectangles and thin frames of a widget directly in device pixels. The constructor saves
 * the painter, measures the widget on the device and cancels the scaling; fill() then places cells
 * through x() and y(), and outline() is built from four fills. The destructor restores the
 * painter, so the grid must end before the painter does.
 */
#include "platform/DevicePixels.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace plat {

PixelGrid::PixelGrid(QPainter& painter, const QWidget& widget) : painter_(painter), cells_(widget.size()) {
    painter_.save();
    const QTransform toDevice = painter_.deviceTransform();
    const QPointF topLeft = toDevice.map(QPointF(0, 0));
    const QPointF bottomRight = toDevice.map(QPointF(cells_.width(), cells_.height()));
    device_ = QRect(QPoint(qRound(topLeft.x()), qRound(topLeft.y())),
                    QPoint(qRound(bottomRight.x()) - 1, qRound(bottomRight.y()) - 1));
    line_ = std::max(1, qRound(toDevice.m11()));
    // Applied before the present transform, the inverse cancels it, so one unit is one device
    // pixel.
    painter_.setWorldTransform(toDevice.inverted(), true);
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

PixelGrid::~PixelGrid() {
    painter_.restore();
}

// The device column where a cell begins: cells in the first half count from the left edge, the
// others from the right one, so that both edges come out whole.
int PixelGrid::x(int cell) const {
    // At scale 1.25 a widget 20 cells wide from column 0 has 25 columns and lines of 1: cell 10
    // begins at 10, cell 11 at 25 - 9 = 16, and the middle cell takes up the difference.
    return cell <= cells_.width() / 2 ? device_.left() + cell * line_
                                      : device_.right() + 1 - (cells_.width() - cell) * line_;
}

int PixelGrid::y(int cell) const {
    return cell <= cells_.height() / 2 ? device_.top() + cell * line_
                                       : device_.bottom() + 1 - (cells_.height() - cell) * line_;
}

void PixelGrid::fill(const QRect& cells, const QColor& color) {
    if (cells.isEmpty())
        return;
    // Each side ends just before the next cell begins, so neighbouring fills meet.
    const QRect r(QPoint(x(cells.left()), y(cells.top())),
                  QPoint(x(cells.right() + 1) - 1, y(cells.bottom() + 1) - 1));
    painter_.fillRect(r, color);
}

void PixelGrid::outline(const QRect& cells, const QColor& color) {
    fill(QRect(cells.left(), cells.top(), cells.width(), 1), color);
    fill(QRect(cells.left(), cells.bottom(), cells.width(), 1), color);
    fill(QRect(cells.left(), cells.top(), 1, cells.height()), color);
    fill(QRect(cells.right(), cells.top(), 1, cells.height()), color);
}

bool PixelGrid::wholeScale(const QPainter& painter) {
    const qreal scale = painter.deviceTransform().m11();
    return std::abs(scale - std::round(scale)) < 0.01;
}

} // namespace plat
