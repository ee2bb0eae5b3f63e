#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class TBitmap;

// Device-independent bitmaps inside records, decoded into the program's bitmaps.
namespace MetafilePlayback {

inline constexpr uint32_t BiRgb = 0;
inline constexpr uint32_t BiBitfields = 3;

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
std::optional<TDibLayout> ReadDibLayout(std::span<const uint8_t> info, uint32_t usage);

// Decodes the DIB's rows (bottom-up unless its height is negative) into the bitmap:
// palette depths stay palette bitmaps, the others become 24-bit.
bool DecodeDib(const TDibLayout& dib, std::span<const uint8_t> bits, TBitmap& bitmap);

// The part of a bitmap from (x, y) of width x height, as a 24-bit bitmap; only the
// part is converted, so a small piece of a large palette bitmap stays small.
TBitmap CropBitmap(const TBitmap& bitmap, int32_t x, int32_t y, int32_t width, int32_t height);

} // namespace MetafilePlayback
