#pragma once

#include <cstdint>

// The numbers of the commands that code below the command manager runs or names.

// The Edit commands the clipboard requests run.
inline constexpr int32_t cmEditCut = 3420;
inline constexpr int32_t cmEditCopy = 3340;
inline constexpr int32_t cmEditPaste = 3360;
// Puts the clip the clip library has chosen (or dragged) in at the caret.
inline constexpr int32_t cmInsertClip = 5200;
inline constexpr int32_t cmEditClear = 3200;
// Shows or hides the special symbols (paragraph ends, tabs, spaces and other marks).
inline constexpr int32_t cmSpecialSymbols = 6000;
// View commands that header and footer editing runs.
inline constexpr int32_t cmPrintPreview = 290;
inline constexpr int32_t cmHeaderFooter = 7200;
inline constexpr int32_t cmSameAsPrevious = 7340;
inline constexpr int32_t cmSwitchHeaderFooter = 7350;
inline constexpr int32_t cmHideShowWhiteSpace = 8110;
