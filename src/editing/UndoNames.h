#pragma once

#include <cstdint>

// Number of undo names; indexes run from 0 to UndoNameCount - 1.
inline constexpr int32_t UndoNameCount = 67;

// The display name of an undo-name index, for the Undo and Redo captions and hints and
// the progress texts; "operation" for an index outside the table.
const char* UndoName(int32_t index);
