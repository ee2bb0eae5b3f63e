#pragma once

#include <cstdint>

class QMenu;
class QPainter;
class QRect;
class QColor;
struct TMenuNode;

// The underline button's menu: one sample line per underline style instead of a caption.

// Appends the style items of the tree (Tag = the style) as sample lines; a click runs the
// item's own click.
void AppendUnderlineItems(QMenu& menu, const TMenuNode& root);
// A sample line of the underline style across the rectangle, centred vertically.
void DrawUnderlineSample(QPainter& painter, const QRect& area, int32_t style, const QColor& color);
