#pragma once
// The decorative picture of the window: the h-s chart of ui/hs_chart.h,
// painted into an image.

#include <QImage>

#include "ui/hs_chart.h"

namespace steamcalc {

// Paints the chart, 24-bit colour, kChartWidth x kChartHeight. Needs a
// QGuiApplication for the fonts of the axis letters and the caption.
QImage renderHsChart();
QImage renderHsChart(const HsChart& chart);

}  // namespace steamcalc
