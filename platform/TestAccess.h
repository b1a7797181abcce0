#pragma once
// The tests' one way to the Qt objects behind the components, to act on them as a user does
// (click, type, open a menu) and to read what is drawn. The program never includes this header
// (tools/check.sh enforces it).

#include "platform/Control.h"
#include "platform/Form.h"
#include "platform/Menu.h"

namespace plat {

struct TestAccess {
    static QWidget* widget(const Control& c) { return c.widget(); }
    static QMainWindow* window(const Form& f) { return f.window(); }
    static QWidget* client(const Form& f) { return f.client(); }
    static QAction* action(const MenuItem& item) { return item.action(); }
    static QMenu* menu(const MenuItem& item) { return item.menu(); }
    static QMenuBar* bar(const MainMenu& menu) { return menu.bar(); }
};

} // namespace plat
