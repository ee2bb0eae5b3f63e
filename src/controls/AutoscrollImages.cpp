#include "controls/AutoscrollImages.h"

#include "controls/CursorImages.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// Measures from the centre, pixels: the circle, the dot in it, and an arrow from its base
// near the circle to its tip near the square's edge.
constexpr qreal CircleRadius = 7.5;
constexpr qreal DotRadius = 1.5;
constexpr qreal ArrowBase = 9.0;
constexpr qreal ArrowTip = 14.5;
constexpr qreal ArrowHalfWidth = 4.5;
constexpr qreal OutlineWidth = 1.0;

constexpr QPointF Centre { AutoscrollMarkOffset + 0.5, AutoscrollMarkOffset + 0.5 };

// An arrow pointing up, turned clockwise by the angle in degrees.
void DrawArrow(QPainter& painter, qreal degrees)
{
    painter.save();
    painter.translate(Centre);
    painter.rotate(degrees);
    const QPolygonF arrow { QPointF(0, -ArrowTip), QPointF(ArrowHalfWidth, -ArrowBase),
                            QPointF(-ArrowHalfWidth, -ArrowBase) };
    painter.drawPolygon(arrow);
    painter.restore();
}

// The circle with its dot and the arrows toward (dx, dy) (each -1, 0 or 1), or with an
// arrow on every side for (0, 0).
QPixmap DrawImage(int dx, int dy, qreal pixelRatio)
{
    QPixmap image = BlankCursorImage(AutoscrollMarkSize, pixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, OutlineWidth));
    painter.setBrush(Qt::white);
    painter.drawEllipse(Centre, CircleRadius, CircleRadius);
    painter.setBrush(Qt::black);
    painter.drawEllipse(Centre, DotRadius, DotRadius);
    if (dx == 0 && dy == 0) {
        for (const qreal degrees : { 0.0, 90.0, 180.0, 270.0 })
            DrawArrow(painter, degrees);
        return image;
    }
    // Up is 0 degrees, right 90: the angle of (dx, dy) measured clockwise from up.
    const qreal degrees = std::atan2(qreal(dx), qreal(-dy)) * 180.0 / std::numbers::pi;
    DrawArrow(painter, degrees);
    return image;
}

} // namespace

QPixmap AutoscrollOriginImage(qreal pixelRatio)
{
    return DrawImage(0, 0, pixelRatio);
}

QCursor AutoscrollCursor(TAutoscrollDirection direction, qreal pixelRatio)
{
    return QCursor(DrawImage(direction.Column - 1, direction.Row - 1, pixelRatio),
                   AutoscrollMarkOffset, AutoscrollMarkOffset);
}
