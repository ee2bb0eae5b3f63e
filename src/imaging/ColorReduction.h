#pragma once

#include "platform/Bitmap.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Bitmap routines that the picture code of the whole program shares: packing a bitmap
// into the smallest palette depth its colours allow, reducing it to 2 ... 256 colours,
// turning and lightening it. Colours handled by these routines are 0x00RRGGBB, as
// TBitmap::Pixel gives them; colour references elsewhere are 0x00BBGGRR (SwapRedBlue
// converts).

// The colour reference moved towards white by the current lightening amount (tenths of
// the way; 7 normally): each channel c becomes c + amount * (255 - c) / 10.
int32_t LightenColor(int32_t color);

// Makes the bitmap 24-bit and moves every channel c to c + amount * (255 - c) / 10;
// amount is in tenths (0 leaves the picture unchanged, 10 makes it white).
void LightenBitmap(TBitmap& bitmap, int32_t amount);

// The colour with its red and blue bytes exchanged.
uint32_t SwapRedBlue(uint32_t color);

// Adds the distinct colours of the bitmap to the list, scanning rows from the bottom up
// and each row from right to left. Stops at the end of the first row after which the list
// holds more than 256 colours, so a caller learns "more than 256" cheaply. A transparent
// bitmap adds white, which its transparent colour shows as.
void CollectBitmapColors(const TBitmap& bitmap, std::vector<uint32_t>& colors);

// While set, PackBitmapColors never gives 4-bit bitmaps (readers that take only 1- and
// 8-bit pictures set it around single calls).
void SetPackingForbidsFourBit(bool forbid);

// Stores a bitmap of at most 256 colours with the smallest palette depth (1, 4 or 8 bits)
// and its colours, sorted ascending, as the palette; the transparent colour of a
// transparent bitmap is stored as white. A bitmap with more colours is left 24-bit.
void PackBitmapColors(TBitmap& bitmap);

// One node of the octree of TColorQuantizer: a leaf sums the pixels that fell into it.
struct TOctreeNode
{
    bool Leaf { false };
    uint32_t PixelCount { 0 };
    uint64_t RedSum { 0 };
    uint64_t GreenSum { 0 };
    uint64_t BlueSum { 0 };
    // The next reducible node of the same level.
    TOctreeNode* NextReducible { nullptr };
    std::array<std::unique_ptr<TOctreeNode>, 8> Children;
};

// Octree colour quantizer: gathers colours into at most maxColors leaves, merging the most
// recently made deepest branch whenever there are too many, so memory stays bounded.
class TColorQuantizer
{
public:
    explicit TColorQuantizer(int32_t maxColors);

    void AddColor(uint32_t color);
    int32_t LeafCount() const { return m_leafCount; }
    // The leaves' average colours, depth first with children in index order.
    std::vector<uint32_t> Palette() const;

private:
    void ReduceTree();

    std::unique_ptr<TOctreeNode> m_root;
    int32_t m_leafCount { 0 };
    int32_t m_maxColors { 0 };
    std::array<TOctreeNode*, 8> m_reducible {};
};

// Nearest palette entry of a colour, cached in a 15-bit colour cube so that repeated
// colours cost one table read.
class TColorLookup
{
public:
    explicit TColorLookup(std::vector<uint32_t> palette);

    // The index of the nearest entry (smallest |dr| + |dg| + |db|, the first on equal
    // distances) among colours of the same cell; color receives the entry's colour.
    int32_t Lookup(int32_t red, int32_t green, int32_t blue, uint32_t& color);

private:
    std::vector<uint32_t> m_palette;
    std::vector<int16_t> m_cells;
};

// Error diffusion with the Sierra kernel over a serpentine scan: rows alternate direction,
// and the caller visits the pixels of a row in the order X() gives.
class TDitherer
{
public:
    TDitherer(int32_t width, TColorLookup& lookup, bool dither);

    // The column of the pixel to give next.
    int32_t X() const { return m_x; }
    // The palette index for the wanted colour of the current pixel; moves to the next one.
    int32_t Next(uint32_t color);
    // Moves to the next row, which runs the other way.
    void NextRow();

private:
    void Spread(int32_t channel, int32_t error);

    TColorLookup& m_lookup;
    int32_t m_width { 0 };
    bool m_dither { false };
    int32_t m_x { 0 };
    int32_t m_direction { 1 };
    // Errors (times 32) per channel for the current row, the next and the one after, with
    // two spare cells at each end so that the kernel needs no bounds checks.
    std::array<std::array<std::vector<int32_t>, 3>, 3> m_rows;
};

// A new 8-bit bitmap with a palette of 2^(n+1) entries (n from 0 to 7): black and white
// for n = 0, otherwise the colours an octree finds; dithered for n of 5 and above. Sets
// the main window's progress to the number of rows done.
TBitmap QuantizeBitmap(const TBitmap& bitmap, int32_t n);

// A new 8-bit bitmap of at most 2^(n+1) colours: the most frequent colours when the
// picture has few, else QuantizeBitmap. Sets the main window's progress position (rows
// counted, then height + rows mapped), for a progress bar the caller shows.
TBitmap ReduceBitmapColors(const TBitmap& bitmap, int32_t n);

// Replaces the bitmap by a copy turned a quarter turn anticlockwise: source pixel (x, y)
// goes to column y, row width - 1 - x.
void RotateBitmap90(TBitmap& bitmap);
