/*
 * Draws a caption with a marked accelerator letter inside a QLabel that does its own painting, and
 * tells assistive technology about it. The caption is parsed once, when it is set; painting,
 * measuring and the accessible text all read that one parsed result. Colours travel through the
 * widget's palette, which the paint step reads back. Whether the widget has an accessible name
 * decides if it is presented as a label or as a read-only field.
 */
#include "platform/StaticText.h"

#include "platform/AccelText.h"
#include "platform/AccessibleFactory.h"
#include "platform/DevicePixels.h"
#include "platform/Form.h"
#include "platform/text/Win1252.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPainter>

namespace plat {
namespace {

// QLabel for its accessible role and plain text; the drawing is our own.
class TextView : public QLabel {
public:
    explicit TextView(QWidget* parent) : QLabel(parent) {
        setFocusPolicy(Qt::NoFocus);
        // QLabel guesses the format by default, so a caption that looks like markup would
        // otherwise be taken for rich text.
        setTextFormat(Qt::PlainText);
    }
    AccelText accel;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool sunken = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QRect inner = rect();
        {
            // The block ends the grid's life before the same painter goes on to set the pen, clip
            // and scale for the text.
            PixelGrid grid(p, *this);
            grid.fill(rect(), palette().color(QPalette::Window));
            if (sunken) {
                const QColor shadow = palette().color(QPalette::Dark),
                             light = palette().color(QPalette::Light);
                grid.fill(QRect(0, 0, width(), 1), shadow);
                grid.fill(QRect(0, 0, 1, height()), shadow);
                // Drawn after the dark edges, the light ones take the bottom-left and top-right
                // corner pixels that both pairs cover.
                grid.fill(QRect(0, height() - 1, width(), 1), light);
                grid.fill(QRect(width() - 1, 0, 1, height()), light);
                inner.adjust(1, 1, -1, -1);
            }
        }
        p.setPen(palette().color(QPalette::WindowText));
        p.setClipRect(inner);
        // A text wider than the control is narrowed to fit rather than cut off.
        const int textWidth = accelTextSize(fontMetrics(), accel).width();
        // A text 120 wide in a space of 90 is scaled by 0.75 across and keeps its height. The
        // origin moves to the inner left edge first, so the scaled rectangle can start at 0. The
        // check for a positive width keeps a control with no room from getting a zero or negative
        // scale.
        if (textWidth > inner.width() && inner.width() > 0) {
            p.translate(inner.left(), 0);
            p.scale(double(inner.width()) / textWidth, 1.0);
            drawAccelText(p, QRect(0, inner.top(), textWidth, inner.height()), align, accel);
        } else {
            drawAccelText(p, inner, align, accel);
        }
    }
};

// A static text reads as a label, by its text. One given a name of its own shows a value rather
// than labels something: it reads as a read-only field of that name, its text the field's.
class TextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextAccessible(TextView* view) : QAccessibleWidget(view, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        return named() ? QAccessible::EditableText : QAccessible::StaticText;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = named();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        // The value is the shown text in either case. The name is that text only while no name was
        // given; otherwise the base class answers with the given one.
        if (t == QAccessible::Value || (t == QAccessible::Name && !named()))
            return shown();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // Only a named field offers the text interface; a plain label is read by its name alone.
        if (t == QAccessible::TextInterface && named())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The end is exclusive: 2 to 5 gives the three characters at 2, 3 and 4.
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The whole text is one run without attributes, whatever offset is asked for.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    // Asked afresh on each call, so a name set after construction changes role, state and text
    // together.
    bool named() const { return !widget()->accessibleName().isEmpty(); }
    QString shown() const { return static_cast<TextView*>(widget())->accel.shown; }
};

QAccessibleInterface* accessibleText(const QString&, QObject* object) {
    if (auto* view = dynamic_cast<TextView*>(object))
        return new TextAccessible(view);
    return nullptr;
}

} // namespace

// The widget made here is a TextView, which is what the static casts in the setters rely on.
StaticText::StaticText(Form& owner, const std::string& name)
    : Control(owner, new TextView(parentView(owner)), name) {
    installAccessibleFactory(accessibleText);
    // The paint step fills the whole rectangle itself.
    widget()->setAutoFillBackground(false);
}

void StaticText::SetCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    auto* view = static_cast<TextView*>(widget());
    // Kept before the parsed caption is replaced, as the event below needs the old text. The new
    // one must be in place before setText, whose name-change notice may make a reader ask for the
    // text at once.
    const QString before = view->accel.shown;
    view->accel = parseAccel(win1252::toQt(caption));
    view->setText(view->accel.shown);
    // A label's text is its name, of which QLabel tells; a named field's text is told here.
    if (QAccessible::isActive() && !accessibleName().empty()) {
        QAccessibleTextUpdateEvent event(view, 0, before, view->accel.shown);
        QAccessible::updateAccessibility(&event);
    }
    // Going from "&Open" to "O&pen" leaves the shown text the same and moves only the underline,
    // so the repaint is asked for here and not left to QLabel.
    view->update();
}

void StaticText::setColors(const QColor& background, const QColor& text) {
    QPalette p = widget()->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    widget()->setPalette(p);
}

void StaticText::SetAlignment(Qt::Alignment alignment) {
    // Vertical centring is added to whatever the caller passes, so callers need give only the
    // horizontal part.
    static_cast<TextView*>(widget())->align = alignment | Qt::AlignVCenter;
}

void StaticText::setBorder(Border border) {
    static_cast<TextView*>(widget())->sunken = border == Border::Sunken;
}

} // namespace plat
