/*
 * Tests the drag arithmetic of DocFormDragCommit on rows built by MakeRow, whose Bounds are the
 * left edge followed by the cells' right edges in twips. It then tests the window's commits that
 * apply a finished drag to the document. The pure functions cover moving a column boundary under
 * each TBorderDragMode, limiting a Ctrl drag to what the narrowest shrinking cell allows, and
 * checking a drag against merged and selected cells. They also cover a dragged row's height,
 * moving and resizing rows, and scaling a resized object. CommitTableDrag and CommitObjectResize
 * are checked for the single undo step they add, or for adding none.
 */
#include "docwindow/DocFormDragCommit.h"

#include "DocFormCoreFixture.h"
#include "TableRowFixture.h"
#include "editing/FormatRowsOperation.h"
#include "editing/Operation.h"
#include "model/DocObject.h"
#include "model/PostActions.h"
#include "model/TableRow.h"

#include <string>
#include <vector>

namespace {

using TMode = TBorderDragMode;

TEST(MoveColumnBoundaryTest, EachModeMovesItsBoundaries)
{
    struct TCase
    {
        const char* Name;
        std::vector<int32_t> Row; // left edge, then the cells' right edges
        int32_t Boundary;
        int32_t Delta;
        TMode Mode;
        TScaledCells Scaled;
        std::vector<int32_t> Expected;
    };
    // Plain moves only the boundary's edge, and Shift moves it and every edge to its right. Ctrl
    // rescales the cells on each side to the new boundary and keeps both outer edges: 2000 to 2300
    // turns the left widths 1000 and 1000 into 1150 each, and the right ones into 850 each.
    const TCase cases[] = {
        { "plain",
          { 0, 1000, 2000, 3000, 4000 },
          2000,
          300,
          TMode::Plain,
          {},
          { 0, 1000, 2300, 3000, 4000 } },
        { "plain on the left edge",
          { 0, 1000, 2000 },
          0,
          100,
          TMode::Plain,
          {},
          { 100, 1000, 2000 } },
        { "plain on the last edge",
          { 0, 1000, 2000 },
          2002,
          -500,
          TMode::Plain,
          {},
          { 0, 1000, 1500 } },
        { "shift moves everything to the right",
          { 0, 1000, 2000, 3000, 4000 },
          2000,
          300,
          TMode::Shift,
          {},
          { 0, 1000, 2300, 3300, 4300 } },
        { "ctrl scales both sides and keeps the edges",
          { 0, 1000, 2000, 3000, 4000 },
          2000,
          300,
          TMode::Ctrl,
          {},
          { 0, 1150, 2300, 3150, 4000 } },
        { "ctrl with the first and the last cell beside it",
          { 0, 1000, 2000 },
          1000,
          -300,
          TMode::Ctrl,
          {},
          { 0, 700, 2000 } },
        // 1000 x 2001 / 2000 is 1000.5 and 1000 x 2003 / 2000 is 1001.5: halves go even.
        { "ctrl rounds halves down to even",
          { 0, 1000, 2000, 3000 },
          2000,
          1,
          TMode::Ctrl,
          {},
          { 0, 1000, 2001, 3000 } },
        { "ctrl rounds halves up to even",
          { 0, 1000, 2000, 3000 },
          2000,
          3,
          TMode::Ctrl,
          {},
          { 0, 1002, 2003, 3000 } },
        { "ctrl over selected cells scales only those",
          { 0, 1000, 2000, 3000, 4000, 5000 },
          3000,
          400,
          TMode::CtrlCells,
          { true, false, true, true, false },
          { 0, 1200, 2200, 3400, 4000, 5000 } },
        { "a side without selected cells scales all of its cells",
          { 0, 1000, 2000, 3000, 4000, 5000 },
          3000,
          400,
          TMode::CtrlCells,
          { false, false, true, false, false },
          { 0, 1000, 2000, 3400, 4200, 5000 } },
        { "ctrl ignores a selection",
          { 0, 1000, 2000, 3000, 4000, 5000 },
          3000,
          400,
          TMode::Ctrl,
          { false, false, true, false, false },
          { 0, 1133, 2266, 3400, 4200, 5000 } },
        // The cells right of the boundary have no width to share out.
        { "ctrl beside cells without width",
          { 0, 1000, 2000, 2000, 2000 },
          2000,
          -300,
          TMode::Ctrl,
          {},
          { 0, 850, 1700, 2000, 2000 } },
        { "a row without the boundary stays",
          { 0, 1000, 2000 },
          1500,
          300,
          TMode::Shift,
          {},
          { 0, 1000, 2000 } },
    };
    for (const TCase& c : cases) {
        TTableRow row = MakeRow(c.Row.front(), { c.Row.begin() + 1, c.Row.end() });
        // A boundary two twips off an edge still finds it: 2002 moves the edge at 2000 to 1500.
        // With CtrlCells only the selected cells on a side share the change, unless that side has
        // none selected. For the first CtrlCells case, cells 0 and 2 grow from 1000 to 1200 while
        // cell 1 keeps 1000.
        MoveColumnBoundary(row, c.Boundary, c.Delta, c.Mode, c.Scaled);
        // In "ctrl ignores a selection" the expected edges are widths rounded one by one and
        // summed. 1000 x 3400 / 3000 is 1133.3, giving 1133 and 2266 rather than 2267, while the
        // boundary itself lands on 3400.
        EXPECT_EQ(Bounds(row), c.Expected) << c.Name;
    }
}

TEST(LimitCtrlBorderDeltaTest, TheNarrowestShrinkingCellKeeps180Twips)
{
    struct TCase
    {
        const char* Name;
        std::vector<int32_t> Row;
        int32_t Boundary;
        int32_t Delta;
        TScaledCells Scaled;
        int32_t Expected;
    };
    const TCase cases[] = {
        // Two cells of 1000 shrink to 180 each at most: 1640 of 2000.
        { "within reach", { 0, 1000, 2000, 3000, 4000 }, 2000, 300, {}, 300 },
        { "cut to the right", { 0, 1000, 2000, 3000, 4000 }, 2000, 2000, {}, 1640 },
        { "cut to the left", { 0, 1000, 2000, 3000, 4000 }, 2000, -2000, {}, -1640 },
        // 200 and 1000 scaled so that 200 keeps 180: 1200 - 1080.
        { "the narrowest decides", { 0, 1000, 1200, 2200 }, 1000, 500, {}, 120 },
        { "a cell already narrower gives nothing", { 0, 1000, 1100, 2100 }, 1000, 50, {}, 0 },
        { "a cell without width gives nothing", { 0, 1000, 1000, 2000, 3000 }, 2000, -300, {}, 0 },
        // Only the selected cell on the right shrinks: 1600 to 180.
        { "selected cells only",
          { 0, 1000, 2000, 2400, 4000 },
          2000,
          2000,
          { false, false, false, true },
          1420 },
        { "no such boundary", { 0, 1000, 2000 }, 1500, 300, {}, 0 },
    };
    // In these cases only the side that shrinks limits the delta, and the delta keeps its sign. A
    // shrinking cell already at 180 twips or less, or of zero width, stops the drag at 0.
    for (const TCase& c : cases) {
        const TTableRow row = MakeRow(c.Row.front(), { c.Row.begin() + 1, c.Row.end() });
        EXPECT_EQ(LimitCtrlBorderDelta(row, c.Boundary, c.Delta, c.Scaled), c.Expected) << c.Name;
    }
}

// Three rows of three cells of 1000 twips; the last cell of the first two rows is one
// merged cell.
class ValidateBorderDragTest : public ::testing::Test
{
protected:
    // Boundary 2000 is the left edge of the merged cell, which fills the third column of rows 0
    // and 1. Row 2 has no merged cell.
    ValidateBorderDragTest()
    {
        for (TTableRow& row : rows)
            row = MakeRow(0, { 1000, 2000, 3000 });
        rows[0].Cells[2].MergeStart = 1;
        rows[1].Cells[2].MergeContinuation = 1;
        check.TableRows = { &rows[0], &rows[1], &rows[2] };
        check.Boundary = 2000;
    }

    // Takes the dragged rows by index and returns the mode ValidateBorderDrag settles on, or
    // nothing when it refuses the drag.
    std::optional<TMode> Validate(TMode mode, int32_t delta, std::vector<int> dragRows)
    {
        check.Mode = mode;
        check.Delta = delta;
        check.DragRows.clear();
        for (int i : dragRows)
            check.DragRows.push_back(&rows[static_cast<size_t>(i)]);
        return ValidateBorderDrag(check);
    }

    TTableRow rows[3];
    TBorderDragCheck check;
};

TEST_F(ValidateBorderDragTest, AMergedCellThatWouldTearIsRefused)
{
    struct TCase
    {
        const char* Name;
        TMode Mode;
        int32_t Delta;
        std::vector<int> DragRows;
        std::optional<TMode> Expected;
    };
    const TCase cases[] = {
        { "shift with half the merged cell", TMode::Shift, 100, { 0 }, std::nullopt },
        { "shift from the merged cell's lower row", TMode::Shift, -100, { 1 }, std::nullopt },
        { "shift with the whole merged cell", TMode::Shift, 100, { 0, 1 }, TMode::Shift },
        { "shift in the row without it", TMode::Shift, 100, { 2 }, TMode::Shift },
        // To the right the merged cell shrinks; to the left the free cells do.
        { "ctrl shrinking half the merged cell", TMode::Ctrl, 100, { 0 }, std::nullopt },
        { "ctrl shrinking free cells", TMode::Ctrl, -100, { 0 }, TMode::Ctrl },
        { "ctrl with the whole merged cell", TMode::Ctrl, 100, { 0, 1 }, TMode::Ctrl },
    };
    // Shift with row 0 alone would move only the top half of the merged cell, so it is refused.
    // Ctrl to the right shrinks that half and is refused too, while Ctrl to the left shrinks only
    // free cells and passes.
    for (const TCase& c : cases)
        EXPECT_EQ(Validate(c.Mode, c.Delta, c.DragRows), c.Expected) << c.Name;

    // Boundary 1000: the merged cell lies right of it, so Shift moves it too.
    check.Boundary = 1000;
    EXPECT_EQ(Validate(TMode::Shift, 100, { 0 }), std::nullopt);
}

TEST_F(ValidateBorderDragTest, CtrlOverMergedCellsNeedsRowsWithTheSameEdges)
{
    // Row 1 now starts at 100 against row 0's 0, so a Ctrl drag that scales the merged cell across
    // the two rows is refused.
    rows[1].Left = 100;
    EXPECT_EQ(Validate(TMode::Ctrl, 100, { 0, 1 }), std::nullopt);
    // Without a merged cell taking part the edges do not matter.
    EXPECT_EQ(Validate(TMode::Ctrl, -100, { 0, 1 }), TMode::Ctrl);
    rows[1].Left = 0;
    // A right edge of 3100 against row 0's 3000 is refused the same way.
    rows[1].Cells[2].Right = 3100;
    EXPECT_EQ(Validate(TMode::Ctrl, 100, { 0, 1 }), std::nullopt);
}

TEST_F(ValidateBorderDragTest, CtrlOverWholeSelectedCellsScalesOnlyThemWhenRowsAgree)
{
    // CtrlCells is chosen only when whole cells are selected and both dragged rows select the same
    // cells. Otherwise the mode stays Ctrl.
    check.WholeCellsSelected = true;
    check.SelectedCells = { { true, true, false }, { true, true, false } };
    EXPECT_EQ(Validate(TMode::Ctrl, -100, { 0, 2 }), TMode::CtrlCells);
    check.SelectedCells = { { true, true, false }, { false, true, false } };
    EXPECT_EQ(Validate(TMode::Ctrl, -100, { 0, 2 }), TMode::Ctrl);
    check.WholeCellsSelected = false;
    check.SelectedCells = { { true, true, false }, { true, true, false } };
    EXPECT_EQ(Validate(TMode::Ctrl, -100, { 0, 2 }), TMode::Ctrl);
    // Shift never scales.
    check.WholeCellsSelected = true;
    EXPECT_EQ(Validate(TMode::Shift, -100, { 2 }), TMode::Shift);
}

TEST(DraggedRowHeightTest, TheHeightKeepsItsRule)
{
    struct TCase
    {
        const char* Name;
        int32_t Height;
        int32_t Snapped;
        bool Down;
        bool MergedBelow;
        int32_t Expected;
    };
    // The sign of Height is its rule: negative for exact, positive for at least, 0 for automatic.
    // The snapped height comes back with that sign, so -1440 dragged to 1000 gives -1000.
    // Automatic stays 0 dragged up and becomes at least the snapped height dragged down. Here only
    // a row merged into the next is held at 180 twips.
    const TCase cases[] = {
        { "exact stays exact", -1440, 1000, false, false, -1000 },
        { "at least stays at least", 1440, 2000, true, false, 2000 },
        { "automatic dragged up stays automatic", 0, 300, false, false, 0 },
        { "automatic dragged down gets a minimum", 0, 800, true, false, 800 },
        { "a low row of free cells", 1440, 100, false, false, 100 },
        { "a row merged into the next keeps 180", -1440, 100, false, true, -180 },
        { "a row merged into the next grows freely", 1440, 2000, true, true, 2000 },
    };
    for (const TCase& c : cases) {
        TTableRow row;
        row.Height = c.Height;
        EXPECT_EQ(DraggedRowHeight(row, c.Snapped, c.Down, c.MergedBelow), c.Expected) << c.Name;
    }
}

TEST(MoveTableRowsTest, TheLeftmostEdgeGoesToTheNewLeftAndRowsAlignLeft)
{
    // The leftmost edge of all rows is row 1's 100, so every edge moves by 500 - 100 = 400 and row
    // 0's 200 goes to 600. The centred row becomes left-aligned.
    std::vector<TTableRow> rows { MakeRow(200, { 1200 }), MakeRow(100, { 600, 1100 }) };
    rows[0].Alignment = taTableCentre;
    MoveTableRows(rows, 500);
    EXPECT_EQ(Bounds(rows[0]), (std::vector<int32_t> { 600, 1600 }));
    EXPECT_EQ(Bounds(rows[1]), (std::vector<int32_t> { 500, 1000, 1500 }));
    EXPECT_EQ(rows[0].Alignment, taTableLeft);
}

TEST(ResizeTableRowsTest, WidthsAndHeightsScaleWithoutDividingByZero)
{
    struct TCase
    {
        const char* Name;
        int32_t NewWidth;
        int32_t OldWidth;
        int32_t HeightChange;
        std::vector<int32_t> Heights;
        std::vector<int32_t> FirstRow;
        std::vector<int32_t> ExpectedHeights;
    };
    // Widths scale by NewWidth / OldWidth about the fixed left edge, so 300 / 200 makes 1000-twip
    // cells 1500 wide, with edges 100, 1600 and 3100. A zero width on either side leaves the cells
    // as they are. HeightChange is shared out in proportion to the non-automatic heights and keeps
    // each sign: 750 over -1000 and 500 (total 1500) gives -1500 and 750.
    const TCase cases[] = {
        { "half as wide again", 300, 200, 0, { -1000, 500 }, { 100, 1600, 3100 }, { -1000, 500 } },
        { "no old width", 300, 0, 0, { 0, 0 }, { 100, 1100, 2100 }, { 0, 0 } },
        { "no new width", 0, 200, 0, { 0, 0 }, { 100, 1100, 2100 }, { 0, 0 } },
        { "heights grow, automatic stays",
          200,
          200,
          750,
          { -1000, 500, 0 },
          { 100, 1100, 2100 },
          { -1500, 750, 0 } },
        { "all heights automatic", 200, 200, 750, { 0, 0 }, { 100, 1100, 2100 }, { 0, 0 } },
        { "a page high at most", 200, 200, 5000, { 1000 }, { 100, 1100, 2100 }, { 3000 } },
        { "nothing left of the heights",
          200,
          200,
          -1500,
          { 1000, -500 },
          { 100, 1100, 2100 },
          { 1000, -500 } },
        { "a twip at least", 200, 200, -1000, { 1000, 10 }, { 100, 1100, 2100 }, { 10, 1 } },
    };
    for (const TCase& c : cases) {
        std::vector<TTableRow> rows;
        for (int32_t height : c.Heights) {
            rows.push_back(MakeRow(100, { 1100, 2100 }));
            rows.back().Height = height;
        }
        // The last argument caps a height, so 1000 + 5000 is held at 3000. A change that leaves no
        // height at all leaves the rows alone. A row that would fall below a twip keeps 1: -1000
        // over 1000 and 10 gives 10 and 1.
        ResizeTableRows(rows, c.NewWidth, c.OldWidth, c.HeightChange, 3000);
        EXPECT_EQ(Bounds(rows.front()), c.FirstRow) << c.Name;
        std::vector<int32_t> heights;
        for (const TTableRow& row : rows)
            heights.push_back(row.Height);
        EXPECT_EQ(heights, c.ExpectedHeights) << c.Name;
    }
}

TEST(ResizedObjectFormatTest, ScalesStayWithinTheirLimitsAndAPictureWithoutSizeRefuses)
{
    TDocObjFormatParams format;
    format.Width = 1440;
    format.Height = 720;
    struct TCase
    {
        int32_t Width;
        int32_t Height;
        int32_t HorzScale;
        int32_t VertScale;
    };
    // Each scale is the new size as a percentage of the original: 2880 of 1440 is 200 and 36 of
    // 720 is 5. Scales are held between 5 and 1000, so 30 of 1440 (about 2) and 7 of 720 (about 1)
    // both become 5, and twenty and eleven times the size both become 1000.
    const TCase cases[] = {
        { 2880, 720, 200, 100 },
        { 1440, 36, 100, 5 },
        { 30, 7, 5, 5 },
        { 1440 * 20, 720 * 11, 1000, 1000 },
    };
    for (const TCase& c : cases) {
        const std::optional<TDocObjFormatParams> resized =
            ResizedObjectFormat(format, c.Width, c.Height);
        ASSERT_TRUE(resized) << c.Width;
        EXPECT_EQ(resized->HorzScale, c.HorzScale) << c.Width;
        EXPECT_EQ(resized->VertScale, c.VertScale) << c.Width;
    }
    // Nothing to scale against: the picture stays as it is instead of shrinking to 5 %.
    TDocObjFormatParams noWidth = format;
    noWidth.Width = 0;
    EXPECT_FALSE(ResizedObjectFormat(noWidth, 1440, 720));
    TDocObjFormatParams noHeight = format;
    noHeight.Height = 0;
    EXPECT_FALSE(ResizedObjectFormat(noHeight, 1440, 720));
    EXPECT_FALSE(ResizedObjectFormat(format, 0, 720));
}

// --- The window's commits ------------------------------------------------------------

class DocFormDragCommitTest : public DocFormCoreTest
{
protected:
    DocFormDragCommitTest()
    {
        // Both resolutions at 96 make the twip-to-pixel ratio a fixed 15 in each direction, so the
        // pixel offsets below are exact.
        doc.HorzResolution = 96;
        doc.VertResolution = 96;
    }

    // A drag of the boundary between the cells of both rows of the table, 1440 twips
    // from the left, to the value.
    void SetUpColumnDrag(int32_t value)
    {
        // The table starts at paragraph 1 with two rows whose cells end at 1440 and 2880, as the
        // undo check shows.
        AddTableBetweenParagraphs();
        PaginateAll();
        TTableDrag& drag = Core().TableDrag;
        drag.Kind = TTableDrag::TKind::Border;
        drag.BorderKind = 5;
        drag.TableParagraph = 1;
        std::vector<TTableRow*> rows;
        doc.GetTableRowsOf(1, rows);
        drag.Rows = rows;
        drag.BeforeX = 1440;
        drag.ValueX = value;
        drag.Start = { 200, 100 };
        // The guide is the start point moved by the drag in pixels: 720 twips are 48, so a value
        // of 2160 puts it at x = 248.
        drag.Guide = { 200 + doc.TwipsToPixelsHorz(value - 1440), 100 };
        drag.PlainMinX = 0;
        drag.PlainMaxX = 1000;
    }
    // Rereads the rows from the document, so it sees what the commit or undo left there.
    std::vector<int32_t> RowBounds(int32_t row)
    {
        std::vector<TTableRow*> rows;
        doc.GetTableRowsOf(1, rows);
        return Bounds(*rows.at(static_cast<size_t>(row)));
    }
};

TEST_F(DocFormDragCommitTest, AColumnBorderDragIsOneUndoableStep)
{
    SetUpColumnDrag(1440 + 720);
    const size_t steps = doc.History.size();
    // The boundary at 1440 moves to 2160 in both rows while the right edge stays at 2880, all in
    // one history step that undo reverts.
    Core().CommitTableDrag(false, false);
    EXPECT_EQ(RowBounds(0), (std::vector<int32_t> { 0, 2160, 2880 }));
    EXPECT_EQ(RowBounds(1), (std::vector<int32_t> { 0, 2160, 2880 }));
    EXPECT_EQ(doc.History.size(), steps + 1);
    doc.Undo(true);
    EXPECT_EQ(RowBounds(0), (std::vector<int32_t> { 0, 1440, 2880 }));
}

TEST_F(DocFormDragCommitTest, UndoShowsWhereTheTableWasGrabbedAndRedoWhereItWasLetGo)
{
    SetUpColumnDrag(1440 + 720);
    Core().TableDrag.TableRect = { 100, 40, 400, 160 };
    Core().CommitTableDrag(false, false);
    ASSERT_FALSE(doc.History.empty());
    ASSERT_EQ(doc.History.back()->SubOperations.size(), 1u);
    auto* step = dynamic_cast<TFormatRowsOperation*>(doc.History.back()->SubOperations[0].get());
    ASSERT_NE(step, nullptr);
    TPostActions& post = doc.GetPostActions();
    // At 96 pixels an inch a pixel is 15 twips; the guide went 48 pixels right.
    const struct
    {
        bool Undo;
        int32_t X;
        int32_t Y;
    } steps[] = { { true, 100 * 15, 60 * 15 }, { false, 148 * 15, 60 * 15 } };
    for (const auto& c : steps) {
        // Reset before each step, so the check sees the value that step set.
        post.AnchorX = NoAnchor;
        c.Undo ? step->Undo() : step->Redo();
        // Undo anchors X at the table's left, 100 pixels or 1500 twips. Redo anchors it at 148
        // pixels (that left plus the guide's 48), or 2220 twips. Y is 900 both times.
        EXPECT_EQ(post.AnchorX, c.X) << c.Undo;
        EXPECT_EQ(post.AnchorY, c.Y) << c.Undo;
        EXPECT_EQ(post.AnchorParagraph, 1) << "the table's first paragraph";
    }
}

TEST_F(DocFormDragCommitTest, ShiftMovesTheCellsToTheRight)
{
    SetUpColumnDrag(1440 + 720);
    // With Shift the cells on the right move along, so the last edge goes from 2880 to 3600.
    Core().CommitTableDrag(true, false);
    EXPECT_EQ(RowBounds(0), (std::vector<int32_t> { 0, 2160, 3600 }));
}

TEST_F(DocFormDragCommitTest, AGuideThatNeverMovedCommitsNothing)
{
    SetUpColumnDrag(1440);
    Core().TableDrag.Guide = Core().TableDrag.Start;
    const size_t steps = doc.History.size();
    // A guide back on its start and a guide never placed both commit nothing: no history step and
    // unchanged edges.
    Core().CommitTableDrag(false, false);
    Core().TableDrag.Guide = { TTableDrag::NoGuide, TTableDrag::NoGuide };
    Core().CommitTableDrag(false, false);
    EXPECT_EQ(doc.History.size(), steps);
    EXPECT_EQ(RowBounds(0), (std::vector<int32_t> { 0, 1440, 2880 }));
}

TEST_F(DocFormDragCommitTest, AResizedTableOfAutomaticRowsScalesOnlyItsWidths)
{
    SetUpColumnDrag(1440);
    TTableDrag& drag = Core().TableDrag;
    drag.Kind = TTableDrag::TKind::Resize;
    // 2880 twips are 192 pixels: the right edge 96 pixels further makes it half as wide again.
    drag.TableRect = { 100, 100, 292, 160 };
    drag.Start = { 292, 160 };
    // The guide moved 96 pixels right and 10 down, and ValueY exceeds BeforeY, yet the automatic
    // rows keep height 0.
    drag.Guide = { 388, 170 };
    drag.BeforeY = 1200;
    drag.ValueY = 1350;
    Core().CommitTableDrag(false, false);
    EXPECT_EQ(RowBounds(0), (std::vector<int32_t> { 0, 2160, 4320 }));
    std::vector<TTableRow*> rows;
    doc.GetTableRowsOf(1, rows);
    EXPECT_EQ(rows.at(0)->Height, 0);
    EXPECT_EQ(rows.at(1)->Height, 0);
}

TEST_F(DocFormDragCommitTest, APictureWithoutSizeKeepsItsScales)
{
    TDocObject picture { &doc };
    // With no width to scale against, ResizedObjectFormat gives nothing, so the commit keeps the
    // scales at 100 and adds no history step.
    picture.Format.Width = 0;
    picture.Format.Height = 1440;
    Core().ObjectResize.Object = &picture;
    Core().ObjectResize.Frame = { 100, 100, 200, 150 };
    const size_t steps = doc.History.size();
    Core().CommitObjectResize();
    EXPECT_EQ(picture.Format.HorzScale, 100);
    EXPECT_EQ(picture.Format.VertScale, 100);
    EXPECT_EQ(doc.History.size(), steps);
}

} // namespace
