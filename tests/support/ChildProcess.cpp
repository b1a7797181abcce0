/*
 * Ties helper programs to the life of the test's process. A death signal set in the child covers a
 * crash or kill of the test, while endProcess covers the orderly end, asking first and killing
 * after the grace time.
 */
#include "ChildProcess.h"

#include <QFile>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace testing_support {

void endWithThisProcess(QProcess& process) {
    // Taken before the fork: inside the child getpid() would give the child's own number.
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
        // The process may have met the condition just before it ended, so done is asked once more.
        if (process.state() == QProcess::NotRunning)
            return done();
        QTest::qWait(20);
    }
    return true;
}

void endProcess(QProcess& process, int grace) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(grace))
        process.kill();
    process.waitForFinished();
}

Child::Child(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
             const QString& errorsFile)
    : errorsFile_(errorsFile) {
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(errorsFile.isEmpty() ? QProcess::nullDevice() : errorsFile);
    endWithThisProcess(process_);
    process_.setProgram(program);
    process_.setArguments(arguments);
    process_.setProcessEnvironment(env);
    process_.start();
    process_.waitForStarted();
    // With its input closed, a program that reads it gets end of file instead of waiting for ever.
    process_.closeWriteChannel();
}

Child::~Child() {
    endProcess(process_, 3000);
}

std::string Child::errors() const {
    QFile file(errorsFile_);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace testing_support
