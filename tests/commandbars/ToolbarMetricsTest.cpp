#include "commandbars/ToolbarMetrics.h"

#include "commandbars/ToolbarManager.h"
#include "commands/ToolbarImages.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct TMetricsCase
{
    uint8_t Spacing;
    uint8_t Size;
    int32_t PixelsPerInch;
    TToolbarMetrics Expected; // image, button, gap, drop-down, arrow
};

TEST(ToolbarMetrics, FollowButtonSizeSpacingAndScreenResolution)
{
    const TMetricsCase cases[] = {
        { 0, 0, 96, { 20, 28, 4, 10, 7 } }, // Small: 13 × 20 / 24 = 10
        { 1, 0, 96, { 20, 26, 2, 9, 7 } },  // 11 × 20 / 24 = 9
        { 0, 1, 96, { 24, 32, 4, 13, 9 } }, // Normal: the pictures as designed
        { 1, 1, 96, { 24, 30, 2, 11, 9 } },
        { 0, 2, 96, { 28, 36, 4, 15, 10 } }, // Large
        { 1, 2, 96, { 28, 34, 2, 12, 10 } },
        { 0, 1, 120, { 30, 40, 5, 16, 11 } },
        // The drop-down base follows the scaled picture and is not scaled a second time.
        { 1, 0, 144, { 30, 39, 3, 13, 11 } },
        // A stored size out of range gives Normal buttons.
        { 1, 7, 96, { 24, 30, 2, 11, 9 } },
    };
    for (const TMetricsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "spacing " << int(c.Spacing) << ", size " << int(c.Size)
                                        << ", " << c.PixelsPerInch << " dpi");
        const TToolbarMetrics metrics = ComputeToolbarMetrics(c.Spacing, c.Size, c.PixelsPerInch);
        EXPECT_EQ(metrics.ImageSize, c.Expected.ImageSize);
        EXPECT_EQ(metrics.ButtonSize, c.Expected.ButtonSize);
        EXPECT_EQ(metrics.ButtonGap, c.Expected.ButtonGap);
        EXPECT_EQ(metrics.DropDownWidth, c.Expected.DropDownWidth);
        EXPECT_EQ(metrics.ArrowWidth, c.Expected.ArrowWidth);
    }
}

struct TColorCase
{
    uint32_t Background; // 0x00BBGGRR
    float BlendFactor;
    uint32_t BackColor;
};

TEST(ToolbarColors, LightenTheBackgroundInProportionToItsLightness)
{
    const TColorCase cases[] = {
        { 0xFFFFFF, 0.0f, 0xFFFFFF },
        { 0x000000, 1.0f, 0x000000 },
        { 0x808080, 1.0f - 384.0f / 765.0f, 0xBFBFBF }, // 128 + 0.498 × 128 = 191.75
        // Light yellow (red 255, green 255, blue 128): each channel keeps its own place.
        { 0x80FFFF, 1.0f - 638.0f / 765.0f, 0xE9FFFF }, // 255 - 0.166 × 127 = 233.9
    };
    for (const TColorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Background);
        const TToolbarColors colors = ComputeToolbarColors(c.Background);
        EXPECT_FLOAT_EQ(colors.BlendFactor, c.BlendFactor);
        EXPECT_EQ(colors.BackColor, c.BackColor);
        EXPECT_EQ(colors.Red, c.Background & 0xFF);
        EXPECT_EQ(colors.Green, (c.Background >> 8) & 0xFF);
        EXPECT_EQ(colors.Blue, (c.Background >> 16) & 0xFF);
    }
}

TEST(ToolbarColors, FollowTheCurrentSettingsOnlyWhileThereIsAManager)
{
    TToolbarManager manager;
    const auto setBackground = [&manager](uint32_t color) {
        manager.ToolBandSettings().BackgroundColor = color;
        manager.ClassicSettings().BackgroundColor = color;
    };
    SetToolbarManager(&manager);
    setBackground(0x000000);
    UpdateToolbarColors();
    EXPECT_EQ(ToolbarBackColor(), 0x000000u);
    EXPECT_FLOAT_EQ(ToolbarBlendFactor(), 1.0f);

    SetToolbarManager(nullptr);
    setBackground(0xFFFFFF);
    UpdateToolbarColors();
    EXPECT_EQ(ToolbarBackColor(), 0x000000u);

    SetToolbarManager(&manager);
    UpdateToolbarColors();
    EXPECT_EQ(ToolbarBackColor(), 0xFFFFFFu);
    EXPECT_FLOAT_EQ(ToolbarBlendFactor(), 0.0f);
    SetToolbarManager(nullptr);
}

// A small list in the shape of the real one: the placeholder, commands, band pictures and
// the 33 glyphs last.
std::vector<uint32_t> SampleImageIds()
{
    std::vector<uint32_t> ids { 0, 100, 200, 7410, 9000, 9300, 150200 };
    for (uint32_t n = 0; n < GlyphImageCount; ++n)
        ids.push_back(FirstGlyphImageId + n);
    return ids;
}

TEST(ToolbarImages, CommandsFindTheirOwnOrTheBorrowedPicture)
{
    const std::vector<uint32_t> ids = SampleImageIds();
    const struct
    {
        int32_t Command;
        int32_t Index;
    } cases[] = {
        { 100, 1 },    { 7410, 3 },    { 150200, 6 },
        { 0, -1 },   // entry 0 holds 0, yet no command has the placeholder
        { 150, -1 }, // between two listed identifiers
        { 99, -1 },    { 150201, -1 }, { -1, -1 },
        { 9002, 4 },   { 9001, 4 }, // panel variants show 9000's picture
        { 291, 3 },    { 8122, 3 }, // Close commands show "Close header/footer"
        { 4231, 6 },   { 4234, 1 }, // Control Board page commands
        { 150234, 5 },              // a band picture that borrows a command's
        { 4232, -1 },               // borrows a picture that is not listed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        EXPECT_EQ(ToolbarImageIndexOfCommand(ids, c.Command), c.Index);
    }
}

TEST(ToolbarImages, GlyphsAreFoundByPlainIndex)
{
    const std::vector<uint32_t> ids = SampleImageIds();
    EXPECT_EQ(GlyphImageIndex(ids, 0), 7);
    EXPECT_EQ(GlyphImageIndex(ids, GlyphImageCount - 1), static_cast<int32_t>(ids.size()) - 1);
    EXPECT_EQ(GlyphImageIndex(ids, GlyphImageCount), -1);
    EXPECT_EQ(GlyphImageIndex(ids, -1), -1);

    const std::vector<uint32_t> placeholderOnly { 0 };
    EXPECT_EQ(GlyphImageIndex(placeholderOnly, 0), -1);
    EXPECT_EQ(ToolbarImageIndexOfCommand(placeholderOnly, 0), -1);
    EXPECT_EQ(ToolbarImageIndexOfCommand(std::vector<uint32_t>(), 100), -1);
}

// The compiled resource reaches the program intact: read back in order, the placeholder
// first, ascending, and the glyphs, when listed, all 33 of them last.
TEST(ToolbarImages, TheProgramsListIsReadFromItsResource)
{
    const auto ids = ToolbarImageIds();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids[0], 0u);
    EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<uint32_t>()) ==
                ids.end());
    const auto glyphs =
        std::count_if(ids.begin(), ids.end(), [](uint32_t id) { return id >= FirstGlyphImageId; });
    if (glyphs > 0) {
        EXPECT_EQ(glyphs, GlyphImageCount);
        EXPECT_EQ(GlyphImageIndex(0), static_cast<int32_t>(ids.size()) - GlyphImageCount);
    }
    EXPECT_EQ(ToolbarImageIndexOfCommand(0), -1);
}

} // namespace
