// The services a test starts (a print scheduler, a virtual X server) end with the test's
// process, also when it is killed.

#include "support/ChildProcess.h"
#include "support/FormFixture.h"

#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <map>

using namespace testing_support;

namespace {

// Whether pid is gone or has ended and waits for its new parent to reap it.
bool ended(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    const qsizetype afterName = fields.lastIndexOf(')');
    return afterName < 0 || fields.mid(afterName + 2, 1) == "Z";
}

TEST(ServicesTest, EndWithATestProcessThatIsKilled) {
    QProcess holder;
    endWithThisProcess(holder);
    holder.start(SERVICE_HOLDER, {});
    ASSERT_TRUE(holder.waitForStarted());
    std::map<std::string, qint64> pids;
    waitWhileRunning(holder, [&] {
        while (holder.canReadLine()) {
            const QList<QByteArray> words = holder.readLine().trimmed().split(' ');
            if (words.size() == 2)
                pids[words[0].toStdString()] = words[1].toLongLong();
        }
        return pids.size() == 2;
    });
    ASSERT_EQ(pids.size(), 2u) << "the services did not start: "
                               << holder.readAllStandardError().toStdString();

    holder.kill(); // SIGKILL: no destructor runs
    ASSERT_TRUE(holder.waitForFinished());
    for (const auto& [name, pid] : pids) {
        SCOPED_TRACE(name);
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(waitFor([pid] { return ended(pid); }, 20000)) << "still running";
        if (!ended(pid))
            ::kill(static_cast<pid_t>(pid), SIGKILL); // not to leave it behind
    }
}

} // namespace
