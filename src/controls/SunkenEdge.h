#pragma once

class QColor;
class QPainter;
class QRect;

// The sunken two-pixel edge of an owner-drawn box: outside, grey at the top and left and
// the box's own colour at the bottom and right; inside, dark grey against light grey.
void DrawSunkenEdge(QPainter& painter, const QRect& rect, const QColor& boxColor);
