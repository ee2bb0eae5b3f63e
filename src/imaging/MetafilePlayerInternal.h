#pragma once

#include "imaging/Metafile.h"
#include "platform/DeviceContext.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What the metafile player shares with its record players (WmfRecords.cpp,
// EmfRecords.cpp) and the bitmap conversions: the graphic objects, the playing state and
// the player itself. Private to the imaging folder.
namespace MetafilePlayback {

class TRecordReader;
struct TDibLayout;

struct TPen
{
    bool Null { false };
    // Cosmetic pens are one device pixel wide whatever the mapping.
    bool Cosmetic { false };
    int32_t Width { 0 }; // logical units; 0 is one pixel
    int32_t Color { 0 };
};

struct TBrush
{
    bool Null { false };
    int32_t Color { 0xFFFFFF };
    int32_t Hatch { -1 };
};

struct TGdiObject
{
    enum class TKind
    {
        Free,
        Pen,
        Brush,
        Font,
        // An object this player does not draw with (palettes, regions, pattern
        // brushes): it holds its slot so that later indexes stay right.
        Other,
    };
    TKind Kind { TKind::Free };
    TPen Pen;
    TBrush Brush;
    TLogFont Font; // Height and Width in logical units
};

inline TGdiObject NewObject(TGdiObject::TKind kind)
{
    TGdiObject object;
    object.Kind = kind;
    return object;
}

enum : int32_t
{
    mmText = 1,
    mmLoMetric = 2,
    mmHiMetric = 3,
    mmLoEnglish = 4,
    mmHiEnglish = 5,
    mmTwips = 6,
    mmIsotropic = 7,
    mmAnisotropic = 8,
};

enum : uint32_t
{
    taUpdateCp = 1,
    taRight = 2,
    taCenter = 6,
    taBottom = 8,
    taBaseline = 24,
    etoOpaque = 2,
    etoClipped = 4,
    etoGlyphIndex = 0x10,
    etoPdy = 0x2000,
    bkTransparent = 1,
    polyWinding = 2,
};

inline constexpr uint32_t RopSrcCopy = 0x00CC0020;
inline constexpr uint32_t RopPatCopy = 0x00F00021;
inline constexpr uint32_t RopBlackness = 0x00000042;
inline constexpr uint32_t RopWhiteness = 0x00FF0062;
inline constexpr uint32_t RopDstInvert = 0x00550009;

struct TPlayState
{
    int32_t MapMode { mmText };
    double WindowOrgX { 0 };
    double WindowOrgY { 0 };
    double WindowExtX { 1 };
    double WindowExtY { 1 };
    double ViewportOrgX { 0 };
    double ViewportOrgY { 0 };
    double ViewportExtX { 1 };
    double ViewportExtY { 1 };
    TPen Pen;
    TBrush Brush;
    TLogFont Font;
    int32_t TextColor { 0 };
    int32_t BkColor { 0xFFFFFF };
    uint32_t BkMode { 2 };
    uint32_t TextAlign { 0 };
    uint32_t PolyFillMode { 1 };
    double CurrentX { 0 };
    double CurrentY { 0 };
};

// Far beyond any canvas, small enough for any arithmetic the canvas does on it.
inline constexpr double CoordinateLimit = 1 << 24;

inline int32_t RoundCoordinate(double value)
{
    if (!(value == value)) // NaN
        return 0;
    return static_cast<int32_t>(std::lround(std::clamp(value, -CoordinateLimit, CoordinateLimit)));
}

inline TPixelRect NormalizedRect(TPixelPoint a, TPixelPoint b)
{
    return { std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y) };
}

// Text of a record: 8-bit codes of the font's character set (WMF) or UTF-16 (EMF).
struct TTextRun
{
    std::string Codes;
    std::u16string Wide;
    bool IsWide { false };
    size_t Length() const { return IsWide ? Wide.size() : Codes.size(); }
};

// WMF record functions.
enum : uint16_t
{
    metaSaveDc = 0x001E,
    metaSetBkMode = 0x0102,
    metaSetMapMode = 0x0103,
    metaSetPolyFillMode = 0x0106,
    metaRestoreDc = 0x0127,
    metaSelectObject = 0x012D,
    metaSetTextAlign = 0x012E,
    metaDibCreatePatternBrush = 0x0142,
    metaDeleteObject = 0x01F0,
    metaCreatePatternBrush = 0x01F9,
    metaCreatePalette = 0x00F7,
    metaSetBkColor = 0x0201,
    metaSetTextColor = 0x0209,
    metaSetWindowOrg = 0x020B,
    metaSetWindowExt = 0x020C,
    metaSetViewportOrg = 0x020D,
    metaSetViewportExt = 0x020E,
    metaLineTo = 0x0213,
    metaMoveTo = 0x0214,
    metaCreatePenIndirect = 0x02FA,
    metaCreateFontIndirect = 0x02FB,
    metaCreateBrushIndirect = 0x02FC,
    metaPolygon = 0x0324,
    metaPolyline = 0x0325,
    metaEllipse = 0x0418,
    metaRectangle = 0x041B,
    metaTextOut = 0x0521,
    metaPolyPolygon = 0x0538,
    metaPatBlt = 0x061D,
    metaCreateRegion = 0x06FF,
    metaDibBitBlt = 0x0940,
    metaExtTextOut = 0x0A32,
    metaDibStretchBlt = 0x0B41,
    metaSetDibToDev = 0x0D33,
    metaStretchDib = 0x0F43,
};

class TMetafilePlayer
{
public:
    TMetafilePlayer(const TMetafile& metafile, TDeviceContext& dc, const TPixelRect& rect)
        : m_metafile(metafile), m_dc(dc), m_rect(rect)
    {}

    void Play();

private:
    // Mapping
    void InitialState();
    void UpdateMapping();
    double MapX(double x) const { return m_scaleX * x + m_offsetX; }
    double MapY(double y) const { return m_scaleY * y + m_offsetY; }
    TPixelPoint ToDevice(double x, double y) const
    {
        return { RoundCoordinate(MapX(x)), RoundCoordinate(MapY(y)) };
    }
    int32_t PenPixels() const;
    TDeviceContext::TShapeStyle ShapeStyle() const;

    // Objects
    void StoreObject(size_t index, TGdiObject object);
    void AddWmfObject(TGdiObject object);
    void SelectObject(const TGdiObject& object);
    void SelectStockObject(uint32_t index);
    void DeleteObject(size_t index);
    void SaveState();
    void RestoreState(int32_t which);

    // Drawing
    enum class TDrawLine
    {
        No,
        Yes,
    };
    // Moves the current position, drawing a line from the old one when asked.
    void MoveTo(double x, double y, TDrawLine drawLine);
    void DrawPolyline(std::span<const double> xy);
    void DrawPolygons(const std::vector<std::vector<double>>& polygons);
    void DrawRectangle(double left, double top, double right, double bottom);
    void DrawEllipse(double left, double top, double right, double bottom);
    void PatternBlt(double x, double y, double width, double height, uint32_t rop);
    void DrawDib(double x, double y, double width, double height, int32_t sourceX, int32_t sourceY,
                 int32_t sourceWidth, int32_t sourceHeight, const TDibLayout& dib,
                 std::span<const uint8_t> bits);
    void DrawText(double x, double y, const TTextRun& text, std::span<const int32_t> dx,
                  uint32_t options, std::optional<std::array<double, 4>> box);
    std::shared_ptr<TPlatformFont> CurrentFont();
    // The font made for the request, made once for each request a picture makes.
    std::shared_ptr<TPlatformFont> CachedFont(const TLogFont& request);

    // Records
    void PlayWmf();
    void PlayWmfRecord(uint16_t function, TRecordReader& r);
    void PlayWmfDib(uint16_t function, TRecordReader& r);
    void PlayWmfText(uint16_t function, TRecordReader& r);
    void PlayEmf();
    void PlayEmfRecord(uint32_t type, TRecordReader& r);
    void PlayEmfPoly(uint32_t type, TRecordReader& r);
    void PlayEmfDib(uint32_t type, TRecordReader& r);
    void PlayEmfText(TRecordReader& r);

    const TMetafile& m_metafile;
    TDeviceContext& m_dc;
    TPixelRect m_rect;
    TPlayState m_state;
    std::vector<TPlayState> m_saved;
    std::vector<TGdiObject> m_objects;
    double m_scaleX { 1 };
    double m_scaleY { 1 };
    double m_offsetX { 0 };
    double m_offsetY { 0 };
    struct TCachedFont
    {
        TLogFont Request;
        std::shared_ptr<TPlatformFont> Font;
    };
    std::vector<TCachedFont> m_fonts;
};

} // namespace MetafilePlayback
