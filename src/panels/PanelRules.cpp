/*
 * Holds the scrolling, text-cutting and hover-preview rules that the Control Board's pages share,
 * each a pure function of its arguments.
 */
#include "panels/PanelRules.h"

#include <algorithm>

// Example: first visible row 10, 5 visible rows, row 17: the row lies below rows 10-14, so the
// result is 13 and rows 13-17 show.
int32_t FirstRowShowing(int32_t row, int32_t firstVisibleRow, int32_t visibleRows)
{
    visibleRows = std::max(visibleRows, 1);
    if (row < firstVisibleRow)
        return row;
    if (row >= firstVisibleRow + visibleRows)
        return row - visibleRows + 1;
    return firstVisibleRow;
}

std::u16string_view CutOnWholeCharacters(std::u16string_view text, size_t maxUnits)
{
    if (text.size() <= maxUnits)
        return text;
    // When the cut would end right after a high surrogate, that unit is dropped too. Example:
    // maxUnits 3 with a pair at units 2-3 returns two units.
    size_t length = maxUnits;
    constexpr char16_t FirstHighSurrogate = 0xD800;
    constexpr char16_t LastHighSurrogate = 0xDBFF;
    if (length > 0 && text[length - 1] >= FirstHighSurrogate &&
        text[length - 1] <= LastHighSurrogate)
        --length;
    return text.substr(0, length);
}

bool MayPreviewOnHover(const THoverPreviewState& state)
{
    // All five conditions must hold; any single one failing stops the preview.
    return state.PreviewsOn && !state.MouseCaptured && state.ApplicationActive &&
           state.ControlEnabled && !state.BlockedByHeaderFooter;
}
