#include "foundation/ColorPalLayout.h"

#include <gtest/gtest.h>

namespace {

TPixelRect Rect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return { left, top, left + width, top + height };
}

TEST(ColorPalLayout, ColoursRunEightToARowBelowTheSpecialButtons)
{
    // Two special buttons, 20 colours (three rows, the last one short), 21-pixel cells.
    const TColorPalLayout layout = LayOutColorPal(21, 2, 20, false, 0, 0);
    EXPECT_EQ(layout.Width, 8 * 21 + 2 * 7);
    EXPECT_EQ(layout.Height, 2 * 25 + 3 * 21 + 25 + 2 * 7);
    ASSERT_EQ(layout.SpecialButtons.size(), 2u);
    EXPECT_EQ(layout.SpecialButtons[1], Rect(7, 7 + 25, 8 * 21, 25));
    ASSERT_EQ(layout.ColorButtons.size(), 20u);
    EXPECT_EQ(layout.ColorButtons[0], Rect(7, 7 + 50, 21, 21));
    EXPECT_EQ(layout.ColorButtons[9], Rect(7 + 21, 7 + 50 + 21, 21, 21));
    EXPECT_EQ(layout.ColorButtons[19], Rect(7 + 3 * 21, 7 + 50 + 2 * 21, 21, 21));
    // The two bottom buttons share the grid's width.
    EXPECT_EQ(layout.MoreButton, Rect(7, layout.Height - 25 - 7, 84, 25));
    EXPECT_EQ(layout.CustomizeButton, Rect(7 + 84, layout.Height - 25 - 7, 84, 25));
    EXPECT_TRUE(layout.ExtraButton.IsEmpty());
}

TEST(ColorPalLayout, TheCustomColourStandsInTheFirstWholeCellRightOfItsLabel)
{
    const TColorPalLayout layout = LayOutColorPal(21, 0, 8, true, 60, 15);
    // One row of colours, then half a cell, then the custom row.
    const int32_t top = 7 + 21 + 10;
    // 60 + 14 pixels of label need four cells.
    EXPECT_EQ(layout.ExtraButton, Rect(7 + 4 * 21, top, 21, 21));
    EXPECT_EQ(layout.AddButton, Rect(7 + 5 * 21, top, 21, 21));
    EXPECT_EQ(layout.Label, Rect(14, top + 3, 60, 15));
    EXPECT_EQ(layout.Separator, Rect(7, top - 6, 8 * 21, 2));
    EXPECT_EQ(layout.Height, 2 * 21 + 14 + 25 + 2 * 7);
}

TEST(ColorPalLayout, AnEmptyPaletteAndADegenerateCellStillGiveAUsableGrid)
{
    const TColorPalLayout layout = LayOutColorPal(0, -1, -5, false, 0, 0);
    EXPECT_TRUE(layout.ColorButtons.empty());
    EXPECT_TRUE(layout.SpecialButtons.empty());
    EXPECT_GT(layout.Width, 0);
    EXPECT_FALSE(layout.MoreButton.IsEmpty());
}

} // namespace
