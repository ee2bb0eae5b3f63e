#pragma once

#include "platform/Region.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class TToolbarSettings;

// Where a control dragged over a customized toolbar lands, whether that changes anything,
// and the edit of the toolbar's command list a drop, a move or a drag-off makes.

// A control of the bar as the drop search sees it (drop-down parts left out).
struct TDropControl
{
    TPixelRect Rect; // in bar coordinates
    int32_t ListIndex { 0 };
    // The button has a drop-down part to its right, which belongs to its rectangle.
    bool HasDropDown { false };
};

struct TDropBarGeometry
{
    int32_t Width { 0 };
    int32_t Height { 0 };
    int32_t RowCount { 1 };
    int32_t ButtonSize { 0 };
    int32_t Gap { 0 };
    int32_t DropDownWidth { 0 };
    // The length of the bar's whole command list (the end place).
    int32_t ListLength { 0 };
    // The list index of the overflow bar's first control, when it has any.
    std::optional<int32_t> OverflowFirstIndex;
};

struct TDropPlace
{
    // The list entry the dropped command goes before; ListLength for the end.
    int32_t ListIndex { 0 };
    // Where the 2-pixel mark goes: its centre x and the row's top.
    TPixelPoint Mark;

    friend bool operator==(const TDropPlace&, const TDropPlace&) = default;
};

// The drop place for a point in bar coordinates; none outside the bar. controls are in
// the bar's order.
std::optional<TDropPlace> FindDropPlace(TPixelPoint point, std::span<const TDropControl> controls,
                                        const TDropBarGeometry& bar);

// A drop from the command list is always taken; a move only when it changes the order.
bool IsDropAccepted(bool fromPalette, int32_t place, int32_t sourceListIndex);

// The command list edits; each returns whether the list changed.
// Inserts the command before the place (appends at or past the end).
bool InsertCommandAt(std::vector<int32_t>& list, int32_t place, int32_t command);
// Moves the entry at from to the place (the place counted before the entry is taken out).
bool MoveCommand(std::vector<int32_t>& list, int32_t from, int32_t place);
bool RemoveCommand(std::vector<int32_t>& list, int32_t index);

// The same on the toolbar's list in the settings, created from its defaults when absent;
// a change marks the settings customized.
// A command from the dialog's list: stored length below minLength (unstoredLength counts
// for a toolbar without one) is raised to minLength.
bool DropCommandOnToolbar(TToolbarSettings& settings, size_t toolbar, int32_t place,
                          int32_t command, int32_t unstoredLength, int32_t minLength);
bool MoveToolbarCommand(TToolbarSettings& settings, size_t toolbar, int32_t from, int32_t place);
bool RemoveToolbarCommand(TToolbarSettings& settings, size_t toolbar, int32_t index);

// How a drag of a toolbar's control ended.
enum class TDragEnd : uint8_t
{
    Dropped,   // on a bar that took it
    OnNothing, // released where nothing takes it
    Cancelled, // Esc
};

// Whether a drag that ended so removes its source: released on nothing (not Esc), the
// source is not on the dialog's own list, and the cursor left the source's bar (and its
// overflow or owner bar).
bool DragRemovesSource(TDragEnd end, bool sourceOnPalette, bool cursorOverSourceBars);
