// Partner search of one word as the window and velmo2 --parit run it, on the installed word lists:
// velmo2 --parit as a whole process (its lexicon read back from the user's cache, which the first
// run makes) for 50 common words, p50 and the slowest in milliseconds and the peak memory; the
// search alone in this process (its judges made beforehand, as the window keeps them); reading the
// lexicon back and making it anew. Then typing in the window while the searches run: each word
// typed at a brisk typist's pace, its partners waited for, every keystroke and every loop pass
// timed.

#include "BenchWindow.h"
#include "FinnishWords.h"
#include "Quantiles.h"
#include "Velmo2Run.h"
#include "engine/Partners.h"
#include "platform/Edit.h"
#include "platform/Menu.h"
#include "platform/ToolWindow.h"
#include "platform/speller/Speller.h"
#include "platform/text/Win1252.h"
#include "words/WordSources.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>

namespace {

using bench_support::kFinnishWords;

const velmo::Lexicon* dictionary() {
    static const velmo::PartnerWords words = velmo::loadPartnerWords();
    return words.lexicon.get();
}

// velmo2 --parit WORD from its start to its end, the output read as a shell reads it.
void BM_PartnersCommand(benchmark::State& state) {
    if (!dictionary() || !plat::Speller::available()) {
        state.SkipWithError("no word lists or no Voikko (voikko-fi)");
        return;
    }
    // The first start makes the lexicon's cache: that start is timed apart (BM_MakeLexicon).
    bench_support::runVelmo2(VELMO2_EXECUTABLE, {"--parit", "kala"});
    std::vector<double> ms;
    long peakKilobytes = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string word =
            plat::win1252::toQt(kFinnishWords[i++ % std::size(kFinnishWords)]).toStdString();
        const auto start = std::chrono::steady_clock::now();
        const bench_support::Velmo2Run run = bench_support::runVelmo2(VELMO2_EXECUTABLE, {"--parit", word});
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
        if (!run.ok)
            state.SkipWithError("velmo2 --parit failed");
    }
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes) / 1024.0;
    bench_support::reportMilliseconds(state, ms);
}
BENCHMARK(BM_PartnersCommand)->Iterations(std::size(kFinnishWords))->Unit(benchmark::kMillisecond);

void BM_PartnerSearch(benchmark::State& state) {
    const velmo::Lexicon* lexicon = dictionary();
    if (!lexicon || !plat::Speller::available()) {
        state.SkipWithError("no word lists or no Voikko (voikko-fi)");
        return;
    }
    std::vector<velmo::WordJudge> judges;
    for (unsigned t = 0; t < velmo::partnerThreads(); ++t)
        judges.push_back(velmo::partnerJudges()());
    std::vector<double> ms;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto partners = velmo::findPartners(kFinnishWords[i++ % std::size(kFinnishWords)], {lexicon}, judges);
        velmo::arrangePartners(partners);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        found += partners.size();
    }
    state.counters["partners"] = static_cast<double>(found) / static_cast<double>(ms.size());
    state.counters["threads"] = velmo::partnerThreads();
    bench_support::reportMilliseconds(state, ms);
}
BENCHMARK(BM_PartnerSearch)->Iterations(std::size(kFinnishWords))->Unit(benchmark::kMillisecond);

// The lexicon read back from the cache, as every start after the first reads it.
void BM_ReadLexicon(benchmark::State& state) {
    std::size_t words = 0;
    for (auto _ : state) {
        const auto lexicon = velmo::loadPartnerWords().lexicon;
        words = lexicon ? lexicon->size() : 0;
    }
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_ReadLexicon)->Unit(benchmark::kMillisecond);

// The lexicon made anew, as the first start makes it: every form judged, in a cache folder of
// its own.
void BM_MakeLexicon(benchmark::State& state) {
    const QTemporaryDir cache;
    velmo::WordSourcePaths paths;
    std::size_t words = 0;
    for (auto _ : state) {
        paths.cacheFolder = cache.filePath(QString::number(state.iterations())).toStdString();
        const auto lexicon = velmo::loadPartnerWords(paths).lexicon;
        words = lexicon ? lexicon->size() : 0;
    }
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_MakeLexicon)->Iterations(3)->Unit(benchmark::kMillisecond);

// The partner rows are in once the line of a search under way has gone.
bool searching(TForm1& f) {
    for (int r = 0; r < f.Ehdotukset->RowCount(); ++r)
        if (f.Ehdotukset->cell(r, 0) == "Parit" && f.Ehdotukset->cell(r, 1) == "haetaan\x85")
            return true;
    return false;
}

void BM_TypingWhileSearching(benchmark::State& state) {
    TForm1& f = bench_support::window();
    if (!dictionary() || !plat::Speller::available()) {
        state.SkipWithError("no word list (dict-freedict-fin-eng) or no Voikko (voikko-fi)");
        return;
    }
    if (!f.Ehdotukset->Visible())
        f.Ehdotukset1->Click();
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point since) {
        return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
    };
    // The loop's passes for a while, each timed: what a keystroke arriving then would wait for.
    std::vector<double> keys, passes;
    auto runLoop = [&](double forMs) {
        const auto start = Clock::now();
        while (ms(start) < forMs) {
            const auto pass = Clock::now();
            QApplication::processEvents();
            passes.push_back(ms(pass));
        }
    };
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string word = kFinnishWords[i++ % std::size(kFinnishWords)];
        f.Edit1->Clear();
        for (std::size_t n = 1; n <= word.size(); ++n) {
            const auto start = Clock::now();
            f.Edit1->SetText(word.substr(0, n));
            QApplication::processEvents();
            keys.push_back(ms(start));
            runLoop(80); // a key every 80 ms: the pause starts a search, the next key cancels it
        }
        const auto start = Clock::now();
        while (searching(f) && ms(start) < 5000)
            runLoop(1);
    }
    f.Edit1->Clear();
    std::sort(keys.begin(), keys.end());
    std::sort(passes.begin(), passes.end());
    state.counters["key_p99_ms"] =
        keys[static_cast<std::size_t>(0.99 * static_cast<double>(keys.size() - 1))];
    state.counters["key_max_ms"] = keys.back();
    state.counters["pass_p99_ms"] =
        passes[static_cast<std::size_t>(0.99 * static_cast<double>(passes.size() - 1))];
    state.counters["pass_max_ms"] = passes.back();
    state.counters["passes_over_2ms"] =
        static_cast<double>(std::count_if(passes.begin(), passes.end(), [](double p) { return p > 2; }));
}
BENCHMARK(BM_TypingWhileSearching)->Iterations(std::size(kFinnishWords))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarks(argc, argv);
}
