#include "platform/ProgressDialog.h"

#include "platform/QtWords.h"
#include "platform/base/TestSeam.h"
#include "platform/text/Win1252.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace plat {
namespace {

TestSeam<ProgressAnswer, ProgressRecord> seam;
// The box shows only for a task that takes longer than this.
std::chrono::milliseconds showAfter{500};
// How often the waiting loop looks at the task.
constexpr int kPollMs = 15;
constexpr int kSteps = 1000;

// Runs the event loop, with flags, until done holds; active names the loop meanwhile, so that
// the end of the task can stop it at once.
void waitUntil(const std::atomic<bool>& done, QEventLoop*& active, QEventLoop::ProcessEventsFlags flags,
               const std::function<void()>& tick = {}, int forMs = -1) {
    QEventLoop loop;
    active = &loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (tick)
            tick();
        if (done)
            loop.quit();
    });
    poll.start(kPollMs);
    QTimer limit;
    if (forMs >= 0) {
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(forMs);
    }
    if (!done)
        loop.exec(flags);
    active = nullptr;
}

} // namespace

void ProgressDialog::run(const std::string& caption, const std::string& text,
                         const std::function<void(Progress&)>& task) {
    ProgressRecord& record = seam.record(ProgressRecord{caption, text, false});
    QWidget* owner = QApplication::activeWindow();
    const std::optional<ProgressAnswer> answer = seam.take();
    Progress progress;
    if (answer) {
        // Answered beforehand: no box, so no thread and no loop either; the task runs here.
        if (answer == ProgressAnswer::Cancel)
            progress.cancel();
        task(progress);
        return;
    }
    std::atomic<bool> done{false};
    std::exception_ptr error;
    // The end of the task reaches the waiting loop through this object's queue, which goes with
    // it: a call still queued when run returns is dropped.
    QObject waker;
    QEventLoop* active = nullptr;
    std::thread worker;
    const auto work = [&] {
        try {
            task(progress);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        QMetaObject::invokeMethod(
            &waker,
            [&] {
                if (active)
                    active->quit();
            },
            Qt::QueuedConnection);
    };
    try {
        worker = std::thread(work);
    } catch (const std::system_error&) {
        // No room for a thread: the task runs here, the window waiting for it.
        task(progress);
        return;
    }
    // Paint and timers go on while the task runs; what the user types waits until it ends.
    waitUntil(done, active, QEventLoop::ExcludeUserInputEvents, {}, static_cast<int>(showAfter.count()));
    if (!done) {
        QProgressDialog box(win1252::toQt(text), qtWord("QProgressDialog", "Cancel", "Cancel"), 0, kSteps,
                            owner);
        box.setObjectName(QStringLiteral("ProgressDialog"));
        box.setWindowTitle(win1252::toQt(caption));
        box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
        box.setMinimumDuration(0);
        box.setAutoClose(false);
        box.setAutoReset(false);
        QObject::connect(&box, &QProgressDialog::canceled, &box, [&] {
            progress.cancel();
            box.setLabelText(win1252::toQt(text));
        });
        box.show();
        record.shown = true;
        waitUntil(done, active, QEventLoop::AllEvents,
                  [&] { box.setValue(static_cast<int>(progress.done() * kSteps)); });
        box.hide();
        // The window the box stood over has the keyboard again, as before the task.
        if (owner) {
            owner->activateWindow();
            QApplication::setActiveWindow(owner);
        }
    }
    worker.join();
    if (error)
        std::rethrow_exception(error);
}

void ProgressDialog::setNextAnswer(ProgressAnswer answer) {
    seam.setNextAnswer(answer);
}

bool ProgressDialog::dropNextAnswer() {
    return seam.dropNextAnswer();
}

std::optional<ProgressRecord> ProgressDialog::last() {
    return seam.last();
}

void ProgressDialog::setShowDelay(std::chrono::milliseconds delay) {
    showAfter = delay;
}

std::chrono::milliseconds ProgressDialog::showDelay() {
    return showAfter;
}

} // namespace plat
