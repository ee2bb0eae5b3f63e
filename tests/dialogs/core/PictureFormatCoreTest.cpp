/*
 * Checks the picture and horizontal-line format cores without any window. A TPictureFormatState is
 * built from one or more TDocObjFormatParams and edited through its setters. ApplyTo then writes
 * the edits into a fresh copy of the same formats, so a test sees only what the edits changed.
 * PictureInfoTexts turns picture kinds and sizes into the info labels. THorizontalLineState edits
 * a line's width either as a percent or as a length against the available text width. The
 * horizontal-line fixture switches the global measurement unit to inches and puts it back
 * afterwards.
 */
#include "dialogs/PictureFormatCore.h"

#include "foundation/Options.h"
#include "foundation/Units.h"
#include "model/DocObjectImage.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Builds a picture with the given natural width and height, and scale percents that default to
// 100, so a shown size is the natural size times the scale.
TDocObjFormatParams Picture(int32_t width, int32_t height, int32_t horz = 100, int32_t vert = 100)
{
    TDocObjFormatParams format;
    format.Width = width;
    format.Height = height;
    format.HorzScale = horz;
    format.VertScale = vert;
    return format;
}

// --- Picture -------------------------------------------------------------------------------

TEST(PictureFormatCoreTest, LockedScaleMovesBothAxesAndSizeFollows)
{
    // A new state starts with the aspect lock on. Setting the horizontal scale to 150 therefore
    // moves the vertical scale too: 2880 × 1.5 = 4320 and 1440 × 1.5 = 2160.
    TPictureFormatState state({ Picture(2880, 1440) });
    ASSERT_TRUE(state.Lock());
    state.SetHorzScalePercent(150);
    EXPECT_EQ(state.ShownHorzScale(), 150);
    EXPECT_EQ(state.ShownVertScale(), 150);
    EXPECT_EQ(state.ShownWidth(), 4320);
    EXPECT_EQ(state.ShownHeight(), 2160);

    // With the lock off, a height of 720 against a natural 1440 gives 50 % vertically and leaves
    // the horizontal 150 alone.
    state.SetLock(false);
    state.SetHeight(720); // 50 %
    EXPECT_EQ(state.ShownVertScale(), 50);
    EXPECT_EQ(state.ShownHorzScale(), 150);

    // ApplyTo writes both scales and stores the cleared lock as 0 in spLockAspectRatio.
    std::vector<TDocObjFormatParams> formats { Picture(2880, 1440) };
    state.ApplyTo(formats);
    EXPECT_EQ(formats[0].HorzScale, 150);
    EXPECT_EQ(formats[0].VertScale, 50);
    EXPECT_EQ(formats[0].GetProp(spLockAspectRatio), 0);
}

TEST(PictureFormatCoreTest, DifferentNaturalSizesLeaveSizeEditsEmptyAndDisabled)
{
    // Natural widths of 2880 and 1440 cannot share one size edit, so the size edits are disabled
    // and empty. The scales of 100 and 200 also differ, but their edits stay enabled.
    TPictureFormatState state({ Picture(2880, 1440), Picture(1440, 1440, 200, 200) });
    EXPECT_FALSE(state.SizesAgree());
    EXPECT_FALSE(state.SizeEditsEnabled());
    EXPECT_FALSE(state.ShownWidth().has_value());
    EXPECT_FALSE(state.ShownHeight().has_value());
    // The scales differ too: their edits are empty until typed into.
    EXPECT_FALSE(state.ShownHorzScale().has_value());
    EXPECT_TRUE(state.ScaleEditsEnabled());

    // One typed horizontal scale reaches both axes of both pictures, because the lock taken from
    // the first picture is on.
    state.SetHorzScalePercent(80);
    std::vector<TDocObjFormatParams> formats { Picture(2880, 1440), Picture(1440, 1440, 200, 200) };
    state.ApplyTo(formats);
    for (const TDocObjFormatParams& format : formats) {
        EXPECT_EQ(format.HorzScale, 80);
        EXPECT_EQ(format.VertScale, 80); // the lock of the first picture
    }
}

TEST(PictureFormatCoreTest, MixedValuesStayAsTheyAreOnEveryPicture)
{
    // Both pictures have the same natural size and horizontal scale, but different vertical
    // scales. Only the second fits the page, and only the first has its lock cleared.
    std::vector<TDocObjFormatParams> formats { Picture(1440, 1440, 100, 30),
                                               Picture(1440, 1440, 100, 60) };
    formats[1].Scaled = 1;
    formats[0].SetProp(spLockAspectRatio, 0);
    TPictureFormatState state(formats);
    EXPECT_TRUE(state.SizesAgree());
    EXPECT_FALSE(state.Lock());
    EXPECT_TRUE(state.FitPageMixed());
    // A mixed fit-page counts as on: nothing can be typed.
    EXPECT_FALSE(state.ScaleEditsEnabled());
    EXPECT_FALSE(state.SizeEditsEnabled());
    // The widths agree at 1440 × 100 %; the heights, 1440 × 30 % and 1440 × 60 %, do not, so only
    // the width is shown.
    EXPECT_EQ(state.ShownWidth(), 1440);
    EXPECT_FALSE(state.ShownHeight().has_value());

    // With nothing edited, ApplyTo leaves each picture its own vertical scale and fit-page flag.
    state.ApplyTo(formats);
    EXPECT_EQ(formats[0].VertScale, 30);
    EXPECT_EQ(formats[1].VertScale, 60);
    EXPECT_EQ(formats[0].Scaled, 0);
    EXPECT_EQ(formats[1].Scaled, 1);

    // Choosing fit-page off frees the size edits and clears Scaled on every picture, including the
    // one that had it.
    state.SetFitPage(0);
    EXPECT_TRUE(state.SizeEditsEnabled());
    state.ApplyTo(formats);
    EXPECT_EQ(formats[1].Scaled, 0);
}

TEST(PictureFormatCoreTest, PictureWithoutNaturalSizeNeverDividesByIt)
{
    // A zero natural size disables the size edits. Typed sizes leave both scales at 100, and the
    // range is computed as 1000 % of 0.
    TPictureFormatState state({ Picture(0, 0) });
    EXPECT_FALSE(state.SizeEditsEnabled());
    state.SetWidth(1440);
    state.SetHeight(1440);
    EXPECT_EQ(state.ShownHorzScale(), 100);
    EXPECT_EQ(state.ShownVertScale(), 100);
    EXPECT_EQ(state.MaxWidth(), 0);
}

TEST(PictureFormatCoreTest, SizeRangeIsFiveToThousandPercentOfTheFirstPicture)
{
    // The edit range is 5 % to 1000 % of the first picture's size: 2000 gives 100 to 20000, and
    // 400 gives 20 to 4000.
    TPictureFormatState state({ Picture(2000, 400) });
    EXPECT_EQ(state.MinWidth(), 100);
    EXPECT_EQ(state.MaxWidth(), 20000);
    EXPECT_EQ(state.MinHeight(), 20);
    EXPECT_EQ(state.MaxHeight(), 4000);
}

TEST(PictureFormatCoreTest, InfoTexts)
{
    // With one picture, the pixel size is shown and the file size is grouped in thousands with
    // spaces.
    const TPictureInfoTexts one = PictureInfoTexts({ { pkPng, 1234567, 640, 480 } });
    EXPECT_EQ(one.Caption, "Picture");
    EXPECT_EQ(one.Format, "Graphic format: PNG");
    EXPECT_EQ(one.FileSize, "Graphic file size: 1 234 567 bytes");
    EXPECT_TRUE(one.PixelSizeShown);
    EXPECT_EQ(one.PixelSize, "Original size in pixels: 640 x 480");

    // The kinds are counted, but the list does not follow the input order: JPEG, with two
    // pictures, comes before PNG and metafile. The total is 1000 + 500 + 2000 + 10 = 3510. Mixed
    // kinds hide the pixel size.
    const TPictureInfoTexts several = PictureInfoTexts(
        { { pkMetafile, 1000, 0, 0 }, { pkPng, 500, 10, 10 }, { pkJpeg, 2000, 10, 10 },
          { pkJpeg, 10, 10, 10 } });
    EXPECT_EQ(several.Caption, "Pictures (4)");
    EXPECT_EQ(several.Format, "Graphic formats: JPEG (2), PNG (1), metafile (1)");
    EXPECT_EQ(several.FileSize, "Total graphic file size: 3 510 bytes");
    EXPECT_FALSE(several.PixelSizeShown);

    // Same kind but different pixel sizes: no original size either.
    EXPECT_FALSE(PictureInfoTexts({ { pkJpeg, 1, 10, 10 }, { pkJpeg, 1, 10, 11 } }).PixelSizeShown);
    EXPECT_EQ(PictureInfoTexts({ { pkMetafile, 1, 0, 0 } }).Format, "Graphic format: metafile");
}

// --- Horizontal line -----------------------------------------------------------------------

class HorizontalLineCoreTest : public ::testing::Test
{
protected:
    // Saves the global measurement unit and switches it to inches, so width edits are in
    // hundredths of an inch.
    HorizontalLineCoreTest() : m_unit(GetOptions().General.Measurements)
    {
        GetOptions().General.Measurements = muInches;
    }
    // Restores the saved unit, so later tests see the setting as it was.
    ~HorizontalLineCoreTest() override { GetOptions().General.Measurements = m_unit; }

    // The available text width for the line tests: 6 × 1440 twips.
    static constexpr int32_t SixInches = 8640;

private:
    uint8_t m_unit;
};

TEST_F(HorizontalLineCoreTest, WidthWithoutPercentOrLengthOpensAtHundredPercent)
{
    // With neither a percent nor a length set, the line opens in percent mode at 100 %. The edit
    // shows hundredths of a percent (10000), and spPctHR is written back in tenths (1000).
    TDocObjFormatParams params;
    params.SetProp(spPctHR, 0);
    params.SetProp(spWidthHR, 0);
    const THorizontalLineState state(params, SixInches);
    ASSERT_TRUE(state.Percent());
    EXPECT_EQ(state.WidthEdit().Value, 10000);
    EXPECT_EQ(params.GetProp(spPctHR), 1000);

    // A valid absolute width is kept and shown at most as wide as the text.
    TDocObjFormatParams wide;
    // A 20000-twip width is kept as a length but shown capped at the text width: 600 hundredths of
    // an inch, which is also the edit maximum, stepping by 0.10".
    wide.SetProp(spWidthHR, 20000);
    const THorizontalLineState absolute(wide, SixInches);
    EXPECT_FALSE(absolute.Percent());
    EXPECT_EQ(absolute.WidthEdit().Value, 600);
    EXPECT_EQ(absolute.WidthEdit().Max, 600);
    EXPECT_EQ(absolute.WidthEdit().Increment, 10);
}

TEST_F(HorizontalLineCoreTest, SwitchingUnitsKeepsTheWidth)
{
    TDocObjFormatParams params;
    // 500 tenths is 50 %. Switching to a length gives half of 8640, which is 4320 twips, and
    // clears the percent. Switching back restores 500.
    params.SetProp(spPctHR, 500);
    THorizontalLineState state(params, SixInches);
    EXPECT_EQ(state.WidthEdit().Value, 5000);
    state.SwitchToUnit();
    EXPECT_EQ(params.GetProp(spWidthHR), 4320);
    EXPECT_EQ(params.GetProp(spPctHR), 0);
    EXPECT_EQ(state.WidthEdit().Value, 300); // 3.00"
    state.SwitchToPercent();
    EXPECT_EQ(params.GetProp(spPctHR), 500);
    EXPECT_EQ(state.WidthEdit().Value, 5000);

    // Typed values: hundredths of a percent, or hundredths of an inch.
    state.SetWidthValue(2550);
    EXPECT_EQ(params.GetProp(spPctHR), 255);
    state.SwitchToUnit();
    state.SetWidthValue(150);
    EXPECT_EQ(params.GetProp(spWidthHR), 2160);
}

TEST_F(HorizontalLineCoreTest, NoAvailableWidthNeverDividesByIt)
{
    // With no available width, switching to percent falls back to 1000 (100 %) instead of dividing
    // by zero. Switching back still yields a length of at least one twip.
    TDocObjFormatParams params;
    params.SetProp(spWidthHR, 1440);
    THorizontalLineState state(params, 0);
    state.SwitchToPercent();
    EXPECT_EQ(params.GetProp(spPctHR), 1000);
    state.SwitchToUnit();
    EXPECT_GE(params.GetProp(spWidthHR), 1);
}

TEST_F(HorizontalLineCoreTest, HeightInHundredthsOfAPoint)
{
    TDocObjFormatParams params;
    THorizontalLineState state(params, SixInches);
    // At 20 twips a point, an unset height of 30 twips is 1.5 pt, shown as 150. Typing 400 (4 pt)
    // stores 80 twips.
    EXPECT_EQ(state.HeightEditValue(), 150); // an unset height shows 30 twips
    state.SetHeightEditValue(400);
    EXPECT_EQ(params.GetProp(spHeightHR), 80);
}

TEST_F(HorizontalLineCoreTest, DefaultsKeepOnlyColourWidthAlignmentAndHeight)
{
    TDocObjFormatParams params;
    // The defaults RTF keeps only fill colour, percent, alignment, height and width. It writes
    // them in a fixed order that is not the order they were set in, so the lock property set here
    // does not appear. 0x0000FF appears as its decimal value, 255.
    SetHorizontalLineDefaults(params);
    params.SetProp(spFillColor, 0x0000FF);
    params.SetProp(spAlignHR, 2);
    params.SetProp(spPctHR, 500);
    params.SetProp(spWidthHR, 2000);
    params.SetProp(spLockAspectRatio, 0);
    EXPECT_EQ(HorizontalLineDefaultsRtf(params),
              "{\\sp{\\sn fillColor}{\\sv 255}}{\\sp{\\sn pctHR}{\\sv 500}}"
              "{\\sp{\\sn alignHR}{\\sv 2}}{\\sp{\\sn dxHeightHR}{\\sv 30}}"
              "{\\sp{\\sn dxWidthHR}{\\sv 2000}}");
}

TEST(HorizontalLineDefaultsTest, MarkTheLineAndKeepASetHeight)
{
    TDocObjFormatParams params;
    SetHorizontalLineDefaults(params);
    // The defaults mark the shape as a standard horizontal rule and switch its line off.
    for (const int32_t id : { spShapeType, spFilled, spStandardHR, spNoShadeHR, spHorizRule })
        EXPECT_EQ(params.GetProp(id), 1) << id;
    EXPECT_EQ(params.GetProp(spLine), 0);
    EXPECT_EQ(params.GetProp(spHeightHR), 30);
    // A height set before the defaults are applied again survives; only an unset height becomes
    // 30.
    params.SetProp(spHeightHR, 200);
    SetHorizontalLineDefaults(params);
    EXPECT_EQ(params.GetProp(spHeightHR), 200);
}

} // namespace
