// The chart picture, the icon and the system-colour table.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <set>

#include "ui/qt/app_icon.h"
#include "ui/qt/chart_picture.h"
#include "ui/qt/system_colors.h"

namespace steamcalc {
namespace {

bool isMagentaShade(QRgb c) {
    return qRed(c) > 220 && qBlue(c) > 220 && qGreen(c) < 225;
}
bool isCyanShade(QRgb c) {
    return qRed(c) < 215 && qGreen(c) > 220 && qBlue(c) > 220;
}
bool isRedCurve(QRgb c) {
    return qRed(c) > 160 && qGreen(c) < 90 && qBlue(c) < 90;
}
bool isBlueCurve(QRgb c) {
    return qBlue(c) > 160 && qRed(c) < 90 && qGreen(c) < 90;
}

// The share of pixels around a state of the chart that pass a test.
template <class Test>
double shareAround(const QImage& img, double s, double h, Test test) {
    const HsChartScale axes;
    const int cx = static_cast<int>(axes.x(s));
    const int cy = static_cast<int>(axes.y(h));
    int hit = 0;
    int all = 0;
    for (int y = cy - 4; y <= cy + 4; ++y) {
        for (int x = cx - 4; x <= cx + 4; ++x) {
            ++all;
            if (test(img.pixel(x, y))) ++hit;
        }
    }
    return static_cast<double>(hit) / all;
}

TEST(HsChart, ShadesEachRegionWhereTheCorrelationsPutIt) {
    const QImage img = renderHsChart();
    ASSERT_EQ(img.size(), QSize(kChartWidth, kChartHeight));
    EXPECT_FALSE(img.hasAlphaChannel());

    // States in kJ/(kg K) and kJ/kg: wet steam at 1.5 MPa and x = 0.2 lies
    // under the dome, steam at 1 MPa and 500 °C is superheated, liquid water
    // at 3000 kJ/kg does not exist left of the dome, so that stays blank.
    EXPECT_GT(shareAround(img, 3.2, 1200, isCyanShade), 0.5) << "wet steam";
    EXPECT_GT(shareAround(img, 7.8, 3480, isMagentaShade), 0.4) << "superheated steam";
    EXPECT_EQ(shareAround(img, 0.8, 3000, [](QRgb c) { return c == qRgb(255, 255, 255); }), 1.0)
        << "no states";

    int red = 0;
    int blue = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            red += isRedCurve(img.pixel(x, y));
            blue += isBlueCurve(img.pixel(x, y));
        }
    }
    EXPECT_GT(red, 300) << "isobars of the steam equation";
    EXPECT_GT(blue, 300) << "isotherms and the lines under the dome";
}

TEST(AppIcon, EverySizeInTheSixteenClassicColours) {
    const std::set<QRgb> vga = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    for (int size : kAppIconSizes) {
        SCOPED_TRACE(size);
        const QImage icon = drawAppIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        std::set<QRgb> used;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb c = icon.pixel(x, y);
                if (qAlpha(c) == 0) continue;
                EXPECT_EQ(qAlpha(c), 255) << x << "," << y;
                EXPECT_TRUE(vga.count(c | 0xff000000u)) << std::hex << c << " at " << x << "," << y;
                used.insert(c);
            }
        }
        EXPECT_GE(used.size(), 4u) << "a picture, not a blank square";
    }
}

TEST(SystemColors, EachRoleTakesItsOwnPaletteEntry) {
    // A palette in which every entry that a role could take differs.
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::Button, QColor(1, 0, 0));
    pal.setColor(QPalette::Active, QPalette::Base, QColor(2, 0, 0));
    pal.setColor(QPalette::Active, QPalette::HighlightedText, QColor(3, 0, 0));
    pal.setColor(QPalette::Active, QPalette::Window, QColor(4, 0, 0));
    pal.setColor(QPalette::Inactive, QPalette::Window, QColor(5, 0, 0));
    EXPECT_EQ(systemColor(ColorRole::MenuBackground, pal), QColor(1, 0, 0));
    EXPECT_EQ(systemColor(ColorRole::WindowBackground, pal), QColor(2, 0, 0));
    EXPECT_EQ(systemColor(ColorRole::ActiveCaptionText, pal), QColor(3, 0, 0));
    EXPECT_EQ(systemColor(ColorRole::ActiveBorder, pal), QColor(4, 0, 0));
    EXPECT_EQ(systemColor(ColorRole::InactiveBorder, pal), QColor(5, 0, 0));

    // Without a valid entry the classic colour stands in.
    QPalette empty;
    empty.setColor(QPalette::Active, QPalette::Base, QColor());
    EXPECT_EQ(systemColor(ColorRole::WindowBackground, empty), QColor(255, 255, 255));
    EXPECT_EQ(classicSystemColor(ColorRole::ActiveBorder), QColor(192, 192, 192));
}

}  // namespace
}  // namespace steamcalc
