#pragma once

#include "docwindow/WheelInput.h"
#include "model/MainFormServices.h"

#include <cstdint>
#include <string_view>

struct TDocHitInfo;

// The cursor the document window shows for the pointer, by name: the program's own
// cursors by their names ("NormCar", "FBrSelLine", "WhlScl02", ...) and the system's as
// "arrow", "SIZENWSE", "SIZENESW", "SIZENS" and "SIZEWE". The widgets turn names into
// cursors.

// What besides the hit decides the cursor of a mouse move.
struct TMouseCursorState
{
    bool CustomisingToolbars { false };
    bool MouseCaptured { false };
    uint32_t Flags { 0 }; // the window's state bits (TDocFormFlag)
    uint8_t Tool { mtNormal };
    uint8_t SelectionUnit { 0 };
    // The character format at the hit's position (the caret's for a caret cursor) is
    // italic.
    bool Italic { false };
    // The hit's position lies in the story being edited.
    bool InEditedStory { false };
    bool HasSelection { false };
    bool CtrlDown { false };
    bool CtrlClickFollowsLinks { false };
    // The point lies in a header or footer area, and headers and footers are edited.
    bool InHeaderFooterArea { false };
    bool EditingHeaderFooter { false };
    bool SpotlightView { false };
    bool WhiteSpaceHidden { false };
    // The middle button's scrolling direction from its origin.
    TAutoscrollDirection Wheel;
};

// The cursor for a move over the hit; empty when the cursor stays as it is.
std::string_view MouseMoveCursor(const TDocHitInfo& hit, const TMouseCursorState& state);
