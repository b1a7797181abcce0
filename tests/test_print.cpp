// Printing on the real window through a print spooler of the test's own: the set-up and print
// commands chosen from the menu, the jobs read back from the scheduler and its output files.

#include "support/FormFixture.h"
#include "support/PrivateCups.h"

#include "platform/BitBtn.h"
#include "platform/ListBox.h"
#include "platform/Menu.h"
#include "platform/MessageDialog.h"
#include "platform/print/PrintDialogs.h"
#include "platform/print/Printer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace testing_support;
using plat::PrintDialog;
using plat::PrinterSettings;
using plat::PrinterSetupDialog;

namespace {

const QString kQueue = "pdfq";

class PrintTest : public FormTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(cups.started()) << cups.error().toStdString();
        FormTest::SetUp();
    }

    void addRows(const std::vector<std::string>& rows) {
        for (const std::string& r : rows)
            form().ListBox1->Items.Add(r);
    }
    // Chooses a menu item as the user does; a box shown meanwhile is read and closed.
    BoxSeen chooseSeeing(plat::MenuItem* item) {
        return closeModalBox([&] { EXPECT_TRUE(choose(item)); });
    }
    // The next print dialog answers OK after edit; counts how often a dialog was answered.
    void printDialogOk(std::function<void(PrinterSettings&)> edit = nullptr) {
        PrintDialog::setNextAnswer([this, edit](PrinterSettings& s) {
            ++dialogsAnswered;
            if (edit)
                edit(s);
            return true;
        });
    }
    void setupDialogOk(std::function<void(PrinterSettings&)> edit = nullptr) {
        PrinterSetupDialog::setNextAnswer([this, edit](PrinterSettings& s) {
            ++dialogsAnswered;
            if (edit)
                edit(s);
            return true;
        });
    }
    // Tulosta and Tulostimen asetukset, each with a dialog ready to answer, fail with text before
    // either dialog shows.
    void expectBothCommandsFailWith(const QString& text) {
        for (plat::MenuItem* item : {form().Tulosta1, form().Tulostimenasetukset1}) {
            if (item == form().Tulosta1)
                printDialogOk();
            else
                setupDialogOk();
            const BoxSeen box = chooseSeeing(item);
            EXPECT_TRUE(box.shown) << item->Name;
            EXPECT_EQ(box.caption, "Velmo2");
            EXPECT_EQ(box.text, text);
        }
    }
    // Runs started once, as item's menu closes on its click: just before the command runs.
    static void whenChosen(plat::MenuItem* item, std::function<void()> started) {
        QMenu* menu = nullptr;
        for (QObject* o : qtAction(item)->associatedObjects())
            if ((menu = qobject_cast<QMenu*>(o)))
                break;
        ASSERT_TRUE(menu) << item->Name;
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(menu, &QMenu::aboutToHide, [once, started] {
            QObject::disconnect(*once);
            started();
        });
    }
    // Lines of text of a PDF, page by page, blank lines left out.
    static std::vector<std::vector<std::string>> pages(const QString& pdf) {
        std::vector<std::vector<std::string>> out;
        QStringList texts = pdfText(pdf).split('\f');
        if (!texts.isEmpty() && texts.back().trimmed().isEmpty())
            texts.removeLast(); // pdftotext ends every page with a form feed
        for (const QString& page : texts) {
            out.emplace_back();
            for (const QString& line : page.split('\n'))
                if (!line.trimmed().isEmpty())
                    out.back().push_back(line.trimmed().toStdString());
        }
        return out;
    }

    PrivateCups cups;
    int dialogsAnswered = 0;
};

// The wait for the scheduler's answer, for one test, given back however the test ends.
class PrintSystemTimeout {
public:
    explicit PrintSystemTimeout(std::chrono::milliseconds wait) { plat::setPrintSystemTimeout(wait); }
    ~PrintSystemTimeout() { plat::setPrintSystemTimeout(usual_); }
    PrintSystemTimeout(const PrintSystemTimeout&) = delete;
    PrintSystemTimeout& operator=(const PrintSystemTimeout&) = delete;

private:
    const std::chrono::milliseconds usual_ = plat::printSystemTimeout();
};

// Should the window hang on a stopped scheduler after all, the scheduler goes on after a while,
// so that the test fails instead of hanging with it.
class Rescue {
public:
    Rescue(PrivateCups& cups, std::chrono::seconds after)
        : thread_([this, &cups, after] {
              std::unique_lock lock(m_);
              if (!over_.wait_for(lock, after, [&] { return done_; })) {
                  rescued_ = true;
                  cups.resume();
              }
          }) {}
    ~Rescue() { end(); }
    // Ends the watch; whether the scheduler had to be let go.
    bool end() {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(m_);
                done_ = true;
            }
            over_.notify_one();
            thread_.join();
        }
        return rescued_;
    }

private:
    std::mutex m_;
    std::condition_variable over_;
    bool done_ = false;
    bool rescued_ = false;
    std::thread thread_;
};

// Runs action; every error box that opens meanwhile is read and dismissed with OK.
std::vector<BoxSeen> allErrorBoxes(const std::function<void()>& action) {
    std::vector<BoxSeen> seen;
    answerModalBoxes(action, [&](QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            seen.push_back({true, box->windowTitle(), box->text()});
            box->button(QMessageBox::Ok)->click();
        }
    });
    return seen;
}

// The height of a printed line in device pixels, and the printer's resolution.
struct LineHeight {
    int pixels;
    int resolution;
};
LineHeight lineHeight(const QString& queue) {
    QPrinter p(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    QFont f("Liberation Sans");
    f.setPixelSize(qRound(10 * p.resolution() / 72.0));
    const QFontMetrics m(f, &p);
    return {m.ascent() + m.descent() + 2, p.resolution()};
}

// Rows per page: the printable height over the height of a printed line, less one.
int rowsPerPage(const QString& queue) {
    QPrinter p(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    return p.height() / lineHeight(queue).pixels - 1;
}

TEST_F(PrintTest, EmptyListShowsTheTwoLineMessageAndNoDialog) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    plat::MessageDialog::setNextAnswer(plat::MsgResult::Ok);
    EXPECT_FALSE(chooseSeeing(form().Tulosta1).shown) << "no print dialog";
    const auto message = plat::MessageDialog::last();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, cp("Kröhöm!...Listassa ei ole riviäkään...\nmitä pitäisi tulostaa????"));
    EXPECT_EQ(message->kind, plat::MsgKind::Information);
    EXPECT_EQ(message->buttons, plat::MsgButtons::Ok);
    EXPECT_TRUE(cups.jobs().empty());
}

TEST_F(PrintTest, CancelPrintsNothingAndShowsNothing) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    addRows({"AA BB", "CC DD"});
    PrintDialog::setNextAnswer([](PrinterSettings&) { return false; });
    EXPECT_FALSE(chooseSeeing(form().Tulosta1).shown);
    PrinterSetupDialog::setNextAnswer([](PrinterSettings& s) {
        s.copies = 5;
        return false;
    });
    EXPECT_FALSE(chooseSeeing(form().Tulostimenasetukset1).shown);
    EXPECT_EQ(plat::printer().settings().copies, 1) << "a cancelled dialog changes nothing";
    EXPECT_FALSE(plat::printer().Printing());
    EXPECT_TRUE(cups.jobs().empty());
    EXPECT_EQ(rows(), (std::vector<std::string>{"AA BB", "CC DD"}));
}

// One job through the spooler: the document the program handed in holds every row once, in list
// order; the spooler's record has no document name and the copies asked for; the printer's output
// holds the copies.
TEST_F(PrintTest, OneJobThroughTheSpoolerWithThreeCopies) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    addRows({"POSTI KULKEE", "KUSTI POLKEE", "AAMU KAHVI"});
    printDialogOk([](PrinterSettings& s) { s.copies = 3; });
    EXPECT_FALSE(chooseSeeing(form().Tulosta1).shown);
    EXPECT_EQ(dialogsAnswered, 1);
    EXPECT_FALSE(plat::printer().Printing());
    ASSERT_TRUE(cups.waitForJobsDone());

    const auto jobs = cups.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].state, 9) << "completed";
    EXPECT_TRUE(jobs[0].hasName);
    EXPECT_EQ(jobs[0].name, "");
    EXPECT_EQ(jobs[0].copies, 3);

    const std::vector<std::string> once{"AAMU KAHVI", "KUSTI POLKEE", "POSTI KULKEE"};
    const QStringList documents = cups.spooledDocuments(jobs[0].id);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(pages(documents[0]), (std::vector<std::vector<std::string>>{once}));
    EXPECT_EQ(pages(cups.output(kQueue)), (std::vector<std::vector<std::string>>{once, once, once}));
    EXPECT_EQ(rows(), once) << "printing leaves the list as it was";
    // The first row at the top-left corner of the printable area (18 and 36 points in), in a
    // 10-point face: Liberation Sans is 1.117 of its size high from ascent to descent.
    // Lines are the text's height and two pixels apart.
    const std::vector<PdfWord> words = pdfWords(documents[0]);
    ASSERT_EQ(words.size(), 6u);
    EXPECT_EQ(words[0].text, "AAMU");
    EXPECT_NEAR(words[0].box.left(), 18.0, 0.2);
    EXPECT_NEAR(words[0].box.top(), 36.0, 0.2);
    EXPECT_NEAR(words[0].box.height(), 11.17, 0.1);
    const LineHeight h = lineHeight(kQueue);
    EXPECT_NEAR(words[2].box.top() - words[0].box.top(), h.pixels * 72.0 / h.resolution, 0.01);
    EXPECT_NEAR(words[4].box.top() - words[2].box.top(), h.pixels * 72.0 / h.resolution, 0.01);
}

// The job's font: the list's typeface at 10 points at the printer's resolution.
TEST_F(PrintTest, OnePageJobIsInTheListsFontAtTenPointsAndAnswersAtItsEnd) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    addRows({"KUSTI POLKEE"});
    // A one-page job lets the waiting events run once it has ended, before the command returns.
    std::vector<bool> printingSeen;
    printDialogOk([&](PrinterSettings&) {
        QTimer::singleShot(0, [&] { printingSeen.push_back(plat::printer().Printing()); });
    });
    EXPECT_FALSE(chooseSeeing(form().Tulosta1).shown);
    EXPECT_EQ(printingSeen, std::vector<bool>{false});
    const plat::Canvas& canvas = plat::printer().canvas();
    EXPECT_EQ(canvas.font().Name, form().ListBox1->Font().Name);
    EXPECT_EQ(canvas.font().Name, "Liberation Sans");
    EXPECT_EQ(canvas.font().Size, 10);
    const int resolution = QPrinter(QPrinterInfo::printerInfo(kQueue), QPrinter::HighResolution).resolution();
    EXPECT_EQ(canvas.face().pixelSize(), qRound(10 * resolution / 72.0)) << resolution << " dots per inch";
}

// A full page ends with an empty one; one row fewer gives a single page; a long list fills every
// page but the last.
TEST_F(PrintTest, PagesHoldTheirHeightOverTheLineHeightLessOne) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    const int n = rowsPerPage(kQueue);
    ASSERT_GT(n, 10);
    auto printRows = [&](int count) {
        form().ListBox1->Clear();
        for (int i = 0; i < count; ++i)
            form().ListBox1->Items.Add("RIVI " + std::to_string(10000 + i));
        const QString file = cups.output("file" + QString::number(count));
        plat::Printer::setNextJobFile(file.toStdString());
        printDialogOk();
        EXPECT_FALSE(chooseSeeing(form().Tulosta1).shown);
        return file;
    };
    const QString full = printRows(n);
    EXPECT_EQ(pdfPages(full), 2);
    const auto fullPages = pages(full);
    ASSERT_EQ(fullPages.size(), 2u);
    EXPECT_EQ(fullPages[0].size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(fullPages[1].empty());

    EXPECT_EQ(pdfPages(printRows(n - 1)), 1);

    const auto many = pages(printRows(3 * n + 5));
    ASSERT_EQ(many.size(), 4u);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(many[p].size(), static_cast<std::size_t>(n)) << "page " << p + 1;
    EXPECT_EQ(many[3].size(), 5u);
    EXPECT_EQ(many[0].front(), "RIVI 10000");
    EXPECT_EQ(many[3].back(), "RIVI " + std::to_string(10000 + 3 * n + 4));
}

TEST_F(PrintTest, SetUpDialogChoosesThePrinterThatThePrintDialogOffersAndTheJobUses) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    ASSERT_TRUE(cups.addPdfQueue("other", false)) << cups.error().toStdString();
    addRows({"AA BB"});
    setupDialogOk([](PrinterSettings& s) {
        EXPECT_EQ(s.printerName, "pdfq") << "the system's default";
        s.printerName = "other";
    });
    EXPECT_FALSE(chooseSeeing(form().Tulostimenasetukset1).shown);
    PrinterSetupDialog::setNextAnswer([](PrinterSettings& s) {
        s.printerName = "pdfq";
        return false;
    });
    EXPECT_FALSE(chooseSeeing(form().Tulostimenasetukset1).shown);
    std::string offered;
    printDialogOk([&](PrinterSettings& s) { offered = s.printerName; });
    EXPECT_FALSE(chooseSeeing(form().Tulosta1).shown);
    EXPECT_EQ(offered, "other");
    ASSERT_TRUE(cups.waitForJobsDone());
    EXPECT_EQ(pages(cups.output("other")), (std::vector<std::vector<std::string>>{{"AA BB"}}));
    EXPECT_FALSE(QFile::exists(cups.output(kQueue)));
}

// The real set-up dialog speaks the user's language wherever Qt's own dialogs have its words: its
// caption, the printer's name, type and place, the paper and its size, the orientation, the buttons.
TEST_F(PrintTest, TheSetUpDialogTakesQtsWords) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    struct Seen {
        bool shown = false;
        QString caption;
        QStringList groups, labels, texts, choices, buttons;
    } seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != "PrinterSetupDialog" || seen.shown)
            return;
        seen.shown = true;
        seen.caption = d->windowTitle();
        for (QGroupBox* g : d->findChildren<QGroupBox*>())
            seen.groups << g->title();
        for (QLabel* l : d->findChildren<QLabel*>())
            (l->text().endsWith(':') ? seen.labels : seen.texts) << l->text();
        for (QRadioButton* r : d->findChildren<QRadioButton*>())
            seen.choices << r->text();
        for (QAbstractButton* b : d->findChildren<QPushButton*>())
            seen.buttons << b->text();
        d->reject();
    });
    poll.start();
    EXPECT_TRUE(choose(form().Tulostimenasetukset1));
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, QString::fromUtf8("Tulostimen ominaisuudet"));
    EXPECT_EQ(seen.groups, (QStringList{"Tulostin", "Paperi", "Suunta"}));
    // Qt has no words for a queue's state and comment: those are the program's own Finnish.
    for (const char* label : {"&Nimi:", "Tila:", "Tyyppi:", "Sijainti:", "Kommentti:", "&Sivukoko:"})
        EXPECT_TRUE(seen.labels.contains(QString::fromUtf8(label)))
            << label << " in " << seen.labels.join(" ").toStdString();
    EXPECT_TRUE(seen.texts.contains("Valmis")) << seen.texts.join(" ").toStdString();
    EXPECT_EQ(seen.choices, (QStringList{"&Pystysuunta", "&Vaakasuunta"}));
    EXPECT_EQ(seen.buttons, (QStringList{"OK", "Peru"}));
}

TEST_F(PrintTest, NoPrinterFailsBeforeEitherDialogShows) {
    addRows({"AA BB"});
    expectBothCommandsFailWith("There is no default printer currently selected.");
    EXPECT_EQ(dialogsAnswered, 0);
    EXPECT_FALSE(plat::printer().Printing());
    EXPECT_EQ(rows(), (std::vector<std::string>{"AA BB"}));
}

// A scheduler that hangs (here: stopped) holds up the window only briefly: past the wait for its
// answer the commands say so, before either dialog shows.
TEST_F(PrintTest, AHungSchedulerIsToldAfterAShortWait) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    addRows({"AA BB"});
    const PrintSystemTimeout shortWait(std::chrono::milliseconds(300));
    ASSERT_TRUE(cups.stop());
    Rescue rescue(cups, std::chrono::seconds(30));
    expectBothCommandsFailWith("The print service did not answer.");
    EXPECT_FALSE(rescue.end()) << "the window waited for the hung scheduler";
    ASSERT_TRUE(cups.resume());
    EXPECT_EQ(dialogsAnswered, 0);
    EXPECT_FALSE(plat::printer().Printing());
    EXPECT_TRUE(cups.jobs().empty());
}

// Unless told otherwise the window gives a hung scheduler five seconds, and no more than a few.
TEST_F(PrintTest, AHungSchedulerIsGivenFiveSecondsByDefault) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    addRows({"AA BB"});
    ASSERT_TRUE(cups.stop());
    Rescue rescue(cups, std::chrono::seconds(20));
    QElapsedTimer waited;
    whenChosen(form().Tulosta1, [&] { waited.start(); });
    printDialogOk();
    qint64 toldAfter = -1;
    const BoxSeen box = closeModalBox([&] {
        EXPECT_TRUE(choose(form().Tulosta1));
        toldAfter = waited.elapsed();
    });
    EXPECT_TRUE(cups.stopped()) << "the scheduler was gone, not hung";
    EXPECT_EQ(box.text, "The print service did not answer.");
    EXPECT_GE(toldAfter, 5000);
    EXPECT_FALSE(rescue.end()) << "the window waited " << toldAfter << " ms and more";
    ASSERT_TRUE(cups.resume());
    EXPECT_EQ(dialogsAnswered, 0);
}

// A scheduler that answers late, but well within the wait, costs the command only its delay: the
// dialog shows as soon as the answer is in, and the job goes through.
TEST_F(PrintTest, ASchedulerThatAnswersLateCostsOnlyItsDelay) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    addRows({"AA BB"});
    const PrintSystemTimeout longWait(std::chrono::seconds(30));
    ASSERT_TRUE(cups.stop());
    Rescue rescue(cups, std::chrono::seconds(60));
    QElapsedTimer sinceResumed;
    // Half a second into the wait, in the wait's own event loop, the scheduler goes on.
    whenChosen(form().Tulosta1, [&] {
        QTimer::singleShot(500, [&] {
            EXPECT_TRUE(cups.resume());
            sinceResumed.start();
        });
    });
    qint64 shownAfter = -1;
    printDialogOk(
        [&](PrinterSettings&) { shownAfter = sinceResumed.isValid() ? sinceResumed.elapsed() : -1; });
    EXPECT_FALSE(chooseSeeing(form().Tulosta1).shown);
    EXPECT_FALSE(rescue.end());
    ASSERT_EQ(dialogsAnswered, 1);
    EXPECT_GE(shownAfter, 0) << "the dialog showed before the scheduler went on";
    EXPECT_LT(shownAfter, 15000) << "the dialog waited for the whole wait";
    ASSERT_TRUE(cups.waitForJobsDone());
    EXPECT_EQ(pages(cups.output(kQueue)), (std::vector<std::vector<std::string>>{{"AA BB"}}));
}

// A queue that refuses jobs (rejecting, and stopped too) loses no print silently: the user is
// told, and the list stays. Once the queue takes jobs again, a print goes through without a word.
TEST_F(PrintTest, AQueueThatRefusesTheJobIsTold) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    addRows({"AA BB", "CC DD"});
    ASSERT_TRUE(cups.refuseJobs(kQueue)) << cups.error().toStdString();
    ASSERT_TRUE(cups.holdJobs(kQueue)) << cups.error().toStdString();
    printDialogOk();
    const BoxSeen box = chooseSeeing(form().Tulosta1);
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(box.caption, "Velmo2");
    const QStringList lines = box.text.split('\n');
    EXPECT_EQ(lines.value(0), "Printer pdfq did not accept the job.") << box.text.toStdString();
    EXPECT_EQ(lines.size(), 2) << "the spooler's reason on a line of its own: " << box.text.toStdString();
    EXPECT_FALSE(plat::printer().Printing());
    EXPECT_TRUE(cups.jobs().empty());
    EXPECT_EQ(rows(), (std::vector<std::string>{"AA BB", "CC DD"}));

    ASSERT_TRUE(cups.refuseJobs(kQueue, false)) << cups.error().toStdString();
    ASSERT_TRUE(cups.holdJobs(kQueue, false)) << cups.error().toStdString();
    printDialogOk();
    EXPECT_FALSE(chooseSeeing(form().Tulosta1).shown);
    ASSERT_TRUE(cups.waitForJobsDone());
    EXPECT_EQ(cups.jobs().size(), 1u);
    EXPECT_EQ(pages(cups.output(kQueue)), (std::vector<std::vector<std::string>>{{"AA BB", "CC DD"}}));
}

// Copies of a job of two pages come page by page, or whole copy after whole copy when the user
// asks for them collated; the program hands in every page once either way.
TEST_F(PrintTest, CopiesOfAManyPageJobAreCollatedAsAsked) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    ASSERT_TRUE(cups.addPdfQueue("collated", false)) << cups.error().toStdString();
    const int n = rowsPerPage(kQueue);
    for (int i = 0; i < n + 2; ++i)
        form().ListBox1->Items.Add("RIVI " + std::to_string(10000 + i));
    for (const bool collate : {false, true}) {
        printDialogOk([collate](PrinterSettings& s) {
            EXPECT_FALSE(s.collate) << "collation is off until the user turns it on";
            s.copies = 3;
            s.collate = collate;
            s.printerName = collate ? "collated" : "pdfq";
        });
        EXPECT_FALSE(chooseSeeing(form().Tulosta1).shown);
    }
    ASSERT_TRUE(cups.waitForJobsDone());
    const auto jobs = cups.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    for (const auto& job : jobs) {
        EXPECT_EQ(job.copies, 3);
        const QStringList documents = cups.spooledDocuments(job.id);
        ASSERT_EQ(documents.size(), 1);
        EXPECT_EQ(pdfPages(documents[0]), 2);
    }
    auto firstRows = [](const std::vector<std::vector<std::string>>& printed) {
        std::vector<std::string> out;
        for (const auto& page : printed)
            out.push_back(page.empty() ? "" : page.front());
        return out;
    };
    const std::string one = "RIVI 10000", two = "RIVI " + std::to_string(10000 + n);
    EXPECT_EQ(firstRows(pages(cups.output(kQueue))),
              (std::vector<std::string>{one, one, one, two, two, two}));
    EXPECT_EQ(firstRows(pages(cups.output("collated"))),
              (std::vector<std::string>{one, two, one, two, one, two}));
}

// The selected printer is gone by the time the job starts; the job goes to no other printer.
TEST_F(PrintTest, PrinterThatCannotBeOpenedFailsWithNoJobLeftOpen) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    addRows({"AA BB", "CC DD"});
    setupDialogOk();
    EXPECT_FALSE(chooseSeeing(form().Tulostimenasetukset1).shown);
    ASSERT_TRUE(cups.removeQueue(kQueue)) << cups.error().toStdString();
    ASSERT_TRUE(cups.addPdfQueue("other")) << cups.error().toStdString();
    printDialogOk();
    const BoxSeen box = chooseSeeing(form().Tulosta1);
    EXPECT_EQ(box.text, "Printer selected is not valid.");
    EXPECT_FALSE(plat::printer().Printing());
    EXPECT_TRUE(cups.jobs().empty());
    EXPECT_EQ(rows(), (std::vector<std::string>{"AA BB", "CC DD"}));
}

// While the job is spooled the window answers: a command chosen meanwhile runs at a page end.
// Printing again, or setting the printer up, then fails; the running job goes on.
TEST_F(PrintTest, CommandsDuringAJobRunAtPageEndsAndCannotStartAnother) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    const int n = 2 * rowsPerPage(kQueue) + 3;
    for (int i = 0; i < n; ++i)
        form().ListBox1->Items.Add("RIVI " + std::to_string(10000 + i));
    std::vector<int> pagesSeen;
    // Posted as the job is about to start, so that it waits for the job's first chance.
    printDialogOk([&](PrinterSettings&) {
        QTimer::singleShot(0, [&] {
            pagesSeen.push_back(plat::printer().PageNumber());
            printDialogOk();
            EXPECT_TRUE(choose(form().Tulosta1));
            setupDialogOk();
            EXPECT_TRUE(choose(form().Tulostimenasetukset1));
        });
    });
    const std::vector<BoxSeen> boxes = allErrorBoxes([&] { EXPECT_TRUE(choose(form().Tulosta1)); });
    ASSERT_EQ(pagesSeen, (std::vector<int>{2})) << "ran once the first page had ended";
    ASSERT_EQ(boxes.size(), 2u);
    for (const BoxSeen& b : boxes)
        EXPECT_EQ(b.text, "Printing in progress.");
    EXPECT_FALSE(plat::printer().Printing());
    ASSERT_TRUE(cups.waitForJobsDone());
    const auto jobs = cups.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    const auto printed = pages(cups.output(kQueue));
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[2].back(), "RIVI " + std::to_string(10000 + n - 1));
}

// A list emptied while the job runs ends the job through the list's index failure; the rows
// written so far are printed.
TEST_F(PrintTest, ListEmptiedDuringAJobEndsItWithTheRowsSoFar) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    const int n = rowsPerPage(kQueue);
    for (int i = 0; i < n + 10; ++i)
        form().ListBox1->Items.Add("RIVI " + std::to_string(10000 + i));
    printDialogOk([&](PrinterSettings&) {
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(plat::printer().Printing());
            EXPECT_TRUE(press(form().BitBtn8));
        });
    });
    const BoxSeen box = chooseSeeing(form().Tulosta1);
    EXPECT_EQ(box.text, QString("List index out of bounds (%1)").arg(n));
    EXPECT_FALSE(plat::printer().Printing());
    ASSERT_TRUE(cups.waitForJobsDone());
    const auto printed = pages(cups.output(kQueue));
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(printed[1].empty());
}

// The real print dialog for the selected printer: no print to file among the printers, all pages
// the only range its options leave; cancelling it prints nothing. Read through the dialog's parts,
// whatever language it speaks.
TEST_F(PrintTest, PrintDialogOffersAllPagesOnlyAndItsCancelPrintsNothing) {
    ASSERT_TRUE(cups.addPdfQueue(kQueue)) << cups.error().toStdString();
    addRows({"AA BB"});
    struct Seen {
        bool shown = false;
        QStringList printers;
        bool allChecked = false;
        std::vector<std::string> rangesOffered;
        int rangesFound = 0;
    } seen;
    auto openDialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible())
                return d;
        return static_cast<QPrintDialog*>(nullptr);
    };
    const auto look = [&](QDialog* dialog) {
        auto* d = qobject_cast<QPrintDialog*>(dialog);
        if (!d || seen.shown)
            return;
        seen.shown = true;
        if (auto* printers = d->findChild<QComboBox*>("printers"))
            for (int i = 0; i < printers->count(); ++i)
                seen.printers << printers->itemText(i);
        for (QRadioButton* r : d->findChildren<QRadioButton*>()) {
            const QString name = r->objectName();
            if (name == "printAll")
                seen.allChecked = r->isChecked() && r->isEnabled();
            if (name == "printRange" || name == "pagesRadioButton" || name == "printSelection" ||
                name == "printCurrentPage") {
                ++seen.rangesFound;
                if (r->isEnabled() && !r->isHidden())
                    seen.rangesOffered.push_back(name.toStdString());
            }
        }
        d->reject();
    };
    // Whatever goes wrong, the dialog does not stay open.
    QTimer::singleShot(15000, [openDialog] {
        if (QPrintDialog* d = openDialog()) {
            ADD_FAILURE() << "the print dialog was left open";
            d->reject();
        }
    });
    answerModalBoxes([&] { EXPECT_TRUE(choose(form().Tulosta1)); }, look);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.printers, QStringList{kQueue});
    EXPECT_TRUE(seen.allChecked);
    EXPECT_EQ(seen.rangesFound, 4) << "the dialog's range choices are where they were";
    EXPECT_EQ(seen.rangesOffered, std::vector<std::string>{});
    EXPECT_TRUE(cups.jobs().empty());
}

} // namespace
