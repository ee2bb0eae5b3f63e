#pragma once

#include "model/DocFormServices.h"

#include <cstdint>

// Bits of the document window's state word (TDocFormCore::Flags). The mouse-tracking
// states are the bits DocFormTrackingStates selects: the engine reads them through
// TDocFormServices::StateBits.
enum TDocFormFlag : uint32_t
{
    dwOffscreenPreview = 0x1,      // drawn off-screen for a preview: no rulers or bars
    dwAutoscrollTimer = 0x2,       // the autoscroll timer runs
    dwPendingDrag = 0x4,           // a text drag may start or runs
    dwDragCopies = 0x8,            // the drag copies instead of moving
    dwOleDragIn = 0x10,            // something is dragged in from another program
    dwSourceDragRuns = 0x20,       // a drag to other programs runs; survives focus loss
    dwDragFeedback = 0x40,         // drag feedback is shown
    dwSelecting = 0x80,            // a mouse selection runs and owns the anchor
    dwShiftExtends = 0x100,        // a Shift+movement key extends the selection
    dwBlockSelecting = 0x200,      // a column block is dragged out
    dwPlainClick = 0x400,          // a click that may still become a drag
    dwResizingObject = 0x800,      // a picture or object is resized
    dwDraggingTable = 0x1000,      // a table border or marker is dragged
    dwCaretAllowed = 0x2000,       // the caret may be shown
    dwCaretShown = 0x4000,         // the caret is shown
    dwDropCaretShown = 0x8000,     // the drop caret of a drag is drawn
    dwIgnoreScrollEvents = 0x10000, // the window moves its scroll bars itself
    dwThumbHintShown = 0x20000,    // the page hint of a thumb drag is up
    dwHandPanning = 0x40000,       // the hand tool drags the view
    dwMiddleAutoscroll = 0x100000, // the middle button scrolls
    dwLinkClickPending = 0x200000, // a click on a link waits for the button's release
    dwCapsLockPressed = 0x400000,  // the next typed character warns of the lock
    dwNumLockPressed = 0x800000,
    dwMenuFromKeyboard = 0x1000000, // the context menu was opened with a key
    dwEscCancelled = 0x2000000,    // the Esc hot key already cancelled the mouse mode
};

// The states that ending a mouse mode (CancelMode) clears.
inline constexpr uint32_t DocFormCancelledStates =
    dwAutoscrollTimer | dwPendingDrag | dwDragCopies | dwOleDragIn | dwSelecting |
    dwBlockSelecting | dwResizingObject | dwDraggingTable | dwHandPanning |
    dwMiddleAutoscroll | dwLinkClickPending;

// The tracking states during which the table zones neither act nor show their cursors.
inline constexpr uint32_t DocFormTableZoneBlockers =
    dwPendingDrag | dwSelecting | dwBlockSelecting | dwResizingObject | dwDraggingTable;

static_assert(DocFormTrackingStates == (dwPendingDrag | dwSelecting | dwBlockSelecting |
                                        dwResizingObject | dwDraggingTable | dwHandPanning |
                                        dwMiddleAutoscroll));
static_assert(DocFormTrackingStatesNarrow == (DocFormTrackingStates & ~(dwSelecting |
                                                                        dwMiddleAutoscroll)));
