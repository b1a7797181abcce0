// The window's hot paths at list sizes far beyond what anyone types by hand: the entry's change
// handler, a keystroke, the add and remove commands from 10 to 4 M rows, opening and saving a
// list file of a million rows. A command is timed as the user waits for it: pressed through the
// window, with the event loop's layout and paint after it.

#include "BenchWindow.h"
#include "platform/Application.h"
#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/FileDialog.h"
#include "platform/ListBox.h"
#include "platform/MessageDialog.h"
#include "platform/Timer.h"
#include "support/Views.h"
#include "ui/Form1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>
#include <thread>

namespace {

std::string randomWord(std::mt19937& rng, int length) {
    static const std::string letters = "ABCDEFGHIJKLMNOPRSTUVYZ\xC4\xD6";
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string w;
    for (int i = 0; i < length; ++i)
        w.push_back(letters[pick(rng)]);
    return w;
}

// n pairs of two words, minLen..maxLen characters in all.
std::vector<std::string> randomRows(std::size_t n, int minLen, int maxLen) {
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> len(minLen, maxLen);
    std::vector<std::string> rows(n);
    for (auto& r : rows) {
        const int total = len(rng);
        const int first = std::max(2, total / 2 - 1);
        r = randomWord(rng, first) + " " + randomWord(rng, std::max(2, total - first - 1));
    }
    return rows;
}

using bench_support::window;

void load(TForm1& f, const std::vector<std::string>& rows) {
    f.ListBox1->Items.Assign({rows.begin(), rows.end()});
    QApplication::processEvents();
}

// Lets the event loop do what a change leaves for it: the view's layout and the paint.
void settle() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    QApplication::processEvents();
}

// The rows of every list size once, so that the runs of one size share them.
const std::vector<std::string>& rowsOf(std::size_t n) {
    static std::map<std::size_t, std::vector<std::string>> made;
    auto& rows = made[n];
    if (rows.empty())
        rows = randomRows(n, 10, 25);
    return rows;
}

void key(QWidget* target, Qt::Key code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void click(plat::Control* button) {
    QTest::mouseClick(testing_support::qtWidget(button), Qt::LeftButton);
}

void sizeCounters(benchmark::State& state) {
    state.counters["rows"] = static_cast<double>(state.range(0));
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

// The whole handler of one change of the entry, as the platform runs it inside the change.
void BM_Edit1Change(benchmark::State& state) {
    TForm1& f = window();
    const auto& rows = rowsOf(static_cast<std::size_t>(state.range(0)));
    load(f, rows);
    // Alternate between a pair that is in the list and one that is not.
    const std::string texts[] = {rows[rows.size() / 2], "KUSTI POLKEE"};
    std::size_t i = 0;
    for (auto _ : state)
        f.Edit1->SetText(texts[i++ % 2]);
    f.Edit1->Clear();
    settle();
    sizeCounters(state);
}

// One key typed into the entry and the repaint it brings: the last letter of a row that the
// list holds (that row is selected and scrolled to), then BackSpace (no row is equal).
void BM_Keystroke(benchmark::State& state) {
    TForm1& f = window();
    const auto& rows = rowsOf(static_cast<std::size_t>(state.range(0)));
    load(f, rows);
    const std::string row = rows[rows.size() / 3];
    f.Edit1->SetText(row.substr(0, row.size() - 1));
    f.Edit1->SetFocus();
    f.Edit1->SetSelStart(static_cast<int>(row.size()));
    settle();
    QWidget* entry = testing_support::qtWidget(f.Edit1);
    const QString last = QString(QChar(row.back()));
    std::size_t i = 0;
    for (auto _ : state) {
        if (i++ % 2 == 0)
            key(entry, Qt::Key_unknown, last);
        else
            key(entry, Qt::Key_Backspace, "");
        settle();
    }
    f.Edit1->Clear();
    settle();
    sizeCounters(state);
}

// Vie listaan pressed with a new pair in the entry, and the repaint. The row is taken out again
// outside the clock, so that the list keeps its size.
void BM_AddCommand(benchmark::State& state) {
    TForm1& f = window();
    load(f, rowsOf(static_cast<std::size_t>(state.range(0))));
    std::mt19937 rng(99);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string row = randomWord(rng, 8) + " " + randomWord(rng, 9);
        f.Edit1->SetText(row);
        settle();
        state.ResumeTiming();
        click(f.BitBtn2);
        settle();
        state.PauseTiming();
        f.ListBox1->Items.Delete(f.ListBox1->Items.lastIndexOfExact(row));
        settle();
        state.ResumeTiming();
    }
    sizeCounters(state);
}

// Poista listasta pressed on a selected row, answered Yes, and the repaint. The row is put back
// outside the clock.
void BM_RemoveCommand(benchmark::State& state) {
    TForm1& f = window();
    load(f, rowsOf(static_cast<std::size_t>(state.range(0))));
    f.Timer1->fire(); // enables the remove button
    std::mt19937 rng(7);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string row = randomWord(rng, 8) + " " + randomWord(rng, 9);
        const int at = f.ListBox1->Items.Add(row);
        f.ListBox1->SetItemIndex(at);
        f.ListBox1->SetTopIndex(at);
        plat::MessageDialog::setNextAnswer(plat::MsgResult::Yes);
        settle();
        state.ResumeTiming();
        click(f.BitBtn3);
        settle();
    }
    sizeCounters(state);
}

// 10 rows fit in the box with room to spare; 30 are the shortest list that scrolls and shows a
// scroll bar, so a command beside it draws what it draws beside millions.
void listSizes(benchmark::internal::Benchmark* b) {
    for (int n : {10, 30, 10'000, 100'000, 1'000'000, 4'000'000})
        b->Arg(n);
}

BENCHMARK(BM_Edit1Change)->Apply(listSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke)->Apply(listSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddCommand)->Apply(listSizes)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_RemoveCommand)->Apply(listSizes)->Unit(benchmark::kMicrosecond)->Iterations(200);

QString benchFile() {
    return QDir::temp().filePath("velmo_bench_list.txt");
}

void BM_OpenMillionRows(benchmark::State& state) {
    TForm1& f = window();
    const auto rows = randomRows(1'000'000, 10, 40);
    {
        QFile out(benchFile());
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (const auto& r : rows) {
            out.write(r.data(), static_cast<qint64>(r.size()));
            out.write("\r\n", 2);
        }
    }
    for (auto _ : state) {
        plat::FileDialog::setNextAnswer(benchFile().toStdString());
        f.BitBtn6Click(f.BitBtn6);
        QApplication::processEvents(); // the view lays out and paints
    }
    state.counters["rows"] = f.ListBox1->Items.Count();
}
BENCHMARK(BM_OpenMillionRows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveMillionRows(benchmark::State& state) {
    TForm1& f = window();
    load(f, randomRows(1'000'000, 10, 40));
    plat::FileDialog::setNextAnswer(benchFile().toStdString());
    f.BitBtn1Click(f.BitBtn1); // names the file
    for (auto _ : state)
        f.BitBtn7Click(f.BitBtn7);
    QFile::remove(benchFile());
}
BENCHMARK(BM_SaveMillionRows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv);
}
