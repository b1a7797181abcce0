// Start-up as the user waits for it: from starting the process to its window on screen and
// painted, for the program (linked as velmo2 is) and, in the same run and in turn with it, two
// small Qt programs: an empty main window, and one with a line edit and a list widget. Medians.
// On Qt's offscreen platform unless QT_QPA_PLATFORM or DISPLAY says otherwise.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds from spawning program to its end; -1 when it failed.
double startUp(const char* program) {
    const auto start = std::chrono::steady_clock::now();
    char* args[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, args, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartUpAgainstQtWindows(benchmark::State& state) {
    const char* const programs[] = {EMPTY_WINDOW, LIST_WINDOW, VELMO_WINDOW};
    std::vector<double> times[3];
    // Once each first, so that every file is in the page cache.
    for (const char* p : programs)
        if (startUp(p) < 0) {
            state.SkipWithError((std::string("cannot start ") + p).c_str());
            return;
        }
    std::size_t round = 0;
    for (auto _ : state) {
        double velmo = 0;
        // In turn, each first in its round, so that a change of the machine's load meets all.
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t which = (round + i) % 3;
            const double took = startUp(programs[which]);
            if (took < 0) {
                state.SkipWithError((std::string("cannot start ") + programs[which]).c_str());
                return;
            }
            times[which].push_back(took);
            if (which == 2)
                velmo = took;
        }
        state.SetIterationTime(velmo / 1e3);
        ++round;
    }
    const double empty = median(times[0]), list = median(times[1]), velmo = median(times[2]);
    state.counters["empty_ms"] = empty;
    state.counters["list_ms"] = list;
    state.counters["velmo_ms"] = velmo;
    state.counters["velmo_per_list"] = velmo / list;
    state.counters["velmo_per_empty"] = velmo / empty;
    state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_StartUpAgainstQtWindows)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
