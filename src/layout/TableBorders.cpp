#include "layout/TableLayout.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/TableRow.h"
#include "model/TableUtils.h"

#include <algorithm>
#include <array>

// Border resolution: which of the borders that meet at a cell edge is drawn, and how
// much room the separators between rows take. Painting reads the results from the
// cell records.

namespace {

TTableCell& CellAt(TTableRow& row, int32_t c)
{
    return row.Cells[static_cast<size_t>(c)];
}

int32_t CellLeftEdge(const TTableRow& row, int32_t c)
{
    return c == 0 ? row.Left : row.Cells[static_cast<size_t>(c - 1)].Right;
}

// The room a border takes: none for the "no border" styles.
int32_t CountedWidth(const TBorder& border)
{
    if (border.Style == BorderStyleNone || border.Style == BorderStyleAbsent)
        return 0;
    return std::max(0, border.Width);
}

// Stores the neighbours and reports whether any row changed since the last fitting.
bool LinkRows(std::span<TTableRow* const> rows, int32_t width)
{
    bool changed = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        TTableRow* row = rows[i];
        if (!row)
            continue;
        TTableRow* previous = i > 0 ? rows[i - 1] : nullptr;
        TTableRow* next = i + 1 < rows.size() ? rows[i + 1] : nullptr;
        changed = changed || row->PreviousRow != previous || row->NextRow != next ||
                  row->FittedWidth != width || row->Changed != 0;
        row->PreviousRow = previous;
        row->NextRow = next;
        row->Changed = 0;
    }
    return changed;
}

struct TEdgeBorder
{
    int32_t X { 0 };
    const TBorder* Border { nullptr };
};

// Of the borders at the edge x, the one that takes precedence; ties go to the wider.
int32_t ResolvedWidthAt(int32_t x, std::span<const TEdgeBorder> edges)
{
    const TBorder* winner = nullptr;
    for (const TEdgeBorder& edge : edges) {
        if (!NearlyEqual(edge.X, x))
            continue;
        if (!winner) {
            winner = edge.Border;
            continue;
        }
        const int32_t order = CompareBorders(*edge.Border, *winner);
        if (order > 0 || (order == 0 && CountedWidth(*edge.Border) > CountedWidth(*winner)))
            winner = edge.Border;
    }
    return winner ? CountedWidth(*winner) : 0;
}

// Neighbouring cells of a row share the edge between them: both take the border that
// wins there. A merged-away cell shows nothing and adds no border.
void ResolveVerticalEdges(TTableRow& row)
{
    std::array<TEdgeBorder, 2 * MaxTableCells> edges;
    size_t count = 0;
    const int32_t cells = row.CellsInUse();
    for (int32_t c = 0; c < cells; ++c) {
        const TTableCell& cell = CellAt(row, c);
        if (cell.IsMergeContinuation())
            continue;
        edges[count++] = { CellLeftEdge(row, c), &cell.Borders.Left };
        edges[count++] = { cell.Right, &cell.Borders.Right };
    }
    const std::span<const TEdgeBorder> found(edges.data(), count);
    for (int32_t c = 0; c < cells; ++c) {
        TTableCell& cell = CellAt(row, c);
        cell.LeftBorderWidth = ResolvedWidthAt(CellLeftEdge(row, c), found);
        cell.RightBorderWidth = ResolvedWidthAt(cell.Right, found);
    }
}

// The continuation of the merged cell whose left edge is x, or -1.
int32_t ContinuationAt(const TTableRow& row, int32_t x)
{
    for (int32_t c = 0; c < row.CellsInUse(); ++c) {
        if (NearlyEqual(CellLeftEdge(row, c), x))
            return row.Cells[static_cast<size_t>(c)].IsMergeContinuation() ? c : -1;
    }
    return -1;
}

// A merged cell's borders belong to the whole merged block: the cells it covers draw
// none between them, and the last one carries the block's bottom.
void ResolveMergedBlock(std::span<TTableRow* const> rows, size_t r, int32_t c)
{
    const TTableRow& start = *rows[r];
    const int32_t x = CellLeftEdge(start, c);
    TTableCell* last = nullptr;
    for (size_t below = r + 1; below < rows.size() && rows[below]; ++below) {
        const int32_t at = ContinuationAt(*rows[below], x);
        if (at < 0)
            break;
        last = &CellAt(*rows[below], at);
        last->TopBorderWidth = 0;
        last->BottomBorderWidth = 0;
    }
    if (last)
        last->BottomBorderWidth = start.Cells[static_cast<size_t>(c)].BottomBorderWidth;
}

void ResolveHorizontalEdges(std::span<TTableRow* const> rows)
{
    for (TTableRow* row : rows) {
        for (int32_t c = 0; row && c < row->CellsInUse(); ++c)
            CellAt(*row, c).TopBorderWidth = -1;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r])
            continue;
        TTableRow& row = *rows[r];
        for (int32_t c = 0; c < row.CellsInUse(); ++c) {
            TTableCell& cell = CellAt(row, c);
            // A continuation whose merge starts nowhere keeps borders of its own.
            if (cell.IsMergeContinuation() && cell.TopBorderWidth != -1)
                continue;
            cell.TopBorderWidth = CountedWidth(cell.Borders.Top);
            cell.BottomBorderWidth = CountedWidth(cell.Borders.Bottom);
            if (cell.MergeStart)
                ResolveMergedBlock(rows, r, c);
        }
    }
}

// The separator between two rows is as wide as the widest border on either side of it.
void ResolveSeparators(std::span<TTableRow* const> rows)
{
    for (size_t k = 0; k <= rows.size(); ++k) {
        TTableRow* above = k > 0 ? rows[k - 1] : nullptr;
        TTableRow* below = k < rows.size() ? rows[k] : nullptr;
        int32_t separator = 0;
        for (int32_t c = 0; above && c < above->CellsInUse(); ++c)
            separator = std::max(separator, CellAt(*above, c).BottomBorderWidth);
        for (int32_t c = 0; below && c < below->CellsInUse(); ++c)
            separator = std::max(separator, CellAt(*below, c).TopBorderWidth);
        for (int32_t c = 0; above && c < above->CellsInUse(); ++c)
            CellAt(*above, c).SeparatorBelow = separator;
        for (int32_t c = 0; below && c < below->CellsInUse(); ++c)
            CellAt(*below, c).SeparatorAbove = separator;
    }
}

} // namespace

void PrepareTableBorders(TDoc& doc, std::span<TTableRow* const> rows, int32_t width)
{
    width = std::max(0, width);
    if (!LinkRows(rows, width))
        return;
    FitTableRowWidths(rows, width,
                      doc.Flag(dfKeepTableWidths) ? TKeepRowWidths::Yes : TKeepRowWidths::No);
    for (TTableRow* row : rows) {
        if (row)
            ResolveVerticalEdges(*row);
    }
    ResolveHorizontalEdges(rows);
    ResolveSeparators(rows);
}
