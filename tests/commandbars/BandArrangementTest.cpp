/*
 * Checks ArrangeBand, which lays the visible bars of a command band out along its length, and
 * ScrollBandPosition, which moves the scroll position by one step. Band builds an input where
 * every bar has the same length, the breadth is 100 and the scroll buttons are 24. Mask turns bar
 * indices into the visibility bits, and Shown lists the bars that were placed in index order. The
 * cases cover bars sharing a border pixel, Help (28) and the Document Bar (29) at the band's end,
 * scrolling when the bars overflow, the scroll buttons' places and the grip side.
 */
#include "commandbars/BandArrangement.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Used both as the input's button size and as the expected place of the first scrolled bar.
constexpr int32_t ButtonSize = 24;

// Sets bit j for bar j, so indices must stay below 32.
uint32_t Mask(std::initializer_list<int32_t> bars)
{
    uint32_t mask = 0;
    for (int32_t bar : bars)
        mask |= 1u << bar;
    return mask;
}

// Every one of the bars gets barLength; single tests change Lengths afterwards.
TBandArrangeInput Band(uint32_t visible, int32_t length, int32_t barLength)
{
    TBandArrangeInput in;
    in.VisibleBars = visible;
    in.Lengths.fill(barLength);
    in.BandLength = length;
    in.BandBreadth = 100;
    in.ScrollButtonSize = ButtonSize;
    return in;
}

std::vector<int32_t> Shown(const TBandArrangement& a)
{
    std::vector<int32_t> out;
    for (int32_t j = 0; j < BandBarCount; ++j)
        if (a.Bars[j].Shown)
            out.push_back(j);
    return out;
}

} // namespace

TEST(BandArrangementTest, BarsThatFitShareTheirBorderPixelAndHelpTakesTheRest)
{
    const TBandArrangement a = ArrangeBand(Band(Mask({ 0, 2, 28 }), 1000, 100));
    EXPECT_FALSE(a.Scrolling);
    EXPECT_EQ(Shown(a), (std::vector<int32_t> { 0, 2, 28 }));
    // Each bar starts one pixel before the previous one ends, so the positions step by 99: 0, 99,
    // 198.
    EXPECT_EQ(a.Bars[0].Position, 0);
    EXPECT_EQ(a.Bars[2].Position, 99);
    EXPECT_EQ(a.Bars[28].Position, 198);
    // total = 1 + 3 × 99 = 298; Help grows by the remaining 702 to the band's end.
    EXPECT_EQ(a.HelpExtra, 702);
    // 198 + 100 + 702 = 1000, so the stretched Help bar ends exactly at the band's end.
    EXPECT_EQ(a.Bars[28].Position + a.Bars[28].Length, 1000);
    EXPECT_FALSE(a.Bars[28].GripOnLeft);
}

TEST(BandArrangementTest, TheDocumentBarStaysAtTheBandsEndBehindAStretchedHelpBar)
{
    TBandArrangeInput in = Band(Mask({ 0, 28, 29 }), 1000, 100);
    in.Lengths[29] = 270;
    const TBandArrangement a = ArrangeBand(in);
    EXPECT_EQ(a.Bars[28].Position, 99);
    // The Document Bar starts on Help's last pixel, sharing the border just as the other bars do.
    EXPECT_EQ(a.Bars[29].Position, a.Bars[28].Position + a.Bars[28].Length - 1);
    EXPECT_EQ(a.Bars[29].Position + a.Bars[29].Length, 1000);
}

TEST(BandArrangementTest, ABandNarrowerThanItsScrollButtonsShowsNoBar)
{
    // The two buttons take 48 of the 40 pixels, so scrolling is on but no bar has room.
    TBandArrangeInput in = Band(Mask({ 0, 1, 2 }), 40, 100);
    in.ScrollButtonSize = 24;
    const TBandArrangement a = ArrangeBand(in);
    EXPECT_TRUE(a.Scrolling);
    EXPECT_TRUE(Shown(a).empty());
}

TEST(BandArrangementTest, GripSide)
{
    TBandArrangeInput in = Band(Mask({ 28, 29 }), 1000, 100);
    EXPECT_TRUE(ArrangeBand(in).Bars[29].GripOnLeft) << "the Document Bar stands right of Help";
    // Alone, the Document Bar keeps its grip on the right; a vertical, right-aligned band puts the
    // grip of bar 3 on the left.
    in.VisibleBars = Mask({ 29 });
    EXPECT_FALSE(ArrangeBand(in).Bars[29].GripOnLeft);
    in.Vertical = true;
    in.RightAligned = true;
    EXPECT_TRUE(ArrangeBand(in).Bars[3].GripOnLeft);
}

TEST(BandArrangementTest, ScrollingShowsFromScrollFirstAndEnablesTheButtons)
{
    // Five bars of 100 in 300: avail = 300 − 2 × 24 = 252 holds two bars (199).
    struct TCase
    {
        int32_t ScrollFirst;
        int32_t ExpectedFirst;
        std::vector<int32_t> ExpectedShown;
        bool BackEnabled;
        bool ForwardEnabled;
    };
    // From bar 4 only one bar fills the 252 pixels, and bar 3 fits beside it (1 + 2 × 99 = 199),
    // so the first shown bar moves back to 3.
    const TCase cases[] {
        { 0, 0, { 0, 1 }, false, true },
        { 2, 2, { 2, 3 }, true, true },
        // At the end the earlier bars that still fit come back into view.
        { 4, 3, { 3, 4 }, true, false },
    };
    for (const TCase& c : cases) {
        TBandArrangeInput in = Band(Mask({ 0, 1, 2, 3, 4 }), 300, 100);
        in.ScrollFirst = c.ScrollFirst;
        const TBandArrangement a = ArrangeBand(in);
        ASSERT_TRUE(a.Scrolling);
        EXPECT_EQ(a.ScrollFirst, c.ExpectedFirst) << c.ScrollFirst;
        EXPECT_EQ(Shown(a), c.ExpectedShown) << c.ScrollFirst;
        EXPECT_EQ(a.ScrollButtons[0].Enabled, c.BackEnabled) << c.ScrollFirst;
        EXPECT_EQ(a.ScrollButtons[1].Enabled, c.ForwardEnabled) << c.ScrollFirst;
        // The first shown bar starts right after the back button, and Help gets no extra room
        // while scrolling.
        EXPECT_EQ(a.Bars[c.ExpectedShown[0]].Position, ButtonSize);
        EXPECT_EQ(a.HelpExtra, 0);
    }
}

TEST(BandArrangementTest, SteppingBackEndsAtTheFirstEarlierBarThatDoesNotFit)
{
    // Bar 0 is too long to join bar 4 in the room; the search must end there.
    TBandArrangeInput in = Band(Mask({ 0, 4 }), 300, 100);
    // Bars 0 and 4 together need 1 + 249 + 99 = 349, more than 252, so ScrollFirst stays at 4.
    in.Lengths[0] = 250;
    in.ScrollFirst = 4;
    const TBandArrangement a = ArrangeBand(in);
    EXPECT_TRUE(a.Scrolling);
    EXPECT_EQ(a.ScrollFirst, 4);
    EXPECT_EQ(Shown(a), (std::vector<int32_t> { 4 }));

    // An invisible scroll position moves down to a visible bar.
    in = Band(Mask({ 0, 2, 4 }), 250, 100);
    // 250 − 48 = 202 leaves room for bars 2 and 4 (199), so the hidden position 3 becomes 2.
    in.ScrollFirst = 3;
    const TBandArrangement moved = ArrangeBand(in);
    EXPECT_EQ(moved.ScrollFirst, 2);
    EXPECT_EQ(Shown(moved), (std::vector<int32_t> { 2, 4 }));
}

TEST(BandArrangementTest, ScrollButtonPlaces)
{
    TBandArrangeInput in = Band(Mask({ 0, 1, 2 }), 200, 100);
    in.Inset = 4;
    TBandArrangement a = ArrangeBand(in);
    // Across the breadth the buttons are centred, (100 − 24) / 2 = 38. Along the length they sit
    // inside the inset: back at 4, forward at 200 − 24 − 4 = 172, and the first bar at 28.
    EXPECT_EQ(a.ScrollButtons[0].Left, 4);
    EXPECT_EQ(a.ScrollButtons[0].Top, (100 - ButtonSize) / 2);
    EXPECT_EQ(a.ScrollButtons[1].Left, 200 - ButtonSize - 4);
    EXPECT_EQ(a.Bars[0].Position, 4 + ButtonSize);

    in.Vertical = true;
    in.Inset = 0;
    a = ArrangeBand(in);
    // Vertically, with no inset, the buttons sit one pixel in: at 1 and at 200 − 24 − 1 = 175,
    // with the first bar at 25.
    EXPECT_EQ(a.ScrollButtons[0].Top, 1);
    EXPECT_EQ(a.ScrollButtons[1].Top, 200 - ButtonSize - 1);
    EXPECT_EQ(a.Bars[0].Position, ButtonSize + 1);
}

TEST(BandArrangementTest, OneVisibleBarNeverScrollsAndIsCutToTheRoom)
{
    const TBandArrangement a = ArrangeBand(Band(Mask({ 28 }), 80, 100));
    EXPECT_FALSE(a.Scrolling);
    // A bar of 100 in 80 pixels is cut to 80 and leaves Help nothing extra.
    EXPECT_EQ(a.Bars[28].Length, 80);
    EXPECT_EQ(a.HelpExtra, 0);
}

TEST(BandArrangementTest, ScrollButtonClicks)
{
    const uint32_t visible = Mask({ 0, 5, 6 });
    // Forward from 0 goes to the next visible bar, 5. Back from 5 gives 4 although bar 4 is
    // hidden, and back from 0 stays at 0. Forward from the last visible bar gives 29.
    EXPECT_EQ(ScrollBandPosition(visible, 0, true), 5);
    EXPECT_EQ(ScrollBandPosition(visible, 5, false), 4);
    EXPECT_EQ(ScrollBandPosition(visible, 0, false), 0);
    EXPECT_EQ(ScrollBandPosition(visible, 6, true), 29);
}
