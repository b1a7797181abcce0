#pragma once
// The Qt objects behind the components, for acting on them as a user does (click, type, open a
// menu) and for reading what is drawn: each is found by the name its component bears, as
// assistive technology and other tools find it. Header only, for the benchmarks too.

#include "platform/Control.h"
#include "platform/Form.h"
#include "platform/Menu.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QWidget>

namespace testing_support {

// The object of type T named name in any window of the application; nullptr when there is none.
template <class T> T* findNamed(const std::string& name) {
    const QString wanted = QString::fromStdString(name);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* self = qobject_cast<T*>(top); self && top->objectName() == wanted)
            return self;
        if (T* found = top->findChild<T*>(wanted))
            return found;
    }
    return nullptr;
}

inline QWidget* qtWidget(const plat::Control* c) {
    return findNamed<QWidget>(c->Name);
}
inline QMainWindow* qtWindow(const plat::Form& f) {
    return findNamed<QMainWindow>(f.Name);
}
inline QWidget* qtClient(const plat::Form& f) {
    return findNamed<QWidget>(f.Name + "Client");
}
inline QAction* qtAction(const plat::MenuItem* item) {
    return findNamed<QAction>(item->Name);
}
// The menu that a menu of the menu bar opens; nullptr for an item that opens none.
inline QMenu* qtMenu(const plat::MenuItem* item) {
    return findNamed<QMenu>(item->Name);
}

} // namespace testing_support
