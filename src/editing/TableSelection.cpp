#include "editing/TableCache.h"
#include "editing/TableRow.h"
#include "model/Doc.h"

#include <algorithm>

namespace {

int32_t CellLeftEdge(const TTableRow& row, int32_t cell)
{
    return cell == 0 ? row.Left : row.Cells[static_cast<size_t>(cell - 1)].Right;
}

} // namespace

TPooledFragment TDoc::SelectColumn(const TTextRange& tableRange, const TTableRow* row, int32_t left,
                                   int32_t right, int32_t rowCount)
{
    TPooledFragment block(NewFragment());
    const auto table = GetTableInfo(tableRange.Start.Paragraph);
    if (!table)
        return block;
    const auto first = std::find_if(table->Rows.begin(), table->Rows.end(),
                                    [row](const TTableRowSpan& span) { return span.Row == row; });
    for (auto span = first; span != table->Rows.end() && span - first < rowCount; ++span) {
        const int32_t cells = std::min(span->CellCount(), span->Row->CellsInUse());
        for (int32_t cell = 0; cell < cells; ++cell) {
            // Cells of other rows need not line up: any cell that overlaps the span
            // belongs to the block.
            const int32_t cellLeft = CellLeftEdge(*span->Row, cell);
            const int32_t cellRight = span->Row->Cells[static_cast<size_t>(cell)].Right;
            if (cellLeft >= right || cellRight <= left)
                continue;
            const int32_t last = span->CellLast(cell);
            TTextRange range;
            MakeRange(span->CellStarts[static_cast<size_t>(cell)], 0, last, Par(last)->Length(),
                      range);
            block->Insert(block->Count(), range);
        }
    }
    // The set began as its one zeroed range.
    if (block->Count() > 1)
        block->Delete(0);
    return block;
}

TPooledFragment TDoc::SplitAtRowMarks(const TCompoundFragment& set)
{
    TPooledFragment pieces(NewFragment());
    const auto add = [&](const TTextPosition& start, const TTextPosition& end) {
        if (ComparePositions(start, end) < 0)
            pieces->Insert(pieces->Count(), { start, end });
    };
    for (int32_t i = 0; i < set.Count(); ++i) {
        const TTextRange& range = set.Item(i);
        TTextPosition start = range.Start;
        const int32_t last = std::min(range.End.Paragraph, ParCount() - 1);
        for (int32_t p = std::max(range.Start.Paragraph, 0); p <= last; ++p) {
            if (!IsRowMarkPar(p))
                continue;
            // The piece before the mark ends with the row's last cell.
            TTextPosition beforeMark;
            if (p > 0 && start.Paragraph < p)
                MakePosition(p - 1, Par(p - 1)->Length(), beforeMark);
            else
                MakePosition(p, 0, beforeMark);
            add(start, ComparePositions(beforeMark, range.End) < 0 ? beforeMark : range.End);
            MakePosition(p + 1, 0, start);
        }
        add(start, range.End);
    }
    if (pieces->Count() > 1)
        pieces->Delete(0);
    pieces->Normalize();
    return pieces;
}
