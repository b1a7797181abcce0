#include "platform/Control.h"

#include "platform/Form.h"
#include "platform/Win1252.h"

namespace plat {
namespace {
constexpr const char* kControlProperty = "plat.control";
}

Control::Control(Form& owner, QWidget* view, const std::string& name) : owner_(owner), view_(view) {
    Name = name;
    view_->setObjectName(QString::fromStdString(name));
    view_->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
}

void Control::SetBounds(int left, int top, int width, int height) {
    view_->setGeometry(left, top, width, height);
}

void Control::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // A focused control that gets disabled leaves the focus with the window itself.
    if (!enabled && view_->hasFocus())
        owner_.focusSelf();
    view_->setEnabled(enabled);
}

void Control::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    if (!visible && view_->hasFocus())
        owner_.focusSelf();
    view_->setVisible(visible);
}

void Control::SetHint(const std::string& hint) {
    hint_ = hint;
    updateAccessibleName();
    view_->setAccessibleDescription(win1252::toQt(hint));
}

bool Control::CanFocus() const {
    return enabled_ && visible_;
}

void Control::SetFocus() {
    if (!view_->hasFocus())
        view_->setFocus(Qt::OtherFocusReason);
}

bool Control::Focused() const {
    return view_->hasFocus();
}

Control* Control::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(kControlProperty);
        if (v.isValid())
            return static_cast<Control*>(v.value<void*>());
    }
    return nullptr;
}

} // namespace plat
