/*
 * Writes lines of text to the printer as if to a file. AssignPrn binds the file, Rewrite starts
 * the job and lays a PrintLayout over its canvas, Writeln feeds that layout, and CloseFile flushes
 * it and ends the job; the state field enforces this order.
 */
#include "platform/print/PrinterText.h"

#include "platform/base/Exception.h"
#include "platform/print/PrintLayout.h"
#include "platform/print/Printer.h"

namespace plat {

// The layout draws on the job's canvas and breaks pages through the printer object.
struct PrinterTextFile::Paper : PageSurface {
    void drawText(int x, int y, std::string_view text) override { printer().canvas().TextOut(x, y, text); }
    void newPage() override { printer().NewPage(); }
};

PrinterTextFile::PrinterTextFile() = default;
PrinterTextFile::~PrinterTextFile() = default;

void AssignPrn(PrinterTextFile& file) {
    printer();
    file.layout_.reset();
    file.paper_ = std::make_unique<PrinterTextFile::Paper>();
    file.state_ = PrinterTextFile::State::Bound;
}

void Rewrite(PrinterTextFile& file) {
    if (file.state_ == PrinterTextFile::State::Unbound)
        throw Exception("File not assigned");
    Printer& p = printer();
    // The job must start first: without one, the page width and height are 0.
    p.BeginDoc();
    file.layout_ = std::make_unique<PrintLayout>(p.canvas(), *file.paper_, p.PageWidth(), p.PageHeight());
    // Set last, so that a throw above leaves the state as it was.
    file.state_ = PrinterTextFile::State::Open;
}

void Writeln(PrinterTextFile& file, const std::string& row) {
    if (file.state_ != PrinterTextFile::State::Open)
        throw Exception("File not open for output");
    file.layout_->writeLine(row);
}

void CloseFile(PrinterTextFile& file) {
    if (file.state_ != PrinterTextFile::State::Open)
        return;
    // Marked closed before the flush, so a second CloseFile after a failure does not end the job
    // twice.
    file.state_ = PrinterTextFile::State::Closed;
    // The job ends even when the last of the text fails to go out.
    std::unique_ptr<PrintLayout> layout = std::move(file.layout_);
    try {
        layout->flush();
    } catch (...) {
        printer().EndDoc();
        throw;
    }
    printer().EndDoc();
}

} // namespace plat
