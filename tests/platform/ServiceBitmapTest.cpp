/*
 * Tests TServiceBitmap, a pixel buffer with clipping bounds. The tests cover dotted horizontal and
 * vertical lines whose dots follow a pattern origin, rectangle fills and frames, single pixels,
 * and reallocation. Each fixture test starts from a 24 by 24 bitmap filled with 0. Helpers read
 * pixels back as position lists, or as a picture of '#' and '.', so expectations can be written
 * literally.
 */
#include "platform/ServiceBitmap.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Colours are passed with red in the low byte, and Pixel returns red in bits 16 to 23, as the
// colour test below shows.
constexpr int32_t Red = 0x0000FF; // 0x00BBGGRR

// A bitmap of cleared pixels.
class ServiceBitmapTest : public testing::Test
{
protected:
    // Also called between cases in a loop to start each from a fresh black bitmap.
    void SetUp() override
    {
        Bitmap.Allocate(24, 24);
        Bitmap.FillRect({ 0, 0, 24, 24 }, 0);
    }

    // The positions along row y (or column x) that hold a non-black pixel.
    std::vector<int32_t> SetInRow(int32_t y) const
    {
        std::vector<int32_t> positions;
        for (int32_t x = 0; x < Bitmap.Width(); ++x) {
            // Any non-zero pixel counts, including one with only the fourth byte set.
            if (Bitmap.Pixel(x, y) != 0)
                positions.push_back(x);
        }
        return positions;
    }
    std::vector<int32_t> SetInColumn(int32_t x) const
    {
        std::vector<int32_t> positions;
        for (int32_t y = 0; y < Bitmap.Height(); ++y) {
            if (Bitmap.Pixel(x, y) != 0)
                positions.push_back(y);
        }
        return positions;
    }
    // Rows top to bottom as text, "#" for a set pixel, of the top left corner.
    std::string Picture(int32_t width, int32_t height) const
    {
        std::string text;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x)
                text += Bitmap.Pixel(x, y) != 0 ? '#' : '.';
            text += '\n';
        }
        return text;
    }

    TServiceBitmap Bitmap;
};

TEST_F(ServiceBitmapTest, DottedLinesKeepTheirPhaseToThePatternOrigin)
{
    // From and To are both drawn ends. A dot falls where the position plus the origin, modulo the
    // period, is a dot phase. With dpEvery5 and origin 2, dots fall on 3 and 8, since 5 and 10 are
    // multiples of 5. dpPairsOf8 uses phases 0 and 3, so origin -5 marks 0 (phase 3) and 5 (phase
    // 0).
    const struct
    {
        int32_t Pattern;
        int32_t From;
        int32_t To;
        int32_t Origin;
        std::vector<int32_t> Dots;
    } cases[] = {
        { dpEvery2, 3, 9, 0, { 4, 6, 8 } },
        { dpEvery2, 3, 9, 1, { 3, 5, 7, 9 } },
        { dpPairsOf8, 0, 23, -5, { 0, 5, 8, 13, 16, 21 } }, // counted from a negative origin
        { dpEvery3, 1, 10, 0, { 3, 6, 9 } },
        { dpEvery5, 1, 12, 2, { 3, 8 } },
        { dpPairsOf8, 0, 19, 0, { 0, 3, 8, 11, 16, 19 } },
        { dpPairsOf8, 2, 12, 0, { 3, 8, 11 } },
        { dpEvery2, -5, 3, 0, { 0, 2 } },    // cut at the bitmap's left edge
        { dpEvery2, 20, 40, 0, { 20, 22 } }, // and at its right edge
        { dpEvery2, 9, 3, 0, {} },           // an empty line
        { 4, 0, 10, 0, {} },                 // no such pattern
    };
    for (const auto& c : cases) {
        // Resets between the horizontal and vertical runs so each check sees only its own line.
        SetUp();
        Bitmap.SetPatternOrigin(c.Origin, 0);
        Bitmap.DrawDottedHLine(c.From, c.To, c.Pattern, Red, 5);
        EXPECT_EQ(SetInRow(5), c.Dots) << "pattern " << c.Pattern << " from " << c.From;
        SetUp();
        Bitmap.SetPatternOrigin(0, c.Origin);
        // The vertical call takes the column first and the far end last; the horizontal call takes
        // the row last.
        Bitmap.DrawDottedVLine(7, c.From, c.Pattern, Red, c.To);
        EXPECT_EQ(SetInColumn(7), c.Dots) << "pattern " << c.Pattern << " from " << c.From;
    }
}

TEST_F(ServiceBitmapTest, ALineDrawnInPiecesMatchesTheWholeLine)
{
    Bitmap.SetPatternOrigin(3, 0);
    // Row 1 gets the whole line and row 2 the same line in three pieces; because the phase comes
    // from the origin, the pieces join with no gap or shift.
    Bitmap.DrawDottedHLine(0, 23, dpPairsOf8, Red, 1);
    for (const auto& [from, to] : { std::pair { 0, 4 }, { 5, 10 }, { 11, 23 } })
        Bitmap.DrawDottedHLine(from, to, dpPairsOf8, Red, 2);
    EXPECT_EQ(SetInRow(2), SetInRow(1));
}

TEST_F(ServiceBitmapTest, WritersStayInsideTheBounds)
{
    // Bounds are left, top, right, bottom with right and bottom exclusive, so {2,1,8,4} keeps
    // columns 2 to 7 and rows 1 to 3.
    Bitmap.SetBounds({ 2, 1, 8, 4 });
    Bitmap.FillRect({ -10, -10, 100, 100 }, Red);
    Bitmap.DrawDottedHLine(0, 20, dpEvery2, Red, 6); // below the bounds
    Bitmap.DrawDottedVLine(9, 0, dpEvery2, Red, 20); // right of them
    EXPECT_EQ(Picture(10, 6), "..........\n"
                              "..######..\n"
                              "..######..\n"
                              "..######..\n"
                              "..........\n"
                              "..........\n");
}

TEST_F(ServiceBitmapTest, FillRectOutsideTheBoundsWritesNothing)
{
    Bitmap.SetBounds({ 4, 4, 12, 12 });
    // Every rect either lies wholly outside the bounds or is empty because its left exceeds its
    // right.
    const TPixelRect outside[] = {
        { 0, 0, 4, 24 },    // touches the left bound, right edge exclusive
        { 12, 0, 24, 24 },  // starts at the right bound
        { 4, 12, 12, 24 },  // below
        { 30, 30, 40, 40 }, // beyond the bitmap
        { 8, 8, 6, 10 },    // turned inside out
    };
    for (const TPixelRect& rect : outside)
        Bitmap.FillRect(rect, Red);
    EXPECT_EQ(Picture(24, 24).find('#'), std::string::npos);
}

TEST_F(ServiceBitmapTest, FrameRectDrawsTheOutermostPixels)
{
    // The same exclusive right and bottom apply, so {1,1,7,5} frames columns 1 to 6 and rows 1 to
    // 4.
    Bitmap.FrameRect({ 1, 1, 7, 5 }, Red);
    EXPECT_EQ(Picture(8, 6), "........\n"
                             ".######.\n"
                             ".#....#.\n"
                             ".#....#.\n"
                             ".######.\n"
                             "........\n");
}

TEST_F(ServiceBitmapTest, ColoursBecomePixelsInRedGreenBlueOrder)
{
    Bitmap.FillRect({ 0, 0, 1, 1 }, 0x00332211);
    EXPECT_EQ(Bitmap.Pixel(0, 0), 0x00112233u);
    EXPECT_EQ(Bitmap.Bits()[0], 0x00112233u);

    // Filling clears the fourth byte; a single pixel keeps it.
    Bitmap.Bits()[1] = 0xFF000000;
    Bitmap.Bits()[2] = 0xFF000000;
    // SetPixel keeps the 0xFF fourth byte while FillRect clears it; Pixel leaves that byte out
    // either way.
    Bitmap.SetPixel(1, 0, 0x00332211);
    Bitmap.FillRect({ 2, 0, 3, 1 }, 0x00332211);
    EXPECT_EQ(Bitmap.Bits()[1], 0xFF112233u);
    EXPECT_EQ(Bitmap.Bits()[2], 0x00112233u);
    EXPECT_EQ(Bitmap.Pixel(1, 0), 0x00112233u);

    // Writes off the bitmap on any side are ignored, so column 0 holds only the pixel filled
    // above.
    Bitmap.SetPixel(-1, 0, Red);
    Bitmap.SetPixel(24, 0, Red);
    Bitmap.SetPixel(0, 24, Red);
    EXPECT_EQ(SetInColumn(0), std::vector<int32_t> { 0 });
}

TEST(ServiceBitmap, AllocateReplacesThePixelsAndResetsTheBounds)
{
    TServiceBitmap bitmap;
    EXPECT_EQ(bitmap.Bits(), nullptr);
    // Before Allocate, Bits is null, and FillRect writes nothing and must not fail.
    bitmap.FillRect({ 0, 0, 10, 10 }, Red); // no pixels yet: nothing to write

    bitmap.Allocate(40, 30);
    bitmap.SetBounds({ 5, 5, 10, 10 });
    // A new Allocate resets bounds that were set for the old size to cover the whole new bitmap.
    bitmap.Allocate(50, 20);
    EXPECT_EQ(bitmap.Width(), 50);
    EXPECT_EQ(bitmap.Height(), 20);
    EXPECT_EQ(bitmap.Bounds(), (TPixelRect { 0, 0, 50, 20 }));
    ASSERT_NE(bitmap.Bits(), nullptr);

    // A zero width frees the pixels and empties the bounds.
    bitmap.Allocate(0, 20);
    EXPECT_EQ(bitmap.Bits(), nullptr);
    EXPECT_EQ(bitmap.Bounds(), (TPixelRect { 0, 0, 0, 0 }));
}

} // namespace
