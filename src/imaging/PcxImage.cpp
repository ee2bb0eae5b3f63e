#include "imaging/PcxImage.h"

#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "foundation/ByteOrder.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <vector>

namespace {

constexpr int32_t HeaderSize = 128;
constexpr uint8_t Manufacturer = 10;
constexpr size_t TailPaletteSize = 768;
constexpr uint8_t TailPaletteMarker = 0x0C;
// The longest run one code pair can give (the count is the code's low 6 bits).
constexpr int64_t LongestRun = 63;

enum class TPcxLayout : uint8_t
{
    HeaderPalette, // 1 bit in 1, 3 or 4 planes, or 4 bits in one plane: a 4-bit bitmap
    TailPalette,   // 8 bits in one plane: an 8-bit bitmap
    TrueColor,     // 8 bits in 3 or 4 planes: a 24-bit bitmap
};

struct TPcxHeader
{
    int32_t Width { 0 };
    int32_t Height { 0 };
    int32_t BitsPerPlane { 0 };
    int32_t Planes { 0 };
    int32_t BytesPerLine { 0 };
    TPcxLayout Layout { TPcxLayout::TrueColor };
    std::array<uint32_t, 16> Colors {};
};

// Only the plane and bit combinations whose pixels have one sound meaning; the rest
// (2-bit CGA pictures, several planes of 2 or 4 bits) would come out garbled.
TPcxLayout LayoutOf(int32_t bitsPerPlane, int32_t planes)
{
    if (bitsPerPlane == 1)
        return TPcxLayout::HeaderPalette;
    if (bitsPerPlane == 4 && planes == 1)
        return TPcxLayout::HeaderPalette;
    if (bitsPerPlane == 8)
        return planes == 1 ? TPcxLayout::TailPalette : TPcxLayout::TrueColor;
    throw EAbort();
}

TPcxHeader ParseHeader(const std::array<uint8_t, HeaderSize>& bytes)
{
    const uint8_t version = bytes[1];
    const uint8_t planes = bytes[65];
    if (bytes[0] != Manufacturer || (version != 0 && version != 2 && version != 5))
        throw EAbort();
    if (planes != 1 && planes != 3 && planes != 4)
        throw EAbort();
    const int32_t xMin = GetLE16(&bytes[4]);
    const int32_t yMin = GetLE16(&bytes[6]);
    const int32_t xMax = GetLE16(&bytes[8]);
    const int32_t yMax = GetLE16(&bytes[10]);
    if (xMax < xMin || yMax < yMin)
        throw EAbort();

    TPcxHeader header;
    header.Width = xMax - xMin + 1;
    header.Height = yMax - yMin + 1;
    header.BitsPerPlane = bytes[3];
    header.Planes = planes;
    header.BytesPerLine = GetLE16(&bytes[66]);
    header.Layout = LayoutOf(header.BitsPerPlane, header.Planes);
    // A line shorter than its pixels would make them read the next plane or line.
    if (int64_t(header.BytesPerLine) * 8 < int64_t(header.Width) * header.BitsPerPlane)
        throw EAbort();
    for (size_t i = 0; i < header.Colors.size(); ++i) {
        header.Colors[i] = GetRGB(&bytes[16 + 3 * i]);
    }
    return header;
}

// Decodes the run-length data line by line. A run may go on into the next line, as
// some writers let it.
class TPcxRunDecoder
{
public:
    explicit TPcxRunDecoder(std::span<const uint8_t> data) : m_data(data) {}

    // Fills the line with the next decoded bytes; false when the data ends first.
    bool Fill(std::span<uint8_t> line)
    {
        size_t done = 0;
        while (done < line.size()) {
            if (m_runLeft > 0) {
                const size_t n = std::min<size_t>(m_runLeft, line.size() - done);
                std::fill_n(line.begin() + static_cast<ptrdiff_t>(done), n, m_runValue);
                m_runLeft -= static_cast<int32_t>(n);
                done += n;
                continue;
            }
            if (m_position >= m_data.size())
                return false;
            const uint8_t code = m_data[m_position++];
            if (code < 0xC0) {
                line[done++] = code;
                continue;
            }
            if (m_position >= m_data.size())
                return false;
            m_runValue = m_data[m_position++];
            m_runLeft = code & 0x3F;
        }
        return true;
    }

private:
    std::span<const uint8_t> m_data;
    size_t m_position { 0 };
    uint8_t m_runValue { 0 };
    int32_t m_runLeft { 0 };
};

uint8_t PlaneBit(const uint8_t* plane, int32_t x)
{
    return (plane[x / 8] >> (7 - x % 8)) & 1;
}

// Combines the planes of one decoded line into a row of the bitmap.
void StoreRow(const TPcxHeader& header, const uint8_t* line, TBitmap& bitmap, int32_t y)
{
    const int32_t width = header.Width;
    const size_t planeBytes = static_cast<size_t>(header.BytesPerLine);
    uint8_t* row = bitmap.ScanLine(y);
    switch (header.Layout) {
    case TPcxLayout::HeaderPalette:
        if (header.BitsPerPlane == 4) {
            std::copy_n(line, (width + 1) / 2, row);
            return;
        }
        for (int32_t x = 0; x < width; ++x) {
            uint32_t index = 0;
            for (int32_t plane = 0; plane < header.Planes; ++plane)
                index |= uint32_t(PlaneBit(line + plane * planeBytes, x)) << plane;
            bitmap.SetPixel(x, y, index);
        }
        return;
    case TPcxLayout::TailPalette:
        std::copy_n(line, width, row);
        return;
    case TPcxLayout::TrueColor:
        for (int32_t x = 0; x < width; ++x) {
            row[3 * x + 2] = line[x];
            row[3 * x + 1] = line[planeBytes + x];
            row[3 * x] = line[2 * planeBytes + x];
        }
        return;
    }
}

// The 256 colours after the 0x0C marker that closes an 8-bit file.
std::vector<uint32_t> TailPalette(std::span<const uint8_t> tail)
{
    std::vector<uint32_t> palette(256);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = GetRGB(&tail[3 * i]);
    return palette;
}

TBitmap Decode(TStream& stream)
{
    std::array<uint8_t, HeaderSize> headerBytes {};
    stream.ReadExact(headerBytes.data(), HeaderSize);
    const TPcxHeader header = ParseHeader(headerBytes);

    const std::vector<uint8_t> rest = stream.ReadRest();
    std::span<const uint8_t> data(rest);
    TBitmap bitmap;
    if (header.Layout == TPcxLayout::TailPalette) {
        // Without its marker the last bytes are pixels, not colours.
        if (rest.size() < TailPaletteSize + 1 ||
            rest[rest.size() - TailPaletteSize - 1] != TailPaletteMarker)
            throw EAbort();
        bitmap.Palette = TailPalette(data.last(TailPaletteSize));
        data = data.first(rest.size() - TailPaletteSize - 1);
    } else if (header.Layout == TPcxLayout::HeaderPalette) {
        bitmap.Palette.assign(header.Colors.begin(), header.Colors.end());
    }

    // Data too short to fill the picture is refused before the bitmap is made, so that a
    // few bytes cannot claim a huge picture.
    const int64_t lineBytes = int64_t(header.Planes) * header.BytesPerLine;
    const int64_t mostDecodable = (int64_t(data.size()) + 1) / 2 * LongestRun;
    if (lineBytes * header.Height > mostDecodable)
        throw EAbort();
    const TPixelFormat format = header.Layout == TPcxLayout::HeaderPalette ? TPixelFormat::pf4bit
                                : header.Layout == TPcxLayout::TailPalette ? TPixelFormat::pf8bit
                                                                           : TPixelFormat::pf24bit;
    if (!bitmap.SetSize(header.Width, header.Height, format))
        throw EAbort();

    std::vector<uint8_t> line(static_cast<size_t>(lineBytes));
    TPcxRunDecoder decoder(data);
    for (int32_t y = 0; y < header.Height; ++y) {
        if (!decoder.Fill(line))
            throw EAbort();
        StoreRow(header, line.data(), bitmap, y);
    }
    return bitmap;
}

} // namespace

void TPCXImage::LoadFromStream(TStream& stream)
{
    try {
        static_cast<TBitmap&>(*this) = Decode(stream);
    } catch (const std::bad_alloc&) {
        throw EAbort();
    }
}
