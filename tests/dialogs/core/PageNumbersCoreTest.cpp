/*
 * Tests the page-number dialog's core. It checks which alignments make the preview show a facing
 * pair of pages, and how the preview record's mirror-margins flag follows that choice. It also
 * checks that stored option bytes outside the allowed choices are pulled back into range. Each
 * case is built from a shared portrait page and an options builder, and the preview bitmap is
 * judged by whether its centre pixel shows the background colour.
 */
#include "dialogs/PageNumbersCore.h"

#include <gtest/gtest.h>

namespace {

// Builds a page taller than wide with 1440 twips on every margin and 720 for the header and footer
// distances; the first test sets the mirror flag itself.
TPageParams Portrait()
{
    TPageParams params;
    params[TPageParams::ppWidth] = 11906;
    params[TPageParams::ppHeight] = 16838;
    params[TPageParams::ppLeftMargin] = 1440;
    params[TPageParams::ppRightMargin] = 1440;
    params[TPageParams::ppTopMargin] = 1440;
    params[TPageParams::ppBottomMargin] = 1440;
    params[TPageParams::ppHeaderDistance] = 720;
    params[TPageParams::ppFooterDistance] = 720;
    return params;
}

// Only position and alignment are set; every other option field keeps its default.
TPageNumbersOptions Options(uint8_t position, uint8_t alignment)
{
    TPageNumbersOptions options;
    options.Position = position;
    options.Alignment = alignment;
    return options;
}

TEST(PageNumbersCoreTest, InsideAndOutsideShowAPairOfPagesTheOthersOne)
{
    constexpr int32_t Width = 150;
    constexpr int32_t Height = 140;
    constexpr int32_t Background = 0x00C0C0C0;
    const struct
    {
        uint8_t Alignment;
        bool TwoPages;
    } cases[] { { TPageNumbersOptions::paLeft, false },
                { TPageNumbersOptions::paCentre, false },
                { TPageNumbersOptions::paRight, false },
                { TPageNumbersOptions::paInside, true },
                { TPageNumbersOptions::paOutside, true } };
    // Both section states are tried, so the two-page choice is shown to depend on alignment alone
    // and not on whether the section already mirrors its margins.
    for (const bool mirroredSection : { false, true }) {
        TPageParams section = Portrait();
        section.SetFlag(TPageParams::pfMirrorMargins, mirroredSection);
        for (const auto& c : cases) {
            const TPageNumbersOptions options = Options(TPageNumbersOptions::ppBottom, c.Alignment);
            EXPECT_EQ(PageNumbersPreviewShowsTwoPages(options), c.TwoPages);
            // The preview record's mirror flag follows the two-page choice in both directions,
            // overriding whatever the section had.
            EXPECT_EQ(PageNumbersPreviewParams(section, options).Flag(TPageParams::pfMirrorMargins),
                      c.TwoPages);
            // A pair leaves the gap between its pages in the middle; one page covers it.
            const std::vector<uint32_t> pixels =
                PageNumbersPreviewPixels(section, options, Width, Height, Background);
            ASSERT_EQ(pixels.size(), static_cast<size_t>(Width * Height));
            // Row-major centre index: with 150 x 140 pixels this is row 70 times 150 plus column
            // 75, which gives 10575.
            const uint32_t middle = pixels[static_cast<size_t>(Height / 2 * Width + Width / 2)];
            // Only the low 24 bits are compared, so any alpha or top byte in the pixel is ignored.
            EXPECT_EQ((middle & 0xFFFFFF) == (static_cast<uint32_t>(Background) & 0xFFFFFF),
                      c.TwoPages)
                << int(c.Alignment) << " mirrored section " << mirroredSection;
        }
    }
}

TEST(PageNumbersCoreTest, RememberedBytesOutsideTheChoicesAreBroughtBack)
{
    TPageNumbersOptions stored;
    stored.Position = 7;
    stored.Alignment = 200;
    stored.ShowOnFirstPage = 5;
    // Position 7, alignment 200 and the non-boolean 5 come back as bottom, right and 1.
    const TPageNumbersOptions checked = CheckedPageNumbersOptions(stored);
    EXPECT_EQ(checked.Position, TPageNumbersOptions::ppBottom);
    EXPECT_EQ(checked.Alignment, TPageNumbersOptions::paRight);
    EXPECT_EQ(checked.ShowOnFirstPage, 1);
    // The preview choice is computed from the raw stored bytes, yet still lands on position row 1
    // and right alignment.
    const TPageNumberChoice choice = PageNumbersPreviewChoice(stored);
    EXPECT_EQ(choice.Position, 1);
    EXPECT_EQ(choice.Alignment, TPageNumbersOptions::paRight);
    // A zero width yields an empty pixel vector instead of a bitmap.
    EXPECT_TRUE(PageNumbersPreviewPixels(Portrait(), stored, 0, 10, 0).empty());
}

} // namespace
