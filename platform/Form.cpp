#include "platform/Form.h"

#include "platform/AccessibleFactory.h"
#include "platform/Application.h"
#include "platform/Centring.h"
#include "platform/Graphics.h"
#include "platform/Keys.h"
#include "platform/Menu.h"
#include "platform/text/Win1252.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace plat {

// A letter takes two steps here: ShortcutOverride claims it for a button, and the KeyPress that
// follows presses that button or picks the menu. Keys meant for other windows pass through
// untouched.
class FormWindow : public QMainWindow {
public:
    explicit FormWindow(Form* form) : form_(form) {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
        // A key goes straight to the focused child, and the window would not see one the child
        // accepts; hence the filter on the application. The destructor takes it off again.
        qApp->installEventFilter(this);
    }
    ~FormWindow() override { qApp->removeEventFilter(this); }

protected:
    void closeEvent(QCloseEvent* e) override {
        // The main window may always close; closing it ends the program.
        e->accept();
        Application::instance().Terminate();
    }

    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
            return false;
        // Qt hands a key to the native window object before the widget. That object is no QWidget,
        // so skipping it keeps one key stroke from being handled twice.
        auto* w = qobject_cast<QWidget*>(target);
        // The menu bar, highlighted from the keyboard, takes its letters itself.
        if (!w || w->window() != this || qobject_cast<QMenuBar*>(w))
            return false;
        // An ignored key travels on to the parents; it is ours only at its first receiver.
        if (QWidget* focus = QApplication::focusWidget(); focus && w != focus)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!isAcceleratorKey(*k))
            return false;
        // Reading the first character needs text in the event, so this has to stay behind the
        // isAcceleratorKey test.
        QChar letter = k->text().at(0);
        if (e->type() == QEvent::ShortcutOverride) {
            // A button that takes the letter wins over the menu bar.
            if (form_->acceleratorTarget(letter)) {
                // Accepting the override stops Qt from treating the key as a shortcut; it then
                // comes back as a KeyPress, which does the pressing below.
                e->accept();
                return true;
            }
            return false;
        }
        // A pressed button takes the key: a dialog it opened may have moved the focus, and the
        // key travelling on to the parents would press the button again. The menu bar has seen
        // the key already (its Alt watch comes first), so it knows Alt was not pressed alone.
        if (form_->pressAccelerator(letter))
            return true;
        // menuWidget() gives nullptr when no menu was set, where menuBar() would create an empty
        // one. Without a bar the key goes on to the focused widget.
        auto* bar = qobject_cast<QMenuBar*>(menuWidget());
        return bar && pickMenu(bar, letter);
    }

private:
    Form* form_;
};

// The NoFocus policy keeps clicks and Tab from focusing the area, yet Form::focusSelf() can still
// give it the focus from code.
class ClientArea : public QWidget {
public:
    explicit ClientArea(Form* form, QWidget* parent) : QWidget(parent), form_(form) {
        setFocusPolicy(Qt::NoFocus);
        setAutoFillBackground(true);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        QString t = e->text();
        // Keys that a child control ignored travel up to here as well, and hasFocus() leaves those
        // out. An arrow key has empty text and so gives no character.
        if (hasFocus() && t.size() == 1 && !isAcceleratorKey(*e) && form_->OnKeyPress) {
            char key = win1252::fromQt(t)[0];
            dispatch([&] { form_->OnKeyPress(form_, key); });
        }
        e->accept(); // a character sent to the window itself goes nowhere
    }

private:
    Form* form_;
};

namespace {

// The client area lists its controls to assistive technology, leaving out the decorations and
// the controls hidden: what cannot be seen or reached is not there.
class ClientAccessible : public QAccessibleWidget {
public:
    explicit ClientAccessible(ClientArea* client) : QAccessibleWidget(client) {}

    int childCount() const override { return static_cast<int>(shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> children = shown();
        return index >= 0 && index < static_cast<int>(children.size()) ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> children = shown();
        const auto at = std::find(children.begin(), children.end(), child);
        return at == children.end() ? -1 : static_cast<int>(at - children.begin());
    }

private:
    static bool isHidden(const QObject* object) {
        const auto* w = qobject_cast<const QWidget*>(object);
        return w && w->isHidden();
    }
    std::vector<QAccessibleInterface*> shown() const {
        std::vector<QAccessibleInterface*> children;
        for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i)
            if (QAccessibleInterface* c = QAccessibleWidget::child(i);
                c && !isDecoration(c->object()) && !isHidden(c->object()))
                children.push_back(c);
        return children;
    }
};

// Returning nullptr for other objects lets Qt go on to the next factory.
QAccessibleInterface* accessibleClient(const QString&, QObject* object) {
    if (auto* client = dynamic_cast<ClientArea*>(object))
        return new ClientAccessible(client);
    return nullptr;
}

} // namespace

// The form passes itself on before it is built; FormWindow just stores the pointer.
Form::Form(const std::string& name) : Control(*this, new FormWindow(this), name) {
    installAccessibleFactory(accessibleClient);
    client_ = new ClientArea(this, window());
    client_->setObjectName(QString::fromStdString(name) + "Client");
    window()->setCentralWidget(client_);
    // The window takes its size from the layout, so it follows the client area's fixed size plus
    // the menu bar and the user cannot resize it.
    window()->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Clearing the components here, not in the implicit member destruction, means that the tab order
// and the other members still exist while the components go.
Form::~Form() {
    delete window();
    components_.clear();
}

QMainWindow* Form::window() const {
    return static_cast<QMainWindow*>(widget());
}

void Form::SetClientSize(int width, int height) {
    client_->setFixedSize(width, height);
}

void Form::SetCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    // Qt takes "[*]" in a title for its modified-mark placeholder; doubled it shows as it is.
    window()->setWindowTitle(win1252::toQt(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void Form::SetIcon(const QIcon& icon) {
    window()->setWindowIcon(icon);
}

void Form::setMenu(QMenuBar* bar) {
    window()->setMenuBar(bar);
}

void Form::Show() {
    QWidget* w = window();
    // The final size must be known before centring, which works from the window's size. Without a
    // primary screen the window is shown uncentred.
    w->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        centreWithFrame(w, screen->geometry());
    w->show();
}

void Form::Hide() {
    window()->hide();
}

// Gives nullptr too when the focus is in another window or on the client area itself.
Control* Form::ActiveControl() const {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window() || focus == client_)
        return nullptr;
    return Control::of(focus);
}

void Form::SetActiveControl(Control* control) {
    if (control)
        control->widget()->setFocus(Qt::OtherFocusReason);
}

void Form::activate() {
    window()->raise();
    window()->activateWindow();
}

void Form::focusSelf() {
    client_->setFocus(Qt::OtherFocusReason);
}

bool Form::hasOwnFocus() const {
    return client_->hasFocus();
}

// When two controls share a letter, the one made first wins. Components that are no controls are
// passed over by the cast.
Control* Form::acceleratorTarget(QChar letter) const {
    for (const auto& owned : components_)
        if (auto* c = dynamic_cast<Control*>(owned.get());
            c && c->CanFocus() && c->acceleratorMatches(letter))
            return c;
    return nullptr;
}

// True means that a target was found, whatever its handler did. The control is not touched after
// the call.
bool Form::pressAccelerator(QChar letter) {
    Control* c = acceleratorTarget(letter);
    if (!c)
        return false;
    dispatch([&] { c->acceleratorPressed(); });
    return true;
}

// Gives -1 for a graphic control, since make() enters just the windowed ones.
int Form::tabOrderOf(const Control* control) const {
    auto at = std::find(tabOrder_.begin(), tabOrder_.end(), control);
    return at == tabOrder_.end() ? -1 : static_cast<int>(at - tabOrder_.begin());
}

void Form::moveInTabOrder(Control* control, int order) {
    auto at = std::find(tabOrder_.begin(), tabOrder_.end(), control);
    if (at == tabOrder_.end())
        return;
    tabOrder_.erase(at);
    // The position counts after the removal: in a list of four, moving the first to 2 puts it
    // third. An order of 9 is clamped to 3, the end.
    order = std::clamp(order, 0, static_cast<int>(tabOrder_.size()));
    tabOrder_.insert(tabOrder_.begin() + order, control);
    // Qt links tab stops in pairs, so the whole chain is linked again to match the list.
    for (std::size_t i = 1; i < tabOrder_.size(); ++i)
        QWidget::setTabOrder(tabOrder_[i - 1]->widget(), tabOrder_[i]->widget());
}

void Form::arrangeDrawingOrder() {
    // Each raise() puts its widget on top of the others, so going through in creation order leaves
    // the windowed controls in that order, above the untouched graphic ones.
    for (auto& owned : components_)
        if (auto* c = dynamic_cast<Control*>(owned.get()); c && c->windowed())
            c->widget()->raise();
}

} // namespace plat
