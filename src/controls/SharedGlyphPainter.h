#pragma once

#include <cstdint>

class QColor;
class QPainter;
class QRect;

// Draws a shared glyph on the background colour, its left edge at left and centred
// vertically in rect, at the painter's device pixel ratio so that it stays sharp on
// high-density screens. Returns its width in logical pixels, 0 when nothing was drawn.
int DrawSharedGlyphCentred(QPainter& painter, int32_t index, const QRect& rect, int left,
                           const QColor& background);
