/*
 * Tests that the draft view's text area always starts DraftLeft twips in and takes its width from
 * the section's text, from the widest table row or picture, or from the window in wrapped view. It
 * also tests that a change of that area sets the repagination flag. Each table case builds a fresh
 * 96 dpi document on letter-width pages and runs its setup. It then clears the valid and pending
 * flags and calls GetDraftTextArea. The pagination case checks that a wide table widens the
 * virtual page but not the lines of plain paragraphs.
 */
#include "PaginationFixture.h"
#include "layout/Pagination.h"
#include "model/DocObject.h"
#include "support/TableBuilder.h"

#include <memory>

namespace {

// Pages of 12240 twips with side margins of 1800: a section text width of 8640.
constexpr int32_t SectionText = 8640;
// The left offset of the draft text area at 96 dpi: 28 interface pixels.
constexpr int32_t DraftLeft = 28 * 15;

// Sets the last section's page to 12240 twips with margins of 1800 on both sides; every width
// below is in twips, at 15 per pixel for 96 dpi.
void UseLetterPages(TDoc& doc)
{
    TPageParams& params = doc.Sections.back()->PageParams;
    params[TPageParams::ppWidth] = 12240;
    params[TPageParams::ppLeftMargin] = 1800;
    params[TPageParams::ppRightMargin] = 1800;
}

// A table of three cells of 4000 twips whose rows start 600 twips left of the text.
void AddWideTable(TDoc& doc)
{
    TTableBuilder table(doc);
    // Whenever this table is present the cases expect 12600, wider than the section's 8640 and
    // wider than a 300-pixel wrapping window.
    table.Row({ { "a" }, { "b" }, { "c" } }, 4000).Left = -600;
    table.Row({ { "d" }, { "e" } }, 4000).Left = 0;
    table.Text("after");
}

// Width is in twips and the horizontal scale is a percentage: a 24000-twip picture at 50 expects
// an area of 12000.
TDocObject& AddPicture(TDoc& doc, int32_t width, int32_t horzScale)
{
    TDocObject* object = doc.AddObject(std::make_unique<TDocPicture>(&doc));
    object->Format.Width = width;
    object->Format.HorzScale = horzScale;
    return *object;
}

TEST(DraftTextArea, WidensForTablesAndObjectsAndFollowsTheWrappingWindow)
{
    struct TCase
    {
        const char* Name;
        uint8_t ViewMode;
        int32_t WindowPixels; // 0: no window has reported its size
        void (*Setup)(TDoc&);
        int32_t Width;
    };
    // Wrapped view (mode 2) takes the window width less DraftLeft on both sides: 700 pixels give
    // 10500 − 840 = 9660. A wider table or picture still wins. Without a window size the section
    // width is used. Widths from damaged cells or pictures are expected to stop at 1 << 20.
    const TCase cases[] = {
        { "plain text: the section's text width", 1, 0, [](TDoc&) {}, SectionText },
        { "a table wider than the text", 1, 0, AddWideTable, 12600 },
        { "a table narrower than the text", 1, 0,
          [](TDoc& d) {
              TTableBuilder(d).Row({ { "a" }, { "b" } }, 1000);
          },
          SectionText },
        { "a picture wider than the text, at half its size", 1, 0,
          [](TDoc& d) { AddPicture(d, 24000, 50); }, 12000 },
        { "a picture the layout fits to the text", 1, 0,
          [](TDoc& d) { AddPicture(d, 24000, 100).Format.Scaled = 1; }, SectionText },
        { "a picture kept only for undo", 1, 0,
          [](TDoc& d) { AddPicture(d, 24000, 100).ExtraFlags |= TDocObject::efDeleted; },
          SectionText },
        { "a removed picture", 1, 0, [](TDoc& d) { d.RemoveObject(&AddPicture(d, 24000, 100)); },
          SectionText },
        { "wrapped to a window of 700 pixels", 2, 700, [](TDoc&) {}, 700 * 15 - 2 * DraftLeft },
        { "wrapped before the window reports its size", 2, 0, [](TDoc&) {}, SectionText },
        { "wrapped to a window narrower than a table", 2, 300, AddWideTable, 12600 },
        { "wrapped to a window narrower than a picture", 2, 300,
          [](TDoc& d) { AddPicture(d, 6000, 100); }, 6000 },
        { "a damaged cell edge far beyond any page", 1, 0,
          [](TDoc& d) { TTableBuilder(d).Row({ { "a" } }, 2000000000); }, 1 << 20 },
        { "a damaged picture width", 1, 0, [](TDoc& d) { AddPicture(d, INT32_MAX, 100); },
          1 << 20 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDoc doc;
        doc.BaseResolution = 96;
        UseLetterPages(doc);
        doc.ViewMode = c.ViewMode;
        doc.ViewRect = { 0, 0, c.WindowPixels, 500 };
        c.Setup(doc);
        // With both flags cleared, the pending flag checked at the end can only have been set by
        // this call.
        doc.SetFlag(dfDraftAreaValid, false);
        doc.SetFlag(dfRepaginationPending, false);

        int32_t left = 0;
        int32_t width = 0;
        doc.GetDraftTextArea(left, width);
        // The left offset does not depend on the view mode, the window or the content.
        EXPECT_EQ(left, DraftLeft);
        EXPECT_EQ(width, c.Width);
        EXPECT_TRUE(doc.Flag(dfRepaginationPending)); // the area changed from nothing
    }
}

TEST(DraftTextArea, AnUnchangedAreaAsksForNoRepagination)
{
    TDoc doc;
    doc.BaseResolution = 96;
    UseLetterPages(doc);
    doc.ViewMode = 1;
    int32_t left = 0;
    int32_t width = 0;
    doc.GetDraftTextArea(left, width);
    // The first call has set the area; clearing pending here lets the next two checks see only
    // what later calls set.
    doc.SetFlag(dfRepaginationPending, false);

    doc.SetFlag(dfDraftAreaValid, false);
    // Recomputing with nothing changed gives the same width, so pending stays clear.
    doc.GetDraftTextArea(left, width);
    EXPECT_FALSE(doc.Flag(dfRepaginationPending));

    AddPicture(doc, 20000, 100);
    doc.SetFlag(dfDraftAreaValid, false);
    doc.GetDraftTextArea(left, width);
    // A 20000-twip picture beats the section's 8640, so the area changes and pending is set.
    EXPECT_EQ(width, 20000);
    EXPECT_TRUE(doc.Flag(dfRepaginationPending));
}

// The virtual pages make room for the table; the lines of plain paragraphs keep
// wrapping at the section's text or at the window.
TEST_F(PaginationTest, AWideTableWidensTheDraftPagesButNotTheLines)
{
    struct TCase
    {
        const char* Name;
        uint8_t ViewMode;
        int32_t WindowPixels;
        int32_t LineWidth;
    };
    const TCase cases[] = {
        { "draft view", 1, 0, SectionText },
        { "wrapped to the window", 2, 500, 500 * 15 - 2 * DraftLeft },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RestartDocument();
        UseLetterPages(doc);
        TParagraphBuilder(*doc.Par(0)).Text("before").End();
        AddWideTable(doc);
        doc.SetFlag(dfSectionBoundsDirty, true);
        doc.ViewMode = c.ViewMode;
        doc.ViewRect = { 0, 0, c.WindowPixels, 400 };
        doc.SetFlag(dfDraftAreaValid, false);
        PaginateAll();
        ASSERT_GE(doc.PageCount(), 1);
        // In both views the page is the 12600 of the table plus DraftLeft on each side: 13440.
        EXPECT_EQ(doc.Pages[0]->Width(), 2 * DraftLeft + 12600);
        const TLine* line = doc.Par(0)->Lines.front();
        ASSERT_NE(line->Box, nullptr);
        // The first paragraph still wraps at 8640 in draft view, and at 500 × 15 − 840 = 6660 in
        // wrapped view.
        EXPECT_EQ(TextWidthOfBox(line->Box, 0), c.LineWidth);
    }
}

} // namespace
