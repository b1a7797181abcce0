#pragma once
// A top-level window with a fixed client area, a menu bar and the window's keyboard rules:
// button accelerators before menus, and characters typed while no control has the focus.

#include "platform/Control.h"

#include <memory>
#include <vector>

class QIcon;
class QMainWindow;
class QMenuBar;

namespace plat {

class FormWindow;
class MainMenu;
class MenuItem;

class Form : public Control {
public:
    explicit Form(const std::string& name);
    ~Form() override;

    void SetClientSize(int width, int height);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    void SetIcon(const QIcon& icon);

    // Shows the window centred on the screen; Hide takes it off the screen.
    void Show();
    void Hide();

    // The control with the input focus inside this window, or nullptr; setting it gives it the
    // focus.
    Control* ActiveControl() const;
    void SetActiveControl(Control* control);

    // The window comes to the front and takes the keyboard from the program's other windows.
    void activate();
    // The window itself takes the focus (when its focused control goes away).
    void focusSelf();
    bool hasOwnFocus() const;

    // Characters typed while no control has the focus.
    KeyPressEvent OnKeyPress;

    // Components are owned by the form and live as long as its window.
    template <typename T, typename... Args> T* make(Args&&... args) {
        auto owned = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = owned.get();
        components_.push_back(std::move(owned));
        if constexpr (std::is_base_of_v<Control, T>)
            if (raw->windowed())
                tabOrder_.push_back(raw);
        return raw;
    }

    // Puts every windowed control above every graphic one, keeping each group's order.
    void arrangeDrawingOrder();

private:
    friend class Application;
    friend class Control;
    friend class FormWindow;
    friend class MainMenu;
    friend class MenuItem;
    friend class ToolWindow;

    QMainWindow* window() const;
    // The client area below the menu bar; the parent of every control.
    QWidget* client() const { return client_; }
    void setMenu(QMenuBar* bar);

    // The enabled, visible control whose accelerator letter is, or nullptr.
    Control* acceleratorTarget(QChar letter) const;
    bool pressAccelerator(QChar letter);

    int tabOrderOf(const Control* control) const;
    void moveInTabOrder(Control* control, int order);

    std::string caption_;
    QWidget* client_ = nullptr;
    std::vector<std::unique_ptr<Object>> components_;
    std::vector<Control*> tabOrder_;
};

} // namespace plat
