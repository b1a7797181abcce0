#pragma once
// A top-level window with a fixed client area, a menu bar and the window's keyboard rules:
// button accelerators before menus, and characters typed while no control has the focus.

#include "platform/Control.h"

#include <QMainWindow>
#include <vector>

class QMenuBar;

namespace plat {

class BitBtn;
class FormWindow;

class Form : public Control {
public:
    explicit Form(const std::string& name);
    ~Form() override;

    QMainWindow* window() const;
    // The client area below the menu bar; the parent of every control.
    QWidget* client() const { return client_; }
    void SetClientSize(int width, int height);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    void SetIcon(const QIcon& icon);
    void SetMenu(QMenuBar* bar);

    // Shows the window centred on the screen.
    void Show();

    // The window itself takes the focus (when its focused control goes away).
    void focusSelf();
    bool hasOwnFocus() const;

    // Characters typed while no control has the focus.
    KeyPressEvent OnKeyPress;

    // Buttons that answer Alt with their accelerator letter.
    void registerButton(BitBtn* button) { buttons_.push_back(button); }
    BitBtn* acceleratorTarget(QChar letter) const;
    bool clickAccelerator(QChar letter);

    // Components are owned by the form and live as long as its window.
    template <typename T, typename... Args> T* make(Args&&... args) {
        auto owned = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = owned.get();
        components_.push_back(std::move(owned));
        return raw;
    }

    // Puts every windowed control above every graphic one, keeping each group's order.
    void arrangeDrawingOrder();

private:
    friend class FormWindow;
    std::string caption_;
    QWidget* client_ = nullptr;
    std::vector<BitBtn*> buttons_;
    std::vector<std::unique_ptr<Object>> components_;
};

} // namespace plat
