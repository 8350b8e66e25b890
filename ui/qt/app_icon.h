#pragma once
// The program's icon, drawn by code in the 16 colours of the classic VGA
// palette: a framed small h-s chart (cyan dome, red isobar). The window uses
// it directly; the build writes the same pictures as PNG files, and as a
// scalable SVG, to install.

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <array>

namespace steamcalc {

// The sizes installed for desktops (the hicolor theme's usual ones); the
// window itself uses the first and the fourth, 16 and 32.
inline constexpr std::array<int, 8> kAppIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// Paints the icon into the square (0, 0, size, size) of any paint device,
// without anti-aliasing.
void paintAppIcon(QPainter& painter, int size);

// One size of the icon, size x size pixels with a transparent surround.
QImage drawAppIcon(int size);

// The 16 and 32 pixel pictures, for the window's title bar and task bar.
QIcon appIcon();

}  // namespace steamcalc
