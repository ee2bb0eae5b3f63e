#include "editing/InsertMemoryFormat.h"
#include "editing/TableDefaults.h"
#include "editing/TableInsertionSteps.h"
#include "editing/TableQueries.h"
#include "foundation/Memory.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A column of the selection: the span of a selected cell and the first row it starts in.
struct TShiftColumn
{
    int32_t Left { 0 };
    int32_t Right { 0 };
    int32_t TopRow { 0 };
};

// The cell of the row that lies in the column: one sharing an edge with it or reaching
// into it; -1 when the row has none there or its boundaries are not placed.
int32_t CellInColumn(const TTableRowSpan& span, int32_t left, int32_t right)
{
    const TTableRow& row = *span.Row;
    const int32_t cells = std::min(span.CellCount(), row.CellsInUse());
    for (int32_t i = 0; i < cells; ++i) {
        const int32_t l = CellLeftEdge(row, i);
        const int32_t r = row.Cells[static_cast<size_t>(i)].Right;
        if (r == NotSet)
            return -1;
        if (NearlyEqual(l, left) || NearlyEqual(r, right) || (l < left && r > right) ||
            (l > left && l < right) || (r > left && r < right))
            return i;
    }
    return -1;
}

bool IsEmptyCell(const TDoc& doc, const TTableRowSpan& span, int32_t cell)
{
    const int32_t first = span.CellStarts[static_cast<size_t>(cell)];
    return span.CellLast(cell) == first && doc.Par(first)->Length() <= 1;
}

// Moves the content of the cell (sourceRow, column) into the cell (targetRow, column)
// below it, whose own content goes; the source keeps one empty paragraph. Rows are
// indexes within the table at the paragraph.
void MoveCellDown(TDoc& doc, int32_t tableParagraph, const TShiftColumn& column, int32_t sourceRow,
                  int32_t targetRow)
{
    auto table = doc.GetTableInfo(tableParagraph);
    if (!table || targetRow >= static_cast<int32_t>(table->Rows.size()))
        return;
    const TTableRowSpan* target = &table->Rows[static_cast<size_t>(targetRow)];
    const int32_t targetCell = CellInColumn(*target, column.Left, column.Right);
    const int32_t sourceCell =
        CellInColumn(table->Rows[static_cast<size_t>(sourceRow)], column.Left, column.Right);
    if (targetCell < 0 || sourceCell < 0 ||
        target->Row->Cells[static_cast<size_t>(targetCell)].IsMergeContinuation())
        return;
    if (!IsEmptyCell(doc, *target, targetCell)) {
        const int32_t first = target->CellStarts[static_cast<size_t>(targetCell)];
        const int32_t last = target->CellLast(targetCell);
        doc.DeleteRange(nullptr, { first, 0 }, { last, doc.Par(last)->Length() - 1 }, 0);
        table = doc.GetTableInfo(tableParagraph);
        if (!table)
            return;
    }
    const TTableRowSpan& source = table->Rows[static_cast<size_t>(sourceRow)];
    if (IsEmptyCell(doc, source, sourceCell))
        return;
    const int32_t first = source.CellStarts[static_cast<size_t>(sourceCell)];
    const int32_t last = source.CellLast(sourceCell);
    const int32_t emptied =
        table->Rows[static_cast<size_t>(targetRow)].CellStarts[static_cast<size_t>(targetCell)];
    const TNewCellFormats formats = CellFormatsOf(doc, last, TFormatsAt::End);
    // The source's paragraphs go in front of the emptied target paragraph, lose their cell
    // mark and join it, which ends them with the target's own mark.
    doc.RecordMoveParagraphs(first, last, false, emptied);
    const int32_t movedLast = emptied - 1;
    doc.RecordItemCodeChange(movedLast, doc.Par(movedLast)->Length() - 1, ccParagraphMark);
    doc.DeleteRange(nullptr, { movedLast, doc.Par(movedLast)->Length() - 1 }, { emptied, 0 }, 0);
    // The source cell gets an empty paragraph where its own were.
    TMemory memory;
    TParFormat previous = UnsetParFormat();
    AppendCellToMemory(memory, formats, previous);
    InsertParagraphBlock(doc, memory, first, 1);
}

// Shift cells down: the selected cells' columns move down by as many rows as the selection
// spans, into rows appended at the table's end; the selected cells stay empty.
void ShiftCellsDown(TDoc& doc)
{
    const std::shared_ptr<const TTableInfo> table = SelectionTable(doc);
    if (!table || table->Rows.empty())
        return;
    const int32_t tableParagraph = table->Range.Start.Paragraph;
    TPooledFragment cells { NewFragment() };
    if (doc.HasSelection()) {
        cells = doc.SplitAtRowMarks(*doc.Selection);
        doc.MergeCellFragments(*cells);
    } else {
        cells->SetRange(doc.Caret.Paragraph, 0, doc.Caret.Paragraph, 0);
    }
    std::vector<TShiftColumn> columns;
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < cells->Count(); ++i) {
        const int32_t paragraph = cells->Item(i).Start.Paragraph;
        const int32_t row = table->RowOf(paragraph);
        if (row < 0 || doc.IsRowMarkPar(paragraph) || doc.IsCellMergedAway(paragraph))
            continue;
        const TTableRowSpan& span = table->Rows[static_cast<size_t>(row)];
        const auto found =
            std::upper_bound(span.CellStarts.begin(), span.CellStarts.end(), paragraph);
        if (found == span.CellStarts.begin())
            continue;
        const auto cell = static_cast<int32_t>(found - span.CellStarts.begin()) - 1;
        if (cell >= span.Row->CellsInUse() ||
            span.Row->Cells[static_cast<size_t>(cell)].Right == NotSet)
            continue;
        const TShiftColumn column { CellLeftEdge(*span.Row, cell),
                                    span.Row->Cells[static_cast<size_t>(cell)].Right, row };
        const auto same = std::find_if(columns.begin(), columns.end(), [&](const TShiftColumn& c) {
            return NearlyEqual(c.Left, column.Left) && NearlyEqual(c.Right, column.Right);
        });
        if (same == columns.end())
            columns.push_back(column);
        else
            same->TopRow = std::min(same->TopRow, row);
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const auto shift = static_cast<int32_t>(rows.size());
    if (shift == 0)
        return;

    {
        // The rows are out of step until every cell has moved: no repair in between.
        TPushedFlags deleting(doc, { dfDeleting });
        const auto lastRow = static_cast<int32_t>(table->Rows.size()) - 1;
        for (int32_t i = 0; i < shift; ++i)
            InsertRowLike(doc, tableParagraph, lastRow, -1);
        const int32_t rowCount = lastRow + 1 + shift;
        for (const TShiftColumn& column : columns) {
            for (int32_t target = rowCount - 1; target >= column.TopRow + shift; --target)
                MoveCellDown(doc, tableParagraph, column, target - shift, target);
        }
    }
    doc.FixUpTable(tableParagraph);

    // The emptied cells are selected.
    const std::shared_ptr<const TTableInfo> after = doc.GetTableInfo(tableParagraph);
    TCompoundFragment& selection = *doc.GetPostActions().Selection;
    selection.Clear();
    bool any = false;
    for (const TShiftColumn& column : columns) {
        for (int32_t row = column.TopRow;
             after && row < column.TopRow + shift && row < static_cast<int32_t>(after->Rows.size());
             ++row) {
            const TTableRowSpan& span = after->Rows[static_cast<size_t>(row)];
            const int32_t cell = CellInColumn(span, column.Left, column.Right);
            if (cell < 0)
                continue;
            const int32_t first = span.CellStarts[static_cast<size_t>(cell)];
            const int32_t last = span.CellLast(cell);
            const TTextRange range { { first, 0 }, { last, doc.Par(last)->Length() } };
            if (!any)
                selection.SetRange(first, 0, last, doc.Par(last)->Length());
            else
                selection.Insert(selection.Count(), range);
            any = true;
        }
    }
    if (any) {
        selection.Normalize();
        doc.GetPostActions().Caret = selection.Item(0).Start;
    }
}

} // namespace

void TDoc::InsertCells(uint8_t down)
{
    if (down != 0 && !SelectionHasOnlyRowMarks()) {
        ShiftCellsDown(*this);
        return;
    }
    const std::shared_ptr<const TTableInfo> table = SelectionTable(*this);
    if (!table)
        return;
    // The selection's cells (or row marks), grouped by row.
    TPooledFragment cells { NewFragment() };
    if (HasSelection()) {
        cells = SplitAtRowMarks(*Selection);
        if (IsCaretOnly(*cells))
            cells->CopyRanges(*Selection);
        else
            MergeCellFragments(*cells);
    } else {
        cells->SetRange(Caret.Paragraph, Caret.Offset, Caret.Paragraph, Caret.Offset);
    }
    std::vector<std::pair<int32_t, TPooledFragment>> groups;
    for (int32_t i = 0; i < cells->Count(); ++i) {
        const TTextRange& range = cells->Item(i);
        const int32_t row = table->RowOf(range.Start.Paragraph);
        if (row < 0)
            continue;
        if (groups.empty() || groups.back().first != row) {
            groups.emplace_back(row, TPooledFragment { NewFragment() });
            groups.back().second->SetRange(range.Start.Paragraph, range.Start.Offset,
                                           range.End.Paragraph, range.End.Offset);
        } else {
            groups.back().second->Insert(groups.back().second->Count(), range);
        }
    }
    // All rows or none: the first that has no room stops everything.
    for (auto& group : groups) {
        if (!InsertColumns(1, group.second.get(), true)) {
            ShowColumnLimitMessage();
            return;
        }
    }
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        InsertColumns(1, group->second.get(), false);
    FixUpTable(table->Range.Start.Paragraph);
    GetPostActions().Selection->Clear();
}
