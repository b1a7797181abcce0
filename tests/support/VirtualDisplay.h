#pragma once
// A virtual X server of the test's own (Xvfb), ended with the test's process.

#include <QProcess>
#include <QSize>
#include <QString>

namespace testing_support {

class VirtualDisplay {
public:
    // Starts the server and waits, however long it takes, until it reports its display or ends.
    explicit VirtualDisplay(QSize screen = {1280, 1024});
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N"; empty when the server did not come up.
    const QString& display() const { return display_; }
    qint64 pid() const { return process_.processId(); }

private:
    QProcess process_;
    QString display_;
};

} // namespace testing_support
