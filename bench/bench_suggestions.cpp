// One keystroke in the entry with the suggestions window shown (every rule, every word looked up
// in Voikko, and the paint that follows) and with it hidden, typing pairs letter by letter. Each
// keystroke is timed on its own; p50, p99 and the slowest are reported in milliseconds.

#include "BenchWindow.h"
#include "FinnishWords.h"
#include "Quantiles.h"
#include "engine/Suggestions.h"
#include "platform/Edit.h"
#include "platform/ListBox.h"
#include "platform/Menu.h"
#include "platform/ToolWindow.h"
#include "platform/speller/Speller.h"
#include "ui/Form1.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <random>

namespace {

using bench_support::kFinnishWords;

using bench_support::window;

// Every prefix of many random pairs, as typing them makes the entry read.
std::vector<std::string> keystrokes() {
    std::mt19937 rng(2026);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kFinnishWords) - 1);
    std::vector<std::string> texts;
    for (int pair = 0; pair < 400; ++pair) {
        const std::string text = std::string(kFinnishWords[pick(rng)]) + " " + kFinnishWords[pick(rng)];
        for (std::size_t n = 1; n <= text.size(); ++n)
            texts.push_back(text.substr(0, n));
    }
    return texts;
}

// Only the rules and the word checks of each keystroke, without the window.
void BM_RulesAndWordChecks(benchmark::State& state) {
    window();
    if (!plat::Speller::available())
        state.SkipWithError("no Finnish dictionary (voikko-fi)");
    const velmo::WordTest isWord = [](const std::string& w) { return plat::Speller::accepts(w); };
    const auto texts = keystrokes();
    std::vector<double> ms;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(velmo::suggestionsFor(texts[i++ % texts.size()], isWord));
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    bench_support::reportMilliseconds(state, ms);
}
BENCHMARK(BM_RulesAndWordChecks)->Iterations(20'000)->Unit(benchmark::kMicrosecond);

void typeAll(benchmark::State& state, bool shown) {
    TForm1& f = window();
    if (f.Ehdotukset->Visible() != shown)
        f.Ehdotukset1->Click();
    if (shown && !plat::Speller::available())
        state.SkipWithError("no Finnish dictionary (voikko-fi)");
    const auto texts = keystrokes();
    std::vector<double> ms;
    ms.reserve(texts.size() * 4);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f.Edit1->SetText(texts[i++ % texts.size()]);
        QApplication::processEvents();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    bench_support::reportMilliseconds(state, ms);
    f.Edit1->Clear();
}

void BM_KeystrokeWithSuggestions(benchmark::State& state) {
    typeAll(state, true);
}
BENCHMARK(BM_KeystrokeWithSuggestions)->Iterations(20'000)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeSuggestionsHidden(benchmark::State& state) {
    typeAll(state, false);
}
BENCHMARK(BM_KeystrokeSuggestionsHidden)->Iterations(20'000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv);
}
