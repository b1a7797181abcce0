#include "FormFixture.h"

#include "app/Startup.h"
#include "platform/Timer.h"
#include "platform/Win1252.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace testing_support {

std::string cp(const char* utf8) {
    return plat::win1252::fromQt(QString::fromUtf8(utf8));
}

bool waitFor(const std::function<bool()>& pred, int timeoutMs) {
    return QTest::qWaitFor(pred, timeoutMs);
}

BoxSeen closeErrorBox(const std::function<void()>& action) {
    BoxSeen seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {true, box->windowTitle(), box->text()};
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

void FormTest::SetUp() {
    velmo::setUpApplication();
    plat::Application& app = plat::Application::instance();
    form_ = std::make_unique<TForm1>();
    app.setMainForm(form_.get());
    form_->Timer1->SetEnabled(false);
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(qtWindow(*form_)));
}

void FormTest::TearDown() {
    plat::Application::instance().setMainForm(nullptr);
    plat::Application::instance().OnHint = nullptr;
    form_.reset();
}

void FormTest::tick() {
    form_->Timer1->Fire();
}

void FormTest::typeKeys(const QString& text) {
    for (QChar ch : text) {
        QWidget* target = QApplication::focusWidget();
        if (ch.unicode() < 0x80) {
            QTest::keyClick(target, ch.toLatin1());
            continue;
        }
        // Letters beyond ASCII arrive as a key event that carries only its text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

QWidget* FormTest::focused() const {
    return QApplication::focusWidget();
}

QWidget* FormTest::widget(const char* name) const {
    return qtWindow(*form_)->findChild<QWidget*>(name);
}

} // namespace testing_support
