#pragma once

#include <cstdint>
#include <string>

// The modes of EditIndexEntry.
inline constexpr int32_t IndexEntryModeMark = 0;
inline constexpr int32_t IndexEntryModeModify = 1;

// "Mark Index Entry" (mode 0) or "Modify Index Entry" (mode 1) on an XE instruction,
// which it replaces by the one the dialog builds unless cancelled. Answers
// TFieldDialogServices::IndexEntryCancelled, IndexEntryMark (Mark or OK) or
// IndexEntryMarkAll.
int32_t EditIndexEntry(std::u16string& instruction, int32_t mode);
