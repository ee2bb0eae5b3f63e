#pragma once

#include <cstdint>

// What a scroll bar is asked to do by its arrows, its track, its thumb and the keys.
enum class TScrollRequest
{
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbPosition, // the thumb was dropped at the tracking position
    ThumbTrack,    // the thumb is being dragged to the tracking position
    Top,
    Bottom,
    EndScroll,
};

// A scroll bar's range and steps. The position may reach Max (Bottom goes there), while
// the thumb and the wheel stop at Max - PageSize + 1, where the last page is in view.
struct TScrollRange
{
    int32_t Min { 0 };
    int32_t Max { 100 };
    int32_t SmallChange { 1 };
    int32_t LargeChange { 1 };
    int32_t PageSize { 18 };
};

// The last position the thumb can reach: Max - PageSize + 1, never below Min nor above
// Max (a page of 0 or less counts as 1).
int32_t ThumbMaximum(const TScrollRange& range);

// The position a request leads to from the position, clamped to Min..Max. The tracking
// position is the one of the dragged thumb, used by ThumbPosition and ThumbTrack.
int32_t ScrollRequestPosition(const TScrollRange& range, int32_t position, TScrollRequest request,
                              int32_t trackPosition = 0);

// The position after the wheel has turned by whole notches (positive: upward), each of
// lines small changes; every line step stops at ThumbMaximum. A page-wise wheel
// (lines < 1) scrolls nothing.
int32_t WheelScrollPosition(const TScrollRange& range, int32_t position, int32_t notches,
                            int32_t lines);
