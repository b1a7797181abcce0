#pragma once
// A print spooler of the test's own: a CUPS scheduler started from a temporary folder with its own
// configuration, listening on a socket in that folder, and this process's CUPS clients (Qt's
// print support among them) pointed at it. The machine's own printers and scheduler are never
// touched. Queues print PDF into a file in the folder.

#include <QRectF>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace testing_support {

class PrivateCups {
public:
    // Starts the scheduler; started() tells whether it came up, error() why not.
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool started() const { return started_; }
    qint64 schedulerPid() const;
    // Stops the scheduler where it stands (SIGSTOP), as a hung one, and waits until it has
    // stopped; resume() lets it go on. stopped(): whether it is there and stopped.
    bool stop();
    bool resume();
    bool stopped() const;
    const QString& error() const { return error_; }

    // A queue whose device writes PDF to output(name); made the default when asked.
    bool addPdfQueue(const QString& name, bool makeDefault = true);
    bool removeQueue(const QString& name);
    // cupsreject and cupsdisable, and back: a queue that refuses new jobs, one that holds them.
    bool refuseJobs(const QString& name, bool refuse = true);
    bool holdJobs(const QString& name, bool hold = true);
    QString output(const QString& name) const;

    struct Job {
        int id = 0;
        bool hasName = false;
        std::string name;
        int copies = 1;
        int state = 0; // 9: completed
    };
    // Every job the scheduler has had, finished ones included.
    std::vector<Job> jobs() const;
    // Waits until every job is completed (or failed); false on time-out.
    bool waitForJobsDone(int timeoutMs = 20000) const;
    // The documents of a job as the program handed them in.
    QStringList spooledDocuments(int jobId) const;

private:
    bool admin(const QStringList& args, const QString& program = "lpadmin");

    QTemporaryDir dir_;
    QString socket_;
    std::unique_ptr<QProcess> cupsd_;
    bool started_ = false;
    QString error_;
};

// The text of a PDF file, pages separated by form feeds (pdftotext).
QString pdfText(const QString& path);
// A word of a PDF file and its box in points from the top-left corner of its page.
struct PdfWord {
    std::string text;
    QRectF box;
};
std::vector<PdfWord> pdfWords(const QString& path);
// The number of pages of a PDF file (pdfinfo); -1 when it cannot be read.
int pdfPages(const QString& path);

} // namespace testing_support
