/*
 * Plays Windows metafile records through the player's shared state. PlayWmf walks the record list
 * and hands each record, cut to its declared length, to PlayWmfRecord. That method stores modes
 * and colours in m_state, recomputes the mapping after window changes and passes geometry to the
 * drawing helpers, while text and bitmap records go on to PlayWmfText and PlayWmfDib. Records that
 * create objects add them to the object table, where later select and delete records address them
 * by slot index. Handlers check the reader's Ok state after their reads and drop the record when
 * it fails.
 */
#include "foundation/CodePages.h"
#include "imaging/MetafileBitmaps.h"
#include "imaging/MetafilePlayerInternal.h"
#include "imaging/MetafileRecordReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The records of Windows metafiles (WMF): 16-bit parameters, objects in the lowest free
// slot.
namespace MetafilePlayback {

void TMetafilePlayer::PlayWmf()
{
    const std::vector<uint8_t>& bytes = m_metafile.Bytes();
    size_t at = m_metafile.FirstRecordOffset();
    // A record needs its six-byte header: a 32-bit size in 16-bit words, then the function. at
    // only advances by sizes already checked against the remaining bytes, so the subtraction
    // cannot wrap.
    while (bytes.size() - at >= 6) {
        TRecordReader header(std::span<const uint8_t>(bytes).subspan(at, 6));
        // A size of 3 words gives 6 bytes, a header-only record; doubling in 64 bits keeps a huge
        // size from wrapping before the bound check.
        const uint64_t size = static_cast<uint64_t>(header.U32(0)) * 2;
        const uint16_t function = header.U16(4);
        // Playback ends at a record shorter than its header, one running past the data, or
        // function 0; any bytes after it are ignored.
        if (size < 6 || size > bytes.size() - at || function == 0)
            return;
        TRecordReader record(
            std::span<const uint8_t>(bytes).subspan(at, static_cast<size_t>(size)));
        PlayWmfRecord(function, record);
        at += static_cast<size_t>(size);
    }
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
    // Both values are committed together, and only after both reads succeeded.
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
        MoveTo(x, y, function == metaLineTo ? TDrawLine::Yes : TDrawLine::No);
        return;
    }
    case metaPolyline:
    case metaPolygon: {
        // The count is read signed and cast back, so a stored count above 32767 stays a large
        // unsigned count; points start at 8, four bytes each.
        const std::vector<double> xy =
            r.Points(8, static_cast<uint16_t>(r.I16(6)), TCoordinateSize::Bits16);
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
        // The per-polygon point counts sit in count words from offset 8 and the points follow
        // them: with counts 3 and 4 the first polygon starts at 12 and the second at 12 + 3 * 4 =
        // 24.
        uint64_t at = 8 + 2 * static_cast<uint64_t>(count);
        std::vector<std::vector<double>> polygons;
        for (uint16_t i = 0; i < count && r.Ok(); ++i) {
            const uint16_t points = r.U16(8 + 2 * static_cast<uint64_t>(i));
            polygons.push_back(r.Points(at, points, TCoordinateSize::Bits16));
            // A nonzero count that yields no points abandons the whole record, so a partly read
            // set is never drawn.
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
        // Only the low four bits pick the line kind; 5 there makes a pen that draws nothing.
        pen.Pen.Null = (style & 0x0F) == 5;
        // The width is the first word of a point at 8; the word at 10 is skipped and the colour
        // follows at 12.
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
        // Only styles 0 and 2 paint; a hatch index above hsDiagonalCross is capped to it.
        if (style == 2)
            brush.Brush.Hatch = std::min<int32_t>(r.U16(12), TDeviceContext::hsDiagonalCross);
        AddWmfObject(brush);
        return;
    }
    case metaCreateFontIndirect: {
        TGdiObject font = NewObject(TGdiObject::TKind::Font);
        TLogFont& f = font.Font;
        f.Height = r.I16(6);
        // A negative width is kept as its magnitude; the words at 10 and 12 are skipped.
        f.Width = std::abs(r.I16(8));
        f.Weight = r.I16(14);
        f.Italic = r.U8(16);
        f.Underline = r.U8(17);
        f.StrikeOut = r.U8(18);
        f.CharSet = r.U8(19);
        // The face name is Latin-1 text up to its terminating zero.
        std::u16string face;
        // The face field is capped at 32 bytes, and the loop also stops at the record end; each
        // byte becomes the UTF-16 unit of the same value.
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
        // These kinds are not played, but each still takes a slot so later select and delete
        // indices keep pointing at the right objects.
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
        // The text is padded to whole words, so with length 5 the codes fill 8 to 12 and y and x
        // are read at 14 and 16.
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
        // The optional rectangle is four words at 14, passed on in stored order, and it pushes the
        // text back by 8 bytes.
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
        // The advances are read only when all of them fit, else dx stays empty; with length 3 and
        // no rectangle they start at 18 and need 6 bytes.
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
        // The destination takes the source size, and the raster operation stays the source copy,
        // so the record passes the check below.
        width = sourceWidth;
        height = sourceHeight;
        dibAt = 24;
        // Only whole bitmaps are drawn; bands of scan lines need the other bands.
        const std::optional<TDibLayout> dib = ReadDibLayout(r.Bytes(dibAt, r.Size() - dibAt), 0);
        // The layout is read with usage 0 just for the bitmap height; drawing needs a start at
        // scan 0 and at least that many lines.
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
        // For a plain blit with a bitmap the destination fields sit at 14 to 20 and the DIB at 22;
        // without one the reserved word moves them to 16 to 22 and 24.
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
    // Bitmapless blits fill the destination with the brush whatever their raster operation.
    if (withoutBitmap && (function == metaDibBitBlt || function == metaDibStretchBlt)) {
        PatternBlt(x, y, width, height, rop);
        return;
    }
    // Bitmaps are drawn only with the source-copy operation; any other drops the record.
    if (rop != RopSrcCopy)
        return;
    const std::span<const uint8_t> rest = r.Bytes(dibAt, r.Size() - dibAt);
    const std::optional<TDibLayout> dib = ReadDibLayout(rest, usage);
    if (!dib)
        return;
    // The pixels passed on start InfoSize bytes into the DIB, after what ReadDibLayout counted as
    // its header.
    DrawDib(x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, *dib,
            rest.subspan(dib->InfoSize));
}

} // namespace MetafilePlayback
