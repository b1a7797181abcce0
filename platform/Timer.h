#pragma once
// A repeating timer whose ticks arrive through the message loop like every other event.

#include "platform/Control.h"

#include <QTimer>

namespace plat {

class Timer : public Object {
public:
    Timer(Form& owner, const std::string& name);

    void SetInterval(int ms) { timer_.setInterval(ms); }
    bool Enabled() const { return timer_.isActive(); }
    void SetEnabled(bool enabled);

    NotifyEvent OnTimer;
    // One tick now, as the loop would deliver it.
    void fire();

private:
    QTimer timer_;
};

} // namespace plat
