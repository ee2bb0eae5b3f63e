/*
 * Reads a picture's width and height from the first bytes of its file without decoding it, for
 * PNG, JPEG, GIF, BMP, TIFF and PCX, with Targa as the fallback when no leading bytes match.
 * ReadPictureSize picks a reader by those bytes, and the readers hand raw sides to Sized, which
 * refuses zero and anything beyond int32. Apart from that, a relaxed atomic counter keeps the
 * number of decodes that callers report and lets them read the total.
 */
#include "imaging/PictureSize.h"

#include "foundation/ByteOrder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>

namespace {

// Relaxed order is used because the count orders no other memory; only its total is read.
std::atomic<int64_t> DecodeCount { 0 };

// Accepts sides from 1 to INT32_MAX; e.g. a TIFF LONG width of 3,000,000,000 gives no size rather
// than a negative int.
std::optional<TPictureSize> Sized(uint64_t width, uint64_t height)
{
    constexpr uint64_t limit = std::numeric_limits<int32_t>::max();
    if (width == 0 || height == 0 || width > limit || height > limit)
        return std::nullopt;
    return TPictureSize { static_cast<int32_t>(width), static_cast<int32_t>(height) };
}

bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> signature)
{
    return bytes.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), bytes.begin());
}

constexpr std::array<uint8_t, 8> PngSignature = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

std::optional<TPictureSize> PngSize(std::span<const uint8_t> b)
{
    // The IHDR chunk comes first: its length (13), its type, then width and height.
    if (b.size() < 24 || GetBE32(b.data() + 8) != 13 || b[12] != 'I' || b[13] != 'H' ||
        b[14] != 'D' || b[15] != 'R')
        return std::nullopt;
    // Width is at offset 16 and height at 20, big-endian; e.g. bytes 00 00 03 00 give 768.
    return Sized(GetBE32(b.data() + 16), GetBE32(b.data() + 20));
}

bool IsJpegFrameMarker(uint8_t marker)
{
    // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<TPictureSize> JpegSize(std::span<const uint8_t> b)
{
    // Segments follow the SOI marker until the frame header names the size; the scan
    // data (after SOS) is never reached for a well-formed file.
    size_t at = 2;
    // Each pass needs a marker and its two-byte length; at starts at 2, just past SOI.
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF)
            return std::nullopt;
        const uint8_t marker = b[at + 1];
        // A run of 0xFF fill bytes steps one at a time, so the last 0xFF pairs with the real
        // marker.
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // TEM and RST0..RST7 stand alone with no length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            at += 2;
            continue;
        }
        // EOI or SOS before any frame header means the size is not in the header segments.
        if (marker == 0xD9 || marker == 0xDA)
            return std::nullopt;
        // The length counts its own two bytes, so a value below 2 is malformed.
        const size_t length = GetBE16(b.data() + at + 2);
        if (length < 2)
            return std::nullopt;
        if (IsJpegFrameMarker(marker)) {
            if (length < 7 || at + 9 > b.size())
                return std::nullopt;
            // Frame header: length (2), precision (1), then height at +5 and width at +7; Sized
            // takes width first.
            return Sized(GetBE16(b.data() + at + 7), GetBE16(b.data() + at + 5));
        }
        // Skips the two marker bytes plus the segment's length.
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<TPictureSize> GifSize(std::span<const uint8_t> b)
{
    if (b.size() < 10)
        return std::nullopt;
    // The logical screen's width and height sit at 6 and 8, little-endian, after the six-byte GIF
    // tag.
    return Sized(GetLE16(b.data() + 6), GetLE16(b.data() + 8));
}

std::optional<TPictureSize> BmpSize(std::span<const uint8_t> b)
{
    // The file header (14 bytes), then the info header that starts with its own size.
    if (b.size() < 18)
        return std::nullopt;
    const uint32_t infoSize = GetLE32(b.data() + 14);
    if (infoSize == 12 && b.size() >= 22) // the OS/2 core header: 16-bit sides
        return Sized(GetLE16(b.data() + 18), GetLE16(b.data() + 20));
    if (infoSize < 40 || b.size() < 26)
        return std::nullopt;
    // Info headers of 40 bytes or more keep signed 32-bit sides at 18 and 22.
    const auto width = static_cast<int32_t>(GetLE32(b.data() + 18));
    const auto height = static_cast<int32_t>(GetLE32(b.data() + 22));
    // A negative height stores the rows top-down.
    const int64_t rows = height < 0 ? -int64_t { height } : height;
    // A negative width is refused; e.g. a height of -600 gives 600 rows.
    return width < 0 ? std::nullopt
                     : Sized(static_cast<uint64_t>(width), static_cast<uint64_t>(rows));
}

std::optional<TPictureSize> TiffSize(std::span<const uint8_t> b)
{
    // 'I' selects little-endian, anything else big-endian; ReadPictureSize has already matched II
    // or MM.
    const bool little = b[0] == 'I';
    const auto u16 = [&](size_t at) {
        return little ? GetLE16(b.data() + at) : GetBE16(b.data() + at);
    };
    const auto u32 = [&](size_t at) {
        return little ? GetLE32(b.data() + at) : GetBE32(b.data() + at);
    };
    if (b.size() < 8)
        return std::nullopt;
    // Offset of the first image directory; it starts with a 16-bit entry count and holds 12-byte
    // entries.
    const size_t ifd = u32(4);
    if (ifd + 2 > b.size())
        return std::nullopt;
    const size_t count = u16(ifd);
    uint64_t width = 0;
    uint64_t height = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = ifd + 2 + i * 12;
        // A directory cut short stops the scan; sides found so far still go to Sized.
        if (entry + 12 > b.size())
            break;
        const uint16_t tag = u16(entry);
        const uint16_t type = u16(entry + 2);
        // Tags 256 and 257 are ImageWidth and ImageLength.
        if (tag != 256 && tag != 257)
            continue;
        // A SHORT fills the first two bytes of the value field; every other type is read as 32
        // bits.
        const uint64_t value = type == 3 ? u16(entry + 8) : u32(entry + 8); // SHORT or LONG
        (tag == 256 ? width : height) = value;
    }
    // A tag never seen leaves its side 0, so no size results.
    return Sized(width, height);
}

std::optional<TPictureSize> PcxSize(std::span<const uint8_t> b)
{
    // The window: xmin, ymin, xmax, ymax, inclusive.
    if (b.size() < 12)
        return std::nullopt;
    // The window is inclusive; e.g. xmin 0 and xmax 639 give 640.
    const int32_t width = GetLE16(b.data() + 8) - GetLE16(b.data() + 4) + 1;
    const int32_t height = GetLE16(b.data() + 10) - GetLE16(b.data() + 6) + 1;
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return Sized(static_cast<uint64_t>(width), static_cast<uint64_t>(height));
}

std::optional<TPictureSize> TargaSize(std::span<const uint8_t> b)
{
    if (b.size() < 18)
        return std::nullopt;
    const uint8_t type = b[2];
    // Targa has no signature, so only the colour-mapped, true-colour and grey types, raw or
    // run-length, count.
    const bool knownType =
        type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    if (!knownType || b[1] > 1)
        return std::nullopt;
    return Sized(GetLE16(b.data() + 12), GetLE16(b.data() + 14));
}

} // namespace

std::optional<TPictureSize> ReadPictureSize(std::span<const uint8_t> bytes)
{
    if (StartsWith(bytes, PngSignature))
        return PngSize(bytes);
    // SOI (FF D8) followed by the 0xFF of the next marker.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return JpegSize(bytes);
    constexpr std::array<uint8_t, 4> gif = { 'G', 'I', 'F', '8' };
    if (StartsWith(bytes, gif))
        return GifSize(bytes);
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return BmpSize(bytes);
    constexpr std::array<uint8_t, 4> tiffLittle = { 'I', 'I', 42, 0 };
    constexpr std::array<uint8_t, 4> tiffBig = { 'M', 'M', 0, 42 };
    if (StartsWith(bytes, tiffLittle) || StartsWith(bytes, tiffBig))
        return TiffSize(bytes);
    // Manufacturer 10, version at most 5, encoding at most 1.
    if (bytes.size() >= 4 && bytes[0] == 0x0A && bytes[1] <= 5 && bytes[2] <= 1)
        return PcxSize(bytes);
    // Targa comes last because its loose checks could accept bytes of other formats.
    return TargaSize(bytes);
}

int64_t PicturesDecoded()
{
    // The count may lag increments made on other threads.
    return DecodeCount.load(std::memory_order_relaxed);
}

void CountPictureDecode()
{
    // Called once for each decode a caller wants counted.
    DecodeCount.fetch_add(1, std::memory_order_relaxed);
}
