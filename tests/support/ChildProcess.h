#pragma once
// Processes a test starts: they end with the test's own process, however that ends (done,
// failed, crashed or killed), and a slow one is waited for as long as it runs.

#include <QProcess>
#include <functional>

namespace testing_support {

// Call before process.start(): the child is killed when this process ends.
void endWithThisProcess(QProcess& process);

// Runs the event loop until done holds or process is no longer running; returns done().
bool waitWhileRunning(const QProcess& process, const std::function<bool()>& done);

} // namespace testing_support
