#include "layout/PageSetupPreview.h"

#include "model/Colors.h"
#include "model/EngineUtils.h"
#include "platform/ServiceBitmap.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t Background = 0x00C0C0C0;
constexpr int32_t PageColor = 0x00FFFFFF;
constexpr int32_t LineColor = 0x00808080;
constexpr int32_t ChangedColor = 0x00800000;
constexpr int32_t FrameColor = 0x00000080;

// US letter with inch margins and half-inch header and footer distances: on a 122 x 182
// target the scale is 120 twips a pixel, the page 102 x 132 pixels at (10, 25), its
// margins 12 pixels and its text 108 rows high.
TPageParams Letter()
{
    TPageParams params;
    params[TPageParams::ppWidth] = 12240;
    params[TPageParams::ppHeight] = 15840;
    for (auto slot : { TPageParams::ppLeftMargin, TPageParams::ppRightMargin,
                       TPageParams::ppTopMargin, TPageParams::ppBottomMargin })
        params[slot] = 1440;
    params[TPageParams::ppHeaderDistance] = 720;
    params[TPageParams::ppFooterDistance] = 720;
    params[TPageParams::ppTextWidth] = 12240 - 2 * 1440;
    return params;
}

TPageParams Mirrored(TPageParams params)
{
    params[TPageParams::ppFlags] |= TPageParams::pfMirrorMargins;
    return params;
}

class PageSetupPreview : public ::testing::Test
{
protected:
    PageSetupPreview()
    {
        TColorScheme scheme;
        scheme.Colors[psPageBackground] = PageColor;
        scheme.Colors[psPageMarginBorder] = LineColor;
        scheme.Colors[psAutoText] = ChangedColor;
        scheme.Colors[psPageBorder] = FrameColor;
        m_saved = GetColorManager().SchemePalette();
        GetColorManager().SchemePalette().LoadScheme(scheme);
        GetColorManager().UseSchemePalette();
    }
    ~PageSetupPreview() override { GetColorManager().SchemePalette() = m_saved; }

    void Paint(const TPageParams& params, int32_t mode, int32_t scope,
               const TPageNumberChoice* number = nullptr, const TSectionFormat* format = nullptr,
               int32_t width = 122, int32_t height = 182)
    {
        m_bitmap.Allocate(width, height);
        PaintPageSetupPreview(m_bitmap, Background, params, mode, scope, number, format);
    }

    // The colour at a pixel, as a colour value (0x00BBGGRR).
    int32_t At(int32_t x, int32_t y) const
    {
        const uint32_t rgb = m_bitmap.Pixel(x, y);
        return static_cast<int32_t>((rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
    }

    TServiceBitmap m_bitmap;

private:
    TColorPalette m_saved;
};

} // namespace

TEST(PageSetupPreviewScale, FitsThePagesOrGivesUp)
{
    TPageParams empty = Letter();
    empty[TPageParams::ppHeight] = 0;
    TPageParams tiny = Letter();
    tiny[TPageParams::ppWidth] = 30;
    tiny[TPageParams::ppHeight] = 40;
    const struct
    {
        const char* What;
        TPageParams Params;
        int32_t Width, Height;
        double Scale;
    } cases[] = {
        { "height decides", Letter(), 122, 182, 120.0 },
        { "width decides", Letter(), 300, 120, 15840.0 / 100 },
        { "a mirrored pair is two pages wide, 5 pixels apart", Mirrored(Letter()), 225, 182,
          2 * 12240.0 / 200 },
        { "no room beside the margins", Letter(), 20, 182, 0 },
        { "no room below the margins", Letter(), 122, 20, 0 },
        { "no room for the pair's gap", Mirrored(Letter()), 25, 182, 0 },
        { "page without height", empty, 122, 182, 0 },
        { "a tiny page is not blown up", tiny, 122, 182, 1.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PageSetupPreviewScale(c.Params, c.Width, c.Height), c.Scale) << c.What;
}

TEST_F(PageSetupPreview, TinyTargetsAndEmptyPagesShowOnlyTheBackground)
{
    TPageParams empty = Letter();
    empty[TPageParams::ppWidth] = 0;
    const struct
    {
        TPageParams Params;
        int32_t Width, Height;
    } cases[] = { { Letter(), 20, 20 },
                  { Mirrored(Letter()), 25, 40 },
                  { empty, 122, 182 },
                  { Letter(), 1, 1 } };
    for (const auto& c : cases) {
        Paint(c.Params, ppmFrame, atThisPointForward, nullptr, nullptr, c.Width, c.Height);
        for (int32_t y = 0; y < c.Height; ++y)
            for (int32_t x = 0; x < c.Width; ++x)
                ASSERT_EQ(At(x, y), Background) << c.Width << "x" << c.Height;
    }
}

TEST_F(PageSetupPreview, PageIsCentredWithTheScopesBands)
{
    Paint(Letter(), ppmFrame, atThisPointForward);
    // Page (10, 25)-(112, 157): framed, shadowed, the background around it.
    EXPECT_EQ(At(9, 90), Background);
    EXPECT_EQ(At(10, 90), FrameColor);
    EXPECT_EQ(At(111, 90), FrameColor);
    EXPECT_EQ(At(112, 90), ChangedColor); // shadow
    EXPECT_EQ(At(60, 157), ChangedColor);
    EXPECT_EQ(At(10, 157), Background);
    EXPECT_EQ(At(113, 90), Background);
    EXPECT_EQ(At(5, 5), Background);

    // Text from (22, 37), 108 rows: the first band ends after 23 rows, the changed band
    // runs from row 25 to the bottom. Lines lie on every second row.
    const int32_t top = 37;
    EXPECT_EQ(At(21, top), PageColor);
    EXPECT_EQ(At(22, top), LineColor);
    EXPECT_EQ(At(22, top + 1), PageColor);
    EXPECT_EQ(At(22, top + 22), LineColor);
    EXPECT_EQ(At(22, top + 24), PageColor);
    EXPECT_EQ(At(22, top + 25), ChangedColor);
    EXPECT_EQ(At(22, top + 105), ChangedColor);
    EXPECT_EQ(At(22, top + 108), PageColor);
    // Every third line ends a paragraph, 6 pixels short of the right margin.
    EXPECT_EQ(At(99, top + 2), LineColor);
    EXPECT_EQ(At(100, top + 2), PageColor);
    EXPECT_EQ(At(94, top + 4), PageColor);
    EXPECT_EQ(At(93, top + 4), LineColor);

    // Scopes 2 to 4 change a middle band only; scope 0 changes all the text.
    Paint(Letter(), 0, atThisSection);
    EXPECT_EQ(At(22, top + 25), ChangedColor);
    EXPECT_EQ(At(22, top + 79), ChangedColor);
    EXPECT_EQ(At(22, top + 84), LineColor);
    EXPECT_EQ(At(10, 90), PageColor); // no frame
    Paint(Letter(), 0, atWholeDocument);
    EXPECT_EQ(At(22, top), ChangedColor);
}

TEST_F(PageSetupPreview, MirroredPairAndPageNumberSides)
{
    // 225 x 182: scale 122.4, pages 100 x 129, the pair 205 wide from x 10.
    const TPageNumberChoice inside { 1, 3 };
    TPageParams params = Mirrored(Letter());
    params[TPageParams::ppLeftMargin] = 2448; // inside: 20 pixels
    Paint(params, 0, atWholeDocument, &inside, nullptr, 225, 182);
    EXPECT_EQ(At(109, 90), PageColor);
    for (int32_t x = 110; x < 115; ++x)
        EXPECT_EQ(At(x, 90), Background) << x;
    EXPECT_EQ(At(115, 90), PageColor);
    // The left page has its inside margin, and its inside number, on the right.
    const int32_t text = 26 + 12;
    EXPECT_EQ(At(10 + 12, text), ChangedColor);
    EXPECT_EQ(At(10 + 79, text), ChangedColor);
    EXPECT_EQ(At(10 + 80, text), PageColor);
    EXPECT_EQ(At(115 + 19, text), PageColor);
    EXPECT_EQ(At(115 + 20, text), ChangedColor);
    // Footer distance 6 pixels: the 3-row mark starts at row 1 of it.
    const int32_t markTop = 26 + 129 - 6 + 1;
    EXPECT_EQ(At(10 + 78, markTop), ChangedColor);
    EXPECT_EQ(At(10 + 79, markTop + 2), ChangedColor);
    EXPECT_EQ(At(10 + 78, markTop + 3), PageColor);
    EXPECT_EQ(At(10 + 77, markTop), PageColor);
    EXPECT_EQ(At(115 + 20, markTop), ChangedColor);
    EXPECT_EQ(At(115 + 21, markTop + 2), ChangedColor);
}

TEST_F(PageSetupPreview, ColumnsWithALineBetweenAndNoMirroring)
{
    TSectionFormat format;
    format.ColumnCount = 2;
    format.EqualWidths = 1;
    format.Spacing = 720;
    format.LineBetween = 1;
    // A column format shows a single page even with mirror margins.
    Paint(Mirrored(Letter()), 0, atWholeDocument, nullptr, &format);
    const int32_t top = 37;
    // Columns of 4320 twips (36 pixels) 720 apart: the gap is 6 pixels, its middle at 39.
    EXPECT_EQ(At(22 + 35, top), ChangedColor);
    EXPECT_EQ(At(22 + 36, top), PageColor);
    EXPECT_EQ(At(22 + 39, top + 1), ChangedColor); // the line runs through odd rows too
    EXPECT_EQ(At(22 + 39, top + 107), ChangedColor);
    EXPECT_EQ(At(22 + 42, top), ChangedColor);
    // Column lines are not shortened at paragraph ends.
    EXPECT_EQ(At(22 + 35, top + 4), ChangedColor);

    format.ColumnCount = static_cast<int32_t>(0x80000000); // mixed: no text shown
    Paint(Letter(), 0, atWholeDocument, nullptr, &format);
    EXPECT_EQ(At(22, top), PageColor);
}

TEST_F(PageSetupPreview, EnvelopeHasAStamp)
{
    TPageParams envelope;
    envelope[TPageParams::ppWidth] = 13680; // 9.5 x 4.125 inches
    envelope[TPageParams::ppHeight] = 5940;
    Paint(envelope, ppmFrame | ppmEnvelope, atWholeDocument, nullptr, nullptr, 160, 100);
    // Scale 97.7: the envelope is 140 x 61 pixels at (10, 19); the stamp's side is 12,
    // its right edge 7 pixels in, its top 3 pixels down.
    EXPECT_EQ(At(10 + 140 - 7 - 1, 19 + 3), LineColor);
    EXPECT_EQ(At(10 + 140 - 7 - 12, 19 + 3 + 11), LineColor);
    EXPECT_EQ(At(10 + 140 - 7, 19 + 3), PageColor);
    EXPECT_EQ(At(10 + 140 - 7 - 1, 19 + 2), PageColor);
}
