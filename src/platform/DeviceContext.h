#pragma once

#include "platform/Region.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class QPainter;
class TPlatformFont;
class TBitmap;
class TServiceBitmap;

// What text is measured on and what the engine draws on: the stand-in for a device
// context. It has a resolution, a selected font, a text colour and a clip region,
// and draws text, rectangles, lines and bitmaps onto its surface: the shared
// off-screen bitmap, a window or a printer (through a painter the window or printer
// gives). A context made only with a resolution measures and draws nothing.
//
// Coordinates are device pixels; colours are 0x00BBGGRR. Text is drawn with the
// glyphs of the selected font's own file, each character at the x the caller gives
// through the advances, so that what layout measured is what appears.
class TDeviceContext
{
public:
    // A measuring context: drawing does nothing.
    explicit TDeviceContext(int32_t xResolution = 96, int32_t yResolution = 96);
    // Draws into the bitmap's pixels (which must stay allocated while the context lives).
    explicit TDeviceContext(TServiceBitmap& bitmap, int32_t resolution = 96);
    // Draws through a painter that the caller keeps active while the context lives
    // (a window's paint event, a printer page).
    TDeviceContext(QPainter& painter, int32_t xResolution, int32_t yResolution);
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;
    ~TDeviceContext();

    int32_t XResolution() const { return m_xResolution; }
    int32_t YResolution() const { return m_yResolution; }
    bool CanDraw() const;
    // The bitmap the context draws into; nullptr for the other kinds.
    TServiceBitmap* Bitmap() const { return m_bitmap; }

    // Selects the font and returns the one selected before. The context shares the
    // font, so a font stays usable while it is selected anywhere.
    std::shared_ptr<TPlatformFont> SelectFont(std::shared_ptr<TPlatformFont> font);
    TPlatformFont* Font() const { return m_font.get(); }

    // --- Text --------------------------------------------------------------------
    // Text is drawn on a transparent background with its character cell's top at y.
    void SetTextColor(int32_t color) { m_textColor = color; }
    int32_t TextColor() const { return m_textColor; }
    // The angle of the text's base line in tenths of a degree, counter-clockwise: at 900
    // text runs upwards from (x, y) and its cell lies to the right of x.
    void SetTextEscapement(int32_t tenthsOfDegree) { m_escapement = tenthsOfDegree; }
    int32_t TextEscapement() const { return m_escapement; }
    // 8-bit codes of the font's character set, each advancing by its entry of
    // advances (missing entries advance by the font's own width).
    void TextOut(int32_t x, int32_t y, std::string_view codes,
                 std::span<const int32_t> advances = {});
    // UTF-16 units the same way; a surrogate pair takes the advances of both units.
    void TextOutW(int32_t x, int32_t y, std::u16string_view text,
                  std::span<const int32_t> advances = {});
    // The width of the codes in the selected font (the sum of their advances) and
    // the font's cell height.
    struct TTextExtent
    {
        int32_t Width { 0 };
        int32_t Height { 0 };
    };
    TTextExtent GetTextExtent(std::string_view codes) const;

    // --- Shapes ------------------------------------------------------------------
    void FillRect(const TPixelRect& rect, int32_t color);
    // A one-pixel frame just inside the rectangle.
    void FrameRect(const TPixelRect& rect, int32_t color);
    // Every pixel of the rectangle takes its inverse colour.
    void InvertRect(const TPixelRect& rect);
    // The dotted one-pixel frame of keyboard focus: every second pixel inverted.
    void DrawFocusRect(const TPixelRect& rect);
    void SetPixel(int32_t x, int32_t y, int32_t color);
    // Connected straight segments through the points, penWidth pixels wide, solid.
    void Polyline(std::span<const TPixelPoint> points, int32_t penWidth, int32_t color);

    // How a closed shape is drawn: its outline with a solid pen, its inside with a
    // brush. A negative colour leaves that part out.
    struct TShapeStyle
    {
        int32_t PenColor { -1 };
        int32_t PenWidth { 1 };
        int32_t BrushColor { -1 };
        // The brush's hatch (THatch), or -1 for a solid brush; a hatched brush draws
        // only its lines.
        int32_t BrushHatch { -1 };
        // Where outlines overlap, fill by the winding rule rather than alternately.
        bool Winding { false };
    };
    enum THatch : int32_t
    {
        hsHorizontal = 0,
        hsVertical = 1,
        hsForwardDiagonal = 2,
        hsBackwardDiagonal = 3,
        hsCross = 4,
        hsDiagonalCross = 5,
    };
    // Closed polygons filled as one shape (so an inner one may cut a hole) and then
    // outlined. A one-pixel outline through a point covers the pixel right of and below
    // it, so the outline of (0,0)-(9,0)-(9,9)-(0,9) covers the pixels 0..9.
    void Polygons(std::span<const std::vector<TPixelPoint>> polygons, const TShapeStyle& style);
    // The ellipse filling the rectangle, its one-pixel outline on the rectangle's
    // outermost pixels.
    void Ellipse(const TPixelRect& bounds, const TShapeStyle& style);

    // --- Clipping ----------------------------------------------------------------
    // No clip region means that everything is drawn.
    const std::optional<TRegion>& ClipRegion() const { return m_clip; }
    void SetClipRegion(const std::optional<TRegion>& region);
    // Narrows the clip to its part within the rectangle (the rectangle alone when
    // there was no clip).
    void IntersectClipRect(const TPixelRect& rect);

    // --- Bitmaps -----------------------------------------------------------------
    // Copies the bitmap's pixels from (sourceX, sourceY) into the destination rectangle.
    void CopyBitmap(const TPixelRect& destination, const TServiceBitmap& source, int32_t sourceX,
                    int32_t sourceY);
    // Draws the whole bitmap into the rectangle, stretched or shrunk to fit it.
    void DrawBitmap(const TPixelRect& destination, const TBitmap& bitmap);

    // --- Turning ------------------------------------------------------------------
    // From now on a point drawn at (x, y) lands at (originX + y, originY - x): the
    // drawing turns a quarter anticlockwise about the origin, as a landscape page does on
    // a portrait cell of a printed sheet. Clip regions set afterwards turn with it.
    void SetQuarterTurn(int32_t originX, int32_t originY);
    void ClearQuarterTurn();

    // Finishes the drawing queued so far, so that the bitmap's pixels can be read or
    // written directly.
    void Flush();

private:
    struct TSurface;

    TSurface* Surface();
    void ApplyQuarterTurn();

    int32_t m_xResolution { 96 };
    int32_t m_yResolution { 96 };
    std::shared_ptr<TPlatformFont> m_font;
    int32_t m_textColor { 0 };
    int32_t m_escapement { 0 };
    std::optional<TRegion> m_clip;
    std::optional<TPixelPoint> m_quarterTurnOrigin;
    TServiceBitmap* m_bitmap { nullptr };
    QPainter* m_externalPainter { nullptr };
    std::unique_ptr<TSurface> m_surface;
};
