#pragma once
// The base of the window's components: a name, a hint, enabled and visible states and a place,
// owned by the component, with a Qt widget as its view. Setters compare first: writing the value
// already held does nothing.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

namespace plat {

class Object {
public:
    virtual ~Object() = default;
    std::string Name;
};

using NotifyEvent = std::function<void(Object* sender)>;
// A character about to be taken; the handler may replace it, NUL drops it.
using KeyPressEvent = std::function<void(Object* sender, char& key)>;

class Form;

class Control : public Object {
public:
    Control(Form& owner, QWidget* view, const std::string& name);

    QWidget* widget() const { return view_; }
    Form& owner() const { return owner_; }

    // Controls without a window of their own (bevel, shape, image) are drawn by the form.
    virtual bool windowed() const { return true; }

    void SetBounds(int left, int top, int width, int height);

    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);

    // Whether this control can take the input focus: visible and enabled.
    bool CanFocus() const;
    virtual void SetFocus();
    bool Focused() const;

    // The component that a widget (or its nearest ancestor) belongs to, or nullptr.
    static Control* of(const QWidget* widget);

protected:
    virtual void updateAccessibleName() {}

private:
    Form& owner_;
    QPointer<QWidget> view_;
    bool enabled_ = true;
    bool visible_ = true;
    std::string hint_;
};

} // namespace plat
