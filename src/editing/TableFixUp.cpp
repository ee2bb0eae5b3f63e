#include "editing/FormatRowsOperation.h"
#include "editing/TableQueries.h"
#include "editing/TableRowFormatting.h"
#include "model/Doc.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A row of automatic height whose cells all take part in vertical merges would have no
// line of its own to give it a height.
constexpr int32_t MergedRowMinimumHeight = 360;

bool EveryCellMergedAway(const TTableRow& row, int32_t cells)
{
    for (int32_t c = 0; c < cells; ++c) {
        if (!row.Cells[static_cast<size_t>(c)].IsMergeContinuation())
            return false;
    }
    return cells > 0;
}

// Every cell of a vertical merge carries the merged flag; the first one also the start
// flag.
bool IsInMerge(const TTableCell& cell)
{
    return cell.MergeContinuation != 0;
}

class TTableRepair
{
public:
    TTableRepair(TDoc& doc, const TTableInfo& table, const std::vector<int32_t>& positions)
        : m_doc(doc), m_table(table), m_positions(positions)
    {
        for (const TTableRowSpan& span : table.Rows)
            m_rows.push_back(*span.Row);
    }

    // Repairs the copies row by row, the first row first: each row reads the rows above
    // it as already repaired.
    void Run()
    {
        for (size_t r = 0; r < m_rows.size(); ++r) {
            TTableRow& row = m_rows[r];
            SnapToColumns(row, m_positions);
            row.Padding = m_rows.front().Padding;
            if (row.Height == 0 && AllCellsInMerges(row))
                row.Height = MergedRowMinimumHeight;
            RepairMerges(r);
            RepairHeaderRow(r);
        }
        // A cell below may have stopped continuing a merge after its row above was done.
        for (size_t r = 0; r < m_rows.size(); ++r) {
            TTableRow& row = m_rows[r];
            for (int32_t c = 0; c < row.CellsInUse(); ++c) {
                TTableCell& cell = row.Cells[static_cast<size_t>(c)];
                if (cell.MergeStart != 0 && !LastContinuation(r, cell.Right)) {
                    cell.MergeStart = 0;
                    cell.MergeContinuation = 0;
                }
            }
        }
    }

    // Records the rows that changed as one step; whether anything did.
    bool Record()
    {
        std::vector<int32_t> ids;
        std::vector<TTableRow> contents;
        for (size_t r = 0; r < m_rows.size(); ++r) {
            TTableRow* row = m_table.Rows[r].Row;
            if (m_doc.TableRowById(row->Id) != row || SameRowContents(*row, m_rows[r]))
                continue;
            ids.push_back(row->Id);
            contents.push_back(m_rows[r]);
        }
        return RecordRowContents(m_doc, m_table.Range.Start.Paragraph, ids, contents);
    }

private:
    static bool AllCellsInMerges(const TTableRow& row)
    {
        for (int32_t c = 0; c < row.CellsInUse(); ++c) {
            if (!IsInMerge(row.Cells[static_cast<size_t>(c)]))
                return false;
        }
        return row.CellsInUse() > 0;
    }

    // Whether the cell holds more than its end-of-cell mark.
    bool CellHasText(size_t r, int32_t c) const
    {
        const TTableRowSpan& span = m_table.Rows[r];
        if (c >= span.CellCount())
            return false;
        const int32_t first = span.CellStarts[static_cast<size_t>(c)];
        const int32_t last = span.CellLast(c);
        return first != last || m_doc.Par(first)->Length() > 1;
    }

    void RepairMerges(size_t r)
    {
        TTableRow& row = m_rows[r];
        for (int32_t c = row.CellsInUse() - 1; c >= 0; --c) {
            TTableCell& cell = row.Cells[static_cast<size_t>(c)];
            if (cell.IsMergeContinuation()) {
                const TTableCell* above = r > 0 ? CellAbove(r, cell.Right) : nullptr;
                if (CellHasText(r, c) || !above || !IsInMerge(*above))
                    cell.MergeStart = 1;
                else if (!SameBorders(cell.Borders, above->Borders))
                    cell.Borders = above->Borders;
            }
            if (cell.MergeStart == 0)
                continue;
            const TTableCell* last = LastContinuation(r, cell.Right);
            if (!last) {
                cell.MergeStart = 0;
                cell.MergeContinuation = 0;
            } else {
                cell.Borders.Bottom = last->Borders.Bottom;
            }
        }
    }

    // A row after a row that is not a header row is not one either; a row that continues
    // a merge of a header row above belongs to the header.
    void RepairHeaderRow(size_t r)
    {
        if (r == 0)
            return;
        TTableRow& row = m_rows[r];
        if (m_rows[r - 1].HeaderRow == 0) {
            row.HeaderRow = 0;
            return;
        }
        for (int32_t c = 0; c < row.CellsInUse(); ++c) {
            if (row.Cells[static_cast<size_t>(c)].IsMergeContinuation()) {
                row.HeaderRow = 1;
                return;
            }
        }
    }

    const TTableCell* CellAbove(size_t r, int32_t right) const
    {
        const int32_t c = CellAtBoundary(m_rows[r - 1], right);
        return c < 0 ? nullptr : &m_rows[r - 1].Cells[static_cast<size_t>(c)];
    }

    // The last cell that continues the merge starting in row r at the boundary: merged
    // away cells at the same boundary in the rows below, followed while they last.
    const TTableCell* LastContinuation(size_t r, int32_t right) const
    {
        const TTableCell* last = nullptr;
        for (size_t below = r + 1; below < m_rows.size(); ++below) {
            const int32_t c = CellAtBoundary(m_rows[below], right);
            if (c < 0 || !m_rows[below].Cells[static_cast<size_t>(c)].IsMergeContinuation())
                break;
            last = &m_rows[below].Cells[static_cast<size_t>(c)];
        }
        return last;
    }

    static bool SameBorders(const TCellBorders& a, const TCellBorders& b)
    {
        const auto same = [](const TBorder& x, const TBorder& y) {
            return x.Width == y.Width && x.Style == y.Style && x.Color == y.Color &&
                   x.JointWidth == y.JointWidth && x.ExtraWidth == y.ExtraWidth;
        };
        return same(a.Left, b.Left) && same(a.Top, b.Top) && same(a.Right, b.Right) &&
               same(a.Bottom, b.Bottom);
    }

    TDoc& m_doc;
    const TTableInfo& m_table;
    const std::vector<int32_t>& m_positions;
    std::vector<TTableRow> m_rows;
};

} // namespace

// Brings the table holding the paragraph back to a consistent state after a change;
// true when it deleted rows.
bool TDoc::FixUpTable(int32_t paragraph)
{
    if (Flag(dfDeleting))
        return false;
    TPushedFlags repairing(*this, { dfDeleting, dfDeleteLastCellParagraph });
    std::shared_ptr<const TTableInfo> table = GetTableInfo(paragraph);
    if (!table || table->Rows.empty())
        return false;
    const int32_t first = table->Range.Start.Paragraph;
    const std::vector<int32_t> positions = GetColumnPositions(first, nullptr, true);

    // Rows that merges emptied out go; the rows below never move up into a deleted one's
    // place before it is gone, so the spans found first stay right.
    bool deleted = false;
    for (auto span = table->Rows.rbegin(); span != table->Rows.rend(); ++span) {
        if (!EveryCellMergedAway(*span->Row, std::min(span->Row->CellsInUse(), span->CellCount())))
            continue;
        // The story keeps a paragraph after its tables; a row without one is left.
        if (span->LastParagraph + 1 >= ParCount() ||
            StoryOfParagraph(span->LastParagraph + 1) != StoryOfParagraph(span->FirstParagraph))
            continue;
        DeleteRange(nullptr, TTextPosition { span->FirstParagraph, 0 },
                    TTextPosition { span->LastParagraph + 1, 0 }, 0);
        deleted = true;
    }
    if (deleted) {
        table = GetTableInfo(first);
        if (!table || table->Rows.empty())
            return true;
    }
    TTableRepair repair(*this, *table, positions);
    repair.Run();
    repair.Record();
    return deleted;
}
