#include "commands/FrameAlignment.h"

#include <algorithm>

std::vector<TPixelRect> ArrangeFrame(const TPixelRect& client,
                                     const std::vector<TFrameChild>& children)
{
    std::vector<TPixelRect> rects(children.size());
    TPixelRect room = client;
    room.Right = std::max(room.Right, room.Left);
    room.Bottom = std::max(room.Bottom, room.Top);
    // Edge children first, in order, then the client ones get the rest: the order of
    // creation decides which bar stands outside which.
    for (size_t i = 0; i < children.size(); ++i) {
        const TFrameChild& child = children[i];
        if (!child.Visible)
            continue;
        // A child asking for more than there is gets what is left; a negative extent
        // counts as none.
        const int32_t extent = std::max<int32_t>(child.Extent, 0);
        TPixelRect& rect = rects[i];
        switch (child.Align) {
        case TFrameAlign::Top: {
            const int32_t taken = std::min(extent, room.Height());
            rect = { room.Left, room.Top, room.Right, room.Top + taken };
            room.Top += taken;
            break;
        }
        case TFrameAlign::Bottom: {
            const int32_t taken = std::min(extent, room.Height());
            rect = { room.Left, room.Bottom - taken, room.Right, room.Bottom };
            room.Bottom -= taken;
            break;
        }
        case TFrameAlign::Left: {
            const int32_t taken = std::min(extent, room.Width());
            rect = { room.Left, room.Top, room.Left + taken, room.Bottom };
            room.Left += taken;
            break;
        }
        case TFrameAlign::Right: {
            const int32_t taken = std::min(extent, room.Width());
            rect = { room.Right - taken, room.Top, room.Right, room.Bottom };
            room.Right -= taken;
            break;
        }
        case TFrameAlign::None:
        case TFrameAlign::Client:
            break;
        }
    }
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].Visible && children[i].Align == TFrameAlign::Client)
            rects[i] = room;
    }
    return rects;
}
