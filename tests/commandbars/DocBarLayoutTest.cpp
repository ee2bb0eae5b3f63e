#include "commandbars/DocBarLayout.h"

#include "foundation/Options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const TDocBarMetrics Metrics;

TDocBarLayoutResult Layout(uint8_t align, int32_t width, int32_t height, int32_t count,
                           int32_t rows = 1, int32_t first = 0)
{
    TDocBarLayoutInput input;
    input.Align = align;
    input.Width = width;
    input.Height = height;
    input.Count = count;
    input.Rows = rows;
    input.FirstVisible = first;
    return LayoutDocBar(input, Metrics);
}

std::vector<int32_t> ShownButtons(const TDocBarLayoutResult& layout)
{
    std::vector<int32_t> shown;
    for (size_t i = 0; i < layout.Buttons.size(); ++i)
        if (!layout.Buttons[i].IsEmpty())
            shown.push_back(static_cast<int32_t>(i));
    return shown;
}

// Every character is 7 pixels wide.
int32_t SevenPerCharacter(std::string_view text)
{
    return static_cast<int32_t>(text.size()) * 7;
}

} // namespace

TEST(DocBarLayout, TopAndBottomBarsSizeTheirButtonsBetweenTheLimits)
{
    struct Case
    {
        int32_t Width, Count, Rows;
        int32_t ButtonWidth, Columns, EmptyRows;
        bool Scrolls;
    };
    const Case cases[] {
        { 1000, 3, 1, 160, 3, 0, false },  // wide: the widest buttons
        { 1000, 10, 1, 99, 10, 0, false }, // all fit at 99 pixels
        { 1000, 3, 2, 160, 3, 1, false },  // two rows, three documents: the upper row empty
        { 300, 3, 2, 148, 2, 0, false },   // two per row
        { 1000, 20, 1, 84, 11, 0, true },  // scrolls: (1000 - 68) / 80 columns
        { 1000, 20, 2, 99, 10, 0, false }, // on two rows they fit
        // So many documents that 80-pixel buttons would be fewer than a third: 60 pixels.
        { 400, 20, 1, 66, 5, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Width << " wide, " << c.Count << " documents, " << c.Rows << " rows");
        const TDocBarLayoutResult layout = Layout(daTop, c.Width, 0, c.Count, c.Rows);
        EXPECT_EQ(layout.BarHeight, c.Rows * 26 + 5);
        EXPECT_EQ(layout.ButtonWidth, c.ButtonWidth);
        EXPECT_EQ(layout.Columns, c.Columns);
        EXPECT_EQ(layout.EmptyRows, c.EmptyRows);
        EXPECT_EQ(layout.Scroll[0].Shown, c.Scrolls);
        EXPECT_EQ(layout.Scroll[1].Shown, c.Scrolls);
    }
}

TEST(DocBarLayout, ThreeDocumentsOnTwoRowsFillTheLowerRow)
{
    const TDocBarLayoutResult layout = Layout(daTop, 1000, 0, 3, 2);
    ASSERT_EQ(layout.Buttons.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        const TPixelRect& button = layout.Buttons[static_cast<size_t>(i)];
        EXPECT_EQ(button.Left, 2 + i * 160);
        EXPECT_EQ(button.Top, 26 + 3);
        EXPECT_EQ(button.Height(), 26);
    }
}

TEST(DocBarLayout, ScrollingShowsAPageAndKeepsOneButtonOfThePreviousPage)
{
    // Eleven columns of 84 pixels after the 32-pixel scroll-back button.
    TDocBarLayoutResult layout = Layout(daBottom, 1000, 0, 25);
    EXPECT_EQ(layout.Page, 11);
    EXPECT_EQ(layout.ButtonWidth, 84);
    EXPECT_EQ(ShownButtons(layout).front(), 0);
    EXPECT_EQ(layout.Buttons[0].Left, 32 + 2);
    EXPECT_FALSE(layout.Scroll[0].Enabled);
    EXPECT_TRUE(layout.Scroll[1].Enabled);
    EXPECT_EQ(layout.Scroll[0].Rect.Left, 2);
    EXPECT_EQ(layout.Scroll[1].Rect.Left, 1000 - 2 - 32);
    EXPECT_EQ(layout.Scroll[1].Rect.Height(), 26);

    // Forward by a page less one: button 10 stays in view.
    int32_t first = ScrollDocBar(0, 1, layout.Page, 25);
    EXPECT_EQ(first, 10);
    first = ScrollDocBar(first, 1, layout.Page, 25);
    EXPECT_EQ(first, 14); // clamped: the last page
    layout = Layout(daBottom, 1000, 0, 25, 1, first);
    EXPECT_EQ(ShownButtons(layout),
              (std::vector<int32_t> { 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 }));
    EXPECT_TRUE(layout.Scroll[0].Enabled);
    EXPECT_FALSE(layout.Scroll[1].Enabled);
    EXPECT_EQ(ScrollDocBar(first, 1, layout.Page, 25), 14);
    EXPECT_EQ(ScrollDocBar(first, -1, layout.Page, 25), 4);
    EXPECT_EQ(ScrollDocBar(3, -1, layout.Page, 25), 0);
    // A page of one still moves.
    EXPECT_EQ(ScrollDocBar(2, 1, 1, 5), 3);
}

TEST(DocBarLayout, ScrollingToTheActiveButtonBringsItIntoView)
{
    struct Case
    {
        int32_t First, Active, Expected;
    };
    // Pages of eleven of 25 buttons.
    const Case cases[] { { 0, 3, 0 }, { 0, 12, 2 }, { 10, 4, 4 }, { 0, 24, 14 }, { 20, 24, 14 } };
    for (const Case& c : cases) {
        TDocBarLayoutInput input;
        input.Align = daTop;
        input.Width = 1000;
        input.Count = 25;
        input.FirstVisible = c.First;
        input.ActiveIndex = c.Active;
        input.ScrollToActive = true;
        EXPECT_EQ(LayoutDocBar(input, Metrics).FirstVisible, c.Expected)
            << "first " << c.First << ", active " << c.Active;
    }
}

TEST(DocBarLayout, SideBarsStackButtonsAndScrollWhenTheyDoNotFit)
{
    TDocBarLayoutResult layout = Layout(daLeft, 170, 400, 5);
    EXPECT_FALSE(layout.Scroll[0].Shown);
    ASSERT_EQ(ShownButtons(layout).size(), 5u);
    EXPECT_EQ(layout.Buttons[1].Top, 2 + 26);
    EXPECT_EQ(layout.Buttons[1].Left, 2);
    EXPECT_EQ(layout.Buttons[1].Width(), 170 - 4 - 1); // the left bar's line at its right
    EXPECT_EQ(Layout(daRight, 170, 400, 5).Buttons[1].Width(), 170 - 4);

    // 400 - 69 = 331 = 12 buttons and 19 pixels left over, 9 of them for the back button.
    layout = Layout(daRight, 170, 400, 20);
    EXPECT_EQ(layout.Page, 12);
    EXPECT_EQ(layout.Scroll[0].Rect.Top, 0);
    EXPECT_EQ(layout.Scroll[0].Rect.Height(), 32 + 9);
    EXPECT_EQ(layout.Buttons[0].Top, 32 + 9 + 2);
    EXPECT_EQ(layout.Scroll[1].Rect.Top, 32 + 9 + 2 + 12 * 26);
    EXPECT_EQ(layout.Scroll[1].Rect.Bottom, 400 - 3);
    EXPECT_FALSE(layout.Scroll[0].Enabled);
    EXPECT_TRUE(layout.Scroll[1].Enabled);
}

TEST(DocBarLayout, LowBarsNeverGetNegativeSizes)
{
    for (const uint8_t align : { daLeft, daRight, daTop, daBottom }) {
        for (int32_t height = 0; height <= 70; ++height) {
            for (const int32_t width : { 0, 10, 60, 185 }) {
                SCOPED_TRACE(testing::Message()
                             << "align " << int { align } << ", " << width << " x " << height);
                const TDocBarLayoutResult layout = Layout(align, width, height, 8, 3);
                EXPECT_GE(layout.ButtonWidth, 0);
                EXPECT_GE(layout.Page, 1);
                EXPECT_GE(layout.FirstVisible, 0);
                for (const TPixelRect& button : layout.Buttons) {
                    EXPECT_GE(button.Width(), 0);
                    EXPECT_GE(button.Height(), 0);
                }
                for (const TDocBarScrollPlace& scroll : layout.Scroll) {
                    EXPECT_GE(scroll.Rect.Width(), 0);
                    EXPECT_GE(scroll.Rect.Height(), 0);
                    EXPECT_GE(scroll.Rect.Top, 0);
                }
            }
        }
    }
    // Below 69 pixels a side bar still shows one button between its scroll buttons.
    const TDocBarLayoutResult low = Layout(daLeft, 170, 40, 8);
    EXPECT_EQ(low.Page, 1);
    EXPECT_EQ(low.Scroll[0].Rect.Height(), 32);
}

TEST(DocBarLayout, EmbeddedBarsFillColumnsAndTheOverflowBarAddsMore)
{
    TDocBarLayoutInput input;
    input.Align = daEmbedded;
    input.Width = 244;
    input.Count = 3;
    input.Columns = 2;
    input.ButtonSize = 30;
    input.ButtonGap = 4;
    TDocBarLayoutResult layout = LayoutDocBar(input, Metrics);
    EXPECT_EQ(layout.ButtonWidth, (244 - 8 + 4) / 2);
    EXPECT_EQ(layout.Buttons[1].Left, 120 + 2);
    EXPECT_EQ(layout.Buttons[2].Top, 2 + 34);
    EXPECT_EQ(layout.Buttons[2].Height(), 30);
    EXPECT_TRUE(layout.More.IsEmpty());

    input.IsOverflow = true;
    input.MoreButton = true;
    layout = LayoutDocBar(input, Metrics);
    EXPECT_EQ(layout.Buttons[0].Top, 0); // the band is horizontal
    EXPECT_EQ(layout.More.Top, 2 * 34);
    EXPECT_EQ(layout.More.Width(), 244 - 4);
    EXPECT_EQ(layout.BarHeight, 3 * 34 - 2);
}

TEST(DocBarLayout, TheEmbeddedBarSendsWhatDoesNotFitToTheOverflowWindow)
{
    TEmbeddedDocBarInput input;
    input.BarWidth = 250;
    input.Rows = 2;
    input.ScreenWidth = 1200;
    input.ScreenHeight = 800;
    input.ButtonSize = 30;
    input.ButtonGap = 2;

    input.Count = 4;
    TEmbeddedDocBarSplit split = SplitEmbeddedDocBar(input, Metrics);
    EXPECT_EQ(split.Columns, 2);
    EXPECT_EQ(split.MainCount, 4);
    EXPECT_EQ(split.OverflowCount, 0);

    input.Count = 9;
    split = SplitEmbeddedDocBar(input, Metrics);
    EXPECT_EQ(split.MainCount, 4);
    EXPECT_EQ(split.OverflowCount, 5);
    EXPECT_FALSE(split.MoreButton);

    // Half the screen holds 12 rows of 32 pixels: 24 in the window, the rest behind More.
    input.Count = 40;
    split = SplitEmbeddedDocBar(input, Metrics);
    EXPECT_EQ(split.OverflowCount, 24);
    EXPECT_TRUE(split.MoreButton);

    // Beside the documents the window doubles its width when many remain.
    input.BandVertical = true;
    split = SplitEmbeddedDocBar(input, Metrics);
    EXPECT_EQ(split.OverflowColumns, 4);
    EXPECT_EQ(split.OverflowWidth, 500);
    EXPECT_EQ(split.OverflowCount, 36);
}

TEST(DocBarLayout, CaptionsDropTheFolderAndTheExtensionUnlessAskedFor)
{
    EXPECT_EQ(DocBarCaption("/home/a/Letter.rtf", false), "Letter");
    EXPECT_EQ(DocBarCaption("/home/a/Letter.rtf", true), "Letter.rtf");
    EXPECT_EQ(DocBarCaption("/home/a.b/Notes", false), "Notes");
    EXPECT_EQ(DocBarCaption("/home/a/.profile", false), ".profile");
    EXPECT_EQ(DocBarCaption("Report.final.doc", false), "Report.final");
}

TEST(DocBarLayout, CaptionsAreCutOnlyWhenWiderThanTheButtonLessThirtyFive)
{
    // A 100-pixel button: 65 pixels for a whole caption, 55 for a cut one.
    struct Case
    {
        std::string Caption, Expected;
    };
    const Case cases[] {
        { "abcdefghi", "abcdefghi" },   // 63 pixels
        { "abcdefghij", "abcdefg..." }, // 70 pixels: cut to 7 characters (49 <= 55)
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitDocBarCaption(c.Caption, 100, SevenPerCharacter, Metrics), c.Expected);
    // A cut never splits a character: "é" is two bytes of 7 pixels each here, and 56
    // pixels would end inside it.
    EXPECT_EQ(FitDocBarCaption("abcdefgéhij", 101, SevenPerCharacter, Metrics), "abcdefg...");
    // A button too narrow for any of it keeps just the dots.
    EXPECT_EQ(FitDocBarCaption("abcdefghij", 30, SevenPerCharacter, Metrics), "...");
}

namespace {

// One row of three buttons 100 wide from x 10, 20 pixels high, in a bar from 0,0 to
// 400,30; and a second area below it with one button (the overflow bar).
std::vector<TDocBarDragArea> RowOfThree()
{
    TDocBarDragArea bar { { 0, 0, 400, 30 }, {} };
    for (int32_t i = 0; i < 3; ++i)
        bar.Buttons.push_back({ i, { 10 + 100 * i, 5, 110 + 100 * i, 25 } });
    TDocBarDragArea overflow { { 0, 100, 400, 130 }, { { 3, { 10, 105, 110, 125 } } } };
    return { bar, overflow };
}

} // namespace

TEST(DocBarLayout, DragTargetsFollowTheButtonMiddles)
{
    const std::vector<TDocBarDragArea> areas = RowOfThree();
    struct Case
    {
        int32_t X, Y;
        TDocBarDropKind Kind;
        int32_t Insert;
    };
    const Case cases[] {
        { 20, 10, TDocBarDropKind::Insert, 0 },   // left half of the first
        { 70, 10, TDocBarDropKind::Insert, 1 },   // right half of the first
        { 380, 10, TDocBarDropKind::Insert, 3 },  // after the row's last
        { 150, 1, TDocBarDropKind::Insert, 1 },   // above the buttons: their row
        { 20, 110, TDocBarDropKind::Insert, 3 },  // in the overflow bar
        { 200, 105, TDocBarDropKind::Insert, 4 }, // after the overflow bar's last
        { 200, 35, TDocBarDropKind::None, -1 },   // just outside: nothing
        { 409, 15, TDocBarDropKind::None, -1 },   // 10 pixels out is still near
        { 411, 15, TDocBarDropKind::Remove, -1 }, // beyond that the document closes
        { 200, 60, TDocBarDropKind::Remove, -1 }, // between the bars, far from both
    };
    for (const Case& c : cases) {
        const TDocBarDropTarget target = FindDocBarDropTarget(c.X, c.Y, areas, true, Metrics);
        EXPECT_EQ(target.Kind, c.Kind) << c.X << "," << c.Y;
        EXPECT_EQ(target.InsertIndex, c.Insert) << c.X << "," << c.Y;
    }
    // The mark stands at the left edge of the button it goes before.
    EXPECT_EQ(FindDocBarDropTarget(70, 10, areas, true, Metrics).MarkAt.Left, 110);
}

TEST(DocBarLayout, VerticalDragTargetsFollowTheVerticalMiddles)
{
    TDocBarDragArea bar { { 0, 0, 170, 200 }, {} };
    for (int32_t i = 0; i < 3; ++i)
        bar.Buttons.push_back({ i, { 2, 2 + 26 * i, 168, 28 + 26 * i } });
    const std::vector<TDocBarDragArea> areas { bar };
    EXPECT_EQ(FindDocBarDropTarget(50, 5, areas, false, Metrics).InsertIndex, 0);
    EXPECT_EQ(FindDocBarDropTarget(50, 20, areas, false, Metrics).InsertIndex, 1);
    EXPECT_EQ(FindDocBarDropTarget(50, 150, areas, false, Metrics).InsertIndex, 3);
    EXPECT_EQ(FindDocBarDropTarget(50, 150, areas, false, Metrics).MarkAt.Top, 80);
}

TEST(DocBarLayout, OnlyARealMoveReordersAndLaterPlacesCountOneLess)
{
    TDocBarDropTarget target { TDocBarDropKind::Insert, 0, 0, {} };
    struct Case
    {
        int32_t Source, Insert;
        bool Sorted, Move;
        int32_t Destination;
    };
    const Case cases[] {
        { 1, 1, false, false, 1 }, // its own place
        { 1, 2, false, false, 1 }, // right after itself
        { 1, 0, false, true, 0 },  { 0, 3, false, true, 2 },
        { 2, 0, false, true, 0 },  { 2, 0, true, false, 0 }, // sorted buttons never move
    };
    for (const Case& c : cases) {
        target.InsertIndex = c.Insert;
        EXPECT_EQ(IsDocBarMove(target, c.Source, c.Sorted), c.Move) << c.Source << "->" << c.Insert;
        if (c.Move) {
            EXPECT_EQ(DocBarMoveDestination(c.Source, c.Insert), c.Destination);
        }
    }
    EXPECT_FALSE(IsDocBarMove({ TDocBarDropKind::Remove, -1, -1, {} }, 1, false));
}

TEST(DocBarLayout, TheInsertionMarkIsALineWithCaps)
{
    const auto mark = DocBarInsertionMark({ 110, 5, 110, 31 }, true, false, Metrics);
    EXPECT_EQ(mark[0].Left, 109);
    EXPECT_EQ(mark[0].Width(), 2);
    EXPECT_EQ(mark[0].Height(), 26);
    EXPECT_EQ(mark[1].Width(), 6);
    EXPECT_EQ(mark[1].Height(), 2);
    EXPECT_EQ(mark[2].Bottom, 31);
    // Embedded, the line is 2 pixels shorter at both ends.
    const auto embedded = DocBarInsertionMark({ 110, 5, 110, 31 }, true, true, Metrics);
    EXPECT_EQ(embedded[0].Top, 7);
    EXPECT_EQ(embedded[0].Bottom, 29);
    const auto vertical = DocBarInsertionMark({ 2, 54, 168, 54 }, false, false, Metrics);
    EXPECT_EQ(vertical[0].Height(), 2);
    EXPECT_EQ(vertical[0].Width(), 166);
    EXPECT_EQ(vertical[1].Height(), 6);
}

TEST(DocBarLayout, SizingTheRowsAndTheWidthStaysWithinLimits)
{
    struct Case
    {
        int32_t Distance, Rows;
    };
    const Case cases[] { { -50, 1 }, { 0, 1 },  { 31, 1 }, { 43, 2 },
                         { 57, 2 },  { 83, 3 }, { 500, 5 } };
    for (const Case& c : cases)
        EXPECT_EQ(DocBarRowsForDistance(c.Distance, Metrics), c.Rows) << c.Distance;

    EXPECT_TRUE(IsOnDocBarSizingEdge(daTop, 10, 29, 300, 31, Metrics));
    EXPECT_FALSE(IsOnDocBarSizingEdge(daTop, 10, 1, 300, 31, Metrics));
    EXPECT_TRUE(IsOnDocBarSizingEdge(daBottom, 10, 1, 300, 31, Metrics));
    EXPECT_FALSE(IsOnDocBarSizingEdge(daBottom, 10, 29, 300, 31, Metrics));
    EXPECT_FALSE(IsOnDocBarSizingEdge(daLeft, 10, 1, 300, 31, Metrics));

    EXPECT_EQ(ClampDocBarWidth(10, 1200, Metrics), 60);
    EXPECT_EQ(ClampDocBarWidth(900, 1200, Metrics), 400);
    EXPECT_EQ(ClampDocBarWidth(170, 1200, Metrics), 170);
    EXPECT_EQ(ClampDocBarWidth(170, 90, Metrics), 60); // a tiny screen keeps the minimum
}

TEST(DocBarLayout, TheBarShowsByItsOptionsAndTheWindowsState)
{
    TViewOptions view;
    view.DocBar = 1;
    view.DocBarAlign = daBottom;
    view.Flags |= TViewOptions::vfDocBarHideForOneDoc;
    TDocBarShowInput input { 1, true, false, false };
    EXPECT_FALSE(IsDocBarShown(view, input)); // one document hides it
    input.OpenDocuments = 2;
    EXPECT_TRUE(IsDocBarShown(view, input));
    input.HasActiveDocument = false;
    EXPECT_FALSE(IsDocBarShown(view, input));
    input.HasActiveDocument = true;

    input.FullScreen = true;
    EXPECT_FALSE(IsDocBarShown(view, input));
    view.FullScreenInterface |= TViewOptions::fgDocBar;
    EXPECT_TRUE(IsDocBarShown(view, input));
    input.FullScreen = false;

    // While the toolbars are customized only the embedded bar shows, with one document too.
    input.Customizing = true;
    input.OpenDocuments = 1;
    EXPECT_FALSE(IsDocBarShown(view, input));
    view.DocBarAlign = daEmbedded;
    EXPECT_TRUE(IsDocBarShown(view, input));
    view.Toolbars = 0;
    EXPECT_FALSE(IsDocBarShown(view, input));
    view.Toolbars = 1;
    view.DocBar = 0;
    EXPECT_FALSE(IsDocBarShown(view, input));
}
