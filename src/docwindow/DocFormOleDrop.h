#pragma once

#include "platform/Region.h"

#include <cstdint>

class TClipboardSource;
class TDoc;

// Drags between the document window and other windows and programs, as the window's
// logic sees them: what a drag over the window offers, and what ties a drag out of one
// document window to the drop into another window of this program.

// What a drop does with the dragged data; the source says which it allows.
enum TDropEffect : uint8_t
{
    deNone = 0,
    deCopy = 1,
    deMove = 2,
};

// One event of a drag over the window.
struct TDropInput
{
    // Client and screen pixels of the pointer.
    TPixelPoint Point;
    TPixelPoint ScreenPoint;
    // Shift, Alt and Ctrl held (skShift, skAlt, skCtrl of model/CaretKeys.h).
    uint8_t Keys { 0 };
    // The effects the source allows (TDropEffect bits).
    uint8_t Allowed { deCopy | deMove };
    // The dragged data; the caller keeps it alive for the call.
    const TClipboardSource* Data { nullptr };
    // When the event came, milliseconds (TickCount).
    int64_t Tick { 0 };
};

// What the window remembers of the drag over it between the events.
struct TDropTargetState
{
    // The drag can be dropped here.
    bool Accept { false };
    // The data is a clip of the clip library.
    bool Clip { false };
    // The data holds a list of files.
    bool Files { false };
    uint8_t Allowed { deNone };
};

// The effect a drop with the keys has: a copy with Ctrl alone (without Shift) or when the
// source allows no move, else a move; never one the source does not allow.
uint8_t DropEffectFor(uint8_t keys, uint8_t allowed);

// A document window drags its selection out for the life of the scope: a drop into another
// document of this program knows where the text comes from and records its step here.
class TTextDragSourceScope
{
public:
    explicit TTextDragSourceScope(TDoc& source);
    ~TTextDragSourceScope();
    TTextDragSourceScope(const TTextDragSourceScope&) = delete;
    TTextDragSourceScope& operator=(const TTextDragSourceScope&) = delete;
};

// The document whose window drags text out now; nullptr when none does.
TDoc* TextDragSourceDocument();

// A drop into the target recorded the step with the serial number stamp or later (the
// drag's source must be another document of this program): the step the source's
// deletion links to.
void NoteDropStep(TDoc& target, int32_t stampBefore);

// After the source document gave up the moved text: when the deletion recorded a step
// (its last step is newer than stampBefore) and the drop recorded one in another
// document that is still that document's current step, the two are linked so that undo
// in either reverts both.
void LinkDraggedTextSteps(TDoc& source, int32_t stampBefore);
