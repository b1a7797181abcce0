#pragma once
// Processes a test starts: they end with the test's own process, however that ends (done,
// failed, crashed or killed), and a slow one is waited for as long as it runs.

#include <QProcess>
#include <functional>
#include <string>

namespace testing_support {

// Call before process.start(): the child is killed when this process ends.
void endWithThisProcess(QProcess& process);

// Runs the event loop until done holds or process is no longer running; returns done().
bool waitWhileRunning(const QProcess& process, const std::function<bool()>& done);

// Asks a started process to end and, after grace milliseconds, kills it; returns once it ended.
void endProcess(QProcess& process, int grace = 5000);

// A program the test starts at once and ends with itself: asked to end, then killed. Its standard
// output goes nowhere, its standard error to errorsFile when one is named, else nowhere.
class Child {
public:
    Child(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
          const QString& errorsFile = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    QProcess& process() { return process_; }
    const QProcess& process() const { return process_; }
    // What it has said on standard error so far.
    std::string errors() const;

private:
    QProcess process_;
    QString errorsFile_;
};

} // namespace testing_support
