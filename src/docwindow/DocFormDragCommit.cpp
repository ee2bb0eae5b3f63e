/*
 * Turns finished drags in the document window into formatting requests. A picture resize becomes
 * new scale percentages. A table drag (move, resize, row border or column border) is applied to
 * copies of the dragged rows, which go out as one row-format request with the original row ids and
 * undo scroll points. Column borders are edited on a per-row boundary list, the row's left edge
 * followed by each cell's right edge, and stored back. ValidateBorderDrag decides whether Shift or
 * Ctrl survives, or falls back to a plain drag when a vertical merge would reach rows outside the
 * drag. LimitCtrlBorderDelta caps each row's Ctrl movement so the shrinking side keeps the minimum
 * cell width.
 */
#include "docwindow/DocFormDragCommit.h"

#include "docwindow/DocFormCore.h"
#include "docwindow/DocFormDrags.h"
#include "editing/OperationRequests.h"
#include "editing/TableQueries.h"
#include "foundation/MulDiv.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/EngineUtils.h"
#include "model/Section.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// The scale of a picture at its own size, percent.
constexpr int32_t FullScale = 100;

// The row's boundaries: its left edge, then each cell's right edge.
std::vector<int32_t> Boundaries(const TTableRow& row)
{
    // The list has one more entry than cells: Left 0 and cell rights 1000 and 2500 give {0, 1000,
    // 2500}, and cell i spans bounds[i]..bounds[i+1].
    const int32_t cells = row.CellsInUse();
    std::vector<int32_t> bounds(static_cast<size_t>(cells) + 1);
    bounds[0] = row.Left;
    for (int32_t i = 0; i < cells; ++i)
        bounds[static_cast<size_t>(i) + 1] = row.Cells[static_cast<size_t>(i)].Right;
    return bounds;
}

// Expects a list built by Boundaries for this row, so Cells has at least bounds.size() - 1
// entries.
void StoreBoundaries(TTableRow& row, const std::vector<int32_t>& bounds)
{
    row.Left = bounds[0];
    for (size_t i = 1; i < bounds.size(); ++i)
        row.Cells[i - 1].Right = bounds[i];
}

int64_t Width(const std::vector<int32_t>& bounds, int32_t cell)
{
    // The subtraction is in 64 bits, so two extreme int32 edges cannot overflow.
    return int64_t { bounds[static_cast<size_t>(cell) + 1] } - bounds[static_cast<size_t>(cell)];
}

bool IsScaled(const TScaledCells& scaled, int32_t cell)
{
    // An empty vector marks every cell as scaled; otherwise, a cell past the vector's end counts
    // as not scaled.
    return scaled.empty() ||
           (static_cast<size_t>(cell) < scaled.size() && scaled[static_cast<size_t>(cell)]);
}

// The scaled cells among first..last: their total width and the narrowest.
struct TScaledWidths
{
    int64_t Sum { 0 };
    // Starts at the maximum so the first scaled cell sets it; Any tells whether that happened.
    int64_t Narrowest { std::numeric_limits<int64_t>::max() };
    bool Any { false };
};

TScaledWidths ScaledWidths(const std::vector<int32_t>& bounds, int32_t first, int32_t last,
                           const TScaledCells& scaled)
{
    TScaledWidths widths;
    for (int32_t i = first; i <= last; ++i) {
        if (!IsScaled(scaled, i))
            continue;
        widths.Sum += Width(bounds, i);
        widths.Narrowest = std::min(widths.Narrowest, Width(bounds, i));
        widths.Any = true;
    }
    return widths;
}

// In CtrlCells mode a side without a selected cell has all its cells scaled.
TScaledCells SideScaling(const TScaledCells& scaled, int32_t first, int32_t last)
{
    // If no cell in first..last is marked, the empty result scales the whole side. Selection
    // {false, true, false} with range 0..0 gives all of cell 0.
    for (int32_t i = first; i <= last; ++i)
        if (IsScaled(scaled, i))
            return scaled;
    return {};
}

// width x (sum + delta) / sum for a scaled cell, rounded; sum 0 scales nothing.
int64_t ScaledWidth(int64_t width, int64_t sum, int64_t delta)
{
    if (sum == 0)
        return width;
    // A width of 1000, sum 3000 and delta -300 give 1000 x 2700 / 3000 = 900.
    return DivideRoundHalfEven(width * (sum + delta), sum);
}

// Ctrl: the cells left of the boundary take the change, scaled from the row's left edge
// on; the left cell takes what remains.
void ScaleLeftSide(std::vector<int32_t>& bounds, const std::vector<int32_t>& old, int32_t left,
                   int32_t delta, const TScaledCells& scaled)
{
    // The sum includes the left cell, but the loop rescales only cells 0..left-1 from the fixed
    // left edge. The left cell is then what lies up to the moved boundary. Cells of 1000 and 1000,
    // boundary 2000, delta -400: sum 2000, cell 0 becomes 800, and the left cell spans 800..1600.
    const TScaledCells side = SideScaling(scaled, 0, left);
    const int64_t sum = ScaledWidths(old, 0, left, side).Sum;
    for (int32_t i = 0; i < left; ++i) {
        const int64_t width = Width(old, i);
        const int64_t next = IsScaled(side, i) ? ScaledWidth(width, sum, delta) : width;
        bounds[static_cast<size_t>(i) + 1] = ClampToInt32(bounds[static_cast<size_t>(i)] + next);
    }
}

// Ctrl: the cells right of the boundary give the change, scaled from the last cell
// back; the right cell takes what remains.
void ScaleRightSide(std::vector<int32_t>& bounds, const std::vector<int32_t>& old, int32_t right,
                    int32_t delta, const TScaledCells& scaled)
{
    // last is the last cell's index. The loop rebuilds left edges from the unchanged right edge of
    // the row backwards. Delta is negated because moving the boundary right shrinks this side, and
    // the right cell takes the remainder.
    const int32_t last = static_cast<int32_t>(old.size()) - 2;
    const TScaledCells side = SideScaling(scaled, right, last);
    const int64_t sum = ScaledWidths(old, right, last, side).Sum;
    for (int32_t i = last; i > right; --i) {
        const int64_t width = Width(old, i);
        const int64_t next =
            IsScaled(side, i) ? ScaledWidth(width, sum, -int64_t { delta }) : width;
        bounds[static_cast<size_t>(i)] = ClampToInt32(bounds[static_cast<size_t>(i) + 1] - next);
    }
}

bool MergedVertically(const TTableCell& cell)
{
    return cell.MergeStart != 0 || cell.MergeContinuation != 0;
}

bool Contains(const std::vector<const TTableRow*>& rows, const TTableRow* row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// Whether the merged block through the cell of the table row at index reaches a row
// outside the drag's rows. Merged cells of different rows line up by their left edges.
bool MergeLeavesDrag(const TBorderDragCheck& check, size_t index, int32_t cell)
{
    // Cells of other rows are matched by this left edge. cellOf yields null for a row with no cell
    // starting there.
    const int32_t left = CellLeftEdge(*check.TableRows[index], cell);
    const auto cellOf = [&](size_t i) -> const TTableCell* {
        const TTableRow& row = *check.TableRows[i];
        const int32_t k = CellAtLeftEdge(row, left);
        return k >= 0 ? &row.Cells[static_cast<size_t>(k)] : nullptr;
    };
    // Up to the block's first cell, down through its continuations.
    size_t first = index;
    // The walk goes up while the current cell continues a merge and the row above has a merged
    // cell at this edge, then down while the next row's cell continues it.
    while (first > 0 && cellOf(first) && cellOf(first)->IsMergeContinuation() &&
           cellOf(first - 1) && MergedVertically(*cellOf(first - 1)))
        --first;
    size_t last = index;
    while (last + 1 < check.TableRows.size() && cellOf(last + 1) &&
           cellOf(last + 1)->IsMergeContinuation())
        ++last;
    // The drag is rejected when any row of the block is missing from DragRows.
    for (size_t i = first; i <= last; ++i)
        if (!Contains(check.DragRows, check.TableRows[i]))
            return true;
    return false;
}

// The cells of the row the drag changes: at or right of the boundary for Shift; for
// Ctrl the side that shrinks.
std::pair<int32_t, int32_t> ChangingCells(const TTableRow& row, const TBoundaryCells& cells,
                                          const TBorderDragCheck& check)
{
    const int32_t last = row.CellsInUse() - 1;
    // Shift or a rightward Ctrl drag uses the right cell through the last; with no right cell,
    // last + 1..last is empty. A leftward Ctrl drag uses 0..Left, which is empty when Left is -1.
    if (check.Mode == TBorderDragMode::Shift || check.Delta > 0)
        return { cells.Right < 0 ? last + 1 : cells.Right, last };
    return { 0, cells.Left };
}

bool SameSelectedCells(const std::vector<TScaledCells>& cells)
{
    // An empty list is false; otherwise it is true only when every row's selection pattern equals
    // the first.
    return !cells.empty() && std::all_of(cells.begin(), cells.end(),
                                         [&](const TScaledCells& c) { return c == cells.front(); });
}

} // namespace

int32_t CellAtLeftEdge(const TTableRow& row, int32_t left)
{
    // The first cell whose left edge is nearly equal to left, or -1.
    for (int32_t k = 0; k < row.CellsInUse(); ++k)
        if (NearlyEqual(CellLeftEdge(row, k), left))
            return k;
    return -1;
}

bool MergedIntoNextRow(const TTableRow& row, const TTableRow& next)
{
    // A row without cells never counts. It counts only when each of its cells has a merge
    // continuation starting at the same edge in the next row.
    if (row.CellsInUse() == 0)
        return false;
    for (int32_t i = 0; i < row.CellsInUse(); ++i) {
        const int32_t below = CellAtLeftEdge(next, CellLeftEdge(row, i));
        if (below < 0 || !next.Cells[static_cast<size_t>(below)].IsMergeContinuation())
            return false;
    }
    return true;
}

namespace {

bool HasBoundary(const TTableRow& row, int32_t boundary)
{
    // Indices run through CellsInUse, one more than the cells.
    for (int32_t i = 0; i <= row.CellsInUse(); ++i)
        if (NearlyEqual(CellLeftEdge(row, i), boundary))
            return true;
    return false;
}

// Neither cell beside the boundary belongs to a vertical merge.
bool FreeAtBoundary(const TTableRow& row, int32_t boundary)
{
    const TBoundaryCells cells = FindBoundaryCells(row, boundary);
    const auto free = [&](int32_t cell) {
        return cell < 0 || !MergedVertically(row.Cells[static_cast<size_t>(cell)]);
    };
    return free(cells.Left) && free(cells.Right);
}

} // namespace

std::vector<TTableRow*> BorderDragRows(const std::vector<TTableRow*>& table, int32_t boundary,
                                       const std::vector<bool>& mayTakePart)
{
    // Each permitted row holding the boundary joins and spreads up and down through adjacent rows
    // that share it. Sharing rows need the boundary and no vertically merged cell beside it, and
    // spreading stops at the first row that does not share. Spread rows need no permission. An
    // empty mayTakePart permits every row, and rows past a shorter vector are not permitted. The
    // result keeps table order.
    std::vector<bool> joins(table.size(), false);
    const auto shares = [&](size_t i) {
        return HasBoundary(*table[i], boundary) && FreeAtBoundary(*table[i], boundary);
    };
    for (size_t i = 0; i < table.size(); ++i) {
        const bool mayJoin = mayTakePart.empty() || (i < mayTakePart.size() && mayTakePart[i]);
        if (!mayJoin || !HasBoundary(*table[i], boundary))
            continue;
        joins[i] = true;
        for (size_t up = i; up > 0 && shares(up - 1); --up)
            joins[up - 1] = true;
        for (size_t down = i + 1; down < table.size() && shares(down); ++down)
            joins[down] = true;
    }
    std::vector<TTableRow*> rows;
    for (size_t i = 0; i < table.size(); ++i)
        if (joins[i])
            rows.push_back(table[i]);
    return rows;
}

TBorderReach BorderDragReach(const std::vector<TTableRow*>& rows, int32_t boundary)
{
    // The boundary may move left up to the greatest left edge of any left cell, and right up to
    // the smallest right edge of any right cell, less the minimum width and never below 0. If no
    // row has a cell on a side, that side of reach keeps its default.
    int64_t greatestLeft = std::numeric_limits<int64_t>::min();
    int64_t smallestRight = std::numeric_limits<int64_t>::max();
    for (const TTableRow* row : rows) {
        const TBoundaryCells cells = FindBoundaryCells(*row, boundary);
        if (cells.Left >= 0)
            greatestLeft = std::max<int64_t>(greatestLeft, CellLeftEdge(*row, cells.Left));
        if (cells.Right >= 0)
            smallestRight = std::min<int64_t>(smallestRight,
                                              row->Cells[static_cast<size_t>(cells.Right)].Right);
    }
    TBorderReach reach;
    if (greatestLeft != std::numeric_limits<int64_t>::min())
        reach.Left =
            ClampToInt32(std::max<int64_t>(0, boundary - greatestLeft - MinDraggedCellWidth));
    if (smallestRight != std::numeric_limits<int64_t>::max())
        reach.Right =
            ClampToInt32(std::max<int64_t>(0, smallestRight - boundary - MinDraggedCellWidth));
    return reach;
}

int32_t LimitCtrlBorderDelta(const TTableRow& row, int32_t boundary, int32_t delta,
                             const TScaledCells& scaled)
{
    const TBoundaryCells cells = FindBoundaryCells(row, boundary);
    if (cells.Left < 0 && cells.Right < 0)
        return 0;
    const std::vector<int32_t> bounds = Boundaries(row);
    const int32_t last = row.CellsInUse() - 1;
    // Moving left shrinks the cells left of the boundary, moving right those right of it.
    const int32_t first = delta < 0 ? 0 : cells.Right;
    const int32_t end = delta < 0 ? cells.Left : last;
    if (first < 0 || end < 0)
        return 0;
    const TScaledWidths widths = ScaledWidths(bounds, first, end, SideScaling(scaled, first, end));
    // A side whose narrowest cell has no width cannot give anything.
    if (!widths.Any || widths.Narrowest <= 0)
        return 0;
    // Scaling the side so that its narrowest cell keeps the minimum leaves this much.
    const int64_t room =
        widths.Sum - (widths.Sum * MinDraggedCellWidth + widths.Narrowest / 2) / widths.Narrowest;
    // The cut is |delta| capped by room, never negative; the sign of delta is restored.
    const int64_t cut = std::max<int64_t>(0, std::min<int64_t>(std::abs(int64_t { delta }), room));
    return ClampToInt32(delta < 0 ? -cut : cut);
}

void MoveColumnBoundary(TTableRow& row, int32_t boundary, int32_t delta, TBorderDragMode mode,
                        const TScaledCells& scaled)
{
    const TBoundaryCells cells = FindBoundaryCells(row, boundary);
    if (cells.Left < 0 && cells.Right < 0)
        return;
    const std::vector<int32_t> old = Boundaries(row);
    std::vector<int32_t> bounds = old;
    // The boundary's index in bounds is Left + 1; with no left cell, it is 0, the row's left edge.
    const size_t at = static_cast<size_t>(cells.Left + 1);
    switch (mode) {
    case TBorderDragMode::Plain:
        // Plain moves only this boundary, so just the two adjacent cells change width.
        bounds[at] = ClampToInt32(int64_t { old[at] } + delta);
        break;
    case TBorderDragMode::Shift:
        // Shift moves this boundary and all to its right, so cells to the right keep their widths
        // and the row's right edge moves.
        for (size_t i = at; i < bounds.size(); ++i)
            bounds[i] = ClampToInt32(int64_t { old[i] } + delta);
        break;
    case TBorderDragMode::Ctrl:
    case TBorderDragMode::CtrlCells: {
        // Ctrl scales every cell of a side; CtrlCells scales only the selected ones, or the whole
        // side when none of it is selected.
        const TScaledCells& chosen = mode == TBorderDragMode::Ctrl ? TScaledCells {} : scaled;
        // Scaling happens only where cells lie beyond the two cells beside the boundary.
        if (cells.Left > 0)
            ScaleLeftSide(bounds, old, cells.Left, delta, chosen);
        bounds[at] = ClampToInt32(int64_t { old[at] } + delta);
        if (cells.Right >= 0 && cells.Right < row.CellsInUse() - 1)
            ScaleRightSide(bounds, old, cells.Right, delta, chosen);
        break;
    }
    }
    StoreBoundaries(row, bounds);
}

std::optional<TBorderDragMode> ValidateBorderDrag(const TBorderDragCheck& check)
{
    bool mergedCells = false;
    // The loop walks table rows in table order, so index is usable by MergeLeavesDrag; rows
    // outside the drag are skipped.
    for (size_t index = 0; index < check.TableRows.size(); ++index) {
        const TTableRow& row = *check.TableRows[index];
        if (!Contains(check.DragRows, &row))
            continue;
        const TBoundaryCells cells = FindBoundaryCells(row, check.Boundary);
        const auto [first, last] = ChangingCells(row, cells, check);
        for (int32_t cell = std::max(first, 0); cell <= last; ++cell) {
            if (!MergedVertically(row.Cells[static_cast<size_t>(cell)]))
                continue;
            mergedCells = true;
            if (MergeLeavesDrag(check, index, cell))
                return std::nullopt;
        }
    }
    if (check.Mode == TBorderDragMode::Shift)
        return check.Mode;
    // When changing cells were merged, Ctrl needs every dragged row to share the first row's left
    // edge and last right edge.
    if (mergedCells) {
        const auto sameEdges = [&](const TTableRow* row) {
            const TTableRow& front = *check.DragRows.front();
            const auto lastRight = [](const TTableRow& r) {
                return r.CellsInUse() > 0 ? r.Cells[static_cast<size_t>(r.CellsInUse() - 1)].Right
                                          : r.Left;
            };
            return row->Left == front.Left && lastRight(*row) == lastRight(front);
        };
        if (!std::all_of(check.DragRows.begin(), check.DragRows.end(), sameEdges))
            return std::nullopt;
    }
    // CtrlCells needs whole cells selected with the same pattern in every dragged row;
    // WholeCellsSelected is only filled for Ctrl.
    if (check.WholeCellsSelected && SameSelectedCells(check.SelectedCells))
        return TBorderDragMode::CtrlCells;
    return TBorderDragMode::Ctrl;
}

int32_t DraggedRowHeight(const TTableRow& row, int32_t snapped, bool movedDown,
                         bool allCellsMergedBelow)
{
    // A negative snapped height becomes 0. The row's sign is kept, so an automatic row (0) turns
    // positive only when dragged down. Snapped 300 moved up on an automatic row stays 0.
    int32_t height = std::max(snapped, 0);
    if (allCellsMergedBelow && height < std::abs(row.Height))
        height = std::max(height, MinDraggedCellWidth);
    if (row.Height < 0)
        return -height;
    if (row.Height > 0)
        return height;
    return movedDown ? height : 0;
}

void MoveTableRows(std::vector<TTableRow>& rows, int32_t newLeft)
{
    if (rows.empty())
        return;
    const auto leftmost =
        std::min_element(rows.begin(), rows.end(),
                         [](const TTableRow& a, const TTableRow& b) { return a.Left < b.Left; });
    // The leftmost row lands on newLeft, and the other rows keep their offsets from it; every row
    // is then left aligned.
    const int64_t shift = int64_t { newLeft } - leftmost->Left;
    for (TTableRow& row : rows) {
        std::vector<int32_t> bounds = Boundaries(row);
        for (int32_t& bound : bounds)
            bound = ClampToInt32(bound + shift);
        StoreBoundaries(row, bounds);
        row.Alignment = taTableLeft;
    }
}

void ResizeTableRows(std::vector<TTableRow>& rows, int32_t newWidth, int32_t oldWidth,
                     int32_t heightChange, int32_t maxHeight)
{
    if (rows.empty())
        return;
    // Boundaries scale about the leftmost edge: leftmost 0, old 4000, new 6000 moves 1000 to 1500.
    // A non-positive width skips this step but not the heights.
    if (oldWidth > 0 && newWidth > 0) {
        int32_t leftmost = rows.front().Left;
        for (const TTableRow& row : rows)
            leftmost = std::min(leftmost, row.Left);
        for (TTableRow& row : rows) {
            std::vector<int32_t> bounds = Boundaries(row);
            for (int32_t& bound : bounds)
                bound = ClampToInt32(
                    leftmost +
                    DivideRoundHalfEven((int64_t { bound } - leftmost) * newWidth, oldWidth));
            StoreBoundaries(row, bounds);
        }
    }
    // Automatic rows add nothing. Rows of 400 and 600 (total 1000) with a change of +500 become
    // 600 and 900, each capped at maxHeight, keeping its sign.
    int64_t total = 0;
    for (const TTableRow& row : rows)
        total += std::abs(int64_t { row.Height });
    const int64_t newTotal = total + heightChange;
    // All rows automatic, or a total that would leave nothing: the heights stay.
    if (total == 0 || newTotal <= 0)
        return;
    for (TTableRow& row : rows) {
        if (row.Height == 0)
            continue;
        // At least a twip, so that an exact or minimum height never turns automatic.
        const int64_t height = std::clamp<int64_t>(
            DivideRoundHalfEven(std::abs(int64_t { row.Height }) * newTotal, total), 1,
            std::max(maxHeight, 1));
        row.Height = ClampToInt32(row.Height < 0 ? -height : height);
    }
}

std::optional<TDocObjFormatParams> ResizedObjectFormat(const TDocObjFormatParams& format,
                                                       int32_t frameWidth, int32_t frameHeight)
{
    // A non-positive size gives no format, and the caller makes no change.
    if (format.Width <= 0 || format.Height <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return std::nullopt;
    TDocObjFormatParams resized = format;
    // Frame 3000 over width 2000 gives 150 percent before the clamp to the allowed scale range.
    resized.HorzScale =
        std::clamp(MulDiv(frameWidth, FullScale, format.Width), TObjectResize::MinScale, TObjectResize::MaxScale);
    resized.VertScale =
        std::clamp(MulDiv(frameHeight, FullScale, format.Height), TObjectResize::MinScale, TObjectResize::MaxScale);
    return resized;
}

// --- The window's commits ----------------------------------------------------------------

namespace {

// Undoing a table drag shows where the table was grabbed, making it again where it was
// let go: points in twips from the table's top left at the start.
TRowScrollPoints TableDragScrollPoints(TDoc& doc, const TTableDrag& drag)
{
    TRowScrollPoints scroll;
    TTextRange table;
    // The paragraph is the table's first when its range is found, else the drag's own paragraph.
    scroll.Position.Paragraph =
        doc.GetTableRange(drag.TableParagraph, table) ? table.Start.Paragraph : drag.TableParagraph;
    const TPixelPoint origin { drag.TableRect.Left, drag.TableRect.Top };
    // Pixel offsets from the table's top left at the start become twips: undo uses the grab point,
    // redo the guide where it was let go.
    scroll.UndoX = doc.PixelsToTwipsHorz(drag.Start.X - origin.X);
    scroll.UndoY = doc.PixelsToTwipsVert(drag.Start.Y - origin.Y);
    scroll.RedoX = doc.PixelsToTwipsHorz(drag.Guide.X - origin.X);
    scroll.RedoY = doc.PixelsToTwipsVert(drag.Guide.Y - origin.Y);
    return scroll;
}

} // namespace

void TDocFormCore::CommitObjectResize()
{
    TDocObject* object = ObjectResize.Object;
    if (!object)
        return;
    const TPixelRect& frame = ObjectResize.Frame;
    const std::optional<TDocObjFormatParams> resized =
        ResizedObjectFormat(object->Format, m_doc.PixelsToTwipsHorz(frame.Width()),
                            m_doc.PixelsToTwipsVert(frame.Height()));
    // An unchanged format sends no request.
    if (!resized || *resized == object->Format)
        return;
    const std::vector<TDocObjFormatParams> formats { *resized };
    m_doc.Perform(TFormatObjectsRequest { .Formats = formats });
}

void TDocFormCore::CommitTableDrag(bool shift, bool ctrl)
{
    const TTableDrag& drag = TableDrag;
    // No request is made without a placed guide, a guide that moved, or rows.
    if (drag.Guide.X == TTableDrag::NoGuide || drag.Guide == drag.Start || drag.Rows.empty())
        return;
    // Copies are edited; the request carries them with the ids of the originals.
    std::vector<TTableRow> rows;
    rows.reserve(drag.Rows.size());
    for (const TTableRow* row : drag.Rows)
        rows.push_back(*row);
    switch (drag.Kind) {
    case TTableDrag::TKind::Move:
        MoveTableRows(rows, drag.ValueX);
        break;
    case TTableDrag::TKind::Resize: {
        const TSection* section = m_doc.SectionOfParagraph(drag.TableParagraph);
        // The section's page height caps row heights, or the draft page height without a section.
        const int32_t pageHeight =
            section ? section->PageParams[TPageParams::ppHeight] : m_doc.DraftPageHeight;
        // The table's right edge moves as far as the guide did, as its frame showed.
        const int32_t oldWidth = drag.TableRect.Width();
        // Both widths are in pixels, so only their ratio scales the cells; the height change is
        // ValueY minus BeforeY.
        ResizeTableRows(rows, oldWidth + drag.Guide.X - drag.Start.X, oldWidth,
                        drag.ValueY - drag.BeforeY, pageHeight);
        break;
    }
    case TTableDrag::TKind::Border:
        if (drag.BorderKind == TTableDrag::HorizontalBorder)
            CommitRowBorder(rows);
        else
            CommitColumnBorder(rows, shift, ctrl);
        break;
    }
    TRowFormatRequest request;
    for (const TTableRow* row : drag.Rows)
        request.RowIds.push_back(row->Id);
    request.Contents = std::move(rows);
    request.TableParagraph = drag.TableParagraph;
    request.Scroll = TableDragScrollPoints(m_doc, drag);
    m_doc.Perform(TFormatRowsRequest { request });
}

void TDocFormCore::CommitRowBorder(std::vector<TTableRow>& rows)
{
    const TTableDrag& drag = TableDrag;
    std::vector<TTableRow*> table;
    m_doc.GetTableRowsOf(drag.TableParagraph, table);
    const auto at = std::find(table.begin(), table.end(), drag.Rows.front());
    // The last table row, or a row not found, never counts as merged into the next.
    const bool mergedBelow =
        at != table.end() && at + 1 != table.end() && MergedIntoNextRow(**at, **(at + 1));
    // Only the first dragged row changes height; a guide below the start counts as moving down.
    rows.front().Height =
        DraggedRowHeight(rows.front(), drag.ValueY, drag.Guide.Y > drag.Start.Y, mergedBelow);
}

void TDocFormCore::CommitColumnBorder(std::vector<TTableRow>& rows, bool shift, bool ctrl)
{
    const TTableDrag& drag = TableDrag;
    int32_t delta = drag.ValueX - drag.BeforeX;
    TBorderDragMode mode = shift  ? TBorderDragMode::Shift
                           : ctrl ? TBorderDragMode::Ctrl
                                  : TBorderDragMode::Plain;
    TBorderDragCheck check;
    // Plain drags skip validation; Shift and Ctrl are checked against the whole table.
    if (mode != TBorderDragMode::Plain) {
        std::vector<TTableRow*> table;
        m_doc.GetTableRowsOf(drag.TableParagraph, table);
        check.TableRows.assign(table.begin(), table.end());
        check.DragRows.assign(drag.Rows.begin(), drag.Rows.end());
        check.Boundary = drag.BeforeX;
        check.Delta = delta;
        check.Mode = mode;
        if (mode == TBorderDragMode::Ctrl)
            check.WholeCellsSelected = SelectedCellsOfRows(check.SelectedCells);
        const std::optional<TBorderDragMode> validated = ValidateBorderDrag(check);
        mode = validated.value_or(TBorderDragMode::Plain);
        if (!validated) {
            // The plain drag that remains cannot go past the plain limits.
            const int32_t low = m_doc.PixelsToTwipsHorz(drag.PlainMinX - drag.Start.X);
            const int32_t high =
                std::max(low, m_doc.PixelsToTwipsHorz(drag.PlainMaxX - drag.Start.X));
            delta = std::clamp(delta, low, high);
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        // Under Ctrl, each row limits its own delta, so rows may move the boundary by different
        // amounts.
        const TScaledCells scaled =
            mode == TBorderDragMode::CtrlCells && i < check.SelectedCells.size()
                ? check.SelectedCells[i]
                : TScaledCells {};
        const bool ctrlMode = mode == TBorderDragMode::Ctrl || mode == TBorderDragMode::CtrlCells;
        const int32_t rowDelta =
            ctrlMode ? LimitCtrlBorderDelta(rows[i], drag.BeforeX, delta, scaled) : delta;
        MoveColumnBoundary(rows[i], drag.BeforeX, rowDelta, mode, scaled);
    }
}

bool TDocFormCore::SelectedCellsOfRows(std::vector<std::vector<bool>>& cells)
{
    const TTableDrag& drag = TableDrag;
    // Every dragged row gets an all-false vector first. These stay in place even when the method
    // returns false for a partial selection or a range outside the table.
    cells.assign(drag.Rows.size(), {});
    for (size_t i = 0; i < drag.Rows.size(); ++i)
        cells[i].assign(static_cast<size_t>(drag.Rows[i]->CellsInUse()), false);
    if (!m_doc.HasSelection() || !m_doc.IsWholeCellsSelection(*m_doc.Selection))
        return false;
    TTextRange table;
    if (!m_doc.GetTableRange(drag.TableParagraph, table))
        return false;
    const TCompoundFragment& selection = *m_doc.Selection;
    for (int32_t r = 0; r < selection.Count(); ++r) {
        const TTextRange& range = selection.Item(r);
        if (range.Start.Paragraph < table.Start.Paragraph ||
            range.End.Paragraph > table.End.Paragraph)
            return false;
        for (int32_t p = range.Start.Paragraph; p <= range.End.Paragraph; ++p) {
            // Paragraphs whose row is not dragged, or that lie in no cell, are skipped.
            const auto row = std::find(drag.Rows.begin(), drag.Rows.end(), m_doc.GetTableRow(p));
            const int32_t cell = m_doc.GetCellIndex(p);
            if (row == drag.Rows.end() || cell < 0)
                continue;
            std::vector<bool>& rowCells = cells[static_cast<size_t>(row - drag.Rows.begin())];
            if (static_cast<size_t>(cell) < rowCells.size())
                rowCells[static_cast<size_t>(cell)] = true;
        }
    }
    return true;
}
