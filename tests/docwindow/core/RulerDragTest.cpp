#include "RulerDragFixture.h"
#include "layout/Page.h"
#include "model/Field.h"
#include "support/ParagraphBuilder.h"

#include <gtest/gtest.h>

namespace {

// --- Indents -------------------------------------------------------------------------

TEST_F(RulerDragTest, FirstLineDragShowsHintAndGuideAndCommitsOneUndoStep)
{
    Show();
    const int32_t x0 = horizontal.MarkerOrigin();
    const size_t steps = Steps();
    Drag(horizontal, { x0, 4 }, { { x0 + 20, 4 }, { x0 + 48, 4 } });
    EXPECT_EQ(horizontal.ModeInfo.Mode, rmIndent);
    EXPECT_TRUE(hostH.Captured);
    EXPECT_EQ(horizontal.ModeInfo.IndentDragged[TParAttr::FirstIndent], 720);
    ASSERT_FALSE(hostH.Hints.empty());
    EXPECT_EQ(hostH.Hints.back().Text, Inches(720));
    // Below the ruler, one pixel right of the marker's drawn edge.
    EXPECT_EQ(hostH.Hints.back().At.X, 1000 + x0 + 48 - 1 + 1);
    EXPECT_EQ(hostH.Hints.back().At.Y, 2000 + 24 + 20);
    EXPECT_EQ(hostH.Guides, (std::vector<TDragRulerHost::TGuide> { { x0 + 47, false } }));

    Release(horizontal, { x0 + 48, 4 });
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::FirstIndent], 720);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_FALSE(doc.Flag(dfNoCaretScroll));
    EXPECT_EQ(horizontal.ModeInfo.Mode, rmNone);
    EXPECT_TRUE(hostH.Guides.empty());
    EXPECT_FALSE(hostH.HintVisible);
    EXPECT_FALSE(hostH.Captured);

    doc.Undo(true);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::FirstIndent], 0);
}

TEST_F(RulerDragTest, LeftIndentTriangleKeepsTheFirstLineTheBoxMovesBoth)
{
    struct TCase
    {
        const char* Name;
        int32_t Y; // relative to the band's bottom
        int32_t Left;
        int32_t First;
    };
    // A hanging indent: left 0.5", first line back at 0.
    for (const TCase& c : { TCase { "triangle", -2, 1440, -1440 }, TCase { "box", 2, 1440, -720 } }) {
        doc.Par(0)->Format[TParAttr::LeftIndent] = 720;
        doc.Par(0)->Format[TParAttr::FirstIndent] = -720;
        Show();
        const int32_t x = horizontal.MarkerOrigin() + 48;
        const int32_t y = BandBottom() + c.Y;
        Drag(horizontal, { x, y }, { { x + 48, y } });
        const TParFormat& dragged = horizontal.ModeInfo.IndentDragged;
        EXPECT_EQ(dragged[TParAttr::LeftIndent], c.Left) << c.Name;
        EXPECT_EQ(dragged[TParAttr::FirstIndent], c.First) << c.Name;
        EXPECT_EQ(hostH.Hints.back().Text, Inches(1440)) << c.Name;
        Release(horizontal, { x + 48, y });
        EXPECT_EQ(doc.Par(0)->Format[TParAttr::LeftIndent], c.Left) << c.Name;
        EXPECT_EQ(doc.Par(0)->Format[TParAttr::FirstIndent], c.First) << c.Name;
    }
}

TEST_F(RulerDragTest, FirstLineStaysOnThePageAndSnapsUnlessAltIsHeld)
{
    Show();
    const int32_t x0 = horizontal.MarkerOrigin();
    struct TCase
    {
        const char* Name;
        int32_t ToX;
        uint8_t Keys;
        int32_t First;
    };
    for (const TCase& c : {
             TCase { "snapped to the sixteenth inch", x0 + 47, 0, 720 },
             TCase { "Alt places freely", x0 + 47, skAlt, 705 },
             TCase { "not left of the page's edge", x0 - 400, 0, -1440 },
             TCase { "not right of the column", x0 + 900, 0, 9360 },
         }) {
        Drag(horizontal, { x0, 4 }, { { c.ToX, 4 } }, c.Keys);
        EXPECT_EQ(horizontal.ModeInfo.IndentDragged[TParAttr::FirstIndent], c.First) << c.Name;
        horizontal.CancelMode();
    }
}

TEST_F(RulerDragTest, AClickOnAMarkerChangesNothing)
{
    Show();
    const int32_t x0 = horizontal.MarkerOrigin();
    const size_t steps = Steps();
    Drag(horizontal, { x0, 4 }, {});
    Release(horizontal, { x0, 4 });
    EXPECT_EQ(Steps(), steps);
}

TEST_F(RulerDragTest, CancelEndsTheDragAndShowsTheDocumentAgain)
{
    Show();
    const int32_t left = horizontal.TextArea.Left;
    Drag(horizontal, { left - 1, 10 }, { { left + 48, 10 } });
    EXPECT_EQ(horizontal.State.PageParams[TPageParams::ppLeftMargin], 2160);
    EXPECT_FALSE(hostH.Guides.empty());
    horizontal.CancelMode();
    EXPECT_FALSE(horizontal.IsDragging());
    EXPECT_EQ(horizontal.State.PageParams[TPageParams::ppLeftMargin], 1440);
    EXPECT_EQ(Params()[TPageParams::ppLeftMargin], 1440);
    EXPECT_TRUE(hostH.Guides.empty());
    EXPECT_FALSE(hostH.HintVisible);
    EXPECT_FALSE(hostH.Captured);
}

// --- Margins -------------------------------------------------------------------------

TEST_F(RulerDragTest, MirroredLeftMarginOfAnEvenPageCommitsTheOutsideMargin)
{
    Params()[TPageParams::ppFlags] |= TPageParams::pfMirrorMargins;
    Show();
    // The caret's page is an even one: its left margin is the stored right one.
    horizontal.State.Caret.Page = 1;
    const size_t steps = Steps();
    const int32_t left = horizontal.TextArea.Left;
    Drag(horizontal, { left - 1, 10 }, { { left + 47, 10 } });
    EXPECT_EQ(hostH.Hints.back().Text, Inches(2160));
    Release(horizontal, { left + 47, 10 });
    EXPECT_EQ(Params()[TPageParams::ppRightMargin], 2160);
    EXPECT_EQ(Params()[TPageParams::ppLeftMargin], 1440);
    EXPECT_EQ(Steps(), steps + 1);
    doc.Undo(true);
    EXPECT_EQ(Params()[TPageParams::ppRightMargin], 1440);
}

TEST_F(RulerDragTest, MarginReleasedWhereItStartedRunsNoOperation)
{
    Show();
    const size_t steps = Steps();
    const int32_t left = horizontal.TextArea.Left;
    Drag(horizontal, { left - 1, 10 }, { { left + 40, 10 }, { left - 1, 10 } });
    Release(horizontal, { left - 1, 10 });
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Params()[TPageParams::ppLeftMargin], 1440);
}

class RulerMarginTest : public RulerDragTest
{
protected:
    // The vertical ruler as it stands while the page's header or footer is edited.
    void EditOnPage(bool footer)
    {
        TPage& page = *doc.Pages.front();
        (footer ? page.FooterField : page.HeaderField) = &m_edited;
        vertical.State.EditedHeaderFooter = &m_edited;
        const TRulerState state = vertical.State;
        vertical.Render(state);
    }
    ~RulerMarginTest() override
    {
        TPage& page = *doc.Pages.front();
        page.HeaderField = page.FooterField = nullptr;
    }
    // Drags the vertical ruler's top (or bottom) margin border to y.
    void DragBorder(bool top, int32_t y)
    {
        const int32_t from = top ? vertical.TextArea.Top - 1 : vertical.TextArea.Bottom;
        ASSERT_EQ(vertical.HitTest({ 10, from }).Code, top ? rhTopMarginBorder : rhBottomMarginBorder);
        Drag(vertical, { 10, from }, { { 10, y } });
    }
    int32_t Shown(TPageParams::Slot slot) const { return vertical.State.PageParams[slot]; }

private:
    TField m_edited;
};

TEST_F(RulerMarginTest, MarginsKeepTheTextHeightAndHeadersStayWithinTheirShare)
{
    Show();
    // Without a header or footer: the bottom margin leaves 180 twips of text height.
    DragBorder(false, -2000);
    EXPECT_EQ(Shown(TPageParams::ppBottomMargin), 15840 - 1440 - 180);
    EXPECT_EQ(vertical.ModeInfo.MarginCurrent, 15840 - 1440 - 180);
    vertical.CancelMode();

    // The edited header's distance goes no further than 40 % of the page height.
    EditOnPage(false);
    DragBorder(true, 2000);
    EXPECT_EQ(Shown(TPageParams::ppHeaderDistance), 15840 * 40 / 100);
    EXPECT_EQ(Shown(TPageParams::ppTopMargin), 1440);
    EXPECT_EQ(vertical.ModeInfo.MarginCurrent, 15840 * 40 / 100);
    vertical.CancelMode();
}

TEST_F(RulerMarginTest, WhileAFooterIsEditedItsDistanceIsCappedAndTheMarginStaysAboveIt)
{
    Show();
    EditOnPage(true);
    DragBorder(false, -2000);
    EXPECT_EQ(Shown(TPageParams::ppFooterDistance), 15840 * 40 / 100);
    vertical.CancelMode();

    // The top marker edits the bottom margin, never below the footer's distance.
    EditOnPage(true);
    const int32_t bottom = vertical.PageBand.Bottom;
    DragBorder(true, bottom - 24);
    EXPECT_EQ(Shown(TPageParams::ppBottomMargin), 1440);
    vertical.MouseMove(At(10, bottom - 150));
    EXPECT_EQ(Shown(TPageParams::ppBottomMargin), 2246);
    vertical.CancelMode();
}

// Held beyond the vertical ruler's end, a margin drag scrolls the view by 5/9 of the
// overshoot and the timer's move comes back to the ruler; not while the page's top is
// already well inside the ruler, and no longer once the pointer is back on the ruler.
TEST_F(RulerMarginTest, APointerBeyondTheRulersEndScrollsTheView)
{
    struct TCase
    {
        const char* Name;
        int32_t Y;
        bool Armed;
        int32_t Scrolled;
    };
    for (const TCase& c : { TCase { "below", 600 + 30, true, 17 },
                            TCase { "above, the page's top in sight", -30, true, 0 },
                            TCase { "on the ruler", 300, false, 0 } }) {
        SCOPED_TRACE(c.Name);
        doc.ScrollOrigin = {};
        Show();
        DragBorder(false, c.Y);
        ASSERT_TRUE(vertical.IsDragging());
        EXPECT_EQ(Core().Flag(dwAutoscrollTimer), c.Armed);
        const std::optional<TDragScrollMove> move = Core().DragAutoscrollTick();
        EXPECT_EQ(doc.ScrollOrigin.Y, c.Scrolled);
        EXPECT_EQ(move.has_value(), c.Scrolled != 0);
        if (move) {
            EXPECT_EQ(move->Point, (TPixelPoint { 10, c.Y + c.Scrolled }));
        }
        vertical.CancelMode();
        EXPECT_EQ(Core().DragScroll.Ruler, nullptr);
    }
}

// Released, a margin drag of the vertical ruler is one step of its own, top and bottom
// alike; the bottom marker of an edited header never takes the margin above the header.
TEST_F(RulerMarginTest, ReleasedTopAndBottomMarginsAreOneStepEach)
{
    Show();
    const size_t steps = Steps();
    const int32_t top = vertical.TextArea.Top - 1;
    DragBorder(true, top + 48);
    Release(vertical, { 10, top + 48 });
    EXPECT_EQ(Params()[TPageParams::ppTopMargin], 2160);
    EXPECT_EQ(Steps(), steps + 1);
    Show();
    const int32_t bottom = vertical.TextArea.Bottom;
    DragBorder(false, bottom - 48);
    Release(vertical, { 10, bottom - 48 });
    EXPECT_EQ(Params()[TPageParams::ppBottomMargin], 2160);
    EXPECT_EQ(Steps(), steps + 2);
    doc.Undo(true);
    EXPECT_EQ(Params()[TPageParams::ppBottomMargin], 1440);
    EXPECT_EQ(Params()[TPageParams::ppTopMargin], 2160);
    doc.Undo(true);
    EXPECT_EQ(Params()[TPageParams::ppTopMargin], 1440);

    Show();
    EditOnPage(false);
    const int32_t headerBottom = vertical.TextArea.Bottom;
    DragBorder(false, vertical.PageBand.Top);
    Release(vertical, { 10, vertical.PageBand.Top });
    EXPECT_EQ(Params()[TPageParams::ppTopMargin], 1440);
    EditOnPage(false);
    DragBorder(false, headerBottom + 48);
    Release(vertical, { 10, headerBottom + 48 });
    EXPECT_EQ(Params()[TPageParams::ppTopMargin], 2160);
}

// --- Tab stops -------------------------------------------------------------------------

TEST_F(RulerDragTest, AClickAddsAStopOfTheSelectorsAlignment)
{
    Show();
    TabSelector() = tsRight;
    const int32_t x0 = horizontal.MarkerOrigin();
    const size_t steps = Steps();
    horizontal.LeftButtonDown(At(x0 + 96, 10));
    TabSelector() = tsLeft;
    const std::vector<TRulerTabStop> stops =
        RulerTabStops(doc.Par(0)->Format[TParAttr::TabTable]);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].Position, 1440);
    EXPECT_EQ(stops[0].Alignment, tsRight);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_FALSE(horizontal.IsDragging());

    // Where a stop stands, or left of the column's start, a click adds nothing.
    Show();
    horizontal.LeftButtonDown(At(x0 + 96, 10));
    EXPECT_EQ(Steps(), steps + 1);
    doc.Undo(true);
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::TabTable], -1);
}

TEST_F(RulerDragTest, AFullTabTableTakesNoMoreStopsButKeepsAllWhenOneMoves)
{
    std::vector<TRulerTabStop> stops;
    for (int32_t i = 1; i <= MaxTabStops; ++i)
        stops.push_back({ i * 180, 0, 0 });
    SetTabs(stops);
    Show();
    const int32_t x0 = horizontal.MarkerOrigin();
    const size_t steps = Steps();
    horizontal.LeftButtonDown(At(x0 + 5, 10));
    EXPECT_EQ(Messages,
              (std::vector<std::string> { "The Number of Tab Positions in a Tab Table cannot exceed 50." }));
    EXPECT_EQ(Steps(), steps);

    // The first stop (at 180 twips, 12 pixels) goes right of the last one.
    Drag(horizontal, { x0 + 13, BandBottom() - 2 }, { { x0 + 624, BandBottom() - 2 } });
    EXPECT_EQ(horizontal.ModeInfo.TabCurrent, 9360);
    Release(horizontal, { x0 + 624, BandBottom() - 2 });
    const std::vector<int32_t> positions = TabPositions();
    ASSERT_EQ(positions.size(), 50u);
    EXPECT_EQ(positions.front(), 360);
    EXPECT_EQ(positions.back(), 9360);
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(RulerDragTest, StopsDraggedOffTheRulerGoAndOntoAnotherStopStay)
{
    SetTabs({ 1440, 2880 });
    Show();
    const int32_t x0 = horizontal.MarkerOrigin();
    const int32_t y = BandBottom() - 2;
    // Onto the other stop: the dragged one stays where it last was valid.
    Drag(horizontal, { x0 + 97, y }, { { x0 + 150, y }, { x0 + 193, y } });
    // 2250 twips snapped reads 1.56": whole hundredths of the unit.
    EXPECT_EQ(horizontal.ModeInfo.TabCurrent, 2246);
    Release(horizontal, { x0 + 193, y });
    EXPECT_EQ(TabPositions(), (std::vector<int32_t> { 2246, 2880 }));

    // Below the ruler: removed, with the guide and the hint gone at once.
    Show();
    const size_t steps = Steps();
    Drag(horizontal, { x0 + 151, y }, { { x0 + 151, 40 } });
    EXPECT_TRUE(horizontal.ModeInfo.TabRemoved);
    EXPECT_TRUE(hostH.Guides.empty());
    EXPECT_FALSE(hostH.HintVisible);
    Release(horizontal, { x0 + 151, 40 });
    EXPECT_EQ(TabPositions(), (std::vector<int32_t> { 2880 }));
    EXPECT_EQ(Steps(), steps + 1);
    doc.Undo(true);
    EXPECT_EQ(TabPositions(), (std::vector<int32_t> { 2246, 2880 }));
}

TEST_F(RulerDragTest, TheTabSelectorCyclesInFiveClicks)
{
    Show();
    std::vector<TTabSelectorAlignment> seen;
    for (int i = 0; i < 5; ++i) {
        horizontal.LeftButtonDown(At(5, 5));
        seen.push_back(TabSelector());
    }
    EXPECT_EQ(seen, (std::vector<TTabSelectorAlignment> { tsCentre, tsRight, tsDecimal, tsBar, tsLeft }));
    EXPECT_GE(hostH.Invalidates, 5);
}

// --- Columns -------------------------------------------------------------------------------

class RulerColumnTest : public RulerDragTest
{
protected:
    // Two columns 3" wide with 0.5" between them.
    void TwoColumns(bool equal, int32_t firstWidth = 4320)
    {
        TSectionFormat& format = doc.Sections.back()->Format;
        format.ColumnCount = 2;
        format.EqualWidths = equal ? 1 : 0;
        format.Spacing = 720;
        format.Columns[0] = { 0, firstWidth, 720, 0, 0 };
        format.Columns[1] = { 0, 8640 - firstWidth, 0, 0, 0 };
        doc.ResetPagination();
        Show();
    }
    int32_t GapLeft() const { return horizontal.TextArea.Left + 4320 / 15; }
    int32_t GapRight() const { return GapLeft() + 48; }
    int32_t Middle() const { return horizontal.TextArea.Top + 6; }
};

TEST_F(RulerColumnTest, EqualColumnsTakeTheSpacingWhoseEdgeLiesNearest)
{
    TwoColumns(true);
    // The right edge of the first column to 4200 twips: spacing 960 is off the 90-twip
    // grid; 990 puts the edge 15 twips away, 900 puts it 30.
    Drag(horizontal, { GapLeft() - 1, Middle() },
         { { horizontal.TextArea.Left + 280 - 1, Middle() } });
    EXPECT_EQ(horizontal.ModeInfo.Mode, rmColumnEdge);
    EXPECT_EQ(horizontal.ModeInfo.NewSpacing, 990);
    EXPECT_EQ(horizontal.State.SectionFormat.Spacing, 990);
    horizontal.CancelMode();
    // The second column's left edge to 4905 twips: spacing 450 exactly.
    Drag(horizontal, { GapRight(), Middle() }, { { horizontal.TextArea.Left + 327, Middle() } });
    EXPECT_EQ(horizontal.ModeInfo.NewSpacing, 450);
    horizontal.CancelMode();
}

TEST_F(RulerColumnTest, GapMovesKeepEachColumnAtLeastHalfAnInch)
{
    struct TCase
    {
        const char* Name;
        int32_t FirstWidth;
        int32_t ToX; // relative to the text area's left
        int32_t Width;
    };
    for (const TCase& c : {
             TCase { "far right", 4320, 700, 8640 - 720 },
             TCase { "far left", 4320, -50, 720 },
             TCase { "a narrow column grows", 480, 300, 4147 },
             TCase { "a narrow column shrinks no further", 480, -50, 480 },
         }) {
        TwoColumns(false, c.FirstWidth);
        const int32_t grip = horizontal.TextArea.Left + (c.FirstWidth + 360) / 15;
        ASSERT_EQ(horizontal.HitTest({ grip, Middle() }).Code, rhColumnGapGrip) << c.Name;
        Drag(horizontal, { grip, Middle() }, { { horizontal.TextArea.Left + c.ToX, Middle() } });
        EXPECT_EQ(horizontal.ModeInfo.NewWidth, c.Width) << c.Name;
        EXPECT_EQ(horizontal.ModeInfo.NewNextWidth, 8640 - c.Width) << c.Name;
        horizontal.CancelMode();
    }
}

// An edge of explicit-width columns trades the width of its own column (the right edge)
// or of the next one (the next column's left edge) for spacing, up to 4/5 of the two.
TEST_F(RulerColumnTest, EdgesOfExplicitColumnsTradeWidthForSpacingUpToFourFifths)
{
    struct TCase
    {
        const char* Name;
        bool NextLeft;
        int32_t ToX; // relative to the gap's edge that is grabbed
        int32_t Spacing;
        int32_t First;
        int32_t Second;
    };
    for (const TCase& c : { TCase { "right edge in", false, -48, 1440, 3600, 4320 },
                            TCase { "right edge to the cap", false, -400, 4032, 1008, 4320 },
                            TCase { "next left edge in", true, 48, 1440, 4320, 3600 },
                            TCase { "next left edge to the cap", true, 400, 4032, 4320, 1008 } }) {
        SCOPED_TRACE(c.Name);
        TwoColumns(false);
        const int32_t from = c.NextLeft ? GapRight() : GapLeft() - 1;
        ASSERT_EQ(horizontal.HitTest({ from, Middle() }).Code,
                  c.NextLeft ? rhNextColumnLeftEdge : rhColumnRightEdge);
        Drag(horizontal, { from, Middle() }, { { from + c.ToX, Middle() } });
        EXPECT_EQ(horizontal.ModeInfo.NewSpacing, c.Spacing);
        Release(horizontal, { from + c.ToX, Middle() });
        const TSectionFormat& format = doc.Sections.back()->Format;
        EXPECT_EQ(format.Columns[0].Spacing, c.Spacing);
        EXPECT_EQ(format.Columns[0].Width, c.First);
        EXPECT_EQ(format.Columns[1].Width, c.Second);
        doc.Undo(true);
        EXPECT_EQ(doc.Sections.back()->Format.Columns[0].Width, 4320);
    }
}

// A selection of whole sections that share their columns takes a gap move as a whole.
TEST_F(RulerColumnTest, AGapMoveOverSelectedSectionsChangesThemAll)
{
    TwoColumns(false);
    AddText("second");
    TSection* first = doc.NewSection();
    first->Format = doc.Sections.back()->Format;
    first->PageParams = Params();
    TParagraphBuilder(*doc.Par(0)).Text("one paragraph").Tag(tkSectionBreak, first->Id).Finish();
    doc.SetFlag(dfSectionBoundsDirty, true);
    doc.ResetPagination();
    Show();
    doc.SetSelection(0, 0, 1, 3, 0);
    horizontal.UpdateFromDocument();
    const size_t steps = Steps();
    const int32_t grip = horizontal.TextArea.Left + (4320 + 360) / 15;
    ASSERT_EQ(horizontal.HitTest({ grip, Middle() }).Code, rhColumnGapGrip);
    Drag(horizontal, { grip, Middle() }, { { grip + 48, Middle() } });
    Release(horizontal, { grip + 48, Middle() });
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_EQ(doc.Sections.size(), 2u);
    for (const auto& section : doc.Sections)
        EXPECT_EQ(section->Format.Columns[0].Width, 5040);
}

// After a continuous break the caret's own section decides the columns, not the section
// whose page setup governs the page.
TEST_F(RulerColumnTest, TheCaretsOwnSectionGivesTheColumnsAfterAContinuousBreak)
{
    TwoColumns(false);
    AddText("second");
    TSection* first = doc.NewSection();
    first->PageParams = Params();
    first->Format.BreakKind = sbContinuous;
    TParagraphBuilder(*doc.Par(0)).Text("one paragraph").Tag(tkSectionBreak, first->Id).Finish();
    doc.SetFlag(dfSectionBoundsDirty, true);
    doc.ResetPagination();
    Show();
    ASSERT_NE(doc.SectionAt(1), doc.SectionOfParagraph(1));
    doc.SetCursorPos(1, 0, 0, TDoc::scRemoveSelection);
    horizontal.UpdateFromDocument();
    EXPECT_EQ(horizontal.State.SectionFormat.ColumnCount, 2);
    EXPECT_EQ(horizontal.State.ColumnIndex, 0);
    doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
    horizontal.UpdateFromDocument();
    EXPECT_EQ(horizontal.State.SectionFormat.ColumnCount, 1);
    EXPECT_EQ(horizontal.State.ColumnIndex, -1);
}

TEST_F(RulerColumnTest, AGapMoveCommitsTheSectionsColumnsAsOneStep)
{
    TwoColumns(false);
    const size_t steps = Steps();
    const int32_t grip = horizontal.TextArea.Left + (4320 + 360) / 15;
    Drag(horizontal, { grip, Middle() }, { { grip + 48, Middle() } });
    EXPECT_EQ(hostH.Hints.back().Text, Inches(5040) + u"     " + Inches(3600));
    EXPECT_TRUE(hostH.Hints.back().Centred);
    // The gap's edges follow as thin guides beside the main one.
    EXPECT_EQ(hostH.Guides.size(), 3u);
    Release(horizontal, { grip + 48, Middle() });
    const TSectionFormat& format = doc.Sections.back()->Format;
    EXPECT_EQ(format.Columns[0].Width, 5040);
    EXPECT_EQ(format.Columns[1].Width, 3600);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_TRUE(hostH.Guides.empty());
    doc.Undo(true);
    EXPECT_EQ(doc.Sections.back()->Format.Columns[0].Width, 4320);
}

} // namespace
