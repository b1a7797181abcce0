/*
 * Shows the print dialog and the printer setup dialog and carries the user's choices into the
 * program's printer. Each Execute takes a waiting test answer or else opens a dialog; either one
 * works on a copy of the printer's settings, which is applied only when accepted, so a cancel
 * applies nothing. The print dialog is Qt's own, run on a scratch QPrinter. The setup dialog is
 * built here from widgets, and its details and paper list are filled anew whenever another printer
 * is picked.
 */
#include "platform/print/PrintDialogs.h"

#include "platform/QtWords.h"
#include "platform/base/TestSeam.h"
#include "platform/print/Printer.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string_view>

namespace plat {
namespace {

// One seam for each dialog, so that an answer set for one is not taken by the other.
TestSeam<PrintDialogAnswer> printSeam, setupSeam;

// An empty answer is none: the dialog shows.
PrintDialogAnswer take(TestSeam<PrintDialogAnswer>& seam) {
    // No answer and an empty one both come out as null, so Execute has a single test to make.
    return seam.take().value_or(nullptr);
}

// Qt's own dialog leaves the page choices of its options on whatever its options say; these are
// switched off again each time it shows.
class LimitedPrintDialog : public QPrintDialog {
public:
    LimitedPrintDialog(QPrinter* printer, QWidget* parent, bool pages, bool selection)
        : QPrintDialog(printer, parent), pages_(pages), selection_(selection) {}

    void setVisible(bool visible) override {
        // The base class must run first: it sets the page choices by the options, and would undo
        // what is switched off before it.
        QPrintDialog::setVisible(visible);
        if (!visible)
            return;
        // The widgets are found by their object names inside Qt's dialog; a name it does not have
        // gives null and is passed over.
        for (const char* name : {"printRange", "pagesRadioButton", "from", "to", "pagesLineEdit"})
            if (auto* w = findChild<QWidget*>(QLatin1String(name)))
                w->setEnabled(pages_);
        // printCurrentPage is listed only to be switched off: the comparison below is false for it
        // whatever selection_ says.
        for (const char* name : {"printSelection", "printCurrentPage"})
            if (auto* w = findChild<QWidget*>(QLatin1String(name)))
                w->setEnabled(selection_ && std::string_view(name) == "printSelection");
    }

private:
    bool pages_;
    bool selection_;
};

bool showPrintDialog(PrinterSettings& s, const std::set<PrintDialogOption>& options) {
    // The dialog changes this printer object, not s, so s keeps its values until the dialog is
    // accepted.
    QPrinter scratch(QPrinterInfo::printerInfo(QString::fromStdString(s.printerName)),
                     QPrinter::HighResolution);
    scratch.setPageSize(s.paper);
    scratch.setPageOrientation(s.orientation);
    scratch.setCopyCount(s.copies);
    scratch.setCollateCopies(s.collate);
    auto has = [&](PrintDialogOption o) { return options.count(o) != 0; };
    LimitedPrintDialog dialog(&scratch, QApplication::activeWindow(), has(PrintDialogOption::poPageNums),
                              has(PrintDialogOption::poSelection));
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // Each option is set outright, off as well as on, so that Qt's defaults do not decide.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, has(PrintDialogOption::poPrintToFile));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, has(PrintDialogOption::poPageNums));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, has(PrintDialogOption::poSelection));
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    s.printerName = scratch.printerName().toStdString();
    s.paper = scratch.pageLayout().pageSize();
    s.orientation = scratch.pageLayout().orientation();
    s.copies = scratch.copyCount();
    s.collate = scratch.collateCopies();
    return true;
}

// The printer, its paper and the orientation.
class SetupDialog : public QDialog {
public:
    explicit SetupDialog(const PrinterSettings& s, QWidget* parent) : QDialog(parent), settings_(s) {
        setObjectName(QStringLiteral("PrinterSetupDialog"));
        setWindowTitle(qtWord("QPrintPropertiesDialog", "Printer Properties", "Print Setup"));
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);

        name_ = new QComboBox(this);
        name_->setObjectName(QStringLiteral("printerName"));
        name_->addItems(QPrinterInfo::availablePrinterNames());
        status_ = new QLabel(this);
        type_ = new QLabel(this);
        where_ = new QLabel(this);
        comment_ = new QLabel(this);
        // The queue's own words, never markup.
        for (QLabel* label : {status_, type_, where_, comment_})
            label->setTextFormat(Qt::PlainText);
        auto* printerBox = new QGroupBox(qtWord("QPrintWidget", "Printer", "Printer"), this);
        auto* printerForm = new QFormLayout(printerBox);
        auto* nameLabel = new QLabel(qtWord("QPrintWidget", "&Name:", "&Name:"), printerBox);
        // The buddy makes the label's shortcut letter move the focus to the box.
        nameLabel->setBuddy(name_);
        printerForm->addRow(nameLabel, name_);
        printerForm->addRow(ownWord("Status:", u"Tila:"), status_);
        printerForm->addRow(qtWord("QPrintWidget", "Type:", "Type:"), type_);
        printerForm->addRow(qtWord("QPrintWidget", "Location:", "Where:"), where_);
        printerForm->addRow(ownWord("Comment:", u"Kommentti:"), comment_);

        paper_ = new QComboBox(this);
        paper_->setObjectName(QStringLiteral("paperSize"));
        auto* paperBox = new QGroupBox(qtWord("QPageSetupWidget", "Paper", "Paper"), this);
        auto* paperForm = new QFormLayout(paperBox);
        auto* sizeLabel = new QLabel(qtWord("QPageSetupWidget", "Page size:", "Si&ze:"), paperBox);
        sizeLabel->setBuddy(paper_);
        paperForm->addRow(sizeLabel, paper_);

        portrait_ = new QRadioButton(qtWord("QPageSetupWidget", "Portrait", "P&ortrait"), this);
        portrait_->setObjectName(QStringLiteral("portrait"));
        landscape_ = new QRadioButton(qtWord("QPageSetupWidget", "Landscape", "L&andscape"), this);
        landscape_->setObjectName(QStringLiteral("landscape"));
        auto* orientationBox = new QGroupBox(qtWord("QPageSetupWidget", "Orientation", "Orientation"), this);
        auto* orientationLayout = new QVBoxLayout(orientationBox);
        // Adding the buttons to this layout moves them from the dialog into the box; radio buttons
        // of one parent exclude each other.
        orientationLayout->addWidget(portrait_);
        orientationLayout->addWidget(landscape_);
        (s.orientation == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        // Made without a parent, as addLayout below hands it to the outer layout.
        auto* lower = new QHBoxLayout;
        lower->addWidget(paperBox, 1);
        lower->addWidget(orientationBox);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(printerBox);
        layout->addLayout(lower);
        layout->addWidget(buttons);

        // Connected only now that the labels and the paper list exist: filling name_ above already
        // changes its index, and showPrinter would have used pointers not yet set.
        connect(name_, &QComboBox::currentIndexChanged, this, [this] { showPrinter(); });
        // The box is not editable, so a name missing from the list changes nothing and the first
        // printer stays chosen.
        name_->setCurrentText(QString::fromStdString(s.printerName));
        // Called outright as well, since no signal comes when the wanted printer is already the
        // current one, such as the first in the list.
        showPrinter();
    }

    // Starts from the settings the dialog was given, so what it has no field for, such as copies
    // and collation, passes through unchanged.
    PrinterSettings chosen() const {
        PrinterSettings s = settings_;
        s.printerName = name_->currentText().toStdString();
        // showPrinter filled paper_ from this same printer's list in the same order, so entry 2 of
        // the box is sizes[2]. A printer without sizes leaves the index at -1, and the paper stays
        // as given.
        const QList<QPageSize> sizes = info_.supportedPageSizes();
        if (const int i = paper_->currentIndex(); i >= 0 && i < sizes.size())
            s.paper = sizes[i];
        s.orientation = landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
        return s;
    }

private:
    void showPrinter() {
        info_ = QPrinterInfo::printerInfo(name_->currentText());
        const QString states[] = {ownWord("Ready", u"Valmis"), ownWord("Printing", u"Tulostaa"),
                                  ownWord("Paused", u"Pys\u00e4ytetty"), ownWord("Error", u"Virhe")};
        // The state's number picks the word: Idle, 0, gives Ready and Aborted, 2, gives Paused.
        // The cap at 3 keeps the index inside the array.
        status_->setText(states[std::min<int>(info_.state(), 3)]);
        type_->setText(info_.makeAndModel());
        where_->setText(info_.location());
        comment_->setText(info_.description());
        paper_->clear();
        // The printer the dialog opened with gets its given paper back, any other its own default.
        // Going to another printer and back therefore drops a paper picked in between.
        const QString wanted = name_->currentText().toStdString() == settings_.printerName
                                   ? settings_.paper.key()
                                   : info_.defaultPageSize().key();
        for (const QPageSize& size : info_.supportedPageSizes()) {
            paper_->addItem(size.name());
            // The entry just added is the last, so the fifth size gets index 4. When no key
            // matches, the first entry stays current, as adding to an empty box selects it.
            if (size.key() == wanted)
                paper_->setCurrentIndex(paper_->count() - 1);
        }
    }

    // Kept as given, since showPrinter compares with it each time the printer changes.
    PrinterSettings settings_;
    // The printer now shown; chosen reads its sizes again, so the list and the index belong
    // together.
    QPrinterInfo info_;
    // These widgets belong to the dialog's tree of children, which deletes them with it.
    QComboBox* name_;
    QComboBox* paper_;
    QLabel* status_;
    QLabel* type_;
    QLabel* where_;
    QLabel* comment_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
};

bool showSetupDialog(PrinterSettings& s) {
    SetupDialog dialog(s, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog is closed but not yet destroyed, so its widgets can still be read.
    s = dialog.chosen();
    return true;
}

} // namespace

bool PrintDialog::Execute() {
    PrintDialogAnswer answer = take(printSeam);
    PrinterSettings s = printer().settings();
    // A test answer stands in for the whole dialog: it may change s, and its false counts as a
    // cancel.
    if (!(answer ? answer(s) : showPrintDialog(s, Options)))
        return false;
    printer().apply(s);
    return true;
}

void PrintDialog::setNextAnswer(PrintDialogAnswer answer) {
    printSeam.setNextAnswer(std::move(answer));
}

// Takes the waiting answer without running it; true means that one was still there, not used by
// any Execute.
bool PrintDialog::dropNextAnswer() {
    return take(printSeam) != nullptr;
}

// Goes the same way as PrintDialog::Execute, but with its own seam and without options.
bool PrinterSetupDialog::Execute() {
    PrintDialogAnswer answer = take(setupSeam);
    PrinterSettings s = printer().settings();
    if (!(answer ? answer(s) : showSetupDialog(s)))
        return false;
    printer().apply(s);
    return true;
}

void PrinterSetupDialog::setNextAnswer(PrintDialogAnswer answer) {
    setupSeam.setNextAnswer(std::move(answer));
}

bool PrinterSetupDialog::dropNextAnswer() {
    return take(setupSeam) != nullptr;
}

} // namespace plat
