#pragma once

#include <cstdint>

// One turn of the mouse wheel as the window's logic takes it.
struct TWheelInput
{
    // Eighths of a degree, positive when turned away from the user (upward). A notch of a
    // classic wheel is WheelNotch; touchpads and fine wheels send parts of it.
    int32_t Delta { 0 };
    // Shift, Ctrl and the left and right buttons held (the bits of GetAsyncShiftState).
    uint8_t ShiftState { 0 };
    // The pointer's x in the window, which only feeds the entropy pool.
    int32_t X { 0 };
    // The lines a notch scrolls, as the desktop sets it; -1 scrolls by pages.
    int32_t Lines { 3 };
    // The vertical scroll bar's small and large changes, pixels.
    int32_t SmallChange { 16 };
    int32_t LargeChange { 0 };
};

inline constexpr int32_t WheelNotch = 120;

// Which way the pointer lies from the origin of middle-button scrolling: row 0 above, 1
// level with it, 2 below; column 0 left, 1 level, 2 right (always 1 while the view cannot
// scroll sideways). The direction cursors are named "WhlScl" + row + column.
struct TAutoscrollDirection
{
    int32_t Row { 1 };
    int32_t Column { 1 };
    friend bool operator==(const TAutoscrollDirection&, const TAutoscrollDirection&) = default;
};

// Middle-button scrolling: the pointer moves the view only beyond this many pixels from the
// origin on an axis, by this percentage of its distance per tick.
inline constexpr int32_t AutoscrollDeadZone = 16;
inline constexpr int32_t AutoscrollPercent = 5;
// The origin mark: a square image whose top left lies this far up and left of the origin.
inline constexpr int32_t AutoscrollMarkSize = 32;
inline constexpr int32_t AutoscrollMarkOffset = 15;
