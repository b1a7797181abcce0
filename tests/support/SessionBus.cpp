/*
 * Runs dbus-daemon as a child process and passes its address on to other programs through their
 * environment.
 */
#include "SessionBus.h"

#include "ChildProcess.h"

namespace testing_support {

SessionBus::SessionBus() {
    process_.setProgram("dbus-daemon");
    process_.setArguments({"--session", "--nofork", "--print-address=1"});
    endWithThisProcess(process_);
    process_.start();
    if (!process_.waitForStarted())
        return;
    process_.closeWriteChannel();
    // The daemon prints its address as a line on descriptor 1; if it ends first, address_ stays
    // empty and environment() changes nothing.
    if (waitWhileRunning(process_, [this] { return process_.canReadLine(); }))
        address_ = QString::fromLatin1(process_.readLine().trimmed());
}

SessionBus::~SessionBus() {
    endProcess(process_);
}

QProcessEnvironment SessionBus::environment(QProcessEnvironment env) const {
    if (!address_.isEmpty())
        env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    return env;
}

} // namespace testing_support
