/*
 * Tests DrawSharedGlyph, first against a strip generated here and put into the resource table
 * under PNG and SHAREDGLYPHS, then against the program's own strip. The generated strip holds 25
 * glyphs 16 pixels wide followed by 11 that are 21 wide. Each glyph is filled with its index + 1
 * and has an olive top-left pixel, so a drawn bitmap shows which glyph came out, at what size, and
 * whether olive was replaced by the requested colour. The fixture installs the table and drops any
 * cached strip before each test, and clears both afterwards.
 */
#include "imaging/SharedGlyphs.h"

#include "foundation/Resources.h"
#include "foundation/Stream.h"
#include "imaging/PngImage.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr uint32_t OliveRgb = 0x808000;

// A strip in which every glyph is a solid colour of its own (0x0000II, II its index + 1)
// with its top-left pixel olive, so a drawn glyph shows where it was taken from.
std::vector<uint8_t> MakeStrip()
{
    TPNGImage strip;
    strip.SetSize(631, 16, TPixelFormat::pf24bit);
    for (int32_t x = 0; x < 631; ++x) {
        // Columns 0..399 hold glyphs 0..24; beyond them, (x + 125) / 21 maps x = 400 to 25 and x =
        // 630 to 35.
        const int32_t index = x < 400 ? x / 16 : (x + 125) / 21;
        // The glyph's left column: glyph 25 starts at 21 * 25 - 125 = 400.
        const int32_t left = index < 25 ? 16 * index : 21 * index - 125;
        for (int32_t y = 0; y < 16; ++y)
            strip.SetPixel(x, y, x == left && y == 0 ? OliveRgb : uint32_t(index + 1));
    }
    TMemoryStream stream;
    strip.SaveToStream(stream);
    return stream.TakeBytes();
}

class SharedGlyphs : public testing::Test
{
protected:
    void SetUp() override
    {
        m_table[0] = { "PNG", "SHAREDGLYPHS", m_strip.data(), m_strip.size() };
        ReplaceResourceTable(m_table);
        // Drops a strip cached by an earlier test, so the table just installed is the one read.
        ReleaseSharedGlyphs();
    }
    void TearDown() override
    {
        ReplaceResourceTable({});
        ReleaseSharedGlyphs();
    }

private:
    // Built before SetUp runs, and kept for the fixture's life because the table entry points into
    // its bytes.
    std::vector<uint8_t> m_strip = MakeStrip();
    TResourceEntry m_table[1];
};

TEST_F(SharedGlyphs, EachGlyphComesFromItsPlaceInTheStrip)
{
    const struct
    {
        int32_t Index;
        int32_t Width;
    } cases[] = { { 0, 16 }, { 17, 16 }, { 24, 16 }, { 25, 21 }, { 35, 21 } };
    const uint32_t blue = 0xFF0000; // 0x00BBGGRR
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        TBitmap bitmap;
        DrawSharedGlyph(c.Index, bitmap, blue, 96);
        ASSERT_EQ(bitmap.Width(), c.Width);
        ASSERT_EQ(bitmap.Height(), 16);
        EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(bitmap.Pixel(0, 0), 0x0000FFu); // the olive key shows the colour
        EXPECT_EQ(bitmap.Pixel(1, 0), uint32_t(c.Index + 1));
        EXPECT_EQ(bitmap.Pixel(c.Width - 1, 15), uint32_t(c.Index + 1));
    }
}

TEST_F(SharedGlyphs, OtherResolutionsStretchTheGlyph)
{
    const struct
    {
        int32_t Index;
        int32_t Dpi;
        int32_t Width;
        int32_t Height;
    } cases[] = { { 3, 144, 24, 24 }, { 30, 120, 26, 20 }, { 30, 192, 42, 32 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Dpi);
        TBitmap bitmap;
        DrawSharedGlyph(c.Index, bitmap, 0x00FF00, c.Dpi);
        ASSERT_EQ(bitmap.Width(), c.Width);
        ASSERT_EQ(bitmap.Height(), c.Height);
        EXPECT_EQ(bitmap.Pixel(0, 0), 0x00FF00u);
        EXPECT_EQ(bitmap.Pixel(c.Width - 1, c.Height - 1), uint32_t(c.Index + 1));
    }
}

TEST_F(SharedGlyphs, AnIndexOutsideTheStripDrawsNothing)
{
    // -1, 36 (one past the last glyph) and 1000 must leave the bitmap's size, format and pixels as
    // they were.
    for (const int32_t index : { -1, 36, 1000 }) {
        TBitmap bitmap;
        bitmap.SetSize(5, 7, TPixelFormat::pf32bit);
        bitmap.SetPixel(2, 2, 0x123456);
        DrawSharedGlyph(index, bitmap, 0xFFFFFF, 96);
        EXPECT_EQ(bitmap.Width(), 5);
        EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
        EXPECT_EQ(bitmap.Pixel(2, 2), 0x123456u);
    }
}

TEST(SharedGlyphStrip, TheProgramsStripHasEveryUsedGlyph)
{
    // Drops any strip cached by earlier tests before the program's own strip is drawn.
    ReleaseSharedGlyphs();
    for (int32_t index = 0; index < SharedGlyphCount; ++index) {
        if (index >= 18 && index <= 22)
            continue; // not used by anything yet
        TBitmap bitmap;
        DrawSharedGlyph(index, bitmap, 0x008080, 96); // drawn on olive, only the glyph shows
        int32_t drawn = 0;
        for (int32_t y = 0; y < bitmap.Height(); ++y) {
            for (int32_t x = 0; x < bitmap.Width(); ++x)
                drawn += bitmap.Pixel(x, y) != OliveRgb;
        }
        // More than 10 pixels that are not olive count as a glyph being present; an empty glyph
        // would show only the olive background.
        EXPECT_GT(drawn, 10) << "glyph " << index;
    }
}

} // namespace
