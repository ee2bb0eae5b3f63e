#pragma once

#include <cstdint>

// The undo-name indexes a step can carry, one per entry of UndoNames.def. Unscoped, so
// that a step's uint8_t UndoName takes one directly.
enum TUndoName : uint8_t
{
#define UNDO_NAME(index, name, text) un##name = index,
#include "model/UndoNames.def"
#undef UNDO_NAME
};

// Number of undo names; indexes run from 0 to UndoNameCount - 1.
inline constexpr int32_t UndoNameCount = 0
#define UNDO_NAME(index, name, text) +1
#include "model/UndoNames.def"
#undef UNDO_NAME
    ;

// The value of TDoc::UndoNameOverride when the next dispatched step keeps its own name;
// outside the table, so it never names a step.
inline constexpr uint8_t NoUndoNameOverride = 255;

// The display name of an undo-name index, for the Undo and Redo captions and hints and
// the progress texts; "operation" for an index outside the table.
const char* UndoName(int32_t index);
