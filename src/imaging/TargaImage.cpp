#include "imaging/TargaImage.h"

#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "foundation/ByteOrder.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <vector>

namespace {

constexpr int32_t HeaderSize = 18;
constexpr uint8_t RunLengthFlag = 8;
constexpr uint8_t RightToLeftBit = 0x10;
constexpr uint8_t TopToBottomBit = 0x20;
// The most pixels one packet gives; a packet takes at least two bytes.
constexpr int64_t LongestPacket = 128;

enum class TTargaKind : uint8_t
{
    ColorMapped = 1,
    TrueColor = 2,
    Grey = 3,
};

struct TTargaHeader
{
    int32_t IdLength { 0 };
    int32_t MapType { 0 };
    TTargaKind Kind { TTargaKind::TrueColor };
    bool RunLength { false };
    int32_t MapFirst { 0 };
    int32_t MapLength { 0 };
    int32_t MapEntryBits { 0 };
    int32_t Width { 0 };
    int32_t Height { 0 };
    int32_t Depth { 0 };
    uint8_t Descriptor { 0 };

    int32_t PixelBytes() const { return Depth / 8; }
    int32_t MapEntryBytes() const { return (MapEntryBits + 7) / 8; }
};

// Colour maps of 15 and 16 bits share their layout; 32-bit entries carry alpha last.
bool KnownMapEntrySize(int32_t bits)
{
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// Each kind of picture takes only the depths it can be decoded from: pictures of 1 and
// 4 bits and the rarer pairings (16-bit indexes or grey with alpha) would come out blank
// or garbled.
void CheckKindAndDepth(const TTargaHeader& header)
{
    switch (header.Kind) {
    case TTargaKind::ColorMapped:
        if (header.Depth != 8 || header.MapType != 1 || header.MapLength == 0 ||
            header.MapFirst + header.MapLength > 256)
            throw EAbort();
        return;
    case TTargaKind::Grey:
        if (header.Depth != 8)
            throw EAbort();
        return;
    case TTargaKind::TrueColor:
        if (header.Depth != 16 && header.Depth != 24 && header.Depth != 32)
            throw EAbort();
        return;
    }
}

TTargaHeader ParseHeader(const std::array<uint8_t, HeaderSize>& bytes)
{
    TTargaHeader header;
    header.IdLength = bytes[0];
    header.MapType = bytes[1];
    const uint8_t imageType = bytes[2];
    if (imageType != 1 && imageType != 2 && imageType != 3 && imageType != 9 && imageType != 10 &&
        imageType != 11)
        throw EAbort();
    header.Kind = static_cast<TTargaKind>(imageType & 7);
    header.RunLength = (imageType & RunLengthFlag) != 0;
    header.MapFirst = GetLE16(&bytes[3]);
    header.MapLength = GetLE16(&bytes[5]);
    header.MapEntryBits = bytes[7];
    header.Width = GetLE16(&bytes[12]);
    header.Height = GetLE16(&bytes[14]);
    header.Depth = bytes[16];
    header.Descriptor = bytes[17];

    if (header.MapType != 0 && header.MapType != 1)
        throw EAbort();
    if (header.MapType == 1 &&
        (!KnownMapEntrySize(header.MapEntryBits) || header.MapFirst + header.MapLength > 65536))
        throw EAbort();
    if (header.Width == 0 || header.Height == 0)
        throw EAbort();
    CheckKindAndDepth(header);
    return header;
}

uint32_t Color16(const uint8_t* p)
{
    const uint32_t v = GetLE16(p);
    return ((v >> 10) & 31) * 8 << 16 | ((v >> 5) & 31) * 8 << 8 | (v & 31) * 8;
}

// The palette of an 8-bit picture: the colour map for colour-mapped pictures, a grey ramp
// for grey ones. Map entries keep all their bits.
std::vector<uint32_t> MakePalette(const TTargaHeader& header, std::span<const uint8_t> map)
{
    std::vector<uint32_t> palette(256);
    if (header.Kind == TTargaKind::Grey) {
        for (uint32_t i = 0; i < palette.size(); ++i)
            palette[i] = i * 0x010101;
        return palette;
    }
    const auto entryBytes = static_cast<size_t>(header.MapEntryBytes());
    for (int32_t i = 0; i < header.MapLength; ++i) {
        const uint8_t* entry = map.data() + static_cast<size_t>(i) * entryBytes;
        palette[static_cast<size_t>(header.MapFirst + i)] =
            entryBytes == 2 ? Color16(entry) : GetBGR(entry);
    }
    return palette;
}

// Hands out the stored pixels one at a time, raw or from run-length packets. A packet
// may go on into the next row, as some writers let it; the caller stops at the last
// pixel of the picture.
class TTargaPixelReader
{
public:
    TTargaPixelReader(std::span<const uint8_t> data, size_t pixelBytes, bool runLength)
        : m_data(data), m_pixelBytes(pixelBytes), m_runLength(runLength)
    {}

    // The bytes of the next pixel; throws EAbort when the data ends first.
    const uint8_t* Next()
    {
        if (!m_runLength)
            return Take();
        if (m_packetLeft == 0) {
            if (m_position >= m_data.size())
                throw EAbort();
            const uint8_t packet = m_data[m_position++];
            m_packetLeft = (packet & 127) + 1;
            m_repeat = (packet & 128) != 0;
            if (m_repeat)
                m_repeated = Take();
        }
        --m_packetLeft;
        return m_repeat ? m_repeated : Take();
    }

private:
    const uint8_t* Take()
    {
        if (m_data.size() - m_position < m_pixelBytes)
            throw EAbort();
        const uint8_t* pixel = m_data.data() + m_position;
        m_position += m_pixelBytes;
        return pixel;
    }

    std::span<const uint8_t> m_data;
    size_t m_pixelBytes { 1 };
    bool m_runLength { false };
    size_t m_position { 0 };
    int32_t m_packetLeft { 0 };
    bool m_repeat { false };
    const uint8_t* m_repeated { nullptr };
};

void ReadRow(const TTargaHeader& header, TTargaPixelReader& reader, uint8_t* row)
{
    const bool mirrored = (header.Descriptor & RightToLeftBit) != 0;
    for (int32_t i = 0; i < header.Width; ++i) {
        const int32_t x = mirrored ? header.Width - 1 - i : i;
        const uint8_t* pixel = reader.Next();
        if (header.Depth == 8) {
            row[x] = pixel[0];
            continue;
        }
        PutBGR(row + 3 * static_cast<size_t>(x),
               header.Depth == 16 ? Color16(pixel) : GetBGR(pixel));
    }
}

TBitmap Decode(TStream& stream)
{
    std::array<uint8_t, HeaderSize> headerBytes {};
    stream.ReadExact(headerBytes.data(), HeaderSize);
    const TTargaHeader header = ParseHeader(headerBytes);

    std::vector<uint8_t> skipped(static_cast<size_t>(header.IdLength));
    stream.ReadExact(skipped.data(), header.IdLength);
    std::vector<uint8_t> map;
    if (header.MapType == 1) {
        map.resize(static_cast<size_t>(header.MapLength) *
                   static_cast<size_t>(header.MapEntryBytes()));
        stream.ReadExact(map.data(), static_cast<int32_t>(map.size()));
    }
    const std::vector<uint8_t> data = stream.ReadRest();

    // Data too short for the picture is refused before the bitmap is made, so that a few
    // bytes cannot claim a huge picture.
    const int64_t pixels = int64_t(header.Width) * header.Height;
    const int64_t mostPixels = header.RunLength ? int64_t(data.size()) * LongestPacket / 2
                                                : int64_t(data.size()) / header.PixelBytes();
    if (pixels > mostPixels)
        throw EAbort();

    TBitmap bitmap;
    const bool paletted = header.Depth == 8;
    if (paletted)
        bitmap.Palette = MakePalette(header, map);
    if (!bitmap.SetSize(header.Width, header.Height,
                        paletted ? TPixelFormat::pf8bit : TPixelFormat::pf24bit))
        throw EAbort();

    TTargaPixelReader reader(data, static_cast<size_t>(header.PixelBytes()), header.RunLength);
    const bool topDown = (header.Descriptor & TopToBottomBit) != 0;
    for (int32_t i = 0; i < header.Height; ++i)
        ReadRow(header, reader, bitmap.ScanLine(topDown ? i : header.Height - 1 - i));
    return bitmap;
}

} // namespace

void TTargaImage::LoadFromStream(TStream& stream)
{
    try {
        static_cast<TBitmap&>(*this) = Decode(stream);
    } catch (const std::bad_alloc&) {
        throw EAbort();
    }
}
