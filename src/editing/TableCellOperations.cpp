/*
 * Checks whether the selected table cells can merge, and provides the small recorded edits that
 * cell operations build on. CheckMergeCells collects, for each row, the horizontal stretches in
 * twips that the selection covers, and follows merges downward. It accepts the merge only for
 * consecutive, gapless rows with matching outer edges. The edit helpers reject bad paragraph
 * indexes and go through document calls that record steps. SelectedTableCells and
 * GetMergedCellsBelow turn the selection into (row, cell) keys.
 */
#include "editing/CellMergeCheck.h"
#include "editing/InsertMemoryFormat.h"
#include "editing/RowFormatRequest.h"
#include "editing/TableCellEdits.h"
#include "editing/TableQueries.h"
#include "foundation/Memory.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// A stretch of one row that selected cells cover, in twips.
struct TCellSpan
{
    int32_t Left { 0 };
    int32_t Right { 0 };
};

bool RangeLiesInCell(const TTextRange& range, const TTextRange& cell)
{
    return range.Start.Paragraph >= cell.Start.Paragraph &&
           LastTouchedParagraph(range) <= cell.End.Paragraph;
}

} // namespace

bool TDoc::CheckMergeCells(TCellMergeCheck& check)
{
    // Resetting first means a false return carries no bounds from an earlier check. Reason is set
    // only from here on.
    check = {};
    if (!HasSelection() || !IsWithinOneTable())
        return false;
    TPooledFragment cells = SplitAtRowMarks(*Selection);
    // An empty result after the split means only row marks were selected.
    if (IsCaretOnly(*cells)) {
        check.Reason = TCellMergeCheck::mcOnlyRowMarks;
        return false;
    }
    TTextRange firstCell;
    if (!GetCellRange(cells->Item(0).Start.Paragraph, firstCell))
        return false;
    bool oneCell = true;
    for (int32_t i = 0; i < cells->Count() && oneCell; ++i)
        oneCell = RangeLiesInCell(cells->Item(i), firstCell);
    // A selection inside a single cell returns false with no reason set.
    if (oneCell)
        return false;

    check.Reason = TCellMergeCheck::mcCannotMerge;
    const auto table = GetTableInfo(firstCell.Start.Paragraph);
    if (!table)
        return false;
    MergeCellFragments(*cells);
    // The stretches each row contributes, by the row's index in the table; a merged
    // cell stands for itself in every row it covers.
    std::map<int32_t, std::vector<TCellSpan>> rows;
    for (int32_t i = 0; i < cells->Count(); ++i) {
        const int32_t p = cells->Item(i).Start.Paragraph;
        const int32_t row = table->RowOf(p);
        const int32_t cell = GetCellIndex(p);
        TCellSpan span;
        if (row < 0 || IsRowMarkPar(p) || IsCellMergedAway(p) ||
            !GetCellBounds(p, span.Left, span.Right))
            continue;
        rows[row].push_back(span);
        // A merge start's stretch is repeated for each row below whose cell at the same left edge
        // continues the merge, stopping at the first row that does not. Example: a start in row 2
        // continued in rows 3 and 4 adds its stretch to rows 2 to 4.
        const TTableRow& record = *table->Rows[static_cast<size_t>(row)].Row;
        if (cell < 0 || cell >= record.CellsInUse() ||
            !record.Cells[static_cast<size_t>(cell)].MergeStart)
            continue;
        for (size_t below = static_cast<size_t>(row) + 1; below < table->Rows.size(); ++below) {
            if (MergeContinuationIn(table->Rows[below], span.Left) < 0)
                break;
            rows[static_cast<int32_t>(below)].push_back(span);
        }
    }
    if (rows.empty())
        return false;

    // Rows one after the other, each a gapless stretch with the same outer edges.
    // Boundaries of different rows are compared allowing for a few twips of rounding.
    int32_t previousRow = -1;
    // std::map visits rows in ascending order, so a gap shows as a jump of more than one. Example:
    // rows 2 and 4 without row 3 fail.
    for (auto& [row, spans] : rows) {
        if (previousRow >= 0 && row != previousRow + 1)
            return false;
        previousRow = row;
        std::sort(spans.begin(), spans.end(),
                  [](const TCellSpan& a, const TCellSpan& b) { return a.Left < b.Left; });
        // Sorted by left edge, each stretch must begin where the one before it ends, within
        // NearlyEqual's tolerance. The first row sets the outer edges that later rows must match.
        for (size_t s = 1; s < spans.size(); ++s) {
            if (!NearlyEqual(spans[s - 1].Right, spans[s].Left))
                return false;
        }
        if (row == rows.begin()->first) {
            check.Left = spans.front().Left;
            check.Right = spans.back().Right;
        } else if (!NearlyEqual(spans.front().Left, check.Left) ||
                   !NearlyEqual(spans.back().Right, check.Right)) {
            return false;
        }
    }
    check.FirstRow = rows.begin()->first;
    check.LastRow = rows.rbegin()->first;
    check.CanMerge = true;
    return true;
}

int32_t UsedCells(const TTableRowSpan& span)
{
    // Taking the smaller count keeps a cell index valid in both the span and the row record.
    return std::min(span.CellCount(), span.Row->CellsInUse());
}

int32_t MergeContinuationIn(const TTableRowSpan& span, int32_t left)
{
    const TTableRow& row = *span.Row;
    // Only the first cell with a matching left edge decides. Its index is returned if it continues
    // a merge, otherwise -1, which is also returned when no edge matches.
    for (int32_t c = 0; c < UsedCells(span); ++c) {
        if (NearlyEqual(CellLeftEdge(row, c), left))
            return row.Cells[static_cast<size_t>(c)].IsMergeContinuation() ? c : -1;
    }
    return -1;
}

TTextRange SpanCellRange(const TDoc& doc, const TTableRowSpan& span, int32_t cell)
{
    TTextRange range;
    const int32_t last = span.CellLast(cell);
    // The range runs to the full length of the last paragraph, so it includes the cell's end mark.
    MakeRange(span.CellStarts[static_cast<size_t>(cell)], 0, last, doc.Par(last)->Length(), range);
    return range;
}

bool IsStoredRow(const TDoc& doc, const TTableRow& row)
{
    // The record must have a nonzero id and be the very object the document finds by that id.
    return row.Id != 0 && doc.TableRowById(row.Id) == &row;
}

void RecordRows(TDoc& doc, int32_t tableParagraph, const std::vector<TTableRow*>& rows,
                const std::vector<TTableRow>& contents)
{
    TRowFormatRequest request;
    request.TableParagraph = tableParagraph;
    // Rows pair with contents by position, and the extra items of the longer vector are ignored.
    // Nothing is recorded if no row qualifies.
    for (size_t i = 0; i < rows.size() && i < contents.size(); ++i) {
        if (!IsStoredRow(doc, *rows[i]))
            continue;
        request.RowIds.push_back(rows[i]->Id);
        request.Contents.push_back(contents[i]);
    }
    if (!request.RowIds.empty())
        doc.FormatRows(request);
}

void DeleteParagraphs(TDoc& doc, int32_t first, int32_t last)
{
    if (first < 0 || last < first || last >= doc.ParCount())
        return;
    TTextPosition start;
    TTextPosition end;
    MakePosition(first, 0, start);
    MakePosition(last, doc.Par(last)->Length(), end);
    doc.DeleteRange(nullptr, start, end, 0);
}

void SplitBeforeMark(TDoc& doc, int32_t paragraph)
{
    if (paragraph < 0 || paragraph >= doc.ParCount() || doc.Par(paragraph)->Length() < 1)
        return;
    TMemory memory;
    AppendObjectItem(memory, tkSpecialChar, ccParagraphMark);
    memory.AppendByte(imParagraphEnd);
    TTextPosition at;
    // Inserting a paragraph mark one position before the end mark leaves the original mark on the
    // new, empty paragraph that follows. A paragraph of length 0 is left alone.
    MakePosition(paragraph, doc.Par(paragraph)->Length() - 1, at);
    doc.InsertMemory(memory, at, 1, doc.StoryOfParagraph(paragraph), imNoRestoringTags);
}

void ChangeEndMark(TDoc& doc, int32_t paragraph, uint8_t code)
{
    if (paragraph < 0 || paragraph >= doc.ParCount())
        return;
    // The end mark is the paragraph's last item, at Length() - 1.
    doc.RecordItemCodeChange(paragraph, doc.Par(paragraph)->Length() - 1, code);
}

void MoveTailIntoEmptyCell(TDoc& doc, int32_t first, int32_t last, int32_t target)
{
    // first must be at least 1 because the paragraph before the block takes the cell mark, and
    // target must lie after the block.
    if (first < 1 || last < first || target <= last || target >= doc.ParCount())
        return;
    // The order matters: the preceding paragraph gets the cell-end mark before the block moves,
    // and the target paragraph is deleted last.
    ChangeEndMark(doc, first - 1, ccCellEnd);
    doc.RecordMoveParagraphs(first, last, false, target);
    DeleteParagraphs(doc, target, target);
}

std::vector<int32_t> TDoc::GetMergedCellsBelow(int32_t paragraph)
{
    std::vector<int32_t> below;
    const auto table = GetTableInfo(paragraph);
    if (!table)
        return below;
    const int32_t row = table->RowOf(paragraph);
    const int32_t cell = GetCellIndex(paragraph);
    if (row < 0)
        return below;
    const TTableRowSpan& span = table->Rows[static_cast<size_t>(row)];
    if (cell < 0 || cell >= UsedCells(span) ||
        !span.Row->Cells[static_cast<size_t>(cell)].MergeStart)
        return below;
    const int32_t left = CellLeftEdge(*span.Row, cell);
    // Entries follow the rows downward. Example: {1, 1} means rows row + 1 and row + 2 continue
    // the merge at cell 1.
    for (size_t r = static_cast<size_t>(row) + 1; r < table->Rows.size(); ++r) {
        const int32_t continuation = MergeContinuationIn(table->Rows[r], left);
        if (continuation < 0)
            break;
        below.push_back(continuation);
    }
    return below;
}

// The cells the selection takes (whole cells), or the caret's cell; merge starts also
// take the cells that continue them below when asked to.
std::set<TCellKey> SelectedTableCells(TDoc& doc, const TTableInfo& table, bool withMergedBelow)
{
    std::set<TCellKey> cells;
    const auto add = [&](int32_t paragraph) {
        const int32_t row = table.RowOf(paragraph);
        // Row-mark paragraphs and cells beyond the row's used cells add nothing, and repeated keys
        // collapse in the set.
        if (row < 0 || doc.IsRowMarkPar(paragraph))
            return;
        const int32_t cell = doc.GetCellIndex(paragraph);
        if (cell < 0 || cell >= UsedCells(table.Rows[static_cast<size_t>(row)]))
            return;
        cells.insert({ row, cell });
        if (!withMergedBelow)
            return;
        const std::vector<int32_t> below = doc.GetMergedCellsBelow(paragraph);
        // Entry i of below belongs to row + 1 + i, matching the order in which GetMergedCellsBelow
        // fills it.
        for (size_t i = 0; i < below.size(); ++i)
            cells.insert({ row + 1 + static_cast<int32_t>(i), below[i] });
    };
    if (!doc.HasSelection()) {
        add(doc.Caret.Paragraph);
        return cells;
    }
    TPooledFragment ranges = doc.SplitAtRowMarks(*doc.Selection);
    if (IsCaretOnly(*ranges))
        return cells;
    doc.MergeCellFragments(*ranges);
    for (int32_t i = 0; i < ranges->Count(); ++i) {
        const TTextRange& range = ranges->Item(i);
        // Empty ranges left by the split add no cell.
        if (!IsEmptyRange(range))
            add(range.Start.Paragraph);
    }
    return cells;
}
