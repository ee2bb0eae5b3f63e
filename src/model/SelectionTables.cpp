#include "model/Doc.h"
#include "model/TableCache.h"

#include <algorithm>

// How selections are fitted to tables: a selection inside a table is made of whole cells
// as soon as it leaves a cell, and of whole rows as soon as it leaves the table.

namespace {

// Only paragraph and offset: the line hints of the position stay.
void MoveTo(TTextPosition& position, const TTextPosition& to)
{
    MakePosition(to.Paragraph, to.Offset, position);
}

bool SameParagraphs(const TTextRange& a, const TTextRange& b)
{
    return a.Start.Paragraph == b.Start.Paragraph && a.End.Paragraph == b.End.Paragraph;
}

// The row of a table paragraph as its index in the table, with the table.
struct TRowPlace
{
    std::shared_ptr<const TTableInfo> Table;
    int32_t Index { -1 };
};

TRowPlace RowPlace(TDoc& doc, int32_t paragraph)
{
    TRowPlace place;
    place.Table = doc.GetTableInfo(paragraph);
    if (place.Table)
        place.Index = place.Table->RowOf(paragraph);
    return place;
}

// The range becomes the cells of the block between the cells of its two ends; returns
// false when the table cannot say where the rows are.
bool ReplaceByCellBlock(TDoc& doc, TCompoundFragment& set, int32_t i, const TTextRange& range)
{
    const TRowPlace top = RowPlace(doc, range.Start.Paragraph);
    const TRowPlace bottom = RowPlace(doc, range.End.Paragraph);
    if (!top.Table || top.Index < 0 || bottom.Index < top.Index)
        return false;
    int32_t left1 = 0;
    int32_t right1 = 0;
    int32_t left2 = 0;
    int32_t right2 = 0;
    doc.GetCellBounds(range.Start.Paragraph, left1, right1);
    doc.GetCellBounds(range.End.Paragraph, left2, right2);
    TPooledFragment block = doc.SelectColumn(top.Table->Range, top.Index, std::min(left1, left2),
                                             std::max(right1, right2), bottom.Index);
    if (IsCaretOnly(*block))
        return false;
    set.Item(i) = block->Item(0);
    for (int32_t k = 1; k < block->Count(); ++k)
        set.Insert(i + k, block->Item(k));
    return true;
}

void FitRangeToTables(TDoc& doc, TCompoundFragment& set, int32_t i)
{
    TTextRange range = set.Item(i);
    doc.OrderRangeEnds(range.Start.Paragraph, range.Start.Offset, range.End.Offset,
                       range.End.Paragraph);
    TTextRange endCell;
    const bool endInTable = doc.GetCellRange(range.End.Paragraph, endCell);
    if (endInTable && ComparePositions(range.End, endCell.End) == 0 &&
        ComparePositions(range.Start, endCell.Start) >= 0)
        MoveTo(range.Start, endCell.Start);
    set.Item(i) = range;
    if (range.Start.Paragraph == range.End.Paragraph)
        return;
    TTextRange startCell;
    const bool startInTable = doc.GetCellRange(range.Start.Paragraph, startCell);
    if (!startInTable && !endInTable)
        return;
    // Several paragraphs of one cell are text like any other.
    if (startInTable && endInTable && SameParagraphs(startCell, endCell))
        return;
    TTextRange startTable;
    TTextRange endTable;
    const bool oneTable =
        startInTable && endInTable && doc.GetTableRange(range.Start.Paragraph, startTable) &&
        doc.GetTableRange(range.End.Paragraph, endTable) && SameParagraphs(startTable, endTable);
    if (oneTable && !doc.Flag(dfNoCellBlockSelection) &&
        startCell.End.Paragraph < range.End.Paragraph && ReplaceByCellBlock(doc, set, i, range))
        return;
    TTextRange row;
    if (startInTable && doc.GetRowRange(range.Start.Paragraph, row))
        MoveTo(range.Start, row.Start);
    if (endInTable && doc.GetRowRange(range.End.Paragraph, row))
        MoveTo(range.End, row.End);
    set.Item(i) = range;
}

// What NormalizeSelection's joining needs to know of a position.
struct TTablePlace
{
    bool InTable { false };
    TTextRange Cell;
    TTextRange Row;
};

TTablePlace TablePlace(TDoc& doc, int32_t paragraph)
{
    TTablePlace place;
    if (paragraph < 0 || paragraph >= doc.ParCount() || !doc.Par(paragraph)->IsTableParagraph())
        return place;
    place.InTable =
        doc.GetCellRange(paragraph, place.Cell) && doc.GetRowRange(paragraph, place.Row);
    return place;
}

enum class TJoinPass
{
    CellsAndRows, // ranges of one cell, or neighbouring cells of one row
    WholeRows,
};

// Whether two ranges that meet at a paragraph boundary may become one.
bool MayJoin(TDoc& doc, const TTextRange& a, const TTextRange& b, TJoinPass pass)
{
    const TTablePlace aEnd = TablePlace(doc, a.End.Paragraph);
    const TTablePlace bStart = TablePlace(doc, b.Start.Paragraph);
    if (!aEnd.InTable && !bStart.InTable)
        return true;
    if (pass == TJoinPass::CellsAndRows) {
        const TTablePlace aStart = TablePlace(doc, a.Start.Paragraph);
        const TTablePlace bEnd = TablePlace(doc, b.End.Paragraph);
        if (!aStart.InTable || !aEnd.InTable || !bStart.InTable || !bEnd.InTable)
            return false;
        if (SameParagraphs(aStart.Cell, bStart.Cell) && SameParagraphs(aEnd.Cell, bEnd.Cell))
            return true;
        const bool oneRow = SameParagraphs(aStart.Row, aEnd.Row) &&
                            SameParagraphs(aStart.Row, bStart.Row) &&
                            SameParagraphs(aStart.Row, bEnd.Row);
        return oneRow && ComparePositions(a.Start, aStart.Cell.Start) == 0 &&
               ComparePositions(b.End, bEnd.Cell.End) == 0;
    }
    const bool aWholeRows = !aEnd.InTable || (ComparePositions(a.End, aEnd.Row.End) == 0 &&
                                              ComparePositions(a.Start, aEnd.Row.Start) <= 0);
    const bool bWholeRows = !bStart.InTable || (ComparePositions(b.Start, bStart.Row.Start) == 0 &&
                                                ComparePositions(b.End, bStart.Row.End) >= 0);
    return aWholeRows && bWholeRows;
}

bool MeetAtParagraphBoundary(const TDoc& doc, const TTextRange& a, const TTextRange& b)
{
    const int32_t p = a.End.Paragraph;
    return p >= 0 && p + 1 < doc.ParCount() && a.End.Offset == doc.Par(p)->Length() &&
           b.Start.Paragraph == p + 1 && b.Start.Offset == 0 &&
           doc.StoryOfParagraph(p) == doc.StoryOfParagraph(p + 1);
}

void JoinNeighbours(TDoc& doc, TCompoundFragment& set, TJoinPass pass)
{
    for (int32_t i = 0; i + 1 < set.Count();) {
        const TTextRange& a = set.Item(i);
        const TTextRange& b = set.Item(i + 1);
        if (MeetAtParagraphBoundary(doc, a, b) && MayJoin(doc, a, b, pass)) {
            set.Item(i).End = set.Item(i + 1).End;
            set.Delete(i + 1);
        } else {
            ++i;
        }
    }
}

// Appends a non-empty range to a set that began as its single zeroed range (dropped
// once the first piece is there).
void AddPiece(TCompoundFragment& set, const TTextPosition& start, const TTextPosition& end)
{
    if (ComparePositions(start, end) < 0)
        set.Insert(set.Count(), { start, end });
}

} // namespace

void TDoc::AdjustSelectionToTables()
{
    TCompoundFragment& set = *Selection;
    if (IsCaretOnly(set))
        return;
    TTextRange table;
    if (set.Count() == 1 && GetTableRange(set.Item(0).Start.Paragraph, table) &&
        RangesEqual(table, set.Item(0)))
        return;
    // From the last range, so that a range replaced by several leaves the indexes of
    // the ranges still to come alone.
    for (int32_t i = set.Count() - 1; i >= 0; --i)
        FitRangeToTables(*this, set, i);
    NormalizeSelection(set);
}

void TDoc::NormalizeSelection(TCompoundFragment& set)
{
    for (int32_t i = 0; i < set.Count(); ++i) {
        TTextRange& range = set.Item(i);
        const int32_t p = range.Start.Paragraph;
        if (IsEmptyRange(range) || p != range.End.Paragraph || p < 0 || p >= ParCount() ||
            range.End.Offset != Par(p)->Length())
            continue;
        TTextRange cell;
        if (Par(p)->IsTableParagraph() && GetCellRange(p, cell) && cell.End.Paragraph == p)
            MoveTo(range.Start, cell.Start);
    }
    set.Normalize();
    // Ranges outside tables are joined in either pass.
    JoinNeighbours(*this, set, TJoinPass::CellsAndRows);
    JoinNeighbours(*this, set, TJoinPass::WholeRows);
}

void TDoc::SplitRangesAtCells(TCompoundFragment& set)
{
    TPooledFragment source(NewFragment());
    source->Assign(set);
    set.Clear();
    set.Block = source->Block;
    for (int32_t i = 0; i < source->Count(); ++i) {
        const TTextRange range = source->Item(i);
        if (IsEmptyRange(range))
            continue;
        TTextPosition from = range.Start;
        while (ComparePositions(from, range.End) < 0 && from.Paragraph >= 0 &&
               from.Paragraph < ParCount()) {
            TTextRange cell;
            if (GetCellRange(from.Paragraph, cell)) {
                AddPiece(set, from,
                         ComparePositions(cell.End, range.End) < 0 ? cell.End : range.End);
                MakePosition(cell.End.Paragraph + 1, 0, from);
                continue;
            }
            // Up to the next table paragraph, or the whole rest outside tables.
            int32_t p = from.Paragraph + 1;
            const int32_t last = std::min(range.End.Paragraph, ParCount() - 1);
            while (p <= last && !Par(p)->IsTableParagraph())
                ++p;
            if (p > last) {
                AddPiece(set, from, range.End);
                break;
            }
            TTextPosition beforeTable;
            MakePosition(p - 1, Par(p - 1)->Length(), beforeTable);
            AddPiece(set, from, beforeTable);
            MakePosition(p, 0, from);
        }
    }
    if (set.Count() > 1)
        set.Delete(0);
    set.Normalize();
}

void TDoc::SaveSelection()
{
    BaseSelection->Assign(*Selection);
    SplitRangesAtCells(*BaseSelection);
}
