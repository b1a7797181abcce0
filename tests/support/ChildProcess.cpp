#include "ChildProcess.h"

#include <QTest>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace testing_support {

void endWithThisProcess(QProcess& process) {
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        // In the child, before the program starts: the kernel kills it when its parent ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) // the parent ended before the line above
            _exit(127);
    });
}

bool waitWhileRunning(const QProcess& process, const std::function<bool()>& done) {
    while (!done()) {
        if (process.state() == QProcess::NotRunning)
            return done();
        QTest::qWait(20);
    }
    return true;
}

} // namespace testing_support
