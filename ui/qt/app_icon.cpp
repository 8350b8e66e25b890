#include "ui/qt/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace steamcalc {

namespace {

// Colours of the 16-colour VGA palette, and no others: the icon stays crisp
// (no anti-aliasing) at every size.
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kNavy = qRgb(0, 0, 128);
constexpr QRgb kCyan = qRgb(0, 255, 255);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kMagenta = qRgb(255, 0, 255);

}  // namespace

void paintAppIcon(QPainter& p, int size) {
    const double n = size;
    auto px = [n](double f) { return static_cast<int>(std::lround(f * (n - 1))); };
    // Line widths grow with the picture so that the large sizes do not turn
    // into hairlines; 16 and 32 pixels keep the one-pixel lines and the
    // isobar of one and two pixels.
    const int line = std::max(1, size / 32);
    const int isobar = size >= 32 ? std::max(2, size / 16) : 1;

    p.setRenderHint(QPainter::Antialiasing, false);

    // Frame and paper.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kNavy));
    p.drawRect(0, 0, size, size);
    p.setBrush(QColor(kWhite));
    p.drawRect(line, line, size - 2 * line, size - 2 * line);

    // The superheated corner, upper right.
    const int inner = size - 1 - line;
    p.setBrush(QColor(kMagenta));
    p.drawPolygon(QPolygon({QPoint(px(0.58), line), QPoint(inner, line), QPoint(inner, px(0.62)),
                            QPoint(px(0.80), px(0.62)), QPoint(px(0.66), px(0.34))}));

    // The wet-steam dome.
    QPolygon dome;
    constexpr int kSteps = 12;
    for (int i = 0; i <= kSteps; ++i) {
        const double u = static_cast<double>(i) / kSteps;  // 0..1 along the base
        const double x = 0.14 + 0.68 * u;
        const double y = 0.86 - 0.56 * (1.0 - (2 * u - 1) * (2 * u - 1));
        dome << QPoint(px(x), px(y));
    }
    p.setPen(QPen(QColor(kBlue), line));
    p.setBrush(QColor(kCyan));
    p.drawPolygon(dome);

    // An isobar: straight through the dome, then rising into the superheated
    // region.
    p.setPen(QPen(QColor(kRed), isobar));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygon({QPoint(px(0.22), px(0.74)), QPoint(px(0.74), px(0.52)),
                             QPoint(px(0.86), px(0.30)), QPoint(px(0.92), px(0.08))}));

    // The axes, h up and s across; at 16 pixels they would merge with the frame.
    if (size >= 32) {
        p.setPen(QPen(QColor(kNavy), line));
        p.drawLine(px(0.08), px(0.06), px(0.08), px(0.92));
        p.drawLine(px(0.08), px(0.92), px(0.94), px(0.92));
    }
}

QImage drawAppIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintAppIcon(p, size);
    p.end();
    return image;
}

QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 32}) icon.addPixmap(QPixmap::fromImage(drawAppIcon(size)));
    return icon;
}

}  // namespace steamcalc
