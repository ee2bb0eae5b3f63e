/*
 * Finds where a drag over a customized toolbar would drop, using only rectangles and a geometry
 * record, and edits the toolbar command lists. FindDropPlace picks the button row under the point,
 * finds the nearest control centred in that row, and places the drop before or after it; the end
 * of a main bar maps to its first overflowed entry. The list edits count a place in the list as it
 * was before any entry is taken out. The settings wrappers create a toolbar's list from its
 * defaults on first use and mark the settings customized when they change it.
 */
#include "commandbars/CommandBarDropPlace.h"

#include "commandbars/ToolbarSettings.h"

#include <algorithm>
#include <limits>

namespace {

struct TRow
{
    int32_t Top { 0 };
    int32_t Bottom { 0 };
};

TRow RowAt(int32_t y, const TDropBarGeometry& bar)
{
    // With Gap 2 and ButtonSize 22 the pitch is 24: y 30 gives row (30 - 2) / 24 = 1, top 26 and
    // bottom 48; y in the top gap truncates to row 0, and the clamp keeps every y in a real row.
    const int32_t pitch = std::max(1, bar.ButtonSize + bar.Gap);
    const int32_t lastRow = std::max(1, bar.RowCount) - 1;
    const int32_t row = std::clamp((y - bar.Gap) / pitch, 0, lastRow);
    const int32_t top = bar.Gap + row * pitch;
    return { top, top + bar.ButtonSize };
}

TPixelRect DropRect(const TDropControl& control, const TDropBarGeometry& bar)
{
    TPixelRect rect = control.Rect;
    // The drop-down part is left out of the control list, so its width is added to its button
    // instead.
    if (control.HasDropDown)
        rect.Right += bar.DropDownWidth;
    return rect;
}

// Horizontal distance only, with Right exclusive; 0 inside the rectangle.
int32_t Distance(int32_t x, const TPixelRect& rect)
{
    if (x < rect.Left)
        return rect.Left - x;
    if (x >= rect.Right)
        return x - rect.Right;
    return 0;
}

bool IsInRange(int32_t index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

std::vector<int32_t>& ToolbarList(TToolbarSettings& settings, size_t toolbar)
{
    // An empty stored list is filled from the toolbar's defaults, and the returned reference
    // points into the settings.
    auto& stored = settings.CommandLists[toolbar];
    if (!stored)
        stored = settings.ToolbarButtons(toolbar);
    return *stored;
}

} // namespace

std::optional<TDropPlace> FindDropPlace(TPixelPoint point, std::span<const TDropControl> controls,
                                        const TDropBarGeometry& bar)
{
    if (point.X < 0 || point.Y < 0 || point.X >= bar.Width || point.Y >= bar.Height)
        return std::nullopt;
    const TRow row = RowAt(point.Y, bar);
    // With no control in the row, the drop goes to the end of the list, with the mark at the row's
    // left edge.
    TDropPlace place { bar.ListLength, { bar.Gap, row.Top } };

    // Taken from the last control to the first; the first found keeps a tie.
    std::optional<size_t> nearest;
    int32_t nearestDistance = std::numeric_limits<int32_t>::max();
    for (size_t i = controls.size(); i-- > 0;) {
        const TPixelRect rect = DropRect(controls[i], bar);
        const int32_t centre = (rect.Top + rect.Bottom) / 2;
        // A control belongs to the row that holds its vertical centre.
        if (centre < row.Top || centre >= row.Bottom)
            continue;
        const int32_t distance = Distance(point.X, rect);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    if (nearest) {
        const TPixelRect rect = DropRect(controls[*nearest], bar);
        // The left half of the nearest control drops before it; for a rectangle from 10 to 32, x
        // 20 gives 10 < 12 and drops before, while x 21 gives 11 < 11 and drops after.
        if (point.X - rect.Left < rect.Right - point.X)
            place = { controls[*nearest].ListIndex, { rect.Left - bar.Gap / 2, row.Top } };
        else {
            const size_t next = *nearest + 1;
            // After the control means before the next one in list order, even when that one sits
            // on another row.
            const int32_t index =
                next < controls.size() ? controls[next].ListIndex : bar.ListLength;
            place = { index, { rect.Right + bar.Gap / 2, row.Top } };
        }
    }
    // Also applies when no control was found in the row, since that default is the end place.
    if (place.ListIndex == bar.ListLength && bar.OverflowFirstIndex)
        place.ListIndex = *bar.OverflowFirstIndex;
    return place;
}

bool IsDropAccepted(bool fromPalette, int32_t place, int32_t sourceListIndex)
{
    // With the source at 3, place 3 is before itself and place 4 is after itself; neither changes
    // the order.
    return fromPalette || place < sourceListIndex || place > sourceListIndex + 1;
}

bool InsertCommandAt(std::vector<int32_t>& list, int32_t place, int32_t command)
{
    // A negative place inserts at the front, and a place past the end appends.
    const size_t at = std::min(static_cast<size_t>(std::max(place, 0)), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), command);
    return true;
}

bool MoveCommand(std::vector<int32_t>& list, int32_t from, int32_t place)
{
    if (!IsInRange(from, list.size()) || !IsDropAccepted(false, place, from))
        return false;
    const int32_t command = list[static_cast<size_t>(from)];
    list.erase(list.begin() + from);
    // Once the entry is taken out, places after it shift down by one: in [a, b, c, d], moving 0 to
    // place 3 erases a, inserts at 2 and gives [b, c, a, d].
    return InsertCommandAt(list, place > from ? place - 1 : place, command);
}

bool RemoveCommand(std::vector<int32_t>& list, int32_t index)
{
    if (!IsInRange(index, list.size()))
        return false;
    list.erase(list.begin() + index);
    return true;
}

bool DropCommandOnToolbar(TToolbarSettings& settings, size_t toolbar, int32_t place,
                          int32_t command, int32_t unstoredLength, int32_t minLength)
{
    if (toolbar >= ToolbarCount)
        return false;
    InsertCommandAt(ToolbarList(settings, toolbar), place, command);
    // A stored length of 0 means the toolbar has none, and unstoredLength is compared instead.
    int32_t& length = settings.BarLengths[toolbar];
    if ((length != 0 ? length : unstoredLength) < minLength)
        length = minLength;
    settings.Customized = true;
    return true;
}

bool MoveToolbarCommand(TToolbarSettings& settings, size_t toolbar, int32_t from, int32_t place)
{
    if (toolbar >= ToolbarCount || !MoveCommand(ToolbarList(settings, toolbar), from, place))
        return false;
    settings.Customized = true;
    return true;
}

bool RemoveToolbarCommand(TToolbarSettings& settings, size_t toolbar, int32_t index)
{
    if (toolbar >= ToolbarCount || !RemoveCommand(ToolbarList(settings, toolbar), index))
        return false;
    settings.Customized = true;
    return true;
}

bool DragRemovesSource(TDragEnd end, bool sourceOnPalette, bool cursorOverSourceBars)
{
    return end == TDragEnd::OnNothing && !sourceOnPalette && !cursorOverSourceBars;
}
