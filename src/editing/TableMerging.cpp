#include "editing/CellMergeCheck.h"
#include "editing/TableCellEdits.h"
#include "editing/TableQueries.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <vector>

namespace {

// The cells of one row that the merge joins.
struct TMergedRow
{
    int32_t Row { 0 };
    int32_t First { -1 };
    int32_t Last { -1 };
};

TMergedRow MergedCellsOf(const TTableInfo& table, int32_t row, const TCellMergeCheck& check)
{
    TMergedRow merged;
    merged.Row = row;
    const TTableRowSpan& span = table.Rows[static_cast<size_t>(row)];
    for (int32_t c = 0; c < UsedCells(span); ++c) {
        const int32_t right = span.Row->Cells[static_cast<size_t>(c)].Right;
        if (merged.First < 0 && SignificantDifference(right, check.Left) > 0)
            merged.First = c;
        if (NearlyEqual(right, check.Right))
            merged.Last = c;
    }
    return merged;
}

// Joins the row's merged cells into the first: empty cells go (the first stays while
// nothing else does), and the marks between the kept ones become paragraph marks.
void JoinCellTexts(TDoc& doc, const TTableRowSpan& span, const TMergedRow& merged)
{
    bool kept = false;
    for (int32_t c = merged.Last; c >= merged.First; --c) {
        const TTextRange range = SpanCellRange(doc, span, c);
        if (IsEmptyCellRange(range) && (c != merged.First || kept)) {
            DeleteParagraphs(doc, range.Start.Paragraph, range.End.Paragraph);
            continue;
        }
        if (kept)
            ChangeEndMark(doc, range.End.Paragraph, ccParagraphMark);
        kept = true;
    }
}

// The row's record with its merged cells made one, flagged for a merge over rows.
TTableRow MergedContents(const TTableRow& row, const TMergedRow& merged, bool firstRow,
                         bool severalRows, const TBorder* bottom)
{
    TTableRow contents = row;
    const int32_t count = contents.CellsInUse();
    TTableCell& cell = contents.Cells[static_cast<size_t>(merged.First)];
    const TTableCell& lastCell = row.Cells[static_cast<size_t>(merged.Last)];
    cell.Right = lastCell.Right;
    if (firstRow)
        cell.Borders.Right = lastCell.Borders.Right;
    if (severalRows) {
        cell.MergeContinuation = 1;
        cell.MergeStart = firstRow ? 1 : 0;
        if (bottom)
            cell.Borders.Bottom = *bottom;
    }
    const int32_t removed = merged.Last - merged.First;
    for (int32_t c = merged.Last + 1; c < count; ++c)
        contents.Cells[static_cast<size_t>(c - removed)] = contents.Cells[static_cast<size_t>(c)];
    for (int32_t c = count - removed; c < count; ++c)
        contents.Cells[static_cast<size_t>(c)] = TTableCell {};
    contents.CellCount = count - removed;
    return contents;
}

// Moves the text of a lower row's merged cell to the end of the first row's, leaving
// the lower cell empty.
void MoveTextUp(TDoc& doc, int32_t tableFirst, const TMergedRow& target, const TMergedRow& source)
{
    auto table = doc.GetTableInfo(tableFirst);
    const TTextRange from =
        SpanCellRange(doc, table->Rows[static_cast<size_t>(source.Row)], source.First);
    if (IsEmptyCellRange(from))
        return;
    SplitBeforeMark(doc, from.End.Paragraph);
    table = doc.GetTableInfo(tableFirst);
    const TTextRange to =
        SpanCellRange(doc, table->Rows[static_cast<size_t>(target.Row)], target.First);
    const int32_t count = from.End.Paragraph - from.Start.Paragraph + 1;
    const int32_t targetLast = to.End.Paragraph;
    if (IsEmptyCellRange(to)) {
        // The moved paragraphs take the empty one's place.
        doc.RecordMoveParagraphs(from.Start.Paragraph, from.End.Paragraph, false, targetLast);
        ChangeEndMark(doc, targetLast + count - 1, ccCellEnd);
        DeleteParagraphs(doc, targetLast + count, targetLast + count);
        return;
    }
    doc.RecordMoveParagraphs(from.Start.Paragraph, from.End.Paragraph, false, targetLast + 1);
    ChangeEndMark(doc, targetLast, ccParagraphMark);
    ChangeEndMark(doc, targetLast + count, ccCellEnd);
}

// A row of automatic height whose other cells all belong to vertical merges has no cell
// of its own left once this merge takes the rest: it keeps the height it is laid out at,
// that of its first cell here that is no merge yet. 0 when the row keeps its height.
int32_t KeptRowHeight(TDoc& doc, const TTableRowSpan& span, const TMergedRow& merged)
{
    const TTableRow& row = *span.Row;
    if (row.Height != 0)
        return 0;
    for (int32_t c = 0; c < UsedCells(span); ++c) {
        const bool inMerge = c >= merged.First && c <= merged.Last;
        if (!inMerge && row.Cells[static_cast<size_t>(c)].MergeContinuation == 0)
            return 0;
    }
    for (int32_t c = merged.First; c <= merged.Last; ++c) {
        if (row.Cells[static_cast<size_t>(c)].MergeContinuation != 0)
            continue;
        const TPar& first = *doc.Par(span.CellStarts[static_cast<size_t>(c)]);
        if (first.Lines.empty() || !first.Lines.front()->Box)
            return 0;
        const TCellBox* box = FindBoxAncestorCell(first.Lines.front()->Box);
        return box ? box->Height() : 0;
    }
    return 0;
}

} // namespace

void TDoc::MergeCells()
{
    TCellMergeCheck check;
    if (!CheckMergeCells(check))
        return;
    const auto table = SelectionTable(*this);
    if (!table || check.LastRow >= static_cast<int32_t>(table->Rows.size()))
        return;
    const int32_t tableFirst = table->Range.Start.Paragraph;
    std::vector<TMergedRow> merged;
    std::vector<TTableRow*> records;
    for (int32_t r = check.FirstRow; r <= check.LastRow; ++r) {
        const TMergedRow row = MergedCellsOf(*table, r, check);
        if (row.First < 0 || row.Last < row.First)
            return;
        merged.push_back(row);
        records.push_back(table->Rows[static_cast<size_t>(r)].Row);
    }
    const bool severalRows = merged.size() > 1;
    const TMergedRow& lowest = merged.back();
    const TBorder bottom = records.back()->Cells[static_cast<size_t>(lowest.First)].Borders.Bottom;
    std::vector<TTableRow> contents;
    for (size_t i = 0; i < merged.size(); ++i) {
        contents.push_back(MergedContents(*records[i], merged[i], i == 0, severalRows,
                                          i + 1 < merged.size() ? &bottom : nullptr));
        if (severalRows) {
            const TTableRowSpan& span = table->Rows[static_cast<size_t>(merged[i].Row)];
            if (const int32_t height = KeptRowHeight(*this, span, merged[i]); height > 0)
                contents.back().Height = height;
        }
    }
    {
        TPushedFlags flags(*this, { dfDeleting, dfDeleteLastCellParagraph });
        // Rows from the last: the changes of one row leave the rows above in place.
        for (size_t i = merged.size(); i-- > 0;) {
            if (merged[i].Last <= merged[i].First)
                continue;
            const auto current = GetTableInfo(tableFirst);
            JoinCellTexts(*this, current->Rows[static_cast<size_t>(merged[i].Row)], merged[i]);
        }
        RecordRows(*this, tableFirst, records, contents);
        for (size_t i = 1; i < merged.size(); ++i)
            MoveTextUp(*this, tableFirst, merged.front(), merged[i]);
    }
    FixUpTable(tableFirst);
    const auto after = GetTableInfo(tableFirst);
    TPostActions& post = GetPostActions();
    post.Selection->Clear();
    if (!after || merged.front().Row >= static_cast<int32_t>(after->Rows.size()))
        return;
    const TTableRowSpan& span = after->Rows[static_cast<size_t>(merged.front().Row)];
    if (merged.front().First >= span.CellCount())
        return;
    const TTextRange cell = SpanCellRange(*this, span, merged.front().First);
    post.Selection->SetRange(cell.Start.Paragraph, cell.Start.Offset, cell.End.Paragraph,
                             cell.End.Offset);
    Caret = cell.Start;
    post.Caret = cell.Start;
}
