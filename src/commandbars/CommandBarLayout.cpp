/*
 * Lays out one bar by walking its command list from Start. Each entry is placed left to right in a
 * row, and the walk wraps to the next row when an entry does not fit, until the list ends or
 * MaximumRows is used up. MeasureEntry gives the room of each entry and Fits decides whether it
 * goes in. The result holds the placed controls, whether the end was reached, where an expandable
 * bar's overflow begins, and the rows used, which CommandBarHeight turns into pixels.
 */
#include "commandbars/CommandBarLayout.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t FirstColumn = 1; // the x of a row's first entry (after the border)
// Marks a bar whose height follows the rows it used.
constexpr int32_t UnlimitedRowCount = std::numeric_limits<int32_t>::max();

struct TEntrySize
{
    TBarControlKind Kind;
    int32_t Width; // the room the entry takes in the row, gaps included
    bool DropDown;
};

// Each entry's room includes one gap on both sides. With button 22, gap 2 and drop-down 11, a
// plain button takes 26, a button with a drop-down part 37, and a separator 15. A combo with no
// ComboWidth function takes only its 4 pixels of gaps.
TEntrySize MeasureEntry(const TBarLayoutInput& in, int32_t id)
{
    const TToolbarMetrics& m = in.Metrics;
    const int32_t gaps = 2 * m.ButtonGap;
    if (IsValueComboCommand(id))
        return { TBarControlKind::ValueCombo, (in.ComboWidth ? in.ComboWidth(id) : 0) + gaps,
                 false };
    if (id == cmToolbarSeparator)
        return { TBarControlKind::Separator, m.DropDownWidth + gaps, false };
    const bool dropDown = !in.PaletteMode && in.HasDropDownPart && in.HasDropDownPart(id);
    const TBarControlKind kind =
        id == cmToolbarRowBreak ? TBarControlKind::RowBreak : TBarControlKind::Button;
    return { kind, m.ButtonSize + gaps + (dropDown ? m.DropDownWidth : 0), dropDown };
}

bool Fits(const TBarLayoutInput& in, int32_t id, int32_t x, int32_t w)
{
    // The first entry of a row always fits, even when wider than the bar. A single-row bar that
    // cannot expand and is no overflow bar keeps every entry, and a customizable bar always places
    // a row break. Any other entry must end strictly before Width.
    const bool keepsEverything = !in.CanExpand && !in.IsOverflowBar && in.MaximumRows == 1;
    return x == FirstColumn || x + w < in.Width || keepsEverything ||
           (id == cmToolbarRowBreak && in.Customizable);
}

} // namespace

bool IsValueComboCommand(int32_t command)
{
    return command == vcZoom || command == vcStyle || command == vcOutlineLevel ||
           command == vcFontName || command == vcFontSize;
}

TBarLayout LayOutCommandBar(const TBarLayoutInput& in)
{
    TBarLayout out;
    const TToolbarMetrics& m = in.Metrics;
    // An overflow bar in a horizontal band sits flush under its owner.
    const int32_t firstTop = in.IsOverflowBar && !in.Vertical ? 0 : m.ButtonGap + 1;
    int32_t x = FirstColumn;
    int32_t row = 0;
    bool consumed = false;
    size_t i = in.Start;
    while (true) {
        // Both the end of the list and an EntryEnd marker finish the walk as reaching the end.
        if (i >= in.List.size() || in.List[i] == EntryEnd) {
            out.ReachedEnd = true;
            break;
        }
        const int32_t id = in.List[i];
        // An explicit new row is taken without checking MaximumRows.
        if (id == EntryNewRow) {
            x = FirstColumn;
            ++row;
            consumed = true;
            ++i;
            continue;
        }
        const TEntrySize size = MeasureEntry(in, id);
        if (Fits(in, id, x, size.Width)) {
            if (id != EntryEmptyPlace) {
                // A row's top is firstTop + row × (ButtonSize + ButtonGap): with firstTop 3,
                // button 22 and gap 2, row 2 sits at 51.
                const int32_t top = firstTop + row * (m.ButtonSize + m.ButtonGap);
                const int32_t width =
                    size.Width - 2 * m.ButtonGap - (size.DropDown ? m.DropDownWidth : 0);
                out.Controls.push_back(
                    { size.Kind, id, i, x + m.ButtonGap, top, width, size.DropDown });
            }
            // Advancing by the room minus one gap makes neighbours share the gap between them:
            // with gap 2, a 26-wide button at x 1 spans 3 to 25, and the next control starts at
            // 27.
            x += size.Width - m.ButtonGap;
            consumed = true;
            ++i;
            if (id != cmToolbarRowBreak)
                continue;
            // a row break ends its row once placed
        }
        // An entry that did not fit is tried again at the start of the next row. When no rows
        // remain, an expandable bar records it as the first entry of its overflow list.
        if (row + 1 < in.MaximumRows) {
            x = FirstColumn;
            ++row;
            continue; // the same entry again, unless the row break was placed
        }
        if (in.CanExpand)
            out.OverflowStart = i;
        break;
    }
    // With nothing consumed the count is row itself, 0 for an empty list. Otherwise the current
    // row counts too, even one left empty by a trailing EntryNewRow.
    out.RowCount = consumed ? row + 1 : row;
    return out;
}

int32_t CommandBarHeight(const TToolbarMetrics& m, bool isOverflowBar, bool vertical,
                         int32_t maximumRows, int32_t rowCount)
{
    // Worked example: gap 2, button 22, two rows with a top margin give 3 + 48 + 1 = 52. An
    // overflow bar in a top band, or one with no rows, has no top margin, so with no rows it is 0
    // high.
    const int32_t rows = isOverflowBar || maximumRows == UnlimitedRowCount ? rowCount : maximumRows;
    const bool topMargin = !isOverflowBar || (vertical && rows > 0);
    return (topMargin ? m.ButtonGap + 1 : 0) + rows * (m.ButtonSize + m.ButtonGap) +
           (rows > 0 ? 1 : 0);
}
