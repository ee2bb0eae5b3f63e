#include "foundation/UiScale.h"

#include <gtest/gtest.h>

namespace {

TEST(UiScale, SizesGrowWithTheFontFrom14Up)
{
    const struct
    {
        int32_t Factor;
        int32_t Size;
        int32_t Scaled;
    } cases[] = {
        { 13, 83, 83 },  // the layouts' own font
        { 12, 83, 83 },  // a smaller one never shrinks a layout
        { 16, 83, 102 }, // 102.15
        { 26, 83, 166 }, // twice that
        { 14, 74, 80 },  // 79.69 rounds up
        { 16, -8, -10 }, // offsets scale as well
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleByUiFactor(c.Size, c.Factor), c.Scaled) << c.Factor << " " << c.Size;
}

TEST(UiScale, WithoutAGuiTheLayoutsKeepTheirSizes)
{
    EXPECT_EQ(UiFactor(), 13);
    EXPECT_EQ(ScaleToUiFont(83), 83);
}

} // namespace
