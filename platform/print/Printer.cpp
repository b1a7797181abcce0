#include "platform/print/Printer.h"

#include "platform/base/Exception.h"
#include "platform/text/Win1252.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <cmath>
#include <dlfcn.h>
#include <future>
#include <thread>

namespace plat {
namespace {

std::unique_ptr<Printer> theP;
std::optional<std::string> nextJobFile;

const char* const kNoDefaultPrinter = "There is no default printer currently selected";
const char* const kNoAnswer = "The print service did not answer";
const char* const kNotAccepted = "Printer %s did not accept the job";
const char* const kPrinting = "Printing in progress";
const char* const kNotPrinting = "Printer is not currently printing";
const char* const kNotValid = "Printer selected is not valid";

std::chrono::milliseconds answerWithin{5000};

// The calls of libcups, the print system's client library beneath Qt's print support, that ask
// the scheduler for the default printer and tell how the last request of this thread went;
// opened at run time, so that building needs none of its files. Null when the library is not
// there.
struct Cups {
    using GetNamedDest = void* (*)(void* http, const char* name, const char* instance);
    using FreeDests = void (*)(int count, void* dests);
    using LastError = int (*)();
    using LastErrorString = const char* (*)();
    GetNamedDest getNamedDest = nullptr;
    FreeDests freeDests = nullptr;
    LastError lastError = nullptr;
    LastErrorString lastErrorString = nullptr;
};

const Cups& cups() {
    static const Cups loaded = [] {
        Cups c;
        if (void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL)) {
            c.getNamedDest = reinterpret_cast<Cups::GetNamedDest>(dlsym(library, "cupsGetNamedDest"));
            c.freeDests = reinterpret_cast<Cups::FreeDests>(dlsym(library, "cupsFreeDests"));
            c.lastError = reinterpret_cast<Cups::LastError>(dlsym(library, "cupsLastError"));
            c.lastErrorString =
                reinterpret_cast<Cups::LastErrorString>(dlsym(library, "cupsLastErrorString"));
        }
        return c;
    }();
    return loaded;
}

// Asks the scheduler for the default printer on a thread of its own and waits at most
// answerWithin for the answer, the window painting meanwhile: a scheduler that hangs (libcups
// can wait for it for minutes) holds that thread, never the window. Qt's own calls follow only
// once it has answered.
bool printSystemAnswers() {
    const Cups& c = cups();
    if (!c.getNamedDest || !c.freeDests)
        return true; // nothing to ask with: Qt asks as it always does
    std::promise<void> answered;
    std::future<void> answer = answered.get_future();
    std::thread([&c, answered = std::move(answered)]() mutable {
        if (void* dest = c.getNamedDest(nullptr, nullptr, nullptr))
            c.freeDests(1, dest);
        answered.set_value();
    }).detach();
    if (answer.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready)
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            loop.quit();
    });
    poll.start(15);
    QTimer::singleShot(answerWithin, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Qt hands the finished job to the scheduler in one call of libcups on this thread and drops its
// answer; the thread's last status is that answer. Empty when the job went in, else the message.
std::optional<std::string> spoolFailure(const std::string& printerName) {
    const Cups& c = cups();
    const int firstError = 0x0400; // IPP's client-error-bad-request; below it all is well
    if (!c.lastError || c.lastError() < firstError)
        return std::nullopt;
    std::string message = format(kNotAccepted, win1252::fromQt(QString::fromStdString(printerName)));
    if (const char* why = c.lastErrorString ? c.lastErrorString() : nullptr; why && *why)
        message += ".\n" + win1252::fromQt(QString::fromUtf8(why));
    return message;
}

} // namespace

void Canvas::bind(QPainter* painter, int resolution) {
    painter_ = painter;
    resolution_ = resolution;
    apply();
}

void Canvas::SetFont(const Font& font) {
    font_ = font;
    face_ = QFont(win1252::toQt(font.Name));
    face_.setStyleHint(QFont::SansSerif);
    // A height wins over a size, and its sign is dropped. With neither, the face keeps Qt's
    // default size.
    if (font.Height != 0)
        face_.setPixelSize(std::abs(font.Height));
    else if (font.Size > 0)
        setFontSize(font.Size);
    apply();
}

void Canvas::setFontSize(int points) {
    font_.Size = points;
    // 12 points at 600 pixels an inch give 12 * 600 / 72 = 100, kept as Height -100 and drawn at
    // 100 pixels. The pixel size is held to at least 1, as Qt refuses zero.
    font_.Height = -static_cast<int>(std::lround(points * resolution_ / 72.0));
    face_.setPixelSize(std::max(1, -font_.Height));
    apply();
}

void Canvas::apply() {
    if (!painter_)
        return;
    painter_->setFont(face_);
    painter_->setPen(QGuiApplication::palette().color(QPalette::WindowText));
}

void Canvas::TextOut(int x, int y, std::string_view text) {
    if (!painter_)
        throw Exception(kNotPrinting);
    // Qt places text by its baseline, so the ascent is added: with an ascent of 80, text at y = 0
    // has its baseline at 80.
    painter_->drawText(QPoint(x, y + painter_->fontMetrics().ascent()), win1252::toQt(text));
}

int Canvas::width(std::string_view text) const {
    return painter_ ? painter_->fontMetrics().horizontalAdvance(win1252::toQt(text)) : 0;
}

int Canvas::height(std::string_view) const {
    return fullCharHeight();
}

int Canvas::averageCharWidth() const {
    return painter_ ? painter_->fontMetrics().averageCharWidth() : 0;
}

int Canvas::fullCharHeight() const {
    return painter_ ? painter_->fontMetrics().ascent() + painter_->fontMetrics().descent() : 0;
}

Printer::~Printer() {
    if (Printing()) {
        // Aborting comes first, so that a job cut short is discarded and not spooled by the
        // painter's end.
        device_->abort();
        endJob();
    }
}

PrinterSettings Printer::settings() {
    if (!printSystemAnswers())
        throw Exception(kNoAnswer);
    if (!selected_) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw Exception(kNoDefaultPrinter);
        PrinterSettings s;
        s.printerName = info.printerName().toStdString();
        s.paper = info.defaultPageSize();
        selected_ = s;
    }
    return *selected_;
}

void Printer::apply(const PrinterSettings& settings) {
    if (Printing())
        throw Exception(kPrinting);
    selected_ = settings;
}

void Printer::BeginDoc() {
    if (Printing())
        throw Exception(kPrinting);
    const PrinterSettings s = settings();
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(s.printerName));
    if (info.isNull())
        throw Exception(kNotValid);

    // Device and painter stay local until both work, so a throw below leaves the printer without a
    // job.
    auto device = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    device->setPageSize(s.paper);
    device->setPageOrientation(s.orientation);
    device->setFullPage(false);
    if (nextJobFile) {
        // Laid out as the printer would lay it out, into the file instead.
        const QPageLayout layout = device->pageLayout();
        // Resolution and layout are read before the switch to PDF and put back after it, so that
        // page size in pixels and margins match the printer's.
        const int resolution = device->resolution();
        device->setOutputFormat(QPrinter::PdfFormat);
        device->setOutputFileName(QString::fromStdString(*nextJobFile));
        device->setResolution(resolution);
        device->setPageLayout(layout);
        // Used up here, even if the job then fails to start.
        nextJobFile.reset();
    }
    device->setCopyCount(s.copies);
    device->setCollateCopies(s.collate);
    device->setDocName(win1252::toQt(Title));

    auto painter = std::make_unique<QPainter>();
    if (!device->isValid() || !painter->begin(device.get()))
        throw Exception(kNotValid);
    device_ = std::move(device);
    painter_ = std::move(painter);
    page_ = 1;
    // The canvas only borrows the painter; endJob must unbind it before the painter goes.
    canvas_.bind(painter_.get(), device_->resolution());
}

void Printer::EndDoc() {
    if (!Printing())
        throw Exception(kNotPrinting);
    endJob();
    // Read before the waiting events run, which may ask the scheduler again.
    const std::optional<std::string> failure = spoolFailure(selected_->printerName);
    processWaitingEvents();
    if (failure)
        throw Exception(*failure);
}

void Printer::NewPage() {
    if (!Printing())
        throw Exception(kNotPrinting);
    device_->newPage();
    ++page_;
    processWaitingEvents();
}

int Printer::PageWidth() const {
    // With full page off, Qt gives the printable width, not the paper's.
    return device_ ? device_->width() : 0;
}

int Printer::PageHeight() const {
    return device_ ? device_->height() : 0;
}

void Printer::endJob() {
    // The canvas lets go first but keeps its resolution, so font sizes set between jobs still have
    // one to be computed from. The painter then goes before the device it draws on.
    canvas_.bind(nullptr, canvas_.resolution_);
    painter_->end(); // hands the job to the spooler
    painter_.reset();
    device_.reset();
    page_ = 0;
}

void Printer::processWaitingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Printer::setNextJobFile(const std::string& path) {
    nextJobFile = path;
}

std::chrono::milliseconds printSystemTimeout() {
    return answerWithin;
}

void setPrintSystemTimeout(std::chrono::milliseconds timeout) {
    answerWithin = timeout;
}

Printer& printer() {
    if (!theP)
        theP = std::make_unique<Printer>();
    return *theP;
}

void resetPrinter() {
    // A running job is aborted by the destructor. The pending job file and the timeout lie outside
    // the object and survive.
    theP.reset();
}

} // namespace plat
