#pragma once
// Ends the process once its first top-level window is on screen and painted: where start-up ends
// for the user. Every program of the start-up benchmark uses it, so that all are measured alike.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

namespace startup_probe {

class ShownProbe : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The expose paints the window; what it leaves queued runs before the check.
        if (event->type() == QEvent::Expose && !queued_) {
            queued_ = true;
            QTimer::singleShot(0, this, [this] { check(); });
        }
        return QObject::eventFilter(watched, event);
    }

public:
    void check() {
        queued_ = false;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible() && w->isExposed()) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                std::_Exit(0);
            }
    }

private:
    bool queued_ = false;
};

// In an existing QApplication, before its window is shown.
inline void exitOnceShown() {
    auto* probe = new ShownProbe;
    QCoreApplication::instance()->installEventFilter(probe);
    // Should an expose come while a check is queued and the check find the window not yet
    // exposed, a look now and then still ends the process.
    auto* poll = new QTimer(probe);
    QObject::connect(poll, &QTimer::timeout, probe, [probe] { probe->check(); });
    poll->start(5);
}

} // namespace startup_probe
