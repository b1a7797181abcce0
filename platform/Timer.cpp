/*
 * Passes each timeout of a QTimer to fire, which runs OnTimer through dispatch.
 */
#include "platform/Timer.h"

#include "platform/Application.h"

namespace plat {

Timer::Timer(Form&, const std::string& name) {
    Name = name;
    timer_.setObjectName(QString::fromStdString(name));
    QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
}

void Timer::SetEnabled(bool enabled) {
    // Enabling a timer that already runs starts its interval afresh.
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}

void Timer::fire() {
    dispatch([this] {
        if (OnTimer)
            OnTimer(this);
    });
}

} // namespace plat
