/*
 * Tests the bookkeeping of the box tree: what new boxes know, page checkpoints, lines placed in
 * boxes, height fitting through FitHeight, the line queries, hit testing and the box pool. The
 * fixture builds page, band, column, main-text area and text box, each as wide as its parent and
 * starting with zero height. Place only appends a line of paragraph 0 and adds 300 to UsedHeight;
 * tests that need the boxes to grow call FitHeight themselves. The page is kept in doc.Pages and
 * released through ClearPages when the fixture ends.
 */
#include "layout/Box.h"

#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/LinePool.h"
#include "layout/Page.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/TableRow.h"

#include <gtest/gtest.h>

namespace {

// A page with one band, one column and one text area, without any text.
class BoxTest : public testing::Test
{
protected:
    BoxTest()
    {
        page = NewPage(&doc);
        page->Rect = { 0, 0, 12240, 15840 };
        doc.Pages.push_back(page);
        band = Child(page, bfBand);
        column = Child(band, bfColumn);
        area = Child(column, bfArea);
        area->AreaKind = siMainText;
        text = Child(area, bfText);
        text->AreaKind = siMainText;
    }
    ~BoxTest() override { doc.ClearPages(); }

    TBox* Child(TBox* parent, uint16_t flags)
    {
        TBox* box = NewBox(parent, bkBox);
        box->Flags = flags;
        // Each child spans its parent's width; its height stays zero until FitHeight grows it.
        box->Rect.Right = parent->Width();
        parent->Children.push_back(box);
        return box;
    }
    TLine* Place(TBox* box)
    {
        // The line is also added to paragraph 0's list, which is why that list keeps every line
        // after a checkpoint is restored.
        TLine* line = NewLine(*doc.Par(0));
        doc.Par(0)->Lines.push_back(line);
        AppendLineToBox(box, line);
        // Only UsedHeight changes; the box's height is left to FitHeight.
        box->UsedHeight += 300;
        return line;
    }

    TDoc doc;
    TPage* page { nullptr };
    TBox* band { nullptr };
    TBox* column { nullptr };
    TBox* area { nullptr };
    TBox* text { nullptr };
};

TEST_F(BoxTest, NewBoxesKnowTheirPageAndDocument)
{
    EXPECT_EQ(text->Page, page);
    EXPECT_EQ(band->Page, page);
    EXPECT_EQ(text->Document, &doc);
    EXPECT_EQ(ColumnBoxOf(text), column);
    EXPECT_EQ(FindColumnBox(text), column);
    EXPECT_TRUE(BoxHasAncestor(text, band));
    // A box is not counted as its own ancestor.
    EXPECT_FALSE(BoxHasAncestor(band, band));
    EXPECT_EQ(AreaBoxOf(text, siMainText), area);
}

TEST_F(BoxTest, RestoringACheckpointUndoesExactlyWhatCameAfter)
{
    TLine* kept = Place(text);
    int32_t granted = 0;
    ASSERT_TRUE(FitHeight(area, text, 300, TForceFit::No, granted));
    PushPageCheckpoint(page);

    TLine* later = Place(text);
    ASSERT_TRUE(FitHeight(area, text, 300, TForceFit::No, granted));
    // The footnote area is made here, after the checkpoint, which is why the column is back to one
    // child after the restore.
    TBox* notes = AreaBoxOf(text, siFootnotes);
    TLine* note = Place(Child(notes, bfText));
    page->NextFootnoteNumber = 7;
    page->FootnoteFragment->SetRange(3, 0, 4, 0);

    RestoreLastCheckpoint(page);
    EXPECT_EQ(text->Lines.size(), 1u);
    EXPECT_EQ(kept->Box, text);
    EXPECT_EQ(later->Box, nullptr);
    EXPECT_EQ(note->Box, nullptr);
    EXPECT_EQ(text->Height(), 300);
    EXPECT_EQ(text->UsedHeight, 300);
    EXPECT_EQ(column->Children.size(), 1u); // the note area made after it is gone
    // The footnote number and the footnote fragment also go back to their state at the checkpoint:
    // 0, and a fragment holding only a caret.
    EXPECT_EQ(page->NextFootnoteNumber, 0);
    EXPECT_TRUE(IsCaretOnly(*page->FootnoteFragment));
    // The lines stay with their paragraph; the checkpoint stays until dropped.
    EXPECT_EQ(doc.Par(0)->Lines.size(), 3u);
    EXPECT_EQ(page->Checkpoints.size(), 1u);
    DropLastCheckpoint(page);
    EXPECT_TRUE(page->Checkpoints.empty());
}

TEST_F(BoxTest, ReleasingALineTakesItOutOfItsBox)
{
    TLine* first = Place(text);
    TLine* second = Place(text);
    TLine* third = Place(text);
    // The line is taken out of the paragraph's list by hand; the checks below look only at what
    // ReleaseLine does to the box.
    doc.Par(0)->Lines.erase(doc.Par(0)->Lines.begin() + 1);
    ReleaseLine(second);
    ASSERT_EQ(text->Lines.size(), 2u);
    EXPECT_EQ(text->Lines[0], first);
    EXPECT_EQ(text->Lines[1], third);
    // The lines after the released one are renumbered, so the third line now has index 1.
    EXPECT_EQ(third->IndexInBox, 1);
}

TEST_F(BoxTest, GrowthStopsAtTheLimitUnlessForced)
{
    band->MaxHeight = 1000;
    int32_t granted = 0;
    EXPECT_TRUE(FitHeight(area, text, 800, TForceFit::No, granted));
    EXPECT_EQ(granted, 800);
    // 800 + 400 would pass the band's limit of 1000, so the request is refused.
    EXPECT_FALSE(FitHeight(area, text, 400, TForceFit::No, granted));
    EXPECT_EQ(text->Height(), 800); // a refusal changes nothing
    EXPECT_TRUE(FitHeight(area, text, 400, TForceFit::Yes, granted));
    // When forced, only the 200 left under the limit are granted and the band stops at 1000.
    EXPECT_EQ(granted, 200);
    EXPECT_EQ(band->Height(), 1000);
}

TEST_F(BoxTest, SideBySideColumnsShareTheBandsHeight)
{
    TBox* second = Child(band, bfColumn);
    TBox* secondText = Child(Child(second, bfArea), bfText);
    band->MaxHeight = 1000;
    int32_t granted = 0;
    ASSERT_TRUE(FitHeight(area, text, 900, TForceFit::No, granted));
    // Columns sit side by side, so the band takes the taller column (900), not the sum (1800).
    EXPECT_TRUE(FitHeight(secondText->Parent, secondText, 900, TForceFit::No, granted));
    EXPECT_EQ(band->Height(), 900);
}

TEST_F(BoxTest, ExactRowHeightFixesTheCellOnItsFirstLine)
{
    TTableBox* table = NewTableBox(area);
    table->Flags = bfTable;
    area->Children.push_back(table);
    TCellBox* cell = NewCellBox(table);
    cell->Flags = bfCell;
    table->Children.push_back(cell);
    TTableRow row;
    // Judging by the results below, a negative height is an exact row height of 600.
    row.Height = -600;
    cell->Row = &row;
    TBox* cellText = Child(cell, bfText);

    int32_t granted = 0;
    // The first fit makes the cell 600 tall at once, although only 200 were asked for.
    EXPECT_TRUE(FitHeight(cell, cellText, 200, TForceFit::No, granted));
    EXPECT_EQ(cell->Height(), 600);
    EXPECT_TRUE(FitHeight(cell, cellText, 200, TForceFit::No, granted));
    EXPECT_EQ(cell->Height(), 600);
    // Text beyond the row's height overflows the cell; the cell itself never grows.
    FitHeight(cell, cellText, 300, TForceFit::No, granted);
    EXPECT_EQ(cell->Height(), 600);
    EXPECT_EQ(table->Children.front(), cell);
}

TEST_F(BoxTest, KindFiltersOfTheLineQueries)
{
    TLine* main = Place(text);
    TBox* notes = AreaBoxOf(text, siFootnotes);
    TBox* noteText = Child(notes, bfText);
    noteText->AreaKind = siFootnotes;
    TLine* note = Place(noteText);

    EXPECT_EQ(LastLineInBoxTree(page, AreaKindBit(siMainText)), main);
    EXPECT_EQ(LastLineInBoxTree(page, 0), note); // the empty set matches every box
    EXPECT_EQ(CountBoxLines(page, AreaKindBit(siMainText) | AreaKindBit(siFootnotes)), 2);
    EXPECT_EQ(CountBoxLines(page, 0), 0); // here it matches only boxes of no area
    EXPECT_EQ(LineOrdinalInPage(page, note), 1);
}

TEST_F(BoxTest, HitTestingPrefersContainmentThenDistance)
{
    // Pixel rectangles are set directly, without UpdateBoxPixelRects.
    const auto pixels = [](TBox* box, TBoxRect rect) { box->PixelRect = rect; };
    pixels(band, { 0, 0, 800, 1000 });
    pixels(column, { 0, 0, 800, 1000 });
    pixels(area, { 0, 0, 800, 1000 });
    pixels(text, { 0, 0, 800, 500 });
    Place(text);
    TBox* lower = Child(area, bfText);
    pixels(lower, { 0, 600, 800, 700 });
    Place(lower);

    THitFilter filter;
    EXPECT_EQ(HitTestChildBoxes(page, 100, 650, filter), lower);
    EXPECT_EQ(HitTestChildBoxes(page, 100, 100, filter), text);
    // y = 560 is 60 pixels below the upper text box (it ends at 500) and 40 above the lower one
    // (it starts at 600), so the lower box wins.
    EXPECT_EQ(HitTestChildBoxes(page, 100, 560, filter), lower); // nearer of two outside
    filter.AcceptEmpty = true;
    // With AcceptEmpty the area, which holds the point but has no lines of its own, is preferred
    // to a box that only lies near it.
    EXPECT_EQ(HitTestChildBoxes(page, 100, 560, filter), area);
}

TEST_F(BoxTest, PoolsHandBackReleasedBoxes)
{
    TBox* box = Child(text, bfText);
    // Taken off its parent's list first, so nothing refers to the box once it is in the pool.
    text->Children.pop_back();
    const int32_t before = BoxPoolCount(bkBox);
    ReleaseBox(box);
    EXPECT_EQ(BoxPoolCount(bkBox), before + 1);
    TBox* again = NewBox(area, bkBox);
    // The pool gives the same box back, reset: new parent, no flags, unlimited height and no
    // lines.
    EXPECT_EQ(again, box);
    EXPECT_EQ(again->Parent, area);
    EXPECT_EQ(again->Flags, 0);
    EXPECT_EQ(again->MaxHeight, UnlimitedHeight);
    EXPECT_TRUE(again->Lines.empty());
    ReleaseBox(again);
}

} // namespace
