#pragma once

#include "platform/Region.h"

#include <cstdint>
#include <vector>

// Where a child of the main window's frame stands.
enum class TFrameAlign : uint8_t
{
    None, // placed by its owner, over the others (the auto-hidden toolbar band)
    Top,
    Bottom,
    Left,
    Right,
    Client, // takes what the aligned children leave
};

// One child of the frame: its alignment and the size it asks for across the edge it
// stands at (height for top and bottom, width for left and right).
struct TFrameChild
{
    TFrameAlign Align { TFrameAlign::None };
    int32_t Extent { 0 };
    bool Visible { true };
};

// The rectangles of the children, in their order: each top, bottom, left or right child
// takes its extent from the room the earlier ones left, at its edge and across the whole
// remaining width or height; client children share what is left over all of them. A
// hidden child, an unaligned one and every child when the room is gone get an empty
// rectangle (unaligned children keep their own geometry).
std::vector<TPixelRect> ArrangeFrame(const TPixelRect& client,
                                     const std::vector<TFrameChild>& children);
