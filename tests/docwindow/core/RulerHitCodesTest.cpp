/*
 * Checks what the ruler's HitTest reports for single points: a hit code, the grab offset, and
 * where relevant the tab stop or column index; the last test checks the cursor MouseMove sets
 * without a drag. Most tests write the ruler's State snapshot, its MarkerRects or the document's
 * ViewMode directly, then probe pixels, so no layout or drag sits between setup and check.
 * Expected positions follow from 15 twips per pixel, with the horizontal text area starting at x
 * 196.
 */
#include "RulerDragFixture.h"

#include <gtest/gtest.h>

namespace {

// One probe. GrabOffset is the probe point minus the marker's own pixel, so a drag can keep the
// marker at the same distance from the pointer.
struct THitCase
{
    const char* Name;
    TPixelPoint Point;
    TRulerHitCode Code;
    int32_t GrabOffset;
};

class RulerHitCodesTest : public RulerDragTest
{
protected:
    // Uses EXPECT rather than ASSERT so every case runs, and tags each failure with the case's
    // name.
    void ExpectHits(const TRuler& ruler, std::initializer_list<THitCase> cases)
    {
        for (const THitCase& c : cases) {
            const TRulerHit hit = ruler.HitTest(c.Point);
            EXPECT_EQ(hit.Code, c.Code) << c.Name;
            EXPECT_EQ(hit.GrabOffset, c.GrabOffset) << c.Name;
        }
    }
    // Two columns 4320 twips (288 pixels) wide with 720 twips (48 pixels) between: the
    // gap spans x 484 to 532.
    void TwoColumns(bool equal)
    {
        // Only the snapshot changes; the document's sections and pagination stay as they are, so
        // HitTest must read the gap geometry from State alone.
        TSectionFormat& format = horizontal.State.SectionFormat;
        format.ColumnCount = 2;
        format.EqualWidths = equal ? 1 : 0;
        format.Spacing = 720;
        format.Columns[0] = { 0, 4320, 720, 0, 0 };
        format.Columns[1] = { 0, 4320, 0, 0, 0 };
    }
};

// The left border is at 196 (page edge 100 plus 1440/15 = 96) and the right at 820, so 194 gives
// -2 and 821 gives 1.
TEST_F(RulerHitCodesTest, HorizontalAreasDependOnPageView)
{
    ExpectHits(horizontal, {
                               { "corner", { 10, 10 }, rhTabSelector, 0 },
                               { "left margin", { 150, 10 }, rhLeftMarginArea, 0 },
                               { "left strip", { 194, 10 }, rhLeftMarginBorder, -2 },
                               { "text", { 400, 10 }, rhTextArea, 0 },
                               { "over text", { 400, 2 }, rhOverTextArea, 0 },
                               { "right strip", { 821, 10 }, rhRightMarginBorder, 1 },
                               { "right margin", { 850, 10 }, rhRightMarginArea, 0 },
                               { "outside the page", { 950, 10 }, rhNothing, 0 },
                           });
    // Outside the page view the margin areas report rhNothing, yet the left strip still carries
    // its offset of -2.
    doc.ViewMode = 1;
    ExpectHits(horizontal, {
                               { "corner", { 10, 10 }, rhTabSelector, 0 },
                               { "left margin", { 150, 10 }, rhNothing, 0 },
                               { "left strip", { 194, 10 }, rhNothing, -2 },
                               { "text", { 400, 10 }, rhTextArea, 0 },
                               { "right margin", { 850, 10 }, rhNothing, 0 },
                           });
}

TEST_F(RulerHitCodesTest, IndentMarkersAndTheirGrabOffsets)
{
    // Left indent 0.5", first line 0.5" further: left marker at 244, first line at 292.
    for (TParFormat* format : { &horizontal.State.ParFormat, &horizontal.State.FirstParFormat }) {
        (*format)[TParAttr::LeftIndent] = 720;
        (*format)[TParAttr::FirstIndent] = 720;
        (*format)[TParAttr::RightIndent] = 1440;
    }
    ExpectHits(horizontal, {
                               { "first line", { 293, 4 }, rhFirstLineIndent, 1 },
                               { "left triangle", { 243, 15 }, rhLeftIndent, -1 },
                               { "left box", { 244, 20 }, rhLeftAndFirstIndent, 0 },
                               { "right", { 722, 15 }, rhRightIndent, -2 },
                               { "above the left triangle", { 244, 9 }, rhTextArea, 0 },
                           });
    // Mixed left indents: the first paragraph's markers are the ones hit.
    horizontal.State.ParFormat[TParAttr::LeftIndent] = RulerNoValue;
    // With the common left indent unset, only the first paragraph's markers stand: left 1440 gives
    // x 196 + 96 = 292.
    horizontal.State.FirstParFormat[TParAttr::LeftIndent] = 1440;
    horizontal.State.FirstParFormat[TParAttr::FirstIndent] = 0;
    ExpectHits(horizontal, {
                               { "first paragraph's left", { 292, 15 }, rhLeftIndent, 0 },
                               { "first paragraph's first line", { 292, 4 }, rhFirstLineIndent, 0 },
                               { "common left is not shown", { 244, 15 }, rhTextArea, 0 },
                           });
    // On end-of-row marks nothing of the paragraph is hit.
    horizontal.State.RowMarksOnly = 1;
    // The same points that hit markers above now fall back to the plain text or over-text areas.
    ExpectHits(horizontal, { { "row marks", { 292, 15 }, rhTextArea, 0 },
                             { "row marks above the band", { 292, 4 }, rhOverTextArea, 0 } });
}

TEST_F(RulerHitCodesTest, TabStopGlyphsByAlignment)
{
    // A left stop at 1" (glyph from x 292, 6 wide) and a centre stop at 2" (hot spot 3:
    // from x 385, 8 wide), both standing on the band's bottom.
    SetTabs(std::vector<TRulerTabStop> { { 1440, 0, 0 }, { 2880, 1, 0 } });
    struct TTabCase
    {
        TPixelPoint Point;
        TRulerHitCode Code;
        int32_t Tab;
        int32_t GrabOffset;
    };
    // The left stop at 1440 is at x 292 and its glyph covers 292 to 297, so 298 misses. The centre
    // stop at 2880 sits at 388, but with hot spot 3 its glyph starts at 385, and the grab offset
    // is counted from there: 392 gives 7. Tab is the stop's index, RulerNoValue on a miss.
    for (const TTabCase& c : { TTabCase { { 293, 15 }, rhTabStop, 0, 1 },
                               TTabCase { { 297, 13 }, rhTabStop, 0, 5 },
                               TTabCase { { 298, 15 }, rhTextArea, RulerNoValue, 0 },
                               TTabCase { { 293, 11 }, rhTextArea, RulerNoValue, 0 },
                               TTabCase { { 385, 17 }, rhTabStop, 1, 0 },
                               TTabCase { { 392, 17 }, rhTabStop, 1, 7 } }) {
        const TRulerHit hit = horizontal.HitTest(c.Point);
        EXPECT_EQ(hit.Code, c.Code) << c.Point.X << "," << c.Point.Y;
        EXPECT_EQ(hit.Tab, c.Tab) << c.Point.X << "," << c.Point.Y;
        EXPECT_EQ(hit.GrabOffset, c.GrabOffset) << c.Point.X << "," << c.Point.Y;
    }
}

TEST_F(RulerHitCodesTest, ColumnGapsOfEqualAndExplicitWidths)
{
    TwoColumns(true);
    // The right edge's offsets count from 484, where the gap starts, and the next left edge's from
    // 532, where it ends. With equal widths the gap's middle at 508 has no grip.
    ExpectHits(horizontal, {
                               { "right edge", { 482, 10 }, rhColumnRightEdge, -2 },
                               { "right edge, inner pixel", { 483, 10 }, rhColumnRightEdge, -1 },
                               { "gap", { 484, 10 }, rhColumnGap, 0 },
                               { "no grip with equal widths", { 508, 10 }, rhColumnGap, 0 },
                               { "next left edge", { 532, 10 }, rhNextColumnLeftEdge, 0 },
                               { "next left edge, outer pixel", { 533, 10 }, rhNextColumnLeftEdge, 1 },
                               { "past the gap", { 534, 10 }, rhTextArea, 0 },
                           });
    // A point inside the gap belongs to the column on its left, index 0.
    EXPECT_EQ(horizontal.HitTest({ 500, 10 }).Column, 0);

    TwoColumns(false);
    // The grip is centred on 508 and its left edge is 504, giving -4; 503 and the row above it at
    // y 6 are plain gap.
    ExpectHits(horizontal, {
                               { "grip centre", { 508, 10 }, rhColumnGapGrip, 0 },
                               { "grip edge", { 504, 10 }, rhColumnGapGrip, -4 },
                               { "beside the grip", { 503, 10 }, rhColumnGap, 0 },
                               { "above the grip", { 508, 6 }, rhColumnGap, 0 },
                               { "right edge", { 483, 10 }, rhColumnRightEdge, -1 },
                           });
    // The continuous views show no gaps.
    doc.ViewMode = 2;
    // Draft view reports the grip's point as text.
    ExpectHits(horizontal, { { "draft", { 508, 10 }, rhTextArea, 0 } });
}

TEST_F(RulerHitCodesTest, CellBorderMarkers)
{
    // A cell border is hit inside its marker rectangle with offset 0, and the rectangle's right
    // coordinate is not part of it: x 404 misses.
    horizontal.MarkerRects[0] = { 196, 5, 199, 18 };
    horizontal.MarkerRects[3] = { 400, 5, 404, 18 };
    ExpectHits(horizontal, { { "first border", { 197, 10 }, rhCellBorder, 0 },
                             { "fourth border", { 403, 10 }, rhCellBorder, 0 },
                             { "beside it", { 404, 10 }, rhTextArea, 0 } });
}

TEST_F(RulerHitCodesTest, VerticalMarginsAndHiddenWhiteSpace)
{
    // The vertical borders are at 146 and 1010: 96 pixels inside a page running from y 50 to 1106,
    // which is why 144 gives -2 and 1011 gives 1.
    const std::initializer_list<THitCase> shown {
        { "top margin", { 10, 60 }, rhTopMarginArea, 0 },
        { "top strip", { 10, 144 }, rhTopMarginBorder, -2 },
        { "text", { 10, 500 }, rhTextArea, 0 },
        { "bottom strip", { 10, 1011 }, rhBottomMarginBorder, 1 },
        { "bottom margin", { 10, 1050 }, rhBottomMarginArea, 0 },
        { "beside the band", { 22, 500 }, rhNothing, 0 },
    };
    ExpectHits(vertical, shown);
    // The ruler goes by its snapshot of the options, as its picture does.
    vertical.State.OptionBit = 1;
    ExpectHits(vertical, { { "hidden white space", { 10, 60 }, rhNothing, 0 },
                           { "hidden white space, text", { 10, 500 }, rhNothing, 0 } });
    // Print Preview always shows the page's white space.
    vertical.State.PrintPreview = 1;
    // The same cases as with white space shown must hold again.
    ExpectHits(vertical, shown);
}

TEST_F(RulerHitCodesTest, CursorsWithoutADrag)
{
    // References let one loop cover both rulers and check the cursor on each ruler's own host.
    struct TCursorCase
    {
        TRuler& Ruler;
        TDragRulerHost& Host;
        TPixelPoint Point;
        TRulerCursor Cursor;
    };
    // Explicit widths give the gap a grip, so 508 sizes while 490, in the gap beside it, keeps the
    // arrow.
    TwoColumns(false);
    for (const TCursorCase& c : {
             TCursorCase { horizontal, hostH, { 194, 10 }, TRulerCursor::SizeHorizontal },
             TCursorCase { horizontal, hostH, { 400, 10 }, TRulerCursor::Arrow },
             TCursorCase { horizontal, hostH, { 508, 10 }, TRulerCursor::SizeHorizontal },
             TCursorCase { horizontal, hostH, { 490, 10 }, TRulerCursor::Arrow },
             TCursorCase { vertical, hostV, { 10, 1011 }, TRulerCursor::SizeVertical },
             TCursorCase { vertical, hostV, { 10, 60 }, TRulerCursor::Arrow },
         }) {
        c.Ruler.MouseMove(At(c.Point.X, c.Point.Y));
        EXPECT_EQ(c.Host.Cursor, c.Cursor) << c.Point.X << "," << c.Point.Y;
    }
}

} // namespace
