#pragma once

#include <cstdint>

// The timing of a command bar under the mouse: when a bar whose rows do not hold all its
// commands opens its overflow window, when it closes it again, and when the rich tooltip
// of the control under the mouse is due. Every decision is a step function on the bar's
// times and what the caller saw this tick, so that a driven clock can test it.

// Milliseconds.
inline constexpr int64_t CommandBarTickInterval = 50;
// The cursor rests inside the bar for more than this before it expands.
inline constexpr int64_t ExpandDelay = 500;
// The cursor stays outside an expanded bar for more than this before it collapses.
inline constexpr int64_t CollapseDelay = 200;
// The mouse rests on one control for more than this before the rich tooltip shows.
inline constexpr int64_t RichTooltipDelay = 3000;

// The tick counts a bar keeps between ticks; 0 means not started.
struct TExpansionTimes
{
    int64_t EnterTime { 0 };
    int64_t LeaveTime { 0 };
};

// What the bar sees on one tick.
struct TExpansionInputs
{
    int64_t Now { 0 };
    // The bar's window is visible, the main window is enabled (no modal dialog runs) and
    // the application is active.
    bool Available { true };
    bool Customizing { false };
    // While customizing: this is the bar the dialog edits.
    bool SelectedForCustomization { false };
    bool Expanded { false };
    // The cursor is inside the bar, or (expanded) inside its overflow window or the banner
    // serving it, or a menu of this bar is active.
    bool Over { false };
    // The cursor is inside the bar shrunk by the button gap on every side.
    bool InsideShrunkBar { false };
    // A menu is active that does not belong to this bar.
    bool OtherBarMenuActive { false };
    // A menu or a combo's list of this bar (or of its overflow window) is open: the bar
    // does not open its overflow window over it.
    bool OwnMenuActive { false };
    bool MouseCaptured { false };
    // The active document window follows the mouse (a selection or drag is under way).
    bool DocumentTracking { false };
    // The keyboard focus lies inside the overflow window.
    bool FocusInOverflow { false };
};

enum class TExpansionStep : uint8_t
{
    None,
    Expand,
    Collapse,
    // Customizing: the edited bar shows its overflow window and banner whatever the mouse.
    KeepOpenForCustomizing,
};

// One tick of a bar that can expand; updates the times and says what the bar does.
TExpansionStep StepExpansion(TExpansionTimes& times, const TExpansionInputs& inputs);

// What the bar sees about its hovered control on one tick.
struct TRichTooltipInputs
{
    int64_t Now { 0 };
    int64_t HoverStart { 0 }; // 0 = nothing armed
    bool ApplicationActive { true };
    bool ShowsForThisBar { false };
    bool MouseCaptured { false };
    bool MenuActive { false };
    bool CursorOverHoverControl { false };
};

enum class TRichTooltipStep : uint8_t
{
    None,
    Show,
    CancelHover,
};

TRichTooltipStep StepRichTooltip(const TRichTooltipInputs& inputs);

// Whether entering a control arms the rich tooltip: rich tooltips are on, no control has
// the mouse captured, and it is not a separator (separators count while customizing).
bool ArmsRichTooltip(bool richTooltips, bool mouseCaptured, bool isSeparator, bool customizing);
