// Start-up cost of the window's picture: the h-s chart is drawn from the
// correlations once, before the window is first shown.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

#include "ui/qt/app_icon.h"
#include "ui/qt/chart_picture.h"

namespace {

// The chart's caption needs fonts, and so a GUI application; no display is
// needed.
QGuiApplication& guiApp() {
    static int argc = 1;
    static char name[] = "chart_bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_RenderHsChart(benchmark::State& state) {
    guiApp();
    for (auto _ : state) {
        // Computed from the correlations and painted, as at start-up.
        QImage img = steamcalc::renderHsChart(steamcalc::computeHsChart());
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_RenderHsChart)->Unit(benchmark::kMillisecond);

void BM_DrawAppIcon(benchmark::State& state) {
    guiApp();
    for (auto _ : state) {
        for (int size : {16, 32}) {
            QImage img = steamcalc::drawAppIcon(size);
            benchmark::DoNotOptimize(img.constBits());
        }
    }
}
BENCHMARK(BM_DrawAppIcon)->Unit(benchmark::kMicrosecond);

}  // namespace
