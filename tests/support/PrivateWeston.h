#pragma once
// A Wayland compositor of the test's own: weston, its socket in a temporary runtime folder, with
// XWayland beside it when asked; ended with the test's process. On its headless back end it has
// no keyboard; shown in a window of an X server (a VirtualDisplay's), it takes that server's.
// A session bus comes with it, as with a desktop's session. Its log records the Wayland requests of its
// clients, so a test can tell which windows came to it as Wayland windows.

#include "SessionBus.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class PrivateWeston {
public:
    // Starts weston, headless or in a window on the X server outerDisplay, and waits, however long
    // it takes, until its socket (and XWayland's display, when asked) is there or it ends.
    explicit PrivateWeston(bool xwayland, const QString& outerDisplay = {});
    ~PrivateWeston();
    PrivateWeston(const PrivateWeston&) = delete;
    PrivateWeston& operator=(const PrivateWeston&) = delete;

    // Whether it came up; error() says why not.
    bool started() const { return started_; }
    const QString& error() const { return error_; }
    const QProcess& process() const { return process_; }
    // XWayland's ":N"; empty without it.
    const QString& xDisplay() const { return xDisplay_; }
    // env with this compositor's runtime folder and socket, and XWayland's DISPLAY where it runs.
    QProcessEnvironment environment(QProcessEnvironment env) const;
    // Whether a client has asked for a Wayland top-level window of that title.
    bool hasWaylandWindow(const QString& title) const;

private:
    QString log() const;

    QTemporaryDir runtime_;
    QProcess process_;
    QString socket_;
    QString xDisplay_;
    QString error_;
    bool started_ = false;
    SessionBus bus_;
};

} // namespace testing_support
