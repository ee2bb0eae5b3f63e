/*
 * Tests the device context that draws into a service bitmap, into a Qt painter for PDF output, or
 * nowhere when only measuring. The fixture gives each test a white 120 × 60 bitmap. Drawing is
 * checked after Flush, or after the context leaves scope, by reading pixels and finding which
 * columns and rows hold dark ones. Colours go in as 0x00BBGGRR but are read back as 0x00RRGGBB
 * pixels. The PDF test inspects the written file and, when a text extractor is installed, the text
 * it yields; the last test covers the region type used for clipping.
 */
#include "platform/DeviceContext.h"

#include "platform/Fonts.h"
#include "platform/ServiceBitmap.h"
#include "support/FallbackFonts.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Black = 0x000000;
constexpr int32_t Blue = 0xFF0000;       // 0x00BBGGRR
constexpr uint32_t BluePixel = 0x0000FF; // 0x00RRGGBB

// A white bitmap and a context drawing into it.
class DeviceContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets the bitmap reallocated and whitened, so no drawing carries over.
        Bitmap.Allocate(120, 60);
        Bitmap.FillRect({ 0, 0, 120, 60 }, White);
    }

    static bool IsDark(uint32_t pixel)
    {
        // Dark means a channel sum below 3 × 128 = 384; 0x808080 sums to exactly 384 and so counts
        // as light.
        const uint32_t sum = (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
        return sum < 3 * 128;
    }

    // The columns (or rows) of a rectangle that hold a dark pixel.
    std::vector<int32_t> DarkColumns(const TPixelRect& area) const
    {
        // Each column is recorded at its first dark pixel and the inner loop then stops, so the
        // list is ascending and holds each column once.
        std::vector<int32_t> columns;
        for (int32_t x = area.Left; x < area.Right; ++x) {
            for (int32_t y = area.Top; y < area.Bottom; ++y) {
                if (IsDark(Bitmap.Pixel(x, y))) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    }
    std::vector<int32_t> DarkRows(const TPixelRect& area) const
    {
        std::vector<int32_t> rows;
        for (int32_t y = area.Top; y < area.Bottom; ++y) {
            for (int32_t x = area.Left; x < area.Right; ++x) {
                if (IsDark(Bitmap.Pixel(x, y))) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }

    static std::shared_ptr<TPlatformFont> SansFont(int32_t emPixels)
    {
        TLogFont logFont;
        logFont.Height = -emPixels;
        logFont.FaceName = "Liberation Sans";
        return CreateFontIndirect(logFont);
    }

    TServiceBitmap Bitmap;
};

TEST_F(DeviceContextTest, TextLandsAtTheGivenAdvancesBelowTheCellTop)
{
    TDeviceContext dc(Bitmap);
    auto font = SansFont(20);
    ASSERT_NE(font, nullptr);
    dc.SelectFont(font);
    dc.SetTextColor(Black);
    const std::array<int32_t, 2> advances { 50, 10 };
    // With advances 50 and 10 the first glyph starts at x 10 and the second at 10 + 50 = 60; the
    // second advance would only move whatever followed.
    dc.TextOut(10, 5, "II", advances);
    // Pixels are read only after this Flush, which is what the checks count on to find the text in
    // the bitmap.
    dc.Flush();

    const std::vector<int32_t> columns = DarkColumns({ 0, 0, 120, 60 });
    ASSERT_FALSE(columns.empty());
    // Two narrow stems: one just right of 10, one just right of 60, nothing between.
    EXPECT_GE(columns.front(), 10);
    EXPECT_LT(columns.front(), 16);
    EXPECT_GE(columns.back(), 60);
    EXPECT_LT(columns.back(), 66);
    for (int32_t x : columns)
        EXPECT_TRUE(x < 20 || x >= 60) << x;

    // The stem stands on the baseline, the cell top plus the ascent.
    const std::vector<int32_t> rows = DarkRows({ 0, 0, 120, 60 });
    // The cell top is y 5, so the baseline lies one ascent below it, and the lowest dark row must
    // fall within 2 pixels above the baseline.
    const int32_t baseline = 5 + font->Metrics().Ascent;
    EXPECT_GT(rows.front(), 5);
    EXPECT_LE(rows.back(), baseline);
    EXPECT_GE(rows.back(), baseline - 2);
}

TEST_F(DeviceContextTest, WideTextUsesTheSameGlyphsAsCodes)
{
    auto font = SansFont(16);
    {
        TDeviceContext dc(Bitmap);
        dc.SelectFont(font);
        dc.TextOut(0, 0, "Ab");
        dc.TextOutW(0, 30, u"Ab");
    }
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 120; ++x)
            ASSERT_EQ(Bitmap.Pixel(x, y), Bitmap.Pixel(x, y + 30)) << x << "," << y;
    }
    EXPECT_FALSE(DarkColumns({ 0, 0, 120, 30 }).empty());
}

// Text in a Latin face whose missing glyph is empty: what the face lacks is drawn by a
// face that has it, and what no face has by a box, each inside the room it was measured
// with and never as blank space.
TEST_F(DeviceContextTest, CharactersTheFontLacksAreDrawnInTheirRoom)
{
    // The test is skipped, with the returned reason, when the faces the fallback needs are not
    // installed.
    if (const std::string missing = MissingFallbackFonts(); !missing.empty())
        GTEST_SKIP() << missing;
    TLogFont logFont;
    logFont.Height = -24;
    logFont.FaceName = "Liberation Serif";
    const auto font = CreateFontIndirect(logFont);
    ASSERT_NE(font, nullptr);
    const auto colourful = [](uint32_t pixel) {
        const int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
        // Colourful means the channels spread by more than 60, which grey or black ink never does,
        // so emoji colour is told apart from plain text.
        return std::max({ r, g, b }) - std::min({ r, g, b }) > 60;
    };
    const struct
    {
        std::u16string Text;
        bool Colour;
    } cases[] = {
        { u"A\u4E2D", false },      // a Latin letter, then an ideograph
        { u"\u3042\u2605", false }, // kana and a star
        { u"\U0001F600", true },    // an emoji, as a surrogate pair
        { u"\uE000", false },       // nothing installed has it: a box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c.Text.back()));
        Bitmap.FillRect({ 0, 0, 120, 60 }, White);
        {
            TDeviceContext dc(Bitmap);
            dc.SelectFont(font);
            dc.TextOutW(10, 10, c.Text);
        }
        // Each character's own room holds ink (or colour), nothing lies beyond the text.
        int32_t x = 10;
        for (size_t i = 0; i < c.Text.size(); ++i) {
            // A high surrogate starts a pair, and the code point is built from both units. For
            // example, U+D83D U+DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and i skips
            // the low unit further down.
            const bool pair = c.Text[i] >= 0xD800 && c.Text[i] < 0xDC00;
            const char32_t ch =
                pair ? 0x10000 + ((c.Text[i] - 0xD800) << 10) + (c.Text[i + 1] - 0xDC00)
                     : c.Text[i];
            // Each character's room is its measured width, so a glyph drawn elsewhere, or not at
            // all, leaves its room without ink.
            const int32_t width = font->GetCharWidthW(ch);
            ASSERT_GT(width, 0);
            int32_t ink = 0;
            // The scan runs from row 5 to three rows past the bottom of the cell drawn at y 10,
            // giving the glyph some slack above and below.
            for (int32_t y = 5; y < 10 + font->Metrics().Height + 3; ++y) {
                for (int32_t px = x; px < x + width; ++px)
                    ink += (c.Colour ? colourful(Bitmap.Pixel(px, y)) : IsDark(Bitmap.Pixel(px, y)))
                               ? 1
                               : 0;
            }
            EXPECT_GT(ink, 10) << i;
            x += width;
            i += pair ? 1 : 0;
        }
        // There must be nothing dark more than 2 pixels past the last room, nor left of x 9, so no
        // glyph strays outside the measured text.
        EXPECT_TRUE(DarkColumns({ x + 2, 0, 120, 60 }).empty());
        EXPECT_TRUE(DarkColumns({ 0, 0, 9, 60 }).empty());
    }

    // The box is hollow: a frame as tall as capitals, white inside.
    const std::vector<int32_t> rows = DarkRows({ 0, 0, 120, 60 });
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.back() - rows.front(), 24 / 2);
    const std::vector<int32_t> columns = DarkColumns({ 0, 0, 120, 60 });
    // The centre of the dark bounding box must be light, which a filled block would not be.
    const int32_t middleX = (columns.front() + columns.back()) / 2;
    const int32_t middleY = (rows.front() + rows.back()) / 2;
    EXPECT_FALSE(IsDark(Bitmap.Pixel(middleX, middleY)));
}

TEST_F(DeviceContextTest, ExtentIsTheSumOfTheWidths)
{
    // A context built with no target is used only to measure text here.
    TDeviceContext dc;
    auto font = SansFont(16);
    dc.SelectFont(font);
    std::array<int32_t, 2> widths {};
    font->GetCharWidths('A', 'B', widths);
    const auto extent = dc.GetTextExtent("AB");
    // The width is the two character widths summed, and the height is the font's cell height.
    EXPECT_EQ(extent.Width, widths[0] + widths[1]);
    EXPECT_EQ(extent.Height, font->Metrics().Height);
}

TEST_F(DeviceContextTest, ClipKeepsDrawingInside)
{
    TDeviceContext dc(Bitmap);
    // The region is two rectangles; intersecting it with 0..55 × 0..20 leaves 10..30 × 10..20 and
    // 50..55 × 10..20, with right and bottom edges excluded.
    TRegion clip({ 10, 10, 30, 30 });
    clip.AddRect({ 50, 10, 60, 30 });
    dc.SetClipRegion(clip);
    dc.IntersectClipRect({ 0, 0, 55, 20 });
    dc.FillRect({ 0, 0, 120, 60 }, Blue);
    dc.Flush();
    EXPECT_EQ(Bitmap.Pixel(10, 10), BluePixel);
    // (29,19) is the last pixel inside the first piece and (54,19) is inside the second. (55,19)
    // and (20,20) fall on the excluded edges, and (40,15) lies in the gap.
    EXPECT_EQ(Bitmap.Pixel(29, 19), BluePixel);
    EXPECT_EQ(Bitmap.Pixel(54, 19), BluePixel);
    EXPECT_NE(Bitmap.Pixel(55, 19), BluePixel);
    EXPECT_NE(Bitmap.Pixel(20, 20), BluePixel);
    EXPECT_NE(Bitmap.Pixel(40, 15), BluePixel);

    // Passing nullopt removes the clip, so the next fill reaches its whole rectangle.
    dc.SetClipRegion(std::nullopt);
    dc.FillRect({ 0, 50, 120, 60 }, Blue);
    dc.Flush();
    EXPECT_EQ(Bitmap.Pixel(100, 55), BluePixel);
}

TEST_F(DeviceContextTest, InvertAndFocusFramesUndoThemselves)
{
    TDeviceContext dc(Bitmap);
    dc.InvertRect({ 0, 0, 4, 4 });
    dc.DrawFocusRect({ 20, 20, 30, 26 });
    dc.Flush();
    // Inverting white gives black. The focus frame is dotted, with its corner pixel black and the
    // next one white, and its inside stays untouched.
    EXPECT_EQ(Bitmap.Pixel(3, 3), 0u);
    EXPECT_EQ(Bitmap.Pixel(20, 20), 0u);
    EXPECT_EQ(Bitmap.Pixel(21, 20), 0xFFFFFFu);
    EXPECT_EQ(Bitmap.Pixel(25, 23), 0xFFFFFFu);

    // Drawing both again brings back white, since each one inverts what it covers.
    dc.InvertRect({ 0, 0, 4, 4 });
    dc.DrawFocusRect({ 20, 20, 30, 26 });
    dc.Flush();
    EXPECT_EQ(Bitmap.Pixel(3, 3), 0xFFFFFFu);
    EXPECT_EQ(Bitmap.Pixel(20, 20), 0xFFFFFFu);
}

TEST_F(DeviceContextTest, DirectBitmapWritesAndDrawingMix)
{
    TDeviceContext dc(Bitmap);
    dc.FillRect({ 0, 0, 10, 10 }, Blue);
    // This Flush puts the queued fill into the bitmap before the direct write beside it, so both
    // kinds of change show together.
    dc.Flush();
    Bitmap.FillRect({ 10, 0, 20, 10 }, Black);
    dc.FrameRect({ 30, 0, 40, 10 }, Blue);
    const std::array<TPixelPoint, 3> zigzag { { { 50, 5 }, { 55, 0 }, { 60, 5 } } };
    dc.Polyline(zigzag, 1, Blue);
    dc.Flush();
    EXPECT_EQ(Bitmap.Pixel(5, 5), BluePixel);
    EXPECT_EQ(Bitmap.Pixel(15, 5), 0u);
    EXPECT_EQ(Bitmap.Pixel(30, 5), BluePixel);
    // FrameRect draws only the border, so the middle of the rectangle stays white.
    EXPECT_EQ(Bitmap.Pixel(35, 5), 0xFFFFFFu);
    EXPECT_EQ(Bitmap.Pixel(55, 0), BluePixel);
    // The polyline's apex at (55,0) is drawn, but the point under it is not.
    EXPECT_EQ(Bitmap.Pixel(55, 5), 0xFFFFFFu);
}

TEST_F(DeviceContextTest, CopiesOneBitmapIntoAnother)
{
    TServiceBitmap target;
    target.Allocate(20, 20);
    target.FillRect({ 0, 0, 20, 20 }, Black);
    Bitmap.FillRect({ 5, 5, 7, 7 }, Blue);
    TDeviceContext dc(target);
    // The 4 × 4 target square at (10,10) copies from source (4,4), so the blue source pixels 5..6
    // land at 11..12. (11,11) is blue, (13,13) copies the white source (7,7), and (14,14) lies
    // outside and keeps its black.
    dc.CopyBitmap({ 10, 10, 14, 14 }, Bitmap, 4, 4);
    dc.Flush();
    EXPECT_EQ(target.Pixel(9, 9), 0u);
    EXPECT_EQ(target.Pixel(10, 10), 0xFFFFFFu);
    EXPECT_EQ(target.Pixel(11, 11), BluePixel);
    EXPECT_EQ(target.Pixel(13, 13), 0xFFFFFFu);
    EXPECT_EQ(target.Pixel(14, 14), 0u);
}

TEST_F(DeviceContextTest, MeasuringContextDrawsNothing)
{
    // Built from two resolutions only, the context has nothing to draw into, and CanDraw reports
    // false.
    TDeviceContext dc(96, 96);
    EXPECT_FALSE(dc.CanDraw());
    dc.SelectFont(SansFont(12));
    dc.TextOut(0, 0, "x");
    dc.FillRect({ 0, 0, 10, 10 }, Blue);
    dc.Flush();
    // The fixture bitmap is not attached to this context and stays white.
    EXPECT_EQ(Bitmap.Pixel(1, 1), 0xFFFFFFu);
}

// Text printed through a context on a PDF painter goes in as text in embedded faces, not
// as outlines: a reader finds and copies it, whatever the font imitates that its face
// lacks (a bolder or wider set) and whichever face it comes from.
TEST(DeviceContextPdfTest, PrintedTextKeepsItsCharactersAndEmbedsItsFace)
{
    constexpr int32_t PrinterResolution = 600;
    constexpr int32_t EmPixels = 100;
    const struct
    {
        const char* Face;
        int32_t Weight;
        uint8_t Italic;
        bool Wide;
        bool Synthetic;       // bold and italic imitated
        const char* FontName; // as the PDF names the embedded face
        const char* Text;
    } cases[] = {
        { "Liberation Sans", 400, 0, false, false, "LiberationSans", "Plain sans text" },
        { "Liberation Serif", 400, 1, false, false, "LiberationSerif-Italic", "Serif italic" },
        { "DejaVu Sans", 700, 0, false, false, "DejaVuSans-Bold", "Bold from its file" },
        // The face has no bold or italic: the glyphs are drawn twice and slanted.
        { "DejaVu Math TeX Gyre", 700, 1, false, true, "DejaVuMathTeXGyre", "Imitated style" },
        { "Liberation Serif", 400, 0, true, false, "LiberationSerif", "Widened words" },
    };
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TLogFont logFont;
        logFont.Height = -EmPixels;
        logFont.FaceName = c.Face;
        logFont.Weight = c.Weight;
        logFont.Italic = c.Italic;
        if (c.Wide) {
            const auto natural = CreateFontIndirect(logFont);
            ASSERT_NE(natural, nullptr);
            // Asking for a width of 1.5 times the natural average character width makes the font
            // scale its glyphs horizontally, which the check below sees as a scale above 1.2.
            logFont.Width = natural->Metrics().AveCharWidth * 3 / 2;
        }
        const auto font = CreateFontIndirect(logFont);
        ASSERT_NE(font, nullptr);
        // Only the case whose face lacks both bold and italic imitates the two styles.
        ASSERT_EQ(font->SyntheticBold(), c.Synthetic);
        ASSERT_EQ(font->SyntheticItalic(), c.Synthetic);
        ASSERT_EQ(font->HorizontalScale() > 1.2, c.Wide);

        const QString file = QDir(folder.path()).filePath(QString("%1.pdf").arg(c.Text));
        {
            // The context, painter and writer are destroyed at the end of this block, which ends
            // the painting so the file is complete before it is read.
            QPdfWriter writer(file);
            writer.setResolution(PrinterResolution);
            QPainter painter(&writer);
            TDeviceContext dc(painter, PrinterResolution, PrinterResolution);
            dc.SelectFont(font);
            const std::string text = c.Text;
            dc.TextOut(PrinterResolution, PrinterResolution, text);
        }
        std::ifstream stream(file.toStdString(), std::ios::binary);
        const std::string pdf { std::istreambuf_iterator<char>(stream),
                                std::istreambuf_iterator<char>() };
        // /FontFile2 is the PDF key for an embedded TrueType font program, and /BaseFont must name
        // the expected face.
        EXPECT_NE(pdf.find("/FontFile2"), std::string::npos);
        EXPECT_NE(pdf.find(std::string("/BaseFont /") + c.FontName), std::string::npos);
        // Without the extractor, only the embedding is checked.
        if (pdftotext.isEmpty())
            continue;
        QProcess extract;
        extract.start(pdftotext, { file, "-" });
        ASSERT_TRUE(extract.waitForFinished());
        // The extracted text, trimmed, must equal what was printed, so the characters survive as
        // text and not as outlines.
        EXPECT_EQ(QString::fromUtf8(extract.readAllStandardOutput()).trimmed().toStdString(),
                  c.Text);
    }
}

TEST(RegionTest, CombinesAndReportsRectangles)
{
    // Two 10 × 10 squares that overlap in 5 × 5 cover 175 pixels; removing the 5 × 5 top-left
    // corner leaves 150, the area summed below.
    TRegion region({ 0, 0, 10, 10 });
    region.AddRect({ 5, 5, 15, 15 });
    region.SubtractRect({ 0, 0, 5, 5 });
    EXPECT_FALSE(region.Contains(2, 2));
    EXPECT_TRUE(region.Contains(7, 2));
    EXPECT_TRUE(region.Contains(14, 14));
    EXPECT_EQ(region.BoundingRect(), (TPixelRect { 0, 0, 15, 15 }));
    EXPECT_TRUE(region.Intersects({ 12, 12, 20, 20 }));
    // The right edge at 15 is excluded, so a rectangle starting at x 15 does not meet the region.
    EXPECT_FALSE(region.Intersects({ 15, 0, 20, 5 }));
    int64_t area = 0;
    for (const TPixelRect& rect : region.Rects())
        area += int64_t { rect.Width() } * rect.Height();
    EXPECT_EQ(area, 100 + 100 - 25 - 25);

    region.Offset(10, 0);
    // After the move of 10 to the right, (7,2) becomes (17,2).
    EXPECT_TRUE(region.Contains(17, 2));
    region.Clear();
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_TRUE(region.BoundingRect().IsEmpty());
    // Rectangles that only touch at x 5 have an empty intersection.
    EXPECT_TRUE((TPixelRect { 0, 0, 5, 5 }.Intersected({ 5, 0, 9, 5 }).IsEmpty()));
}

} // namespace
