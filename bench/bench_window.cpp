// The window's hot paths at list sizes far beyond what anyone types by hand: one keystroke in
// the entry, adding a row, opening and saving a list file of a million rows.

#include "app/Startup.h"
#include "platform/Application.h"
#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/FileDialog.h"
#include "platform/ListBox.h"
#include "platform/MessageDialog.h"
#include "platform/Timer.h"
#include "ui/Form1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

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

// The window lives until main() ends, before the QApplication goes.
std::unique_ptr<TForm1> theWindow;

TForm1& window() {
    if (!theWindow) {
        velmo::setUpApplication();
        theWindow = std::make_unique<TForm1>();
        theWindow->Timer1->SetEnabled(false);
        theWindow->Show();
        QApplication::processEvents();
    }
    return *theWindow;
}

void load(TForm1& f, const std::vector<std::string>& rows) {
    f.ListBox1->Items.Assign({rows.begin(), rows.end()});
    QApplication::processEvents();
}

void BM_Keystroke(benchmark::State& state) {
    TForm1& f = window();
    const auto rows = randomRows(static_cast<std::size_t>(state.range(0)), 10, 25);
    load(f, rows);
    // Alternate between a pair that is in the list and one that is not.
    const std::string texts[] = {rows[rows.size() / 2], "KUSTI POLKEE"};
    std::size_t i = 0;
    for (auto _ : state)
        f.Edit1->SetText(texts[i++ % 2]);
    f.Edit1->Clear();
}
BENCHMARK(BM_Keystroke)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_AddWithDuplicateTest(benchmark::State& state) {
    TForm1& f = window();
    load(f, randomRows(1'000'000, 10, 25));
    std::mt19937 rng(99);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string row = randomWord(rng, 8) + " " + randomWord(rng, 9);
        state.ResumeTiming();
        if (f.ListBox1->Items.IndexOf(row) < 0)
            benchmark::DoNotOptimize(f.ListBox1->Items.Add(row));
    }
}
BENCHMARK(BM_AddWithDuplicateTest)->Unit(benchmark::kMicrosecond)->Iterations(2000);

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theWindow.reset();
    return 0;
}
