// The row store at list sizes up to a million: adding with the duplicate test, the exact search
// run on every keystroke, and loading a whole list file. Counters report the bytes held per row
// besides the rows' own characters.

#include "platform/rowstore/RowCollator.h"
#include "platform/rowstore/RowStore.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using plat::RowCollator;
using plat::RowStore;

// Two words of capital letters, Ä and Ö among them; the same rows on every run.
std::vector<std::string> makeRows(std::size_t count, std::size_t minLength, std::size_t maxLength,
                                  unsigned seed) {
    static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC4\xD6";
    std::mt19937 rng(seed);
    std::vector<std::string> rows(count);
    for (std::string& row : rows) {
        const std::size_t length = minLength + rng() % (maxLength - minLength + 1);
        const std::size_t space = 1 + rng() % (length - 2);
        row.resize(length);
        for (std::size_t i = 0; i < length; ++i)
            row[i] = i == space ? ' ' : letters[rng() % letters.size()];
    }
    return rows;
}

const std::vector<std::string>& rows(std::size_t count, std::size_t minLength, std::size_t maxLength) {
    static std::map<std::tuple<std::size_t, std::size_t, std::size_t>, std::vector<std::string>> made;
    auto& held = made[{count, minLength, maxLength}];
    if (held.empty())
        held = makeRows(count, minLength, maxLength, 20240601);
    return held;
}

std::vector<std::string_view> views(const std::vector<std::string>& rows) {
    return {rows.begin(), rows.end()};
}

std::shared_ptr<const RowCollator> finnish() {
    static const auto collator = std::make_shared<const RowCollator>("fi_FI");
    return collator;
}

void reportMemory(benchmark::State& state, const RowStore& store, const std::vector<std::string>& rows) {
    std::size_t characters = 0;
    for (const std::string& row : rows)
        characters += row.size();
    state.counters["bytes_per_row"] =
        static_cast<double>(store.memoryBytes() - characters) / static_cast<double>(store.size());
    state.counters["cores"] = std::thread::hardware_concurrency();
}

// What the Add button does: the duplicate look-up, then the insert. The row is taken out again
// untimed, so the list keeps its size.
void BM_AddWithDuplicateTest(benchmark::State& state) {
    const auto& loaded = rows(static_cast<std::size_t>(state.range(0)), 10, 25);
    const std::vector<std::string> fresh = makeRows(1 << 14, 10, 25, 7);
    RowStore store(finnish());
    store.assign(views(loaded));
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& row = fresh[next++ % fresh.size()];
        benchmark::DoNotOptimize(store.indexOf(row));
        const std::size_t at = store.add(row);
        state.PauseTiming();
        store.remove(at);
        state.ResumeTiming();
    }
    reportMemory(state, store, loaded);
}
BENCHMARK(BM_AddWithDuplicateTest)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Opening a list file: every row at once.
void BM_Assign(benchmark::State& state) {
    const auto& loaded = rows(static_cast<std::size_t>(state.range(0)), 10, 40);
    const std::vector<std::string_view> input = views(loaded);
    RowStore store(finnish());
    for (auto _ : state) {
        store.assign(input);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    reportMemory(state, store, loaded);
}
BENCHMARK(BM_Assign)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
