#include "SelectionFixtures.h"
#include "commands/CommandManager.h"
#include "foundation/Options.h"
#include "layout/ViewFixture.h"
#include "model/Doc.h"
#include "support/TableBuilder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Seven paragraphs "text of paragraph N", each 20 positions long with its mark.
class SelectionSetting : public testing::Test
{
protected:
    SelectionSetting()
    {
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text("text of paragraph 0").End();
        TTableBuilder build(doc);
        for (int i = 1; i < 7; ++i)
            build.Text("text of paragraph " + std::to_string(i));
    }

    std::string Selected() const { return FragmentText(*doc.Selection); }
    void Select(const std::string& ranges, TTextPosition anchor)
    {
        SetRanges(*doc.Selection, ranges);
        doc.Anchor = anchor;
    }

    TDoc doc;
};

TEST_F(SelectionSetting, EndsAreOrderedAndTheAnchorFollowsTheStart)
{
    struct TCase
    {
        const char* Before;
        TTextPosition Anchor;
        TTextRange Request; // as given, in either order
        const char* Expected;
        TTextPosition ExpectedAnchor;
    };
    const TCase cases[] = {
        { "0:0-0:0", {}, { Pos(4, 7), Pos(4, 2) }, "4:2-4:7", Pos(4, 7) },
        { "4:2-4:6", Pos(4, 2), { Pos(4, 2), Pos(4, 9) }, "4:2-4:9", Pos(4, 2) },
        { "4:2-4:6", Pos(4, 2), { Pos(4, 5), Pos(4, 9) }, "4:5-4:9", Pos(4, 5) },
        // From past one paragraph's mark to before another's first position.
        { "0:0-0:0", {}, { Pos(3, 20), Pos(6, 0) }, "4:0-5:20", Pos(3, 20) },
        // Ends outside the text are brought into it.
        { "0:0-0:0", {}, { Pos(5, 99), Pos(99, 3) }, "6:0-6:3", Pos(5, 20) },
        { "0:0-0:0", {}, { Pos(-4, -1), Pos(0, 4) }, "0:0-0:4", Pos(0, 0) },
        // Nothing selected is stored as the empty range at the text's start.
        { "1:0-1:4", Pos(1, 0), { Pos(2, 3), Pos(2, 3) }, "0:0-0:0", Pos(2, 3) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(RangeText(c.Request));
        Select(c.Before, c.Anchor);
        doc.SetSelection(c.Request.Start.Paragraph, c.Request.Start.Offset, c.Request.End.Paragraph,
                         c.Request.End.Offset, 0);
        EXPECT_EQ(Selected(), c.Expected);
        EXPECT_EQ(RangeText({ doc.Anchor, doc.Anchor }),
                  RangeText({ c.ExpectedAnchor, c.ExpectedAnchor }));
    }
}

TEST_F(SelectionSetting, AddedRangesAccumulateOnlyWithTheFlag)
{
    doc.SetSelection(1, 0, 1, 4, 0);
    doc.SaveSelection();
    doc.SetSelection(3, 2, 3, 6, TDoc::ssAddRange);
    // Dragging on changes the range being added, not the ones added before.
    doc.SetSelection(3, 2, 3, 8, TDoc::ssAddRange);
    doc.SaveSelection();
    doc.SetSelection(5, 1, 5, 2, TDoc::ssAddRange);
    EXPECT_EQ(Selected(), "1:0-1:4 3:2-3:8 5:1-5:2");

    doc.SetSelection(2, 0, 2, 3, 0);
    EXPECT_EQ(Selected(), "2:0-2:3");
    EXPECT_TRUE(IsCaretOnly(*doc.BaseSelection));
}

TEST_F(SelectionSetting, ClearingKeepsTheCaret)
{
    doc.SetCursorPos(2, 5, 0, 0);
    doc.SetSelection(1, 3, 3, 4, 0);
    doc.ClearSelection(0);
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(Selected(), "0:0-0:0");
    EXPECT_EQ(RangeText({ doc.Caret, doc.Caret }), "2:5-2:5");
}

TEST_F(SelectionSetting, CollapsingMovesTheCaretToTheSelectionStart)
{
    doc.SetCursorPos(5, 5, 0, 0);
    doc.SetSelection(3, 9, 1, 4, 0);
    doc.CollapseSelectionToStart();
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(RangeText({ doc.Caret, doc.Anchor }), "1:4-1:4");

    // Without a selection the caret stays where it is.
    doc.CollapseSelectionToStart();
    EXPECT_EQ(RangeText({ doc.Caret, doc.Caret }), "1:4-1:4");
}

TEST_F(SelectionSetting, AnchorInsideARangeGoesToTheNearerEnd)
{
    struct TCase
    {
        TTextPosition Anchor;
        TTextPosition Expected;
    };
    const TCase cases[] = {
        { Pos(1, 4), Pos(1, 2) },   { Pos(1, 8), Pos(1, 10) }, { Pos(1, 6), Pos(1, 2) }, // tie
        { Pos(4, 1), Pos(3, 0) },                              // by paragraphs
        { Pos(5, 15), Pos(5, 15) }, { Pos(5, 16), Pos(1, 2) }, // outside
    };
    for (const TCase& c : cases) {
        Select("1:2-1:10 3:0-5:15", c.Anchor);
        doc.AdjustAnchorToSelection();
        EXPECT_EQ(RangeText({ doc.Anchor, doc.Anchor }), RangeText({ c.Expected, c.Expected }))
            << RangeText({ c.Anchor, c.Anchor });
    }
}

TEST_F(SelectionSetting, InvertingLeavesTheGapsBetweenTheRanges)
{
    struct TCase
    {
        const char* Set;
        const char* Range;
        const char* Expected;
    };
    const TCase cases[] = {
        { "1:2-1:4", "0:0-6:20", "0:0-1:2 1:4-6:20" },
        // Gaps that start past a paragraph mark begin with the next paragraph, and gaps
        // that are nothing but a paragraph boundary go.
        { "0:0-1:20", "0:0-6:20", "2:0-6:20" },
        { "2:5-3:20 4:0-4:3", "0:0-6:20", "0:0-2:5 4:3-6:20" },
        { "0:0-0:0", "0:0-6:20", "0:0-6:20" },
        { "0:0-6:20", "0:0-6:20", "0:0-0:0" },
        // Within a range that starts later, nothing before it comes back.
        { "0:0-0:0", "2:0-4:20", "2:0-4:20" },
        { "0:1-0:3 3:0-3:5", "2:0-4:20", "2:0-2:20 3:5-4:20" },
    };
    for (const TCase& c : cases) {
        TPooledFragment set(NewFragment());
        SetRanges(*set, c.Set);
        doc.InvertFragments(*set, ParseRange(c.Range));
        EXPECT_EQ(FragmentText(*set), c.Expected) << c.Set << " in " << c.Range;
    }
}

TEST_F(SelectionSetting, SearchOriginIsMarkedOnceUntilReset)
{
    doc.SetCursorPos(2, 4, 0, 0);
    doc.MarkSearchOrigin();
    doc.SetCursorPos(3, 1, 0, 0);
    doc.MarkSearchOrigin();
    EXPECT_EQ(RangeText(doc.SearchOrigin->Item(0)), "2:4-2:4");
    doc.ResetSearchOrigin();
    EXPECT_EQ(doc.SearchOrigin->Item(0).Start.Paragraph, NoParagraph);
    doc.MarkSearchOrigin();
    EXPECT_EQ(RangeText(doc.SearchOrigin->Item(0)), "3:1-3:1");
}

TEST_F(TableSelection, RangesAreFittedToCellsBlocksAndRows)
{
    struct TCase
    {
        const char* Request;
        const char* Expected;
        bool WholeRowsOnly { false }; // dfNoCellBlockSelection
    };
    const TCase cases[] = {
        // Ending at a cell's end from inside it: the whole cell.
        { "13:1-14:3", "13:0-14:3" },
        { "13:1-14:1", "13:1-14:1" }, // two paragraphs of one cell stay text
        // A start past a paragraph mark moves on only within its cell.
        { "13:3-14:1", "14:0-14:1" },
        { "1:2-2:1", "1:0-2:2" },
        // Between cells of one table: the block of cells, one range per row.
        { "2:0-10:1", "2:0-2:2 6:0-6:2 10:0-10:2" },
        { "2:1-11:0", "2:0-3:2 6:0-7:2 10:0-11:2" },
        { "10:1-3:0", "2:0-3:2 6:0-7:2 10:0-11:2" }, // the span of both cells
        { "2:0-6:1", "1:0-8:1", true },
        // Leaving the table: whole rows.
        { "0:2-6:1", "0:2-8:1" },
        { "5:1-17:2", "5:0-17:2" },
        // The whole table as it is.
        { "1:0-16:1", "1:0-16:1" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Request);
        doc.SetFlag(dfNoCellBlockSelection, c.WholeRowsOnly);
        const TTextRange request = ParseRange(c.Request);
        doc.SetSelection(request.Start.Paragraph, request.Start.Offset, request.End.Paragraph,
                         request.End.Offset, 0);
        EXPECT_EQ(FragmentText(*doc.Selection), c.Expected);
    }
}

TEST_F(TableSelection, NormalisingJoinsRangesWhereTablesAllow)
{
    struct TCase
    {
        const char* Set;
        const char* Expected;
    };
    const TCase cases[] = {
        { "17:0-17:6 18:0-18:2", "17:0-18:2" },   // outside tables
        { "1:0-1:2 2:0-2:2", "1:0-2:2" },         // whole cells of one row
        { "1:1-1:2 2:0-2:2", "1:0-2:2" },         // a cell's end mark takes the cell
        { "2:0-2:1 3:0-3:2", "2:0-2:1 3:0-3:2" }, // not at a boundary
        { "13:0-13:3 14:0-14:1", "13:0-14:1" },   // paragraphs of one cell
        { "1:0-4:1 5:0-8:1", "1:0-8:1" },         // whole rows
        { "13:0-16:1 17:0-17:3", "13:0-17:3" },   // a last row and the text after
        { "4:0-4:1 5:0-5:2", "4:0-4:1 5:0-5:2" }, // a row mark is no whole row
        { "0:2-0:7 1:0-1:2", "0:2-0:7 1:0-1:2" }, // into a cell, not a whole row
        { "3:0-3:2 5:0-5:2", "3:0-3:2 5:0-5:2" }, // cells of two rows
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Normalized(c.Set), c.Expected) << c.Set;
}

TEST_F(TableSelection, SavedSelectionIsCutAtCells)
{
    SetRanges(*doc.Selection, "0:2-3:1 15:0-17:3");
    doc.SaveSelection();
    EXPECT_EQ(FragmentText(*doc.BaseSelection),
              "0:2-0:7 1:0-1:2 2:0-2:2 3:0-3:1 15:0-15:2 16:0-16:1 17:0-17:3");
}

TEST_F(TableSelection, SameSelectionComparesNormalisedSets)
{
    TPooledFragment a(NewFragment());
    TPooledFragment b(NewFragment());
    SetRanges(*a, "2:0-2:2 1:1-1:2");
    SetRanges(*b, "1:0-2:2");
    EXPECT_TRUE(doc.SameSelection(*a, *b));
    SetRanges(*b, "1:0-2:1");
    EXPECT_FALSE(doc.SameSelection(*a, *b));
}

// --- Repainting and the selection preview, in a window ----------------------------------

using SelectionView = ViewTest;

TEST_F(SelectionView, OnlyRangesWithCellMarksRepaintTheWholeView)
{
    AddText("before");
    TTableBuilder(doc).Row({ { "a" }, { "b" } });
    doc.ResetPagination();
    PaginateAll();
    doc.ArrangePages();
    doc.Paint(nullptr, nullptr);
    ASSERT_TRUE(doc.TableCacheHoldsTables());

    // The interpage space at the window's corner shows whether the whole view came again.
    constexpr uint32_t Untouched = 0x00123456;
    const auto corner = [&](const std::string& range) {
        form.Screen.FillRect(form.Client, 0x00563412);
        doc.RepaintRange(ParseRange(range));
        return form.Screen.Pixel(2, 2);
    };
    EXPECT_EQ(corner("0:0-0:3"), Untouched);
    EXPECT_EQ(corner("1:0-1:1"), Untouched);
    EXPECT_EQ(corner("1:0-1:2"), AsPixel(InterpageColor));
    EXPECT_EQ(corner("2:1-3:1"), AsPixel(InterpageColor));
}

// Switches the special symbols the way their command does, and remembers the flag that
// the preview sets meanwhile.
class TSymbolsCommand : public TCommandManager
{
public:
    void ExecuteCommand(int32_t commandId) override
    {
        ASSERT_EQ(commandId, cmSpecialSymbols);
        GetOptions().View.Flags ^= TViewOptions::vfSpecialSymbols;
        Runs.push_back(Doc->Flag(dfPreviewSwitchingSymbols));
        // A panel that gives up its preview in reaction must not undo the switch.
        Doc->RestorePreviewedSelection();
    }

    TDoc* Doc { nullptr };
    std::vector<bool> Runs;
};

class SelectionPreview : public ViewTest
{
protected:
    SelectionPreview()
    {
        form.Resize(400, 600);  // one page beside the other would not fit
        MakePages(300, 400, 4); // "page 0" ... "page 3" at offsets 0, 7, 14, 21
        PaginateAll();
        doc.ArrangePages();
        doc.SetCursorPos(0, 2, 0, 0);
        doc.SetSelection(0, 1, 0, 3, 0);
        doc.ScrollOrigin = { 0, 10 };
        GetOptions().View.Flags &= static_cast<uint16_t>(~TViewOptions::vfSpecialSymbols);
        symbols.Doc = &doc;
        SetCommandManager(&symbols);
    }
    ~SelectionPreview() override { SetCommandManager(nullptr); }

    void PreviewLastPage()
    {
        doc.PreviewSelection(ParseRange("0:21-0:25"), TDoc::TNeedsSymbols::Yes);
        doc.ShowPreviewedSelection();
    }
    bool SymbolsShown() const { return GetOptions().View.Has(TViewOptions::vfSpecialSymbols); }

    TSymbolsCommand symbols;
};

TEST_F(SelectionPreview, ShowsTheItemWithTheSymbolsTheItemNeeds)
{
    PreviewLastPage();
    EXPECT_EQ(doc.SelectionPreviewState, 2);
    EXPECT_EQ(FragmentText(*doc.Selection), "0:21-0:25");
    EXPECT_EQ(RangeText({ doc.Caret, doc.Caret }), "0:21-0:21");
    EXPECT_GT(doc.ScrollOrigin.Y, 400); // the last page came into view
    EXPECT_TRUE(SymbolsShown());
    EXPECT_EQ(symbols.Runs, std::vector<bool> { true });

    // Blinking steps, then back to the selection.
    for (uint8_t state : { 3, 4, 5, 6, 2 }) {
        doc.ShowPreviewedSelection();
        EXPECT_EQ(doc.SelectionPreviewState, state);
    }
}

TEST_F(SelectionPreview, RestoringBringsBackCaretSelectionScrollAndSymbols)
{
    PreviewLastPage();
    doc.RestorePreviewedSelection();
    EXPECT_EQ(doc.SelectionPreviewState, 0);
    EXPECT_FALSE(doc.Flag(dfPreviewShown));
    EXPECT_EQ(FragmentText(*doc.Selection), "0:1-0:3");
    EXPECT_EQ(RangeText({ doc.Caret, doc.Caret }), "0:2-0:2");
    EXPECT_EQ(doc.ScrollOrigin, (TPixelPoint { 0, 10 }));
    EXPECT_FALSE(SymbolsShown());
}

TEST_F(SelectionPreview, AcceptingWithCollapseLeavesTheCaretAtTheItem)
{
    PreviewLastPage();
    const TPixelPoint shown = doc.ScrollOrigin;
    doc.AcceptPreviewedSelection(TDoc::TCollapse::Yes);
    EXPECT_EQ(doc.SelectionPreviewState, 0);
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(RangeText({ doc.Caret, doc.Caret }), "0:21-0:21");
    EXPECT_EQ(doc.ScrollOrigin, shown);
    EXPECT_FALSE(SymbolsShown()); // the user's own display again
}

TEST_F(SelectionPreview, OffScreenWhenNoSelectedRangeShows)
{
    EXPECT_FALSE(doc.IsSelectionOffScreen());
    SetRanges(*doc.Selection, "0:21-0:25");
    EXPECT_TRUE(doc.IsSelectionOffScreen());
    SetRanges(*doc.Selection, "0:1-0:3 0:21-0:25");
    EXPECT_FALSE(doc.IsSelectionOffScreen());
    doc.Selection->Clear();
    EXPECT_FALSE(doc.IsSelectionOffScreen());
}

TEST_F(SelectionPreview, ARequestNotYetShownChangesNothing)
{
    doc.PreviewSelection(ParseRange("0:21-0:25"), TDoc::TNeedsSymbols::No);
    doc.RestorePreviewedSelection();
    EXPECT_EQ(doc.SelectionPreviewState, 0);
    EXPECT_EQ(FragmentText(*doc.Selection), "0:1-0:3");
    EXPECT_TRUE(symbols.Runs.empty());
}

} // namespace
