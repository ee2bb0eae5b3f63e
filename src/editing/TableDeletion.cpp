#include "editing/TableCellEdits.h"
#include "editing/TableQueries.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

enum : uint8_t
{
    dkShiftUp = 0,
    dkShiftLeft = 1,
    dkRows = 2,
    dkTable = 3,
};

// Shift left: the cell leaves its row, and the cells right of it move left by its width.
void DeleteCellShiftingLeft(TDoc& doc, const TTableRowSpan& span, int32_t cell)
{
    TTableRow* record = span.Row;
    TTableRow contents = *record;
    const int32_t count = contents.CellsInUse();
    const TTextRange range = SpanCellRange(doc, span, cell);
    const int32_t rowFirst = span.FirstParagraph;
    const int32_t left = CellLeftEdge(contents, cell);
    const int32_t right = contents.Cells[static_cast<size_t>(cell)].Right;
    const int32_t width = left == NotSet || right == NotSet ? 0 : right - left;
    for (int32_t c = cell + 1; c < count; ++c) {
        TTableCell& moved = contents.Cells[static_cast<size_t>(c)];
        if (moved.Right != NotSet)
            moved.Right -= width;
        contents.Cells[static_cast<size_t>(c - 1)] = moved;
    }
    contents.Cells[static_cast<size_t>(count - 1)] = TTableCell {};
    contents.CellCount = count - 1;
    DeleteParagraphs(doc, range.Start.Paragraph, range.End.Paragraph);
    if (IsStoredRow(doc, *record))
        doc.SetRowFormat(*record, rowFirst, contents);
}

// Shift up: the cells below in the same column move up one row each; the lowest row
// gets an empty cell in their place. Without cells below the cell only loses its text.
void DeleteCellShiftingUp(TDoc& doc, int32_t tableFirst, int32_t row, int32_t cell)
{
    auto table = doc.GetTableInfo(tableFirst);
    const TTableRowSpan& span = table->Rows[static_cast<size_t>(row)];
    const int32_t left = CellLeftEdge(*span.Row, cell);
    const int32_t right = span.Row->Cells[static_cast<size_t>(cell)].Right;
    std::vector<TCellKey> below;
    for (size_t r = static_cast<size_t>(row) + 1; r < table->Rows.size(); ++r) {
        const TTableRowSpan& next = table->Rows[r];
        for (int32_t c = 0; c < UsedCells(next); ++c) {
            const TTableCell& candidate = next.Row->Cells[static_cast<size_t>(c)];
            if (CellLeftEdge(*next.Row, c) == left && NearlyEqual(candidate.Right, right) &&
                !candidate.IsMergeContinuation()) {
                below.push_back({ static_cast<int32_t>(r), c });
                break;
            }
        }
    }
    const TTextRange own = SpanCellRange(doc, span, cell);
    if (below.empty()) {
        TTextPosition end;
        MakePosition(own.End.Paragraph, own.End.Offset - 1, end);
        if (ComparePositions(own.Start, end) < 0)
            doc.DeleteRange(nullptr, own.Start, end, 0);
        return;
    }
    // A new empty cell after the lowest one: its text ends in a paragraph mark that
    // becomes a cell mark, and its old mark closes the new cell.
    {
        const TCellKey lowest = below.back();
        const TTableRowSpan& lowSpan = table->Rows[static_cast<size_t>(lowest.first)];
        const int32_t last = lowSpan.CellLast(lowest.second);
        SplitBeforeMark(doc, last);
        ChangeEndMark(doc, last, ccCellEnd);
    }
    // From the lowest up, each cell's paragraphs follow the cell above it. The places
    // come from the table as it was: the new cell and each move only shift paragraphs
    // below the cells still to move, while the table read anew would fold the lowest
    // row's extra cell into the one that moves.
    for (size_t i = below.size(); i-- > 0;) {
        const TCellKey from = below[i];
        const TCellKey to = i == 0 ? TCellKey { row, cell } : below[i - 1];
        const TTableRowSpan& fromSpan = table->Rows[static_cast<size_t>(from.first)];
        const TTableRowSpan& toSpan = table->Rows[static_cast<size_t>(to.first)];
        doc.RecordMoveParagraphs(fromSpan.CellStarts[static_cast<size_t>(from.second)],
                                 fromSpan.CellLast(from.second), false,
                                 toSpan.CellLast(to.second) + 1);
    }
    DeleteParagraphs(doc, own.Start.Paragraph, own.End.Paragraph);
}

} // namespace

void TDoc::DeleteTablePart(uint8_t kind)
{
    if (kind > dkTable)
        return;
    const auto table = SelectionTable(*this);
    if (!table || table->Rows.empty())
        return;
    const int32_t tableFirst = table->Range.Start.Paragraph;
    TTextPosition caret;
    MakePosition(tableFirst, 0, caret);
    {
        TPushedFlags flags(*this, { dfDeleting, dfDeleteLastCellParagraph });
        if (kind == dkTable) {
            DeleteParagraphs(*this, tableFirst, table->Range.End.Paragraph);
        } else if (kind == dkRows) {
            const std::vector<int32_t> rows = SelectedTableRows(*this);
            for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
                const TTableRowSpan& span = table->Rows[static_cast<size_t>(*row)];
                DeleteParagraphs(*this, span.FirstParagraph, span.LastParagraph);
            }
            if (!rows.empty())
                MakePosition(table->Rows[static_cast<size_t>(rows.front())].FirstParagraph, 0,
                             caret);
        } else {
            const std::set<TCellKey> cells = SelectedTableCells(*this, *table, kind == dkShiftLeft);
            if (cells.empty())
                return;
            // Rows whose every cell is selected go whole, their marks included.
            std::map<int32_t, int32_t> perRow;
            for (const TCellKey& key : cells)
                ++perRow[key.first];
            std::set<int32_t> wholeRows;
            for (const auto& [row, count] : perRow) {
                const TTableRowSpan& span = table->Rows[static_cast<size_t>(row)];
                if (count >= UsedCells(span) && span.HasRowEnd)
                    wholeRows.insert(row);
            }
            int32_t lastRow = -1;
            for (auto key = cells.rbegin(); key != cells.rend(); ++key) {
                const auto current = GetTableInfo(tableFirst);
                if (!current || key->first >= static_cast<int32_t>(current->Rows.size()))
                    continue;
                const TTableRowSpan& span = current->Rows[static_cast<size_t>(key->first)];
                if (span.CellCount() == 0)
                    continue;
                MakePosition(span.CellStarts[static_cast<size_t>(
                                 std::min(key->second, span.CellCount() - 1))],
                             0, caret);
                if (wholeRows.count(key->first) != 0) {
                    if (key->first != lastRow)
                        DeleteParagraphs(*this, span.FirstParagraph, span.LastParagraph);
                    lastRow = key->first;
                    MakePosition(span.FirstParagraph, 0, caret);
                    continue;
                }
                if (kind == dkShiftLeft)
                    DeleteCellShiftingLeft(*this, span, key->second);
                else
                    DeleteCellShiftingUp(*this, tableFirst, key->first, key->second);
            }
        }
    }
    if (kind != dkTable && tableFirst < ParCount() && Par(tableFirst)->IsTableParagraph())
        FixUpTable(tableFirst);
    const int32_t last = ParCount() - 1;
    if (caret.Paragraph > last)
        MakePosition(last, 0, caret);
    if (kind == dkTable)
        caret = Caret;
    Caret = caret;
    GetPostActions().Caret = caret;
    GetPostActions().Selection->Clear();
}
