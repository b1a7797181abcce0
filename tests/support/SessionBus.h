#pragma once
// A session bus of the test's own, as a desktop session has, ended with the test's process.
// Without one, a program on a display starts one itself (libdbus forks from a thread), which under
// the address sanitizer can hang the child it forks.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace testing_support {

class SessionBus {
public:
    // Starts dbus-daemon and waits, however long it takes, until it reports its address or ends.
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // env with DBUS_SESSION_BUS_ADDRESS of this bus, when it came up.
    QProcessEnvironment environment(QProcessEnvironment env) const;

private:
    QProcess process_;
    QString address_;
};

} // namespace testing_support
