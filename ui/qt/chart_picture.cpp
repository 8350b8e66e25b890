#include "ui/qt/chart_picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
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

// The calculated state: a dashed tie line between its ends on the
// saturation curve, each end a small open circle, and the state itself a
// filled dot with a white rim, so that it shows on every colour of the chart;
// a state beyond the axes a filled arrow at the edge, pointing to it. A dot
// near an axis' end stands whole in the picture's margin.
void paintMark(QPainter& painter, const ChartMark& mark) {
    painter.save();
    painter.setClipRect(QRectF(0, 0, kChartWidth, kChartHeight));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The mark of results whose inputs have changed since is grey.
    const QColor ink = mark.stale ? QColor(140, 140, 140) : QColor(0, 0, 0);
    if (mark.liquidEnd && mark.vapourEnd) {
        QPen tie(ink, 1.2, Qt::DashLine);
        painter.setPen(tie);
        painter.drawLine(pointOf(mark.liquidEnd->onChart), pointOf(mark.vapourEnd->onChart));
        painter.setPen(QPen(ink, 1.2));
        painter.setBrush(Qt::white);
        for (const MarkPoint* end : {&*mark.liquidEnd, &*mark.vapourEnd}) {
            painter.drawEllipse(pointOf(end->onChart), 2.8, 2.8);
        }
    }
    if (mark.state && mark.state->beyond) {
        painter.setPen(QPen(Qt::white, 1.0));
        painter.setBrush(ink);
        const auto& a = mark.state->arrow;
        painter.drawPolygon(QPolygonF({pointOf(a[0]), pointOf(a[1]), pointOf(a[2])}));
    } else if (mark.state) {
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(ink);
        painter.drawEllipse(pointOf(mark.state->onChart), 4.0, 4.0);
    }
    painter.restore();
}

// Screen readers meet the chart as a picture (a plain frame reports itself as
// a client area), named by what it marks.
QAccessibleInterface* chartFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(ChartView::staticMetaObject.className()) && object != nullptr) {
        if (auto* view = qobject_cast<ChartView*>(object)) {
            return new QAccessibleWidget(view, QAccessible::Graphic);
        }
    }
    return nullptr;
}

}  // namespace

QImage renderHsChart() {
    return renderHsChart(hsChart());
}

QImage renderHsChart(const HsChart& chart) {
    QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    paintHsChart(painter, chart);
    painter.end();
    return image;
}

void paintHsChart(QPainter& painter, const HsChart& chart, const ChartMark* mark) {
    painter.save();
    painter.fillRect(QRectF(0, 0, kChartWidth, kChartHeight), colorOf(chart.background));
    painter.setRenderHint(QPainter::Antialiasing, true);
    const HsChartScale& scale = chart.scale;
    const QRectF plotArea(pointOf(scale.plotTopLeft()), pointOf(scale.plotBottomRight()));

    // Regions, curves and the mark stay inside the plot area.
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

    if (mark != nullptr && !mark->empty()) paintMark(painter, *mark);
    painter.restore();
}

ChartView::ChartView(QWidget* parent) : QFrame(parent) {
    // A dark line on all four sides: a sunken box keeps its shadow line
    // inside the bottom and right edges, where a sunken panel would put its
    // white highlight against the white chart.
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setLineWidth(1);
    setMidLineWidth(0);
    static const bool accessible = [] {
        QAccessible::installFactory(chartFactory);
        return true;
    }();
    (void)accessible;
}

void ChartView::setPlainTexts(const QString& toolTip, const QString& accessibleName) {
    plainToolTip_ = toolTip;
    plainName_ = accessibleName;
    setMark(mark_);
}

void ChartView::setMark(const ChartMark& mark) {
    mark_ = mark;
    if (mark_.empty()) {
        setToolTip(plainToolTip_);
        setAccessibleName(plainName_);
        setAccessibleDescription(QString());
    } else {
        const QString said = QString::fromStdString(mark_.description);
        setToolTip(said);
        setAccessibleName(plainName_ + QStringLiteral(", ") + said);
        setAccessibleDescription(said);
    }
    update();
}

void ChartView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.setClipRect(inside);
    painter.translate(inside.left() + (inside.width() - kChartWidth) / 2.0,
                      inside.top() + (inside.height() - kChartHeight) / 2.0);
    paintHsChart(painter, hsChart(), &mark_);
}

}  // namespace steamcalc
