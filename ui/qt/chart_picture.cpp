#include "ui/qt/chart_picture.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <QStringList>

namespace steamcalc {

namespace {

QColor colorOf(const layout::Rgb& c) {
    return QColor(c.red, c.green, c.blue);
}

QPointF pointOf(const ChartPoint& p) {
    return {p.x, p.y};
}

QPolygonF polygonOf(const std::vector<ChartPoint>& points) {
    QPolygonF poly;
    for (const ChartPoint& p : points) poly << pointOf(p);
    return poly;
}

QFont fontOf(const ChartText& text) {
    QStringList families;
    for (const char* f : text.families) families << QString::fromUtf8(f);
    QFont font(families.value(0));
    font.setFamilies(families);
    font.setPixelSize(text.pixelSize);
    font.setItalic(text.italic);
    return font;
}

}  // namespace

QImage renderHsChart() {
    return renderHsChart(hsChart());
}

QImage renderHsChart(const HsChart& chart) {
    QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
    image.fill(colorOf(chart.background));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const HsChartScale& scale = chart.scale;
    const QRectF plotArea(pointOf(scale.plotTopLeft()), pointOf(scale.plotBottomRight()));

    painter.save();
    painter.setClipRect(plotArea);
    painter.setPen(Qt::NoPen);
    for (const ChartRegion& region : chart.regions) {
        painter.setBrush(colorOf(region.fill));
        painter.drawPolygon(polygonOf(region.outline));
    }
    painter.setBrush(Qt::NoBrush);
    for (const ChartCurve& curve : chart.curves) {
        painter.setPen(QPen(colorOf(curve.color), curve.width));
        for (const std::vector<ChartPoint>& run : curve.runs) {
            painter.drawPolyline(polygonOf(run));
        }
    }
    painter.restore();

    // The axis lines sharp, their arrowheads smooth.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colorOf(chart.axisColor), 1));
    for (const ChartAxis& axis : chart.axes) {
        painter.drawLine(pointOf(axis.from).toPoint(), pointOf(axis.to).toPoint());
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(colorOf(chart.axisColor));
    for (const ChartAxis& axis : chart.axes) {
        painter.drawPolygon(
            QPolygonF({pointOf(axis.arrow[0]), pointOf(axis.arrow[1]), pointOf(axis.arrow[2])}));
    }
    painter.setFont(fontOf(chart.axisFont));
    for (const ChartAxis& axis : chart.axes) {
        const layout::Rect& r = axis.letterBox;
        painter.drawText(QRect(r.x, r.y, r.width, r.height), Qt::AlignCenter,
                         QString::fromUtf8(axis.letter));
    }

    const QFont captionFont = fontOf(chart.captionFont);
    painter.setFont(captionFont);
    const QString caption = QString::fromUtf8(chart.caption);
    QRect box =
        QFontMetrics(captionFont).boundingRect(QRect(0, 0, 200, 100), Qt::AlignCenter, caption);
    box.adjust(-chart.captionPadX, -chart.captionPadY, chart.captionPadX, chart.captionPadY);
    box.moveBottomRight(pointOf(chart.captionCorner).toPoint());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colorOf(chart.axisColor), 1));
    painter.setBrush(colorOf(chart.captionFill));
    painter.drawRect(box);
    painter.drawText(box, Qt::AlignCenter, caption);
    painter.end();
    return image;
}

}  // namespace steamcalc
