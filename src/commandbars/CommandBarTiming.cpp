/*
 * Decides on each timer tick whether a command bar opens or closes its overflow window, and
 * whether the rich tooltip of the hovered control is due. StepExpansion first handles an
 * unavailable bar and customizing, then passes a hovered bar to StepOver and an expanded bar the
 * mouse has left to StepAwayExpanded. These two keep their only state in the caller's
 * TExpansionTimes: the first qualifying tick starts a clock, and a later tick acts once the clock
 * is past its delay.
 */
#include "commandbars/CommandBarTiming.h"

namespace {

TExpansionStep StepOver(TExpansionTimes& times, const TExpansionInputs& inputs)
{
    // Every tick over the bar drops a running collapse countdown, so a later exit starts it
    // afresh.
    times.LeaveTime = 0;
    if (inputs.Expanded || !inputs.InsideShrunkBar)
        return TExpansionStep::None;
    // The rest that opens the bar counts from the moment no menu is open any more.
    if (inputs.OtherBarMenuActive || inputs.OwnMenuActive) {
        times.EnterTime = 0;
        return TExpansionStep::None;
    }
    // The first qualifying tick only starts the clock. With EnterTime 1000 the bar expands from
    // Now 1501 on, because the delay must be strictly exceeded.
    if (times.EnterTime == 0) {
        times.EnterTime = inputs.Now;
        return TExpansionStep::None;
    }
    if (inputs.Now - times.EnterTime <= ExpandDelay)
        return TExpansionStep::None;
    // This is checked after the delay test, so EnterTime stays set and the bar expands on the
    // first tick after the capture or tracking ends.
    if (inputs.MouseCaptured || inputs.DocumentTracking)
        return TExpansionStep::None;
    return TExpansionStep::Expand;
}

TExpansionStep StepAwayExpanded(TExpansionTimes& times, const TExpansionInputs& inputs)
{
    // A combo typed into or a button held down in the overflow window keeps it open.
    if (inputs.MouseCaptured || inputs.FocusInOverflow)
        return TExpansionStep::None;
    // Another bar's menu closes this bar at once, without waiting for CollapseDelay.
    if (inputs.OtherBarMenuActive)
        return TExpansionStep::Collapse;
    if (times.LeaveTime == 0) {
        times.LeaveTime = inputs.Now;
        return TExpansionStep::None;
    }
    if (inputs.Now - times.LeaveTime > CollapseDelay)
        return TExpansionStep::Collapse;
    return TExpansionStep::None;
}

} // namespace

TExpansionStep StepExpansion(TExpansionTimes& times, const TExpansionInputs& inputs)
{
    if (!inputs.Available)
        return TExpansionStep::Collapse;
    if (inputs.Customizing) {
        if (inputs.SelectedForCustomization)
            return TExpansionStep::KeepOpenForCustomizing;
        return inputs.Expanded ? TExpansionStep::Collapse : TExpansionStep::None;
    }
    if (inputs.Over)
        return StepOver(times, inputs);
    if (inputs.Expanded)
        return StepAwayExpanded(times, inputs);
    // Not hovered and not expanded: clearing EnterTime makes a new hover wait the full ExpandDelay
    // again.
    times.EnterTime = 0;
    return TExpansionStep::None;
}

TRichTooltipStep StepRichTooltip(const TRichTooltipInputs& inputs)
{
    const bool due = inputs.HoverStart > 0 && inputs.Now - inputs.HoverStart > RichTooltipDelay &&
                     inputs.ApplicationActive && !inputs.ShowsForThisBar && !inputs.MouseCaptured;
    // Inside a menu the due tooltip is cancelled rather than shown over it.
    if (due)
        return inputs.MenuActive ? TRichTooltipStep::CancelHover : TRichTooltipStep::Show;
    if (inputs.ShowsForThisBar && !inputs.CursorOverHoverControl)
        return TRichTooltipStep::CancelHover;
    return TRichTooltipStep::None;
}

bool ArmsRichTooltip(bool richTooltips, bool mouseCaptured, bool isSeparator, bool customizing)
{
    return richTooltips && !mouseCaptured && (!isSeparator || customizing);
}
