#pragma once
// The window's menu bar and its items. Without accelerator letters of their own, items are
// chosen by the first letter of their captions; several matches move the highlight instead.

#include "platform/Control.h"
#include "platform/Keys.h"

#include <memory>
#include <vector>

class QAction;
class QChar;
class QMenu;
class QMenuBar;

namespace plat {

class MenuItem;

// Alt with a letter that no button takes: opens the menu whose caption begins with it, or, where
// several do, highlights the next of them without opening it. False where none does.
bool pickMenu(QMenuBar* bar, QChar letter);

class MainMenu : public Object {
public:
    MainMenu(Form& owner, const std::string& name);
    // A top-level menu.
    MenuItem* addMenu(const std::string& name, const std::string& caption);

private:
    QMenuBar* bar() const { return bar_; }

    Form& owner_;
    QMenuBar* bar_;
    std::vector<std::unique_ptr<MenuItem>> menus_;
};

class MenuItem : public Object {
public:
    MenuItem(Form& owner, QAction* action, QMenu* menu, const std::string& name, const std::string& caption);

    // An item of this menu; caption "-" makes a separator.
    MenuItem* Add(const std::string& name, const std::string& caption);

    const std::string& Caption() const { return caption_; }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // A shortcut number (see ShortCut()); it works wherever the focus is in the window.
    void SetShortCut(TShortCut shortcut);
    std::string Hint;

    void Click();
    NotifyEvent OnClick;

private:
    QAction* action() const { return action_; }
    QMenu* menu() const { return menu_; }

    Form& owner_;
    QAction* action_;
    QMenu* menu_;
    std::string caption_;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

} // namespace plat
