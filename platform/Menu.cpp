#include "platform/Menu.h"

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/text/Win1252.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace plat {
namespace {

constexpr const char* kCaption = "plat.caption";

// Captions carry no accelerator letters: an "&" in one is shown as it stands.
QString shown(const std::string& caption) {
    return win1252::toQt(caption).replace("&", "&&");
}

// The items of a menu, or the menus of the bar, whose captions begin with letter.
std::vector<QAction*> startingWith(const QList<QAction*>& actions, QChar letter) {
    std::vector<QAction*> found;
    for (QAction* a : actions) {
        const QString caption = a->property(kCaption).toString();
        if (!a->isSeparator() && a->isVisible() && !caption.isEmpty() &&
            caption.at(0).toUpper() == letter.toUpper())
            found.push_back(a);
    }
    return found;
}

// The match after the current one, round to the first.
QAction* nextOf(const std::vector<QAction*>& matches, QAction* current) {
    auto at = std::find(matches.begin(), matches.end(), current);
    return (at == matches.end() || ++at == matches.end()) ? matches.front() : *at;
}

bool isPickingLetter(const QKeyEvent& e) {
    const auto mods = e.modifiers() & ~(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier);
    return mods == Qt::NoModifier && e.text().size() == 1 && e.text().at(0).isLetterOrNumber();
}

// A letter typed while a menu is open: one match chooses it (a disabled one closes the menu),
// several move the highlight to the next of them, none changes nothing.
class LetterPicker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !isPickingLetter(*static_cast<QKeyEvent*>(e)))
            return false;
        const QChar letter = static_cast<QKeyEvent*>(e)->text().at(0);
        if (auto* bar = qobject_cast<QMenuBar*>(target))
            return pickMenu(bar, letter);
        auto* menu = qobject_cast<QMenu*>(target);
        if (!menu)
            return false;
        const auto matches = startingWith(menu->actions(), letter);
        if (matches.size() == 1) {
            QAction* chosen = matches.front();
            QWidget* w = menu;
            for (; qobject_cast<QMenu*>(w); w = w->parentWidget())
                w->hide();
            // A menu opened from the bar's keyboard highlight leaves the bar holding the
            // keyboard; as a chosen item does, it goes back where it was before the highlight,
            // and a dialog the item opens gives it back there.
            if (auto* bar = qobject_cast<QMenuBar*>(w); bar && bar->hasFocus()) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(bar, &escape);
            }
            if (chosen->isEnabled())
                chosen->trigger();
        } else if (matches.size() > 1) {
            menu->setActiveAction(nextOf(matches, menu->activeAction()));
        }
        return true;
    }
};

LetterPicker* letterPicker() {
    static LetterPicker* picker = new LetterPicker(qApp);
    return picker;
}

class NoUnderlineStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_UnderlineShortcut)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // The base style marks a menu of the bar only while it is open; one highlighted by the
        // keyboard, its menu closed, must show as well.
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            item && element == CE_MenuBarItem && widget && widget->hasFocus() &&
            (item->state & State_Selected) && !(item->state & State_Sunken)) {
            QStyleOptionMenuItem marked = *item;
            marked.state |= State_Sunken;
            return QProxyStyle::drawControl(element, &marked, painter, widget);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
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
    menu->installEventFilter(letterPicker());
    QObject::connect(menu, &QMenu::aboutToShow, menu, [] { Application::instance().setMenuHint(""); });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [] { Application::instance().menuClosed(); });
}

QKeySequence toKeySequence(TShortCut shortcut) {
    const int key = shortcut & 0xFF;
    constexpr int vkF24 = vkF1 + 23;
    Qt::Key qtKey = Qt::Key(0);
    if (key >= 'A' && key <= 'Z')
        qtKey = Qt::Key(key);
    else if (key >= vkF1 && key <= vkF24)
        qtKey = Qt::Key(Qt::Key_F1 + (key - vkF1));
    Qt::KeyboardModifiers mods;
    if (shortcut & scShift)
        mods |= Qt::ShiftModifier;
    if (shortcut & scCtrl)
        mods |= Qt::ControlModifier;
    if (shortcut & scAlt)
        mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, qtKey));
}

} // namespace

namespace {

// Qt's menu bar highlights a menu without opening it only in its keyboard mode, where it holds
// the focus; it enters that mode when Alt is pressed and let go alone, so that is the way in.
void enterKeyboardMode(QMenuBar* bar) {
    if (bar->hasFocus())
        return;
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(bar->parentWidget(), &altDown);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(bar->parentWidget(), &altUp);
}

// Moves the keyboard highlight to target as the arrow keys do, leaving its menu closed.
void highlight(QMenuBar* bar, QAction* target) {
    enterKeyboardMode(bar);
    for (qsizetype steps = bar->actions().size();
         bar->hasFocus() && bar->activeAction() != target && steps > 0; --steps) {
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &right);
    }
}

} // namespace

bool pickMenu(QMenuBar* bar, QChar letter) {
    const auto matches = startingWith(bar->actions(), letter);
    if (matches.empty())
        return false;
    if (matches.size() == 1)
        bar->setActiveAction(matches.front());
    else
        highlight(bar, nextOf(matches, bar->hasFocus() ? bar->activeAction() : nullptr));
    return true;
}

MainMenu::MainMenu(Form& owner, const std::string& name) : owner_(owner), bar_(new QMenuBar) {
    Name = name;
    bar_->setObjectName(QString::fromStdString(name));
    bar_->setStyle(menuStyle());
    // The system's menu font, for the bar as for its menus, not the window's.
    bar_->setFont(QApplication::font("QMenu"));
    bar_->installEventFilter(letterPicker());
    owner.setMenu(bar_);
}

MenuItem* MainMenu::addMenu(const std::string& name, const std::string& caption) {
    QMenu* menu = bar_->addMenu(shown(caption));
    menu->setObjectName(QString::fromStdString(name));
    menu->setFont(bar_->font());
    trackHints(menu);
    menus_.push_back(std::make_unique<MenuItem>(owner_, menu->menuAction(), menu, name, caption));
    return menus_.back().get();
}

MenuItem::MenuItem(Form& owner, QAction* action, QMenu* menu, const std::string& name,
                   const std::string& caption)
    : owner_(owner), action_(action), menu_(menu), caption_(caption) {
    Name = name;
    action_->setObjectName(QString::fromStdString(name));
    action_->setProperty(kCaption, win1252::toQt(caption));
    if (!menu_)
        QObject::connect(action_, &QAction::triggered, action_, [this] { dispatch([this] { Click(); }); });
    QObject::connect(action_, &QAction::hovered, action_,
                     [this] { Application::instance().setMenuHint(Hint); });
}

MenuItem* MenuItem::Add(const std::string& name, const std::string& caption) {
    QAction* action = caption == "-" ? menu_->addSeparator() : menu_->addAction(shown(caption));
    items_.push_back(std::make_unique<MenuItem>(owner_, action, nullptr, name, caption));
    return items_.back().get();
}

bool MenuItem::Enabled() const {
    return action_->isEnabled();
}

void MenuItem::SetEnabled(bool enabled) {
    if (enabled != action_->isEnabled())
        action_->setEnabled(enabled);
}

void MenuItem::SetShortCut(TShortCut shortcut) {
    action_->setShortcut(toKeySequence(shortcut));
    action_->setShortcutContext(Qt::WindowShortcut);
    // An item in a closed menu hears no keys; the window itself carries the shortcut.
    owner_.window()->addAction(action_);
}

void MenuItem::Click() {
    if (OnClick)
        OnClick(this);
}

} // namespace plat
