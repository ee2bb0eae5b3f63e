/*
 * Tests the ruler's state snapshot and when a ruler draws again. The first test lists the fields
 * each ruler compares: a change only the other ruler shows, or one that neither shows, must not
 * count as a difference. The fixture tests then have UpdateFromDocument fill the snapshot from the
 * caret, the selection, mirrored page parameters and tables. They also show it leaving fields
 * alone during a commit or a drag. The hosts count presents, so a test can tell whether an update
 * redrew. The table tests give rows known widths and paddings and check the cell-border zones in
 * twips. These include a row filled up to the cell limit and a row with an unset boundary.
 */
#include "RulerFixture.h"
#include "model/Field.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

// --- Comparison ----------------------------------------------------------------------

TEST(RulerStatesEqual, EachRulerComparesOnlyWhatItShows)
{
    // The field's address serves only as a non-null pointer for the header edit case.
    TField field;
    struct TCase
    {
        std::string Name;
        bool HorizontalSees;
        bool VerticalSees;
        std::function<void(TRulerState&)> Change;
    };
    // Each case changes one field of a default snapshot and says which ruler must see the change.
    // The caret's offset is in neither ruler's comparison.
    const TCase cases[] = {
        { "left indent", true, false,
          [](TRulerState& s) { s.ParFormat[TParAttr::LeftIndent] = 360; } },
        { "first paragraph", true, false,
          [](TRulerState& s) { s.FirstParFormat[TParAttr::TabTable] = 3; } },
        { "page width", true, false,
          [](TRulerState& s) { s.PageParams[TPageParams::ppWidth] = 9; } },
        { "left margin", true, false,
          [](TRulerState& s) { s.PageParams[TPageParams::ppLeftMargin] = 9; } },
        { "mirror", true, false, [](TRulerState& s) { s.PageParams[TPageParams::ppFlags] = 1; } },
        { "scroll x", true, false, [](TRulerState& s) { s.ScrollX = 40; } },
        { "tab interval", true, false, [](TRulerState& s) { s.DefaultTabInterval = 360; } },
        { "columns", true, false, [](TRulerState& s) { s.SectionFormat.ColumnCount = 2; } },
        { "column", true, false, [](TRulerState& s) { s.ColumnIndex = 1; } },
        { "row marks", true, false, [](TRulerState& s) { s.RowMarksOnly = 1; } },
        { "cell borders", true, false,
          [](TRulerState& s) {
              s.CellBorders[0] = { 10, 20 };
          } },
        { "cell right", true, false, [](TRulerState& s) { s.CellRightOffset = 5; } },
        { "page height", false, true,
          [](TRulerState& s) { s.PageParams[TPageParams::ppHeight] = 9; } },
        { "top margin", false, true,
          [](TRulerState& s) { s.PageParams[TPageParams::ppTopMargin] = 9; } },
        { "footer distance", false, true,
          [](TRulerState& s) { s.PageParams[TPageParams::ppFooterDistance] = 9; } },
        { "scroll y", false, true, [](TRulerState& s) { s.ScrollY = 40; } },
        { "hidden white space", false, true, [](TRulerState& s) { s.OptionBit = 1; } },
        { "header edit", false, true, [&field](TRulerState& s) { s.EditedHeaderFooter = &field; } },
        { "zoom", true, true, [](TRulerState& s) { s.Zoom = 50; } },
        { "caret page", true, true, [](TRulerState& s) { s.Caret.Page = 2; } },
        { "page rect", true, true, [](TRulerState& s) { s.PageRect.Left = 3; } },
        { "view rect", true, true, [](TRulerState& s) { s.ViewRect.Right = 3; } },
        { "unit", true, true, [](TRulerState& s) { s.OptionByte = muInches; } },
        { "preview", true, true, [](TRulerState& s) { s.PrintPreview = 1; } },
        { "caret offset", false, false, [](TRulerState& s) { s.Caret.Offset = 7; } },
    };
    for (const TCase& c : cases) {
        const TRulerState before;
        TRulerState after;
        c.Change(after);
        // A ruler sees a change when StatesEqual reports the two snapshots unequal; the first
        // argument picks the vertical ruler when true.
        EXPECT_EQ(!TRuler::StatesEqual(false, before, after), c.HorizontalSees) << c.Name;
        EXPECT_EQ(!TRuler::StatesEqual(true, before, after), c.VerticalSees) << c.Name;
    }
}

// --- The snapshot from the document ----------------------------------------------------

TEST_F(RulerTest, ARulerDrawsAgainOnlyWhenWhatItShowsChanged)
{
    AddText("plain");
    Show(0);
    EXPECT_EQ(horizontalHost.Presents, 1);
    EXPECT_EQ(verticalHost.Presents, 1);
    // Show presents each ruler once.
    EXPECT_TRUE(horizontal.Painted);

    horizontal.UpdateFromDocument();
    vertical.UpdateFromDocument();
    // An update with nothing changed presents nothing more.
    EXPECT_EQ(horizontalHost.Presents, 1);
    EXPECT_EQ(verticalHost.Presents, 1);

    // Scrolling down moves the vertical scale only; sideways the horizontal one only.
    doc.ScrollOrigin.Y += 30;
    horizontal.UpdateFromDocument();
    vertical.UpdateFromDocument();
    EXPECT_EQ(horizontalHost.Presents, 1);
    EXPECT_EQ(verticalHost.Presents, 2);
    doc.ScrollOrigin.X += 30;
    horizontal.UpdateFromDocument();
    vertical.UpdateFromDocument();
    EXPECT_EQ(horizontalHost.Presents, 2);
    EXPECT_EQ(verticalHost.Presents, 2);
    // The snapshot takes its horizontal scroll from the document's scroll origin.
    EXPECT_EQ(horizontal.State.ScrollX, doc.ScrollOrigin.X);
}

TEST_F(RulerTest, ACommitUnderWayKeepsTheSnapshot)
{
    AddText("plain");
    Show(0);
    horizontal.Flags |= TRuler::CommitRunning;
    doc.ScrollOrigin.X += 30;
    horizontal.UpdateFromDocument();
    // While a commit runs, the update keeps the old snapshot and draws nothing.
    EXPECT_EQ(horizontalHost.Presents, 1);
    // Clearing the flags lets later updates run again.
    horizontal.Flags = 0;
    // During a drag the paragraph fields stay as dragged; the scroll origin follows.
    horizontal.ModeInfo.Mode = rmIndent;
    // A value the document does not hold, so the test can tell whether the update overwrote it.
    horizontal.State.ParFormat[TParAttr::LeftIndent] = 999;
    horizontal.UpdateFromDocument();
    EXPECT_EQ(horizontal.State.ParFormat[TParAttr::LeftIndent], 999);
    EXPECT_EQ(horizontal.State.ScrollX, doc.ScrollOrigin.X);
}

TEST_F(RulerTest, TheSnapshotFollowsTheCaretAndTheSelection)
{
    AddText("plain");
    AddText("indented").Format[TParAttr::LeftIndent] = 720;
    AddText("deeper").Format[TParAttr::LeftIndent] = 1440;
    // The caret sits in the paragraph indented by 720.
    Show(1);
    EXPECT_EQ(horizontal.State.ParFormat[TParAttr::LeftIndent], 720);
    EXPECT_EQ(horizontal.State.FirstParFormat[TParAttr::LeftIndent], 720);
    EXPECT_EQ(horizontal.State.DefaultTabInterval, doc.DefaultTabStop);
    // A section without columns reports column -1, and with no table the first border slot already
    // ends the list.
    EXPECT_EQ(horizontal.State.ColumnIndex, -1);
    EXPECT_EQ(horizontal.State.CellBorders[0].Start, RulerNoValue);

    // Differing indents are mixed in the common format; the first paragraph keeps its own.
    doc.SetSelection(1, 2, 2, 3, 0);
    horizontal.UpdateFromDocument();
    // Over paragraphs indented by 720 and 1440, the common left indent has no single value.
    EXPECT_EQ(horizontal.State.ParFormat[TParAttr::LeftIndent], RulerNoValue);
    EXPECT_EQ(horizontal.State.FirstParFormat[TParAttr::LeftIndent], 720);
}

TEST_F(RulerTest, MirroredMarginsSwapOnEvenPages)
{
    Params()[TPageParams::ppLeftMargin] = 2000;
    Params()[TPageParams::ppRightMargin] = 1000;
    Params()[TPageParams::ppFlags] = TPageParams::pfMirrorMargins;
    // Pages are made between the two settings of the margins, so the margins are set once more
    // before Lay.
    MakePages(816, 1056, 2);
    Params()[TPageParams::ppLeftMargin] = 2000;
    Params()[TPageParams::ppRightMargin] = 1000;
    Lay();
    PlaceCaret(0, 0);
    horizontal.UpdateFromDocument();
    EXPECT_EQ(horizontal.State.PageParams[TPageParams::ppLeftMargin], 2000);
    // The second page (index 1) is an even page.
    doc.Caret.Page = 1;
    horizontal.UpdateFromDocument();
    // On the mirrored even page the margins swap: the 1000-twip right margin becomes the left one.
    EXPECT_EQ(horizontal.State.PageParams[TPageParams::ppLeftMargin], 1000);
    EXPECT_EQ(horizontal.State.PageParams[TPageParams::ppRightMargin], 2000);
}

// --- Tables ----------------------------------------------------------------------------

class RulerTableTest : public RulerTest
{
protected:
    // before, a1, b1, row end, a2, b2, row end, after; cells 1440 twips wide with a
    // default padding of 100 left and 50 right, the first cell's left padding 200.
    void MakeTable()
    {
        AddTableBetweenParagraphs();
        // Paragraphs 3 and 6 are the row end marks; both rows get the same paddings.
        for (int32_t r : { 3, 6 }) {
            TTableRow* row = doc.GetTableRow(r);
            ASSERT_NE(row, nullptr);
            row->Padding[pdLeft] = 100;
            row->Padding[pdRight] = 50;
            row->Cells[0].Padding[pdLeft] = 200;
        }
    }
};

TEST_F(RulerTableTest, CellBordersSpanFromContentToContent)
{
    MakeTable();
    Show(1);
    const auto& borders = horizontal.State.CellBorders;
    ASSERT_NE(borders[2].Start, RulerNoValue);
    EXPECT_EQ(borders[3].Start, RulerNoValue);
    // Each zone runs from the left cell's content end to the right cell's content start.
    const int32_t shift = borders[0].Start;
    EXPECT_EQ(borders[0].End - shift, 200);
    // The first cell's right padding of 50 ends its content at 1440 - 50; the next cell's left
    // padding of 100 starts it at 1440 + 100.
    EXPECT_EQ(borders[1].Start - shift, 1440 - 50);
    EXPECT_EQ(borders[1].End - shift, 1440 + 100);
    EXPECT_EQ(borders[2].Start - shift, 2880 - 50);
    // The last zone ends at the table's right edge, since no cell follows it.
    EXPECT_EQ(borders[2].End - shift, 2880);
    // The caret cell's content starts after its padding, counted from the text's left.
    EXPECT_EQ(horizontal.State.CellLeftOffset, borders[0].End);
    // The caret cell has content ending before the text's right edge.
    EXPECT_GT(horizontal.State.CellRightOffset, 0);
    EXPECT_EQ(horizontal.State.RowMarksOnly, 0);
}

TEST_F(RulerTableTest, OnTheRowMarksTheCellsShowWithoutIndents)
{
    MakeTable();
    // The caret is on the first row's end mark.
    Show(3, 0);
    ASSERT_EQ(horizontal.State.RowMarksOnly, 1);
    EXPECT_NE(horizontal.State.CellBorders[0].Start, RulerNoValue);
    // On a row mark the borders stay listed, but there are no indents to show.
    EXPECT_EQ(horizontal.State.CellLeftOffset, 0);
    EXPECT_EQ(horizontal.State.CellRightOffset, 0);
}

TEST_F(RulerTableTest, AFullRowStillEndsItsBorderList)
{
    AddText("before");
    TTableBuilder table(doc);
    table.Row(std::vector<std::vector<std::string>>(MaxTableCells, { "x" }), 60);
    table.Text("after");
    doc.SetFlag(dfSectionBoundsDirty, true);
    Show(1);
    const auto& borders = horizontal.State.CellBorders;
    // A row of MaxTableCells cells fills every zone slot, and the slot after the last still ends
    // the list.
    EXPECT_NE(borders[MaxRulerCellBorders - 1].Start, RulerNoValue);
    EXPECT_EQ(borders[MaxRulerCellBorders].Start, RulerNoValue);
    // Every zone got its hit rectangle and nothing past them was touched.
    EXPECT_NE(horizontal.MarkerRects[MaxRulerCellBorders - 1].Left, RulerNoValue);
    // The top margin slot is unused on the horizontal ruler, so it stays empty only if no
    // rectangle was written past the zones.
    EXPECT_EQ(horizontal.MarkerRects[TRuler::TopMarginRect].Left, RulerNoValue);
}

TEST_F(RulerTableTest, AnUnfittedRowEndsTheListWhereItsBoundariesStop)
{
    MakeTable();
    Show(1);
    TTableRow* row = doc.GetTableRow(1);
    // Unsetting cell 1's right boundary in the caret's row leaves the zone before it and no later
    // one.
    row->Cells[1].Right = NotSet;
    horizontal.UpdateFromDocument();
    EXPECT_NE(horizontal.State.CellBorders[1].Start, RulerNoValue);
    EXPECT_EQ(horizontal.State.CellBorders[2].Start, RulerNoValue);
}
