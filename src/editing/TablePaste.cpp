#include "editing/InsertMemoryFormat.h"
#include "editing/PasteData.h"
#include "editing/PasteSteps.h"
#include "editing/RowFormatRequest.h"
#include "editing/TableCellEdits.h"
#include "editing/TableDefaults.h"
#include "editing/TableInsertionSteps.h"
#include "editing/TableQueries.h"
#include "foundation/Memory.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::shared_ptr<const TTableInfo> PastedTable(TPasteDocument& paste)
{
    TDoc& doc = *paste.Doc;
    if (!doc.Par(0)->IsTableParagraph())
        return nullptr;
    const std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(0);
    return table && !table->Rows.empty() ? table : nullptr;
}

int32_t PastedCells(const TTableRowSpan& span)
{
    return std::min(span.CellCount(), span.Row->CellsInUse());
}

int32_t CellWidth(const TTableRow& row, int32_t cell)
{
    return row.Cells[static_cast<size_t>(cell)].Right - CellLeftEdge(row, cell);
}

// The caret's place in its table.
struct TCaretCell
{
    std::shared_ptr<const TTableInfo> Table;
    int32_t Row { 0 };
    int32_t Cell { 0 };
    int32_t Left { 0 }; // twips: the cell's left edge, the row's for the first cell
};

bool FindCaretCell(TDoc& doc, TCaretCell& place)
{
    const int32_t paragraph = doc.Caret.Paragraph;
    place.Table = doc.GetTableInfo(paragraph);
    if (!place.Table)
        return false;
    place.Row = place.Table->RowOf(paragraph);
    if (place.Row < 0)
        return false;
    const TTableRowSpan& span = place.Table->Rows[static_cast<size_t>(place.Row)];
    const int32_t used = UsedCells(span);
    place.Cell = std::clamp(doc.GetCellIndex(paragraph), 0, std::max(0, used - 1));
    place.Left = place.Cell == 0 ? span.Row->Left : CellLeftEdge(*span.Row, place.Cell);
    return true;
}

// The row that target row index r will be: an existing one, or a copy of the last.
const TTableRowSpan& RowOrLast(const TTableInfo& table, size_t r)
{
    return table.Rows[std::min(r, table.Rows.size() - 1)];
}

// Inserts empty cells in the formats of the model paragraph's cell before the paragraph
// at; returns the first new paragraph.
int32_t InsertCellsLike(TDoc& doc, int32_t at, int32_t count, int32_t model)
{
    InsertEmptyCells(doc, at, count, CellFormatsOf(doc, model, TFormatsAt::End));
    return at;
}

// The content of the pasted row's cells into consecutive one-paragraph cells from first,
// the last first.
void FillNewCells(TDoc& doc, TPasteDocument& paste, const TTableRowSpan& pasted, int32_t first)
{
    for (int32_t k = PastedCells(pasted) - 1; k >= 0; --k) {
        TTextPosition target;
        MakePosition(first + k, 0, target);
        if (!InsertPasteRange(doc, *paste.Doc, PastedCellContent(*paste.Doc, pasted, k), target,
                              paste.PlainText))
            return;
    }
}

// Replaces the content of an existing cell of the target with a pasted cell's.
void ReplaceCellContent(TDoc& doc, TPasteDocument& paste, const TTableRowSpan& target,
                        int32_t cell, const TTableRowSpan& pasted, int32_t pastedCell)
{
    const TTextPosition start = EmptyCell(doc, target, cell);
    InsertPasteRange(doc, *paste.Doc, PastedCellContent(*paste.Doc, pasted, pastedCell), start,
                     paste.PlainText);
}

// Where the pasted cells of a row go in Paste As New Columns: before the cell that
// starts at the left edge, or behind the last cell that starts before it.
int32_t NewColumnsIndex(const TTableRow& row, int32_t cells, int32_t left, bool atRowStart)
{
    if (atRowStart)
        return 0;
    for (int32_t i = 0; i < cells; ++i) {
        if (NearlyEqual(CellLeftEdge(row, i), left) || CellLeftEdge(row, i) > left)
            return i;
    }
    return cells;
}

// Where the pasted cells of a row go in Paste Cells: from the first cell that reaches
// past the left edge.
int32_t PasteCellsIndex(const TTableRow& row, int32_t cells, int32_t left)
{
    for (int32_t i = 0; i < cells; ++i) {
        const int32_t right = row.Cells[static_cast<size_t>(i)].Right;
        if (right > left && !NearlyEqual(right, left))
            return i;
    }
    return cells;
}

// Adds the rows a target table lacks for the pasted rows from row first on; returns the
// table as it is afterwards.
std::shared_ptr<const TTableInfo> EnsureRows(TDoc& doc, std::shared_ptr<const TTableInfo> table,
                                             int32_t first, int32_t pastedRows)
{
    const auto have = static_cast<int32_t>(table->Rows.size());
    const int32_t missing = first + pastedRows - have;
    if (missing <= 0)
        return table;
    const int32_t tableParagraph = table->Range.Start.Paragraph;
    AppendTableRows(doc, tableParagraph, missing);
    return doc.GetTableInfo(tableParagraph);
}

// Whether a row of the target from firstRow on (rows to be added copy the last one) would
// hold more than a row can with the pasted row's cells behind cellsBefore of its own;
// tells the user so.
template <typename TCellsBefore>
bool ExceedsRowLimit(const TTableInfo& table, size_t firstRow, const TTableInfo& pasted,
                     TCellsBefore cellsBefore)
{
    for (size_t r = 0; r < pasted.Rows.size(); ++r) {
        const TTableRowSpan& span = RowOrLast(table, firstRow + r);
        if (cellsBefore(span) + PastedCells(pasted.Rows[r]) > MaxTableCells) {
            ShowColumnLimitMessage();
            return true;
        }
    }
    return false;
}

} // namespace

TTextPosition EmptyCell(TDoc& doc, const TTableRowSpan& span, int32_t cell)
{
    const int32_t first = span.CellStarts[static_cast<size_t>(cell)];
    const int32_t last = span.CellLast(cell);
    TTextPosition start;
    TTextPosition end;
    MakePosition(first, 0, start);
    MakePosition(last, doc.Par(last)->Length() - 1, end);
    if (ComparePositions(start, end) < 0)
        doc.DeleteRange(nullptr, start, end, 0);
    return start;
}

void AppendTableRows(TDoc& doc, int32_t tableParagraph, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (InsertRowLike(doc, tableParagraph, -1, -1) < 0)
            return;
    }
}

void PasteAsNewRows(TDoc& doc, TPasteDocument& paste)
{
    TTextRange row;
    if (!doc.GetRowRange(doc.Caret.Paragraph, row))
        return;
    TMemory memory;
    doc.ConvertDocToMemory(*paste.Doc, paste.WholeParagraphs, memory);
    InsertParagraphBlock(doc, memory, row.Start.Paragraph, paste.WholeParagraphs);
}

void PasteAsNewColumns(TDoc& doc, TPasteDocument& paste)
{
    const std::shared_ptr<const TTableInfo> pasted = PastedTable(paste);
    TCaretCell place;
    if (!pasted || !FindCaretCell(doc, place))
        return;
    const auto pastedRows = static_cast<int32_t>(pasted->Rows.size());
    // Every row that receives cells is checked before anything changes, the rows that
    // will be added as copies of the last one too.
    if (ExceedsRowLimit(*place.Table, 0, *pasted,
                        [](const TTableRowSpan& span) { return UsedCells(span); }))
        return;
    const bool atRowStart = place.Cell == 0;
    const int32_t left = place.Left;
    const std::shared_ptr<const TTableInfo> table = EnsureRows(doc, place.Table, 0, pastedRows);
    TRowFormatRequest request;
    request.TableParagraph = table->Range.Start.Paragraph;
    for (int32_t r = std::min(pastedRows, static_cast<int32_t>(table->Rows.size())); r-- > 0;) {
        const TTableRowSpan& span = table->Rows[static_cast<size_t>(r)];
        const TTableRowSpan& source = pasted->Rows[static_cast<size_t>(r)];
        const int32_t cells = UsedCells(span);
        const int32_t count = PastedCells(source);
        if (count == 0 || !span.HasRowEnd)
            continue;
        const int32_t index = NewColumnsIndex(*span.Row, cells, left, atRowStart);
        const int32_t at =
            index < cells ? span.CellStarts[static_cast<size_t>(index)] : span.LastParagraph;
        const int32_t model = index < cells ? at : std::max(span.FirstParagraph, at - 1);
        FillNewCells(doc, paste, source, InsertCellsLike(doc, at, count, model));

        TTableRow row = *span.Row;
        const int32_t start = CellLeftEdge(row, index);
        int32_t total = 0;
        for (int32_t k = 0; k < count; ++k)
            total += CellWidth(*source.Row, k);
        for (int32_t i = cells - 1; i >= index; --i) {
            TTableCell& moved = row.Cells[static_cast<size_t>(i + count)];
            moved = row.Cells[static_cast<size_t>(i)];
            moved.Right += total;
        }
        int32_t right = start;
        for (int32_t k = 0; k < count; ++k) {
            right += CellWidth(*source.Row, k);
            TTableCell& cell = row.Cells[static_cast<size_t>(index + k)];
            cell = source.Row->Cells[static_cast<size_t>(k)];
            cell.Right = right;
        }
        row.CellCount = cells + count;
        request.RowIds.push_back(row.Id);
        request.Contents.push_back(row);
    }
    if (!request.RowIds.empty())
        doc.FormatRows(request);
}

void PasteCells(TDoc& doc, TPasteDocument& paste)
{
    const std::shared_ptr<const TTableInfo> pasted = PastedTable(paste);
    TCaretCell place;
    if (!pasted || !FindCaretCell(doc, place))
        return;
    const auto pastedRows = static_cast<int32_t>(pasted->Rows.size());
    const auto cellsBefore = [&place](const TTableRowSpan& span) {
        return PasteCellsIndex(*span.Row, UsedCells(span), place.Left);
    };
    if (ExceedsRowLimit(*place.Table, static_cast<size_t>(place.Row), *pasted, cellsBefore))
        return;
    TPushedFlags deleting(doc, { dfDeleting, dfDeleteLastCellParagraph });
    const std::shared_ptr<const TTableInfo> table =
        EnsureRows(doc, place.Table, place.Row, pastedRows);
    TRowFormatRequest request;
    request.TableParagraph = table->Range.Start.Paragraph;
    for (int32_t i = pastedRows; i-- > 0;) {
        const TTableRowSpan& span = table->Rows[static_cast<size_t>(place.Row + i)];
        const TTableRowSpan& source = pasted->Rows[static_cast<size_t>(i)];
        const int32_t cells = UsedCells(span);
        const int32_t count = PastedCells(source);
        if (count == 0 || !span.HasRowEnd)
            continue;
        const int32_t index = PasteCellsIndex(*span.Row, cells, place.Left);
        TTableRow row = *span.Row;
        // A row too short for the pasted cells grows by cells as wide as the pasted ones.
        const int32_t added = std::max(0, index + count - cells);
        if (added > 0) {
            const int32_t model = std::max(span.FirstParagraph, span.LastParagraph - 1);
            const int32_t first = InsertCellsLike(doc, span.LastParagraph, added, model);
            int32_t right = CellLeftEdge(row, cells);
            for (int32_t j = 0; j < added; ++j) {
                right += CellWidth(*source.Row, cells + j - index);
                row.Cells[static_cast<size_t>(cells + j)].Right = right;
                TTextPosition target;
                MakePosition(first + j, 0, target);
                InsertPasteRange(doc, *paste.Doc,
                                 PastedCellContent(*paste.Doc, source, cells + j - index), target,
                                 paste.PlainText);
            }
            row.CellCount = cells + added;
        }
        for (int32_t k = std::min(count, cells - index); k-- > 0;)
            ReplaceCellContent(doc, paste, span, index + k, source, k);
        for (int32_t k = 0; k < count; ++k) {
            TTableCell& cell = row.Cells[static_cast<size_t>(index + k)];
            const int32_t right = cell.Right;
            cell = source.Row->Cells[static_cast<size_t>(k)];
            cell.Right = right;
        }
        request.RowIds.push_back(row.Id);
        request.Contents.push_back(row);
    }
    if (!request.RowIds.empty())
        doc.FormatRows(request);
}

void PasteAsCellContents(TDoc& doc, const TPasteData& data, TPasteDocument& paste)
{
    if (paste.HasTableRows && !LoadPasteDocument(doc, data, TPasteLoad::Flattened, paste))
        return;
    const int32_t caret = doc.Caret.Paragraph;
    if (doc.IsRowMarkPar(caret) && caret > 0)
        doc.SetCursorPos(caret - 1, doc.Par(caret - 1)->Length() - 1, 0, 0);
    if (doc.Par(doc.Caret.Paragraph)->IsTableParagraph())
        MarkAsTableParagraphs(*paste.Doc);
    InsertPasteAtCaret(doc, paste,
                       CaretInsertionFlags(doc, data, paste, TPasteData::pcPasteAsCellContents));
}
