#include "ui/app_icon_shape.h"

#include <algorithm>
#include <cmath>

namespace steamcalc {

namespace {

// Colours of the 16-colour VGA palette, and no others: the icon stays crisp
// (no anti-aliasing) at every size.
constexpr layout::Rgb kWhite{255, 255, 255};
constexpr layout::Rgb kNavy{0, 0, 128};
constexpr layout::Rgb kCyan{0, 255, 255};
constexpr layout::Rgb kBlue{0, 0, 255};
constexpr layout::Rgb kRed{255, 0, 0};
constexpr layout::Rgb kMagenta{255, 0, 255};

}  // namespace

std::vector<IconShape> appIconShapes(int size) {
    const double n = size;
    auto px = [n](double f) { return static_cast<int>(std::lround(f * (n - 1))); };
    auto at = [&px](double x, double y) { return IconPoint{px(x), px(y)}; };
    // Line widths grow with the picture so that the large sizes do not turn
    // into hairlines; 16 and 32 pixels keep the one-pixel lines and the
    // isobar of one and two pixels.
    const int line = std::max(1, size / 32);
    const int isobar = size >= 32 ? std::max(2, size / 16) : 1;
    using K = IconShapeKind;
    std::vector<IconShape> shapes;

    // Frame and paper.
    shapes.push_back({K::Rect, {{0, 0}, {size, size}}, kNavy, std::nullopt});
    shapes.push_back(
        {K::Rect, {{line, line}, {size - 2 * line, size - 2 * line}}, kWhite, std::nullopt});

    // The superheated corner, upper right.
    const int inner = size - 1 - line;
    shapes.push_back(
        {K::Polygon,
         {{px(0.58), line}, {inner, line}, {inner, px(0.62)}, at(0.80, 0.62), at(0.66, 0.34)},
         kMagenta,
         std::nullopt});

    // The wet-steam dome.
    IconShape dome{K::Polygon, {}, kCyan, kBlue, line};
    constexpr int kSteps = 12;
    for (int i = 0; i <= kSteps; ++i) {
        const double u = static_cast<double>(i) / kSteps;  // 0..1 along the base
        const double x = 0.14 + 0.68 * u;
        const double y = 0.86 - 0.56 * (1.0 - (2 * u - 1) * (2 * u - 1));
        dome.points.push_back(at(x, y));
    }
    shapes.push_back(dome);

    // An isobar: straight through the dome, then rising into the superheated
    // region.
    shapes.push_back({K::Polyline,
                      {at(0.22, 0.74), at(0.74, 0.52), at(0.86, 0.30), at(0.92, 0.08)},
                      std::nullopt,
                      kRed,
                      isobar});

    // The axes, h up and s across; at 16 pixels they would merge with the frame.
    if (size >= 32) {
        shapes.push_back(
            {K::Polyline, {at(0.08, 0.06), at(0.08, 0.92)}, std::nullopt, kNavy, line});
        shapes.push_back(
            {K::Polyline, {at(0.08, 0.92), at(0.94, 0.92)}, std::nullopt, kNavy, line});
    }
    return shapes;
}

}  // namespace steamcalc
