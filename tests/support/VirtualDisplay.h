#pragma once
// A virtual X server of the test's own (Xvfb) and a session bus beside it, as a desktop has, both
// ended with the test's process.

#include "SessionBus.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

namespace testing_support {

class VirtualDisplay {
public:
    // Starts the server and the bus and waits, however long it takes, until each reports its
    // address or ends.
    explicit VirtualDisplay(QSize screen = {1280, 1024});
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N"; empty when the server did not come up.
    const QString& display() const { return display_; }
    qint64 pid() const { return process_.processId(); }
    // env with DISPLAY and the session bus of this server, for a program to run on it.
    QProcessEnvironment environment(QProcessEnvironment env) const;

private:
    QProcess process_;
    QString display_;
    SessionBus bus_;
};

} // namespace testing_support
