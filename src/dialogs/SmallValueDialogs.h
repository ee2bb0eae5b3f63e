#pragma once

#include <cstdint>

struct TDocProps;
struct TPageNumbering;

// Five small dialogs that each answer one value: true on OK.
// Stand-ins until the dialogs are built: cancelled.
bool EditDocumentProperties(TDocProps& properties);
bool EditPageNumberFormat(TPageNumbering& numbering);
bool ChoosePasteFormat(int32_t& format);
// True only for OK with a percentage other than 100.
bool AskFontScale(int32_t& percent);
bool ChooseKeyboardLayoutsDialog(int32_t& source, int32_t& target);
