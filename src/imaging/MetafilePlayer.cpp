/*
 * Replays WMF and EMF records onto a device context within a pixel rectangle. TMetafilePlayer
 * keeps a play state: window and viewport, map mode, pen, brush, font, current position and text
 * settings. It also holds a table of created objects and a stack of saved states. UpdateMapping
 * turns the state into the scale and offset fields used to map logical coordinates, and it is
 * rerun whenever that state is replaced. Play saves the context's clip, text colour and font,
 * clips to the rectangle, resets the state, runs the WMF or EMF record loop, then restores the
 * three. Drawing methods map coordinates, build a style from pen and brush, and pass shapes,
 * bitmaps and text to the context; fonts come from a small cache keyed on the scaled request.
 */
#include "imaging/MetafilePlayer.h"

#include "imaging/MetafileBitmaps.h"
#include "imaging/MetafilePlayerInternal.h"
#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace MetafilePlayback {

namespace {

// SaveDC records nest at most this deep; deeper ones are ignored.
constexpr size_t MaxSavedStates = 1024;
// Object tables hold at most this many slots (WMF counts them in 16 bits).
constexpr size_t MaxObjects = 65536;
// The largest font, in device pixels, a metafile may ask for.
constexpr int32_t MaxFontPixels = 4096;
// How many times wider or narrower than its own proportions a font may be drawn: far
// beyond what pictures use, and well within what the font engine can render.
constexpr int32_t MaxFontStretch = 8;
// Fonts kept for reuse; a picture asking for ever new sizes recreates the oldest.
constexpr size_t MaxCachedFonts = 64;

} // namespace

void TMetafilePlayer::Play()
{
    if (m_metafile.Empty() || m_rect.IsEmpty() || !m_dc.CanDraw())
        return;
    const std::optional<TRegion> oldClip = m_dc.ClipRegion();
    const int32_t oldTextColor = m_dc.TextColor();
    // SelectFont returns the previous font. Selecting nullptr and then putting that font straight
    // back captures it for restoring after playback.
    std::shared_ptr<TPlatformFont> oldFont = m_dc.SelectFont(nullptr);
    m_dc.SelectFont(oldFont);
    // Records can draw only inside the rectangle; the previous clip is restored once playback
    // ends.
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
        // A zero frame extent falls back to the rectangle's size, which gives a scale of 1 on that
        // axis.
        m_state.WindowExtX = frame.Width != 0 ? frame.Width : m_rect.Width();
        m_state.WindowExtY = frame.Height != 0 ? frame.Height : m_rect.Height();
        // The table has at least one slot, and more when the metafile declares more objects.
        m_objects.resize(std::max<size_t>(m_metafile.WmfObjectCount(), 1));
    } else {
        // An EMF's declared handle count is clamped to between 1 and MaxObjects slots.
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
        // For example, a rectangle 200 wide with window extent 1000 gives scale 0.2; a window
        // origin of 500 then gives offset Left - 100.
        m_scaleX = m_rect.Width() / nonZero(s.WindowExtX);
        m_scaleY = m_rect.Height() / nonZero(s.WindowExtY);
        m_offsetX = m_rect.Left - s.WindowOrgX * m_scaleX;
        m_offsetY = m_rect.Top - s.WindowOrgY * m_scaleY;
        return;
    }
    const TMetafile::TEmfHeader& h = m_metafile.EmfHeader();
    const bool knownDevice = h.DevicePixelsX > 0 && h.DevicePixelsY > 0 &&
                             h.DeviceMillimetresX > 0 && h.DeviceMillimetresY > 0;
    // Without usable device sizes, 96 pixels per inch is assumed, about 3.78 pixels per mm.
    const double pixelsPerMmX =
        knownDevice ? static_cast<double>(h.DevicePixelsX) / h.DeviceMillimetresX : 96 / 25.4;
    const double pixelsPerMmY =
        knownDevice ? static_cast<double>(h.DevicePixelsY) / h.DeviceMillimetresY : 96 / 25.4;

    // Logical units to reference pixels.
    double sx = 1;
    double sy = 1;
    double unitMm = 0;
    // Fixed modes give the size of one logical unit in mm. For example, 0.01 mm at 3.78 pixels per
    // mm is 0.0378 reference pixels per unit. Unlisted modes keep 1:1.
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
        // In isotropic mode, both axes take the smaller magnitude, each keeping its own sign.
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
    // The viewport origin, less the scaled window origin, gives the position in reference pixels.
    // That position is moved relative to the frame's corner and scaled onto the rectangle.
    m_offsetX = m_rect.Left + ((s.ViewportOrgX - s.WindowOrgX * sx) - frameLeft) * fx;
    m_offsetY = m_rect.Top + ((s.ViewportOrgY - s.WindowOrgY * sy) - frameTop) * fy;
}

int32_t TMetafilePlayer::PenPixels() const
{
    // Cosmetic pens and pens of zero or negative width are 1 pixel wide.
    if (m_state.Pen.Cosmetic || m_state.Pen.Width <= 0)
        return 1;
    // For example, a width of 10 at scale 0.2 is 2 pixels; results are kept between 1 and 4096.
    return std::clamp(RoundCoordinate(m_state.Pen.Width * std::abs(m_scaleX)), 1, 1 << 12);
}

TDeviceContext::TShapeStyle TMetafilePlayer::ShapeStyle() const
{
    TDeviceContext::TShapeStyle style;
    // A null pen or brush leaves that part of the style at its default.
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
    // Indices at or beyond MaxObjects are dropped; below that, the table grows to fit.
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
    // With no free slot, find_if returns end, so the index equals the size and StoreObject appends
    // a slot.
    StoreObject(static_cast<size_t>(free - m_objects.begin()), std::move(object));
}

void TMetafilePlayer::SelectObject(const TGdiObject& object)
{
    // Kinds other than pen, brush and font leave the state unchanged.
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
    // Indices 0 to 4 are brushes from white to black and 18 is a white brush. 5 is a null brush, 6
    // to 8 are white, black and null pens, and 19 is a default pen. 10 to 17 are a default font.
    // Any other index leaves a default object, which SelectObject ignores.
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
    // Out-of-range indices are ignored; otherwise the slot is reset to a default-constructed
    // object.
    if (index < m_objects.size())
        m_objects[index] = {};
}

void TMetafilePlayer::SaveState()
{
    // Saves beyond MaxSavedStates are not recorded.
    if (m_saved.size() < MaxSavedStates)
        m_saved.push_back(m_state);
}

// A negative level counts back from the latest save; a positive one names the level
// SaveDC returned.
void TMetafilePlayer::RestoreState(int32_t which)
{
    const auto depth = static_cast<int64_t>(m_saved.size());
    // For example, with 3 saves, which = -1 gives target 2, the latest save, and the stack shrinks
    // to 2. which = 1 gives target 0, which restores the first save and discards all three.
    const int64_t target = which < 0 ? depth + which : static_cast<int64_t>(which) - 1;
    if (which == 0 || target < 0 || target >= depth)
        return;
    m_state = m_saved[static_cast<size_t>(target)];
    m_saved.resize(static_cast<size_t>(target));
    UpdateMapping();
}

// --- Drawing ---------------------------------------------------------------------

void TMetafilePlayer::MoveTo(double x, double y, TDrawLine drawLine)
{
    // The line runs from the old current position to the new one, which then becomes current.
    if (drawLine == TDrawLine::Yes) {
        const double line[] = { m_state.CurrentX, m_state.CurrentY, x, y };
        DrawPolyline(line);
    }
    m_state.CurrentX = x;
    m_state.CurrentY = y;
}

void TMetafilePlayer::DrawPolyline(std::span<const double> xy)
{
    // Fewer than two points draw nothing; a trailing odd value is ignored.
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
    // For example, a box from 10 to 20 gets corners at 10 and 19.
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
    // Unlike DrawRectangle, the fill covers the full box edges, and the style has no pen.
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
    // For example, in a bottom-up DIB of height 100, sourceY 10 and sourceHeight 20 give top = 100
    // - 10 - 20 = 70, so rows 70 to 89 from the top.
    const int64_t top = dib.TopDown ? static_cast<int64_t>(sourceY)
                                    : static_cast<int64_t>(dib.Height) - sourceY - sourceHeight;
    // The part of the source that exists, and the destination shrunk to match it.
    const int64_t left = std::max<int64_t>(sourceX, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(sourceX) + sourceWidth, dib.Width);
    const int64_t partTop = std::max<int64_t>(top, 0);
    const int64_t partBottom = std::min<int64_t>(top + sourceHeight, dib.Height);
    if (left >= right || partTop >= partBottom)
        return;
    // For example, sourceX -5, sourceWidth 20 and width 40 give unitX 2 and left 0, so the
    // destination starts at x + 10.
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
    // The whole DIB is decoded and then cropped only when the visible part is smaller.
    if (left != 0 || partTop != 0 || right != dib.Width || partBottom != dib.Height)
        bitmap = CropBitmap(bitmap, static_cast<int32_t>(left), static_cast<int32_t>(partTop),
                            static_cast<int32_t>(right - left),
                            static_cast<int32_t>(partBottom - partTop));
    m_dc.DrawBitmap(box, bitmap);
}

namespace {

bool SameFontRequest(const TLogFont& a, const TLogFont& b)
{
    // Every field that affects the created font is part of the cache key.
    return a.Height == b.Height && a.Width == b.Width && a.Weight == b.Weight &&
           a.Italic == b.Italic && a.Underline == b.Underline && a.StrikeOut == b.StrikeOut &&
           a.CharSet == b.CharSet && a.FaceName == b.FaceName;
}

} // namespace

// The selected font at the size the mapping gives its logical height. A width asking for
// glyphs stretched beyond MaxFontStretch times the face's own average width is bounded.
std::shared_ptr<TPlatformFont> TMetafilePlayer::CurrentFont()
{
    TLogFont request = m_state.Font;
    // The height keeps its sign and is scaled by the vertical magnitude; the width is scaled
    // horizontally and cannot go below 0.
    request.Height = std::clamp(RoundCoordinate(request.Height * std::abs(m_scaleY)),
                                -MaxFontPixels, MaxFontPixels);
    request.Width =
        std::clamp(RoundCoordinate(request.Width * std::abs(m_scaleX)), 0, MaxFontPixels);
    // A nonzero logical height that rounds to 0 becomes 1 pixel with its sign.
    if (m_state.Font.Height != 0 && request.Height == 0)
        request.Height = m_state.Font.Height < 0 ? -1 : 1;
    if (request.Width == 0)
        return CachedFont(request);
    TLogFont natural = request;
    natural.Width = 0;
    const std::shared_ptr<TPlatformFont> naturalFont = CachedFont(natural);
    if (!naturalFont)
        return nullptr;
    const int32_t average = std::max(1, naturalFont->Metrics().AveCharWidth);
    // The face's natural average width bounds the requested width. For example, an average of 7
    // gives a range of 1 (7 / 8 rounds down to 0) to 56.
    request.Width = std::clamp(request.Width, std::max(1, average / MaxFontStretch),
                               std::min(average * MaxFontStretch, MaxFontPixels));
    return CachedFont(request);
}

std::shared_ptr<TPlatformFont> TMetafilePlayer::CachedFont(const TLogFont& request)
{
    // Lookup is a linear search; when the cache is full, the first and oldest entry is evicted.
    for (const TCachedFont& cached : m_fonts) {
        if (SameFontRequest(cached.Request, request))
            return cached.Font;
    }
    std::shared_ptr<TPlatformFont> font = CreateFontIndirect(request);
    if (m_fonts.size() >= MaxCachedFonts)
        m_fonts.erase(m_fonts.begin());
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
        // The opaque box is filled even when no text follows.
        if (options & etoOpaque)
            m_dc.FillRect(*deviceBox, m_state.BkColor);
    }
    // Text given as glyph indices is not drawn.
    if (text.Length() == 0 || (options & etoGlyphIndex))
        return;
    std::shared_ptr<TPlatformFont> font = CurrentFont();
    if (!font)
        return;

    // With update-CP alignment, the current position replaces x and y, and CurrentX is advanced at
    // the end.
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
            // For example, at scale 0.16 with dx entries of 10, positions 1.6, 3.2 and 4.8 become
            // 2, 3 and 5. The advances 2, 1, 2 end at 5, where rounding each 1.6 alone would reach
            // 6.
            const int32_t from = RoundCoordinate(MapX(logicalX));
            logicalX += dx[i];
            advances[i] = RoundCoordinate(MapX(logicalX)) - from;
        } else if (text.IsWide) {
            // A character beyond the first plane is measured whole at its first unit, as
            // it is drawn; the second unit adds nothing.
            char32_t c = text.Wide[i];
            // A trailing unit gets width 0 only when its lead unit had no dx entry and was
            // therefore measured as the whole character.
            const bool secondOfPair = c >= 0xDC00 && c < 0xE000 && i > 0 && i - 1 >= dx.size() &&
                                      text.Wide[i - 1] >= 0xD800 && text.Wide[i - 1] < 0xDC00;
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.Wide.size() &&
                text.Wide[i + 1] >= 0xDC00 && text.Wide[i + 1] < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (text.Wide[i + 1] - 0xDC00);
            advances[i] = secondOfPair ? 0 : font->GetCharWidthW(c);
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

    // Without an opaque box and in opaque background mode, the background behind the text is
    // filled, one font height tall.
    if (!(options & etoOpaque) && m_state.BkMode != bkTransparent)
        m_dc.FillRect({ textLeft, textTop, RoundCoordinate(static_cast<double>(left + width)),
                        textTop + font->Metrics().Height },
                      m_state.BkColor);
    // The clip is saved so that clipping to the box applies only to this text.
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
    // The pixel width is converted back to logical units.
    if (updateCp && m_scaleX != 0)
        m_state.CurrentX += static_cast<double>(width) / m_scaleX;
}

} // namespace MetafilePlayback

void PlayMetafile(const TMetafile& metafile, TDeviceContext& dc, const TPixelRect& rect)
{
    // A temporary player holds the per-playback state, so each call starts fresh.
    MetafilePlayback::TMetafilePlayer(metafile, dc, rect).Play();
}
