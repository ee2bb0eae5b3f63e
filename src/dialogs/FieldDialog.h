#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The "Field" dialog on the active document: a field kind (-1: none preset) and the
// instructions of the fields it edits (one empty instruction for a new field); true on OK
// with the chosen kind and the new instructions.
// Stand-in until the dialog is built: cancelled.
bool EditFieldDialog(int32_t& fieldType, std::vector<std::u16string>& instructions);
