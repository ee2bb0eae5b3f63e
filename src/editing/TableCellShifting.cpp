#include "editing/InsertMemoryFormat.h"
#include "editing/TableCellEdits.h"
#include "editing/TableDefaults.h"
#include "editing/TableInsertionSteps.h"
#include "editing/TableQueries.h"
#include "foundation/Memory.h"
#include "foundation/MulDiv.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

// Where a cell stands while shifting cells down moves its column, one mark per cell.
enum class TShiftMark : uint8_t
{
    Untouched = 0, // not moved in this pass yet
    Selected = 1,  // holds selected content that still has to go down
    Free = 2,      // empty: the content above may move into it
    Moved = 3,     // took the content above in this pass and must not move again in it
    Refused = 4,   // its column had no room for one more cell: it stays as it is
};

// A selected cell and the cells below it that its content pushes down, from the top; the
// last one is free.
using TCellChain = std::vector<TCellKey>;

bool EndsCell(const TPar& par)
{
    return par.Length() > 0 && par.CodeAt(par.Length() - 1) == ccCellEnd;
}

// A row whose record the document keeps and whose paragraphs hold exactly the record's
// cells: only such rows can take cells and records in step with each other.
bool IsSoundRow(const TDoc& doc, const TTableRowSpan& span)
{
    if (!span.HasRowEnd || !IsStoredRow(doc, *span.Row) || span.CellCount() == 0)
        return false;
    int32_t cells = 0;
    for (int32_t p = span.FirstParagraph; p < span.LastParagraph; ++p)
        cells += EndsCell(*doc.Par(p)) ? 1 : 0;
    return cells == span.Row->CellCount && cells == span.CellCount();
}

// The right boundary of a copy of the cell left..right put right of it: as wide as the
// cell, or unplaced like it.
int32_t BoundaryOfCopy(int32_t left, int32_t right)
{
    if (left == NotSet || right == NotSet)
        return NotSet;
    return ClampToInt32(int64_t { right } * 2 - left);
}

// Stands for a new empty paragraph where a cell's content was.
constexpr TCellKey NoCell { -1, -1 };

// A cell of the table as the shift sees it. Its place and extent never change; what it
// holds does: the paragraphs and the record of a cell as the table was, or a new empty
// paragraph.
struct TSlot
{
    int32_t Left { 0 };
    int32_t Right { 0 };
    bool Covered { false }; // merged away: contents pass it by
    TShiftMark Mark { TShiftMark::Untouched };
    TCellKey Content { NoCell };
    // A new empty paragraph here takes the formats of this cell's last paragraph.
    TCellKey Formats { NoCell };
    TCellKey Record { NoCell }; // its own right boundary kept
    // The formats of a new empty paragraph that takes the place of what it holds.
    TCellKey FormatSource() const { return Content == NoCell ? Formats : Content; }
};

// Where every content goes when cells are shifted down, worked out on the cells alone:
// each pass moves each selected content one cell down and pushes the cells under it, so
// that the document itself needs each content moved only once, to where it ends up.
class TShiftPlan
{
public:
    // The rows from firstAppended on are the ones added for the shift, all free.
    TShiftPlan(const TTableInfo& table, int32_t firstAppended, const std::set<TCellKey>& selected)
    {
        for (size_t r = 0; r < table.Rows.size(); ++r) {
            const TTableRowSpan& span = table.Rows[r];
            const bool appended = static_cast<int32_t>(r) >= firstAppended;
            std::vector<TSlot>& slots = m_rows.emplace_back();
            for (int32_t c = 0; c < UsedCells(span); ++c) {
                const TCellKey key { static_cast<int32_t>(r), c };
                const TTableCell& cell = span.Row->Cells[static_cast<size_t>(c)];
                slots.push_back({ .Left = CellLeftEdge(*span.Row, c),
                                  .Right = cell.Right,
                                  .Covered = cell.IsMergeContinuation(),
                                  .Mark = appended ? TShiftMark::Free : TShiftMark::Untouched,
                                  .Content = key,
                                  .Formats = key,
                                  .Record = key });
            }
        }
        for (const TCellKey& cell : selected)
            Slot(cell).Mark = TShiftMark::Selected;
    }

    void Run(int32_t passes)
    {
        for (int32_t pass = 0; pass < passes; ++pass)
            Pass();
    }

    const std::vector<std::vector<TSlot>>& Rows() const { return m_rows; }
    const TSlot& Slot(const TCellKey& cell) const
    {
        return m_rows[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)];
    }

private:
    TSlot& Slot(const TCellKey& cell)
    {
        return m_rows[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)];
    }

    // The lower rows go first, so that a cell freed below is there for the content above.
    void Pass()
    {
        for (std::vector<TSlot>& slots : m_rows) {
            for (TSlot& slot : slots) {
                if (slot.Mark == TShiftMark::Moved)
                    slot.Mark = TShiftMark::Untouched;
            }
        }
        for (auto row = static_cast<int32_t>(m_rows.size()) - 1; row >= 0; --row) {
            for (size_t cell = 0; cell < m_rows[static_cast<size_t>(row)].size(); ++cell) {
                const TCellKey start { row, static_cast<int32_t>(cell) };
                if (Slot(start).Mark != TShiftMark::Selected)
                    continue;
                const std::optional<TCellChain> chain = BuildChain(start);
                if (!chain) {
                    Slot(start).Mark = TShiftMark::Refused;
                    continue;
                }
                for (size_t i = chain->size() - 1; i > 0; --i)
                    MoveDown((*chain)[i - 1], (*chain)[i]);
            }
        }
    }

    // The cells the content of the start cell pushes down, ending in a free cell; none
    // when no free cell can be had below it.
    std::optional<TCellChain> BuildChain(const TCellKey& start)
    {
        const int32_t left = Slot(start).Left;
        const int32_t right = Slot(start).Right;
        TCellChain chain { start };
        for (auto r = start.first + 1; r < static_cast<int32_t>(m_rows.size()); ++r) {
            const std::optional<int32_t> cell = Candidate(r, left, right);
            if (!cell) {
                // Every cell of the row has taken content in this pass: a new one at the
                // row's end takes this content.
                const std::optional<int32_t> added = AppendCell(r);
                if (!added)
                    return std::nullopt;
                chain.emplace_back(r, *added);
                return chain;
            }
            if (Slot({ r, *cell }).Covered)
                continue;
            chain.emplace_back(r, *cell);
            if (Slot(chain.back()).Mark == TShiftMark::Free)
                return chain;
        }
        return std::nullopt;
    }

    // The cell of the row that the content of a cell spanning left..right goes into: the
    // first that shares an edge with it or reaches into it, else the last one wholly left
    // of it, else the first. Cells that took content in this pass, or are about to move
    // their own, are no candidates; none when no cell is left.
    std::optional<int32_t> Candidate(int32_t row, int32_t left, int32_t right) const
    {
        const std::vector<TSlot>& slots = m_rows[static_cast<size_t>(row)];
        std::optional<int32_t> first;
        std::optional<int32_t> leftOf;
        for (int32_t c = 0; c < static_cast<int32_t>(slots.size()); ++c) {
            const TSlot& slot = slots[static_cast<size_t>(c)];
            if (slot.Mark == TShiftMark::Selected || slot.Mark == TShiftMark::Moved)
                continue;
            const int32_t l = slot.Left;
            const int32_t r = slot.Right;
            if (NearlyEqual(l, left) || NearlyEqual(r, right) || (l < left && r > right) ||
                (l > left && l < right) || (r > left && r < right))
                return c;
            if (!first)
                first = c;
            if (r <= left)
                leftOf = c;
        }
        return leftOf ? leftOf : first;
    }

    // Adds an empty cell after the row's last, a copy of it as wide as it; none when the
    // row is full.
    std::optional<int32_t> AppendCell(int32_t row)
    {
        std::vector<TSlot>& slots = m_rows[static_cast<size_t>(row)];
        if (slots.empty() || slots.size() >= static_cast<size_t>(MaxTableCells))
            return std::nullopt;
        const TSlot& last = slots.back();
        slots.push_back({ .Left = last.Right,
                          .Right = BoundaryOfCopy(last.Left, last.Right),
                          .Mark = TShiftMark::Free,
                          .Content = NoCell,
                          .Formats = last.FormatSource(),
                          .Record = last.Record });
        return static_cast<int32_t>(slots.size()) - 1;
    }

    // The lower cell, empty, takes the upper one's record and paragraphs; the upper one is
    // left with a new empty paragraph.
    void MoveDown(const TCellKey& upper, const TCellKey& lower)
    {
        TSlot& from = Slot(upper);
        TSlot& to = Slot(lower);
        to.Record = from.Record;
        to.Content = from.Content;
        to.Formats = from.Formats;
        to.Mark = from.Mark == TShiftMark::Selected ? TShiftMark::Selected : TShiftMark::Moved;
        from.Formats = from.FormatSource();
        from.Content = NoCell;
        from.Mark = TShiftMark::Free;
    }

    std::vector<std::vector<TSlot>> m_rows;
};

// Carries a plan out on the document: row records first, then the new cells, then each
// content to where it ends up.
class TShiftApplier
{
public:
    TShiftApplier(TDoc& doc, int32_t tableParagraph, int32_t firstAppended, const TShiftPlan& plan)
        : m_doc(doc), m_tableParagraph(tableParagraph), m_firstAppended(firstAppended), m_plan(plan)
    {
        const std::shared_ptr<const TTableInfo> table = Table();
        for (const TTableRowSpan& span : table->Rows) {
            m_records.push_back(span.Row);
            m_original.push_back(*span.Row);
            m_originalCells.push_back(UsedCells(span));
        }
        // The formats of every paragraph the shift makes, taken before anything moves.
        for (const std::vector<TSlot>& slots : plan.Rows()) {
            for (const TSlot& slot : slots) {
                if (!m_formats.contains(slot.Formats)) {
                    const TTableRowSpan& span =
                        table->Rows[static_cast<size_t>(slot.Formats.first)];
                    m_formats.emplace(
                        slot.Formats,
                        CellFormatsOf(m_doc, span.CellLast(slot.Formats.second), TFormatsAt::End));
                }
            }
        }
    }

    void Run()
    {
        ChangeRecords();
        AppendCells();
        MoveContents();
    }

private:
    std::shared_ptr<const TTableInfo> Table() const { return m_doc.GetTableInfo(m_tableParagraph); }

    // The formats of the new empty paragraph a cell ends with, or holds until its
    // content comes.
    const TNewCellFormats& FormatsFor(const TCellKey& cell) const
    {
        return m_formats.at(m_plan.Slot(cell).Formats);
    }

    void ChangeRecords()
    {
        std::vector<TTableRow> contents;
        std::vector<TTableRow*> rows;
        const std::vector<std::vector<TSlot>>& plan = m_plan.Rows();
        for (size_t r = 0; r < plan.size(); ++r) {
            TTableRow row = m_original[r];
            row.CellCount = static_cast<int32_t>(plan[r].size());
            for (size_t c = 0; c < plan[r].size(); ++c) {
                const TSlot& slot = plan[r][c];
                TTableCell& cell = row.Cells[c];
                cell = m_original[static_cast<size_t>(slot.Record.first)]
                           .Cells[static_cast<size_t>(slot.Record.second)];
                cell.Right = slot.Right;
            }
            if (SameRowContents(row, m_original[r]))
                continue;
            rows.push_back(m_records[r]);
            contents.push_back(row);
        }
        RecordRows(m_doc, m_tableParagraph, rows, contents);
    }

    void AppendCells()
    {
        const std::vector<std::vector<TSlot>>& plan = m_plan.Rows();
        for (size_t r = plan.size(); r-- > 0;) {
            const auto added = static_cast<int32_t>(plan[r].size()) - m_originalCells[r];
            if (added <= 0)
                continue;
            TMemory memory;
            TParFormat previous = UnsetParFormat();
            for (auto c = m_originalCells[r]; c < static_cast<int32_t>(plan[r].size()); ++c)
                AppendCellToMemory(memory, FormatsFor({ static_cast<int32_t>(r), c }), previous);
            InsertParagraphBlock(m_doc, memory, Table()->Rows[r].LastParagraph, added);
        }
    }

    // Each content moves once and only down: filling the cells from the table's end finds
    // every content still in its own cell and every cell it goes to already emptied.
    void MoveContents()
    {
        const std::vector<std::vector<TSlot>>& plan = m_plan.Rows();
        for (auto r = static_cast<int32_t>(plan.size()) - 1; r >= 0; --r) {
            for (auto c = static_cast<int32_t>(plan[static_cast<size_t>(r)].size()) - 1; c >= 0;
                 --c) {
                const TCellKey cell { r, c };
                const TCellKey content = m_plan.Slot(cell).Content;
                if (content == cell)
                    continue;
                if (content != NoCell)
                    MoveInto(content, cell);
                else if (r >= m_firstAppended && c < m_originalCells[static_cast<size_t>(r)])
                    ReplaceParagraphs(cell);
            }
        }
    }

    // The cell's paragraphs go in front of the target's, which go: the block's last
    // paragraph ends the target with the mark it brings. The cell left behind gets a new
    // empty paragraph.
    void MoveInto(const TCellKey& source, const TCellKey& target)
    {
        const std::shared_ptr<const TTableInfo> table = Table();
        const TTableRowSpan& from = table->Rows[static_cast<size_t>(source.first)];
        const TTableRowSpan& to = table->Rows[static_cast<size_t>(target.first)];
        const int32_t first = from.CellStarts[static_cast<size_t>(source.second)];
        const int32_t last = from.CellLast(source.second);
        const int32_t targetFirst = to.CellStarts[static_cast<size_t>(target.second)];
        const int32_t targetLast = to.CellLast(target.second);
        m_doc.RecordMoveParagraphs(first, last, false, targetFirst);
        DeleteCellParagraphs(targetFirst, targetLast);
        InsertEmptyCell(first, FormatsFor(source));
    }

    // A cell of a new row whose content came and went again: its empty paragraph is made
    // anew in the formats of what it held last.
    void ReplaceParagraphs(const TCellKey& cell)
    {
        const std::shared_ptr<const TTableInfo> table = Table();
        const TTableRowSpan& span = table->Rows[static_cast<size_t>(cell.first)];
        const int32_t first = span.CellStarts[static_cast<size_t>(cell.second)];
        const int32_t last = span.CellLast(cell.second);
        InsertEmptyCell(first, FormatsFor(cell));
        DeleteCellParagraphs(first + 1, last + 1);
    }

    void DeleteCellParagraphs(int32_t first, int32_t last)
    {
        TPushedFlags removingMarks(m_doc, { dfDeleteLastCellParagraph });
        DeleteParagraphs(m_doc, first, last);
    }

    void InsertEmptyCell(int32_t at, const TNewCellFormats& formats)
    {
        TMemory memory;
        TParFormat previous = UnsetParFormat();
        AppendCellToMemory(memory, formats, previous);
        InsertParagraphBlock(m_doc, memory, at, 1);
    }

    TDoc& m_doc;
    int32_t m_tableParagraph { 0 };
    int32_t m_firstAppended { 0 };
    const TShiftPlan& m_plan;
    std::vector<TTableRow*> m_records;
    std::vector<TTableRow> m_original; // the records before the shift
    std::vector<int32_t> m_originalCells;
    std::map<TCellKey, TNewCellFormats> m_formats;
};

// A cell of the result by its row's record, which outlives any repair of the table.
struct TRowCell
{
    int32_t RowId { 0 };
    int32_t Cell { 0 };
};

// Appends a row at the table's end per selected row and moves the selected cells'
// contents, and what lies below them, down by as many rows. Returns the cells left free
// in the selected rows; none when the table cannot grow (nothing has changed then).
std::optional<std::vector<TRowCell>> ShiftDown(TDoc& doc, int32_t tableParagraph,
                                               const std::set<TCellKey>& selected)
{
    std::set<int32_t> rows;
    for (const TCellKey& cell : selected)
        rows.insert(cell.first);
    const auto shift = static_cast<int32_t>(rows.size());
    const auto firstAppended = static_cast<int32_t>(doc.GetTableInfo(tableParagraph)->Rows.size());
    for (int32_t i = 0; i < shift; ++i) {
        // Rows go before the same paragraph every time: the first one fails or none does.
        if (InsertRowLike(doc, tableParagraph, firstAppended - 1, -1) < 0)
            return std::nullopt;
    }
    const std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(tableParagraph);
    TShiftPlan plan(*table, firstAppended, selected);
    plan.Run(shift);
    TShiftApplier(doc, tableParagraph, firstAppended, plan).Run();

    std::vector<TRowCell> freed;
    for (int32_t row = *rows.begin(); row < *rows.begin() + shift; ++row) {
        const std::vector<TSlot>& slots = plan.Rows()[static_cast<size_t>(row)];
        for (size_t cell = 0; cell < slots.size(); ++cell) {
            if (slots[cell].Mark == TShiftMark::Free)
                freed.push_back(
                    { table->Rows[static_cast<size_t>(row)].Row->Id, static_cast<int32_t>(cell) });
        }
    }
    return freed;
}

// Shift cells down: the selected cells' contents, and the cells they push, move down by as
// many rows as the selection spans, into rows appended at the table's end; the selected
// cells stay empty and become the selection.
void ShiftCellsDown(TDoc& doc)
{
    const std::shared_ptr<const TTableInfo> table = SelectionTable(doc);
    if (!table || table->Rows.empty())
        return;
    const bool sound =
        std::all_of(table->Rows.begin(), table->Rows.end(),
                    [&](const TTableRowSpan& span) { return IsSoundRow(doc, span); });
    if (!sound)
        return;
    std::set<TCellKey> selected = SelectedTableCells(doc, *table, false);
    std::erase_if(selected, [&](const TCellKey& cell) {
        return table->Rows[static_cast<size_t>(cell.first)]
            .Row->Cells[static_cast<size_t>(cell.second)]
            .IsMergeContinuation();
    });
    if (selected.empty())
        return;
    const int32_t tableParagraph = table->Range.Start.Paragraph;

    std::optional<std::vector<TRowCell>> freed;
    {
        // The rows are out of step until every content has moved: no repair in between.
        TPushedFlags deleting(doc, { dfDeleting });
        freed = ShiftDown(doc, tableParagraph, selected);
    }
    if (!freed)
        return;
    doc.FixUpTable(tableParagraph);

    // The emptied cells are selected; the repair may have removed rows, so rows are
    // found again by their records.
    const std::shared_ptr<const TTableInfo> after = doc.GetTableInfo(tableParagraph);
    TCompoundFragment& selection = *doc.GetPostActions().Selection;
    selection.Clear();
    bool any = false;
    for (const TRowCell& cell : *freed) {
        const auto row =
            std::find_if(after->Rows.begin(), after->Rows.end(),
                         [&](const TTableRowSpan& span) { return span.Row->Id == cell.RowId; });
        if (row == after->Rows.end() || cell.Cell >= UsedCells(*row))
            continue;
        const TTextRange range = SpanCellRange(doc, *row, cell.Cell);
        if (!any)
            selection.SetRange(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                               range.End.Offset);
        else
            selection.Insert(selection.Count(), range);
        any = true;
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
