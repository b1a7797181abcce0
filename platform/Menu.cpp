#include "platform/Menu.h"

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Win1252.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

namespace plat {
namespace {

// The first letter of a caption picks it, as a mnemonic that is never drawn underlined.
QString pickedByFirstLetter(const std::string& caption) {
    return "&" + win1252::toQt(caption).replace("&", "&&");
}

class NoUnderlineStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_UnderlineShortcut)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

QStyle* menuStyle() {
    static QStyle* style = [] {
        auto* s = new NoUnderlineStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

void trackHints(QMenu* menu) {
    menu->setStyle(menuStyle());
    QObject::connect(menu, &QMenu::aboutToShow, menu, [] { Application::instance().setMenuHint(""); });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [] { Application::instance().menuClosed(); });
}

QKeySequence toKeySequence(int shortcut) {
    int key = shortcut & 0xFF;
    QKeyCombination combo(Qt::Key(key >= 'A' && key <= 'Z' ? key : 0));
    Qt::KeyboardModifiers mods;
    if (shortcut & 8192)
        mods |= Qt::ShiftModifier;
    if (shortcut & 16384)
        mods |= Qt::ControlModifier;
    if (shortcut & 32768)
        mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, combo.key()));
}

} // namespace

MainMenu::MainMenu(Form& owner, const std::string& name) : bar_(new QMenuBar) {
    Name = name;
    bar_->setObjectName(QString::fromStdString(name));
    bar_->setStyle(menuStyle());
    owner.SetMenu(bar_);
}

MenuItem* MainMenu::AddMenu(const std::string& name, const std::string& caption) {
    QMenu* menu = bar_->addMenu(pickedByFirstLetter(caption));
    menu->setObjectName(QString::fromStdString(name));
    trackHints(menu);
    menus_.push_back(std::make_unique<MenuItem>(menu->menuAction(), menu, name, caption));
    return menus_.back().get();
}

MenuItem::MenuItem(QAction* action, QMenu* menu, const std::string& name, const std::string& caption)
    : action_(action), menu_(menu), caption_(caption) {
    Name = name;
    action_->setObjectName(QString::fromStdString(name));
    if (!menu_)
        QObject::connect(action_, &QAction::triggered, action_, [this] { dispatch([this] { Click(); }); });
    QObject::connect(action_, &QAction::hovered, action_,
                     [this] { Application::instance().setMenuHint(Hint); });
}

MenuItem* MenuItem::Add(const std::string& name, const std::string& caption) {
    QAction* action = caption == "-" ? menu_->addSeparator() : menu_->addAction(pickedByFirstLetter(caption));
    items_.push_back(std::make_unique<MenuItem>(action, nullptr, name, caption));
    return items_.back().get();
}

bool MenuItem::Enabled() const { return action_->isEnabled(); }

void MenuItem::SetEnabled(bool enabled) {
    if (enabled != action_->isEnabled())
        action_->setEnabled(enabled);
}

void MenuItem::SetShortCut(int shortcut) {
    action_->setShortcut(toKeySequence(shortcut));
    action_->setShortcutContext(Qt::WindowShortcut);
}

void MenuItem::Click() {
    if (OnClick)
        OnClick(this);
}

} // namespace plat
