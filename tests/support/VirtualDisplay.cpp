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
    const QByteArray number = process_.readLine().trimmed();
    if (!number.isEmpty())
        display_ = ":" + QString::fromLatin1(number);
}

QProcessEnvironment VirtualDisplay::environment(QProcessEnvironment env) const {
    env.insert("DISPLAY", display_);
    return bus_.environment(env);
}

VirtualDisplay::~VirtualDisplay() {
    endProcess(process_);
}

} // namespace testing_support
