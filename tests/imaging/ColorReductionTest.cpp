/*
 * Checks the colour-reduction routines on small bitmaps built from colour functions. The routines
 * covered are packing into the smallest indexed depth, collecting colours, octree quantization
 * with and without dithering, frequency-based reduction, lightening, quarter turns and red/blue
 * swapping. Each test builds its input with MakeBitmap or Gradient, runs one routine, and compares
 * the pixel format, palette and pixels with worked expectations. SetPackingForbidsFourBit and
 * SetMainForm change global state, so each test that sets them puts them back before it ends.
 */
#include "imaging/ColorReduction.h"

#include "PictureFixtures.h"
#include "model/MainFormServices.h"

#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A 24-bit bitmap with a colour per pixel given by a function of (x, y).
template <typename TColorOf>
TBitmap MakeBitmap(int32_t width, int32_t height, TColorOf colorOf)
{
    TBitmap bitmap;
    bitmap.SetSize(width, height, TPixelFormat::pf24bit);
    // colorOf is called once per pixel, row by row from the top and left to right within a row, so
    // a stateful functor sees that order.
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, colorOf(x, y));
    }
    return bitmap;
}

// A smooth picture of 32 x 32 different colours.
TBitmap Gradient()
{
    // Red is x * 8 (0..248) and green y * 8 (0..248), so every (x, y) gives a distinct colour;
    // blue falls from 255 at (0, 0) to 255 - 62 * 4 = 7 at (31, 31).
    return MakeBitmap(32, 32, [](int32_t x, int32_t y) {
        return static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8) << 8 |
               static_cast<uint32_t>(255 - (x + y) * 4);
    });
}

// Stands in for the main form so that a test can see every progress position a routine reports;
// update requests are ignored.
class TProgressRecorder : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    void SetProgressPosition(int32_t position) override { Positions.push_back(position); }
    std::vector<int32_t> Positions;
};

TEST(PackBitmapColors, ChoosesTheSmallestDepthWithSortedColours)
{
    struct TCase
    {
        int32_t colors;
        TPixelFormat format;
    };
    // Each pair sits on both sides of a depth limit: up to 2 colours fit 1 bit, up to 16 fit 4
    // bits, up to 256 fit 8 bits, and more stay at 24 bits.
    const TCase cases[] = {
        { 1, TPixelFormat::pf1bit },    { 2, TPixelFormat::pf1bit },
        { 3, TPixelFormat::pf4bit },    { 16, TPixelFormat::pf4bit },
        { 17, TPixelFormat::pf8bit },   { 256, TPixelFormat::pf8bit },
        { 257, TPixelFormat::pf24bit }, { 300, TPixelFormat::pf24bit },
    };
    for (const TCase& c : cases) {
        // Colours far from ascending order, so that sorting shows.
        const TBitmap original = MakeBitmap(20, 20, [&](int32_t x, int32_t y) {
            // Pixel i gets 0x102030 times (colors - i % colors), so the values run downwards and
            // repeat; for 3 colours that is 0x306090, 0x204060, 0x102030, and 400 pixels hold
            // every count up to 300.
            return static_cast<uint32_t>(0x102030 * (c.colors - (y * 20 + x) % c.colors));
        });
        TBitmap packed = original;
        PackBitmapColors(packed);
        EXPECT_EQ(packed.PixelFormat(), c.format) << c.colors << " colours";
        EXPECT_TRUE(SamePixels(packed, original)) << c.colors << " colours";
        if (c.format == TPixelFormat::pf24bit)
            continue;
        const auto& palette = packed.Palette;
        // An indexed result is expected to carry a full palette of 2 to the power of its bit
        // depth, for example 16 entries for 3 colours at 4 bits.
        ASSERT_EQ(palette.size(), size_t(1) << packed.BitsPerPixel());
        EXPECT_TRUE(std::is_sorted(palette.begin(), palette.begin() + c.colors));
        // Entries past the used colours must be zero, so only the first c.colors entries are
        // checked for order.
        EXPECT_TRUE(std::all_of(palette.begin() + c.colors, palette.end(),
                                [](uint32_t entry) { return entry == 0; }));
    }
}

TEST(PackBitmapColors, StoresTheTransparentColourAsWhite)
{
    TBitmap bitmap =
        MakeBitmap(3, 1, [](int32_t x, int32_t) { return x == 1 ? 0xFF00FFu : 0x0000FFu; });
    bitmap.Transparent = true;
    bitmap.TransparentColor = 0xFF00FF;
    PackBitmapColors(bitmap);
    // Blue, magenta and the added white.
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf4bit);
    EXPECT_EQ(bitmap.Pixel(0, 0), 0x0000FFu);
    // The transparent pixel reads back as white, not as the magenta it was drawn with.
    EXPECT_EQ(bitmap.Pixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(bitmap.Pixel(2, 0), 0x0000FFu);
}

TEST(PackBitmapColors, ForbiddenFourBitGivesEightBit)
{
    const TBitmap original = MakeBitmap(3, 2, [](int32_t x, int32_t y) {
        return x == 0 ? 0xFF0000u : y == 0 ? 0x00FF00u : 0x000002u;
    });
    TBitmap packed = original;
    // Red, green and 0x000002 would pack to 4 bits; the flag forces 8 bits, and it is cleared at
    // once so later tests pack normally.
    SetPackingForbidsFourBit(true);
    PackBitmapColors(packed);
    SetPackingForbidsFourBit(false);
    EXPECT_EQ(packed.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_TRUE(SamePixels(packed, original));
    // The fillers 0, 1, 3, ... come before the colours; 2 is already there.
    EXPECT_EQ(packed.Palette[0], 0u);
    EXPECT_EQ(packed.Palette[2], 2u);

    // The same picture without the flag packs to 4 bits, which shows the flag alone caused the
    // 8-bit result.
    TBitmap again = original;
    PackBitmapColors(again);
    EXPECT_EQ(again.PixelFormat(), TPixelFormat::pf4bit);
}

TEST(CollectBitmapColors, StopsAfterTheRowThatPassesTwoHundredFiftySix)
{
    // Each pixel's colour is its own index, so all 400 colours differ and the collected values
    // show the scan order.
    const TBitmap bitmap =
        MakeBitmap(20, 20, [](int32_t x, int32_t y) { return static_cast<uint32_t>(y * 20 + x); });
    std::vector<uint32_t> colors;
    CollectBitmapColors(bitmap, colors);
    // Thirteen rows of twenty, from the bottom, each from the right.
    ASSERT_EQ(colors.size(), 260u);
    EXPECT_EQ(colors.front(), 399u);
    EXPECT_EQ(colors[19], 380u);
    // Colour 140 is pixel (0, 7), the last one of the thirteenth row counted from the bottom.
    EXPECT_EQ(colors.back(), 140u);
}

TEST(QuantizeBitmap, KeepsFewColoursExactlyAndDithersOnlyFromSixtyFourColours)
{
    const TBitmap few = MakeBitmap(9, 4, [](int32_t x, int32_t y) {
        const uint32_t colors[] = { 0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x123456 };
        return colors[(x + y) % 5];
    });
    // Five colours fit the 2 << 2 = 8 entries of n = 2, so every pixel keeps its exact colour.
    const TBitmap exact = QuantizeBitmap(few, 2);
    EXPECT_EQ(exact.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(exact.Palette.size(), 8u);
    EXPECT_TRUE(SamePixels(exact, few));

    // Without dithering every pixel takes the nearest entry; with dithering some take
    // another to carry the error.
    const TBitmap picture = Gradient();
    // Counts the pixels whose stored index equals the entry the lookup picks as nearest to the
    // original colour; the chosen colour written back is not used.
    const auto nearestCount = [&picture](const TBitmap& quantized) {
        TColorLookup lookup(quantized.Palette);
        int32_t nearest = 0;
        for (int32_t y = 0; y < picture.Height(); ++y) {
            for (int32_t x = 0; x < picture.Width(); ++x) {
                const uint32_t color = picture.Pixel(x, y);
                uint32_t chosen = 0;
                const int32_t index =
                    lookup.Lookup(color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF, chosen);
                nearest += index == quantized.ScanLine(y)[x];
            }
        }
        return nearest;
    };
    // Palettes of 4 and 32 entries are below 64, so no pixel may move away from its nearest entry.
    for (const int32_t n : { 1, 4 }) {
        const TBitmap plain = QuantizeBitmap(picture, n);
        EXPECT_EQ(plain.Palette.size(), size_t(2) << n);
        EXPECT_EQ(nearestCount(plain), 32 * 32) << n;
    }
    // Palettes of 64 and 256 entries are dithered, so fewer than 921 of the 1024 pixels, about
    // nine in ten, may take their nearest entry.
    for (const int32_t n : { 5, 7 }) {
        const TBitmap dithered = QuantizeBitmap(picture, n);
        EXPECT_EQ(dithered.Palette.size(), size_t(2) << n);
        EXPECT_LT(nearestCount(dithered), 32 * 32 * 9 / 10) << n;
    }
}

TEST(QuantizeBitmap, TheOctreeNeverHoldsMoreLeavesThanColours)
{
    TColorQuantizer quantizer(16);
    // The step of 0x010307 visits 254 colours spread over the whole cube, far more than the 16
    // leaves allowed.
    for (uint32_t color = 0; color < 0x1000000; color += 0x010307)
        quantizer.AddColor(color);
    EXPECT_LE(quantizer.LeafCount(), 16);
    // Each leaf gives exactly one palette entry.
    EXPECT_EQ(quantizer.Palette().size(), static_cast<size_t>(quantizer.LeafCount()));
}

TEST(ReduceBitmapColors, BlackAndWhiteForNZero)
{
    const TBitmap picture = MakeBitmap(8, 2, [](int32_t x, int32_t y) {
        // Row 0 holds greys from 0x000000 to 0xE0E0E0 in steps of 0x202020; row 1 is a light
        // colour close to white.
        return y == 0 ? 0x202020u * static_cast<uint32_t>(x) : 0xF0E0D0u;
    });
    const TBitmap reduced = ReduceBitmapColors(picture, 0);
    ASSERT_EQ(reduced.Palette, (std::vector<uint32_t> { 0x000000, 0xFFFFFF }));
    for (int32_t x = 0; x < 8; ++x) {
        // Nearest by |dr| + |dg| + |db|, with no error carried to the neighbours.
        EXPECT_EQ(reduced.Pixel(x, 0), x < 4 ? 0x000000u : 0xFFFFFFu) << x;
        EXPECT_EQ(reduced.Pixel(x, 1), 0xFFFFFFu);
    }
}

TEST(ReduceBitmapColors, TakesTheMostFrequentColours)
{
    // Five colours: red, white, blue and black are the most frequent and fill the four
    // entries; the rare grey goes to its nearest, white.
    const TBitmap picture = MakeBitmap(10, 3, [](int32_t x, int32_t y) {
        // Counts: red 10, white 9, blue 8, black 2, grey 1.
        if (y == 0)
            return 0xFF0000u;
        if (y == 1)
            return x < 8 ? 0x0000FFu : 0x000000u;
        return x == 9 ? 0xE0E0E0u : 0xFFFFFFu;
    });
    const TBitmap reduced = ReduceBitmapColors(picture, 1);
    ASSERT_EQ(reduced.Palette.size(), 4u);
    // Entries follow descending frequency: red 10, white 9, blue 8, black 2.
    EXPECT_EQ(reduced.Palette[0], 0xFF0000u);
    EXPECT_EQ(reduced.Palette[1], 0xFFFFFFu);
    EXPECT_EQ(reduced.Palette[2], 0x0000FFu);
    EXPECT_EQ(reduced.Palette[3], 0x000000u);
    EXPECT_EQ(reduced.Pixel(9, 2), 0xFFFFFFu);
    EXPECT_EQ(reduced.Pixel(9, 1), 0x000000u);
    EXPECT_EQ(reduced.Pixel(0, 1), 0x0000FFu);
}

TEST(ReduceBitmapColors, DithersManyColoursToTwoHundredFiftySix)
{
    const TBitmap picture = Gradient();
    // n = 7 asks for 256 entries, more than 64, so this path dithers.
    const TBitmap reduced = ReduceBitmapColors(picture, 7);
    ASSERT_EQ(reduced.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(reduced.Palette.size(), 256u);
    // Error diffusion keeps the average colour of an area.
    int64_t wanted = 0;
    int64_t shown = 0;
    // Sums the red byte over the 16 x 16 centre; dividing each sum by the 256 pixels gives the
    // average red, which must stay within 2.
    for (int32_t y = 8; y < 24; ++y) {
        for (int32_t x = 8; x < 24; ++x) {
            wanted += picture.Pixel(x, y) >> 16;
            shown += reduced.Pixel(x, y) >> 16;
        }
    }
    EXPECT_NEAR(static_cast<double>(shown) / 256, static_cast<double>(wanted) / 256, 2.0);
}

TEST(ReduceBitmapColors, ReportsRowsCountedThenRowsMapped)
{
    TProgressRecorder recorder;
    // The recorder is installed globally and removed again before it goes out of scope.
    SetMainForm(&recorder);
    ReduceBitmapColors(MakeBitmap(4, 3, [](int32_t x, int32_t) { return x * 0x111111u; }), 1);
    SetMainForm(nullptr);
    // Three rows counted give 1 to 3, then three rows mapped give 4 to 6.
    EXPECT_EQ(recorder.Positions, (std::vector<int32_t> { 1, 2, 3, 4, 5, 6 }));
}

TEST(LightenBitmap, MovesChannelsTowardsWhite)
{
    struct TCase
    {
        int32_t amount;
        uint32_t from;
        uint32_t to;
    };
    // Each channel c becomes c + (255 - c) * amount / 10, truncated. For example, 0 at 5 gives 127
    // (0x7F), 0x64 at 4 gives 100 + 62 = 0xA2, and 0xFF stays.
    const TCase cases[] = {
        { 0, 0x123456, 0x123456 },
        { 10, 0x123456, 0xFFFFFF },
        { 5, 0x000000, 0x7F7F7F },
        { 4, 0xFF0064, 0xFF66A2 },
    };
    for (const TCase& c : cases) {
        TBitmap bitmap;
        bitmap.Palette = { c.from };
        // The palette is set before SetSize; the test relies on the new 1-bit pixels showing that
        // single entry.
        bitmap.SetSize(3, 2, TPixelFormat::pf1bit);
        LightenBitmap(bitmap, c.amount);
        // An indexed input is expected to come back as 24 bits.
        EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(bitmap.Pixel(2, 1), c.to) << c.amount;
    }
}

TEST(RotateBitmap90, TurnsAQuarterAnticlockwise)
{
    // 3 x 2: a b c / d e f becomes c f / b e / a d.
    const TBitmap source = MakeBitmap(3, 2, [](int32_t x, int32_t y) {
        // Reds 0x10 to 0x60 make each of the six pixels distinct.
        return static_cast<uint32_t>(0x100000 * (y * 3 + x + 1));
    });
    TBitmap turned = source;
    RotateBitmap90(turned);
    ASSERT_EQ(turned.Width(), 2);
    ASSERT_EQ(turned.Height(), 3);
    EXPECT_EQ(turned.Pixel(0, 0), source.Pixel(2, 0));
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(turned.Pixel(y, 2 - x), source.Pixel(x, y));
    }

    // Palette pictures keep their depth and indexes.
    TBitmap mono;
    mono.Palette = { 0x000000, 0xFFFFFF };
    // A width of 9 makes each 1-bit row cross a byte boundary, so the turn has to handle bits in
    // two bytes.
    mono.SetSize(9, 2, TPixelFormat::pf1bit);
    mono.SetPixel(8, 0, 1);
    mono.SetPixel(0, 1, 1);
    RotateBitmap90(mono);
    ASSERT_EQ(mono.PixelFormat(), TPixelFormat::pf1bit);
    ASSERT_EQ(mono.Width(), 2);
    ASSERT_EQ(mono.Height(), 9);
    for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 2; ++x) {
            const bool white = (x == 0 && y == 0) || (x == 1 && y == 8);
            // (8, 0) turns to (0, 0) and (0, 1) turns to (1, 8), the only white pixels.
            EXPECT_EQ(mono.Pixel(x, y), white ? 0xFFFFFFu : 0u) << x << ", " << y;
        }
    }
}

TEST(SwapRedBlue, ExchangesTheOuterBytes)
{
    // Bytes 0x12 and 0x56 swap and the middle byte 0x34 stays.
    EXPECT_EQ(SwapRedBlue(0x123456), 0x563412u);
}

} // namespace
