#pragma once

#include "platform/Region.h"

#include <cstdint>

class TDeviceContext;

// Drawing and geometry helpers shared by the controls and the document painting.
// Rectangles are in device pixels with right and bottom exclusive; colours are
// 0x00BBGGRR.

// --- Regions and rectangles -----------------------------------------------------
void AddRectToRegion(const TPixelRect& rect, TRegion& region);
void ExcludeRectFromRegion(const TPixelRect& rect, TRegion& region);
// Clips rect to clip and returns whether anything is left. Left and right are clipped
// first: when nothing is left of them, top and bottom stay as they were.
bool IntersectRectInPlace(TPixelRect& rect, const TPixelRect& clip);
inline bool SamePoint(const TPixelPoint& a, const TPixelPoint& b)
{
    return a == b;
}

// --- Colours ----------------------------------------------------------------------
// A colour derived from colour that stays readable on background: on a dark
// background the colour's inverse is added to the background, on a light one taken
// from it, and what a channel cannot take is taken from the others. Black text on
// white stays black; black on black turns white.
int32_t ContrastColor(int32_t color, int32_t background);

// --- Lines and frames ---------------------------------------------------------------
void FillRectColor(TDeviceContext& dc, const TPixelRect& rect, int32_t color);

// A zigzag line along baseline y from x1 to x2 (kept inside its band by clipping),
// its points on whole periods counted from phaseOrigin so that pieces drawn apart
// join into one wave.
void DrawWavyLine(TDeviceContext& dc, int32_t x1, int32_t x2, int32_t y, int32_t phaseOrigin,
                  int32_t period, int32_t amplitude, int32_t penWidth, int32_t color);

// The groove of a separator: x1 .. x2 - 1 in the button shadow colour on row y and in
// the button highlight colour on row y + 1.
void DrawEtchedLine(TDeviceContext& dc, int32_t x1, int32_t x2, int32_t y);

// A one-pixel frame inside rect: left and top edges in topLeftColor, right and bottom
// edges (with the corners they share with the others) in bottomRightColor.
void DrawFrame3D(TDeviceContext& dc, const TPixelRect& rect, int32_t topLeftColor,
                 int32_t bottomRightColor);

// The sample of an underline kind of the character format that the font dialog and
// its lists show in rect: bars, dashes or waves in color, or for "no underline" and
// "words only" their names in the dc's font and text colour (centred, or at the left
// edge). Kinds without a sample draw nothing.
enum class TSampleAlign
{
    Left,
    Centre,
};
void DrawUnderlineSample(TDeviceContext& dc, const TPixelRect& rect, int32_t kind, int32_t color,
                         TSampleAlign align);

// Every fifth pixel of row y from x1 to x2 (column x from y1 to y2), both ends
// included: dotted lines where the device has no dotted pen (printers).
void DrawDottedHLineDC(TDeviceContext& dc, int32_t x1, int32_t x2, int32_t y, int32_t color);
void DrawDottedVLineDC(TDeviceContext& dc, int32_t x, int32_t y1, int32_t y2, int32_t color);
