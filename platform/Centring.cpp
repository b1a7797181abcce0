#include "platform/Centring.h"

#include <algorithm>

#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace plat {

void centreOn(QWidget* window, const QRect& area) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    frame.moveTopLeft(QPoint(std::max(area.left(), frame.left()), std::max(area.top(), frame.top())));
    window->move(frame.topLeft());
}

void centreWithFrame(QWidget* window, const QRect& area) {
    centreOn(window, area);
    onceFramed(window, [window, area] { centreOn(window, area); });
}

void onceFramed(QWidget* window, std::function<void()> then) {
    auto framed = [window] {
        const QWindow* handle = window->windowHandle();
        return handle && handle->isVisible() && handle->frameMargins() != QMargins();
    };
    if (framed())
        return then();
    // The window manager frames a window after it is mapped and says so in a property of its
    // own; there is no event for it, so the frame is looked for a little while.
    auto* poll = new QTimer(window);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, window,
                     [poll, framed, then = std::move(then), tries = 0]() mutable {
                         const bool done = framed();
                         if (done)
                             then();
                         if (done || ++tries >= 100) {
                             poll->stop();
                             poll->deleteLater();
                         }
                     });
    poll->start();
}

} // namespace plat
