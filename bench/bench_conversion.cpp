// The command line's conversion of 5,000 lines, as a user waits for it: the real executable
// started on a file, every rule and every word check of every line, until it has ended; of a
// million lines streamed, with its peak of memory. Beside them the conversion alone, in this
// process.

#include "FinnishRows.h"
#include "Velmo2Run.h"
#include "app/Batch.h"
#include "platform/speller/Speller.h"
#include "words/WordSources.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// Real words, so that the dictionary has readings to give, compounds among them.
const char* const kWords[] = {
    "KUSTI",        "POLKEE",       "HAAMU",         "KONTTI",      "H\xC4LLIN",
    "APUKOULU",     "HINTALAPPU",   "ILTA",          "MUKAVA",      "P\xD6YT\xC4",
    "LILJA",        "KALA",         "SOKERI",        "TIKKU",       "MERI",
    "SIILI",        "VIINA",        "KOSKI",         "HELMI",       "TYTT\xD6",
    "PIHA",         "SUOMI",        "VIIKKO",        "LEIP\xC4",    "J\xC4\xC4TEL\xD6",
    "PELTO",        "KUUSI",        "RISTI",         "KIELI",       "MIES",
    "KOIRA",        "LAIVA",        "TALO",          "METS\xC4",    "PILVI",
    "SELK\xC4",     "TUULI",        "NIITTY",        "KYNTTIL\xC4", "IKKUNA",
    "KIRJASTOAUTO", "SANANMUUNNOS", "MAITOTYTT\xD6", "TUKKIJOKI",   "ANTTI",
    "HILMA",        "PAKKO",        "MENN\xC4",      "HYV\xC4\xC4", "HUOMENTA"};

// count lines (5,000 unless told): most pairs of real words, some of made-up ones (new to the
// dictionary), some single compounds and some phrases. The same lines on every run.
std::string lines(std::size_t count = 5000) {
    std::mt19937 rng(2026);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
    bench_support::FinnishWords madeUp(7);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned kind = rng() % 100;
        if (kind < 60)
            text += std::string(kWords[pick(rng)]) + " " + kWords[pick(rng)];
        else if (kind < 85)
            text += madeUp.row();
        else if (kind < 90)
            text += kWords[pick(rng)];
        else
            text += std::string(kWords[pick(rng)]) + " JA " + kWords[pick(rng)];
        text += "\r\n";
    }
    return text;
}

void BM_Convert5000LinesCommand(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("parit.txt");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the input");
        const std::string text = lines();
        f.write(text.data(), static_cast<qint64>(text.size()));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(VELMO2_EXECUTABLE, {"--muunna", path});
        p.waitForFinished(-1);
        if (p.exitCode() != 0 || p.readAllStandardOutput().count('\n') != 5000)
            state.SkipWithError("the conversion failed");
    }
}
BENCHMARK(BM_Convert5000LinesCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The program on a file of a million lines, its output read through a pipe as a next program
// in a pipeline would: lines a second, and the process's peak of memory (the conversion streams,
// so that the peak stays the same at any size of input).
void BM_ConvertMillionLinesStreaming(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    QTemporaryDir dir;
    const std::string path = dir.filePath("parit.txt").toStdString();
    {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the input");
        const std::string text = lines(count);
        f.write(text.data(), static_cast<qint64>(text.size()));
        state.counters["input_MB"] = static_cast<double>(text.size()) / 1e6;
    }
    long peakKilobytes = 0;
    for (auto _ : state) {
        const bench_support::Velmo2Run run = bench_support::runVelmo2(VELMO2_EXECUTABLE, {"--muunna", path});
        peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
        if (!run.ok || run.lines != count)
            state.SkipWithError("the conversion failed");
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes) / 1024.0;
}
BENCHMARK(BM_ConvertMillionLinesStreaming)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Only the rules and the word checks, the dictionary's readings remembered from the first round.
void BM_Convert5000LinesInProcess(benchmark::State& state) {
    if (!plat::Speller::available())
        state.SkipWithError("no Finnish dictionary (voikko-fi)");
    const velmo::Dictionary d = velmo::voikkoDictionary();
    const std::string text = lines();
    for (auto _ : state)
        benchmark::DoNotOptimize(velmo::convertLines(text, d));
}
BENCHMARK(BM_Convert5000LinesInProcess)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
