/*
 * Starts an X server and then a session bus, taking each one's address from the first line it
 * prints. A failed step ends the constructor and leaves the addresses after it empty, so display()
 * has to be checked before use.
 */
#include "VirtualDisplay.h"

#include "ChildProcess.h"

namespace testing_support {

VirtualDisplay::VirtualDisplay(QSize screen) {
    process_.setProgram("Xvfb");
    // No reset when the last client goes: one that connects meanwhile would be dropped, and the
    // tests' own looks at the server come and go while the program starts.
    process_.setArguments({"-displayfd", "1", "-screen", "0",
                           QString("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten", "tcp",
                           "-noreset"});
    endWithThisProcess(process_);
    process_.start();
    if (!process_.waitForStarted())
        return;
    process_.closeWriteChannel();
    if (!waitWhileRunning(process_, [this] { return process_.canReadLine(); }))
        return;
    // With -displayfd 1 the server picks a free display and prints its number once it is ready: 99
    // becomes :99.
    const QByteArray number = process_.readLine().trimmed();
    if (!number.isEmpty())
        display_ = ":" + QString::fromLatin1(number);

    bus_.setProgram("dbus-daemon");
    // --nofork keeps the daemon in the process that bus_ watches and ends.
    bus_.setArguments({"--session", "--nofork", "--print-address=1"});
    endWithThisProcess(bus_);
    bus_.start();
    if (!bus_.waitForStarted())
        return;
    bus_.closeWriteChannel();
    if (waitWhileRunning(bus_, [this] { return bus_.canReadLine(); }))
        busAddress_ = QString::fromLatin1(bus_.readLine().trimmed());
}

QProcessEnvironment VirtualDisplay::environment(QProcessEnvironment env) const {
    env.insert("DISPLAY", display_);
    if (!busAddress_.isEmpty())
        env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress_);
    return env;
}

VirtualDisplay::~VirtualDisplay() {
    // The bus, started last, goes first. The final wait keeps a QProcess from being destroyed
    // while its program still runs.
    for (QProcess* p : {&bus_, &process_}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(5000))
            p->kill();
        p->waitForFinished();
    }
}

} // namespace testing_support
