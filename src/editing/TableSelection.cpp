#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>

namespace {

inline constexpr int32_t PastLastCell = 0x3FFFFFFF; // the bounds of a row end

int32_t CellLeftEdge(const TTableRow& row, int32_t cell)
{
    return cell == 0 ? row.Left : row.Cells[static_cast<size_t>(cell - 1)].Right;
}

// Rows are not always aligned to the twip: a cell belongs to the column x..y when one
// of its edges lies inside it, or it spans it (a wide merged cell), allowing for
// boundaries a few twips off.
bool CellInColumn(int32_t left, int32_t right, int32_t x, int32_t y)
{
    if (left == PastLastCell && x == PastLastCell)
        return true;
    const auto d = SignificantDifference;
    return (d(left, x) >= 0 && d(left, y) < 0) || (d(right, x) > 0 && d(right, y) <= 0) ||
           (d(left, x) < 0 && d(right, y) > 0);
}

} // namespace

TPooledFragment TDoc::SelectColumn(const TTextRange& tableRange, int32_t firstRow, int32_t left,
                                   int32_t right, int32_t lastRow)
{
    TPooledFragment block(NewFragment());
    const auto table = GetTableInfo(tableRange.Start.Paragraph);
    if (!table)
        return block;
    for (int32_t r = 0; r < static_cast<int32_t>(table->Rows.size()); ++r) {
        if (firstRow != NotSet && (r < firstRow || r > lastRow))
            continue;
        const TTableRowSpan& span = table->Rows[static_cast<size_t>(r)];
        const int32_t cells = std::min(span.CellCount(), span.Row->CellsInUse());
        for (int32_t cell = 0; cell < cells; ++cell) {
            if (!CellInColumn(CellLeftEdge(*span.Row, cell),
                              span.Row->Cells[static_cast<size_t>(cell)].Right, left, right))
                continue;
            const int32_t last = span.CellLast(cell);
            TTextRange range;
            MakeRange(span.CellStarts[static_cast<size_t>(cell)], 0, last, Par(last)->Length(),
                      range);
            block->Insert(block->Count(), range);
        }
        if (span.HasRowEnd && CellInColumn(PastLastCell, PastLastCell, left, right)) {
            TTextRange range;
            MakeRange(span.LastParagraph, 0, span.LastParagraph, Par(span.LastParagraph)->Length(),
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

uint8_t TDoc::GetTableSelectionKind()
{
    return 0;
}
