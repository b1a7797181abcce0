#include "FormFixture.h"

#include "platform/Timer.h"
#include "platform/Win1252.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace testing_support {

std::string cp(const char* utf8) { return plat::win1252::fromQt(QString::fromUtf8(utf8)); }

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
    plat::Application& app = plat::Application::instance();
    app.Initialize();
    app.SetTitle("Velmo2");
    form_ = std::make_unique<TForm1>();
    app.setMainForm(form_.get());
    form_->Timer1->SetEnabled(false);
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_->window()));
}

void FormTest::TearDown() {
    plat::Application::instance().setMainForm(nullptr);
    plat::Application::instance().OnHint = nullptr;
    form_.reset();
}

void FormTest::tick() { form_->Timer1->Fire(); }

void FormTest::typeKeys(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

QWidget* FormTest::focused() const { return QApplication::focusWidget(); }

QWidget* FormTest::widget(const char* name) const { return form_->window()->findChild<QWidget*>(name); }

} // namespace testing_support
