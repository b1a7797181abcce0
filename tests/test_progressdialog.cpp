// The box of a long task: shown only after half a second, its bar following the task, its button
// stopping it, and the window painting all the while.

#include "platform/ProgressDialog.h"
#include "platform/base/Exception.h"
#include "platform/base/Progress.h"
#include "support/FormFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using plat::ProgressAnswer;
using plat::ProgressDialog;

namespace {

using namespace std::chrono_literals;

// Tells a quarter done, then runs until it is asked to stop, or ten seconds.
void untilCancelled(plat::Progress& progress) {
    progress.set(0.25);
    for (int i = 0; i < 5000; ++i) {
        progress.check();
        std::this_thread::sleep_for(2ms);
    }
}

QProgressDialog* shownBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QProgressDialog*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(ProgressDialogTest, ALongTaskShowsItsProgressAndItsButtonStopsIt) {
    PaintCounter window;
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(testing_support::waitFor([&] { return window.paints > 0; }));
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &window, [&] { window.update(); });
    repaint.start(10);

    struct Seen {
        qint64 afterMs = -1;
        QString caption, label;
        int paints = 0;
        bool modal = false;
    } seen;
    // The upper bound is counted in delays, not in wall time, so that a loaded machine does not
    // decide: a timer of the box's delay, started with the task, has ticked at most three times
    // before it finds the box up.
    int delays = 0, delaysBeforeTheBox = -1;
    QTimer delay;
    delay.setTimerType(Qt::PreciseTimer);
    QObject::connect(&delay, &QTimer::timeout, &window, [&] {
        if (delaysBeforeTheBox < 0 && shownBox())
            delaysBeforeTheBox = delays;
        ++delays;
    });
    QElapsedTimer clock;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &window, [&] {
        QProgressDialog* box = shownBox();
        if (seen.afterMs < 0 && box) {
            seen = {clock.elapsed(), box->windowTitle(), box->labelText(), window.paints, box->isModal()};
        }
        // The user presses the button once the bar shows how far the task is.
        if (box && box->value() == box->maximum() / 4 && delaysBeforeTheBox >= 0)
            QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
    });
    watch.start(10);
    const int paintsBefore = window.paints;
    clock.start();
    delay.start(ProgressDialog::showDelay());
    EXPECT_THROW(ProgressDialog::run("Velmo II", "lista\xE4.txt", untilCancelled), plat::Cancelled);

    EXPECT_EQ(ProgressDialog::showDelay(), 500ms) << "the user's delay: half a second";
    EXPECT_GE(seen.afterMs, 450) << "the box waits half a second";
    EXPECT_GE(delaysBeforeTheBox, 0) << "the box showed";
    EXPECT_LE(delaysBeforeTheBox, 3) << "the box shows once its delay has passed";
    EXPECT_EQ(seen.caption, "Velmo II");
    EXPECT_EQ(seen.label, QString::fromUtf8("lista\u00e4.txt"));
    EXPECT_TRUE(seen.modal);
    EXPECT_GT(seen.paints, paintsBefore + 10) << "the window painted while the task ran";
    EXPECT_EQ(shownBox(), nullptr) << "the box goes with the task";
    EXPECT_EQ(QApplication::activeWindow(), &window) << "the window has the keyboard again";
    ASSERT_TRUE(ProgressDialog::last());
    EXPECT_TRUE(ProgressDialog::last()->shown);
}

TEST(ProgressDialogTest, ShortTasksEndsAndErrorsShowNoBox) {
    struct Case {
        const char* what;
        std::optional<ProgressAnswer> answer;
        std::function<void(plat::Progress&)> task;
        const char* thrown; // what() of the error run throws, nullptr for none
        std::chrono::milliseconds delay = ProgressDialog::showDelay();
    };
    const std::vector<Case> cases = {
        {"a quick task", std::nullopt, [](plat::Progress&) {}, nullptr},
        {"a failing task", std::nullopt, [](plat::Progress&) { throw plat::Exception("Out of memory"); },
         "Out of memory"},
        {"the seam lets it finish", ProgressAnswer::Finish,
         [](plat::Progress&) { std::this_thread::sleep_for(10 * ProgressDialog::showDelay()); }, nullptr,
         10ms},
        {"the seam stops it at once", ProgressAnswer::Cancel, untilCancelled, "Cancelled"},
    };
    const std::chrono::milliseconds usual = ProgressDialog::showDelay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgressDialog::setShowDelay(c.delay);
        if (c.answer)
            ProgressDialog::setNextAnswer(*c.answer);
        std::string thrown;
        try {
            ProgressDialog::run("Velmo II", "lista.txt", c.task);
        } catch (const std::exception& e) {
            thrown = e.what();
        }
        EXPECT_EQ(thrown, c.thrown ? c.thrown : "");
        ASSERT_TRUE(ProgressDialog::last());
        EXPECT_FALSE(ProgressDialog::last()->shown);
        EXPECT_FALSE(ProgressDialog::dropNextAnswer()) << "the answer is taken once";
        ProgressDialog::setShowDelay(usual);
    }
}

} // namespace
