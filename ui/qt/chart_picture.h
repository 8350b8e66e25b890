#pragma once
// The decorative picture of the window: the h-s chart of ui/hs_chart.h and,
// after a calculation, the mark of the calculated state, painted as vectors.

#include <QFrame>
#include <QImage>
#include <QString>

#include "ui/chart_marker.h"
#include "ui/hs_chart.h"

class QPainter;

namespace steamcalc {

// Paints the chart (and the mark, when given) with the picture's top-left
// corner at the painter's origin, in the chart's pixels. Any scale the
// painter carries (the screen's device pixel ratio) is drawn at full
// resolution: lines, fills and letters stay sharp.
void paintHsChart(QPainter& painter, const HsChart& chart, const ChartMark* mark = nullptr);

// Paints the chart, 24-bit colour, kChartWidth x kChartHeight. Needs a
// QGuiApplication for the fonts of the axis letters and the caption.
QImage renderHsChart();
QImage renderHsChart(const HsChart& chart);

// The picture control: a frame with a line on each of its four sides around
// the chart, which it paints at the screen's resolution with the current mark.
// Its tooltip and accessible name say what is marked.
class ChartView : public QFrame {
    Q_OBJECT

  public:
    explicit ChartView(QWidget* parent);

    // The texts that stand when nothing is marked.
    void setPlainTexts(const QString& toolTip, const QString& accessibleName);
    void setMark(const ChartMark& mark);
    const ChartMark& mark() const { return mark_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ChartMark mark_;
    QString plainToolTip_;
    QString plainName_;
};

}  // namespace steamcalc
