/*
 * Fits the rows of one table to an available width, and ranks two borders that meet at a cell
 * edge. Fitting runs in a fixed order. First, rows with an unplaced cell are spread into equal
 * cells. Next, unless widths are kept, rows with a relative width are rescaled about the leftmost
 * row edge. Last, every row is stamped with the width it was fitted for. Edge sums run in 64 bits
 * through MulDiv and ClampToInt32, so large offsets do not wrap.
 */
#include "model/TableUtils.h"

#include "foundation/MulDiv.h"
#include "model/EngineUtils.h"
#include "model/TableRow.h"

#include <algorithm>

namespace {

int32_t Sign(int64_t value)
{
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

bool HasUnplacedCell(const TTableRow& row)
{
    const int32_t count = row.CellsInUse();
    for (int32_t i = 0; i < count; ++i) {
        if (row.Cells[static_cast<size_t>(i)].Right == NotSet)
            return true;
    }
    return false;
}

void SpreadCellsEvenly(TTableRow& row, int32_t width)
{
    const int32_t count = row.CellsInUse();
    for (int32_t i = 0; i < count; ++i) {
        // Each right edge takes the cumulative share of the width, so the last cell ends exactly
        // at Left + width. For example, Left 100, width 300 and three cells give edges at 200, 300
        // and 400.
        row.Cells[static_cast<size_t>(i)].Right =
            ClampToInt32(int64_t { row.Left } + MulDiv(width, i + 1, count));
    }
    row.Width = width;
    row.TargetWidth = width;
}

// edge moved so that its distance from origin scales by target / extent; a move of
// no more than rounding keeps the old edge, so that refitting does not creep.
int32_t ScaleEdge(int32_t edge, int32_t origin, int32_t target, int32_t extent)
{
    const int32_t offset = ClampToInt32(int64_t { edge } - origin);
    const int32_t scaled = ClampToInt32(int64_t { origin } + MulDiv(offset, target, extent));
    return NearlyEqual(scaled, edge) ? edge : scaled;
}

void ApplyRelativeWidth(std::span<TTableRow* const> rows, int32_t width, int32_t relativeWidth)
{
    // A relative width of 5000 means the whole width, so 2500 of a width of 6000 gives a target of
    // 3000.
    const int32_t target = MulDiv(width, relativeWidth, 5000);
    int32_t origin = INT32_MAX;
    for (const TTableRow* row : rows) {
        if (row)
            origin = std::min(origin, row->Left);
    }
    int64_t extent = 0;
    for (const TTableRow* row : rows) {
        if (row && row->CellsInUse() > 0)
            extent = std::max(
                extent,
                int64_t { row->Cells[static_cast<size_t>(row->CellsInUse() - 1)].Right } - origin);
    }
    // A table without any width has nothing to scale.
    if (extent <= 0 || extent > INT32_MAX)
        return;
    const auto scaleFrom = static_cast<int32_t>(extent);
    for (TTableRow* row : rows) {
        // Rows already scaled to this target are skipped, so fitting the table again does not
        // scale them twice.
        if (!row || row->RelativeWidth <= 0 || row->TargetWidth == target)
            continue;
        // For example, with origin 0, extent 6000 and target 3000, an edge at 2000 moves to 1000
        // and one at 6000 moves to 3000.
        row->Left = ScaleEdge(row->Left, origin, target, scaleFrom);
        for (int32_t i = 0; i < row->CellsInUse(); ++i) {
            int32_t& right = row->Cells[static_cast<size_t>(i)].Right;
            right = ScaleEdge(right, origin, target, scaleFrom);
        }
        row->TargetWidth = target;
    }
}

} // namespace

void FitTableRowWidths(std::span<TTableRow* const> rows, int32_t width, TKeepRowWidths keep)
{
    // Spreading comes first so that no NotSet right edge enters the extent measured in
    // ApplyRelativeWidth.
    for (TTableRow* row : rows) {
        if (row && HasUnplacedCell(*row))
            SpreadCellsEvenly(*row, width);
    }
    if (keep == TKeepRowWidths::No && !rows.empty() && rows.front() &&
        rows.front()->RelativeWidth > 0)
        ApplyRelativeWidth(rows, width, rows.front()->RelativeWidth);
    for (TTableRow* row : rows) {
        if (!row)
            continue;
        row->FittedWidth = width;
        row->State = 0;
    }
}

int32_t CompareBorders(const TBorder& a, const TBorder& b, std::optional<bool> flagA,
                       std::optional<bool> flagB)
{
    if (a.Style == NotSet || b.Style == NotSet)
        return a.Style == b.Style ? 0 : a.Style == NotSet ? -1 : 1;
    // When both styles are defined but differ, a wins only as a single line. Any other style
    // against a single line gives -1.
    if (a.Style != b.Style)
        return a.Style == BorderStyleSingle ? 1 : -1;
    if (a.Style == BorderStyleAbsent)
        return 0;
    if (a.Width != b.Width)
        return a.Width > b.Width ? 1 : -1;
    // When both flags are given and differ, the border whose flag is set loses.
    if (flagA && flagB && *flagA != *flagB)
        return *flagA ? -1 : 1;
    // The automatic colour gives way to any colour.
    auto rank = [](int32_t color) { return color == ColorAuto ? -1 : color; };
    return Sign(int64_t { rank(a.Color) } - rank(b.Color));
}
