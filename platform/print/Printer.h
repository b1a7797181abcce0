#pragma once
// The program's one printer object, shared by the printer dialogs and the printer text device:
// the selected printer (the system's default until a dialog chooses another) with its settings,
// whether a job runs, the page number, and the drawing surface with its font.

#include "platform/Control.h"
#include "platform/print/PrintLayout.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

class QPainter;
class QPrinter;

namespace plat {

// What the dialogs edit; kept for the rest of the run, stored nowhere.
struct PrinterSettings {
    std::string printerName; // as the system names it, UTF-8
    QPageSize paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;
    bool collate = false;
};

class Printer;

// The drawing surface of the running job. Sizes are device pixels at the printer's resolution.
class Canvas : public TextMeasure {
public:
    // The typeface of the font, regular, in the window-text colour; the size stays until
    // setFontSize.
    void SetFont(const Font& font);
    // A character height (without internal leading) of points / 72 inch, to the nearest pixel.
    void setFontSize(int points);
    const Font& font() const { return font_; }
    // The font as drawn, in device pixels.
    const QFont& face() const { return face_; }

    // Text with its top-left corner at (x, y) of the printable area; Windows-1252.
    void TextOut(int x, int y, std::string_view text);

    int width(std::string_view text) const override;
    int height(std::string_view text) const override;
    int averageCharWidth() const override;
    int fullCharHeight() const override;

private:
    friend class Printer;
    void bind(QPainter* painter, int resolution);
    void apply();

    QPainter* painter_ = nullptr;
    int resolution_ = 72;
    Font font_;
    QFont face_;
};

class Printer {
public:
    ~Printer();

    // The selected printer's settings, choosing the system's default printer the first time.
    // Fails with "There is no default printer currently selected" when there is none, and with
    // "The print service did not answer" when the print system does not answer within
    // printSystemTimeout().
    PrinterSettings settings();
    // A dialog's choice becomes the printer's; fails with "Printing in progress" during a job.
    void apply(const PrinterSettings& settings);

    // The document name the next job is spooled under.
    std::string Title;

    bool Printing() const { return painter_ != nullptr; }
    int PageNumber() const { return page_; }
    // Starts a job on the selected printer and its page 1. Fails with "Printing in progress"
    // during a job, with "Printer selected is not valid" when the printer cannot be opened.
    void BeginDoc();
    // Ends the last page and the job, handing it to the spooler. Fails with "Printer %s did not
    // accept the job" and the spooler's reason on a second line when the spooler refuses it; the
    // job has ended all the same.
    void EndDoc();
    void NewPage();

    // The printable area of the running job in device pixels.
    int PageWidth() const;
    int PageHeight() const;
    Canvas& canvas() { return canvas_; }

    // Test aid: the next job goes into this PDF file, laid out for the selected printer, instead
    // of to the spooler; consumed once.
    static void setNextJobFile(const std::string& path);

private:
    void endJob();
    // Lets the window's waiting events run while the job is spooled.
    static void processWaitingEvents();

    std::optional<PrinterSettings> selected_;
    std::unique_ptr<QPrinter> device_;
    std::unique_ptr<QPainter> painter_;
    int page_ = 0;
    Canvas canvas_;
};

// How long the print system may take to answer before it counts as absent: a few seconds
// unless a test sets another.
std::chrono::milliseconds printSystemTimeout();
void setPrintSystemTimeout(std::chrono::milliseconds timeout);

// The one printer object, made when first asked for.
Printer& printer();
// Ends a running job and forgets the printer object: the next use starts afresh with the
// system's default printer.
void resetPrinter();

} // namespace plat
