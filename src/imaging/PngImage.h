#pragma once

#include "platform/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>

class TStream;

// A PNG picture. After loading it is an ordinary bitmap: 1-, 4- or 8-bit palette (grey
// images get a grey palette) or 24-bit, with any alpha composed onto white and a gAMA
// correction applied. Saving writes 8-bit RGB for 24- and 32-bit bitmaps and a palette
// image for 1-, 4- and 8-bit ones, never interlaced.
class TPNGImage : public TBitmap
{
public:
    // Replaces the bitmap by the picture at the stream's position. A picture of more
    // than maxPixels (at most TBitmap::MaxPixels) is decoded row by row into a 24-bit
    // bitmap reduced by the smallest whole factor that fits, without ever holding it at
    // its full size. Bad or truncated data (including data too short for the size its
    // header claims) throw EAbort and leave the bitmap as it was.
    void LoadFromStream(TStream& stream, int64_t maxPixels = TBitmap::MaxPixels);
    // Writes the bitmap as PNG at the stream's position; an empty bitmap throws EAbort.
    void SaveToStream(TStream& stream) const;
};

// The CRC-32 of a chunk: over its 4 type bytes, then its data.
uint32_t PngCrc(const uint8_t type[4], const uint8_t* data, size_t length);

// The Paeth predictor: the one of left, above and upper-left nearest to
// left + above - upperLeft, ties resolved in that order.
uint8_t PaethPredictor(uint8_t left, uint8_t above, uint8_t upperLeft);

// Composes a colour with alpha onto white: each channel c becomes
// (alpha * c + 255 * (255 - alpha)) / 255.
void BlendOnWhite(uint8_t alpha, uint8_t& red, uint8_t& green, uint8_t& blue);

// Places packed samples of bitDepth (1, 2, 4 or 8) bits into a palette scan line of
// pixelCount pixels. Pixel x takes the next source sample when the bit (0x80 >> x % 8)
// is set in columnMask (0xFF for whole rows, the Adam7 pattern of a pass otherwise) and
// keeps its value otherwise. 2-bit samples become 4-bit values v * 5; other depths keep
// their values.
void ExpandPackedPixels(const uint8_t* source, uint8_t* destination, int32_t bitDepth,
                        uint8_t columnMask, int32_t pixelCount);

// PNG filter types.
enum class TPngFilter : uint8_t
{
    None = 0,
    Sub = 1,
    Up = 2,
    Average = 3,
    Paeth = 4,
};

// Filters one raw row for writing, against the prior raw row (zeros above the first
// row) with distance bytes per pixel. Of None, Sub, Average and Paeth it picks the one
// whose output has the most runs of 5 equal bytes, the earlier one on a tie, writes its
// output to filtered (as long as row) and returns its filter type.
TPngFilter ChooseRowFilter(std::span<const uint8_t> row, std::span<const uint8_t> prior,
                           int32_t distance, std::span<uint8_t> filtered);
