/*
 * Runs a Weston compositor in a runtime folder of its own, headless or as a window on a given X
 * display, optionally with XWayland. The constructor returns once clients can connect or Weston
 * has ended. Weston's log is the source for the rest: it names the XWayland display that
 * environment() passes to clients, and it records the protocol traffic that hasWaylandWindow()
 * searches.
 */
#include "PrivateWeston.h"

#include "ChildProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>

namespace testing_support {

namespace {
// Grows with each compositor, so that several in one process get different sockets:
// velmo-wl-4711-0, then velmo-wl-4711-1.
std::atomic<int> westons{0};
} // namespace

PrivateWeston::PrivateWeston(bool xwayland, const QString& outerDisplay) {
    if (!runtime_.isValid()) {
        error_ = "no runtime folder";
        return;
    }
    // A name of this process's own: other compositors of the machine keep theirs.
    socket_ = QString("velmo-wl-%1-%2").arg(QCoreApplication::applicationPid()).arg(westons++);
    // The proto scope writes every protocol message to the log, which hasWaylandWindow() depends
    // on. An idle time of 0 keeps the compositor from going idle during a long test.
    QStringList arguments = {outerDisplay.isEmpty() ? "--backend=headless-backend.so"
                                                    : "--backend=x11-backend.so",
                             "--socket=" + socket_,
                             "--width=1280",
                             "--height=800",
                             "--no-config",
                             "--idle-time=0",
                             "--log=" + runtime_.filePath("weston.log"),
                             "--logger-scopes=log,proto"};
    if (!outerDisplay.isEmpty())
        arguments << "--use-pixman";
    if (xwayland)
        arguments << "--xwayland";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime_.path());
    // Inherited values would lead to the desktop the test was started from; DISPLAY comes back
    // only when an outer display is given.
    for (const char* name : {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY"})
        env.remove(name);
    if (!outerDisplay.isEmpty())
        env.insert("DISPLAY", outerDisplay);
    process_.setProcessEnvironment(env);
    process_.setProgram("weston");
    process_.setArguments(arguments);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(runtime_.filePath("weston.err"));
    endWithThisProcess(process_);
    process_.start();
    if (!process_.waitForStarted()) {
        error_ = "weston did not start";
        return;
    }
    process_.closeWriteChannel();
    const QString socketPath = runtime_.filePath(socket_);
    // XWayland's display is chosen by weston, the first that is free, and named in its log.
    const QRegularExpression listening(R"(xserver listening on display (:\d+))");
    const bool up = waitWhileRunning(process_, [&] {
        // Clients can connect only once the socket's file is there; with XWayland the display's
        // number must be known too.
        if (!QFileInfo::exists(socketPath))
            return false;
        if (!xwayland)
            return true;
        const auto m = listening.match(log());
        if (m.hasMatch())
            xDisplay_ = m.captured(1);
        return !xDisplay_.isEmpty();
    });
    if (!up) {
        error_ = "weston ended: " + log().right(2000);
        return;
    }
    started_ = true;
}

PrivateWeston::~PrivateWeston() {
    endProcess(process_);
}

// DISPLAY stays as the caller passed it here unless XWayland runs.
QProcessEnvironment PrivateWeston::environment(QProcessEnvironment env) const {
    env.insert("XDG_RUNTIME_DIR", runtime_.path());
    env.insert("WAYLAND_DISPLAY", socket_);
    if (!xDisplay_.isEmpty())
        env.insert("DISPLAY", xDisplay_);
    return bus_.environment(env);
}

// Searches the whole log, so a title counts from the moment a client has set it. The title is
// escaped to match literally, brackets and dots included.
bool PrivateWeston::hasWaylandWindow(const QString& title) const {
    return log().contains(QRegularExpression(R"(xdg_toplevel@\d+\.set_title\(")" +
                                             QRegularExpression::escape(title) + R"("\))"));
}

QString PrivateWeston::log() const {
    QFile file(runtime_.filePath("weston.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace testing_support
