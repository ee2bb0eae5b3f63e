/*
 * Converts between device-independent bitmaps (DIBs), the program's bitmaps and metafiles.
 * ReadDibLayout parses and bounds-checks a BITMAPINFO into a TDibLayout. DecodeDib uses that
 * layout to copy or unpack the rows that follow into a TBitmap, and CropBitmap cuts a 24-bit piece
 * out of the result. MetafileToBitmap plays a metafile onto a white canvas and copies the pixels
 * into a 24-bit bitmap. BitmapToMetafile goes the other way: it wraps a DIB built by MakeDib in a
 * placeable WMF with one stretch record and loads those bytes back through TMetafile.
 */
#include "imaging/MetafileBitmaps.h"

#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "foundation/ByteOrder.h"
#include "imaging/ColorReduction.h"
#include "imaging/MetafilePlayer.h"
#include "imaging/MetafilePlayerInternal.h"
#include "imaging/MetafileRecordReader.h"
#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace MetafilePlayback {

std::optional<TDibLayout> ReadDibLayout(std::span<const uint8_t> info, uint32_t usage)
{
    TRecordReader r(info);
    TDibLayout dib;
    // The first field is the header size and picks the format. 12 is the core header, with 16-bit
    // sizes and 3-byte colour entries; 40 to 256 is the info header family, with signed 32-bit
    // sizes and 4-byte entries; anything else returns nothing.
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
        // Negating the smallest int32 would overflow, so that height is rejected before TopDown
        // and the absolute height are taken.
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
    // The reads so far are checked together through r.Ok(). The pixel count is formed in 64 bits,
    // so Width times Height cannot overflow before the MaxPixels comparison.
    if (!r.Ok() || usage != 0 || dib.Width <= 0 || dib.Height <= 0 ||
        static_cast<int64_t>(dib.Width) * dib.Height > TBitmap::MaxPixels)
        return std::nullopt;
    const uint16_t bits = dib.BitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    // Only uncompressed data is accepted, or bitfields at 16 or 32 bits; every other compression
    // returns nothing.
    if (dib.Compression != BiRgb && !(dib.Compression == BiBitfields && (bits == 16 || bits == 32)))
        return std::nullopt;

    size_t at = headerSize;
    if (dib.Compression == BiBitfields) {
        // The masks follow a 40-byte header; larger headers hold them at the same place.
        for (size_t i = 0; i < 3; ++i)
            dib.Masks[i] = r.U32(40 + 4 * i);
        // A 40-byte header ends before the masks, so the colour table starts 12 bytes later; a
        // larger header already contains them.
        if (headerSize == 40)
            at += 12;
    } else if (bits == 16) {
        // Without bitfields, 16-bit pixels default to 5 bits per channel and 32-bit pixels to 8
        // bits per channel.
        dib.Masks = { 0x7C00, 0x03E0, 0x001F };
    } else if (bits == 32) {
        dib.Masks = { 0xFF0000, 0x00FF00, 0x0000FF };
    }
    if (colorsUsed > 256)
        return std::nullopt;
    size_t entries = colorsUsed;
    // A zero count means the full table at palette depths: 8 bits gives 256 entries, 4 bits gives
    // 16. At 16 bits or more, a nonzero count still reserves table space, which is read but not
    // kept.
    if (bits <= 8 && entries == 0)
        entries = size_t(1) << bits;
    for (size_t i = 0; i < entries; ++i) {
        const uint64_t entry = at + i * entrySize;
        // Entries are stored blue, green, red, and are packed into 0x00RRGGBB.
        const uint32_t color = static_cast<uint32_t>(r.U8(entry)) |
                               static_cast<uint32_t>(r.U8(entry + 1)) << 8 |
                               static_cast<uint32_t>(r.U8(entry + 2)) << 16;
        // Only the first 2^bits entries become the palette. For example, a 1-bit DIB claiming 5
        // colours has all five read and counted in InfoSize, but keeps 2.
        if (bits <= 8 && i < (size_t(1) << bits))
            dib.Palette.push_back(color);
    }
    // For example, a 40-byte header with 8 bits and a zero count gives 40 + 256 * 4 = 1064 bytes
    // before the rows.
    dib.InfoSize = at + entries * entrySize;
    // A header that claims more than the record holds would put the rows outside it.
    if (!r.Ok() || dib.InfoSize > info.size())
        return std::nullopt;
    // Rows are padded to whole 4-byte words. For example, width 10 at 24 bits is 240 bits; (240 +
    // 31) / 32 * 4 = 32 bytes.
    dib.RowBytes = (static_cast<uint64_t>(dib.Width) * bits + 31) / 32 * 4;
    return dib;
}

namespace {

// The channel of a bitfield pixel scaled to 8 bits.
uint32_t MaskedChannel(uint32_t value, uint32_t mask)
{
    if (mask == 0)
        return 0;
    // The mask is shifted down to its lowest set bit. For example, mask 0x7C00 gives shift 10 and
    // maximum 31, so a field of 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131.
    const int shift = std::countr_zero(mask);
    const uint32_t maximum = mask >> shift;
    // In 64 bits: a mask wider than 24 bits would overflow the product.
    return static_cast<uint32_t>(uint64_t((value & mask) >> shift) * 255 / maximum);
}

} // namespace

bool DecodeDib(const TDibLayout& dib, std::span<const uint8_t> bits, TBitmap& bitmap)
{
    // Every one of Height rows must lie within bits; the product is taken in 64 bits.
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
        // A bottom-up DIB stores the last target row first, so target row 0 reads source row
        // Height - 1.
        const int32_t sourceRow = dib.TopDown ? y : dib.Height - 1 - y;
        const uint8_t* source = bits.data() + static_cast<size_t>(sourceRow) * dib.RowBytes;
        uint8_t* target = bitmap.ScanLine(y);
        // Palette and 24-bit rows are copied unchanged, limited to the shorter of the two row
        // lengths.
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
            // Bitfield pixels are unpacked into three bytes: blue from Masks[2] first, red from
            // Masks[0] last. With the default 16-bit masks, 0x7FFF becomes 255, 255, 255.
            target[3 * x] = static_cast<uint8_t>(MaskedChannel(value, dib.Masks[2]));
            target[3 * x + 1] = static_cast<uint8_t>(MaskedChannel(value, dib.Masks[1]));
            target[3 * x + 2] = static_cast<uint8_t>(MaskedChannel(value, dib.Masks[0]));
        }
    }
    return true;
}

TBitmap CropBitmap(const TBitmap& bitmap, int32_t x, int32_t y, int32_t width, int32_t height)
{
    TBitmap part;
    // If SetSize fails, the empty bitmap is returned.
    if (!part.SetSize(width, height, TPixelFormat::pf24bit))
        return part;
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* target = part.ScanLine(row);
        for (int32_t column = 0; column < width; ++column)
            PutBGR(target + 3 * static_cast<size_t>(column), bitmap.Pixel(x + column, y + row));
    }
    return part;
}

} // namespace MetafilePlayback

void MetafileToBitmap(const TMetafile& metafile, TBitmap& bitmap, int32_t width, int32_t height)
{
    bitmap = TBitmap();
    // A width of 0 asks for the metafile's own size, at least 1 by 1; the given height is then
    // replaced as well.
    if (width == 0) {
        width = std::max(metafile.Width(), 1);
        height = std::max(metafile.Height(), 1);
    }
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > TBitmap::MaxPixels)
        return;
    TServiceBitmap canvas;
    canvas.Allocate(width, height);
    // A canvas that could not take the requested size is detected by its dimensions, and the
    // bitmap stays empty.
    if (canvas.Width() != width || canvas.Height() != height)
        return;
    // The canvas starts white, so areas the metafile never paints come out white.
    canvas.FillRect({ 0, 0, width, height }, 0xFFFFFF);
    {
        // The context is flushed and closed inside this scope, before the canvas pixels are read.
        TDeviceContext dc(canvas);
        PlayMetafile(metafile, dc, { 0, 0, width, height });
        dc.Flush();
    }
    if (!bitmap.SetSize(width, height, TPixelFormat::pf24bit))
        return;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        // Canvas rows are width 32-bit pixels with no padding, as indexed here.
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
    // A copy, so that format conversion and transparent-colour replacement leave the caller's
    // bitmap unchanged.
    TBitmap bitmap = source;
    const bool palette = bitmap.PixelFormat() == TPixelFormat::pf1bit ||
                         bitmap.PixelFormat() == TPixelFormat::pf4bit ||
                         bitmap.PixelFormat() == TPixelFormat::pf8bit;
    if (!palette)
        bitmap.ConvertTo(TPixelFormat::pf24bit);
    const int32_t bits = bitmap.BitsPerPixel();
    std::vector<uint32_t> colors;
    if (palette) {
        // The table always has 2^bits entries: missing palette entries are zero and extra ones are
        // dropped.
        colors.assign(size_t(1) << bits, 0);
        std::copy_n(bitmap.Palette.begin(), std::min(bitmap.Palette.size(), colors.size()),
                    colors.begin());
        if (bitmap.Transparent)
            std::replace(colors.begin(), colors.end(), bitmap.TransparentColor, 0xFFFFFFu);
    } else if (bitmap.Transparent) {
        for (int32_t y = 0; y < bitmap.Height(); ++y) {
            for (int32_t x = 0; x < bitmap.Width(); ++x) {
                // Only the low 24 bits of TransparentColor are compared with each pixel.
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
    // The image size field covers every padded row.
    PutLE32(dib, static_cast<uint32_t>(rowBytes * static_cast<size_t>(bitmap.Height())));
    PutLE32(dib, 3780); // 96 per inch, in pixels per metre
    PutLE32(dib, 3780);
    // The colour count equals the table size, which is 0 for 24-bit output.
    PutLE32(dib, static_cast<uint32_t>(colors.size()));
    PutLE32(dib, 0);
    for (const uint32_t color : colors)
        PutLE32(dib, color & 0xFFFFFF);
    // The height is written positive, which marks bottom-up rows, so the last scanline is written
    // first.
    for (int32_t y = bitmap.Height() - 1; y >= 0; --y) {
        const uint8_t* row = bitmap.ScanLine(y);
        dib.insert(dib.end(), row, row + rowBytes);
    }
    return dib;
}

} // namespace

TMetafile BitmapToMetafile(const TBitmap& bitmap)
{
    using namespace MetafilePlayback;

    TMetafile metafile;
    // The record gives sizes in 16 bits.
    if (bitmap.Empty() || bitmap.Width() > 0x7FFF || bitmap.Height() > 0x7FFF)
        return metafile;
    const auto width = static_cast<uint16_t>(bitmap.Width());
    const auto height = static_cast<uint16_t>(bitmap.Height());
    const std::vector<uint8_t> dib = MakeDib(bitmap);
    // Rejects a DIB whose record size in 16-bit words would not fit the 32-bit size fields.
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
    // The checksum is the XOR of the ten 16-bit words written so far (20 bytes).
    for (size_t i = 0; i < out.size(); i += 2)
        checksum ^= GetLE16(&out[i]);
    PutLE16(out, checksum);

    // A stretch record has 28 bytes before its DIB: a 6-byte record header, a 4-byte raster op, 2
    // bytes of usage and eight 16-bit coordinates. The DIB is rounded up to whole words.
    const auto stretchWords = static_cast<uint32_t>((28 + dib.size() + 1) / 2);
    // The total counts the 9-word header, two 5-word window records, the stretch record and the
    // 3-word end record.
    const uint32_t totalWords = 9 + 5 + 5 + stretchWords + 3;
    PutLE16(out, 1);      // in memory
    PutLE16(out, 9);      // header words
    PutLE16(out, 0x0300); // version
    PutLE32(out, totalWords);
    PutLE16(out, 0); // objects
    // This field holds the size of the largest record, which is the stretch record.
    PutLE32(out, stretchWords);
    PutLE16(out, 0);

    // Each record starts with its size in words and its function number.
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
    // Source and destination both cover the whole bitmap from the origin, so it is drawn 1:1 onto
    // the window set above.
    for (const uint16_t value :
         { height, width, uint16_t(0), uint16_t(0), height, width, uint16_t(0), uint16_t(0) })
        PutLE16(out, value);
    out.insert(out.end(), dib.begin(), dib.end());
    // Records are whole words, so an odd-sized DIB gets one pad byte, matching the rounding in
    // stretchWords.
    if (dib.size() % 2 != 0)
        out.push_back(0);
    record(3, 0); // end of file

    TMemoryStream stream(out);
    // If loading fails with EAbort, an empty metafile is returned instead of a partly loaded one.
    try {
        metafile.LoadFromStream(stream);
    } catch (const EAbort&) {
        return TMetafile();
    }
    return metafile;
}
