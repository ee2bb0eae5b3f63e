#pragma once

#include "model/TextPosition.h"
#include "platform/Region.h"

#include <cstdint>
#include <optional>

class TCellBox;

// A mouse message of the document window as its logic takes it.
struct TMouseInput
{
    // Client and screen pixels of the pointer.
    TPixelPoint Point;
    TPixelPoint ScreenPoint;
    // Shift, Alt and Ctrl held (skShift, skAlt, skCtrl of model/CaretKeys.h).
    uint8_t Keys { 0 };
    // The left button is held (a move's key state).
    bool LeftButton { false };
    // When the message came, milliseconds (TickCount).
    int64_t Tick { 0 };
};

// What a click leaves for the moves, the double click and the release that follow it.
struct TMouseClick
{
    // The position of the last plain click (unit 0).
    TTextPosition Position { NoParagraph, 0, 0, 0 };
    // The cell of a cell, column or row selection's start (units 5 to 7).
    TCellBox* AnchorCell { nullptr };
    // The screen point of a button-down on the selection: a drag starts only away from it.
    TPixelPoint DownScreenPoint;
    // The client point of a button-down on a hyperlink: the link is followed only when
    // the release comes at the same point.
    TPixelPoint LinkPoint;
    // The last double click's tick and the mouse moves left before it is forgotten; a
    // click within the double-click time after it is a triple click.
    std::optional<int64_t> LastDoubleClick;
    int32_t MovesBeforeForget { 0 };
};

// Mouse moves after a double click that forget it for the triple click.
inline constexpr int32_t TripleClickMoves = 3;

// How a drag of selected text out of the window ended.
enum class TTextDragOutcome : uint8_t
{
    Cancelled, // dropped nowhere, or refused
    Copied,
    Moved, // the target took the text: the source deletes it
};
