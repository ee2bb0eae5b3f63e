/*
 * Tests the toolbar picture strip. LoadToolbarImages picks the spacing and button size;
 * ToolbarImage, GlyphImage and DrawCommandImage then render a picture by index, glyph number or
 * command at a given pixel ratio. The tests check sizes and ratios, that every listed picture
 * draws non-blank and differs from the placeholder at index 0, and that bad indexes and commands
 * fall back to the placeholder or white. They also check that glyphs keep one screen-scaled size
 * at every button size. TearDown reloads compact spacing with normal buttons, so later tests start
 * from that state.
 */
#include "commandbars/ToolbarImageStrip.h"

#include "commandbars/ToolbarMetrics.h"
#include "commands/ToolbarImages.h"
#include "foundation/UiScale.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Codes for LoadToolbarImages: the first argument takes a spacing, the second a button size.
constexpr uint8_t NormalSpacing = 0;
constexpr uint8_t CompactSpacing = 1;
constexpr uint8_t SmallButtons = 0;
constexpr uint8_t NormalButtons = 1;
constexpr uint8_t LargeButtons = 2;

// True only when every pixel is exact opaque white, the fill left where a command has no picture;
// an empty image also counts as white.
bool IsAllWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        }
    }
    return true;
}

class ToolbarImageStrip : public testing::Test
{
protected:
    void TearDown() override { LoadToolbarImages(CompactSpacing, NormalButtons); }
};

TEST_F(ToolbarImageStrip, PicturesAreDrawnAtTheButtonSizeAndThePixelRatio)
{
    for (const uint8_t size : { SmallButtons, NormalButtons, LargeButtons }) {
        LoadToolbarImages(NormalSpacing, size);
        SCOPED_TRACE(ToolbarImageSize());
        const QImage single = ToolbarImage(0, 1);
        const QImage doubled = ToolbarImage(0, 2);
        EXPECT_EQ(single.size(), QSize(ToolbarImageSize(), ToolbarImageSize()));
        // At ratio 2 the pixel size doubles and the device pixel ratio is set, so the logical size
        // stays the button size.
        EXPECT_EQ(doubled.size(), single.size() * 2);
        EXPECT_EQ(doubled.devicePixelRatio(), 2);
        EXPECT_FALSE(IsAllWhite(single));
        EXPECT_FALSE(IsAllWhite(doubled));
    }
}

// Every listed picture draws from its own file: none is blank or falls back to the
// placeholder.
TEST_F(ToolbarImageStrip, EveryListedPictureDrawsItself)
{
    const QImage placeholder = ToolbarImage(0, 2);
    const auto count = static_cast<int32_t>(ToolbarImageIds().size());
    // Starts at 1 because index 0 is the placeholder itself.
    for (int32_t index = 1; index < count; ++index) {
        SCOPED_TRACE(testing::Message() << "picture " << ToolbarImageIds()[size_t(index)]);
        const QImage picture = ToolbarImage(index, 2);
        EXPECT_FALSE(IsAllWhite(picture));
        EXPECT_TRUE(picture != placeholder) << "drawn as the placeholder";
    }
}

TEST_F(ToolbarImageStrip, IndexesOutsideTheListShowThePlaceholder)
{
    const QImage placeholder = ToolbarImage(0, 1);
    EXPECT_EQ(ToolbarImage(-1, 1), placeholder);
    EXPECT_EQ(ToolbarImage(static_cast<int32_t>(ToolbarImageIds().size()), 1), placeholder);
    // A ratio that is no positive number draws at 1.
    EXPECT_EQ(ToolbarImage(0, 0), placeholder);
}

TEST_F(ToolbarImageStrip, ACommandWithoutAPictureLeavesTheBitmapSizedAndWhite)
{
    LoadToolbarImages(NormalSpacing, LargeButtons);
    // Zero, a negative number and an unknown large number all lack a picture.
    for (const int32_t command : { 0, -1, 999999999 }) {
        SCOPED_TRACE(command);
        QImage bitmap(3, 3, QImage::Format_RGB32);
        bitmap.fill(Qt::black);
        // The 3 by 3 black bitmap is resized to twice the picture side and painted white over its
        // black.
        DrawCommandImage(command, bitmap, 2);
        EXPECT_EQ(bitmap.size(), QSize(ToolbarImageSize(), ToolbarImageSize()) * 2);
        EXPECT_EQ(bitmap.devicePixelRatio(), 2);
        EXPECT_TRUE(IsAllWhite(bitmap));
    }
}

TEST_F(ToolbarImageStrip, ACommandDrawsItsPicture)
{
    const auto ids = ToolbarImageIds();
    // The search skips the placeholder at 0 and takes the first id below FirstGlyphImageId as a
    // command, since ids from FirstGlyphImageId on are glyphs.
    const auto command = std::find_if(ids.begin() + 1, ids.end(),
                                      [](uint32_t id) { return id < FirstGlyphImageId; });
    if (command == ids.end())
        GTEST_SKIP() << "no command has a picture yet";
    const auto index = static_cast<int32_t>(command - ids.begin());
    QImage bitmap;
    // The empty bitmap is sized by the call itself.
    DrawCommandImage(static_cast<int32_t>(*command), bitmap, 1);
    EXPECT_EQ(bitmap, ToolbarImage(index, 1));
}

// Glyphs keep the design size scaled to the screen whatever the buttons' size, and are
// drawn whole: with Small buttons (20-pixel pictures) none loses the columns beyond 20.
TEST_F(ToolbarImageStrip, GlyphsKeepTheirSizeWholeAtEveryButtonSize)
{
    const int32_t glyphSide = ScaleToScreenDpi(24);
    LoadToolbarImages(NormalSpacing, NormalButtons);
    std::vector<QImage> normal;
    for (int32_t glyph = 0; glyph < GlyphImageCount; ++glyph)
        normal.push_back(GlyphImage(glyph, 1));

    LoadToolbarImages(CompactSpacing, SmallButtons);
    // The premise of the test: small pictures must be narrower than a glyph, or cropping would go
    // unseen.
    ASSERT_LT(ToolbarImageSize(), glyphSide);
    for (int32_t glyph = 0; glyph < GlyphImageCount; ++glyph) {
        SCOPED_TRACE(glyph);
        const QImage small = GlyphImage(glyph, 1);
        EXPECT_EQ(small.size(), QSize(glyphSide, glyphSide));
        // Pixel for pixel the same as under normal buttons, so nothing was cut or rescaled.
        EXPECT_EQ(small, normal[size_t(glyph)]);
        EXPECT_FALSE(IsAllWhite(small));
        EXPECT_EQ(GlyphImage(glyph, 2).size(), QSize(glyphSide, glyphSide) * 2);
    }
}

} // namespace
