#pragma once
// Controls without a window of their own: the bevel, the shape and the image. They take no
// input and have no hint; the form draws them beneath every windowed control.

#include "platform/Control.h"

#include <QColor>
#include <QPixmap>

class QObject;

namespace plat {

// Whether object is the view of a bevel or a shape: decorations, which assistive technology is
// not shown.
bool isDecoration(const QObject* object);

class GraphicControl : public Control {
public:
    GraphicControl(Form& owner, QWidget* view, const std::string& name);
    bool windowed() const override { return false; }
};

class Bevel : public GraphicControl {
public:
    enum class Shape { Box, Frame, TopLine };
    enum class Style { Lowered, Raised };
    Bevel(Form& owner, const std::string& name, Shape shape = Shape::Box, Style style = Style::Lowered);
};

class Shape : public GraphicControl {
public:
    Shape(Form& owner, const std::string& name, const QColor& brush, const QColor& pen);
};

class Image : public GraphicControl {
public:
    Image(Form& owner, const std::string& name);
    // Loads the program's bitmap resource by name (a PNG under the application's resource
    // prefix); fails with "Resource %s not found".
    void loadBitmapResource(const std::string& resourceName);
    bool Empty() const;
};

} // namespace plat
