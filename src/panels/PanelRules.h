#pragma once

#include <cstdint>
#include <string_view>

// Rules the Control Board's pages share.

// The first visible row that brings the row into view: unchanged when the row shows
// already, the row itself when it lies above, else the row shown last. A list lower
// than one row still shows one.
int32_t FirstRowShowing(int32_t row, int32_t firstVisibleRow, int32_t visibleRows);

// At most maxUnits UTF-16 units of the text, never half of a surrogate pair.
std::u16string_view CutOnWholeCharacters(std::u16string_view text, size_t maxUnits);

// What decides whether hovering over an item may preview it in the document.
struct THoverPreviewState
{
    bool PreviewsOn { false }; // "ControlBoardPreviews"
    bool MouseCaptured { false };
    bool ApplicationActive { false };
    bool ControlEnabled { false };
    // A header or footer is being edited, and the page does not preview then.
    bool BlockedByHeaderFooter { false };
};
bool MayPreviewOnHover(const THoverPreviewState& state);
