// Writes the program's icon into a hicolor icon theme tree for installation:
//   steamcalc_icon_files <directory>  ->  <directory>/16x16/apps/steamcalc.png,
//   ... 256x256/apps/steamcalc.png, and scalable/apps/steamcalc.svg.
// The pictures are those the window draws for itself; the SVG is the same
// drawing at the largest size, recorded as vector paths.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <QSvgGenerator>

#include <cstdio>

#include "ui/qt/app_icon.h"

namespace {

bool makeDir(const QString& dir) {
    if (QDir().mkpath(dir)) return true;
    std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
    return false;
}

bool writeSvg(const QString& file, int size) {
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(QSize(size, size));
    svg.setViewBox(QRect(0, 0, size, size));
    svg.setTitle(QStringLiteral("steamcalc"));
    svg.setDescription(QStringLiteral("Water and steam properties: a small h-s chart"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    steamcalc::paintAppIcon(painter, size);
    return painter.end();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int size : steamcalc::kAppIconSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        if (!makeDir(dir)) return 1;
        const QString file = dir + QStringLiteral("/steamcalc.png");
        if (!steamcalc::drawAppIcon(size).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    const QString dir = root + QStringLiteral("/scalable/apps");
    if (!makeDir(dir)) return 1;
    const QString file = dir + QStringLiteral("/steamcalc.svg");
    if (!writeSvg(file, steamcalc::kAppIconSizes.back())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}
