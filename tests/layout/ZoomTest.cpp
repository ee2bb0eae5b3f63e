#include "model/Doc.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

using P = TPageParams;

TEST(Zoom, NewDocumentComputesResolutionsAndSectionPixels)
{
    TDoc doc;
    EXPECT_EQ(doc.VertZoom, 100);
    EXPECT_EQ(doc.HorzResolution, 96);
    const TPageParams& params = doc.Sections.front()->PageParams;
    EXPECT_EQ(params[P::ppWidthPixels], 816);
    EXPECT_EQ(params[P::ppHeightDevice], 1056);
}

TEST(Zoom, SetZoomRecomputesResolutionsAndSectionPixels)
{
    TDoc doc;
    doc.BaseResolution = 120; // read again from the screen at every zoom change
    doc.SetZoom(150);
    EXPECT_EQ(doc.HorzZoom, 150);
    EXPECT_EQ(doc.BaseResolution, 96);
    EXPECT_EQ(doc.VertResolution, 144);
    EXPECT_EQ(doc.HorzResolution, 144);

    // US letter with 1.25" side and 1" top and bottom margins.
    const TPageParams& params = doc.Sections.front()->PageParams;
    const struct
    {
        P::Slot Slot;
        int32_t Value;
    } slots[] = {
        { P::ppTextHeightPixels, 864 },   { P::ppWidthPixels, 816 },
        { P::ppHeightPixels, 1056 },      { P::ppLeftMarginPixels, 120 },
        { P::ppRightMarginPixels, 120 },  { P::ppTopMarginPixels, 96 },
        { P::ppBottomMarginPixels, 96 },  { P::ppWidthDevice, 1224 },
        { P::ppHeightDevice, 1584 },      { P::ppLeftMarginScaled, 180 },
        { P::ppRightMarginScaled, 180 },  { P::ppTopMarginScaled, 144 },
        { P::ppBottomMarginScaled, 144 }, { P::ppTextWidth, 8640 },
    };
    for (const auto& s : slots)
        EXPECT_EQ(params[s.Slot], s.Value) << "slot " << s.Slot;
}

TEST(Zoom, WindowZoomStaysWithinTenToFiveHundredButPrintingDoesNot)
{
    TDoc doc;
    doc.SetFlag(dfHidden, false);
    doc.SetZoom(700);
    EXPECT_EQ(doc.VertZoom, 500);
    doc.SetZoom(3);
    EXPECT_EQ(doc.VertZoom, 10);

    // A 600-dpi printer renders at 625 % of the 96-dpi layout.
    doc.SetFlag(dfDirectOutput, true);
    doc.SetZoom(625);
    EXPECT_EQ(doc.VertZoom, 625);
    EXPECT_EQ(doc.VertResolution, 600);
}

TEST(Zoom, PageFitIsConsumedOnlyWhenTheViewIsUpdated)
{
    TDoc doc;
    doc.SetFlag(dfHidden, false); // a hidden document has no view to update
    doc.SetFlag(dfZoomFitsPages, true);
    doc.SetZoom(120); // a new document does not update its view yet
    EXPECT_TRUE(doc.Flag(dfZoomFitsPages));
    doc.SetFlag(dfNoViewUpdate, false);
    doc.SetZoom(120);
    EXPECT_FALSE(doc.Flag(dfZoomFitsPages));
}

TEST(Zoom, DocumentWithoutWindowKeepsItsZoomWhenTheModeIsSet)
{
    for (const bool hidden : { true, false }) {
        TDoc doc;
        doc.SetFlag(dfHidden, hidden);
        doc.SetZoom(130);
        doc.SetZoomMode(3);
        EXPECT_EQ(doc.ZoomMode, 3);
        EXPECT_EQ(doc.VertZoom, 130);
        EXPECT_EQ(doc.FitZoom(), 130);
    }
}

TEST(Zoom, FitToView)
{
    // A letter page at 100 %: 816 x 1056 layout pixels, text 576 pixels wide.
    const struct
    {
        uint8_t ViewMode;
        uint8_t ZoomMode;
        TZoomView View;
        int32_t Zoom;
    } cases[] = {
        { 0, 1, { 1000, 800, 0 }, 120 },  // page width: 980 / 816
        { 0, 1, { 10000, 800, 0 }, 500 }, // at most 500
        { 0, 2, { 1000, 800, 0 }, 167 },  // text width: 960 / 576, rounded
        { 0, 3, { 1000, 2000, 0 }, 120 }, // whole pages limited by the width
        { 0, 3, { 1000, 800, 0 }, 73 },   // ... and by the height
        { 0, 3, { 1000, 20, 0 }, 10 },    // no height left: at least 10
        { 0, 4, { 2000, 1200, 0 }, 111 }, // two pages: limited by the height
        { 0, 4, { 2000, 5000, 0 }, 120 }, // 1967 / 1632
        { 0, 0, { 1000, 800, 0 }, 100 },  // free percent
        { 1, 2, { 1000, 800, 58 }, 164 }, // draft text width: 942 / 576
        { 1, 1, { 1000, 800, 0 }, 100 },  // page width means nothing in draft
        { 2, 2, { 1000, 800, 58 }, 100 }, // the wrapped draft fits the text itself
    };
    for (const auto& c : cases) {
        TDoc doc;
        doc.ViewMode = c.ViewMode;
        doc.ZoomMode = c.ZoomMode;
        EXPECT_EQ(doc.FitZoomToView(c.View), c.Zoom) << int(c.ViewMode) << "/" << int(c.ZoomMode)
                                                     << " " << c.View.Width << "x" << c.View.Height;
        const bool pagesFitted = c.ViewMode == 0 && c.ZoomMode >= 3;
        EXPECT_EQ(doc.Flag(dfZoomFitsPages), pagesFitted);
    }
}

TEST(Zoom, FittingAPageOfNoSizeKeepsTheZoom)
{
    TDoc doc;
    doc.SetZoom(80);
    doc.Sections.front()->PageParams = TPageParams {};
    doc.ResetPagination();
    for (const uint8_t mode : { 1, 2, 3, 4 }) {
        doc.ZoomMode = mode;
        EXPECT_EQ(doc.FitZoomToView({ 1000, 800, 0 }), 80) << int(mode);
    }
    doc.ViewMode = 1;
    doc.ZoomMode = 2;
    EXPECT_EQ(doc.FitZoomToView({ 1000, 800, 58 }), 80);
}

// A letter section followed by a landscape one with narrow margins.
class PageMaximaTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_first = m_doc.NewSection();
        TPageParams& landscape = m_doc.Sections.back()->PageParams;
        landscape[P::ppWidth] = 15840;
        landscape[P::ppHeight] = 12240;
        landscape[P::ppLeftMargin] = 720;
        landscape[P::ppRightMargin] = 720;
        m_doc.SetFlag(dfSectionBoundsDirty, true);
    }

    TDoc m_doc;
    TSection* m_first { nullptr };
};

TEST_F(PageMaximaTest, LargestExtentsOverTheSections)
{
    m_doc.SetFlag(dfPaginated, true);
    m_doc.ResetPagination();
    EXPECT_FALSE(m_doc.Flag(dfPaginated));
    EXPECT_FALSE(m_doc.Flag(dfSectionBoundsDirty));
    const TPageMaxima expected { 15840, 14400, 15840, 1056, 1056, 1056, 1056, 14400 };
    EXPECT_EQ(m_doc.GetDocRect(), expected);

    m_doc.SetZoom(200);
    const TPageMaxima zoomed = m_doc.GetDocRect();
    EXPECT_EQ(zoomed.PageWidthPixels, 1056);
    EXPECT_EQ(zoomed.PageWidthDevice, 2112);
    EXPECT_EQ(zoomed.PageHeightDevice, 2112);
}

TEST_F(PageMaximaTest, SectionAfterAContinuousBreakSharesThePagesBefore)
{
    m_first->Format.BreakKind = sbContinuous;
    m_doc.ResetPagination();
    const TPageMaxima expected { 12240, 8640, 15840, 816, 1056, 816, 1056, 8640 };
    EXPECT_EQ(m_doc.GetDocRect(), expected);
}

} // namespace
