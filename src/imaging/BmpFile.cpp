/*
 * Reads BMP files into a TBitmap and writes a TBitmap as an uncompressed BMP. Loading reads the
 * file header and the info header (the 12-byte core one, or 40 bytes and up), checks them, reads
 * the colour table, then seeks to the pixel offset and decodes the rows as stored, through bit
 * masks, or from RLE runs. Malformed data and allocation failures end in EAbort, and decoding goes
 * into a fresh bitmap that replaces the caller's only on success. Saving writes a 40-byte header,
 * a colour table for up to 8 bits a pixel, and the rows bottom-up.
 */
#include "imaging/BmpFile.h"

#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "foundation/ByteOrder.h"
#include "platform/Bitmap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The file header holds 'B', 'M', the file size, 4 reserved bytes, and the pixel data offset at
// byte 10.
constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;
// The longest info header written so far is 124 bytes; much longer ones are damage.
constexpr uint32_t MaxInfoHeaderSize = 1024;

enum TBmpCompression : uint32_t
{
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3,
};

struct TBmpInfo
{
    uint32_t HeaderSize { 0 };
    int32_t Width { 0 };
    int32_t Height { 0 }; // negative for top-down rows
    uint16_t Planes { 0 };
    uint16_t BitCount { 0 };
    uint32_t Compression { BI_RGB };
    uint32_t SizeImage { 0 };
    uint32_t ColorsUsed { 0 };
    std::array<uint32_t, 3> Masks {}; // red, green, blue
};

// The header's size field is read first to tell the core header, with its 16-bit fields, from the
// longer ones; a longer header is read whole, so the stream ends up just after it.
TBmpInfo ReadInfoHeader(TStream& stream)
{
    uint8_t size[4];
    stream.ReadExact(size, 4);
    TBmpInfo info;
    info.HeaderSize = GetLE32(size);
    if (info.HeaderSize == CoreHeaderSize) {
        uint8_t h[8];
        stream.ReadExact(h, 8);
        info.Width = GetLE16(h);
        info.Height = GetLE16(h + 2);
        info.Planes = GetLE16(h + 4);
        info.BitCount = GetLE16(h + 6);
        return info;
    }
    if (info.HeaderSize < InfoHeaderSize || info.HeaderSize > MaxInfoHeaderSize)
        throw EAbort();
    // h lacks the 4 size bytes, so h[n] is header byte n + 4: SizeImage sits at byte 20 and
    // ColorsUsed at byte 32.
    std::vector<uint8_t> h(info.HeaderSize - 4);
    stream.ReadExact(h.data(), static_cast<int32_t>(h.size()));
    info.Width = static_cast<int32_t>(GetLE32(&h[0]));
    info.Height = static_cast<int32_t>(GetLE32(&h[4]));
    info.Planes = GetLE16(&h[8]);
    info.BitCount = GetLE16(&h[10]);
    info.Compression = GetLE32(&h[12]);
    info.SizeImage = GetLE32(&h[16]);
    info.ColorsUsed = GetLE32(&h[28]);
    if (info.Compression == BI_BITFIELDS) {
        // Longer headers hold the masks; after the 40-byte one they follow it.
        uint8_t masks[12];
        // A header of 52 bytes or more carries the masks at its byte 40; a 40-byte header is
        // followed by them in the stream.
        if (info.HeaderSize >= InfoHeaderSize + 12)
            std::memcpy(masks, &h[InfoHeaderSize - 4], 12);
        else
            stream.ReadExact(masks, 12);
        for (size_t i = 0; i < 3; ++i)
            info.Masks[i] = GetLE32(masks + 4 * i);
    }
    return info;
}

// Rejects what later steps cannot handle: INT32_MIN, because negating the height overflows;
// negative heights for RLE, because the decoder fills rows from the bottom only; and bit counts
// that do not fit the compression.
void CheckInfo(const TBmpInfo& info)
{
    if (info.Width <= 0 || info.Height == 0 || info.Height == INT32_MIN || info.Planes != 1)
        throw EAbort();
    const uint16_t bits = info.BitCount;
    bool valid = false;
    switch (info.Compression) {
    case BI_RGB:
        valid = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        break;
    case BI_RLE8:
        valid = bits == 8 && info.Height > 0;
        break;
    case BI_RLE4:
        valid = bits == 4 && info.Height > 0;
        break;
    case BI_BITFIELDS:
        valid = bits == 16 || bits == 32;
        break;
    default:
        break;
    }
    if (!valid)
        throw EAbort();
}

// 16-bit pixels are widened by ConvertMaskedRow to three bytes each, so they map to the 24-bit
// format.
TPixelFormat FormatFor(uint16_t bits)
{
    switch (bits) {
    case 1:
        return TPixelFormat::pf1bit;
    case 4:
        return TPixelFormat::pf4bit;
    case 8:
        return TPixelFormat::pf8bit;
    case 32:
        return TPixelFormat::pf32bit;
    default:
        return TPixelFormat::pf24bit;
    }
}

std::vector<uint32_t> ReadColorTable(TStream& stream, const TBmpInfo& info)
{
    if (info.BitCount > 8)
        return {};
    // ColorsUsed caps the table: an 8-bit file that claims 300 colours reads 256, and 0 means the
    // full 256.
    const uint32_t full = 1u << info.BitCount;
    // Entries past 2^bits could never be used; the pixel offset skips them.
    const uint32_t count = info.ColorsUsed == 0 ? full : std::min(info.ColorsUsed, full);
    // Core headers store 3 bytes per colour, the others 4.
    const uint32_t entrySize = info.HeaderSize == CoreHeaderSize ? 3 : 4;
    std::vector<uint8_t> bytes(count * entrySize);
    stream.ReadExact(bytes.data(), static_cast<int32_t>(bytes.size()));
    std::vector<uint32_t> palette(count);
    for (uint32_t i = 0; i < count; ++i)
        palette[i] = GetBGR(&bytes[i * entrySize]);
    return palette;
}

// One channel of a 16- or 32-bit pixel scaled to 0..255 through its mask.
class TChannelMask
{
public:
    // The shift and the maximum come from the mask: 0x03E0 gives shift 5 and maximum 31, so a
    // field of 31 gives 255 and one of 16 gives 131.
    explicit TChannelMask(uint32_t mask)
        : m_mask(mask), m_shift(mask ? std::countr_zero(mask) : 0), m_max(mask >> m_shift)
    {}
    uint8_t operator()(uint32_t pixel) const
    {
        // Computed in 64 bits so that the field times 255 cannot overflow for 32-bit masks.
        return m_max ? static_cast<uint8_t>(uint64_t((pixel & m_mask) >> m_shift) * 255 / m_max)
                     : 0;
    }

private:
    uint32_t m_mask;
    int m_shift;
    uint32_t m_max;
};

void ConvertMaskedRow(const uint8_t* row, uint8_t* scan, const TBmpInfo& info, int32_t width)
{
    std::array<uint32_t, 3> masks = info.Masks;
    if (info.Compression == BI_RGB)
        masks = { 0x7C00, 0x03E0, 0x001F }; // 5 bits a channel
    const TChannelMask red(masks[0]);
    const TChannelMask green(masks[1]);
    const TChannelMask blue(masks[2]);
    // Each pixel is read as 2 or 4 bytes and written as blue, green, red; the fourth byte of a
    // 32-bit output pixel is left as it was.
    const size_t bytes = info.BitCount / 8;
    const size_t outBytes = info.BitCount == 32 ? 4 : 3;
    for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
        const uint8_t* p = row + x * bytes;
        const uint32_t pixel = bytes == 2 ? GetLE16(p) : GetLE32(p);
        uint8_t* out = scan + x * outBytes;
        out[0] = blue(pixel);
        out[1] = green(pixel);
        out[2] = red(pixel);
    }
}

uint64_t RowStride(const TBmpInfo& info)
{
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, rounded up to 96, or
    // 12 bytes.
    return (uint64_t(info.Width) * info.BitCount + 31) / 32 * 4;
}

void ReadUncompressedRows(TStream& stream, const TBmpInfo& info, TBitmap& bitmap)
{
    const int32_t height = bitmap.Height();
    const uint64_t stride = RowStride(info);
    // Only 16-bit and bitfield rows go through a buffer and ConvertMaskedRow; 32-bit BI_RGB rows
    // are copied straight in.
    const bool masked = info.BitCount == 16 || info.Compression == BI_BITFIELDS;
    std::vector<uint8_t> row(masked ? stride : 0);
    for (int32_t i = 0; i < height; ++i) {
        // A positive height stores rows bottom-up, so the file's first row goes to the bitmap's
        // last.
        const int32_t y = info.Height > 0 ? height - 1 - i : i;
        if (!masked) {
            // The file's rows have the bitmap's layout and padding.
            stream.ReadExact(bitmap.ScanLine(y), bitmap.RowBytes());
            continue;
        }
        stream.ReadExact(row.data(), static_cast<int32_t>(stride));
        ConvertMaskedRow(row.data(), bitmap.ScanLine(y), info, info.Width);
    }
}

// Runs of 4- or 8-bit palette indexes, rows from the bottom; pixels the data skips stay 0.
class TRleDecoder
{
public:
    // m_row counts rows from the bottom, and Put turns it into a bitmap row counted from the top.
    TRleDecoder(std::span<const uint8_t> data, TBitmap& bitmap, int32_t bits)
        : m_data(data), m_bitmap(bitmap), m_bits(bits)
    {}

    void Run()
    {
        for (;;) {
            // This is checked before each pair, and end of line and moves come back here before
            // any pixel is written, so Put never sees a row at or past the height.
            if (m_row >= m_bitmap.Height())
                return;
            const uint8_t count = Next();
            const uint8_t value = Next();
            if (count > 0) {
                // In 4-bit runs the value's two halves alternate, high first: count 5 and value
                // 0x12 give 1, 2, 1, 2, 1.
                for (int32_t i = 0; i < count; ++i)
                    Put(m_bits == 8 || i % 2 == 0 ? value >> (8 - m_bits) : value & 0x0F);
                continue;
            }
            switch (value) {
            case 0: // end of line
                m_x = 0;
                ++m_row;
                break;
            case 1: // end of bitmap
                return;
            case 2: // move right and up
                // Offsets only grow, and a move past the last row ends decoding at the next check.
                m_x += Next();
                m_row += Next();
                break;
            default:
                Absolute(value);
                break;
            }
        }
    }

private:
    uint8_t Next()
    {
        // Data that ends before the last row is a truncated file.
        if (m_position >= m_data.size())
            throw EAbort();
        return m_data[m_position++];
    }

    void Absolute(int32_t count)
    {
        // Absolute runs hold count indexes, two per byte at 4 bits, padded to an even byte count:
        // 5 four-bit indexes take 3 bytes plus one pad byte.
        const int32_t bytes = m_bits == 8 ? count : (count + 1) / 2;
        uint8_t byte = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (m_bits == 8) {
                Put(Next());
            } else {
                if (i % 2 == 0)
                    byte = Next();
                Put(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
            }
        }
        if (bytes % 2 != 0) // runs are padded to whole words
            Next();
    }

    // Pixels past the right edge are dropped.
    void Put(uint32_t index)
    {
        if (m_x < m_bitmap.Width())
            m_bitmap.SetPixel(static_cast<int32_t>(m_x), m_bitmap.Height() - 1 - m_row, index);
        // The column still advances, so the rest of an overlong row stays dropped.
        ++m_x;
    }

    std::span<const uint8_t> m_data;
    TBitmap& m_bitmap;
    int32_t m_bits;
    size_t m_position { 0 };
    int64_t m_x { 0 };
    int32_t m_row { 0 };
};

void ReadRleRows(TStream& stream, const TBmpInfo& info, TBitmap& bitmap)
{
    // Takes what is left of the stream, no more than SizeImage when that is set, and no more than
    // fits an int32 read.
    int64_t size = stream.Remaining();
    if (info.SizeImage > 0)
        size = std::min<int64_t>(size, info.SizeImage);
    size = std::min<int64_t>(size, INT32_MAX);
    std::vector<uint8_t> data(static_cast<size_t>(size));
    stream.ReadExact(data.data(), static_cast<int32_t>(size));
    TRleDecoder(data, bitmap, info.Compression == BI_RLE8 ? 8 : 4).Run();
}

void LoadBmp(TStream& stream, TBitmap& bitmap)
{
    // Offsets in the file count from where the BMP starts in the stream.
    const int64_t start = stream.Position();
    uint8_t fileHeader[FileHeaderSize];
    stream.ReadExact(fileHeader, FileHeaderSize);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M')
        throw EAbort();
    const uint32_t pixelOffset = GetLE32(fileHeader + 10);
    const TBmpInfo info = ReadInfoHeader(stream);
    CheckInfo(info);
    std::vector<uint32_t> palette = ReadColorTable(stream, info);
    // The pixel offset must lie after both headers and no further than the end of the stream.
    if (pixelOffset < FileHeaderSize + info.HeaderSize || pixelOffset > stream.Size() - start)
        throw EAbort();

    const int32_t height = info.Height > 0 ? info.Height : -info.Height;
    stream.Seek(start + pixelOffset);
    const bool rle = info.Compression == BI_RLE8 || info.Compression == BI_RLE4;
    // Uncompressed rows must all be there; checked before the bitmap takes memory.
    if (!rle && RowStride(info) * uint64_t(height) > uint64_t(stream.Remaining()))
        throw EAbort();
    if (!bitmap.SetSize(info.Width, height, FormatFor(info.BitCount)))
        throw EAbort();
    bitmap.Palette = std::move(palette);
    if (rle)
        ReadRleRows(stream, info, bitmap);
    else
        ReadUncompressedRows(stream, info, bitmap);
}

} // namespace

// Only allocation and length errors are turned into EAbort here; an EAbort from decoding passes
// through unchanged.
void LoadBmpFromStream(TStream& stream, TBitmap& bitmap)
{
    try {
        // Decoded aside, so that a failure leaves the bitmap as it was.
        TBitmap decoded;
        LoadBmp(stream, decoded);
        bitmap = std::move(decoded);
    } catch (const std::bad_alloc&) {
        throw EAbort();
    } catch (const std::length_error&) {
        throw EAbort();
    }
}

void SaveBmpToStream(const TBitmap& bitmap, TStream& stream)
{
    if (bitmap.Empty())
        throw EAbort();
    const uint32_t bits = static_cast<uint32_t>(bitmap.BitsPerPixel());
    std::vector<uint32_t> palette;
    // Up to 8 bits a pixel, the table is cut to 2^bits entries; a shorter table that is not empty
    // is written as it is.
    if (bits <= 8) {
        const size_t full = size_t(1) << bits;
        palette.assign(bitmap.Palette.begin(),
                       bitmap.Palette.begin() +
                           static_cast<ptrdiff_t>(std::min(full, bitmap.Palette.size())));
        // A palette bitmap without colours shows black; its table says so.
        if (palette.empty())
            palette.assign(full, 0);
    }
    // 54 bytes of headers plus 4 per colour: 256 colours give 1078.
    const uint32_t pixelOffset =
        FileHeaderSize + InfoHeaderSize + 4 * static_cast<uint32_t>(palette.size());
    const uint64_t imageSize = uint64_t(bitmap.RowBytes()) * uint64_t(bitmap.Height());
    // The file size field has 32 bits, so larger images are refused.
    if (pixelOffset + imageSize > UINT32_MAX)
        throw EAbort();

    std::vector<uint8_t> head;
    head.push_back('B');
    head.push_back('M');
    PutLE32(head, static_cast<uint32_t>(pixelOffset + imageSize));
    PutLE32(head, 0); // reserved
    PutLE32(head, pixelOffset);
    PutLE32(head, InfoHeaderSize);
    PutLE32(head, static_cast<uint32_t>(bitmap.Width()));
    PutLE32(head, static_cast<uint32_t>(bitmap.Height())); // rows bottom-up
    PutLE16(head, 1);                                      // planes
    PutLE16(head, bits);
    PutLE32(head, BI_RGB);
    PutLE32(head, static_cast<uint32_t>(imageSize));
    PutLE32(head, 0); // horizontal and vertical resolution: unknown
    PutLE32(head, 0);
    PutLE32(head, static_cast<uint32_t>(palette.size())); // colours used
    PutLE32(head, 0);                                     // colours important: all
    for (const uint32_t c : palette)
        PutLE32(head, c & 0xFFFFFF); // blue, green, red, 0
    stream.Write(head.data(), static_cast<int32_t>(head.size()));
    // Last row first, to match the positive height written above, each RowBytes() long, as the
    // image size counts them.
    for (int32_t y = bitmap.Height() - 1; y >= 0; --y)
        stream.Write(bitmap.ScanLine(y), bitmap.RowBytes());
}
