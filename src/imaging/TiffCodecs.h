#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Hands out the rows of one compressed strip or tile, one at a time, in order.
class TTiffRowDecoder
{
public:
    virtual ~TTiffRowDecoder() = default;
    // Fills the whole of row with the next row's bytes; false when the data cannot give
    // a whole row (truncated or corrupt), which fails the picture.
    virtual bool ReadRow(std::span<uint8_t> row) = 0;
};

// Rows stored as they are.
std::unique_ptr<TTiffRowDecoder> MakeRawRowDecoder(std::span<const uint8_t> data);
// Rows packed with PackBits, each row packed on its own.
std::unique_ptr<TTiffRowDecoder> MakePackBitsRowDecoder(std::span<const uint8_t> data);
// One LZW stream of the whole strip, handed out a row at a time.
std::unique_ptr<TTiffRowDecoder> MakeLzwRowDecoder(std::span<const uint8_t> data);

// Compresses bytes as one TIFF LZW stream: a clear code first, codes of 9 to 12 bits
// most significant bit first with the early width change, and the end-of-information
// code at the end.
std::vector<uint8_t> EncodeTiffLzw(std::span<const uint8_t> data);
