/*
 * Runs a CUPS scheduler out of a temporary folder and reads back what it printed. The constructor
 * writes the configuration, starts a copied cupsd, points this process's environment and CUPS
 * library at its socket, and waits for an answer. Queue changes then go through the command line
 * tools, which inherit that environment, while job lists are asked for over IPP on the socket.
 * Printed PDFs land in the out folder, and the free functions at the end read them with pdftotext
 * and pdfinfo.
 */
#include "PrivateCups.h"

#include "ChildProcess.h"
#include "FormFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <cups/cups.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace testing_support {
namespace {

// A PDF printer: A4 and Letter with an unprintable border, 300 dpi, copies made by the filters.
const char* const kPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TESTPDF.PPD"
*Manufacturer: "Test"
*Product: "(Test PDF)"
*ModelName: "Test PDF file printer"
*ShortNickName: "Test PDF file printer"
*NickName: "Test PDF file printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/vnd.cups-pdf 0 -"
*cupsManualCopies: True
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 36 577 806"
*ImageableArea Letter/Letter: "18 36 594 756"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 300dpi
*Resolution 300dpi/300 dpi: ""
*CloseUI: *Resolution
)ppd";

// A short write counts as a failure too.
bool writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// Gives an empty string when the program cannot start or takes over 30 seconds; the exit code is
// not looked at, so callers judge by the text alone.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each step that fails leaves its reason in error_ and returns early, with started_ still false.
PrivateCups::PrivateCups() {
    if (!dir_.isValid()) {
        error_ = "no temporary folder";
        return;
    }
    const QString d = dir_.path();
    // Filters run as another user when the scheduler runs as root: they must reach the folder.
    QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                 QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "out"})
        QDir(d).mkpath(sub);
    // The filters' user must be able to create the PDFs here, so this folder alone is also
    // writable by group and others.
    QFile::setPermissions(d + "/out", QFile::permissions(d) | QFile::WriteGroup | QFile::WriteOther);
    socket_ = d + "/sock";

    // As root the scheduler hands the filters to lp; otherwise everything runs as this user.
    QString identity = "User lp\nGroup lp\nSystemGroup root\n";
    if (geteuid() != 0)
        identity = QString("User %1\nSystemGroup %2\n")
                       .arg(QString::fromLocal8Bit(getpwuid(geteuid())->pw_name),
                            QString::fromLocal8Bit(getgrgid(getegid())->gr_name));
    const QString files =
        QString("ServerRoot %1\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                "TempDir %1/spool/tmp\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                "DocumentRoot /usr/share/cups/doc-root\nFileDevice Yes\n"
                "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                "PageLog %1/log/page_log\n")
            .arg(d) +
        identity;
    // Job history and files are preserved because jobs() reports finished jobs and
    // spooledDocuments() reads their documents after printing. JobPrivateValues none keeps names
    // and other job attributes visible to whoever asks.
    const QString conf = QString("Listen %1\nBrowsing No\nDefaultShared No\nLogLevel info\n"
                                 "PreserveJobHistory Yes\nPreserveJobFiles Yes\nMaxJobs 0\nWebInterface No\n"
                                 "<Policy default>\nJobPrivateAccess all\nJobPrivateValues none\n<Limit "
                                 "All>\nOrder deny,allow\n</Limit>\n</Policy>\n"
                                 "<Location />\nOrder deny,allow\n</Location>\n")
                             .arg(socket_);
    // client.conf belongs here because CUPS_SERVERROOT, set below, makes clients look for it in
    // this folder and not in the machine's.
    if (!writeFile(d + "/cups-files.conf", files.toUtf8()) || !writeFile(d + "/cupsd.conf", conf.toUtf8()) ||
        !writeFile(d + "/client.conf", QByteArray()) || !writeFile(d + "/test.ppd", kPpd)) {
        error_ = "cannot write the configuration";
        return;
    }
    // A copy of the scheduler, so that a security profile written for the machine's own does
    // not apply to this one.
    const QString binary = d + "/cupsd";
    if (!QFile::copy("/usr/sbin/cupsd", binary)) {
        error_ = "no /usr/sbin/cupsd (package cups-daemon)";
        return;
    }
    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setProcessChannelMode(QProcess::MergedChannels);
    cupsd_->setStandardOutputFile(d + "/log/cupsd.out");
    endWithThisProcess(*cupsd_);
    // With -f the scheduler stays in the foreground, so the pid QProcess knows is the scheduler's
    // own, and the signals of stop() and resume() reach it.
    cupsd_->start(binary, {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
    if (!cupsd_->waitForStarted(10000)) {
        error_ = "the scheduler did not start";
        return;
    }

    // This process's CUPS clients, and the tools it runs, ask only this scheduler.
    qputenv("CUPS_SERVER", socket_.toLocal8Bit());
    qputenv("CUPS_SERVERROOT", d.toLocal8Bit());
    // Both variables name a default destination and would win over the queue that addPdfQueue
    // makes the default.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    // The library may already have settled on a server, so it is told directly as well as through
    // the environment.
    cupsSetServer(socket_.toLocal8Bit().constData());

    // However slowly it comes up: it is waited for as long as it runs.
    const bool up = waitWhileRunning(*cupsd_, [&] {
        // Only whether the socket answers matters: a try may take up to 1000 ms, and a connection
        // that is made is closed at once.
        http_t* http = httpConnect2(socket_.toLocal8Bit().constData(), 0, nullptr, AF_UNSPEC,
                                    HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
        if (!http)
            return false;
        httpClose(http);
        return true;
    });
    // Asked again because the scheduler may have ended since it answered.
    started_ = up && cupsd_->state() == QProcess::Running;
    // The scheduler's own output tells of trouble before its log is open, the error log of what
    // came later, so both go into the message.
    if (!started_) {
        QFile log(d + "/log/cupsd.out");
        log.open(QIODevice::ReadOnly);
        QFile errors(d + "/log/error_log");
        errors.open(QIODevice::ReadOnly);
        error_ = "the scheduler did not answer: " + QString::fromUtf8(log.readAll() + errors.readAll());
    }
}

PrivateCups::~PrivateCups() {
    if (cupsd_ && cupsd_->state() != QProcess::NotRunning) {
        resume(); // a stopped scheduler hears no request to end
        endProcess(*cupsd_, 10000);
    }
    // Clears the server set by the constructor, so that the library works out its default anew.
    cupsSetServer(nullptr);
}

// False when there is no scheduler, when the signal cannot be sent, or when the process ends
// before it is seen stopped.
bool PrivateCups::stop() {
    // The signal is only sent by then; the process stops once it is next run.
    return cupsd_ && ::kill(static_cast<pid_t>(cupsd_->processId()), SIGSTOP) == 0 &&
           waitWhileRunning(*cupsd_, [&] { return stopped(); });
}

bool PrivateCups::stopped() const {
    if (!cupsd_ || cupsd_->state() != QProcess::Running)
        return false;
    QFile stat(QString("/proc/%1/stat").arg(cupsd_->processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the state follows the name's closing bracket.
    const QByteArray line = stat.readAll();
    // The name may itself hold brackets and spaces, so the last bracket counts. In "12 (a) b) T 1"
    // it is at index 8, and the state is at index 10.
    const qsizetype close = line.lastIndexOf(')');
    // T is the kernel's letter for a process stopped by a signal.
    return close >= 0 && line.mid(close + 2, 1) == "T";
}

bool PrivateCups::resume() {
    // A scheduler that is not stopped simply runs on, so the destructor can call this without
    // asking first.
    return cupsd_ && ::kill(static_cast<pid_t>(cupsd_->processId()), SIGCONT) == 0;
}

qint64 PrivateCups::schedulerPid() const {
    return cupsd_ ? cupsd_->processId() : 0;
}

// Succeeds only on a normal exit with code 0 within 30 seconds. Otherwise error_ holds the command
// and what it printed, its standard error included because the channels are merged.
bool PrivateCups::admin(const QStringList& args, const QString& program) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error_ = program + " " + args.join(' ') + ": " + QString::fromUtf8(p.readAll());
        return false;
    }
    return true;
}

QString PrivateCups::output(const QString& name) const {
    return dir_.path() + "/out/" + name + ".pdf";
}

// The option order matters to lpadmin: after -p, -E enables the queue and lets it accept jobs,
// while before it -E asks for encryption. The file device works only because the configuration
// says FileDevice Yes.
bool PrivateCups::addPdfQueue(const QString& name, bool makeDefault) {
    if (!admin({"-p", name, "-E", "-v", "file://" + output(name), "-P", dir_.path() + "/test.ppd"}))
        return false;
    return !makeDefault || admin({"-d", name});
}

bool PrivateCups::removeQueue(const QString& name) {
    return admin({"-x", name});
}

bool PrivateCups::refuseJobs(const QString& name, bool refuse) {
    return admin({name}, refuse ? "cupsreject" : "cupsaccept");
}

bool PrivateCups::holdJobs(const QString& name, bool hold) {
    return admin({name}, hold ? "cupsdisable" : "cupsenable");
}

// Asks over a connection of its own and returns an empty list when no connection or response
// comes.
std::vector<PrivateCups::Job> PrivateCups::jobs() const {
    std::vector<Job> out;
    http_t* http = httpConnect2(socket_.toLocal8Bit().constData(), 0, nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_NEVER, 1, 10000, nullptr);
    if (!http)
        return out;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    // A URI without a printer name asks for the jobs of all queues.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    // Without this the scheduler lists only jobs that are not yet completed.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    static const char* const wanted[] = {"job-id", "job-name", "copies", "job-state"};
    // The 4 is the length of wanted and must change with it.
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    // cupsDoRequest frees the request, so only the response is deleted here.
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (response) {
        Job job;
        bool inJob = false;
        for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            // The response is one flat run of attributes, with a nameless separator between jobs.
            // For id 1, separator, id 2, the separator stores job 1 and the check after the loop
            // stores job 2.
            if (ippGetGroupTag(a) != IPP_TAG_JOB || !ippGetName(a)) {
                if (inJob)
                    out.push_back(job);
                // A fresh Job keeps values from leaking into the next one: a job that reports no
                // copies gets 1, not its predecessor's number.
                job = Job{};
                inJob = false;
                continue;
            }
            inJob = true;
            const std::string name = ippGetName(a);
            if (name == "job-id")
                job.id = ippGetInteger(a, 0);
            else if (name == "job-name") {
                // Tells a job with an empty name from one whose name was not sent.
                job.hasName = true;
                job.name = ippGetString(a, 0, nullptr) ? ippGetString(a, 0, nullptr) : "";
            } else if (name == "copies")
                job.copies = ippGetInteger(a, 0);
            else if (name == "job-state")
                job.state = ippGetInteger(a, 0);
        }
        // No separator follows the last job, so it is stored here.
        if (inJob)
            out.push_back(job);
        ippDelete(response);
    }
    httpClose(http);
    return out;
}

// Asks for the whole job list at each look. Pending (3), held (4) and processing (5) lie below
// stopped (6), so a held job keeps this waiting until the time-out.
bool PrivateCups::waitForJobsDone(int timeoutMs) const {
    return waitFor(
        [&] {
            for (const Job& j : jobs())
                if (j.state < IPP_JSTATE_STOPPED)
                    return false;
            return true;
        },
        timeoutMs);
}

QStringList PrivateCups::spooledDocuments(int jobId) const {
    QStringList out;
    // The scheduler pads the job number to five digits: job 7 has the prefix "d00007-". Sorting by
    // name then gives the documents in their order within the job.
    const QString prefix = QString("d%1-").arg(jobId, 5, 10, QChar('0'));
    for (const QString& f : QDir(dir_.path() + "/spool").entryList({prefix + "*"}, QDir::Files, QDir::Name))
        out << dir_.path() + "/spool/" + f;
    return out;
}

QString pdfText(const QString& path) {
    return run("pdftotext", {"-layout", path, "-"});
}

// The multiline option lets ^ match at the start of the Pages line, which is not the first. Empty
// output from a failed run has no match and gives -1.
int pdfPages(const QString& path) {
    const QString info = run("pdfinfo", {path});
    const QRegularExpressionMatch m =
        QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace testing_support

namespace testing_support {

// The tool gives two corners, and the box takes their difference: xMin 10 and xMax 25 make a width
// of 15. Words of all pages come in one list, without their page number.
std::vector<PdfWord> pdfWords(const QString& path) {
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> out;
    auto it = word.globalMatch(run("pdftotext", {"-bbox", path, "-"}));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        out.push_back({m.captured(5).toStdString(),
                       QRectF(x0, y0, m.captured(3).toDouble() - x0, m.captured(4).toDouble() - y0)});
    }
    return out;
}

} // namespace testing_support
