/*
 * Works out and applies the borders and shading of table cells for the Borders and Shading pages.
 * Each cell that is not a merge continuation is treated as a block covering the rows its vertical
 * merge spans. CollectNeighbours finds which blocks in a set adjoin on each side.
 * CollectEdgeRecords uses those neighbours to fold the cells' borders into six edge records (four
 * outside, two inside), and PreviewRows turns the records into a small table for the preview.
 * TBorderApplier writes a TBorderChange back into the row copies, including the facing sides of
 * neighbouring cells. The clipboard menu, width texts, scope lists and shading helpers sit on top
 * of these.
 */
#include "dialogs/TableBordersCore.h"

#include "model/Colors.h"
#include "model/TableUtils.h"

#include <algorithm>
#include <charconv>

namespace {

// Boundaries this close count as one.
constexpr int64_t BoundaryTolerance = 3;
constexpr int32_t HitStripReach = 5; // pixels outward of an outside edge
constexpr int32_t HitStripInward = 4;
constexpr int32_t InsideStripThickness = 9;
constexpr int32_t FullRelativeWidth = 5000; // 100 % in fiftieths of a percent

// Symmetric test within the tolerance: 100 and 103 count as equal, 100 and 104 do not.
bool NearlyEqual(int64_t a, int64_t b)
{
    return a - b <= BoundaryTolerance && b - a <= BoundaryTolerance;
}

// A reference counts only when its row exists and its cell is below CellsInUse; out-of-range
// references are dropped by ValidCells and skipped by the shading helpers.
bool IsValid(const std::vector<TTableRow>& rows, const TCellRef& ref)
{
    return ref.Row >= 0 && static_cast<size_t>(ref.Row) < rows.size() && ref.Cell >= 0 &&
           ref.Cell < rows[static_cast<size_t>(ref.Row)].CellsInUse();
}

const TTableCell& CellOf(const std::vector<TTableRow>& rows, const TCellRef& ref)
{
    return rows[static_cast<size_t>(ref.Row)].Cells[static_cast<size_t>(ref.Cell)];
}

TTableCell& CellOf(std::vector<TTableRow>& rows, const TCellRef& ref)
{
    return rows[static_cast<size_t>(ref.Row)].Cells[static_cast<size_t>(ref.Cell)];
}

// Cells store only their right boundary, so a cell's left is the previous cell's right, or the
// row's Left for the first cell.
int64_t CellLeft(const TTableRow& row, int32_t cell)
{
    return cell == 0 ? row.Left : row.Cells[static_cast<size_t>(cell - 1)].Right;
}

// A cell with the rows its vertical merge block covers.
struct TCellBlock
{
    bool TakesPart { false };
    int32_t FirstRow { 0 };
    int32_t LastRow { 0 };
    int64_t Left { 0 };
    int64_t Right { 0 };
};

// An invalid reference gives a zeroed block with TakesPart false. A continuation cell gives a
// one-row block that takes no part. Otherwise LastRow moves down for as long as the next row has a
// cell at this cell's right boundary, as CellAtBoundary finds it, and that cell is a merge
// continuation. Example: a cell in row 2 continued in rows 3 and 4 gives FirstRow 2, LastRow 4.
TCellBlock BlockOf(const std::vector<TTableRow>& rows, const TCellRef& ref)
{
    TCellBlock block;
    if (!IsValid(rows, ref))
        return block;
    const TTableRow& row = rows[static_cast<size_t>(ref.Row)];
    const TTableCell& cell = CellOf(rows, ref);
    block.TakesPart = !cell.IsMergeContinuation();
    block.FirstRow = block.LastRow = ref.Row;
    block.Left = CellLeft(row, ref.Cell);
    block.Right = cell.Right;
    if (!block.TakesPart)
        return block;
    while (static_cast<size_t>(block.LastRow) + 1 < rows.size()) {
        const TTableRow& below = rows[static_cast<size_t>(block.LastRow) + 1];
        const int32_t continued = CellAtBoundary(below, cell.Right);
        if (continued < 0 || !below.Cells[static_cast<size_t>(continued)].IsMergeContinuation())
            break;
        ++block.LastRow;
    }
    return block;
}

bool RowsOverlap(const TCellBlock& a, const TCellBlock& b)
{
    // Inclusive row ranges: rows 2–4 and 4–6 overlap, rows 2–4 and 5–6 do not.
    return a.FirstRow <= b.LastRow && b.FirstRow <= a.LastRow;
}

// More than the boundary tolerance in common: cells that only touch do not overlap.
bool ColumnsOverlap(const TCellBlock& a, const TCellBlock& b)
{
    // Example: spans 0–100 and 98–200 share 2 units, which is within the tolerance, so they do not
    // overlap.
    return std::min(a.Right, b.Right) - std::max(a.Left, b.Left) > BoundaryTolerance;
}

// The index of the cell in the table's cell list; -1 when it is none of them.
int32_t IndexIn(const TCellSet& cells, const TCellRef& ref)
{
    // Binary search, so the set must already be sorted in the order TCellRef's comparison gives.
    const auto at = std::lower_bound(cells.begin(), cells.end(), ref);
    return at != cells.end() && *at == ref ? static_cast<int32_t>(at - cells.begin()) : -1;
}

TCellSet ValidCells(const std::vector<TTableRow>& rows, TCellSet cells)
{
    // Invalid references are removed first, then NormaliseCellSet runs, before the set is searched
    // with IndexIn.
    std::erase_if(cells, [&](const TCellRef& ref) { return !IsValid(rows, ref); });
    NormaliseCellSet(cells);
    return cells;
}

// What a cell shows there: an undefined border shows nothing, like an explicit none.
TBorder Shown(const TBorder& border)
{
    return border.Style == NotSet ? NoBorder() : border;
}

} // namespace

// Every edge number other than teLeft, teTop and teRight falls to the bottom border, inside edges
// included. The const overload below casts away const only to reuse this switch, and it returns a
// const reference.
TBorder& CellBorder(TTableCell& cell, int32_t edge)
{
    switch (edge) {
    case teLeft:
        return cell.Borders.Left;
    case teTop:
        return cell.Borders.Top;
    case teRight:
        return cell.Borders.Right;
    default:
        return cell.Borders.Bottom;
    }
}

const TBorder& CellBorder(const TTableCell& cell, int32_t edge)
{
    return CellBorder(const_cast<TTableCell&>(cell), edge);
}

int32_t OppositeEdge(int32_t edge)
{
    // Adds two and wraps at four: 0 and 2 pair up, as do 1 and 3.
    return (edge + 2) % 4;
}

TBorder NoBorder()
{
    return { .Width = 0, .Style = BorderStyleAbsent, .Color = ColorAuto };
}

TBorder SingleBorder(int32_t width, int32_t color)
{
    return { .Width = width, .Style = BorderStyleSingle, .Color = color };
}

bool ShowsRealBorder(const TBorder& border)
{
    // Only styles from zero up to, but not including, BorderStyleAbsent count as a drawn line.
    return border.Style >= 0 && border.Style < BorderStyleAbsent;
}

// --- Neighbours -------------------------------------------------------------------

void TCellNeighbors::Add(int32_t edge, int32_t index)
{
    // The mask records that the edge has at least one neighbour. The list can hold several, for
    // example two short cells beside one tall merged cell.
    m_mask |= EdgeBit(edge);
    m_lists[static_cast<size_t>(edge)].push_back(index);
}

const std::vector<int32_t>& TCellNeighbors::On(int32_t edge) const
{
    return m_lists[static_cast<size_t>(edge)];
}

// Returns, in the set's order, each cell's neighbours as indexes into the same set. A continuation
// cell neither has neighbours nor is one, because its space belongs to the block that starts above
// it.
std::vector<TCellNeighbors> CollectNeighbours(const std::vector<TTableRow>& rows,
                                              const TCellSet& cells)
{
    std::vector<TCellBlock> blocks;
    blocks.reserve(cells.size());
    int32_t tallest = 0;
    for (const TCellRef& ref : cells) {
        blocks.push_back(BlockOf(rows, ref));
        // The height (LastRow minus FirstRow) of the tallest block widens the search window below.
        tallest = std::max(tallest, blocks.back().LastRow - blocks.back().FirstRow);
    }
    // Sets are in table order: the cells that can adjoin a block start at most a block's
    // height above it and at most one row below it.
    std::vector<int32_t> firstRows;
    firstRows.reserve(cells.size());
    for (const TCellRef& ref : cells)
        firstRows.push_back(ref.Row);

    std::vector<TCellNeighbors> neighbours(cells.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const TCellBlock& cell = blocks[i];
        if (!cell.TakesPart)
            continue;
        // Example: with tallest 2 and a cell in row 5, candidates start in rows 2 to 6. A 3-row
        // block ending in row 4 must start in row 2, so none is missed.
        const auto from = std::lower_bound(firstRows.begin(), firstRows.end(),
                                           cell.FirstRow - 1 - tallest) - firstRows.begin();
        const auto to = std::upper_bound(firstRows.begin(), firstRows.end(), cell.LastRow + 1) -
                        firstRows.begin();
        for (auto j = from; j < to; ++j) {
            const TCellBlock& other = blocks[static_cast<size_t>(j)];
            if (static_cast<size_t>(j) == i || !other.TakesPart)
                continue;
            const auto index = static_cast<int32_t>(j);
            // Blocks that share rows can adjoin only at the sides; blocks that share columns can
            // adjoin only directly above or below. Blocks that share neither are never neighbours.
            if (RowsOverlap(cell, other)) {
                if (NearlyEqual(other.Right, cell.Left))
                    neighbours[i].Add(teLeft, index);
                else if (NearlyEqual(other.Left, cell.Right))
                    neighbours[i].Add(teRight, index);
            } else if (ColumnsOverlap(cell, other)) {
                if (other.LastRow == cell.FirstRow - 1)
                    neighbours[i].Add(teTop, index);
                else if (other.FirstRow == cell.LastRow + 1)
                    neighbours[i].Add(teBottom, index);
            }
        }
    }
    return neighbours;
}

TCellSet AllTableCells(const std::vector<TTableRow>& rows)
{
    // Lists the cells row by row, with cells 0 to CellsInUse−1 in each row, merge continuations
    // included.
    TCellSet cells;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int32_t c = 0; c < rows[r].CellsInUse(); ++c)
            cells.push_back({ static_cast<int32_t>(r), c });
    }
    return cells;
}

// --- Edge records and the preview's layout --------------------------------------------

void MergeEdgeBorder(TBorder& record, const TBorder& own, int32_t edge,
                     const std::vector<TCellRef>& neighboursAcross,
                     const std::vector<TTableRow>& rows)
{
    // A mixed record stays mixed: no later candidate can change it.
    if (record.Style == BorderStyleMixed)
        return;
    // Whether the record can take more candidates.
    const auto take = [&record](const TBorder& candidate) {
        const TBorder shown = Shown(candidate);
        if (record.Style == BorderStyleUndetermined) {
            record = shown;
            return true;
        }
        if (CompareBorders(shown, record) != 0) {
            record.Style = BorderStyleMixed;
            return false;
        }
        return true;
    };
    // Nothing faces this edge, so the cell's own border decides it.
    if (neighboursAcross.empty()) {
        take(own);
        return;
    }
    for (const TCellRef& neighbour : neighboursAcross) {
        const TBorder& across = CellBorder(CellOf(rows, neighbour), OppositeEdge(edge));
        // Across each neighbour, the candidate is whichever of the two facing borders
        // CompareBorders ranks higher, with the cell's own border winning a tie. The loop stops as
        // soon as the record turns mixed.
        if (!take(CompareBorders(own, across) >= 0 ? own : across))
            return;
    }
}

// Neighbours within the scope decide whether each side of a scope cell is an inside or an outside
// edge. Neighbours within the whole table supply the borders facing it. All six records start
// undetermined, and a record no cell reaches stays so; for example, a one-cell scope leaves both
// inside records undetermined.
TBorderPreviewModel CollectEdgeRecords(const std::vector<TTableRow>& rows, const TCellSet& scope)
{
    TCellSet cells = ValidCells(rows, scope);
    // Continuation cells are dropped because their borders are those of the block that starts
    // above them.
    std::erase_if(cells, [&](const TCellRef& ref) { return CellOf(rows, ref).IsMergeContinuation(); });
    const std::vector<TCellNeighbors> inScope = CollectNeighbours(rows, cells);
    const TCellSet table = AllTableCells(rows);
    const std::vector<TCellNeighbors> inTable = CollectNeighbours(rows, table);

    TBorderPreviewModel model;
    for (TBorder& record : model.Edges)
        record.Style = BorderStyleUndetermined;
    TEdgeMask masks = 0;
    for (size_t k = 0; k < cells.size(); ++k) {
        const TEdgeMask mask = inScope[k].Mask();
        masks |= mask;
        // The lookup cannot miss: every cell left in the scope is valid, and AllTableCells lists
        // every valid cell.
        const TCellNeighbors& around = inTable[static_cast<size_t>(IndexIn(table, cells[k]))];
        const TTableCell& cell = CellOf(rows, cells[k]);
        for (int32_t edge = teLeft; edge <= teBottom; ++edge) {
            const bool inside = (mask & EdgeBit(edge)) != 0;
            const bool vertical = edge == teLeft || edge == teRight;
            // Both sides of an inside boundary fold into the same inside record, so a left and a
            // right that differ make it mixed.
            const int32_t target = !inside ? edge : vertical ? teInsideVertical : teInsideHorizontal;
            std::vector<TCellRef> across;
            for (const int32_t n : around.On(edge))
                across.push_back(table[static_cast<size_t>(n)]);
            MergeEdgeBorder(model.Edges[static_cast<size_t>(target)], CellBorder(cell, edge), edge,
                            across, rows);
        }
    }
    // The layout splits only where some scope cell has a scope neighbour. Example: a single cell
    // gives 1×1, a 2×3 block gives 2×2, and one row of cells gives 1×2.
    model.Layout.Rows = (masks & (EdgeBit(teTop) | EdgeBit(teBottom))) != 0 ? 2 : 1;
    model.Layout.Columns = (masks & (EdgeBit(teLeft) | EdgeBit(teRight))) != 0 ? 2 : 1;
    return model;
}

int32_t PreviewRowHeightPixels(int32_t bitmapHeight, int32_t rows)
{
    // The height without the top and bottom margins, shared evenly by the rows and never below one
    // pixel. A row count of zero is treated as one.
    return std::max(1, (bitmapHeight - 2 * PreviewMarginPixels) / std::max(1, rows));
}

// The preview table is at most 2×2. Outer sides take the outside records, and sides between
// preview cells take the inside records. A record with a negative style, one with no single value
// to show, is drawn as no border.
std::vector<TTableRow> PreviewRows(const TBorderPreviewModel& model, int32_t rowHeightTwips)
{
    const auto edge = [&model](int32_t e) {
        const TBorder& record = model.Edges[static_cast<size_t>(e)];
        return record.Style < 0 ? NoBorder() : record;
    };
    const int32_t rowCount = model.Layout.Rows;
    const int32_t columnCount = model.Layout.Columns;
    std::vector<TTableRow> rows(static_cast<size_t>(rowCount));
    for (int32_t r = 0; r < rowCount; ++r) {
        TTableRow& row = rows[static_cast<size_t>(r)];
        row.RelativeWidth = FullRelativeWidth;
        row.Height = -std::max(1, rowHeightTwips);
        row.CellCount = columnCount;
        for (int32_t c = 0; c < columnCount; ++c) {
            TTableCell& cell = row.Cells[static_cast<size_t>(c)];
            cell.Right = NotSet;
            cell.Shading = ColorAuto;
            cell.Borders.Top = edge(r == 0 ? teTop : teInsideHorizontal);
            cell.Borders.Bottom = edge(r == rowCount - 1 ? teBottom : teInsideHorizontal);
            cell.Borders.Left = edge(c == 0 ? teLeft : teInsideVertical);
            cell.Borders.Right = edge(c == columnCount - 1 ? teRight : teInsideVertical);
        }
    }
    return rows;
}

int32_t PresetGlyph(int32_t layoutCode, int32_t button)
{
    // Glyph numbers of the toolbar image strip, by layout and button.
    static constexpr int32_t Glyphs[4][4] = {
        { 1, 0, 0, 8 },
        { 2, 4, 9, 11 },
        { 6, 7, 13, 14 },
        { 3, 5, 10, 12 },
    };
    // Codes or buttons outside 0–3 fall back to glyph 0.
    if (layoutCode < 0 || layoutCode > 3 || button < 0 || button > 3)
        return 0;
    return Glyphs[layoutCode][button];
}

// --- Hit strips -------------------------------------------------------------------

THitStrips EdgeHitStrips(const TPreviewLayout& layout, const TPixelRect& cells)
{
    const int32_t l = cells.Left;
    const int32_t t = cells.Top;
    const int32_t r = cells.Right;
    const int32_t b = cells.Bottom;
    THitStrips strips {};
    // Each outside strip is 9 pixels across its line: left and top strips reach 5 pixels outside
    // and 4 inside, while right and bottom strips reach 5 inside and 4 outside.
    strips[teLeft] = { l - HitStripReach, t, l + HitStripInward, b };
    strips[teTop] = { l, t - HitStripReach, r, t + HitStripInward };
    strips[teRight] = { r - HitStripReach, t, r + HitStripInward, b };
    strips[teBottom] = { l, b - HitStripReach, r, b + HitStripInward };
    // Inside strips exist only where the layout splits; otherwise they stay empty and HitTestEdge
    // never matches them. Example: top 10 and bottom 110 give a midpoint of 60, so the strip runs
    // from 56 to 65.
    if (layout.Rows == 2) {
        const int32_t top = (t + b) / 2 - InsideStripThickness / 2;
        strips[teInsideHorizontal] = { l - 1, top, r, top + InsideStripThickness };
    }
    if (layout.Columns == 2) {
        const int32_t left = (l + r) / 2 - InsideStripThickness / 2;
        strips[teInsideVertical] = { left, t, left + InsideStripThickness, b };
    }
    return strips;
}

// Rectangles are half-open. The hovered edge keeps the hover within one extra pixel around its
// strip, so the pointer does not flicker between edges where strips meet. Otherwise the
// lowest-numbered strip containing the point wins where strips overlap, as at corners.
uint8_t HitTestEdge(const THitStrips& strips, uint8_t hovered, TPoint point)
{
    const auto contains = [&point](const TPixelRect& rect) {
        return !rect.IsEmpty() && point.X >= rect.Left && point.X < rect.Right &&
               point.Y >= rect.Top && point.Y < rect.Bottom;
    };
    if (hovered < TableEdgeCount) {
        const TPixelRect& strip = strips[hovered];
        if (!strip.IsEmpty() &&
            contains({ strip.Left - 1, strip.Top - 1, strip.Right + 1, strip.Bottom + 1 }))
            return hovered;
    }
    for (int32_t edge = 0; edge < TableEdgeCount; ++edge) {
        if (contains(strips[static_cast<size_t>(edge)]))
            return static_cast<uint8_t>(edge);
    }
    return NoTableEdge;
}

uint8_t TintChannel(uint8_t channel, uint8_t highlight)
{
    // Pulls the highlight down by two thirds of the channel's distance from white, never below
    // zero. Example: channel 255 gives the highlight itself; channel 0 gives the highlight minus
    // 170.
    return static_cast<uint8_t>(std::max(0, highlight - (255 - channel) * 2 / 3));
}

// --- Applying -------------------------------------------------------------------------

TBorderClipboard::TBorderClipboard()
{
    // Slots stay undetermined until a copy item fills them.
    for (TBorder& slot : Slots)
        slot.Style = BorderStyleUndetermined;
}

TBorderClipboard& BorderClipboard()
{
    // A single clipboard built on first use; it outlives the dialog, so copied borders remain for
    // later openings.
    static TBorderClipboard clipboard;
    return clipboard;
}

namespace {

// The border an edge gets; none for an edge the change skips (an empty clipboard slot).
std::optional<TBorder> NewBorder(const TBorderChange& change, int32_t edge)
{
    // A remove bit beats everything else. Without a clipboard the chosen border is used. From the
    // clipboard, an absent slot becomes an explicit none and a slot with a negative style leaves
    // the edge as it is.
    if (change.Remove & EdgeBit(edge))
        return NoBorder();
    if (!change.FromClipboard)
        return change.Chosen;
    const TBorder& slot = change.FromClipboard->Slots[static_cast<size_t>(edge)];
    if (slot.Style == BorderStyleAbsent)
        return NoBorder();
    if (slot.Style < 0)
        return std::nullopt;
    return slot;
}

class TBorderApplier
{
public:
    // Members are initialised in declaration order, and m_scope reads m_table while m_inScope
    // reads m_scope, so the fields must keep the order they have below.
    TBorderApplier(std::vector<TTableRow>& rows, const TCellSet& scope, TBorderScope kind)
        : m_rows(rows), m_table(AllTableCells(rows)), m_inTable(CollectNeighbours(rows, m_table)),
          m_scope(kind == TBorderScope::WholeTable ? m_table : ValidCells(rows, scope)),
          m_inScope(CollectNeighbours(rows, m_scope)), m_wholeTable(kind == TBorderScope::WholeTable)
    {
    }

    void Apply(const TBorderChange& change)
    {
        // Set and remove bits are handled alike here; NewBorder decides which border each edge
        // gets.
        const TEdgeMask edges = change.Remove | change.Set;
        for (size_t k = 0; k < m_scope.size(); ++k) {
            const int32_t inTable = IndexIn(m_table, m_scope[k]);
            for (int32_t edge = TableEdgeCount - 1; edge >= 0; --edge) {
                if ((edges & EdgeBit(edge)) == 0)
                    continue;
                if (const std::optional<TBorder> border = NewBorder(change, edge))
                    ApplyEdge(k, inTable, edge, *border);
            }
        }
    }

private:
    // An outside edge is written only on sides of a cell that have no scope neighbour, which are
    // the scope's boundary. An inside edge is written on whichever of its two sides have a scope
    // neighbour. Example: for scope cells A|B, the outside left edge changes only A's left, while
    // the inside vertical edge changes A's right and B's left.
    void ApplyEdge(size_t k, int32_t inTable, int32_t edge, const TBorder& border)
    {
        const TCellNeighbors& scopeNeighbours = m_inScope[k];
        const auto setSide = [&](int32_t side) {
            CellBorder(CellOf(m_rows, m_scope[k]), side) = border;
            for (const int32_t n : m_inTable[static_cast<size_t>(inTable)].On(side))
                SetNeighbourBorder(n, OppositeEdge(side), border);
        };
        // Continuation cells in the scope have no neighbours, so they take outside edges directly
        // and never take inside ones.
        if (edge <= teBottom) {
            if (scopeNeighbours.On(edge).empty())
                setSide(edge);
            return;
        }
        const int32_t first = edge == teInsideHorizontal ? teTop : teLeft;
        for (const int32_t side : { first, OppositeEdge(first) }) {
            if (!scopeNeighbours.On(side).empty())
                setSide(side);
        }
    }

    // The neighbour (an index into the table's cells) of a changed cell, on its edge.
    void SetNeighbourBorder(int32_t neighbour, int32_t edge, const TBorder& border)
    {
        TBorder& current = CellBorder(CellOf(m_rows, m_table[static_cast<size_t>(neighbour)]), edge);
        // The facing side of the neighbour takes the new border when the scope is the whole table,
        // when the whole boundary on that side belongs to the scope, or when the neighbour's
        // stronger border would otherwise keep hiding the change.
        if (m_wholeTable || AdjoinsOnlyScope(neighbour, edge) || GivesWayTo(neighbour, edge, border))
            current = border;
    }

    // Every cell adjoining the neighbour across the edge is in the scope, and on a top or
    // bottom edge the neighbour reaches no further than they do.
    bool AdjoinsOnlyScope(int32_t neighbour, int32_t edge) const
    {
        // On a left or right edge it is enough that every adjoining cell is in the scope. Example
        // for a top or bottom edge: a neighbour spanning 0–200 under scope cells spanning 0–100
        // does not qualify, because half of its edge faces cells outside the change.
        const std::vector<int32_t>& adjoining = m_inTable[static_cast<size_t>(neighbour)].On(edge);
        int64_t leftmost = INT64_MAX;
        int64_t rightmost = INT64_MIN;
        for (const int32_t a : adjoining) {
            const TCellRef& ref = m_table[static_cast<size_t>(a)];
            if (IndexIn(m_scope, ref) < 0)
                return false;
            const TCellBlock block = BlockOf(m_rows, ref);
            leftmost = std::min(leftmost, block.Left);
            rightmost = std::max(rightmost, block.Right);
        }
        if (edge == teLeft || edge == teRight || adjoining.empty())
            return true;
        const TCellBlock self = BlockOf(m_rows, m_table[static_cast<size_t>(neighbour)]);
        return self.Left >= leftmost - BoundaryTolerance && self.Right <= rightmost + BoundaryTolerance;
    }

    // The neighbour's border shows over the new one, and the new one would show over none
    // of the borders its adjoining cells turn towards it.
    bool GivesWayTo(int32_t neighbour, int32_t edge, const TBorder& border) const
    {
        const TTableCell& cell = CellOf(m_rows, m_table[static_cast<size_t>(neighbour)]);
        // A new border that ranks at least as high as the neighbour's current one shows anyway, so
        // the neighbour keeps its own.
        if (CompareBorders(border, CellBorder(cell, edge)) >= 0)
            return false;
        for (const int32_t a : m_inTable[static_cast<size_t>(neighbour)].On(edge)) {
            const TTableCell& other = CellOf(m_rows, m_table[static_cast<size_t>(a)]);
            // If the new border outranks a border that a cell across turns towards the neighbour,
            // the neighbour keeps its own.
            if (CompareBorders(border, CellBorder(other, OppositeEdge(edge))) > 0)
                return false;
        }
        return true;
    }

    std::vector<TTableRow>& m_rows;
    const TCellSet m_table;
    const std::vector<TCellNeighbors> m_inTable;
    const TCellSet m_scope;
    const std::vector<TCellNeighbors> m_inScope;
    const bool m_wholeTable;
};

} // namespace

void ApplyBorders(std::vector<TTableRow>& rows, const TCellSet& scope, TBorderScope kind,
                  const TBorderChange& change)
{
    TBorderApplier(rows, scope, kind).Apply(change);
}

TBorderChange EdgeClickChange(const TBorder& record, uint8_t edge, const TBorder& chosen)
{
    // An edge number out of range gives a change with no bits set, which alters nothing.
    TBorderChange change;
    change.Chosen = chosen;
    if (edge >= TableEdgeCount)
        return change;
    // A click toggles the edge: if it already shows exactly the chosen single width and colour it
    // is removed, and in every other case, mixed included, it is set.
    const bool showsChosen = record.Style == BorderStyleSingle && record.Width == chosen.Width &&
                             record.Color == chosen.Color;
    (showsChosen ? change.Remove : change.Set) = EdgeBit(edge);
    return change;
}

TBorderChange PresetChange(int32_t button, const TBorder& chosen)
{
    // Each row holds {Remove, Set}: button 0 removes all edges, 1 removes the outside edges and
    // sets the inside ones, 2 does the reverse, and 3 sets all edges.
    static constexpr std::array<std::array<TEdgeMask, 2>, 4> Masks = { {
        { AllEdges, 0 },
        { OutsideEdges, InsideEdges },
        { InsideEdges, OutsideEdges },
        { 0, AllEdges },
    } };
    TBorderChange change;
    change.Chosen = chosen;
    if (button < 0 || button > 3)
        return change;
    change.Remove = Masks[static_cast<size_t>(button)][0];
    change.Set = Masks[static_cast<size_t>(button)][1];
    return change;
}

bool IsLongPress(std::optional<int64_t> downTick, int64_t upTick)
{
    // With no recorded press it is never long. The comparison includes the limit itself, so a
    // release exactly LongPressMilliseconds after the press counts as long.
    return downTick && upTick - *downTick >= LongPressMilliseconds;
}

// --- The border clipboard's menu --------------------------------------------------------

TBorderMenuEnabling BorderMenuEnabling(const TBorderClipboard& clipboard,
                                       const TEdgeRecords& edges, uint8_t hovered)
{
    const bool edgeHovered = hovered < TableEdgeCount;
    const auto filled = [](const TBorder& slot) { return slot.Style >= 0; };
    TBorderMenuEnabling enabling;
    // Copying one edge needs a hovered edge whose record is not mixed. Pasting one needs a
    // single-edge copy, and pasting all needs an all-edges copy, so the kind of the last copy
    // selects which paste is offered.
    enabling.Enabled[bmCopyBorder] = edgeHovered && edges[hovered].Style != BorderStyleMixed;
    enabling.Enabled[bmCopyAllBorders] = true;
    // A slot counts as filled when its style is zero or above.
    enabling.Enabled[bmPasteBorder] = !clipboard.AllBordersCopied && edgeHovered &&
                                      filled(clipboard.Slots[0]);
    enabling.Enabled[bmPasteAllBorders] =
        clipboard.AllBordersCopied && std::any_of(clipboard.Slots.begin(), clipboard.Slots.end(), filled);
    return enabling;
}

std::optional<TBorderChange> RunBorderMenuItem(TBorderClipboard& clipboard,
                                               const TEdgeRecords& edges, uint8_t hovered,
                                               TBorderMenuItem item)
{
    if (!BorderMenuEnabling(clipboard, edges, hovered).Enabled[item])
        return std::nullopt;
    TBorderChange paste;
    paste.FromClipboard = &clipboard;
    switch (item) {
    case bmCopyBorder:
        // A single copy always goes into slot 0, whichever edge it came from.
        clipboard.Slots[0] = edges[hovered];
        clipboard.AllBordersCopied = false;
        return std::nullopt;
    case bmCopyAllBorders:
        clipboard.Slots = edges;
        clipboard.AllBordersCopied = true;
        return std::nullopt;
    case bmPasteBorder:
        // Slot 0 is copied into the hovered edge's slot because NewBorder reads the slot of the
        // edge being changed; this overwrites whatever that slot held.
        clipboard.Slots[hovered] = clipboard.Slots[0];
        paste.Set = EdgeBit(hovered);
        return paste;
    case bmPasteAllBorders:
        // Every edge is set, but slots with a negative style are skipped by NewBorder, so those
        // edges keep their borders.
        paste.Set = AllEdges;
        return paste;
    }
    return std::nullopt;
}

// --- Texts and the width list -------------------------------------------------------------

std::span<const TBorderWidthItem> BorderWidthItems()
{
    // Widths are in twips, 20 to the point, so 5 twips is a quarter point.
    static constexpr TBorderWidthItem Items[] = {
        { 5, "\u00BC pt" },  { 10, "\u00BD pt" },   { 15, "\u00BE pt" },
        { 20, "1 pt" },      { 30, "1 \u00BD pt" }, { 45, "2 \u00BC pt" },
        { 60, "3 pt" },      { 90, "4 \u00BD pt" }, { 120, "6 pt" },
    };
    return Items;
}

int32_t BorderWidthIndex(int32_t twips)
{
    const std::span<const TBorderWidthItem> items = BorderWidthItems();
    for (size_t i = 0; i < items.size(); ++i) {
        // Only an exact match counts; any other width gives −1.
        if (items[i].Twips == twips)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::string BorderWidthPoints(int32_t twips)
{
    constexpr int32_t TwipsPerPoint = 20;
    constexpr int32_t QuarterPoint = 5;
    // Negative widths and widths that are not whole quarter points are written as plain decimals:
    // 7 twips gives "0.35".
    if (twips < 0 || twips % QuarterPoint != 0) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, twips / double { TwipsPerPoint }).ptr;
        return { text, end };
    }
    std::string text;
    // Example: 45 twips gives "2 1/4", 10 gives "1/2", 40 gives "2" and 0 gives "0".
    if (twips >= TwipsPerPoint)
        text = std::to_string(twips / TwipsPerPoint);
    static constexpr const char* Quarters[] = { "", "1/4", "1/2", "3/4" };
    if (const int32_t quarters = twips % TwipsPerPoint / QuarterPoint; quarters > 0) {
        if (!text.empty())
            text += ' ';
        text += Quarters[quarters];
    }
    return text.empty() ? "0" : text;
}

std::string BorderHintText(const TBorder& record)
{
    if (record.Style == BorderStyleMixed)
        return "Mix of different border types";
    if (record.Style == BorderStyleUndetermined)
        return {};
    if (record.Style == BorderStyleAbsent || record.Style == BorderStyleNone)
        return "No border";
    // Example: a 30-twip border gives "Width: 1 1/2 pt" followed by a line with the colour's name.
    return "Width: " + BorderWidthPoints(record.Width) + " pt\nColor: " + GetColorName(record.Color);
}

TBorderChoice InitialBorderChoice(const TEdgeRecords& edges)
{
    // The first record, in edge order, that shows a real line supplies the colour; its width is
    // used only if the width list has it. With no such record the choice stays at its defaults.
    for (const TBorder& record : edges) {
        if (!ShowsRealBorder(record))
            continue;
        TBorderChoice choice;
        if (BorderWidthIndex(record.Width) >= 0)
            choice.Width = record.Width;
        choice.Color = record.Color;
        return choice;
    }
    return {};
}

std::optional<TBorderPickUp> PickUpBorder(const TBorder& record)
{
    // Only styles from single up to, but not including, absent can be picked up.
    if (record.Style < BorderStyleSingle || record.Style >= BorderStyleAbsent)
        return std::nullopt;
    TBorderPickUp pickUp;
    if (BorderWidthIndex(record.Width) >= 0)
        pickUp.Width = record.Width;
    pickUp.Color = record.Color;
    return pickUp;
}

// --- Scopes ------------------------------------------------------------------------------

std::vector<TScopeItem> ScopeItems(bool hasSelection, bool noOwnCells)
{
    std::vector<TScopeItem> items;
    // Object 0 stands for the selection or caret and 1 for the whole table. When there are no
    // cells of their own to choose, whole table is the only item.
    if (!noOwnCells)
        items.push_back({ hasSelection ? "selected cells" : "current cell", 0 });
    items.push_back({ "whole table", 1 });
    return items;
}

int32_t ScopeItemIndex(const std::vector<TScopeItem>& items, int32_t object)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].Object == object)
            return static_cast<int32_t>(i);
    }
    // An object not in the list falls back to the first item.
    return 0;
}

TTableBorderScopes& RememberedTableBorderScopes()
{
    // A single set of scopes built on first use; it outlives each dialog, so RememberScopes
    // carries the choices to the next opening.
    static TTableBorderScopes scopes;
    return scopes;
}

// --- Shading -------------------------------------------------------------------------------

int32_t CommonShading(const std::vector<TTableRow>& rows, const TCellSet& cells)
{
    std::optional<int32_t> common;
    for (const TCellRef& ref : cells) {
        // Invalid references and continuation cells are not counted. Example: shadings 3 and 3
        // give 3; 3 and 5, or no counted cells, give NotSet.
        if (!IsValid(rows, ref) || CellOf(rows, ref).IsMergeContinuation())
            continue;
        const int32_t shading = CellOf(rows, ref).Shading;
        if (common && *common != shading)
            return NotSet;
        common = shading;
    }
    return common.value_or(NotSet);
}

void ApplyShading(std::vector<TTableRow>& rows, const TCellSet& cells, int32_t color)
{
    // Rows keep no shading of their own here (only cells do), so there is no row colour to
    // hand down to the cells before they take the new one.
    for (const TCellRef& ref : cells) {
        // Unlike CommonShading, this writes to continuation cells as well; only invalid references
        // are skipped.
        if (IsValid(rows, ref))
            CellOf(rows, ref).Shading = color;
    }
}
