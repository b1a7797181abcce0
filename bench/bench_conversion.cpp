// The command line's conversion of 5,000 lines, as a user waits for it: the real executable
// started on a file, every rule and every word check of every line, until it has ended. Beside it
// the conversion alone, in this process.

#include "FinnishRows.h"
#include "app/Batch.h"
#include "platform/speller/Speller.h"
#include "words/WordSources.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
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

// 5,000 lines: most pairs of real words, some of made-up ones (new to the dictionary), some
// single compounds and some phrases. The same lines on every run.
std::string lines() {
    std::mt19937 rng(2026);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
    bench_support::FinnishWords madeUp(7);
    std::string text;
    for (int i = 0; i < 5000; ++i) {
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
