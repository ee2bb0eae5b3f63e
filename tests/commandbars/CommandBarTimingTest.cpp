/*
 * Checks StepExpansion, which decides on each timer tick whether a shrunk command bar expands into
 * its overflow window, collapses or stays, and StepRichTooltip. The tests call them at
 * CommandBarTickInterval steps from Start. They keep one TExpansionTimes across calls, where
 * StepExpansion records EnterTime and LeaveTime, and change single fields of the inputs.
 * Expansion, collapse and the tooltip happen only on the first tick strictly after ExpandDelay,
 * CollapseDelay or RichTooltipDelay, never on the tick at exactly the delay.
 */
#include "commandbars/CommandBarTiming.h"

#include <gtest/gtest.h>

namespace {

// Nonzero, because the tests treat a zero LeaveTime or HoverStart as not set. It also keeps the
// helper's 0 result apart from any real tick.
constexpr int64_t Start = 10000;

// Runs ticks every 50 ms from Start while the cursor rests inside the bar; returns the
// tick count at which the bar expanded, or 0.
int64_t ExpandTickWhileResting(TExpansionInputs inputs, int64_t until)
{
    // Fresh times on each call, so EnterTime is first set by the tick at Start.
    TExpansionTimes times;
    inputs.Over = true;
    inputs.InsideShrunkBar = true;
    // Inclusive of until, so a limit equal to an expand tick still finds it.
    for (int64_t now = Start; now <= until; now += CommandBarTickInterval) {
        inputs.Now = now;
        if (StepExpansion(times, inputs) == TExpansionStep::Expand)
            return now;
    }
    return 0;
}

TEST(CommandBarTiming, RestingExactlyTheDelayDoesNotExpandTheNextTickDoes)
{
    TExpansionTimes times;
    TExpansionInputs resting;
    resting.Over = true;
    resting.InsideShrunkBar = true;
    resting.Now = Start;
    // The first resting tick only records the entry time.
    EXPECT_EQ(StepExpansion(times, resting), TExpansionStep::None);
    EXPECT_EQ(times.EnterTime, Start);

    resting.Now = Start + ExpandDelay;
    EXPECT_EQ(StepExpansion(times, resting), TExpansionStep::None);
    resting.Now += CommandBarTickInterval;
    EXPECT_EQ(StepExpansion(times, resting), TExpansionStep::Expand);
}

TEST(CommandBarTiming, NothingExpandsWhileSomethingElseHoldsTheMouse)
{
    struct Case
    {
        const char* name;
        void (*set)(TExpansionInputs&);
    };
    // Each case blocks expansion for the whole 2000 ms, far longer than the resting delay.
    const Case cases[] = {
        { "another bar's menu", [](TExpansionInputs& in) { in.OtherBarMenuActive = true; } },
        // The overflow window would hang over the bar's own open list.
        { "the bar's own drop-down", [](TExpansionInputs& in) { in.OwnMenuActive = true; } },
        { "mouse captured", [](TExpansionInputs& in) { in.MouseCaptured = true; } },
        { "document tracking", [](TExpansionInputs& in) { in.DocumentTracking = true; } },
        { "only on the bar's edge", [](TExpansionInputs& in) { in.InsideShrunkBar = false; } },
    };
    for (const Case& c : cases) {
        TExpansionInputs inputs;
        inputs.Over = true;
        inputs.InsideShrunkBar = true;
        c.set(inputs);
        TExpansionTimes times;
        for (int64_t now = Start; now <= Start + 2000; now += CommandBarTickInterval) {
            inputs.Now = now;
            EXPECT_NE(StepExpansion(times, inputs), TExpansionStep::Expand) << c.name;
        }
    }
    // The same loop with no blocking flag expands on the first tick after the delay, so the
    // failures above come from the flags and not from the timing.
    EXPECT_EQ(ExpandTickWhileResting({}, Start + 2000),
              Start + ExpandDelay + CommandBarTickInterval);
}

TEST(CommandBarTiming, LeavingTheBarCollapsesAfterTheDelayAndReturningKeepsItOpen)
{
    TExpansionTimes times;
    TExpansionInputs away;
    away.Expanded = true;
    away.Now = Start;
    // The first tick away from an expanded bar starts the leave time, and at exactly CollapseDelay
    // it still stays open.
    EXPECT_EQ(StepExpansion(times, away), TExpansionStep::None);
    away.Now = Start + CollapseDelay;
    EXPECT_EQ(StepExpansion(times, away), TExpansionStep::None);

    // Back over the overflow window before the delay ran out: the leave time starts again.
    TExpansionInputs back = away;
    // Over the bar again, LeaveTime is reset to 0, so the next departure starts a new wait.
    back.Over = true;
    EXPECT_EQ(StepExpansion(times, back), TExpansionStep::None);
    EXPECT_EQ(times.LeaveTime, 0);

    // The wait counts from this new leave at Start + 1000, not from Start, so collapse comes only
    // at Start + 1000 + CollapseDelay plus one tick.
    away.Now = Start + 1000;
    EXPECT_EQ(StepExpansion(times, away), TExpansionStep::None);
    away.Now += CollapseDelay;
    EXPECT_EQ(StepExpansion(times, away), TExpansionStep::None);
    away.Now += CommandBarTickInterval;
    EXPECT_EQ(StepExpansion(times, away), TExpansionStep::Collapse);
}

TEST(CommandBarTiming, AnExpandedBarAwayFromTheCursor)
{
    struct Case
    {
        const char* name;
        void (*set)(TExpansionInputs&);
        TExpansionStep expected;
    };
    const Case cases[] = {
        // A combo typed into in the overflow window or a held button keeps it open.
        { "focus in overflow", [](TExpansionInputs& in) { in.FocusInOverflow = true; },
          TExpansionStep::None },
        { "mouse captured", [](TExpansionInputs& in) { in.MouseCaptured = true; },
          TExpansionStep::None },
        // Another bar's menu closes it at once.
        { "other bar's menu", [](TExpansionInputs& in) { in.OtherBarMenuActive = true; },
          TExpansionStep::Collapse },
        { "window hidden", [](TExpansionInputs& in) { in.Available = false; },
          TExpansionStep::Collapse },
    };
    // The first step other than None must come on the very first tick. Cases that expect None must
    // also never start the leave time.
    for (const Case& c : cases) {
        TExpansionTimes times;
        TExpansionInputs inputs;
        inputs.Expanded = true;
        c.set(inputs);
        for (int64_t now = Start; now <= Start + 1000; now += CommandBarTickInterval) {
            inputs.Now = now;
            const TExpansionStep step = StepExpansion(times, inputs);
            if (step != TExpansionStep::None) {
                EXPECT_EQ(step, c.expected) << c.name;
                EXPECT_EQ(now, Start) << c.name;
                break;
            }
        }
        if (c.expected == TExpansionStep::None) {
            EXPECT_EQ(times.LeaveTime, 0) << c.name;
        }
    }
}

TEST(CommandBarTiming, CustomizingHoldsOnlyTheEditedBarOpen)
{
    TExpansionTimes times;
    TExpansionInputs inputs;
    inputs.Customizing = true;
    inputs.SelectedForCustomization = true;
    // Only the bar selected for customizing is held open. An unselected expanded bar collapses at
    // once, and an unexpanded one never expands, even while the cursor rests on it.
    EXPECT_EQ(StepExpansion(times, inputs), TExpansionStep::KeepOpenForCustomizing);

    inputs.SelectedForCustomization = false;
    inputs.Expanded = true;
    EXPECT_EQ(StepExpansion(times, inputs), TExpansionStep::Collapse);
    // Other bars stay as they are, even with the cursor resting on them.
    inputs.Expanded = false;
    inputs.Over = inputs.InsideShrunkBar = true;
    for (int64_t now = Start; now <= Start + 2000; now += CommandBarTickInterval) {
        inputs.Now = now;
        EXPECT_EQ(StepExpansion(times, inputs), TExpansionStep::None);
    }
}

TEST(CommandBarTiming, TheRichTooltipIsDueAfterTheRestAndHidesOffTheControl)
{
    TRichTooltipInputs inputs;
    inputs.HoverStart = Start;
    inputs.CursorOverHoverControl = true;
    // At exactly the delay nothing shows. The next tick shows the tooltip.
    inputs.Now = Start + RichTooltipDelay;
    EXPECT_EQ(StepRichTooltip(inputs), TRichTooltipStep::None);
    inputs.Now += CommandBarTickInterval;
    EXPECT_EQ(StepRichTooltip(inputs), TRichTooltipStep::Show);

    TRichTooltipInputs menu = inputs;
    menu.MenuActive = true;
    // An active menu cancels the hover, while an inactive application or a HoverStart of 0 only
    // holds the tooltip back.
    EXPECT_EQ(StepRichTooltip(menu), TRichTooltipStep::CancelHover);
    TRichTooltipInputs inactive = inputs;
    inactive.ApplicationActive = false;
    EXPECT_EQ(StepRichTooltip(inactive), TRichTooltipStep::None);
    TRichTooltipInputs unarmed = inputs;
    unarmed.HoverStart = 0;
    EXPECT_EQ(StepRichTooltip(unarmed), TRichTooltipStep::None);

    inputs.ShowsForThisBar = true;
    // When it already shows for this bar, nothing is repeated. Leaving the hover control then
    // cancels the hover.
    EXPECT_EQ(StepRichTooltip(inputs), TRichTooltipStep::None);
    inputs.CursorOverHoverControl = false;
    EXPECT_EQ(StepRichTooltip(inputs), TRichTooltipStep::CancelHover);
}

} // namespace
