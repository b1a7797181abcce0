// Save as the user waits for it: Ctrl+S in the window, holding a list of Finnish rows, until the
// file is replaced and the window has painted; against cp of the same bytes followed by a sync
// of the copy, in turn with it in the same run. Medians of both.

#include "BenchWindow.h"
#include "FinnishRows.h"
#include "formats/ListFile.h"
#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/ListBox.h"
#include "platform/rowstore/RowStore.h"
#include "support/Views.h"
#include "tests/support/ListFileBytes.h"
#include "ui/ListDocument.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sorts its own copy, so the caller's samples keep their order. An even count gives the mean of
// the two middle values: {4, 1, 3, 2} gives 2.5. No samples give 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The process id keeps two runs at the same time from writing each other's files; within one run a
// name gives the same path again.
std::string tempPath(const std::string& name) {
    return "/tmp/velmo_bench_" + name + std::to_string(getpid());
}

void BM_SaveAgainstCpSync(benchmark::State& state) {
    const std::string source = tempPath("save-source.txt"), list = tempPath("save.txt"),
                      copy = tempPath("save-copy.txt");
    {
        const std::string bytes = testing_support::serializeListFile(
            bench_support::finnishRows(static_cast<std::size_t>(state.range(0))));
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before loadListFile reads it.
        std::ofstream(source, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    TForm1& f = bench_support::window();
    f.ListBox1->Items.assignStore(velmo::loadListFile(source));
    // cp copies what Save writes: the rows in list order.
    velmo::saveListFile(source, f.ListBox1->Items.store());
    // Ctrl+S now writes to list, so source stays as cp's unchanged input. The save below puts the
    // file there already, so the first timed save replaces a file as the later ones do.
    f.document->ListFileName = list;
    velmo::saveListFile(list, f.ListBox1->Items.store());
    QWidget* window = testing_support::qtWindow(f);
    // Qt runs a shortcut only in an active window, so Ctrl+S needs this.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    const std::string cpSync = "cp " + source + " " + copy + " && sync " + copy;

    std::vector<double> saves, cps;
    for (auto _ : state) {
        // The enabled button also serves as the test below: still enabled after the key means that
        // no save took place.
        f.document->setSaveEnabled(true); // as an add or a remove would
        QApplication::processEvents();
        const auto start = Clock::now();
        QTest::keyClick(testing_support::qtWidget(f.Edit1), Qt::Key_S, Qt::ControlModifier);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        const double save = secondsSince(start);
        // Only the save counts as the benchmark's time; cp and sync show up in the counters alone.
        state.SetIterationTime(save);
        if (f.BitBtn7->Enabled()) {
            state.SkipWithError("Ctrl+S did not save");
            break;
        }
        saves.push_back(save);
        const auto cpStart = Clock::now();
        // std::system waits for the shell, so the time for cp includes starting the processes.
        if (std::system(cpSync.c_str()) != 0) {
            state.SkipWithError("cp or sync failed");
            break;
        }
        cps.push_back(secondsSince(cpStart));
    }
    state.counters["save_ms"] = 1e3 * median(saves);
    state.counters["cp_sync_ms"] = 1e3 * median(cps);
    state.counters["save_per_cp_sync"] = median(saves) / median(cps);
    state.counters["file_MB"] = static_cast<double>(f.ListBox1->Items.store().joined("\r\n").size()) / 1e6;
    state.counters["cores"] = std::thread::hardware_concurrency();
    f.ListBox1->Clear();
    for (const std::string& p : {source, list, copy})
        std::remove(p.c_str());
}
// With eleven rounds the median is the sixth smallest time, so one slow disk write does not move
// it much.
BENCHMARK(BM_SaveAgainstCpSync)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->Arg(16'000'000)
    ->Iterations(11)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv);
}
