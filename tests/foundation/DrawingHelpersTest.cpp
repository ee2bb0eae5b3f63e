#include "foundation/DrawingHelpers.h"

#include "platform/DeviceContext.h"
#include "platform/Fonts.h"
#include "platform/ServiceBitmap.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(ContrastColor, KeepsColoursOnWhiteAndAdaptsThemElsewhere)
{
    const struct
    {
        int32_t Color;
        int32_t Background;
        int32_t Result;
    } cases[] = {
        { 0x000000, 0xFFFFFF, 0x000000 }, // on white a colour stays as it is
        { 0x3000FF, 0xFFFFFF, 0x3000FF },
        { 0x000000, 0x000000, 0xFFFFFF }, // black on black turns white
        { 0x808080, 0x404040, 0xBFBFBF }, // dark: the inverse added to the background
        { 0x808080, 0x101010, 0xFFFFFF }, // nearly black channels get 2.5 times as much
        // Light grey: blue and green cannot go below 0; what they lack comes off red
        // in a second pass.
        { 0x3000FF, 0xC8C8C8, 0x00004C },
        { 0x0000FF, 0xC8C8C8, 0x000000 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContrastColor(c.Color, c.Background), c.Result)
            << std::hex << c.Color << " on " << c.Background;
    }
}

} // namespace

namespace {

TEST(IntersectRectInPlace, ClipsSidesFirstAndStopsWhenNothingIsLeftOfThem)
{
    const struct
    {
        TPixelRect Rect;
        TPixelRect Clip;
        bool Result;
        TPixelRect After;
    } cases[] = {
        // Side by side: left and right cross, top and bottom are not touched.
        { { 0, 0, 10, 50 }, { 10, 20, 30, 30 }, false, { 10, 0, 10, 50 } },
        { { 0, 0, 10, 10 }, { 5, 5, 30, 30 }, true, { 5, 5, 10, 10 } },
        // One above the other: the sides fit, so top and bottom are clipped too.
        { { 0, 0, 10, 10 }, { 0, 20, 10, 30 }, false, { 0, 20, 10, 10 } },
    };
    for (const auto& c : cases) {
        TPixelRect rect = c.Rect;
        EXPECT_EQ(IntersectRectInPlace(rect, c.Clip), c.Result);
        EXPECT_EQ(rect, c.After);
    }
}

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Red = 0x0000FF; // 0x00BBGGRR

// A white bitmap and a context over it; pixels read back as 0x00RRGGBB.
class DrawingHelpersTest : public testing::Test
{
protected:
    DrawingHelpersTest()
    {
        Bitmap.Allocate(80, 40);
        Bitmap.FillRect({ 0, 0, 80, 40 }, White);
    }

    bool Marked(int32_t x, int32_t y)
    {
        Dc.Flush();
        return Bitmap.Pixel(x, y) != 0xFFFFFFu;
    }
    // The columns (rows) of the area holding a drawn pixel.
    std::vector<int32_t> MarkedColumns(const TPixelRect& area)
    {
        std::vector<int32_t> columns;
        for (int32_t x = area.Left; x < area.Right; ++x) {
            for (int32_t y = area.Top; y < area.Bottom; ++y) {
                if (Marked(x, y)) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    }
    std::vector<int32_t> MarkedRows(const TPixelRect& area)
    {
        std::vector<int32_t> rows;
        for (int32_t y = area.Top; y < area.Bottom; ++y) {
            for (int32_t x = area.Left; x < area.Right; ++x) {
                if (Marked(x, y)) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }
    static std::vector<int32_t> Range(int32_t from, int32_t to)
    {
        std::vector<int32_t> values;
        for (int32_t v = from; v < to; ++v)
            values.push_back(v);
        return values;
    }

    TServiceBitmap Bitmap;
    TDeviceContext Dc { Bitmap };
};

TEST_F(DrawingHelpersTest, WavyLineCoversItsWholeRangeAndStaysInItsBand)
{
    DrawWavyLine(Dc, 10, 30, 20, 0, 6, 1, 1, Red);
    EXPECT_EQ(MarkedColumns({ 0, 0, 80, 40 }), Range(10, 30));
    // The band runs from y - 2a - pw - 1 to y + 2a + pw + 2.
    for (const int32_t row : MarkedRows({ 0, 0, 80, 40 })) {
        EXPECT_GE(row, 16);
        EXPECT_LT(row, 24);
    }
    // The wave really is one: it rises and falls.
    EXPECT_GT(MarkedRows({ 0, 0, 80, 40 }).size(), 1u);
    EXPECT_FALSE(Dc.ClipRegion().has_value()) << "the clip is given back";
}

TEST_F(DrawingHelpersTest, WavyLinePiecesJoinIntoOneWave)
{
    DrawWavyLine(Dc, 10, 40, 10, 3, 6, 1, 1, Red);
    DrawWavyLine(Dc, 10, 25, 30, 3, 6, 1, 1, Red);
    DrawWavyLine(Dc, 25, 40, 30, 3, 6, 1, 1, Red);
    Dc.Flush();
    for (int32_t x = 10; x < 40; ++x) {
        for (int32_t dy = -4; dy <= 4; ++dy)
            EXPECT_EQ(Marked(x, 10 + dy), Marked(x, 30 + dy)) << x << ", " << dy;
    }
}

TEST_F(DrawingHelpersTest, WavyLineWithANegativePhaseStillStartsAtItsLeftEnd)
{
    DrawWavyLine(Dc, 10, 30, 20, -101, 6, 1, 1, Red);
    EXPECT_EQ(MarkedColumns({ 0, 0, 80, 40 }), Range(10, 30));
}

TEST_F(DrawingHelpersTest, FramesAndEtchedLines)
{
    constexpr int32_t Blue = 0xFF0000;
    DrawFrame3D(Dc, { 10, 10, 16, 14 }, Red, Blue);
    Dc.Flush();
    const struct
    {
        int32_t X, Y;
        uint32_t Pixel;
    } frame[] = {
        { 10, 10, 0xFF0000 }, { 14, 10, 0xFF0000 }, { 10, 12, 0xFF0000 }, // left and top
        { 15, 10, 0x0000FF }, { 15, 13, 0x0000FF }, { 10, 13, 0x0000FF }, // right and bottom
        { 12, 12, 0xFFFFFF }, { 16, 10, 0xFFFFFF }, { 10, 14, 0xFFFFFF }, // inside, outside
    };
    for (const auto& p : frame)
        EXPECT_EQ(Bitmap.Pixel(p.X, p.Y), p.Pixel) << p.X << ", " << p.Y;

    // Without a GUI the button edges are grey and white.
    Bitmap.FillRect({ 0, 0, 80, 40 }, 0);
    DrawEtchedLine(Dc, 20, 30, 5);
    Dc.Flush();
    EXPECT_EQ(Bitmap.Pixel(20, 5), 0x808080u);
    EXPECT_EQ(Bitmap.Pixel(29, 6), 0xFFFFFFu);
    EXPECT_EQ(Bitmap.Pixel(30, 5), 0u);
    EXPECT_EQ(Bitmap.Pixel(25, 7), 0u);
}

TEST_F(DrawingHelpersTest, UnderlineSamplesDrawTheirPatternsCutAtTheRightEdge)
{
    // Samples in a 30 x 9 rectangle: the patterned kinds draw on row 4.
    const TPixelRect sample { 10, 10, 40, 19 };
    const struct
    {
        int32_t Kind;
        std::vector<int32_t> Rows;
        std::vector<int32_t> Columns;
    } cases[] = {
        { 1, { 14 }, Range(10, 40) },
        { 6, { 13, 14 }, Range(10, 40) },
        { 3, { 13, 15 }, Range(10, 40) },
        { 4, { 14 }, { 10, 11, 14, 15, 18, 19, 22, 23, 26, 27, 30, 31, 34, 35, 38, 39 } },
        { 20, { 14, 15 }, { 10, 11, 14, 15, 18, 19, 22, 23, 26, 27, 30, 31, 34, 35, 38, 39 } },
        { 7, { 14 }, { 10, 11, 12, 13, 14, 15, 16, 17, 22, 23, 24,
                       25, 26, 27, 28, 29, 34, 35, 36, 37, 38, 39 } },
        { 9, { 14 }, { 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 24,
                       25, 26, 27, 28, 29, 30, 31, 34, 35, 38, 39 } },
        { 10, { 14 }, { 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 24,
                        25, 28, 29, 30, 31, 32, 33, 34, 35, 38, 39 } },
        { 5, {}, {} }, // not a kind with a sample
    };
    for (const auto& c : cases) {
        Bitmap.FillRect({ 0, 0, 80, 40 }, White);
        DrawUnderlineSample(Dc, sample, c.Kind, Red, TSampleAlign::Left);
        EXPECT_EQ(MarkedRows({ 0, 0, 80, 40 }), c.Rows) << "kind " << c.Kind;
        EXPECT_EQ(MarkedColumns({ 0, 0, 80, 40 }), c.Columns) << "kind " << c.Kind;
    }
}

TEST_F(DrawingHelpersTest, WavyAndTextSamplesStayInTheirRectangle)
{
    const TPixelRect sample { 10, 10, 70, 30 };
    for (const int32_t kind : { 11, 27, 43 }) {
        Bitmap.FillRect({ 0, 0, 80, 40 }, White);
        DrawUnderlineSample(Dc, sample, kind, Red, TSampleAlign::Left);
        EXPECT_EQ(MarkedColumns({ 0, 0, 80, 40 }), Range(10, 70)) << "kind " << kind;
    }
    // Kind 43 is two waves 4 pixels apart about the middle row 19.
    const std::vector<int32_t> rows = MarkedRows({ 0, 0, 80, 40 });
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.front(), 17);
    EXPECT_GE(rows.back(), 21);

    TLogFont request;
    request.Height = -11;
    request.FaceName = "Liberation Sans";
    Dc.SelectFont(CreateFontIndirect(request));
    const int32_t width = Dc.GetTextExtent("(None)").Width;
    Bitmap.FillRect({ 0, 0, 80, 40 }, White);
    DrawUnderlineSample(Dc, sample, 0, Red, TSampleAlign::Centre);
    const std::vector<int32_t> columns = MarkedColumns({ 0, 0, 80, 40 });
    ASSERT_FALSE(columns.empty());
    // Centred: as much room on the left as on the right, give or take a pixel of the
    // glyphs' side bearings.
    EXPECT_NEAR(columns.front() - 10, 70 - (columns.front() + width), 3);
}

TEST_F(DrawingHelpersTest, DottedLinesOnADeviceSetEveryFifthPixelWithBothEnds)
{
    DrawDottedHLineDC(Dc, 10, 20, 5, Red);
    DrawDottedVLineDC(Dc, 50, 4, 13, Red);
    EXPECT_EQ(MarkedColumns({ 0, 5, 40, 6 }), (std::vector<int32_t> { 10, 15, 20 }));
    EXPECT_EQ(MarkedRows({ 50, 0, 51, 40 }), (std::vector<int32_t> { 4, 9 }));
}

} // namespace
