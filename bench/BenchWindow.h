#pragma once
// The real window for window benchmarks, made on first use, and a main that runs the benchmarks
// inside one QApplication and lets the window go before it.

#include "app/Startup.h"
#include "platform/Timer.h"
#include "ui/Form1.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace bench_support {

inline std::unique_ptr<TForm1>& windowSlot() {
    static std::unique_ptr<TForm1> window;
    return window;
}

// The window, shown, with its tick stopped so that only the measured command runs.
inline TForm1& window() {
    std::unique_ptr<TForm1>& slot = windowSlot();
    if (!slot) {
        velmo::setUpApplication();
        slot = std::make_unique<TForm1>();
        slot->Timer1->SetEnabled(false);
        slot->Show();
        QApplication::processEvents();
    }
    return *slot;
}

inline int runBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    windowSlot().reset();
    return 0;
}

} // namespace bench_support
