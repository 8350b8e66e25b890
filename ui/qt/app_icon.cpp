#include "ui/qt/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <vector>

#include "ui/app_icon_shape.h"

namespace steamcalc {

namespace {

QColor colorOf(const layout::Rgb& c) {
    return QColor(c.red, c.green, c.blue);
}

QPolygon polygonOf(const std::vector<IconPoint>& points) {
    QPolygon polygon;
    for (const IconPoint& p : points) polygon << QPoint(p.x, p.y);
    return polygon;
}

}  // namespace

void paintAppIcon(QPainter& p, int size) {
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const IconShape& shape : appIconShapes(size)) {
        p.setPen(shape.pen ? QPen(colorOf(*shape.pen), shape.penWidth) : QPen(Qt::NoPen));
        p.setBrush(shape.fill ? QBrush(colorOf(*shape.fill)) : QBrush(Qt::NoBrush));
        switch (shape.kind) {
            case IconShapeKind::Rect:
                p.drawRect(shape.points[0].x, shape.points[0].y, shape.points[1].x,
                           shape.points[1].y);
                break;
            case IconShapeKind::Polygon:
                p.drawPolygon(polygonOf(shape.points));
                break;
            case IconShapeKind::Polyline:
                p.drawPolyline(polygonOf(shape.points));
                break;
        }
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
