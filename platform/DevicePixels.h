#pragma once
// Frames in whole device pixels. At a scale factor other than 1 a line one logical pixel wide
// at a whole logical coordinate may fall between device pixels; these frames are laid on the
// device pixel grid instead: each edge of a control is a whole number of pixels wide (the scale
// rounded, at least one) and lies on the control's own edge.

#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

namespace plat {

class PixelGrid {
public:
    // From here to the grid's end the painter paints in device pixels.
    PixelGrid(QPainter& painter, const QWidget& widget);
    ~PixelGrid();
    PixelGrid(const PixelGrid&) = delete;
    PixelGrid& operator=(const PixelGrid&) = delete;

    // Fills the logical pixels of cells (columns and rows of the widget, the first and last
    // ones one line wide, the ones between sharing the rest).
    void fill(const QRect& cells, const QColor& color);
    // The outline of cells, one line wide.
    void outline(const QRect& cells, const QColor& color);

    // Whether the scale is whole: pictures are then scaled crisply, otherwise smoothly.
    static bool wholeScale(const QPainter& painter);

private:
    int x(int cell) const;
    int y(int cell) const;

    QPainter& painter_;
    QSize cells_;
    QRect device_;
    int line_ = 1;
};

} // namespace plat
