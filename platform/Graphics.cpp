/*
 * Draws bevels, shapes and images as plain child widgets that let the mouse through, and describes
 * them to assistive technology. Each control creates its view and hands it to GraphicControl,
 * whose constructor installs the accessibility factory for these views. Bevels and shapes share a
 * decoration base class, and that class is what isDecoration tests and what the factory reports as
 * invisible. An image view keeps its pixmap in a public field, which the Image control fills and
 * reads.
 */
#include "platform/Graphics.h"

#include "platform/AccessibleFactory.h"
#include "platform/Application.h"
#include "platform/DevicePixels.h"
#include "platform/Form.h"
#include "platform/PngFile.h"
#include "platform/base/Exception.h"
#include "platform/text/Win1252.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QWidget>

namespace plat {
namespace {

// Mouse events fall through to whatever lies beneath, so a graphic laid over part of the form does
// not swallow clicks.
class GraphicView : public QWidget {
public:
    explicit GraphicView(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
};

// Bevels and shapes only decorate what stands in them.
class DecorationView : public GraphicView {
public:
    using GraphicView::GraphicView;
};

class BevelView : public DecorationView {
public:
    BevelView(QWidget* parent, Bevel::Shape shape, Bevel::Style style)
        : DecorationView(parent), shape_(shape), style_(style) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PixelGrid grid(p, *this);
        const QColor shadow = palette().color(QPalette::Dark);
        const QColor light = palette().color(QPalette::Light);
        // The light is taken to come from the top left: a lowered bevel has its dark edge there, a
        // raised one its light edge.
        const QColor first = style_ == Bevel::Style::Lowered ? shadow : light;
        const QColor second = style_ == Bevel::Style::Lowered ? light : shadow;
        const int w = width(), h = height();
        switch (shape_) {
        case Bevel::Shape::Box:
            grid.fill(QRect(0, 0, w, 1), first);
            grid.fill(QRect(0, 0, 1, h), first);
            // Drawn after the first colour, so the top-right and bottom-left corner pixels take
            // the second one.
            grid.fill(QRect(0, h - 1, w, 1), second);
            grid.fill(QRect(w - 1, 0, 1, h), second);
            break;
        case Bevel::Shape::Frame: // an etched double outline
            // The two outlines are one pixel apart. In a view of 100 by 50 the first rectangle
            // spans columns 0 to 98 and the second 1 to 99; where they cross, the later one shows.
            grid.outline(QRect(0, 0, w - 1, h - 1), first);
            grid.outline(QRect(1, 1, w - 1, h - 1), second);
            break;
        case Bevel::Shape::TopLine:
            // Uses just the two top pixel rows; the rest of the view's height stays unpainted.
            grid.fill(QRect(0, 0, w, 1), first);
            grid.fill(QRect(0, 1, w, 1), second);
            break;
        }
    }

private:
    Bevel::Shape shape_;
    Bevel::Style style_;
};

class ShapeView : public DecorationView {
public:
    ShapeView(QWidget* parent, QColor brush, QColor pen) : DecorationView(parent), brush_(brush), pen_(pen) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PixelGrid grid(p, *this);
        // The fill covers the whole view, so the outline has to come after it.
        grid.fill(rect(), brush_);
        grid.outline(rect(), pen_);
    }

private:
    QColor brush_, pen_;
};

class ImageView : public GraphicView {
public:
    using GraphicView::GraphicView;
    // A plain field: whoever changes it must also call update(), or the old picture stays on
    // screen.
    QPixmap picture;

protected:
    void paintEvent(QPaintEvent*) override {
        if (picture.isNull())
            return;
        QPainter p(this);
        // Scaled crisply at whole scales; at others every source pixel cannot stay whole.
        p.setRenderHint(QPainter::SmoothPixmapTransform, !PixelGrid::wholeScale(p));
        // A picture larger than the view is cut off at the right and bottom, not shrunk.
        p.drawPixmap(0, 0, picture); // natural size from the top-left corner
    }
};

// Qt would take a plain widget for a nameless filler. Its parent leaves a decoration out; one
// that assistive technology reaches all the same reads as showing nothing.
class DecorationAccessible : public QAccessibleWidget {
public:
    explicit DecorationAccessible(QWidget* view) : QAccessibleWidget(view, QAccessible::NoRole) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

// The view classes carry no Q_OBJECT macro, so dynamic_cast tells them apart where qobject_cast
// could not. An object of another kind gives nullptr, which leaves it to other factories.
QAccessibleInterface* accessibleGraphic(const QString&, QObject* object) {
    if (auto* view = dynamic_cast<DecorationView*>(object))
        return new DecorationAccessible(view);
    if (auto* view = dynamic_cast<ImageView*>(object))
        return new QAccessibleWidget(view, QAccessible::Graphic);
    return nullptr;
}

} // namespace

// A null object gives false, as a dynamic_cast of a null pointer is null.
bool isDecoration(const QObject* object) {
    return dynamic_cast<const DecorationView*>(object) != nullptr;
}

// The view is built before the factory is installed; that order works because Qt asks for an
// accessible interface when one is first needed, not when the widget is created.
GraphicControl::GraphicControl(Form& owner, QWidget* view, const std::string& name)
    : Control(owner, view, name) {
    installAccessibleFactory(accessibleGraphic);
}

Bevel::Bevel(Form& owner, const std::string& name, Shape shape, Style style)
    : GraphicControl(owner, new BevelView(parentView(owner), shape, style), name) {}

Shape::Shape(Form& owner, const std::string& name, const QColor& brush, const QColor& pen)
    : GraphicControl(owner, new ShapeView(parentView(owner), brush, pen), name) {}

Image::Image(Form& owner, const std::string& name)
    : GraphicControl(owner, new ImageView(parentView(owner)), name) {}

// The file name is the resource prefix, the name and ".png" joined: a prefix "res/" and the name
// "LOGO" give "res/LOGO.png". A null pixmap throws before the view is touched, so a failed load
// keeps the earlier picture.
void Image::loadBitmapResource(const std::string& resourceName) {
    const QPixmap pixmap = QPixmap::fromImage(
        readPng(win1252::toQt(Application::instance().resourcePrefix() + resourceName) + ".png"));
    if (pixmap.isNull())
        throw Exception(format("Resource %s not found", resourceName));
    // The cast holds because the constructor gives every Image an ImageView as its widget.
    static_cast<ImageView*>(widget())->picture = pixmap;
    widget()->update();
}

bool Image::Empty() const {
    return static_cast<ImageView*>(widget())->picture.isNull();
}

} // namespace plat
