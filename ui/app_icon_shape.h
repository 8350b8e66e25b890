#pragma once
// The program's icon as plain shapes: a framed small h-s chart (cyan dome,
// red isobar) in colours of the 16-colour VGA palette, for a square of any
// size in pixels. The Qt view paints it (the window's icon, the installed PNG
// and SVG files); the web page makes its favicon from the same shapes.

#include <optional>
#include <vector>

#include "ui/form1_layout.h"

namespace steamcalc {

struct IconPoint {
    int x = 0;
    int y = 0;
};

enum class IconShapeKind {
    Rect,      // points: the top-left corner, then {width, height}
    Polygon,   // closed, filled and outlined as given
    Polyline,  // open, outlined only
};

struct IconShape {
    IconShapeKind kind;
    std::vector<IconPoint> points;
    std::optional<layout::Rgb> fill;  // none: not filled
    std::optional<layout::Rgb> pen;   // none: no outline
    int penWidth = 1;
};

// Painted in this order, without anti-aliasing, into the square (0, 0, size,
// size).
std::vector<IconShape> appIconShapes(int size);

}  // namespace steamcalc
