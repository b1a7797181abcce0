// The memory Open takes on the way to a list of Finnish word pairs, against what the list holds
// after it, and the parse of a file's rows. Open's time against sort -f and cat is in bench_open,
// Save in bench_save.
// VELMO_BENCH_GIB=1 adds the open of a 1 GiB file (47 M rows; about 6 GiB of /tmp while it runs).

#include "FinnishRows.h"
#include "ProcessStatus.h"
#include "formats/ListFile.h"
#include "platform/rowstore/RowStore.h"
#include "tests/support/ListFileBytes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using bench_support::statusKilobytes;

// The list file of count rows, kept for the run.
const std::string& fileBytes(std::size_t count) {
    static std::map<std::size_t, std::string> made;
    std::string& bytes = made[count];
    if (bytes.empty())
        bytes = testing_support::serializeListFile(bench_support::finnishRows(count));
    return bytes;
}

// A file in /tmp that goes when the benchmark ends.
class TempFile {
public:
    explicit TempFile(const std::string& name)
        : path_("/tmp/velmo_bench_" + name + std::to_string(getpid())) {}
    ~TempFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }
    void write(std::string_view bytes) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::string path_;
};

void addContext(benchmark::State& state, std::size_t bytes) {
    state.counters["cores"] = std::thread::hardware_concurrency();
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

struct Figures {
    double before = 0, peak = 0, steady = 0, rows = 0;
};

// What the measuring process does: open path, from a fresh allocator.
Figures measureOpen(const std::string& path) {
    Figures f;
    std::ofstream("/proc/self/clear_refs") << "5";
    f.before = static_cast<double>(statusKilobytes("VmRSS:"));
    std::unique_ptr<plat::RowStore> store = velmo::loadListFile(path);
    f.peak = static_cast<double>(statusKilobytes("VmHWM:")) - f.before;
    f.steady = static_cast<double>(statusKilobytes("VmRSS:")) - f.before;
    f.rows = static_cast<double>(store->size());
    return f;
}

// The memory of Open: peak RSS on the way (the kernel's high-water mark) and RSS with the list
// open, each less the RSS before. Measured by a process of its own (this program, started
// again), so that what earlier benchmarks left in the allocator does not count.
void openMemory(benchmark::State& state, const std::string& path, std::size_t fileSize) {
    for (auto _ : state) {
        const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --measure-open " + path;
        FILE* child = popen(command.c_str(), "r");
        Figures f;
        const bool read =
            child && std::fscanf(child, "%lf %lf %lf %lf", &f.before, &f.peak, &f.steady, &f.rows) == 4;
        if (child)
            pclose(child);
        if (!read) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        state.counters["steady_MB"] = f.steady * 1024 / 1e6;
        state.counters["peak_MB"] = f.peak * 1024 / 1e6;
        state.counters["rows"] = f.rows;
        state.counters["peak_per_steady"] = f.peak / f.steady;
        state.counters["peak_per_file"] = f.peak * 1024 / static_cast<double>(fileSize);
    }
    addContext(state, fileSize);
}

void BM_OpenMemory(benchmark::State& state) {
    const std::string& bytes = fileBytes(static_cast<std::size_t>(state.range(0)));
    const TempFile list("memory.txt");
    list.write(bytes);
    openMemory(state, list.path(), bytes.size());
}
BENCHMARK(BM_OpenMemory)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A file of 1 GiB, written a million rows at a time so that the benchmark itself holds little.
void BM_OpenMemoryOneGiB(benchmark::State& state) {
    if (!std::getenv("VELMO_BENCH_GIB")) {
        state.SkipWithError("set VELMO_BENCH_GIB=1 to open a 1 GiB file");
        return;
    }
    const TempFile list("gib.txt");
    std::size_t size = 0;
    {
        std::ofstream out(list.path(), std::ios::binary | std::ios::trunc);
        for (unsigned seed = 1; size < (std::size_t{1} << 30); ++seed) {
            const std::string part =
                testing_support::serializeListFile(bench_support::finnishRows(1'000'000, seed));
            const std::size_t take = std::min(part.size(), (std::size_t{1} << 30) - size);
            const std::size_t end = part.rfind('\n', take - 1) + 1;
            out.write(part.data(), static_cast<std::streamsize>(end));
            size += end;
            if (end < part.size())
                break;
        }
    }
    openMemory(state, list.path(), size);
}
BENCHMARK(BM_OpenMemoryOneGiB)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State& state) {
    const std::string& bytes = fileBytes(1'000'000);
    for (auto _ : state) {
        auto parsed = velmo::parseListFile(bytes);
        benchmark::DoNotOptimize(parsed.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--measure-open") {
        const Figures f = measureOpen(argv[2]);
        std::printf("%f %f %f %f\n", f.before, f.peak, f.steady, f.rows);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
