/*
 * Draws a two-pixel sunken border as two nested frames of lines, each frame darker at the top and
 * left. The inner frame lies one pixel inside the outer one.
 */
#include "controls/SunkenEdge.h"

#include <QColor>
#include <QPainter>
#include <QRect>

namespace {

const QColor OuterShadow(0x80, 0x80, 0x80);
const QColor InnerShadow(0x40, 0x40, 0x40);
const QColor InnerLight(0xC0, 0xC0, 0xC0);

// The top and left lines take the first colour, the bottom and right the second. The top-right and
// bottom-left corners are drawn twice, and the second pen wins there.
void DrawEdgePair(QPainter& painter, const QRect& r, const QColor& topLeft,
                  const QColor& bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

void DrawSunkenEdge(QPainter& painter, const QRect& rect, const QColor& boxColor)
{
    DrawEdgePair(painter, rect, OuterShadow, boxColor);
    // adjusted(1, 1, -1, -1) moves each side in by one pixel: 0,0 to 19,19 becomes 1,1 to 18,18.
    DrawEdgePair(painter, rect.adjusted(1, 1, -1, -1), InnerShadow, InnerLight);
}
