// Partner search of one word as the window and velmo2 --parit run it: every head and candidate of
// the installed word list checked by Voikko on the search's threads, then ranked. Each search is
// cold (Voikkos of its own, nothing remembered from the word before) and timed on its own; p50 and
// the slowest over 50 words are reported in milliseconds. Reading the word list, done once, is
// timed apart.

#include "engine/Partners.h"
#include "platform/speller/Speller.h"
#include "ui/PartnerWords.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>

namespace {

const char* const kWords[] = {
    "HAAMU",
    "KONTTI",
    "FRAKKI",
    "VIENO",
    "HUNTTI",
    "HAUVA",
    "L\xC4\xC4H\xC4TT\xC4\xC4",
    "ILTA",
    "MUKAVA",
    "P\xD6YT\xC4",
    "LILJA",
    "KALA",
    "SOKERI",
    "KUSTI",
    "POLKEE",
    "TIKKU",
    "MERI",
    "SIILI",
    "KIVI",
    "HELMI",
    "TYTT\xD6",
    "PIHA",
    "KESKI",
    "SUOMI",
    "VIIKKO",
    "LEIP\xC4",
    "J\xC4\xC4TEL\xD6",
    "PELTO",
    "KUUSI",
    "RISTI",
    "HIIRI",
    "LYHTY",
    "KIELI",
    "MIES",
    "TIE",
    "KOIRA",
    "LAIVA",
    "TALO",
    "METS\xC4",
    "PILVI",
    "HERNE",
    "SELK\xC4",
    "TUULI",
    "V\xC4RI",
    "NIITTY",
    "KYNTTIL\xC4",
    "IKKUNA",
    "ELO",
    "ILLALLA",
    "SAUNA",
};

const velmo::Lexicon* dictionary() {
    static const std::optional<velmo::Lexicon> lexicon = velmo::readDictionaryLexicon();
    return lexicon ? &*lexicon : nullptr;
}

void report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["max_ms"] = ms.back();
}

void BM_PartnerSearch(benchmark::State& state) {
    const velmo::Lexicon* lexicon = dictionary();
    if (!lexicon || !plat::Speller::available()) {
        state.SkipWithError("no word list (dict-freedict-fin-eng) or no Voikko (voikko-fi)");
        return;
    }
    std::vector<double> ms;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto partners = velmo::findPartners(kWords[i++ % std::size(kWords)], {lexicon}, velmo::voikkoJudge,
                                            velmo::partnerThreads());
        velmo::rankPartners(partners, nullptr);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        found += partners.size();
    }
    state.counters["partners"] = static_cast<double>(found) / static_cast<double>(ms.size());
    state.counters["threads"] = velmo::partnerThreads();
    report(state, ms);
}
BENCHMARK(BM_PartnerSearch)->Iterations(std::size(kWords))->Unit(benchmark::kMillisecond);

void BM_ReadWordList(benchmark::State& state) {
    std::size_t words = 0;
    for (auto _ : state) {
        const auto lexicon = velmo::readDictionaryLexicon();
        words = lexicon ? lexicon->words().size() : 0;
    }
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_ReadWordList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
