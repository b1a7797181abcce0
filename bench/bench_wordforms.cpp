// The word forms of tesseract-ocr-fin's language file: the read of the installed file through the
// file layer (every form decoded), and the forms' conversion to the program's words.

#include "ProcessStatus.h"
#include "formats/WordForms.h"
#include "words/WordSources.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

bool installed(benchmark::State& state) {
    // SkipWithError records the message but does not leave the benchmark function, so both
    // benchmarks return at once when this is false.
    if (std::filesystem::exists(velmo::WordFormsPath))
        return true;
    state.SkipWithError("no language file (tesseract-ocr-fin)");
    return false;
}

void BM_ReadWordForms(benchmark::State& state) {
    if (!installed(state))
        return;
    std::size_t forms = 0, text = 0;
    for (auto _ : state) {
        // The result is made and destroyed inside the loop, so the time covers freeing the words
        // and adding up their lengths as well as the read.
        const velmo::WordFormsResult result = velmo::readWordFormsFile(velmo::WordFormsPath);
        if (!result.ok()) {
            state.SkipWithError("the file does not read");
            return;
        }
        forms = result.words.size();
        // Starts again in each iteration, so that the counter tells the text of one read and not
        // the sum of them all.
        text = 0;
        for (const std::string& w : result.words)
            text += w.size();
    }
    state.counters["forms"] = static_cast<double>(forms);
    state.counters["text_MB"] = static_cast<double>(text) / 1e6;
    // VmHWM is the high-water mark of the whole process, so a later repetition does not show less
    // than an earlier one.
    state.counters["peak_RSS_MB"] = static_cast<double>(bench_support::statusKilobytes("VmHWM:")) / 1e3;
}
BENCHMARK(BM_ReadWordForms)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ConvertWordForms(benchmark::State& state) {
    if (!installed(state))
        return;
    // Read once before the loop, so that the clock sees the conversion alone.
    const std::vector<std::string> forms = velmo::readWordFormsFile(velmo::WordFormsPath).words;
    std::size_t words = 0;
    for (auto _ : state)
        words = velmo::win1252Words(forms).size();
    state.counters["forms"] = static_cast<double>(forms.size());
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_ConvertWordForms)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
