// Open against what the system's own tools take for the same file in the same run: GNU sort -f
// under the Finnish locale (the same rows in UTF-8), and cat, which only reads it; then both
// pinned to one CPU; and the memory the list holds after Open against the file's size. Every
// result carries the machine's load, which the ratios swing with.

#include "FinnishRows.h"
#include "ProcessStatus.h"
#include "formats/ListFile.h"
#include "platform/rowstore/RowStore.h"
#include "platform/text/Win1252.h"
#include "tests/support/ListFileBytes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sched.h>
#include <string>
#include <unistd.h>

namespace {

using bench_support::statusKilobytes;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The list file of count rows and its UTF-8 twin, in /tmp for the run.
struct ListFiles {
    std::string list, utf8;
    std::size_t bytes = 0;
};

const ListFiles& files(std::size_t count) {
    static std::map<std::size_t, ListFiles> made;
    ListFiles& f = made[count];
    if (f.bytes == 0) {
        const std::string bytes = testing_support::serializeListFile(bench_support::finnishRows(count));
        const std::string stem =
            "/tmp/velmo_bench_open" + std::to_string(count) + "_" + std::to_string(getpid());
        f.list = stem + ".txt";
        f.utf8 = stem + "-utf8.txt";
        std::ofstream(f.list, std::ios::binary) << bytes;
        std::ofstream(f.utf8, std::ios::binary) << plat::win1252::toQt(bytes).toStdString();
        f.bytes = bytes.size();
        std::atexit([] {
            for (const auto& [n, g] : made) {
                std::remove(g.list.c_str());
                std::remove(g.utf8.c_str());
            }
        });
    }
    return f;
}

double run(const std::string& command) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return secondsSince(start);
}

bool haveSortF(benchmark::State& state) {
    if (run("locale -a | grep -qi '^fi_FI.utf8$'") < 0) {
        state.SkipWithError("no fi_FI.UTF-8 locale (tools/setup.sh makes it)");
        return false;
    }
    return true;
}

void addContext(benchmark::State& state, std::size_t bytes) {
    double load[3] = {};
    getloadavg(load, 3);
    state.counters["load_1min"] = load[0];
    state.counters["cores"] = static_cast<double>(sysconf(_SC_NPROCESSORS_ONLN));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

std::string sortF(const ListFiles& f, const std::string& pin = "") {
    return "LC_ALL=fi_FI.UTF-8 " + pin + "sort -f -o /dev/null " + f.utf8;
}

// The whole of Open (read, split, sort by the collation into a list of its own, the list given
// back), sort -f and cat of the same rows, each in every iteration.
void BM_OpenAgainstSortFAndCat(benchmark::State& state) {
    const ListFiles& f = files(static_cast<std::size_t>(state.range(0)));
    if (!haveSortF(state))
        return;
    double open = 0, sort = 0, cat = 0;
    for (auto _ : state) {
        cat += run("cat " + f.list + " >/dev/null");
        const auto start = Clock::now();
        velmo::loadListFile(f.list).reset();
        const double took = secondsSince(start);
        state.SetIterationTime(took);
        open += took;
        sort += run(sortF(f));
    }
    state.counters["open_ms"] = 1e3 * open / static_cast<double>(state.iterations());
    state.counters["sort_f_ms"] = 1e3 * sort / static_cast<double>(state.iterations());
    state.counters["cat_ms"] = 1e3 * cat / static_cast<double>(state.iterations());
    state.counters["open_per_sort_f"] = open / sort;
    state.counters["open_per_cat"] = open / cat;
    addContext(state, f.bytes);
}
BENCHMARK(BM_OpenAgainstSortFAndCat)
    ->Arg(1'000'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAgainstSortFAndCat)
    ->Arg(4'000'000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAgainstSortFAndCat)
    ->Arg(16'000'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same with Open and sort -f each held to one CPU, the one this thread runs on.
void BM_OpenPinnedAgainstSortF(benchmark::State& state) {
    const ListFiles& f = files(static_cast<std::size_t>(state.range(0)));
    if (!haveSortF(state))
        return;
    cpu_set_t all, one;
    sched_getaffinity(0, sizeof all, &all);
    const int cpu = sched_getcpu();
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    double open = 0, sort = 0;
    for (auto _ : state) {
        sched_setaffinity(0, sizeof one, &one);
        const auto start = Clock::now();
        velmo::loadListFile(f.list).reset();
        const double took = secondsSince(start);
        sched_setaffinity(0, sizeof all, &all);
        state.SetIterationTime(took);
        open += took;
        sort += run(sortF(f, "taskset -c " + std::to_string(cpu) + " "));
    }
    state.counters["open_ms"] = 1e3 * open / static_cast<double>(state.iterations());
    state.counters["sort_f_ms"] = 1e3 * sort / static_cast<double>(state.iterations());
    state.counters["open_per_sort_f"] = open / sort;
    addContext(state, f.bytes);
}
BENCHMARK(BM_OpenPinnedAgainstSortF)
    ->Arg(1'000'000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPinnedAgainstSortF)
    ->Arg(4'000'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What the measuring process does: the resident memory that opening path adds, in kB, with the
// list still open, in all and of it the process's own (not pages of files such as ICU's data,
// which every process that collates shares).
struct Held {
    double all = 0, own = 0;
};

Held measureOpen(const std::string& path) {
    const auto all = static_cast<double>(statusKilobytes("VmRSS:"));
    const auto own = static_cast<double>(statusKilobytes("RssAnon:"));
    const std::unique_ptr<plat::RowStore> store = velmo::loadListFile(path);
    return {static_cast<double>(statusKilobytes("VmRSS:")) - all,
            static_cast<double>(statusKilobytes("RssAnon:")) - own};
}

// Measured by a process of its own (this program, started again), so that what the other
// benchmarks left in the allocator does not count.
void BM_MemoryAfterOpen(benchmark::State& state) {
    const ListFiles& f = files(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --measure-open " + f.list;
        FILE* child = popen(command.c_str(), "r");
        Held kilobytes;
        const bool read = child && std::fscanf(child, "%lf %lf", &kilobytes.all, &kilobytes.own) == 2;
        if (child)
            pclose(child);
        if (!read) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        state.counters["held_MB"] = kilobytes.all * 1024 / 1e6;
        state.counters["held_per_file"] = kilobytes.all * 1024 / static_cast<double>(f.bytes);
        state.counters["own_per_file"] = kilobytes.own * 1024 / static_cast<double>(f.bytes);
    }
    addContext(state, f.bytes);
}
BENCHMARK(BM_MemoryAfterOpen)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->Arg(16'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--measure-open") {
        const Held held = measureOpen(argv[2]);
        std::printf("%f %f\n", held.all, held.own);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
