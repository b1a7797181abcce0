/*
 * Keeps a component's state beside its Qt view and passes each change on to that view. The link
 * runs both ways: the component reaches its view through a guarded pointer, and the view carries
 * the component's address in a property, from which Control::of finds it again. Whatever concerns
 * several controls, such as tab order, accelerators and where the focus goes, is handed to the
 * owning form.
 */
#include "platform/Control.h"

#include "platform/Form.h"
#include "platform/text/Win1252.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace plat {
namespace {
constexpr const char* kControlProperty = "plat.control";
}

Control::Control(Form& owner, QWidget* view, const std::string& name) : owner_(owner), view_(view) {
    Name = name;
    view->setObjectName(QString::fromStdString(name));
    // The pointer is stored as a Control* turned into void*, and of() must cast it back to exactly
    // that type.
    view->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
}

// Null once Qt has deleted the view; the methods that use the result need the view to be alive.
QWidget* Control::widget() const {
    return static_cast<QWidget*>(view_.data());
}

QWidget* Control::parentView(Form& owner) {
    return owner.client();
}

void Control::SetBounds(int left, int top, int width, int height) {
    widget()->setGeometry(left, top, width, height);
}

void Control::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    // The flag changes before the focus moves, so CanFocus() is already false during focusSelf().
    // The focus has to leave before the view is disabled, or Qt would pass it to the next widget
    // in its chain.
    enabled_ = enabled;
    // A focused control that gets disabled leaves the focus with the window itself.
    if (!enabled && widget()->hasFocus())
        owner_.focusSelf();
    widget()->setEnabled(enabled);
}

void Control::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    if (!visible && widget()->hasFocus())
        owner_.focusSelf();
    widget()->setVisible(visible);
}

void Control::SetHint(const std::string& hint) {
    hint_ = hint;
    // An override may build the name from the hint, so this runs after hint_ is stored.
    updateAccessibleName();
    widget()->setAccessibleDescription(win1252::toQt(hint));
}

void Control::setAccessibleName(const std::string& name) {
    if (name == accessibleName_)
        return;
    accessibleName_ = name;
    updateAccessibleName();
}

void Control::updateAccessibleName() {
    widget()->setAccessibleName(win1252::toQt(accessibleName_));
}

const plat::Font& Control::Font() const {
    // A font without a name counts as never set, even if it has a size. The second test stops a
    // control that is its own owner from calling itself without end.
    if (font_.Name.empty() && static_cast<const Control*>(&owner_) != this)
        return owner_.Font();
    return font_;
}

void Control::SetFont(const plat::Font& font) {
    font_ = font;
    QFont f(win1252::toQt(font.Name));
    f.setStyleHint(QFont::SansSerif);
    // Either sign of Height gives the size in pixels: -13 and 13 both set 13. With Height and Size
    // both 0, Qt's default size stays.
    if (font.Height < 0)
        f.setPixelSize(-font.Height);
    else if (font.Height > 0)
        f.setPixelSize(font.Height);
    else if (font.Size > 0)
        f.setPointSize(font.Size);
    widget()->setFont(f);
}

int Control::TabOrder() const {
    return owner_.tabOrderOf(this);
}

void Control::SetTabOrder(int order) {
    owner_.moveInTabOrder(this, order);
}

bool Control::CanFocus() const {
    return enabled_ && visible_;
}

void Control::SetFocus() {
    if (!widget()->hasFocus())
        widget()->setFocus(Qt::OtherFocusReason);
}

void Control::activateWindowOf(QWidget* widget) {
    if (QWidget* window = widget->window(); !window->isActiveWindow())
        window->activateWindow();
}

bool Control::Focused() const {
    return widget()->hasFocus();
}

bool Control::acceleratorMatches(QChar) const {
    return false;
}

Control* Control::of(const QWidget* widget) {
    // Starts at the widget itself and climbs, so an inner part of a compound view leads to the
    // component around it.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(kControlProperty);
        if (v.isValid())
            return static_cast<Control*>(v.value<void*>());
    }
    return nullptr;
}

void Control::fixTextBackground(QWidget* view, const QColor& background) {
    QPalette p = view->palette();
    p.setColor(QPalette::Base, background);
    // Black on a light background, white on a dark one.
    const int luminance =
        (299 * background.red() + 587 * background.green() + 114 * background.blue()) / 1000;
    // The weights add up to 1000, so luminance runs from 0 to 255: pure yellow gives 225 and black
    // text, pure blue 29 and white text.
    p.setColor(QPalette::Text, luminance >= 128 ? Qt::black : Qt::white);
    view->setPalette(p);
}

bool Control::pressFormAccelerator(QChar letter) const {
    return owner_.pressAccelerator(letter);
}

} // namespace plat
