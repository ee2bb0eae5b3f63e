/*
 * Tests the control board's layout helpers: how stored page keys map to page numbers and to sets
 * of hidden pages, and what the page table gives in buttons and toolbars. They also cover the
 * board's width limits, the split of page buttons into balanced and centred rows, where bevels,
 * buttons, container and toolbar go, and when the board is shown. Page bar rows are checked
 * against the real command bar layout, so ArrangePageBarRows and LayOutCommandBar must agree on
 * where rows break.
 */
#include "panels/ControlBoardLayout.h"

#include "commandbars/CommandBarLayout.h"
#include "commandbars/ToolbarMetrics.h"

#include <climits>
#include <cstdlib>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Button size and gap used throughout. With these values the bar is 228 pixels wide, as checked
// below.
constexpr int32_t Size = 30;
constexpr int32_t Gap = 2;
constexpr int32_t BarWidth = ControlBoardBarWidth(Size, Gap);

// The page bar as the command bar lays it out when built with the width the rows ask for.
std::vector<TPlacedControl> LaidOutPageBar(const std::vector<int32_t>& commands,
                                           int32_t buildWidth)
{
    TBarLayoutInput input;
    input.List = commands;
    input.Width = buildWidth;
    // No row limit, so the width alone decides where the command bar breaks its rows.
    input.MaximumRows = std::numeric_limits<int32_t>::max();
    input.Metrics.ButtonSize = Size;
    input.Metrics.ButtonGap = Gap;
    return LayOutCommandBar(input).Controls;
}

// Buttons per row, by the rows' tops.
std::map<int32_t, int32_t> ButtonsPerRow(const std::vector<TPlacedControl>& controls)
{
    std::map<int32_t, int32_t> rows;
    for (const TPlacedControl& control : controls)
        ++rows[control.Top];
    return rows;
}

// Bit n is set for page n, the form of the page sets the functions take.
uint32_t Hidden(std::initializer_list<int32_t> pages)
{
    uint32_t set = 0;
    for (const int32_t page : pages)
        set |= 1u << page;
    return set;
}

} // namespace

TEST(ControlBoardLayout, StoredKeysNameThePagesTheirOwnWay)
{
    struct Case
    {
        int32_t Key;
        uint8_t Page;
    };
    const Case cases[] = {
        { 0, bpHeadings },      { 1, bpBookmarks },         { 2, bpSections },
        { 3, bpStyles },        { 4, bpLists },             { 5, bpFormatPalette },
        { 6, bpClipLibrary },   { 7, bpIndex },             { 8, bpSelection },
        { 9, bpRevealFormatting }, { 10, NoControlBoardPage }, { -1, NoControlBoardPage },
    };
    // Keys outside 0 to 9 give NoControlBoardPage. The loop after this checks that
    // ControlBoardPageKeys is the exact inverse for every page.
    for (const Case& c : cases)
        EXPECT_EQ(ControlBoardPageFromKey(c.Key), c.Page) << "key " << c.Key;
    // Saving with the Index page current writes its key.
    EXPECT_EQ(ControlBoardPageKeys[bpIndex], 7);
    for (int32_t page = 0; page < BoardPageCount; ++page)
        EXPECT_EQ(ControlBoardPageFromKey(ControlBoardPageKeys[static_cast<size_t>(page)]), page);
}

TEST(ControlBoardLayout, HiddenSetsConvertBetweenKeysAndPages)
{
    // Key 9 is the Reveal formatting page.
    EXPECT_EQ(ControlBoardPagesFromKeys(512), Hidden({ bpRevealFormatting }));
    // The Index and Sections pages give key bits 7 and 2, whatever their page numbers are.
    EXPECT_EQ(ControlBoardKeysFromPages(Hidden({ bpIndex, bpSections })), (1u << 7) | (1u << 2));
    // Keys no page has are dropped.
    EXPECT_EQ(ControlBoardPagesFromKeys((1u << 10) | (1u << 15) | (1u << 20)), 0u);
    // All 1024 sets of keys 0 to 9 survive the round trip, so keys and pages correspond one to
    // one.
    for (uint32_t keys = 0; keys < 1024; ++keys)
        ASSERT_EQ(ControlBoardKeysFromPages(ControlBoardPagesFromKeys(keys)), keys) << keys;
}

TEST(ControlBoardLayout, PageTableGivesButtonsAndToolbars)
{
    EXPECT_EQ(BarWidth, 228);
    EXPECT_STREQ(BoardPages()[bpRevealFormatting].Name, "Reveal formatting");
    EXPECT_EQ(PageToolbarCommands(bpSections),
              (std::vector<int32_t> { 15670, 15664, 15662, 15663, 15661 }));
    EXPECT_EQ(PageToolbarCommands(bpClipLibrary).size(), 7u);
    // Page numbers out of range give an empty toolbar.
    EXPECT_TRUE(PageToolbarCommands(BoardPageCount).empty());
    EXPECT_TRUE(PageToolbarCommands(-1).empty());

    // Two hidden pages leave eight of the ten buttons. 150236 is missing, and PageOfButtonCommand
    // confirms it belongs to Reveal formatting.
    const std::vector<int32_t> bar = PageBarCommands(Hidden({ bpHeadings, bpRevealFormatting }));
    EXPECT_EQ(bar, (std::vector<int32_t> { 150231, 150232, 150233, 150234, 150235, 150237, 150238,
                                           150239 }));
    EXPECT_EQ(PageOfButtonCommand(150236), bpRevealFormatting);
    // Numbers outside the range of page buttons map to -1.
    EXPECT_EQ(PageOfButtonCommand(150240), -1);
    EXPECT_EQ(PageOfButtonCommand(6476), -1);
    EXPECT_EQ(FirstShownPage(Hidden({ bpHeadings, bpBookmarks })), bpIndex);
    EXPECT_EQ(FirstShownPage(TViewOptions::AllControlBoardPages), 0);
}

TEST(ControlBoardLayout, WidthIsTheBarWidthAndTheExtraButNeverOverHalfTheScreen)
{
    // The board is the bar width plus the extra, at most half the screen. A 400-pixel screen caps
    // it at 200, INT32_MAX gives 960, and a negative extra counts as none.
    EXPECT_EQ(ControlBoardWidth(1920, 0, BarWidth), BarWidth);
    EXPECT_EQ(ControlBoardWidth(1920, 40, BarWidth), BarWidth + 40);
    EXPECT_EQ(ControlBoardWidth(400, 40, BarWidth), 200);
    EXPECT_EQ(ControlBoardWidth(1920, INT32_MAX, BarWidth), 960);
    EXPECT_EQ(ControlBoardWidth(1920, -5, BarWidth), BarWidth);

    const TBoardWidthBounds wide = ControlBoardWidthBounds(1920, BarWidth);
    EXPECT_EQ(wide.Minimum, BarWidth);
    EXPECT_EQ(wide.Maximum, 960);
    // A screen too small for the bar: half of it wins.
    const TBoardWidthBounds tiny = ControlBoardWidthBounds(300, BarWidth);
    EXPECT_EQ(tiny.Minimum, 150);
    EXPECT_EQ(tiny.Maximum, 150);
}

TEST(ControlBoardLayout, PageBarRowsAreBalancedWithAtLeastOneButtonEach)
{
    struct Case
    {
        int32_t BoardWidth;
        int32_t Buttons;
        int32_t PerRow;
        int32_t Rows;
    };
    const Case cases[] = {
        { BarWidth, 10, 5, 2 },
        // Room for five in a row: eight pages make two rows of four.
        { 170, 8, 4, 2 },
        { 170, 7, 4, 2 },
        { 1000, 10, 10, 1 },
        { 100, 10, 3, 4 },
        // A tiny screen leaves less than a button: one per row, never a division by 0.
        { 20, 10, 1, 10 },
        { 0, 3, 1, 3 },
        { -50, 3, 1, 3 },
        { BarWidth, 0, 7, 0 },
    };
    // Trace of the first case: 10 buttons with room for 7 per row need 2 rows, so 5 go in each. A
    // width with room for no button still gets one per row, and no buttons give no rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.BoardWidth << " px, " << c.Buttons << " buttons");
        const TPageBarRows rows = ArrangePageBarRows(c.BoardWidth, c.Buttons, Size, Gap);
        EXPECT_EQ(rows.PerRow, c.PerRow);
        EXPECT_EQ(rows.Rows, c.Rows);
        // The command bar built with that width breaks its rows after PerRow buttons.
        std::vector<int32_t> commands;
        for (int32_t i = 0; i < c.Buttons; ++i)
            commands.push_back(FirstPageButtonCommand + i);
        // BuildWidth is the width to give the command bar so that its own wrapping breaks after
        // PerRow buttons.
        const std::map<int32_t, int32_t> perRow =
            ButtonsPerRow(LaidOutPageBar(commands, rows.BuildWidth));
        EXPECT_EQ(static_cast<int32_t>(perRow.size()), c.Rows);
        // Only the first row is checked, because the last may hold fewer buttons.
        if (!perRow.empty()) {
            EXPECT_EQ(perRow.begin()->second, c.PerRow);
        }
    }
}

TEST(ControlBoardLayout, EachRowOfButtonsIsCentredInTheBar)
{
    // Seven pages on a board with room for five: a row of four over a row of three.
    const std::vector<int32_t> commands = PageBarCommands(Hidden({ 1, 4, 6 }));
    const TPageBarRows rows = ArrangePageBarRows(170, static_cast<int32_t>(commands.size()), Size,
                                                 Gap);
    const std::vector<TPlacedControl> controls = LaidOutPageBar(commands, rows.BuildWidth);
    std::vector<TBarButtonPlace> places;
    for (const TPlacedControl& control : controls)
        places.push_back({ control.Left, control.Top, control.Width });
    const int32_t barWidth = 168;
    const std::vector<int32_t> lefts = CentredButtonLefts(places, barWidth);
    ASSERT_EQ(lefts.size(), places.size());
    std::map<int32_t, std::pair<int32_t, int32_t>> extents;
    for (size_t i = 0; i < places.size(); ++i) {
        // For each row's top, extents holds the left of its first button and the right edge of its
        // last. try_emplace keeps the first left it sees, and the max moves the right edge on.
        auto [row, added] = extents.try_emplace(places[i].Top, lefts[i], lefts[i] + Size);
        row->second.second = std::max(row->second.second, lefts[i] + Size);
        // The buttons keep their spacing.
        if (!added) {
            // lefts[i - 1] exists here, because a row already present means an earlier button.
            EXPECT_EQ(lefts[i] - lefts[i - 1], places[i].Left - places[i - 1].Left);
        }
    }
    ASSERT_EQ(extents.size(), 2u);
    for (const auto& [top, extent] : extents) {
        const int32_t leftMargin = extent.first;
        const int32_t rightMargin = barWidth - extent.second;
        // Odd leftover space may put one pixel more on one side.
        EXPECT_LE(std::abs(leftMargin - rightMargin), 1) << "row at " << top;
    }
    // The top row holds four buttons: (168 - 120 - 6) / 2 = 21.
    EXPECT_EQ(extents.begin()->second.first, (168 - 4 * Size - 3 * Gap) / 2);
}

TEST(ControlBoardLayout, LayoutPlacesBevelsButtonsContainersAndToolbar)
{
    TBoardLayoutInput in;
    in.Width = BarWidth + 40;
    in.Height = 600;
    in.ButtonSize = Size;
    in.Gap = Gap;
    in.PageBarBottom = 100;
    in.CloseButtonWidth = 16;
    in.SettingsButtonWidth = 18;
    in.ButtonMargin = 4;
    const TBoardLayout layout = LayOutControlBoard(in);
    EXPECT_EQ(layout.ExtraWidth, 40);
    // Bevels are 2 pixels high and reach one pixel past each side of the board.
    EXPECT_EQ(layout.Bevels[0], (TPixelRect { -1, 0, in.Width + 1, 2 }));
    // The close button sits one margin in from the right edge and one margin down, and the
    // settings button sits one margin to its left.
    EXPECT_EQ(layout.CloseButton.X, in.Width - 16 - 4);
    EXPECT_EQ(layout.CloseButton.Y, 4);
    EXPECT_EQ(layout.SettingsButton.X, layout.CloseButton.X - 18 - 4);
    // The second bevel starts 2 pixels below PageBarBottom.
    EXPECT_EQ(layout.Bevels[1], (TPixelRect { -1, 102, in.Width + 1, 104 }));
    // The container runs from 5 in to 3 short of the right edge, and from below the second bevel
    // to 6 above the 34-pixel toolbar area: 600 - 34 - 6 = 560.
    EXPECT_EQ(layout.Container, (TPixelRect { 5, 106, in.Width - 3, 600 - 34 - 6 }));
    EXPECT_EQ(layout.ToolbarTop, 600 - 34 - 2);
    EXPECT_EQ(layout.Bevels[2].Top, layout.ToolbarTop - 2);

    // A board narrower than the bar has no extra width, not a negative one.
    in.Width = BarWidth - 10;
    EXPECT_EQ(LayOutControlBoard(in).ExtraWidth, 0);
}

TEST(ControlBoardLayout, AVeryLowOrNarrowBoardGetsNoNegativeRectangles)
{
    // Sizes from just under the bar down to nothing, in both directions.
    for (const auto& [width, height] : { std::pair { 228, 60 }, std::pair { 228, 0 },
                                        std::pair { 2, 600 }, std::pair { 0, 0 } }) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        TBoardLayoutInput in;
        in.Width = width;
        in.Height = height;
        in.ButtonSize = Size;
        in.Gap = Gap;
        in.PageBarBottom = 100;
        const TBoardLayout layout = LayOutControlBoard(in);
        EXPECT_GE(layout.Container.Width(), 0);
        EXPECT_GE(layout.Container.Height(), 0);
        // The toolbar and the third bevel must not start above the container's bottom, even when
        // the height cannot hold them.
        EXPECT_GE(layout.ToolbarTop, layout.Container.Bottom);
        for (const TPixelRect& bevel : layout.Bevels) {
            EXPECT_GT(bevel.Width(), 0);
            EXPECT_EQ(bevel.Height(), 2);
        }
        EXPECT_GE(layout.Bevels[2].Top, layout.Container.Bottom);
    }
}

TEST(ControlBoardLayout, TheBoardShowsOnlyWhereItIsWantedAndHasAPage)
{
    // Default options plus an active document show the board, and each case changes one thing from
    // there.
    TViewOptions view;
    TBoardShowInput input;
    input.HasActiveDocument = true;
    EXPECT_TRUE(IsControlBoardShown(view, input));

    struct Case
    {
        const char* What;
        void (*Change)(TViewOptions&, TBoardShowInput&);
        bool Shown;
    };
    const Case cases[] = {
        { "switched off", [](TViewOptions& v, TBoardShowInput&) { v.ControlBoard = 0; }, false },
        { "no document", [](TViewOptions&, TBoardShowInput& i) { i.HasActiveDocument = false; },
          false },
        { "print preview", [](TViewOptions&, TBoardShowInput& i) { i.PresetView = true; },
          false },
        { "customizing", [](TViewOptions&, TBoardShowInput& i) { i.Customizing = true; },
          false },
        { "full screen", [](TViewOptions&, TBoardShowInput& i) { i.FullScreen = true; }, false },
        { "full screen keeping it",
          [](TViewOptions& v, TBoardShowInput& i) {
              i.FullScreen = true;
              // The full-screen interface flag keeps the board in full screen.
              v.FullScreenInterface |= TViewOptions::fgControlBoard;
          },
          true },
        { "every page hidden",
          [](TViewOptions& v, TBoardShowInput&) {
              v.HiddenControlBoardPages = TViewOptions::AllControlBoardPages;
          },
          false },
        { "all but one hidden",
          [](TViewOptions& v, TBoardShowInput&) {
              // Clearing bit 9 leaves one page shown, which is enough for the board.
              v.HiddenControlBoardPages = TViewOptions::AllControlBoardPages & ~(1u << 9);
          },
          true },
    };
    for (const Case& c : cases) {
        // Each case starts from fresh default options and a copy of the base input, so no change
        // carries over to the next case.
        TViewOptions changedView;
        TBoardShowInput changedInput = input;
        c.Change(changedView, changedInput);
        EXPECT_EQ(IsControlBoardShown(changedView, changedInput), c.Shown) << c.What;
    }
}
