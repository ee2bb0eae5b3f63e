/*
 * Plays enhanced metafiles. PlayEmf walks the records by their stored size and hands each one to
 * PlayEmfRecord. PlayEmfRecord either changes the drawing state in m_state (modes, colours, window
 * and viewport, followed by UpdateMapping), fills the object table, or calls a drawing helper.
 * Polygons, device-independent bitmaps and text records each have their own parser. Record fields
 * sit at fixed offsets after the 8-byte type and size; the fields are read first, and a record is
 * used only when r.Ok() or r.Has confirms them afterwards.
 */
#include "foundation/CodePages.h"
#include "foundation/ByteOrder.h"
#include "imaging/MetafileBitmaps.h"
#include "imaging/MetafilePlayerInternal.h"
#include "imaging/MetafileRecordReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The records of enhanced metafiles (EMF): 32-bit parameters after each record's type
// and size, objects in the slots the records name.
namespace MetafilePlayback {

namespace {

// EMF record type numbers; record types not listed here fall to the default case and are skipped.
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

} // namespace

void TMetafilePlayer::PlayEmf()
{
    const std::vector<uint8_t>& bytes = m_metafile.Bytes();
    size_t at = 0;
    // At least 8 bytes are needed for the type and size. For example, with 100 bytes and at = 96,
    // only 4 remain and playback ends.
    while (bytes.size() - at >= 8) {
        TRecordReader header(std::span<const uint8_t>(bytes).subspan(at, 8));
        const uint32_t type = header.U32(0);
        const uint32_t size = header.U32(4);
        // A size below 8 would not move past the header (0 would loop forever), and a size past
        // the end would read outside the file, so either ends playback, as does the end-of-file
        // record.
        if (size < 8 || size > bytes.size() - at || type == emrEof)
            return;
        // The reader sees only this record's bytes, so its offsets are relative to the record's
        // start.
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
        // Rows follow the order of record types 9 ... 12, so type - emrSetWindowExtEx selects the
        // row. For example, type 11 sets the viewport extent.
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
        // MoveToEx only sets the current position; LineTo also draws to it.
        MoveTo(x, y, type == emrLineTo ? TDrawLine::Yes : TDrawLine::No);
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
        // Low style nibble 5 is the null pen style; the width is the x of the point at offset 16
        // and the colour is at offset 24.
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
        // A null style or brush style 1 (the null brush) makes the pen draw nothing.
        pen.Pen.Null = (style & 0x0F) == 5 || r.U32(36) == 1;
        // Bits 16 ... 19 of the style hold the pen type; zero means a cosmetic pen.
        pen.Pen.Cosmetic = (style & 0x000F0000) == 0;
        // Capped at 2^24 so that the unsigned width stays a positive int32.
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
        // Only style 0 (solid) and 2 (hatched) draw; every other brush style is played as a null
        // brush.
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
        // The log-font fields start at offset 12; the clamps keep sizes and weight within bounds
        // later arithmetic can take.
        f.Height = std::clamp(r.I32(12), -(1 << 24), 1 << 24);
        f.Width = std::clamp(r.I32(16), 0, 1 << 24);
        f.Weight = std::clamp(r.I32(28), 0, 1000);
        f.Italic = r.U8(32);
        f.Underline = r.U8(33);
        f.StrikeOut = r.U8(34);
        f.CharSet = r.U8(35);
        std::u16string face;
        // The face name is at most 32 UTF-16 units from offset 40; it stops at a zero unit or the
        // record's end.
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
        // Only the slot is taken, as an Other object, so later selects and deletes of that number
        // find something; the contents are not read.
        if (r.Has(8, 4))
            StoreObject(r.U32(8), NewObject(TGdiObject::TKind::Other));
        return;
    case emrSelectObject: {
        const uint32_t index = r.U32(8);
        if (!r.Ok())
            return;
        // The high bit marks a stock object number; other numbers outside the table are ignored.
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

namespace {

// A cubic Bézier from p0 through the control points to p3, as straight pieces.
void FlattenBezier(std::vector<double>& xy, const double* p)
{
    // 16 pieces per segment; points are pushed for t = 1/16 ... 1, so the start point, already in
    // the list, is not repeated.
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

} // namespace

// Polylines, polygons and Béziers of 32-bit points (or 16-bit ones in the "16" records)
// after the 16-byte bounds.
void TMetafilePlayer::PlayEmfPoly(uint32_t type, TRecordReader& r)
{
    // The 16-bit record types (85 ... 91) are all numbered above the 32-bit ones (2 ... 8), so one
    // comparison tells them apart.
    const bool small = type >= emrPolyBezier16;
    const uint64_t pointSize = small ? 4 : 8;
    const TCoordinateSize coordinates = small ? TCoordinateSize::Bits16 : TCoordinateSize::Bits32;
    if (type == emrPolyPolygon || type == emrPolyPolygon16) {
        const uint32_t polygonCount = r.U32(24);
        const uint32_t totalPoints = r.U32(28);
        // The point counts follow at offset 32, one 32-bit value per polygon; the points come
        // after that array.
        if (!r.Has(32, 4 * static_cast<uint64_t>(polygonCount)))
            return;
        uint64_t at = 32 + 4 * static_cast<uint64_t>(polygonCount);
        uint64_t used = 0;
        std::vector<std::vector<double>> polygons;
        for (uint32_t i = 0; i < polygonCount; ++i) {
            const uint32_t count = r.U32(32 + 4 * static_cast<uint64_t>(i));
            // The running total may not pass the stated total point count.
            used += count;
            if (used > totalPoints)
                return;
            polygons.push_back(r.Points(at, count, coordinates));
            // An empty result for a non-zero count means the points were not all in the record, so
            // nothing is drawn.
            if (count != 0 && polygons.back().empty())
                return;
            // With 16-bit points, counts 3 and 4 put the first polygon at 40 and the second at 40
            // + 3 * 4 = 52.
            at += count * pointSize;
        }
        DrawPolygons(polygons);
        return;
    }
    const uint32_t count = r.U32(24);
    std::vector<double> xy = r.Points(28, count, coordinates);
    if (!r.Ok() || xy.empty())
        return;
    if (type == emrPolyBezier || type == emrPolyBezier16) {
        // A Bézier needs a start point plus three points per segment: 4, 7, 10, ... points.
        if (count < 4 || (count - 1) % 3 != 0)
            return;
        std::vector<double> curve { xy[0], xy[1] };
        // Each segment uses 8 doubles from i and moves 6 on, sharing its end point. With 7 points
        // (14 doubles), i takes 0 and 6, which gives two segments.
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
    // BitBlt has one size for both source and destination, with the offsets of the bitmap at 84;
    // the other two records put the source rectangle at 32 ... 44 and the offsets at 48.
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
            // SetDIBitsToDevice copies without scaling, so the destination size is the source
            // size.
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
    // A BitBlt without a bitmap header has no source and only fills the rectangle with the raster
    // operation.
    if (type == emrBitBlt && infoSize == 0) {
        PatternBlt(x, y, width, height, rop);
        return;
    }
    // Of the bitmap-copying operations, only a plain source copy is drawn.
    if (rop != RopSrcCopy)
        return;
    // Offsets are relative to the record, so a header or bits outside it fail the Ok check below.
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
    // The text part starts at offset 36: reference point, character count, string offset, options,
    // clip box at 56 ... 68 and advances offset at 72.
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
    // Characters are UTF-16, two bytes each, little-endian, as GetLE16 reads them.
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
    // Advances are used only when the whole table is inside the record; otherwise dx stays empty.
    if (dxOffset != 0 && r.Has(dxOffset, stride * length)) {
        dx.resize(length);
        for (uint32_t i = 0; i < length; ++i)
            dx[i] = std::clamp(r.I32(dxOffset + stride * i), -(1 << 24), 1 << 24);
    }
    // A box counts only with positive width and height; all zeros, for example, means no box.
    const bool hasBox = box[0] < box[2] && box[1] < box[3];
    DrawText(x, y, text, dx, options, hasBox ? std::optional(box) : std::nullopt);
}

} // namespace MetafilePlayback
