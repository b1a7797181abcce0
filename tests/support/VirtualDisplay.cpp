#include "VirtualDisplay.h"

#include "ChildProcess.h"

namespace testing_support {

VirtualDisplay::VirtualDisplay(QSize screen) {
    process_.setProgram("Xvfb");
    process_.setArguments({"-displayfd", "1", "-screen", "0",
                           QString("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten", "tcp"});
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

VirtualDisplay::~VirtualDisplay() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000))
        process_.kill();
    process_.waitForFinished();
}

} // namespace testing_support
