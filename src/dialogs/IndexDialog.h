#pragma once

#include <string>

// The "Index" dialog on an INDEX instruction; columns are offered when allowed. True on
// OK with the new instruction.
// Stand-in until the dialog is built: cancelled.
bool EditIndexField(std::u16string& instruction, bool columnsAllowed);
