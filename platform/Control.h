#pragma once
// The base of the window's components: a name, a hint, enabled and visible states, a place, a
// font and a place in the tab order, owned by the component, with a Qt widget as its view. The
// view stays inside the platform; it bears the component's name, by which tests and assistive
// technology find it.

#include <QChar>
#include <QPointer>
#include <functional>
#include <string>

class QColor;
class QWidget;

namespace plat {

class Object {
public:
    virtual ~Object() = default;
    std::string Name;
};

using NotifyEvent = std::function<void(Object* sender)>;
// A character about to be taken; the handler may replace it, NUL drops it.
using KeyPressEvent = std::function<void(Object* sender, char& key)>;

// A typeface by name; Height < 0 is the character height in pixels, Size the height in points
// (used when Height is 0).
struct Font {
    std::string Name;
    int Height = 0;
    int Size = 0;
};

class Form;

class Control : public Object {
public:
    Control(Form& owner, QWidget* view, const std::string& name);

    Form& owner() const { return owner_; }

    // Controls without a window of their own (bevel, shape, image) are drawn by the form.
    virtual bool windowed() const { return true; }

    void SetBounds(int left, int top, int width, int height);

    // Enabled and Visible write only a changed value.
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    const std::string& Hint() const { return hint_; }
    // The hint is what assistive technology describes the control with.
    void SetHint(const std::string& hint);

    // What assistive technology calls the control. A control with a caption is called by its
    // caption while this is empty.
    const std::string& accessibleName() const { return accessibleName_; }
    void setAccessibleName(const std::string& name);

    // A control whose font was never set draws in its form's.
    const plat::Font& Font() const;
    void SetFont(const plat::Font& font);

    // The place among the form's windowed controls that Tab walks through; setting it moves the
    // others up or down, as the first control made is 0.
    int TabOrder() const;
    void SetTabOrder(int order);

    // Whether this control can take the input focus: visible and enabled.
    bool CanFocus() const;
    virtual void SetFocus();
    bool Focused() const;

    // Whether Alt with letter (or the letter alone while the control is focused) is this
    // control's accelerator, and what pressing it does.
    virtual bool acceleratorMatches(QChar letter) const;
    virtual void acceleratorPressed() {}

protected:
    // Presses the form's control that takes letter as its accelerator; false when none does.
    bool pressFormAccelerator(QChar letter) const;

    QWidget* widget() const;
    // The parent of every control's view: the form's client area.
    static QWidget* parentView(Form& owner);
    // The component that a widget (or its nearest ancestor) belongs to, or nullptr.
    static Control* of(const QWidget* widget);
    // Focus given to a control of a window that is not the active one activates that window, as
    // a click into it would: the keys typed next go to the control.
    static void activateWindowOf(QWidget* widget);

    virtual void updateAccessibleName();

    // Fixes the background of view's text (its base) and, to match, the text's colour: the
    // desktop's theme may have text of a colour unreadable on it.
    static void fixTextBackground(QWidget* view, const QColor& background);

private:
    friend class Application;
    friend class Form;

    Form& owner_;
    QPointer<QObject> view_; // a QWidget; gone once the form's window is deleted
    bool enabled_ = true;
    bool visible_ = true;
    std::string hint_;
    std::string accessibleName_;
    plat::Font font_;
};

} // namespace plat
