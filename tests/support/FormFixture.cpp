/*
 * Drives the real main form with simulated mouse and key events. SetUp shows the form and waits
 * for its window to be active; the helpers then click or type as a user would, and report a
 * failure when the target is hidden or disabled. TearDown checks that no prepared answer or
 * failure is left over before it takes the form down.
 */
#include "FormFixture.h"

#include "app/Startup.h"
#include "platform/BitBtn.h"
#include "platform/FileDialog.h"
#include "platform/ListBox.h"
#include "platform/MessageDialog.h"
#include "platform/ProgressDialog.h"
#include "platform/Timer.h"
#include "platform/files/FileOps.h"
#include "platform/print/PrintDialogs.h"
#include "platform/print/Printer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTest>

namespace testing_support {

bool waitFor(const std::function<bool()>& pred, int timeoutMs) {
    return QTest::qWaitFor(pred, timeoutMs);
}

bool chooseIn(QMainWindow* window, QAction* item) {
    QMenu* menu = nullptr;
    // An action can belong to several kinds of object; the first QMenu among them is taken. That
    // menu must hang directly from the bar, so an item in a submenu is reported as a failure.
    for (QObject* o : item->associatedObjects())
        if ((menu = qobject_cast<QMenu*>(o)))
            break;
    QMenuBar* bar = window->menuBar();
    if (!menu || !bar->actions().contains(menu->menuAction())) {
        ADD_FAILURE() << item->objectName().toStdString() << " is in no menu of the menu bar";
        return false;
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!waitFor([&] { return menu->isVisible(); })) {
        ADD_FAILURE() << "the menu of " << item->objectName().toStdString() << " did not open";
        return false;
    }
    if (!item->isVisible() || !item->isEnabled()) {
        ADD_FAILURE() << item->objectName().toStdString() << " is "
                      << (item->isVisible() ? "disabled" : "hidden");
        // The menu is open by now; left so, it would catch the next test step's clicks.
        menu->hide();
        return false;
    }
    const QPoint at = menu->actionGeometry(item).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    return true;
}

void FormTest::SetUp() {
    velmo::setUpApplication();
    plat::Application& app = plat::Application::instance();
    form_ = std::make_unique<TForm1>();
    app.setMainForm(form_.get());
    // With the timer off, its handler runs only when a test calls tick(), so the outcome does not
    // depend on timing.
    form_->Timer1->SetEnabled(false);
    form_->Show();
    // Typing goes to the focus widget, and there is none until a window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(qtWindow(*form_)));
}

void FormTest::TearDown() {
    // These are EXPECTs, not ASSERTs, so one left-over answer does not skip the clean-up below.
    EXPECT_FALSE(plat::MessageDialog::dropNextAnswer()) << "a message dialog answer was never taken";
    EXPECT_FALSE(plat::FileDialog::dropNextAnswer()) << "a file dialog answer was never taken";
    EXPECT_FALSE(plat::ErrorBox::dropNextAnswer()) << "an error box answer was never taken";
    EXPECT_FALSE(plat::fileops::dropNextFailure()) << "an injected file failure was never met";
    EXPECT_FALSE(plat::PrintDialog::dropNextAnswer()) << "a print dialog answer was never taken";
    EXPECT_FALSE(plat::PrinterSetupDialog::dropNextAnswer()) << "a printer set-up answer was never taken";
    EXPECT_FALSE(plat::ProgressDialog::dropNextAnswer()) << "a progress box answer was never taken";
    plat::resetPrinter();
    // The application must let go of the form before form_.reset() destroys it.
    plat::Application::instance().setMainForm(nullptr);
    plat::Application::instance().OnHint = nullptr;
    form_.reset();
}

void FormTest::tick() {
    form_->Timer1->fire();
}

// The tick comes first because the timer is off: its handler has to run before the button's state
// is read.
bool FormTest::press(plat::BitBtn* button) {
    tick();
    QWidget* w = qtWidget(button);
    if (!w->isVisible() || !w->isEnabled()) {
        ADD_FAILURE() << button->Name << " is " << (w->isVisible() ? "disabled" : "hidden");
        return false;
    }
    QTest::mouseClick(w, Qt::LeftButton);
    return true;
}

bool FormTest::choose(plat::MenuItem* item) {
    tick();
    return chooseIn(qtWindow(*form_), qtAction(item));
}

void FormTest::typeKeys(const QString& text) {
    for (QChar ch : text) {
        // Read anew for each character, since a key may move the focus.
        QWidget* target = QApplication::focusWidget();
        if (ch.unicode() < 0x80) {
            QTest::keyClick(target, ch.toLatin1());
            continue;
        }
        // QTest::keyClick takes only ASCII characters, so a letter such as "ä" is sent as a
        // hand-made press and release. The key is unknown and the text carries the character.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

// Returns copies, so a test can compare the rows from before and after a change.
std::vector<std::string> FormTest::rows() {
    std::vector<std::string> out;
    for (int i = 0; i < form_->ListBox1->Items.Count(); ++i)
        out.push_back(form_->ListBox1->Items[i]);
    return out;
}

QWidget* FormTest::focused() const {
    return QApplication::focusWidget();
}

} // namespace testing_support
