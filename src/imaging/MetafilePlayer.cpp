#include "imaging/MetafilePlayer.h"

#include "foundation/Abort.h"
#include "foundation/CodePages.h"
#include "foundation/Stream.h"
#include "imaging/ByteOrder.h"
#include "imaging/ColorReduction.h"
#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"
#include "platform/Fonts.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------
// Reading record contents

// Little-endian reads within one record. A read past the record's end marks the
// reader failed and gives zero, so that a record too short for what it claims draws
// nothing rather than reading beyond it.
class TRecordReader
{
public:
    explicit TRecordReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    size_t Size() const { return m_bytes.size(); }
    bool Ok() const { return m_ok; }
    bool Has(uint64_t at, uint64_t count) const
    {
        return at <= m_bytes.size() && count <= m_bytes.size() - at;
    }
    uint8_t U8(uint64_t at) { return Has(at, 1) ? m_bytes[at] : Fail(); }
    uint16_t U16(uint64_t at) { return Has(at, 2) ? GetLE16(m_bytes.data() + at) : Fail(); }
    int16_t I16(uint64_t at) { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(uint64_t at) { return Has(at, 4) ? GetLE32(m_bytes.data() + at) : Fail(); }
    int32_t I32(uint64_t at) { return static_cast<int32_t>(U32(at)); }
    // count bytes from at; empty (and failed) when they are not all there.
    std::span<const uint8_t> Bytes(uint64_t at, uint64_t count)
    {
        if (!Has(at, count)) {
            Fail();
            return {};
        }
        return m_bytes.subspan(static_cast<size_t>(at), static_cast<size_t>(count));
    }

private:
    uint8_t Fail()
    {
        m_ok = false;
        return 0;
    }

    std::span<const uint8_t> m_bytes;
    bool m_ok { true };
};

// Colour references of records may carry palette flags in the top byte.
int32_t ColorOf(uint32_t colorRef)
{
    return static_cast<int32_t>(colorRef & 0xFFFFFF);
}

// ---------------------------------------------------------------------------------
// Device-independent bitmaps inside records

constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiBitfields = 3;

struct TDibLayout
{
    int32_t Width { 0 };
    int32_t Height { 0 };
    bool TopDown { false };
    uint16_t BitCount { 0 };
    uint32_t Compression { BiRgb };
    std::vector<uint32_t> Palette;    // 0x00RRGGBB
    std::array<uint32_t, 3> Masks {}; // red, green, blue of 16- and 32-bit bitfields
    size_t InfoSize { 0 };            // header, masks and colour table
    uint64_t RowBytes { 0 };
};

// The layout of the BITMAPINFO at the start of info, every size checked against it.
// Only colour tables of RGB values are understood (palette-index tables need the
// palette of the device that recorded them).
std::optional<TDibLayout> ReadDibLayout(std::span<const uint8_t> info, uint32_t usage)
{
    TRecordReader r(info);
    TDibLayout dib;
    const uint32_t headerSize = r.U32(0);
    size_t entrySize = 4;
    uint32_t colorsUsed = 0;
    if (headerSize == 12) {
        dib.Width = r.U16(4);
        dib.Height = r.U16(6);
        dib.BitCount = r.U16(10);
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 256) {
        dib.Width = r.I32(4);
        const int32_t height = r.I32(8);
        if (height == std::numeric_limits<int32_t>::min())
            return std::nullopt;
        dib.TopDown = height < 0;
        dib.Height = height < 0 ? -height : height;
        dib.BitCount = r.U16(14);
        dib.Compression = r.U32(16);
        colorsUsed = r.U32(32);
    } else {
        return std::nullopt;
    }
    if (!r.Ok() || usage != 0 || dib.Width <= 0 || dib.Height <= 0 ||
        static_cast<int64_t>(dib.Width) * dib.Height > TBitmap::MaxPixels)
        return std::nullopt;
    const uint16_t bits = dib.BitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    if (dib.Compression != BiRgb && !(dib.Compression == BiBitfields && (bits == 16 || bits == 32)))
        return std::nullopt;

    size_t at = headerSize;
    if (dib.Compression == BiBitfields) {
        // The masks follow a 40-byte header; larger headers hold them at the same place.
        for (size_t i = 0; i < 3; ++i)
            dib.Masks[i] = r.U32(40 + 4 * i);
        if (headerSize == 40)
            at += 12;
    } else if (bits == 16) {
        dib.Masks = { 0x7C00, 0x03E0, 0x001F };
    } else if (bits == 32) {
        dib.Masks = { 0xFF0000, 0x00FF00, 0x0000FF };
    }
    if (colorsUsed > 256)
        return std::nullopt;
    size_t entries = colorsUsed;
    if (bits <= 8 && entries == 0)
        entries = size_t(1) << bits;
    for (size_t i = 0; i < entries; ++i) {
        const uint64_t entry = at + i * entrySize;
        const uint32_t color = static_cast<uint32_t>(r.U8(entry)) |
                               static_cast<uint32_t>(r.U8(entry + 1)) << 8 |
                               static_cast<uint32_t>(r.U8(entry + 2)) << 16;
        if (bits <= 8 && i < (size_t(1) << bits))
            dib.Palette.push_back(color);
    }
    dib.InfoSize = at + entries * entrySize;
    // A header that claims more than the record holds would put the rows outside it.
    if (!r.Ok() || dib.InfoSize > info.size())
        return std::nullopt;
    dib.RowBytes = (static_cast<uint64_t>(dib.Width) * bits + 31) / 32 * 4;
    return dib;
}

// The channel of a bitfield pixel scaled to 8 bits.
uint32_t MaskedChannel(uint32_t value, uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t maximum = mask >> shift;
    // In 64 bits: a mask wider than 24 bits would overflow the product.
    return static_cast<uint32_t>(uint64_t((value & mask) >> shift) * 255 / maximum);
}

// Decodes the DIB's rows (bottom-up unless its height is negative) into the bitmap:
// palette depths stay palette bitmaps, the others become 24-bit.
bool DecodeDib(const TDibLayout& dib, std::span<const uint8_t> bits, TBitmap& bitmap)
{
    if (dib.RowBytes * static_cast<uint64_t>(dib.Height) > bits.size())
        return false;
    TPixelFormat format = TPixelFormat::pf24bit;
    if (dib.BitCount == 1)
        format = TPixelFormat::pf1bit;
    else if (dib.BitCount == 4)
        format = TPixelFormat::pf4bit;
    else if (dib.BitCount == 8)
        format = TPixelFormat::pf8bit;
    bitmap.Palette = dib.Palette;
    if (!bitmap.SetSize(dib.Width, dib.Height, format))
        return false;
    for (int32_t y = 0; y < dib.Height; ++y) {
        const int32_t sourceRow = dib.TopDown ? y : dib.Height - 1 - y;
        const uint8_t* source = bits.data() + static_cast<size_t>(sourceRow) * dib.RowBytes;
        uint8_t* target = bitmap.ScanLine(y);
        if (dib.BitCount <= 8 || dib.BitCount == 24) {
            std::memcpy(target, source,
                        std::min<size_t>(dib.RowBytes, static_cast<size_t>(bitmap.RowBytes())));
            continue;
        }
        for (int32_t x = 0; x < dib.Width; ++x) {
            uint32_t value = 0;
            if (dib.BitCount == 16)
                value = GetLE16(source + 2 * static_cast<size_t>(x));
            else
                value = GetLE32(source + 4 * static_cast<size_t>(x));
            target[3 * x] = static_cast<uint8_t>(MaskedChannel(value, dib.Masks[2]));
            target[3 * x + 1] = static_cast<uint8_t>(MaskedChannel(value, dib.Masks[1]));
            target[3 * x + 2] = static_cast<uint8_t>(MaskedChannel(value, dib.Masks[0]));
        }
    }
    return true;
}

// The part of a bitmap from (x, y) of width x height, as a 24-bit bitmap; only the
// part is converted, so a small piece of a large palette bitmap stays small.
TBitmap CropBitmap(const TBitmap& bitmap, int32_t x, int32_t y, int32_t width, int32_t height)
{
    TBitmap part;
    if (!part.SetSize(width, height, TPixelFormat::pf24bit))
        return part;
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* target = part.ScanLine(row);
        for (int32_t column = 0; column < width; ++column)
            PutBGR(target + 3 * static_cast<size_t>(column), bitmap.Pixel(x + column, y + row));
    }
    return part;
}

// ---------------------------------------------------------------------------------
// Graphic objects and the playing state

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

TGdiObject NewObject(TGdiObject::TKind kind)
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

constexpr uint32_t RopSrcCopy = 0x00CC0020;
constexpr uint32_t RopPatCopy = 0x00F00021;
constexpr uint32_t RopBlackness = 0x00000042;
constexpr uint32_t RopWhiteness = 0x00FF0062;
constexpr uint32_t RopDstInvert = 0x00550009;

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
constexpr double CoordinateLimit = 1 << 24;

int32_t RoundCoordinate(double value)
{
    if (!(value == value)) // NaN
        return 0;
    return static_cast<int32_t>(std::lround(std::clamp(value, -CoordinateLimit, CoordinateLimit)));
}

TPixelRect NormalizedRect(TPixelPoint a, TPixelPoint b)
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

// ---------------------------------------------------------------------------------
// The player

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

// SaveDC records nest at most this deep; deeper ones are ignored.
constexpr size_t MaxSavedStates = 1024;
// Object tables hold at most this many slots (WMF counts them in 16 bits).
constexpr size_t MaxObjects = 65536;

void TMetafilePlayer::Play()
{
    if (m_metafile.Empty() || m_rect.IsEmpty() || !m_dc.CanDraw())
        return;
    const std::optional<TRegion> oldClip = m_dc.ClipRegion();
    const int32_t oldTextColor = m_dc.TextColor();
    std::shared_ptr<TPlatformFont> oldFont = m_dc.SelectFont(nullptr);
    m_dc.SelectFont(oldFont);
    m_dc.IntersectClipRect(m_rect);
    InitialState();
    if (m_metafile.IsEnhanced())
        PlayEmf();
    else
        PlayWmf();
    m_dc.SelectFont(std::move(oldFont));
    m_dc.SetTextColor(oldTextColor);
    m_dc.SetClipRegion(oldClip);
}

void TMetafilePlayer::InitialState()
{
    m_state = {};
    if (!m_metafile.IsEnhanced()) {
        const TMetafile::TLogicalFrame& frame = m_metafile.WmfFrame();
        m_state.WindowOrgX = frame.Left;
        m_state.WindowOrgY = frame.Top;
        m_state.WindowExtX = frame.Width != 0 ? frame.Width : m_rect.Width();
        m_state.WindowExtY = frame.Height != 0 ? frame.Height : m_rect.Height();
        m_objects.resize(std::max<size_t>(m_metafile.WmfObjectCount(), 1));
    } else {
        m_objects.resize(std::clamp<size_t>(m_metafile.EmfHeader().HandleCount, 1, MaxObjects));
    }
    UpdateMapping();
}

// A WMF's window is mapped straight onto the rectangle: its viewport records are in the
// units of whatever device recorded it, so the rectangle stands in for the viewport.
// An EMF's records map through its own window and viewport onto the pixels of its
// reference device, on which the frame (0.01 mm) is then mapped onto the rectangle.
void TMetafilePlayer::UpdateMapping()
{
    const TPlayState& s = m_state;
    auto nonZero = [](double value) { return value != 0 ? value : 1.0; };
    if (!m_metafile.IsEnhanced()) {
        m_scaleX = m_rect.Width() / nonZero(s.WindowExtX);
        m_scaleY = m_rect.Height() / nonZero(s.WindowExtY);
        m_offsetX = m_rect.Left - s.WindowOrgX * m_scaleX;
        m_offsetY = m_rect.Top - s.WindowOrgY * m_scaleY;
        return;
    }
    const TMetafile::TEmfHeader& h = m_metafile.EmfHeader();
    const bool knownDevice = h.DevicePixelsX > 0 && h.DevicePixelsY > 0 &&
                             h.DeviceMillimetresX > 0 && h.DeviceMillimetresY > 0;
    const double pixelsPerMmX =
        knownDevice ? static_cast<double>(h.DevicePixelsX) / h.DeviceMillimetresX : 96 / 25.4;
    const double pixelsPerMmY =
        knownDevice ? static_cast<double>(h.DevicePixelsY) / h.DeviceMillimetresY : 96 / 25.4;

    // Logical units to reference pixels.
    double sx = 1;
    double sy = 1;
    double unitMm = 0;
    switch (s.MapMode) {
    case mmLoMetric:
        unitMm = 0.1;
        break;
    case mmHiMetric:
        unitMm = 0.01;
        break;
    case mmLoEnglish:
        unitMm = 0.254;
        break;
    case mmHiEnglish:
        unitMm = 0.0254;
        break;
    case mmTwips:
        unitMm = 25.4 / 1440;
        break;
    case mmIsotropic:
    case mmAnisotropic:
        sx = s.ViewportExtX / nonZero(s.WindowExtX);
        sy = s.ViewportExtY / nonZero(s.WindowExtY);
        if (s.MapMode == mmIsotropic) {
            const double common = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(common, sx);
            sy = std::copysign(common, sy);
        }
        break;
    default:
        break;
    }
    if (unitMm > 0) {
        // Fixed modes count y upwards.
        sx = unitMm * pixelsPerMmX;
        sy = -unitMm * pixelsPerMmY;
    }

    // Reference pixels to the rectangle.
    double frameLeft = h.FrameLeft / 100.0 * pixelsPerMmX;
    double frameTop = h.FrameTop / 100.0 * pixelsPerMmY;
    double frameWidth = (static_cast<double>(h.FrameRight) - h.FrameLeft) / 100.0 * pixelsPerMmX;
    double frameHeight = (static_cast<double>(h.FrameBottom) - h.FrameTop) / 100.0 * pixelsPerMmY;
    if (frameWidth <= 0 || frameHeight <= 0) {
        frameLeft = h.BoundsLeft;
        frameTop = h.BoundsTop;
        frameWidth = static_cast<double>(h.BoundsRight) - h.BoundsLeft + 1;
        frameHeight = static_cast<double>(h.BoundsBottom) - h.BoundsTop + 1;
    }
    const double fx = m_rect.Width() / (frameWidth > 0 ? frameWidth : 1.0);
    const double fy = m_rect.Height() / (frameHeight > 0 ? frameHeight : 1.0);

    m_scaleX = sx * fx;
    m_scaleY = sy * fy;
    m_offsetX = m_rect.Left + ((s.ViewportOrgX - s.WindowOrgX * sx) - frameLeft) * fx;
    m_offsetY = m_rect.Top + ((s.ViewportOrgY - s.WindowOrgY * sy) - frameTop) * fy;
}

int32_t TMetafilePlayer::PenPixels() const
{
    if (m_state.Pen.Cosmetic || m_state.Pen.Width <= 0)
        return 1;
    return std::clamp(RoundCoordinate(m_state.Pen.Width * std::abs(m_scaleX)), 1, 1 << 12);
}

TDeviceContext::TShapeStyle TMetafilePlayer::ShapeStyle() const
{
    TDeviceContext::TShapeStyle style;
    if (!m_state.Pen.Null) {
        style.PenColor = m_state.Pen.Color;
        style.PenWidth = PenPixels();
    }
    if (!m_state.Brush.Null) {
        style.BrushColor = m_state.Brush.Color;
        style.BrushHatch = m_state.Brush.Hatch;
    }
    style.Winding = m_state.PolyFillMode == polyWinding;
    return style;
}

// --- Objects ---------------------------------------------------------------------

void TMetafilePlayer::StoreObject(size_t index, TGdiObject object)
{
    if (index >= MaxObjects)
        return;
    if (index >= m_objects.size())
        m_objects.resize(index + 1);
    m_objects[index] = std::move(object);
}

// A WMF object takes the lowest free slot, as the records that select it expect.
void TMetafilePlayer::AddWmfObject(TGdiObject object)
{
    const auto free = std::find_if(m_objects.begin(), m_objects.end(), [](const TGdiObject& o) {
        return o.Kind == TGdiObject::TKind::Free;
    });
    StoreObject(static_cast<size_t>(free - m_objects.begin()), std::move(object));
}

void TMetafilePlayer::SelectObject(const TGdiObject& object)
{
    switch (object.Kind) {
    case TGdiObject::TKind::Pen:
        m_state.Pen = object.Pen;
        break;
    case TGdiObject::TKind::Brush:
        m_state.Brush = object.Brush;
        break;
    case TGdiObject::TKind::Font:
        m_state.Font = object.Font;
        break;
    default:
        break;
    }
}

void TMetafilePlayer::SelectStockObject(uint32_t index)
{
    static constexpr int32_t BrushColors[] = { 0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000 };
    TGdiObject object;
    if (index < 5 || index == 18) {
        object.Kind = TGdiObject::TKind::Brush;
        object.Brush.Color = index < 5 ? BrushColors[index] : 0xFFFFFF;
    } else if (index == 5) {
        object.Kind = TGdiObject::TKind::Brush;
        object.Brush.Null = true;
    } else if (index >= 6 && index <= 8) {
        object.Kind = TGdiObject::TKind::Pen;
        object.Pen.Color = index == 6 ? 0xFFFFFF : 0;
        object.Pen.Null = index == 8;
    } else if (index == 19) {
        object.Kind = TGdiObject::TKind::Pen;
    } else if (index >= 10 && index <= 17) {
        object.Kind = TGdiObject::TKind::Font;
    }
    SelectObject(object);
}

void TMetafilePlayer::DeleteObject(size_t index)
{
    if (index < m_objects.size())
        m_objects[index] = {};
}

void TMetafilePlayer::SaveState()
{
    if (m_saved.size() < MaxSavedStates)
        m_saved.push_back(m_state);
}

// A negative level counts back from the latest save; a positive one names the level
// SaveDC returned.
void TMetafilePlayer::RestoreState(int32_t which)
{
    const auto depth = static_cast<int64_t>(m_saved.size());
    const int64_t target = which < 0 ? depth + which : static_cast<int64_t>(which) - 1;
    if (which == 0 || target < 0 || target >= depth)
        return;
    m_state = m_saved[static_cast<size_t>(target)];
    m_saved.resize(static_cast<size_t>(target));
    UpdateMapping();
}

// --- Drawing ---------------------------------------------------------------------

void TMetafilePlayer::DrawPolyline(std::span<const double> xy)
{
    if (m_state.Pen.Null || xy.size() < 4)
        return;
    std::vector<TPixelPoint> points;
    points.reserve(xy.size() / 2);
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        points.push_back(ToDevice(xy[i], xy[i + 1]));
    m_dc.Polyline(points, PenPixels(), m_state.Pen.Color);
}

void TMetafilePlayer::DrawPolygons(const std::vector<std::vector<double>>& polygons)
{
    std::vector<std::vector<TPixelPoint>> shapes;
    for (const std::vector<double>& xy : polygons) {
        std::vector<TPixelPoint>& points = shapes.emplace_back();
        points.reserve(xy.size() / 2);
        for (size_t i = 0; i + 1 < xy.size(); i += 2)
            points.push_back(ToDevice(xy[i], xy[i + 1]));
    }
    m_dc.Polygons(shapes, ShapeStyle());
}

// GDI leaves out the right and bottom edges of rectangles and ellipses.
void TMetafilePlayer::DrawRectangle(double left, double top, double right, double bottom)
{
    const TPixelRect box = NormalizedRect(ToDevice(left, top), ToDevice(right, bottom));
    if (box.IsEmpty())
        return;
    const std::vector<std::vector<TPixelPoint>> shape { { { box.Left, box.Top },
                                                          { box.Right - 1, box.Top },
                                                          { box.Right - 1, box.Bottom - 1 },
                                                          { box.Left, box.Bottom - 1 } } };
    m_dc.Polygons(shape, ShapeStyle());
}

void TMetafilePlayer::DrawEllipse(double left, double top, double right, double bottom)
{
    const TPixelRect box = NormalizedRect(ToDevice(left, top), ToDevice(right, bottom));
    m_dc.Ellipse(box, ShapeStyle());
}

void TMetafilePlayer::PatternBlt(double x, double y, double width, double height, uint32_t rop)
{
    const TPixelRect box = NormalizedRect(ToDevice(x, y), ToDevice(x + width, y + height));
    if (box.IsEmpty())
        return;
    TDeviceContext::TShapeStyle style;
    switch (rop) {
    case RopPatCopy:
        if (m_state.Brush.Null)
            return;
        style.BrushColor = m_state.Brush.Color;
        style.BrushHatch = m_state.Brush.Hatch;
        break;
    case RopBlackness:
        style.BrushColor = 0;
        break;
    case RopWhiteness:
        style.BrushColor = 0xFFFFFF;
        break;
    case RopDstInvert:
        m_dc.InvertRect(box);
        return;
    default:
        return;
    }
    const std::vector<std::vector<TPixelPoint>> shape { { { box.Left, box.Top },
                                                          { box.Right, box.Top },
                                                          { box.Right, box.Bottom },
                                                          { box.Left, box.Bottom } } };
    m_dc.Polygons(shape, style);
}

// Draws the source rectangle of the DIB into the destination (logical units). A source
// row is counted from the bottom of a bottom-up DIB, as GDI counts it.
void TMetafilePlayer::DrawDib(double x, double y, double width, double height, int32_t sourceX,
                              int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                              const TDibLayout& dib, std::span<const uint8_t> bits)
{
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return;
    const int64_t top = dib.TopDown ? static_cast<int64_t>(sourceY)
                                    : static_cast<int64_t>(dib.Height) - sourceY - sourceHeight;
    // The part of the source that exists, and the destination shrunk to match it.
    const int64_t left = std::max<int64_t>(sourceX, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(sourceX) + sourceWidth, dib.Width);
    const int64_t partTop = std::max<int64_t>(top, 0);
    const int64_t partBottom = std::min<int64_t>(top + sourceHeight, dib.Height);
    if (left >= right || partTop >= partBottom)
        return;
    const double unitX = width / sourceWidth;
    const double unitY = height / sourceHeight;
    const double x1 = x + static_cast<double>(left - sourceX) * unitX;
    const double x2 = x + static_cast<double>(right - sourceX) * unitX;
    const double y1 = y + static_cast<double>(partTop - top) * unitY;
    const double y2 = y + static_cast<double>(partBottom - top) * unitY;
    const TPixelRect box = NormalizedRect(ToDevice(x1, y1), ToDevice(x2, y2));
    if (box.IsEmpty())
        return;

    TBitmap bitmap;
    if (!DecodeDib(dib, bits, bitmap))
        return;
    if (left != 0 || partTop != 0 || right != dib.Width || partBottom != dib.Height)
        bitmap = CropBitmap(bitmap, static_cast<int32_t>(left), static_cast<int32_t>(partTop),
                            static_cast<int32_t>(right - left),
                            static_cast<int32_t>(partBottom - partTop));
    m_dc.DrawBitmap(box, bitmap);
}

bool SameFontRequest(const TLogFont& a, const TLogFont& b)
{
    return a.Height == b.Height && a.Width == b.Width && a.Weight == b.Weight &&
           a.Italic == b.Italic && a.Underline == b.Underline && a.StrikeOut == b.StrikeOut &&
           a.CharSet == b.CharSet && a.FaceName == b.FaceName;
}

// The selected font at the size the mapping gives its logical height.
std::shared_ptr<TPlatformFont> TMetafilePlayer::CurrentFont()
{
    TLogFont request = m_state.Font;
    request.Height = std::clamp(RoundCoordinate(request.Height * std::abs(m_scaleY)), -4096, 4096);
    request.Width = std::clamp(RoundCoordinate(request.Width * std::abs(m_scaleX)), 0, 4096);
    if (m_state.Font.Height != 0 && request.Height == 0)
        request.Height = m_state.Font.Height < 0 ? -1 : 1;
    for (const TCachedFont& cached : m_fonts) {
        if (SameFontRequest(cached.Request, request))
            return cached.Font;
    }
    std::shared_ptr<TPlatformFont> font = CreateFontIndirect(request);
    m_fonts.push_back({ request, font });
    return font;
}

// Text at a reference point placed by the text alignment, each character advancing by
// its entry of dx (logical units) or else by the font's own width.
void TMetafilePlayer::DrawText(double x, double y, const TTextRun& text,
                               std::span<const int32_t> dx, uint32_t options,
                               std::optional<std::array<double, 4>> box)
{
    std::optional<TPixelRect> deviceBox;
    if (box) {
        deviceBox = NormalizedRect(ToDevice((*box)[0], (*box)[1]), ToDevice((*box)[2], (*box)[3]));
        if (options & etoOpaque)
            m_dc.FillRect(*deviceBox, m_state.BkColor);
    }
    if (text.Length() == 0 || (options & etoGlyphIndex))
        return;
    std::shared_ptr<TPlatformFont> font = CurrentFont();
    if (!font)
        return;

    const bool updateCp = m_state.TextAlign & taUpdateCp;
    if (updateCp) {
        x = m_state.CurrentX;
        y = m_state.CurrentY;
    }
    // Advances in device pixels; given ones are placed cumulatively so that rounding
    // does not drift along the line.
    std::vector<int32_t> advances(text.Length());
    int64_t width = 0;
    double logicalX = x;
    for (size_t i = 0; i < advances.size(); ++i) {
        if (i < dx.size()) {
            const int32_t from = RoundCoordinate(MapX(logicalX));
            logicalX += dx[i];
            advances[i] = RoundCoordinate(MapX(logicalX)) - from;
        } else if (text.IsWide) {
            advances[i] = font->GetCharWidthW(text.Wide[i]);
        } else {
            const auto code = static_cast<uint8_t>(text.Codes[i]);
            font->GetCharWidths(code, code, std::span<int32_t>(&advances[i], 1));
        }
        width += advances[i];
    }
    const TPixelPoint origin = ToDevice(x, y);
    int64_t left = origin.X;
    if ((m_state.TextAlign & taCenter) == taCenter)
        left -= width / 2;
    else if (m_state.TextAlign & taRight)
        left -= width;
    int64_t top = origin.Y;
    if ((m_state.TextAlign & taBaseline) == taBaseline)
        top -= font->Metrics().Ascent;
    else if (m_state.TextAlign & taBottom)
        top -= font->Metrics().Height;
    const int32_t textLeft = RoundCoordinate(static_cast<double>(left));
    const int32_t textTop = RoundCoordinate(static_cast<double>(top));

    if (!(options & etoOpaque) && m_state.BkMode != bkTransparent)
        m_dc.FillRect({ textLeft, textTop, RoundCoordinate(static_cast<double>(left + width)),
                        textTop + font->Metrics().Height },
                      m_state.BkColor);
    const std::optional<TRegion> clip = m_dc.ClipRegion();
    if (deviceBox && (options & etoClipped))
        m_dc.IntersectClipRect(*deviceBox);
    m_dc.SelectFont(font);
    m_dc.SetTextColor(m_state.TextColor);
    if (text.IsWide)
        m_dc.TextOutW(textLeft, textTop, text.Wide, advances);
    else
        m_dc.TextOut(textLeft, textTop, text.Codes, advances);
    m_dc.SetClipRegion(clip);
    if (updateCp && m_scaleX != 0)
        m_state.CurrentX += static_cast<double>(width) / m_scaleX;
}

// --- WMF records -------------------------------------------------------------------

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

void TMetafilePlayer::PlayWmf()
{
    const std::vector<uint8_t>& bytes = m_metafile.Bytes();
    size_t at = m_metafile.FirstRecordOffset();
    while (bytes.size() - at >= 6) {
        TRecordReader header(std::span<const uint8_t>(bytes).subspan(at, 6));
        const uint64_t size = static_cast<uint64_t>(header.U32(0)) * 2;
        const uint16_t function = header.U16(4);
        if (size < 6 || size > bytes.size() - at || function == 0)
            return;
        TRecordReader record(
            std::span<const uint8_t>(bytes).subspan(at, static_cast<size_t>(size)));
        PlayWmfRecord(function, record);
        at += static_cast<size_t>(size);
    }
}

// The points of a WMF record: count pairs of 16-bit x and y from at.
std::vector<double> WmfPoints(TRecordReader& r, uint64_t at, uint64_t count)
{
    if (!r.Has(at, count * 4))
        return {};
    std::vector<double> xy(static_cast<size_t>(count * 2));
    for (size_t i = 0; i < xy.size(); ++i)
        xy[i] = r.I16(at + 2 * i);
    return xy;
}

void TMetafilePlayer::PlayWmfRecord(uint16_t function, TRecordReader& r)
{
    TPlayState& s = m_state;
    // Parameters are 16-bit words from offset 6; points are stored y first.
    switch (function) {
    case metaSaveDc:
        SaveState();
        return;
    case metaRestoreDc:
        RestoreState(r.I16(6));
        return;
    case metaSetBkMode:
        s.BkMode = r.U16(6);
        return;
    case metaSetMapMode:
        s.MapMode = r.U16(6);
        return;
    case metaSetPolyFillMode:
        s.PolyFillMode = r.U16(6);
        return;
    case metaSetTextAlign:
        s.TextAlign = r.U16(6);
        return;
    case metaSetBkColor:
        s.BkColor = ColorOf(r.U32(6));
        return;
    case metaSetTextColor:
        s.TextColor = ColorOf(r.U32(6));
        return;
    case metaSetWindowOrg:
    case metaSetWindowExt: {
        const double y = r.I16(6);
        const double x = r.I16(8);
        if (!r.Ok())
            return;
        (function == metaSetWindowOrg ? s.WindowOrgX : s.WindowExtX) = x;
        (function == metaSetWindowOrg ? s.WindowOrgY : s.WindowExtY) = y;
        UpdateMapping();
        return;
    }
    case metaSetViewportOrg:
    case metaSetViewportExt:
        // The rectangle is the viewport (see UpdateMapping).
        return;
    case metaMoveTo:
    case metaLineTo: {
        const double y = r.I16(6);
        const double x = r.I16(8);
        if (!r.Ok())
            return;
        if (function == metaLineTo) {
            const double line[] = { s.CurrentX, s.CurrentY, x, y };
            DrawPolyline(line);
        }
        s.CurrentX = x;
        s.CurrentY = y;
        return;
    }
    case metaPolyline:
    case metaPolygon: {
        const std::vector<double> xy = WmfPoints(r, 8, static_cast<uint16_t>(r.I16(6)));
        if (!r.Ok() || xy.empty())
            return;
        if (function == metaPolyline)
            DrawPolyline(xy);
        else
            DrawPolygons({ xy });
        return;
    }
    case metaPolyPolygon: {
        const uint16_t count = r.U16(6);
        uint64_t at = 8 + 2 * static_cast<uint64_t>(count);
        std::vector<std::vector<double>> polygons;
        for (uint16_t i = 0; i < count && r.Ok(); ++i) {
            const uint16_t points = r.U16(8 + 2 * static_cast<uint64_t>(i));
            polygons.push_back(WmfPoints(r, at, points));
            if (points != 0 && polygons.back().empty())
                return;
            at += 4 * static_cast<uint64_t>(points);
        }
        if (r.Ok())
            DrawPolygons(polygons);
        return;
    }
    case metaRectangle:
    case metaEllipse: {
        const double bottom = r.I16(6);
        const double right = r.I16(8);
        const double top = r.I16(10);
        const double left = r.I16(12);
        if (!r.Ok())
            return;
        if (function == metaRectangle)
            DrawRectangle(left, top, right, bottom);
        else
            DrawEllipse(left, top, right, bottom);
        return;
    }
    case metaPatBlt: {
        const uint32_t rop = r.U32(6);
        const double height = r.I16(10);
        const double width = r.I16(12);
        const double y = r.I16(14);
        const double x = r.I16(16);
        if (r.Ok())
            PatternBlt(x, y, width, height, rop);
        return;
    }
    case metaTextOut:
    case metaExtTextOut:
        PlayWmfText(function, r);
        return;
    case metaStretchDib:
    case metaSetDibToDev:
    case metaDibBitBlt:
    case metaDibStretchBlt:
        PlayWmfDib(function, r);
        return;
    case metaCreatePenIndirect: {
        TGdiObject pen = NewObject(TGdiObject::TKind::Pen);
        const uint16_t style = r.U16(6);
        pen.Pen.Null = (style & 0x0F) == 5;
        pen.Pen.Width = r.I16(8);
        pen.Pen.Color = ColorOf(r.U32(12));
        AddWmfObject(pen);
        return;
    }
    case metaCreateBrushIndirect: {
        TGdiObject brush = NewObject(TGdiObject::TKind::Brush);
        const uint16_t style = r.U16(6);
        brush.Brush.Color = ColorOf(r.U32(8));
        // Pattern brushes need the pattern bitmap; they paint nothing here.
        brush.Brush.Null = style != 0 && style != 2;
        if (style == 2)
            brush.Brush.Hatch = std::min<int32_t>(r.U16(12), TDeviceContext::hsDiagonalCross);
        AddWmfObject(brush);
        return;
    }
    case metaCreateFontIndirect: {
        TGdiObject font = NewObject(TGdiObject::TKind::Font);
        TLogFont& f = font.Font;
        f.Height = r.I16(6);
        f.Width = std::abs(r.I16(8));
        f.Weight = r.I16(14);
        f.Italic = r.U8(16);
        f.Underline = r.U8(17);
        f.StrikeOut = r.U8(18);
        f.CharSet = r.U8(19);
        // The face name is Latin-1 text up to its terminating zero.
        std::u16string face;
        for (uint64_t at = 24; at < 24 + 32 && r.Has(at, 1); ++at) {
            const uint8_t c = r.U8(at);
            if (c == 0)
                break;
            face.push_back(c);
        }
        f.FaceName = WideToUtf8(face);
        AddWmfObject(font);
        return;
    }
    case metaCreatePalette:
    case metaCreatePatternBrush:
    case metaDibCreatePatternBrush:
    case metaCreateRegion:
        AddWmfObject(NewObject(TGdiObject::TKind::Other));
        return;
    case metaSelectObject: {
        const uint16_t index = r.U16(6);
        if (r.Ok() && index < m_objects.size())
            SelectObject(m_objects[index]);
        return;
    }
    case metaDeleteObject:
        if (r.Has(6, 2))
            DeleteObject(r.U16(6));
        return;
    default:
        return;
    }
}

void TMetafilePlayer::PlayWmfText(uint16_t function, TRecordReader& r)
{
    TTextRun text;
    double x = 0;
    double y = 0;
    uint32_t options = 0;
    std::optional<std::array<double, 4>> box;
    std::vector<int32_t> dx;
    if (function == metaTextOut) {
        const auto length = static_cast<uint16_t>(r.I16(6));
        const std::span<const uint8_t> codes = r.Bytes(8, length);
        const uint64_t after = 8 + (static_cast<uint64_t>(length) + 1) / 2 * 2;
        y = r.I16(after);
        x = r.I16(after + 2);
        text.Codes.assign(codes.begin(), codes.end());
    } else {
        y = r.I16(6);
        x = r.I16(8);
        const auto length = static_cast<uint16_t>(r.I16(10));
        options = r.U16(12);
        uint64_t at = 14;
        if (options & (etoOpaque | etoClipped)) {
            box = std::array<double, 4> { static_cast<double>(r.I16(14)),
                                          static_cast<double>(r.I16(16)),
                                          static_cast<double>(r.I16(18)),
                                          static_cast<double>(r.I16(20)) };
            at += 8;
        }
        const std::span<const uint8_t> codes = r.Bytes(at, length);
        text.Codes.assign(codes.begin(), codes.end());
        // The advances follow the text when the record has room for them.
        at += (static_cast<uint64_t>(length) + 1) / 2 * 2;
        if (r.Has(at, 2 * static_cast<uint64_t>(length))) {
            for (uint16_t i = 0; i < length; ++i)
                dx.push_back(r.I16(at + 2 * static_cast<uint64_t>(i)));
        }
    }
    if (r.Ok())
        DrawText(x, y, text, dx, options, box);
}

void TMetafilePlayer::PlayWmfDib(uint16_t function, TRecordReader& r)
{
    uint32_t rop = RopSrcCopy;
    uint16_t usage = 0;
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    uint64_t dibAt = 0;
    // The blits exist without a bitmap too (then they fill with the brush): their
    // record size tells, which is the record's function high byte plus 3 words.
    const bool withoutBitmap = r.Size() == 2 * ((static_cast<uint64_t>(function) >> 8) + 3);
    switch (function) {
    case metaStretchDib:
        rop = r.U32(6);
        usage = r.U16(10);
        sourceHeight = r.I16(12);
        sourceWidth = r.I16(14);
        sourceY = r.I16(16);
        sourceX = r.I16(18);
        height = r.I16(20);
        width = r.I16(22);
        y = r.I16(24);
        x = r.I16(26);
        dibAt = 28;
        break;
    case metaSetDibToDev: {
        usage = r.U16(6);
        const uint16_t scanCount = r.U16(8);
        const uint16_t startScan = r.U16(10);
        sourceY = r.I16(12);
        sourceX = r.I16(14);
        sourceHeight = r.I16(16);
        sourceWidth = r.I16(18);
        y = r.I16(20);
        x = r.I16(22);
        width = sourceWidth;
        height = sourceHeight;
        dibAt = 24;
        // Only whole bitmaps are drawn; bands of scan lines need the other bands.
        const std::optional<TDibLayout> dib = ReadDibLayout(r.Bytes(dibAt, r.Size() - dibAt), 0);
        if (startScan != 0 || !dib || scanCount < dib->Height)
            return;
        break;
    }
    case metaDibBitBlt:
    case metaDibStretchBlt: {
        // Without a bitmap a reserved word precedes the destination.
        const bool stretch = function == metaDibStretchBlt;
        rop = r.U32(6);
        uint64_t at = 10;
        if (stretch) {
            sourceHeight = r.I16(at);
            sourceWidth = r.I16(at + 2);
            at += 4;
        }
        sourceY = r.I16(at);
        sourceX = r.I16(at + 2);
        at += withoutBitmap ? 6 : 4;
        height = r.I16(at);
        width = r.I16(at + 2);
        y = r.I16(at + 4);
        x = r.I16(at + 6);
        dibAt = at + 8;
        if (!stretch) {
            sourceWidth = static_cast<int32_t>(width);
            sourceHeight = static_cast<int32_t>(height);
        }
        break;
    }
    default:
        return;
    }
    if (!r.Ok())
        return;
    if (withoutBitmap && (function == metaDibBitBlt || function == metaDibStretchBlt)) {
        PatternBlt(x, y, width, height, rop);
        return;
    }
    if (rop != RopSrcCopy)
        return;
    const std::span<const uint8_t> rest = r.Bytes(dibAt, r.Size() - dibAt);
    const std::optional<TDibLayout> dib = ReadDibLayout(rest, usage);
    if (!dib)
        return;
    DrawDib(x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, *dib,
            rest.subspan(dib->InfoSize));
}

// --- EMF records -------------------------------------------------------------------

enum : uint32_t
{
    emrPolyBezier = 2,
    emrPolygon = 3,
    emrPolyline = 4,
    emrPolyPolygon = 8,
    emrSetWindowExtEx = 9,
    emrSetWindowOrgEx = 10,
    emrSetViewportExtEx = 11,
    emrSetViewportOrgEx = 12,
    emrEof = 14,
    emrSetMapMode = 17,
    emrSetBkMode = 18,
    emrSetPolyFillMode = 19,
    emrSetTextAlign = 22,
    emrSetTextColor = 24,
    emrSetBkColor = 25,
    emrMoveToEx = 27,
    emrSaveDc = 33,
    emrRestoreDc = 34,
    emrSelectObject = 37,
    emrCreatePen = 38,
    emrCreateBrushIndirect = 39,
    emrDeleteObject = 40,
    emrEllipse = 42,
    emrRectangle = 43,
    emrCreatePalette = 49,
    emrLineTo = 54,
    emrBitBlt = 76,
    emrSetDiBitsToDevice = 80,
    emrStretchDiBits = 81,
    emrExtCreateFontIndirectW = 82,
    emrExtTextOutW = 84,
    emrPolyBezier16 = 85,
    emrPolygon16 = 86,
    emrPolyline16 = 87,
    emrPolyPolygon16 = 91,
    emrCreateMonoBrush = 93,
    emrCreateDibPatternBrushPt = 94,
    emrExtCreatePen = 95,
};

void TMetafilePlayer::PlayEmf()
{
    const std::vector<uint8_t>& bytes = m_metafile.Bytes();
    size_t at = 0;
    while (bytes.size() - at >= 8) {
        TRecordReader header(std::span<const uint8_t>(bytes).subspan(at, 8));
        const uint32_t type = header.U32(0);
        const uint32_t size = header.U32(4);
        if (size < 8 || size > bytes.size() - at || type == emrEof)
            return;
        TRecordReader record(std::span<const uint8_t>(bytes).subspan(at, size));
        PlayEmfRecord(type, record);
        at += size;
    }
}

void TMetafilePlayer::PlayEmfRecord(uint32_t type, TRecordReader& r)
{
    TPlayState& s = m_state;
    switch (type) {
    case emrSaveDc:
        SaveState();
        return;
    case emrRestoreDc:
        RestoreState(r.I32(8));
        return;
    case emrSetMapMode:
        if (r.Has(8, 4)) {
            s.MapMode = r.I32(8);
            UpdateMapping();
        }
        return;
    case emrSetBkMode:
        s.BkMode = r.U32(8);
        return;
    case emrSetPolyFillMode:
        s.PolyFillMode = r.U32(8);
        return;
    case emrSetTextAlign:
        s.TextAlign = r.U32(8);
        return;
    case emrSetTextColor:
        s.TextColor = ColorOf(r.U32(8));
        return;
    case emrSetBkColor:
        s.BkColor = ColorOf(r.U32(8));
        return;
    case emrSetWindowExtEx:
    case emrSetWindowOrgEx:
    case emrSetViewportExtEx:
    case emrSetViewportOrgEx: {
        const double x = r.I32(8);
        const double y = r.I32(12);
        if (!r.Ok())
            return;
        double* target[][2] = { { &s.WindowExtX, &s.WindowExtY },
                                { &s.WindowOrgX, &s.WindowOrgY },
                                { &s.ViewportExtX, &s.ViewportExtY },
                                { &s.ViewportOrgX, &s.ViewportOrgY } };
        *target[type - emrSetWindowExtEx][0] = x;
        *target[type - emrSetWindowExtEx][1] = y;
        UpdateMapping();
        return;
    }
    case emrMoveToEx:
    case emrLineTo: {
        const double x = r.I32(8);
        const double y = r.I32(12);
        if (!r.Ok())
            return;
        if (type == emrLineTo) {
            const double line[] = { s.CurrentX, s.CurrentY, x, y };
            DrawPolyline(line);
        }
        s.CurrentX = x;
        s.CurrentY = y;
        return;
    }
    case emrRectangle:
    case emrEllipse: {
        const double left = r.I32(8);
        const double top = r.I32(12);
        const double right = r.I32(16);
        const double bottom = r.I32(20);
        if (!r.Ok())
            return;
        if (type == emrRectangle)
            DrawRectangle(left, top, right, bottom);
        else
            DrawEllipse(left, top, right, bottom);
        return;
    }
    case emrPolyBezier:
    case emrPolygon:
    case emrPolyline:
    case emrPolyPolygon:
    case emrPolyBezier16:
    case emrPolygon16:
    case emrPolyline16:
    case emrPolyPolygon16:
        PlayEmfPoly(type, r);
        return;
    case emrBitBlt:
    case emrSetDiBitsToDevice:
    case emrStretchDiBits:
        PlayEmfDib(type, r);
        return;
    case emrExtTextOutW:
        PlayEmfText(r);
        return;
    case emrCreatePen: {
        TGdiObject pen = NewObject(TGdiObject::TKind::Pen);
        pen.Pen.Null = (r.U32(12) & 0x0F) == 5;
        pen.Pen.Width = r.I32(16);
        pen.Pen.Color = ColorOf(r.U32(24));
        if (r.Ok())
            StoreObject(r.U32(8), pen);
        return;
    }
    case emrExtCreatePen: {
        TGdiObject pen = NewObject(TGdiObject::TKind::Pen);
        const uint32_t style = r.U32(28);
        pen.Pen.Null = (style & 0x0F) == 5 || r.U32(36) == 1;
        pen.Pen.Cosmetic = (style & 0x000F0000) == 0;
        pen.Pen.Width = static_cast<int32_t>(std::min<uint32_t>(r.U32(32), 1 << 24));
        pen.Pen.Color = ColorOf(r.U32(40));
        if (r.Ok())
            StoreObject(r.U32(8), pen);
        return;
    }
    case emrCreateBrushIndirect: {
        TGdiObject brush = NewObject(TGdiObject::TKind::Brush);
        const uint32_t style = r.U32(12);
        brush.Brush.Color = ColorOf(r.U32(16));
        brush.Brush.Null = style != 0 && style != 2;
        if (style == 2)
            brush.Brush.Hatch = static_cast<int32_t>(
                std::min<uint32_t>(r.U32(20), TDeviceContext::hsDiagonalCross));
        if (r.Ok())
            StoreObject(r.U32(8), brush);
        return;
    }
    case emrExtCreateFontIndirectW: {
        TGdiObject font = NewObject(TGdiObject::TKind::Font);
        TLogFont& f = font.Font;
        f.Height = std::clamp(r.I32(12), -(1 << 24), 1 << 24);
        f.Width = std::clamp(r.I32(16), 0, 1 << 24);
        f.Weight = std::clamp(r.I32(28), 0, 1000);
        f.Italic = r.U8(32);
        f.Underline = r.U8(33);
        f.StrikeOut = r.U8(34);
        f.CharSet = r.U8(35);
        std::u16string face;
        for (uint64_t at = 40; at < 40 + 64 && r.Has(at, 2); at += 2) {
            const char16_t c = r.U16(at);
            if (c == 0)
                break;
            face.push_back(c);
        }
        f.FaceName = WideToUtf8(face);
        if (r.Ok())
            StoreObject(r.U32(8), font);
        return;
    }
    case emrCreatePalette:
    case emrCreateMonoBrush:
    case emrCreateDibPatternBrushPt:
        if (r.Has(8, 4))
            StoreObject(r.U32(8), NewObject(TGdiObject::TKind::Other));
        return;
    case emrSelectObject: {
        const uint32_t index = r.U32(8);
        if (!r.Ok())
            return;
        if (index & 0x80000000)
            SelectStockObject(index & 0x7FFFFFFF);
        else if (index < m_objects.size())
            SelectObject(m_objects[index]);
        return;
    }
    case emrDeleteObject:
        if (r.Has(8, 4))
            DeleteObject(r.U32(8));
        return;
    default:
        return;
    }
}

// A cubic Bézier from p0 through the control points to p3, as straight pieces.
void FlattenBezier(std::vector<double>& xy, const double* p)
{
    constexpr int Pieces = 16;
    for (int i = 1; i <= Pieces; ++i) {
        const double t = static_cast<double>(i) / Pieces;
        const double u = 1 - t;
        const double a = u * u * u;
        const double b = 3 * u * u * t;
        const double c = 3 * u * t * t;
        const double d = t * t * t;
        xy.push_back(a * p[0] + b * p[2] + c * p[4] + d * p[6]);
        xy.push_back(a * p[1] + b * p[3] + c * p[5] + d * p[7]);
    }
}

// Polylines, polygons and Béziers of 32-bit points (or 16-bit ones in the "16" records)
// after the 16-byte bounds.
void TMetafilePlayer::PlayEmfPoly(uint32_t type, TRecordReader& r)
{
    const bool small = type >= emrPolyBezier16;
    const uint64_t pointSize = small ? 4 : 8;
    auto readPoints = [&](uint64_t at, uint64_t count) {
        std::vector<double> xy;
        if (!r.Has(at, count * pointSize))
            return xy;
        xy.resize(static_cast<size_t>(count * 2));
        for (size_t i = 0; i < xy.size(); ++i)
            xy[i] = small ? r.I16(at + 2 * i) : r.I32(at + 4 * i);
        return xy;
    };
    if (type == emrPolyPolygon || type == emrPolyPolygon16) {
        const uint32_t polygonCount = r.U32(24);
        const uint32_t totalPoints = r.U32(28);
        if (!r.Has(32, 4 * static_cast<uint64_t>(polygonCount)))
            return;
        uint64_t at = 32 + 4 * static_cast<uint64_t>(polygonCount);
        uint64_t used = 0;
        std::vector<std::vector<double>> polygons;
        for (uint32_t i = 0; i < polygonCount; ++i) {
            const uint32_t count = r.U32(32 + 4 * static_cast<uint64_t>(i));
            used += count;
            if (used > totalPoints)
                return;
            polygons.push_back(readPoints(at, count));
            if (count != 0 && polygons.back().empty())
                return;
            at += count * pointSize;
        }
        DrawPolygons(polygons);
        return;
    }
    const uint32_t count = r.U32(24);
    std::vector<double> xy = readPoints(28, count);
    if (!r.Ok() || xy.empty())
        return;
    if (type == emrPolyBezier || type == emrPolyBezier16) {
        if (count < 4 || (count - 1) % 3 != 0)
            return;
        std::vector<double> curve { xy[0], xy[1] };
        for (size_t i = 0; i + 7 < xy.size(); i += 6)
            FlattenBezier(curve, &xy[i]);
        DrawPolyline(curve);
    } else if (type == emrPolyline || type == emrPolyline16) {
        DrawPolyline(xy);
    } else {
        DrawPolygons({ xy });
    }
}

void TMetafilePlayer::PlayEmfDib(uint32_t type, TRecordReader& r)
{
    const double x = r.I32(24);
    const double y = r.I32(28);
    double width = 0;
    double height = 0;
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    uint32_t rop = RopSrcCopy;
    uint64_t offsets = 0; // where the four bitmap offsets and sizes start
    uint32_t usage = 0;
    if (type == emrBitBlt) {
        width = sourceWidth = r.I32(32);
        height = sourceHeight = r.I32(36);
        rop = r.U32(40);
        sourceX = r.I32(44);
        sourceY = r.I32(48);
        usage = r.U32(80);
        offsets = 84;
    } else {
        sourceX = r.I32(32);
        sourceY = r.I32(36);
        sourceWidth = r.I32(40);
        sourceHeight = r.I32(44);
        offsets = 48;
        usage = r.U32(64);
        if (type == emrStretchDiBits) {
            rop = r.U32(68);
            width = r.I32(72);
            height = r.I32(76);
        } else {
            width = sourceWidth;
            height = sourceHeight;
        }
    }
    const uint32_t infoOffset = r.U32(offsets);
    const uint32_t infoSize = r.U32(offsets + 4);
    const uint32_t bitsOffset = r.U32(offsets + 8);
    const uint32_t bitsSize = r.U32(offsets + 12);
    if (!r.Ok())
        return;
    if (type == emrBitBlt && infoSize == 0) {
        PatternBlt(x, y, width, height, rop);
        return;
    }
    if (rop != RopSrcCopy)
        return;
    const std::span<const uint8_t> info = r.Bytes(infoOffset, infoSize);
    const std::span<const uint8_t> bits = r.Bytes(bitsOffset, bitsSize);
    if (!r.Ok())
        return;
    const std::optional<TDibLayout> dib = ReadDibLayout(info, usage);
    if (!dib)
        return;
    if (type == emrSetDiBitsToDevice) {
        // Only whole bitmaps are drawn; bands of scan lines need the other bands.
        const uint32_t startScan = r.U32(68);
        const uint32_t scans = r.U32(72);
        if (startScan != 0 || scans < static_cast<uint32_t>(dib->Height))
            return;
    }
    DrawDib(x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, *dib, bits);
}

void TMetafilePlayer::PlayEmfText(TRecordReader& r)
{
    const double x = r.I32(36);
    const double y = r.I32(40);
    const uint32_t length = r.U32(44);
    const uint32_t textOffset = r.U32(48);
    const uint32_t options = r.U32(52);
    const std::array<double, 4> box { static_cast<double>(r.I32(56)),
                                      static_cast<double>(r.I32(60)),
                                      static_cast<double>(r.I32(64)),
                                      static_cast<double>(r.I32(68)) };
    const uint32_t dxOffset = r.U32(72);
    const std::span<const uint8_t> chars = r.Bytes(textOffset, 2 * static_cast<uint64_t>(length));
    if (!r.Ok())
        return;
    TTextRun text;
    text.IsWide = true;
    text.Wide.resize(length);
    for (uint32_t i = 0; i < length; ++i)
        text.Wide[i] = static_cast<char16_t>(GetLE16(&chars[2 * i]));
    // With ETO_PDY the advances come in x, y pairs; only the x ones place characters.
    const uint64_t stride = (options & etoPdy) ? 8 : 4;
    std::vector<int32_t> dx;
    if (dxOffset != 0 && r.Has(dxOffset, stride * length)) {
        dx.resize(length);
        for (uint32_t i = 0; i < length; ++i)
            dx[i] = std::clamp(r.I32(dxOffset + stride * i), -(1 << 24), 1 << 24);
    }
    const bool hasBox = box[0] < box[2] && box[1] < box[3];
    DrawText(x, y, text, dx, options, hasBox ? std::optional(box) : std::nullopt);
}

} // namespace

void PlayMetafile(const TMetafile& metafile, TDeviceContext& dc, const TPixelRect& rect)
{
    TMetafilePlayer(metafile, dc, rect).Play();
}

void MetafileToBitmap(const TMetafile& metafile, TBitmap& bitmap, int32_t width, int32_t height)
{
    bitmap = TBitmap();
    if (width == 0) {
        width = std::max(metafile.Width(), 1);
        height = std::max(metafile.Height(), 1);
    }
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > TBitmap::MaxPixels)
        return;
    TServiceBitmap canvas;
    canvas.Allocate(width, height);
    if (canvas.Width() != width || canvas.Height() != height)
        return;
    canvas.FillRect({ 0, 0, width, height }, 0xFFFFFF);
    {
        TDeviceContext dc(canvas);
        PlayMetafile(metafile, dc, { 0, 0, width, height });
        dc.Flush();
    }
    if (!bitmap.SetSize(width, height, TPixelFormat::pf24bit))
        return;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        const uint32_t* pixels = canvas.Bits() + static_cast<size_t>(y) * width;
        for (int32_t x = 0; x < width; ++x) {
            PutBGR(row + 3 * static_cast<size_t>(x), pixels[x]);
        }
    }
    PackBitmapColors(bitmap);
}

namespace {

// The bitmap as a bottom-up DIB (BITMAPINFOHEADER, colour table, rows): palette depths
// with their palettes, everything else 24-bit, the transparent colour made white.
std::vector<uint8_t> MakeDib(const TBitmap& source)
{
    TBitmap bitmap = source;
    const bool palette = bitmap.PixelFormat() == TPixelFormat::pf1bit ||
                         bitmap.PixelFormat() == TPixelFormat::pf4bit ||
                         bitmap.PixelFormat() == TPixelFormat::pf8bit;
    if (!palette)
        bitmap.ConvertTo(TPixelFormat::pf24bit);
    const int32_t bits = bitmap.BitsPerPixel();
    std::vector<uint32_t> colors;
    if (palette) {
        colors.assign(size_t(1) << bits, 0);
        std::copy_n(bitmap.Palette.begin(), std::min(bitmap.Palette.size(), colors.size()),
                    colors.begin());
        if (bitmap.Transparent)
            std::replace(colors.begin(), colors.end(), bitmap.TransparentColor, 0xFFFFFFu);
    } else if (bitmap.Transparent) {
        for (int32_t y = 0; y < bitmap.Height(); ++y) {
            for (int32_t x = 0; x < bitmap.Width(); ++x) {
                if (bitmap.Pixel(x, y) == (bitmap.TransparentColor & 0xFFFFFF))
                    bitmap.SetPixel(x, y, 0xFFFFFF);
            }
        }
    }
    const auto rowBytes = static_cast<size_t>(bitmap.RowBytes());
    std::vector<uint8_t> dib;
    dib.reserve(40 + 4 * colors.size() + rowBytes * static_cast<size_t>(bitmap.Height()));
    PutLE32(dib, 40);
    PutLE32(dib, static_cast<uint32_t>(bitmap.Width()));
    PutLE32(dib, static_cast<uint32_t>(bitmap.Height()));
    PutLE16(dib, 1);
    PutLE16(dib, static_cast<uint32_t>(bits));
    PutLE32(dib, 0); // BI_RGB
    PutLE32(dib, static_cast<uint32_t>(rowBytes * static_cast<size_t>(bitmap.Height())));
    PutLE32(dib, 3780); // 96 per inch, in pixels per metre
    PutLE32(dib, 3780);
    PutLE32(dib, static_cast<uint32_t>(colors.size()));
    PutLE32(dib, 0);
    for (const uint32_t color : colors)
        PutLE32(dib, color & 0xFFFFFF);
    for (int32_t y = bitmap.Height() - 1; y >= 0; --y) {
        const uint8_t* row = bitmap.ScanLine(y);
        dib.insert(dib.end(), row, row + rowBytes);
    }
    return dib;
}

} // namespace

TMetafile BitmapToMetafile(const TBitmap& bitmap)
{
    TMetafile metafile;
    // The record gives sizes in 16 bits.
    if (bitmap.Empty() || bitmap.Width() > 0x7FFF || bitmap.Height() > 0x7FFF)
        return metafile;
    const auto width = static_cast<uint16_t>(bitmap.Width());
    const auto height = static_cast<uint16_t>(bitmap.Height());
    const std::vector<uint8_t> dib = MakeDib(bitmap);
    if ((dib.size() + 28) / 2 > std::numeric_limits<uint32_t>::max() / 2)
        return metafile;

    std::vector<uint8_t> out;
    // Placeable header: the bounding box at 96 units per inch and its checksum.
    PutLE32(out, 0x9AC6CDD7);
    PutLE16(out, 0);
    PutLE16(out, 0);
    PutLE16(out, 0);
    PutLE16(out, width);
    PutLE16(out, height);
    PutLE16(out, 96);
    PutLE32(out, 0);
    uint16_t checksum = 0;
    for (size_t i = 0; i < out.size(); i += 2)
        checksum ^= GetLE16(&out[i]);
    PutLE16(out, checksum);

    const auto stretchWords = static_cast<uint32_t>((28 + dib.size() + 1) / 2);
    const uint32_t totalWords = 9 + 5 + 5 + stretchWords + 3;
    PutLE16(out, 1);      // in memory
    PutLE16(out, 9);      // header words
    PutLE16(out, 0x0300); // version
    PutLE32(out, totalWords);
    PutLE16(out, 0); // objects
    PutLE32(out, stretchWords);
    PutLE16(out, 0);

    auto record = [&](uint32_t words, uint16_t function) {
        PutLE32(out, words);
        PutLE16(out, function);
    };
    record(5, metaSetWindowOrg);
    PutLE16(out, 0);
    PutLE16(out, 0);
    record(5, metaSetWindowExt);
    PutLE16(out, height);
    PutLE16(out, width);
    record(stretchWords, metaStretchDib);
    PutLE32(out, RopSrcCopy);
    PutLE16(out, 0); // RGB colour table
    for (const uint16_t value :
         { height, width, uint16_t(0), uint16_t(0), height, width, uint16_t(0), uint16_t(0) })
        PutLE16(out, value);
    out.insert(out.end(), dib.begin(), dib.end());
    if (dib.size() % 2 != 0)
        out.push_back(0);
    record(3, 0); // end of file

    TMemoryStream stream(out);
    try {
        metafile.LoadFromStream(stream);
    } catch (const EAbort&) {
        return TMetafile();
    }
    return metafile;
}
