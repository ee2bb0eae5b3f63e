#pragma once

#include "imaging/TiffCodecs.h"

#include <cstdint>
#include <memory>
#include <span>

// The CCITT codings of bilevel TIFF images.
enum class TFaxCoding : uint8_t
{
    ModifiedHuffman, // one-dimensional rows, each starting at a byte boundary
    T4,              // one-dimensional rows, or mixed with two-dimensional ones
    T6,              // two-dimensional rows only
};

struct TFaxOptions
{
    TFaxCoding Coding { TFaxCoding::T4 };
    int32_t Width { 0 };
    // T.4 only: rows may be coded two-dimensionally, each EOL followed by a tag bit.
    bool TwoDimensional { false };
    // Bits are taken least significant first (fill order 2).
    bool LsbFirst { false };
};

// Decodes one strip or tile of CCITT data into rows of Width bits, the leftmost pixel in
// the high bit, 1 for white and 0 for black.
std::unique_ptr<TTiffRowDecoder> MakeFaxRowDecoder(std::span<const uint8_t> data,
                                                   const TFaxOptions& options);
