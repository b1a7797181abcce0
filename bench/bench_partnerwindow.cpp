// The partner search as the user waits for it in "Ehdotukset", with the installed word sources:
// from the last key of a word typed into the entry until its partner rows are painted (the typing
// pause included), each key typed while searches run with the paint after it, and the bar's
// filters and order arranging a common word's partners again. Each is timed on its own; p50, p99
// and the slowest are reported in milliseconds.

#include "BenchWindow.h"
#include "FinnishWords.h"
#include "Quantiles.h"
#include "platform/Edit.h"
#include "platform/Menu.h"
#include "platform/ToolWindow.h"
#include "platform/speller/Speller.h"
#include "platform/text/Win1252.h"
#include "support/Views.h"
#include "ui/Form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using bench_support::kFinnishWords;
using bench_support::window;

constexpr int kRuleRows = 4;

// Counts the paints of a widget made while when holds: those that draw what is waited for.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<bool()> when) : when_(std::move(when)) {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && when_())
            ++paints;
        return false;
    }

private:
    std::function<bool()> when_;
};

// A key of the entry as the keyboard sends it: the letter's text, press and release.
void typeLetter(QWidget* entry, char letter) {
    const QString text = plat::win1252::toQt(std::string(1, letter));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(entry, &press);
    QApplication::sendEvent(entry, &release);
}

// Lets the event loop do what a change leaves for it: the layout and the paint.
void settle() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// Whether the rows below the rules show a search's end: its partners, or the line of none.
bool partnersIn(TForm1& f) {
    const plat::ToolWindow& w = *f.Ehdotukset;
    return w.RowCount() > kRuleRows &&
           (w.cell(kRuleRows, 0) != "Parit" || w.cell(kRuleRows, 1) != "haetaan\x85");
}

TForm1& shownWindow(benchmark::State& state) {
    TForm1& f = window();
    if (!f.Ehdotukset->Visible())
        f.Ehdotukset1->Click();
    if (!plat::Speller::available())
        state.SkipWithError("no Finnish dictionary (voikko-fi)");
    return f;
}

// Waits, with the event loop running, until pred holds or ms pass.
template <typename Pred> bool runUntil(Pred pred, int ms) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A word typed letter by letter into the empty entry, all but its last key without a pause; from
// the last key until the rows of its partners are painted. The word list is read and judged
// before the first word is timed.
void BM_PartnersPaintedAfterTheLastKey(benchmark::State& state) {
    TForm1& f = shownWindow(state);
    QWidget* entry = testing_support::qtWidget(f.Edit1);
    auto* rows = testing_support::findNamed<QTreeView>(f.Ehdotukset->Name + "Rows");
    PaintWatch painted(rows->viewport(), [&] { return partnersIn(f); });
    f.Edit1->SetFocus();
    f.Edit1->SetText("KALA");
    if (!runUntil([&] { return partnersIn(f); }, 120'000))
        state.SkipWithError("the word list was not read in two minutes");
    std::vector<double> ms;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string word = kFinnishWords[i++ % std::size(kFinnishWords)];
        f.Edit1->Clear();
        settle();
        for (std::size_t n = 0; n + 1 < word.size(); ++n)
            typeLetter(entry, word[n]);
        settle();
        painted.paints = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        typeLetter(entry, word.back());
        runUntil([&] { return painted.paints > 0; }, 10'000);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (f.Ehdotukset->cell(kRuleRows, 0) != "Parit")
            ++found;
    }
    bench_support::reportMilliseconds(state, ms);
    state.counters["partner_rows_last"] = f.Ehdotukset->RowCount() - kRuleRows;
    state.counters["words_with_partners"] = static_cast<double>(found);
    f.Edit1->Clear();
    settle();
}
BENCHMARK(BM_PartnersPaintedAfterTheLastKey)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// Words typed letter by letter, the pause before each key one of three kinds in turn: quick
// typing (0 to 40 ms, no search yet), just past the typing pause (60 to 70 ms: the search of the
// word so far has started and runs, and the key stops it) and long (100 to 150 ms: its partners,
// thousands of rows, are shown, and the key replaces them). Each key is timed from its press to
// the end of the paint after it, the delivery of any partners that come meanwhile included.
void BM_KeystrokeWhileSearching(benchmark::State& state) {
    TForm1& f = shownWindow(state);
    QWidget* entry = testing_support::qtWidget(f.Edit1);
    f.Edit1->SetFocus();
    f.Edit1->SetText("KALA");
    if (!runUntil([&] { return partnersIn(f); }, 120'000))
        state.SkipWithError("the word list was not read in two minutes");
    std::mt19937 rng(2026);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kFinnishWords) - 1);
    const std::uniform_int_distribution<int> pauses[] = {std::uniform_int_distribution<int>(0, 40),
                                                         std::uniform_int_distribution<int>(60, 70),
                                                         std::uniform_int_distribution<int>(100, 150)};
    std::string word;
    std::size_t next = 0, kind = 0;
    std::vector<double> ms;
    int inSearch = 0, overRows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (next == word.size()) {
            f.Edit1->Clear();
            word = kFinnishWords[pick(rng)];
            next = 0;
        }
        auto pause = pauses[kind++ % std::size(pauses)];
        const int wait = pause(rng);
        runUntil([] { return false; }, wait);
        // What the key comes upon: a search past its pause not yet delivered, or many rows.
        if (wait >= 60 && f.Ehdotukset->RowCount() == kRuleRows + 1 &&
            f.Ehdotukset->cell(kRuleRows, 1) == "haetaan\x85")
            ++inSearch;
        if (f.Ehdotukset->RowCount() > kRuleRows + 100)
            ++overRows;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        typeLetter(entry, word[next++]);
        settle();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    bench_support::reportMilliseconds(state, ms);
    state.counters["keys_in_a_search"] = inSearch;
    state.counters["keys_over_100_rows"] = overRows;
    f.Edit1->Clear();
    settle();
}
BENCHMARK(BM_KeystrokeWhileSearching)->Iterations(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A click on one of the bar's filters or a new order chosen, with a common word's thousands of
// partners shown: from the click until they are arranged again and painted.
void BM_TheBarArrangesAgain(benchmark::State& state) {
    TForm1& f = shownWindow(state);
    f.Edit1->SetText("KALA");
    if (!runUntil([&] { return partnersIn(f); }, 120'000))
        state.SkipWithError("the word list was not read in two minutes");
    auto* clean = testing_support::findNamed<QCheckBox>("cleanPartners");
    auto* order = testing_support::findNamed<QComboBox>("partnerOrder");
    std::vector<double> ms;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (i++ % 2 == 0) {
            QTest::mouseClick(clean, Qt::LeftButton);
        } else {
            order->setFocus();
            QTest::keyClick(order, order->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
        }
        settle();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    bench_support::reportMilliseconds(state, ms);
    state.counters["partners"] = f.Ehdotukset->RowCount() - kRuleRows;
    f.Edit1->Clear();
    settle();
}
BENCHMARK(BM_TheBarArrangesAgain)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv);
}
