#include "editing/InsertMemoryFormat.h"
#include "editing/TableCellEdits.h"
#include "editing/TableDefaults.h"
#include "editing/TableQueries.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// The cell of the row whose left edge is nearly left; -1 when none.
int32_t CellAtLeft(const TTableRowSpan& span, int32_t left)
{
    for (int32_t c = 0; c < UsedCells(span); ++c) {
        if (NearlyEqual(CellLeftEdge(*span.Row, c), left))
            return c;
    }
    return -1;
}

// How many of a cell's paragraphs each of its parts takes: as even as they go, the
// earlier parts one more; every part but those left over gets at least one.
std::vector<int32_t> ParagraphShares(int32_t paragraphs, int32_t parts)
{
    std::vector<int32_t> shares;
    int32_t left = paragraphs;
    for (int32_t a = 0; a < parts; ++a) {
        const int32_t share = std::max(1, paragraphs / parts + (a < paragraphs % parts ? 1 : 0));
        shares.push_back(std::min(share, left));
        left -= shares.back();
    }
    return shares;
}

// Deals the cell's paragraphs out from the last part: each part's block moves in place
// of its target's empty paragraph; targets(k) finds part k's empty paragraph now.
template <typename TTarget>
void DealOutShares(TDoc& doc, int32_t first, int32_t last, int32_t parts, TTarget targets)
{
    const std::vector<int32_t> shares = ParagraphShares(last - first + 1, parts);
    int32_t end = last;
    for (int32_t k = parts - 1; k >= 1; --k) {
        const int32_t count = shares[static_cast<size_t>(k)];
        if (count <= 0)
            continue;
        const int32_t target = targets(k, end);
        if (target <= end || target >= doc.ParCount() || doc.Par(target)->Length() != 1 ||
            doc.Par(target)->CodeAt(0) != ccCellEnd)
            continue;
        MoveTailIntoEmptyCell(doc, end - count + 1, end, target);
        end -= count;
    }
}

// Splits cell c of the row into columns: copies of its record after it, its width cut
// into equal parts from its right edge leftwards, an empty paragraph for each new cell
// and its paragraphs dealt out over them.
void SplitIntoColumns(TDoc& doc, int32_t tableFirst, int32_t row, int32_t cell, int32_t columns)
{
    const auto table = doc.GetTableInfo(tableFirst);
    if (!table || row >= static_cast<int32_t>(table->Rows.size()))
        return;
    const TTableRowSpan& span = table->Rows[static_cast<size_t>(row)];
    TTableRow* record = span.Row;
    const int32_t count = record->CellsInUse();
    if (cell >= UsedCells(span) || count + columns - 1 > MaxTableCells)
        return;
    const int32_t rowFirst = span.FirstParagraph;
    const int32_t first = span.CellStarts[static_cast<size_t>(cell)];
    const int32_t last = span.CellLast(cell);
    if (last + 1 > doc.StoryLast(doc.StoryOfParagraph(first)))
        return;

    TTableRow contents = *record;
    for (int32_t c = count - 1; c > cell; --c)
        contents.Cells[static_cast<size_t>(c + columns - 1)] =
            contents.Cells[static_cast<size_t>(c)];
    const TTableCell original = record->Cells[static_cast<size_t>(cell)];
    const int32_t left = CellLeftEdge(*record, cell);
    const bool placed = left != NotSet && original.Right != NotSet;
    const int32_t width = placed ? (original.Right - left) / columns : 0;
    for (int32_t k = 0; k < columns; ++k) {
        TTableCell& part = contents.Cells[static_cast<size_t>(cell + k)];
        part = original;
        if (placed)
            part.Right = original.Right - (columns - 1 - k) * width;
    }
    contents.CellCount = count + columns - 1;

    // The new cells' paragraphs: the cell's typing format at its start, the format of
    // its first paragraph.
    TMemory memory;
    TParFormat previous = UnsetParFormat();
    TCharFormat startFormat;
    TTextPosition start;
    MakePosition(first, 0, start);
    doc.GetCharFormatAt(start, startFormat);
    for (int32_t k = 1; k < columns; ++k) {
        TMemory stream;
        AppendWholeFormat(stream, startFormat);
        AppendObjectItem(stream, tkCellEnd, 0);
        AppendParagraphBlock(memory, stream.Data(), static_cast<int32_t>(stream.Size()),
                             doc.Par(first)->Format, previous);
    }
    InsertParagraphBlock(doc, memory, last + 1, columns - 1);
    DealOutShares(doc, first, last, columns, [](int32_t k, int32_t end) { return end + k; });
    if (IsStoredRow(doc, *record))
        doc.SetRowFormat(*record, rowFirst, contents);
}

// Inserts a row after row `above`: a copy of its record in which every cell but the one
// at left continues the merge of the cell above; the cells above that were merged with
// nothing become merge starts.
void InsertContinuationRow(TDoc& doc, int32_t tableFirst, int32_t above, int32_t left)
{
    const auto table = doc.GetTableInfo(tableFirst);
    if (!table || above >= static_cast<int32_t>(table->Rows.size()))
        return;
    const TTableRowSpan& span = table->Rows[static_cast<size_t>(above)];
    const int32_t at = span.LastParagraph + 1;
    const int32_t split = CellAtLeft(span, left);
    if (at > doc.StoryLast(doc.StoryOfParagraph(span.LastParagraph)) || split < 0)
        return;
    TTableRow upper = *span.Row;
    auto fresh = std::make_unique<TTableRow>(upper);
    fresh->PreviousRow = fresh->NextRow = nullptr;
    for (int32_t c = 0; c < upper.CellsInUse(); ++c) {
        TTableCell& cellAbove = upper.Cells[static_cast<size_t>(c)];
        TTableCell& cellBelow = fresh->Cells[static_cast<size_t>(c)];
        if (c == split) {
            cellBelow.MergeStart = cellBelow.MergeContinuation = 0;
            continue;
        }
        if (!cellAbove.MergeStart && !cellAbove.MergeContinuation)
            cellAbove.MergeStart = cellAbove.MergeContinuation = 1;
        cellBelow.MergeStart = 0;
        cellBelow.MergeContinuation = 1;
    }
    const int32_t cells = std::min(upper.CellsInUse(), UsedCells(span));
    fresh->CellCount = cells;
    const int32_t splitFirst = span.CellStarts[static_cast<size_t>(split)];
    const TParFormat cellFormat = doc.Par(splitFirst)->Format;
    const TParFormat rowEndFormat = doc.Par(span.LastParagraph)->Format;
    TTableRow* upperRecord = span.Row;
    const int32_t upperFirst = span.FirstParagraph;
    const int32_t id = doc.TableRowTable.Add(std::move(fresh));

    TMemory memory;
    TParFormat previous = UnsetParFormat();
    for (int32_t c = 0; c < cells; ++c) {
        TMemory stream;
        AppendObjectItem(stream, tkCellEnd, 0);
        AppendParagraphBlock(memory, stream.Data(), static_cast<int32_t>(stream.Size()), cellFormat,
                             previous);
    }
    TMemory rowEnd;
    AppendObjectItem(rowEnd, tkRowEnd, id);
    AppendParagraphBlock(memory, rowEnd.Data(), static_cast<int32_t>(rowEnd.Size()), rowEndFormat,
                         previous);
    InsertParagraphBlock(doc, memory, at, cells + 1);
    if (IsStoredRow(doc, *upperRecord))
        doc.SetRowFormat(*upperRecord, upperFirst, upper);
}

// Sets the merge flags of the cell at left in the row.
void SetCellMerge(TDoc& doc, int32_t tableFirst, int32_t row, int32_t left, uint8_t start,
                  uint8_t continuation)
{
    const auto table = doc.GetTableInfo(tableFirst);
    if (!table || row >= static_cast<int32_t>(table->Rows.size()))
        return;
    const TTableRowSpan& span = table->Rows[static_cast<size_t>(row)];
    const int32_t cell = CellAtLeft(span, left);
    if (cell < 0 || !IsStoredRow(doc, *span.Row))
        return;
    TTableRow contents = *span.Row;
    TTableCell& target = contents.Cells[static_cast<size_t>(cell)];
    if (target.MergeStart == start && target.MergeContinuation == continuation)
        return;
    target.MergeStart = start;
    target.MergeContinuation = continuation;
    doc.SetRowFormat(*span.Row, span.FirstParagraph, contents);
}

// The rows of a span of spanRows rows (from 1) that start parts 1..parts-1.
std::vector<int32_t> PartStartRows(int32_t spanRows, int32_t parts)
{
    std::vector<int32_t> starts;
    int32_t next = 1;
    const auto exact = [&](int32_t i) {
        return static_cast<double>(i) * parts / static_cast<double>(spanRows);
    };
    for (int32_t i = 1; i < spanRows && next < parts; ++i) {
        if (static_cast<int32_t>(std::nearbyint(exact(i))) != next)
            continue;
        // The following row may lie at least as close to the part's start.
        if (i + 1 < spanRows && static_cast<int32_t>(std::nearbyint(exact(i + 1))) == next &&
            std::abs(exact(i + 1) - next) <= std::abs(exact(i) - next))
            continue;
        starts.push_back(i);
        ++next;
    }
    return starts;
}

// Splits the cell into rows: the span its merge covers grows to `rows` rows or is cut
// into that many parts, and its paragraphs are dealt out over the parts. Returns the
// number of rows the span covers afterwards.
int32_t SplitIntoRows(TDoc& doc, int32_t tableFirst, int32_t row, int32_t cell, int32_t rows)
{
    auto table = doc.GetTableInfo(tableFirst);
    const TTableRowSpan& span = table->Rows[static_cast<size_t>(row)];
    const int32_t left = CellLeftEdge(*span.Row, cell);
    const int32_t spanned = static_cast<int32_t>(
        doc.GetMergedCellsBelow(span.CellStarts[static_cast<size_t>(cell)]).size());
    std::vector<int32_t> partRows { row };
    if (spanned < rows - 1) {
        const int32_t missing = rows - 1 - spanned;
        for (int32_t i = spanned; i >= 0; --i) {
            const int32_t added = missing / (spanned + 1) + (i < missing % (spanned + 1) ? 1 : 0);
            for (int32_t n = 0; n < added; ++n)
                InsertContinuationRow(doc, tableFirst, row + i, left);
        }
        // Every row of the span now holds one part.
        for (int32_t i = 0; i < rows; ++i)
            SetCellMerge(doc, tableFirst, row + i, left, 0, 0);
        for (int32_t i = 1; i < rows; ++i)
            partRows.push_back(row + i);
    } else {
        for (int32_t i : PartStartRows(spanned + 1, rows)) {
            SetCellMerge(doc, tableFirst, row + i, left, 1, 1);
            partRows.push_back(row + i);
        }
    }
    table = doc.GetTableInfo(tableFirst);
    const TTableRowSpan& top = table->Rows[static_cast<size_t>(row)];
    const int32_t first = top.CellStarts[static_cast<size_t>(cell)];
    DealOutShares(doc, first, top.CellLast(cell), static_cast<int32_t>(partRows.size()),
                  [&](int32_t k, int32_t) {
                      const auto now = doc.GetTableInfo(tableFirst);
                      const size_t r = static_cast<size_t>(partRows[static_cast<size_t>(k)]);
                      if (!now || r >= now->Rows.size())
                          return -1;
                      const int32_t c = CellAtLeft(now->Rows[r], left);
                      return c < 0 ? -1 : now->Rows[r].CellStarts[static_cast<size_t>(c)];
                  });
    return std::max(spanned + 1, rows);
}

// Whether splitting the cells into columns keeps every row within MaxTableCells.
bool ColumnsFit(TDoc& doc, const TTableInfo& table, const std::set<TCellKey>& cells,
                int32_t columns)
{
    std::map<int32_t, int32_t> added;
    for (const TCellKey& key : cells) {
        added[key.first] += columns - 1;
        const TTableRowSpan& span = table.Rows[static_cast<size_t>(key.first)];
        const std::vector<int32_t> below =
            doc.GetMergedCellsBelow(span.CellStarts[static_cast<size_t>(key.second)]);
        for (size_t i = 0; i < below.size(); ++i)
            added[key.first + 1 + static_cast<int32_t>(i)] += columns - 1;
    }
    for (const auto& [row, extra] : added) {
        if (table.Rows[static_cast<size_t>(row)].Row->CellsInUse() + extra > MaxTableCells)
            return false;
    }
    return true;
}

// The selected cells a split takes: a merged-away cell goes with its merge.
std::set<TCellKey> CellsToSplit(TDoc& doc, const TTableInfo& table)
{
    std::set<TCellKey> cells = SelectedTableCells(doc, table, false);
    for (auto key = cells.begin(); key != cells.end();) {
        const TTableRowSpan& span = table.Rows[static_cast<size_t>(key->first)];
        if (span.Row->Cells[static_cast<size_t>(key->second)].IsMergeContinuation())
            key = cells.erase(key);
        else
            ++key;
    }
    return cells;
}

} // namespace

bool SelectedCellsSplitFit(TDoc& doc, int32_t columns)
{
    const auto table = SelectionTable(doc);
    if (!table || columns <= 1)
        return true;
    return ColumnsFit(doc, *table, CellsToSplit(doc, *table), columns);
}

void TDoc::SplitCells()
{
    const TInternalOptions& options = GetOptions().Internal;
    const int32_t columns = std::clamp(options.SplitCellsColumns, 1, MaxTableCells);
    const int32_t rows = std::clamp(options.SplitCellsRows, 1, MaxTableCells);
    if (columns == 1 && rows == 1)
        return;
    const auto table = SelectionTable(*this);
    if (!table)
        return;
    const int32_t tableFirst = table->Range.Start.Paragraph;
    const std::set<TCellKey> cells = CellsToSplit(*this, *table);
    if (cells.empty())
        return;
    if (columns > 1 && !ColumnsFit(*this, *table, cells, columns)) {
        ShowColumnLimitMessage();
        return;
    }
    // The block the parts will fill: the split cells' columns, from the first split
    // row to the last row their merges reach, plus the rows the split adds.
    int32_t blockLeft = INT32_MAX;
    int32_t blockRight = INT32_MIN;
    int32_t blockLastRow = 0;
    for (const TCellKey& key : cells) {
        const TTableRowSpan& span = table->Rows[static_cast<size_t>(key.first)];
        blockLeft = std::min(blockLeft, CellLeftEdge(*span.Row, key.second));
        blockRight = std::max(blockRight, span.Row->Cells[static_cast<size_t>(key.second)].Right);
        const auto below = static_cast<int32_t>(
            GetMergedCellsBelow(span.CellStarts[static_cast<size_t>(key.second)]).size());
        blockLastRow = std::max(blockLastRow, key.first + below);
    }
    const auto rowsBefore = static_cast<int32_t>(table->Rows.size());
    {
        TPushedFlags flags(*this, { dfDeleting, dfDeleteLastCellParagraph });
        for (auto key = cells.rbegin(); key != cells.rend(); ++key) {
            const auto current = GetTableInfo(tableFirst);
            if (!current || key->first >= static_cast<int32_t>(current->Rows.size()))
                continue;
            const TTableRowSpan& span = current->Rows[static_cast<size_t>(key->first)];
            const int32_t left = CellLeftEdge(*span.Row, key->second);
            // The rows the cell's parts take: its merge, grown or cut by the row split.
            int32_t spanRows =
                1 +
                static_cast<int32_t>(
                    GetMergedCellsBelow(span.CellStarts[static_cast<size_t>(key->second)]).size());
            if (rows > 1)
                spanRows = SplitIntoRows(*this, tableFirst, key->first, key->second, rows);
            if (columns == 1)
                continue;
            // Every row of the cell's parts, from the lowest.
            for (int32_t r = key->first + spanRows - 1; r >= key->first; --r) {
                const auto again = GetTableInfo(tableFirst);
                if (!again || r >= static_cast<int32_t>(again->Rows.size()))
                    continue;
                const int32_t cell = CellAtLeft(again->Rows[static_cast<size_t>(r)], left);
                if (cell >= 0)
                    SplitIntoColumns(*this, tableFirst, r, cell, columns);
            }
        }
    }
    const bool deletedRows = FixUpTable(tableFirst);
    TPostActions& post = GetPostActions();
    post.Selection->Clear();
    const auto after = GetTableInfo(tableFirst);
    const TCellKey firstCell = *cells.begin();
    if (!after || firstCell.first >= static_cast<int32_t>(after->Rows.size()))
        return;
    const TTableRowSpan& span = after->Rows[static_cast<size_t>(firstCell.first)];
    if (span.CellCount() > 0) {
        MakePosition(
            span.CellStarts[static_cast<size_t>(std::min(firstCell.second, span.CellCount() - 1))],
            0, Caret);
        post.Caret = Caret;
    }
    if (deletedRows)
        return;
    const auto added = static_cast<int32_t>(after->Rows.size()) - rowsBefore;
    TPooledFragment block =
        SelectColumn(after->Range, firstCell.first, blockLeft, blockRight, blockLastRow + added);
    if (!IsCaretOnly(*block))
        post.Selection->CopyRanges(*block);
}

void TDoc::SplitTable()
{
    const auto table = SelectionTable(*this);
    if (!table)
        return;
    const int32_t at = HasSelection() ? Selection->Item(0).Start.Paragraph : Caret.Paragraph;
    const int32_t row = table->RowOf(at);
    if (row < 0)
        return;
    const TTableRowSpan& span = table->Rows[static_cast<size_t>(row)];
    const int32_t rowFirst = span.FirstParagraph;
    TTableRow* record = span.Row;
    // Cells that continue a merge from above start one of their own in the lower table,
    // with the properties of the cell that started it.
    TTableRow contents = *record;
    bool changed = false;
    for (int32_t c = 0; c < UsedCells(span); ++c) {
        TTableCell& cell = contents.Cells[static_cast<size_t>(c)];
        if (!cell.IsMergeContinuation())
            continue;
        for (int32_t r = row - 1; r >= 0; --r) {
            const TTableRow& upper = *table->Rows[static_cast<size_t>(r)].Row;
            int32_t found = -1;
            for (int32_t u = 0; u < upper.CellsInUse(); ++u) {
                if (NearlyEqual(upper.Cells[static_cast<size_t>(u)].Right, cell.Right))
                    found = u;
            }
            if (found < 0 || !upper.Cells[static_cast<size_t>(found)].MergeStart)
                continue;
            const int32_t right = cell.Right;
            cell = upper.Cells[static_cast<size_t>(found)];
            cell.Right = right;
            break;
        }
        cell.MergeStart = 1;
        cell.MergeContinuation = 1;
        changed = true;
    }
    if (changed && IsStoredRow(*this, *record))
        SetRowFormat(*record, rowFirst, contents);
    TMemory memory;
    AppendObjectItem(memory, tkSpecialChar, ccParagraphMark);
    memory.AppendByte(imParagraphEnd);
    TTextPosition position;
    MakePosition(rowFirst, 0, position);
    InsertMemory(memory, position, 1, StoryOfParagraph(rowFirst), imNoRestoringTags);
    // The new paragraph stands between the two tables.
    TParFormat outside = UnsetParFormat();
    outside[TParAttr::InTable] = 0;
    TTextRange range;
    MakeRange(rowFirst, 0, rowFirst, Par(rowFirst)->Length(), range);
    FormatParagraphs(nullptr, &range, outside);
    // Repaired only now: within one table the new merge start would still lie under
    // the merge above it.
    if (changed) {
        if (rowFirst > 0 && Par(rowFirst - 1)->IsTableParagraph())
            FixUpTable(rowFirst - 1);
        FixUpTable(rowFirst + 1);
    }
    MakePosition(rowFirst, 0, Caret);
    GetPostActions().Caret = Caret;
    GetPostActions().Selection->Clear();
}

void TDoc::JoinWithPrecedingTable(int32_t paragraph)
{
    const auto table = GetTableInfo(paragraph);
    if (!table)
        return;
    const int32_t first = table->RowOf(paragraph);
    if (first <= 0)
        return;
    const TTableRow& upper = *table->Rows[static_cast<size_t>(first - 1)].Row;
    const TTableRow& model = *table->Rows[static_cast<size_t>(first)].Row;
    const int32_t count = model.CellsInUse();
    const int32_t upperCount = upper.CellsInUse();
    if (count == 0 || upperCount == 0)
        return;
    std::vector<TTableRow*> records;
    for (size_t r = static_cast<size_t>(first); r < table->Rows.size(); ++r) {
        TTableRow* row = table->Rows[r].Row;
        if (row->CellsInUse() != count ||
            !CellBoundariesMatch(*row, 0, count - 1, model, 0, count - 1))
            return;
        records.push_back(row);
    }
    const auto placed = [](const TTableRow& row) {
        if (row.Left == NotSet)
            return false;
        for (int32_t c = 0; c < row.CellsInUse(); ++c) {
            if (row.Cells[static_cast<size_t>(c)].Right == NotSet)
                return false;
        }
        return true;
    };
    if (!placed(upper) || !placed(model))
        return;
    const int64_t width =
        static_cast<int64_t>(model.Cells[static_cast<size_t>(count - 1)].Right) - model.Left;
    const int64_t upperWidth =
        static_cast<int64_t>(upper.Cells[static_cast<size_t>(upperCount - 1)].Right) - upper.Left;
    // A table without width has no proportions to keep.
    if (width <= 0 || upperWidth <= 0)
        return;
    if (count != upperCount && std::llabs(upperWidth - width) * 10 >= upperWidth)
        return;
    const int64_t upperRight = upper.Cells[static_cast<size_t>(upperCount - 1)].Right;
    const int64_t right = model.Cells[static_cast<size_t>(count - 1)].Right;
    std::vector<TTableRow> contents;
    for (TTableRow* row : records) {
        TTableRow next = *row;
        next.Left = upper.Left;
        for (int32_t c = 0; c < count; ++c) {
            int32_t& boundary = next.Cells[static_cast<size_t>(c)].Right;
            if (count == upperCount)
                boundary = upper.Cells[static_cast<size_t>(c)].Right;
            else if (c == count - 1)
                boundary = static_cast<int32_t>(upperRight);
            else
                boundary =
                    static_cast<int32_t>(upperRight - (right - boundary) * upperWidth / width);
        }
        contents.push_back(next);
    }
    RecordRows(*this, paragraph, records, contents);
}
