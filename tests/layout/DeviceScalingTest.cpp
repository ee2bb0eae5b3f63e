#include "layout/DeviceScaling.h"

#include "model/Doc.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

// Documents in tests lay out at 96 pixels per inch, the resolution without a screen.
TEST(DeviceScaling, TwipsToPixelsRoundHalfUpAndTruncateNegatives)
{
    TDoc doc;
    ASSERT_EQ(doc.VertResolution, 96);
    const struct
    {
        int32_t Twips;
        int32_t Pixels;
    } cases[] = {
        { 7, 0 }, { 8, 1 }, { 719, 48 }, { 1440, 96 }, { -8, 0 }, { -1439, -95 }, { -1440, -96 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doc.TwipsToPixelsVert(c.Twips), c.Pixels) << c.Twips;
        EXPECT_EQ(doc.TwipsToPixelsHorz(c.Twips), c.Pixels) << c.Twips;
        EXPECT_EQ(doc.TwipsToLayoutPixels(c.Twips), c.Pixels) << c.Twips;
    }
    // Scaled by a percentage: half up at a remainder of 72000 of 144000.
    EXPECT_EQ(doc.ScaledTwipsToPixelsVert(1, 750), 1);
    EXPECT_EQ(doc.ScaledTwipsToPixelsVert(1, 749), 0);
    EXPECT_EQ(doc.ScaledTwipsToLayoutPixels(1440, 50), 48);
    EXPECT_EQ(doc.LayoutPixelsToTwips(48), 720);
    EXPECT_EQ(doc.ScreenPixelsToTwips(96), 1440);
}

TEST(DeviceScaling, ZoomScaleAndFontHeights)
{
    TDoc doc;
    for (const int32_t v : { 7, -7, 0, INT32_MIN })
        EXPECT_EQ(doc.ZoomScale(v), v) << "unchanged at 100 %";
    EXPECT_EQ(doc.FontHeightPixels(24), -16); // 12 points
    EXPECT_EQ(doc.FontHeightPixels(1), -1);   // 0.67 rounds up
    EXPECT_EQ(doc.FontHeightPixels(5), -3);   // 3.33 rounds down

    doc.SetZoom(150);
    EXPECT_EQ(doc.ZoomScale(7), 11);   // 10.5 rounds up
    EXPECT_EQ(doc.ZoomScale(-7), -10); // negatives truncate
    EXPECT_EQ(doc.FontHeightZoomedPixels(24), -24);

    doc.SetZoom(10);
    EXPECT_EQ(doc.FontHeightZoomedPixels(1), -3); // fonts are at least 3 pixels high
}

TEST(LayoutUnits, NegativeValuesMirrorAroundOne)
{
    EXPECT_EQ(ToLayoutUnitsV(-1, nullptr), -15);
    EXPECT_EQ(FromLayoutUnitsV(-15, nullptr), -1);
    EXPECT_EQ(FromLayoutUnitsV(12, nullptr), 2); // remainder 4 rounds up
    EXPECT_EQ(FromLayoutUnitsV(11, nullptr), 1);
    EXPECT_EQ(LayoutUnitsToPixels(11), 1);
    EXPECT_EQ(LayoutUnitsToPixels(12), 2);
    // The pairs are exact inverses on whole pixels.
    for (int32_t n = -40; n <= 40; ++n) {
        EXPECT_EQ(FromLayoutUnitsV(ToLayoutUnitsV(n, nullptr), nullptr), n) << n;
        EXPECT_EQ(LayoutUnitsToPixels(ToLayoutUnitsH(n, nullptr)), n) << n;
    }
}

TEST(LayoutUnits, MeasuringUsesDeviceUnitsAtTheZoom)
{
    TDoc doc;
    doc.SetZoom(150);
    EXPECT_EQ(ToLayoutUnitsV(10, &doc), 80); // not measuring: eighths
    doc.SetFlag(dfMeasuringLine, true);
    EXPECT_EQ(ToLayoutUnitsV(10, &doc), 15);
    EXPECT_EQ(FromLayoutUnitsV(15, &doc), 10);
    EXPECT_EQ(ToLayoutUnitsH(-1, &doc), -2); // 1 - round(2 * 1.5)
    doc.HorzZoom = 0;                        // a broken device
    EXPECT_EQ(FromLayoutUnitsH(15, &doc), 15);
}

// Lengths read from a document can be anything: conversions neither overflow nor
// divide by zero, they saturate (the sanitizer build checks the arithmetic).
TEST(DeviceScaling, ExtremeValuesSaturate)
{
    TDoc doc;
    EXPECT_EQ(ToLayoutUnitsV(INT32_MAX, nullptr), INT32_MAX);
    EXPECT_LE(ToLayoutUnitsV(INT32_MIN, nullptr), INT32_MIN + 2);
    EXPECT_EQ(LayoutUnitsToPixels(INT32_MIN), -268435455);
    EXPECT_EQ(doc.ScaledTwipsToPixelsVert(INT32_MAX, INT32_MAX), INT32_MAX);
    EXPECT_EQ(doc.FontHeightPixels(INT32_MIN), -1431655765);

    doc.SetZoom(0);
    EXPECT_EQ(doc.VertResolution, 0);
    EXPECT_EQ(doc.PixelsToTwipsVert(96), 1440); // an unusable resolution counts as 96
    doc.SetFlag(dfMeasuringLine, true);
    EXPECT_EQ(FromLayoutUnitsV(15, &doc), 15);
}

} // namespace
