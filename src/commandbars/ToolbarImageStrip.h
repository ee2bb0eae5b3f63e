#pragma once

#include <cstdint>

#include <QImage>

// The command pictures, drawn from the program's SVG pictures at the current picture size
// and the screen's pixel ratio, on white (the colour the button painting treats as the
// background).

// Computes the metrics for the spacing (0 or 1) and button size (0 to 2), drops the
// pictures drawn for the former size, derives the toolbar colours and reports the width
// of the style's scroll bars.
void LoadToolbarImages(uint8_t spacing, uint8_t size);
// The picture at a strip index, ToolbarImageSize square in logical pixels, at the pixel
// ratio; the placeholder (index 0) for an index outside the strip.
QImage ToolbarImage(int32_t imageIndex, qreal devicePixelRatio);
// Glyph n (a picture of panels and dialogs), 24 logical pixels square scaled to the
// screen, at the pixel ratio.
QImage GlyphImage(int32_t glyph, qreal devicePixelRatio);
// Sizes the bitmap to ToolbarImageSize square at the pixel ratio and copies the command's
// picture into it; left white, the background of the pictures, when the command has none.
void DrawCommandImage(int32_t commandId, QImage& bitmap, qreal devicePixelRatio = 1);
