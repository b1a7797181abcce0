#pragma once
// The window's menu bar and its items. Without accelerator letters of their own, items are
// chosen by the first letter of their captions; several matches move the highlight instead.

#include "platform/Control.h"

#include <memory>
#include <vector>

class QAction;
class QChar;
class QMenu;
class QMenuBar;

namespace plat {

class MenuItem;

// Alt with a letter that no button takes: opens the menu whose caption begins with it.
bool pickMenu(QMenuBar* bar, QChar letter);

class MainMenu : public Object {
public:
    MainMenu(Form& owner, const std::string& name);
    QMenuBar* bar() const { return bar_; }
    // A top-level menu.
    MenuItem* AddMenu(const std::string& name, const std::string& caption);

private:
    QMenuBar* bar_;
    std::vector<std::unique_ptr<MenuItem>> menus_;
};

class MenuItem : public Object {
public:
    MenuItem(QAction* action, QMenu* menu, const std::string& name, const std::string& caption);

    // An item of this menu; caption "-" makes a separator.
    MenuItem* Add(const std::string& name, const std::string& caption);

    const std::string& Caption() const { return caption_; }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // A shortcut number: the key's virtual-key code plus 8192 Shift, 16384 Ctrl, 32768 Alt.
    void SetShortCut(int shortcut);
    std::string Hint;

    QAction* action() const { return action_; }
    QMenu* menu() const { return menu_; }

    void Click();
    NotifyEvent OnClick;

private:
    QAction* action_;
    QMenu* menu_;
    std::string caption_;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

} // namespace plat
