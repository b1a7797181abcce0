// A list of a million rows: parsing, writing out, and saving and reading the whole file.
#include "list/ListFile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <random>
#include <thread>

namespace {

constexpr std::size_t kRows = 1'000'000;
const std::string kPath = "/tmp/bench_listfile.txt";

// The file of rows of 10 to 40 characters, the same every run.
const std::string& fileBytes() {
    static const std::string made = [] {
        std::mt19937 random(20240611);
        std::uniform_int_distribution<int> length(10, 40);
        const std::string alphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC4\xD6\xC5 abcdefghijklmnopqrstuvwxyz\xE4\xF6\xE5";
        std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
        std::string out;
        for (std::size_t i = 0; i < kRows; ++i) {
            for (int n = length(random); n > 0; --n)
                out += alphabet[letter(random)];
            out += "\r\n";
        }
        return out;
    }();
    return made;
}

// The rows as a list holds them after opening the file: views into its bytes.
const std::vector<std::string_view>& views() {
    static const std::vector<std::string_view> made = velmo::parseListFile(fileBytes());
    return made;
}

void setBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes().size()));
    state.counters["file_MB"] = static_cast<double>(fileBytes().size()) / 1e6;
}

void BM_Parse(benchmark::State& state) {
    const std::string& bytes = fileBytes();
    for (auto _ : state) {
        auto parsed = velmo::parseListFile(bytes);
        benchmark::DoNotOptimize(parsed.data());
    }
    setBytes(state);
}

void BM_Serialize(benchmark::State& state) {
    const auto& rowViews = views();
    for (auto _ : state) {
        std::string out = velmo::serializeListFile(rowViews);
        benchmark::DoNotOptimize(out.data());
    }
    setBytes(state);
}

void BM_WriteFile(benchmark::State& state) {
    const std::string& bytes = fileBytes();
    for (auto _ : state)
        velmo::writeListFileBytes(kPath, bytes);
    setBytes(state);
    QFile::remove(QString::fromStdString(kPath));
}

// What the program's Save does with the list: write the rows out, then save the file.
void BM_Save(benchmark::State& state) {
    const auto& rowViews = views();
    for (auto _ : state)
        velmo::writeListFileBytes(kPath, velmo::serializeListFile(rowViews));
    setBytes(state);
    QFile::remove(QString::fromStdString(kPath));
}

void BM_ReadFile(benchmark::State& state) {
    velmo::writeListFileBytes(kPath, fileBytes());
    for (auto _ : state) {
        std::string bytes = velmo::readListFileBytes(kPath);
        benchmark::DoNotOptimize(bytes.data());
    }
    setBytes(state);
    QFile::remove(QString::fromStdString(kPath));
}

void BM_Open(benchmark::State& state) {
    velmo::writeListFileBytes(kPath, fileBytes());
    for (auto _ : state) {
        const std::string bytes = velmo::readListFileBytes(kPath);
        auto parsed = velmo::parseListFile(bytes);
        benchmark::DoNotOptimize(parsed.data());
    }
    setBytes(state);
    QFile::remove(QString::fromStdString(kPath));
}

BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Serialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime();

// The machine's size goes with the figures.
const bool kContext = [] {
    benchmark::AddCustomContext("nproc", std::to_string(std::thread::hardware_concurrency()));
    benchmark::AddCustomContext("rows", std::to_string(kRows));
    return true;
}();

} // namespace

BENCHMARK_MAIN();
