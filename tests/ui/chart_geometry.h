#pragma once
// Geometry shared by the chart tests: where a point lies against the chart's
// regions, in the chart's own coordinates.

#include <vector>

#include "ui/hs_chart.h"

namespace steamcalc::testing_support {

// Whether p lies inside the closed polygon (even-odd rule).
inline bool inside(const std::vector<ChartPoint>& polygon, const ChartPoint& p) {
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const ChartPoint& a = polygon[i];
        const ChartPoint& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            in = !in;
        }
    }
    return in;
}

// The chart's region of that kind; null when the chart has none.
inline const ChartRegion* findRegion(const HsChart& chart, ChartRegionKind kind) {
    for (const ChartRegion& r : chart.regions) {
        if (r.kind == kind) return &r;
    }
    return nullptr;
}

}  // namespace steamcalc::testing_support
