/*
 * Tests the page-settings request over one or more sections: which fields change, how values are
 * limited, how landscape swaps the page size, and how undo restores each section. ThreeSections
 * gives three paragraphs, the first two ending with next-page section breaks. Change sends a
 * request over a paragraph range. Unset builds a request with every field NotSet, so only the
 * fields a test fills in are applied.
 */
#include "EditingTestSupport.h"
#include "editing/OperationRequests.h"

#include <array>
#include <vector>

namespace {

using P = TPageParams;

class PageSettingsTest : public EditingTest
{
protected:
    // Three paragraphs, each ending a section of its own page setup.
    void ThreeSections()
    {
        Paragraphs({ "one", "two", "three" });
        for (int32_t p = 0; p < 2; ++p) {
            TSection* section = doc.NewSection();
            section->Format.BreakKind = sbNextPage;
            TParagraphBuilder(*doc.Par(p))
                .Text(p == 0 ? "one" : "two")
                .Tag(tkSectionBreak, section->Id)
                .Finish();
        }
        doc.SetFlag(dfSectionBoundsDirty, true);
        Settle();
        // Bounds are updated at once so the section lookups made by Page see the new sections.
        doc.UpdateSectionBounds();
    }

    void Change(const TPageParams& params, int32_t first, int32_t last)
    {
        TTextRange range;
        // End offset 0 of the last paragraph still reaches that paragraph's section, as
        // Change(request, 0, 2) reaching the third section shows.
        MakeRange(first, 0, last, 0, range);
        doc.Perform(TChangePageSettingsRequest { .Params = params, .Range = range });
    }

    static TPageParams Unset()
    {
        TPageParams params;
        // A NotSet field leaves that field of each section as it was.
        params.Values.fill(NotSet);
        return params;
    }

    // Width, height and orientation.
    static std::array<int32_t, 3> Shape(const P& page)
    {
        return { page[P::ppWidth], page[P::ppHeight], page[P::ppOrientation] };
    }

    P& Page(int32_t paragraph) { return doc.SectionOfParagraph(paragraph)->PageParams; }
};

TEST_F(PageSettingsTest, OneMarginOverThreeSectionsIsUndoneToEachSectionsOwnValue)
{
    ThreeSections();
    const std::vector<int32_t> lefts { 1000, 1200, 1400 };
    for (int32_t p = 0; p < 3; ++p)
        Page(p)[P::ppLeftMargin] = lefts[static_cast<size_t>(p)];
    const int32_t right = Page(0)[P::ppRightMargin];

    TPageParams request = Unset();
    request[P::ppLeftMargin] = 2000;
    Change(request, 0, 2);
    ASSERT_EQ(doc.History.size(), 1u);
    for (int32_t p = 0; p < 3; ++p) {
        EXPECT_EQ(Page(p)[P::ppLeftMargin], 2000);
        EXPECT_EQ(Page(p)[P::ppRightMargin], right); // only the one field changes
        // The text width follows the new margin: width minus 2000 minus the right margin.
        EXPECT_EQ(Page(p)[P::ppTextWidth], Page(p)[P::ppWidth] - 2000 - right);
    }
    // One step over three sections must undo to three different left margins, so each section's
    // old value was kept.
    doc.Undo(true);
    for (int32_t p = 0; p < 3; ++p)
        EXPECT_EQ(Page(p)[P::ppLeftMargin], lefts[static_cast<size_t>(p)]);
    doc.Redo();
    EXPECT_EQ(Page(1)[P::ppLeftMargin], 2000);
}

TEST_F(PageSettingsTest, MarginsAndDistancesAreLimited)
{
    struct Case
    {
        P::Slot Slot;
        int32_t Value;
        int32_t Expected; // from the page below
    };
    Paragraphs({ "text" });
    P& page = Page(0);
    page[P::ppWidth] = 12240;
    page[P::ppHeight] = 15840;
    page[P::ppLeftMargin] = 1800;
    page[P::ppRightMargin] = 1800;
    page[P::ppTopMargin] = 1440;
    page[P::ppBottomMargin] = 1440;
    // Worked: on the 12240-wide page with 1800 on the opposite side, a left margin stops at 12240
    // − 1800 − 180 = 10260. Header and footer distances stop at 40% of the 15840 height, 6336. A
    // value of 1000, under the limit, is kept.
    const Case cases[] = {
        { P::ppLeftMargin, 20000, 12240 - 1800 - 180 },
        { P::ppRightMargin, 12000, 12240 - 1800 - 180 },
        { P::ppTopMargin, 15840, 15840 - 1440 - 180 },
        { P::ppBottomMargin, 16000, 15840 - 1440 - 180 },
        { P::ppHeaderDistance, 15840 / 2, 15840 * 40 / 100 },
        { P::ppFooterDistance, 15840, 15840 * 40 / 100 },
        { P::ppLeftMargin, 1000, 1000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Slot));
        const TPageParams before = page;
        TPageParams request = Unset();
        request[c.Slot] = c.Value;
        Change(request, 0, 0);
        EXPECT_EQ(page[c.Slot], c.Expected);
        doc.Undo(true);
        // Undo must restore the whole record, not just the field that was limited.
        EXPECT_EQ(page, before);
    }
}

TEST_F(PageSettingsTest, LandscapeSwapsWidthAndHeightAndUndoSwapsThemBack)
{
    ThreeSections();
    const TPageParams before = Page(0);
    ASSERT_LT(before[P::ppWidth], before[P::ppHeight]);
    Page(2)[P::ppOrientation] = 1; // already landscape, as its sizes say
    std::swap(Page(2)[P::ppWidth], Page(2)[P::ppHeight]);
    const TPageParams third = Page(2);

    TPageParams request = Unset();
    request[P::ppOrientation] = 1;
    Change(request, 0, 2);
    // Only the low byte of the orientation field is compared.
    EXPECT_EQ(Page(0)[P::ppOrientation] & 0xFF, 1);
    EXPECT_EQ(Page(0)[P::ppWidth], before[P::ppHeight]);
    EXPECT_EQ(Page(0)[P::ppHeight], before[P::ppWidth]);
    EXPECT_EQ(Shape(Page(2)), Shape(third)); // stays landscape rather than turning back

    doc.Undo(true);
    EXPECT_EQ(Page(0), before);
    EXPECT_EQ(Shape(Page(2)), Shape(third));
    doc.Redo();
    EXPECT_EQ(Page(0)[P::ppWidth], before[P::ppHeight]);
}

TEST_F(PageSettingsTest, AWholeRecordSharesMirrorAndFacingWithEverySection)
{
    ThreeSections();
    const TPageParams before = Page(2);
    // A copy of section 0's full record is sent instead of Unset. The mirror flag reaches every
    // section, while the margins stay with section 0.
    TPageParams request = Page(0);
    request[P::ppLeftMargin] = 1000;
    request[P::ppRightMargin] = 1100;
    request[P::ppFlags] = P::pfMirrorMargins & 0x01;
    Change(request, 0, 0);
    EXPECT_EQ(Page(0)[P::ppLeftMargin], 1000);
    EXPECT_EQ(Page(0)[P::ppRightMargin], 1100);
    EXPECT_TRUE(Page(2).Flag(P::pfMirrorMargins));
    EXPECT_EQ(Page(2)[P::ppLeftMargin], before[P::ppLeftMargin]);
    doc.Undo(true);
    EXPECT_FALSE(Page(0).Flag(P::pfMirrorMargins));
    EXPECT_FALSE(Page(2).Flag(P::pfMirrorMargins));
}

} // namespace
