/*
 * Lays out one part of a table into a box during text flow. The part starts either where the flow
 * range starts or where the table's last part on this page or the page before stopped. Rows are
 * laid out one at a time. Each row gets cell boxes (new ones, merged cells that keep growing from
 * above, and hidden boxes for merged-away text) plus a row-end box, and its cells' text is flowed.
 * If the row does not fit, its boxes are undone back to a flow mark. The flow state's marks, keep
 * chain and range start are shared throughout, and Finish moves the range either past the table or
 * to the row that goes on.
 */
#include "layout/TableLayout.h"

#include "foundation/MulDiv.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/DeviceScaling.h"
#include "layout/Flow.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/TableCache.h"
#include "model/TableRow.h"
#include "model/PushedFlags.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

// Cell boxes are story areas of their own: text boxes in them take their area kind.
inline constexpr uint16_t CellBoxFlags = bfCell | bfArea;
// Row-end boxes and hidden merged-away cells are cell areas too; the extra flag is what
// IsPlainCell and MoveChildren test to tell them apart.
inline constexpr uint16_t RowEndBoxFlags = bfRowEnd | bfCell | bfArea;
inline constexpr uint16_t HiddenCellFlags = bfMergedContinuation | bfCell | bfArea;
// Paddings from a document beyond this are damage, not layout.
inline constexpr int32_t MaxCellPadding = 31680;

// Cells store only their right edge, so the left edge of cell c is the right edge of cell c-1, or
// the row's left for cell 0. For example, with row.Left 0 and rights 1440 and 2880, cell 1 starts
// at 1440.
int32_t CellLeftEdge(const TTableRow& row, int32_t c)
{
    return c == 0 ? row.Left : row.Cells[static_cast<size_t>(c - 1)].Right;
}

// A box that shows a cell of its own row: not a row end, not a hidden continuation.
bool IsPlainCell(const TBox* box)
{
    return box->Has(bfCell) && !box->Has(bfRowEnd) && !box->Has(bfMergedContinuation);
}

// A box without a row counts as row 0 in the maxima that use this.
int32_t RowNumberOf(const TCellBox* box)
{
    return box->Row ? box->Row->RowNumber : 0;
}

// The twips edge of the cell a box shows, by its record.
int32_t BoxCellLeft(const TCellBox* box)
{
    return box->Row && box->CellIndex >= 0 ? CellLeftEdge(*box->Row, box->CellIndex) : 0;
}

// A paragraph counts as placed once its first line has a box. Out-of-range indexes also count as
// placed, so callers make no box for them.
bool ParagraphPlaced(const TDoc& doc, int32_t paragraph)
{
    if (paragraph < 0 || paragraph >= doc.ParCount())
        return true;
    const TPar& par = *doc.Par(paragraph);
    return !par.Lines.empty() && par.Lines.front()->Box != nullptr;
}

// A cell index past the span's cells gives an empty range at the start of the span's last
// paragraph. Otherwise the range runs from the cell's first paragraph to the end of its last.
TTextRange CellRangeOf(const TDoc& doc, const TTableRowSpan& span, int32_t c)
{
    TTextRange range;
    if (c >= span.CellCount()) {
        MakeRange(span.LastParagraph, 0, span.LastParagraph, 0, range);
        return range;
    }
    const int32_t last = span.CellLast(c);
    MakeRange(span.CellStarts[static_cast<size_t>(c)], 0, last, doc.Par(last)->Length(), range);
    return range;
}

// Whether the cell's last line in the box ends its last paragraph.
bool CellContentComplete(const TCellBox* box)
{
    // Missing documents, empty ranges, cells already flagged complete and unusable paragraph
    // indexes all count as complete, so callers never wait on them.
    const TDoc* doc = box->Document;
    if (!doc || IsEmptyRange(box->CellRange) || box->Has(bfCellComplete))
        return true;
    const int32_t lastParagraph = box->CellRange.End.Paragraph;
    if (lastParagraph < 0 || lastParagraph >= doc->ParCount())
        return true;
    const TLine* line = LastLineInBoxTree(box, 0);
    const TPar* par = doc->Par(lastParagraph);
    // Complete only when the deepest last line belongs to the cell's last paragraph and reaches or
    // passes its length.
    return line && line->Paragraph == par && line->FirstPosition + line->Count >= par->Length();
}

// The first position after the box's last line; the range start when it holds none.
TTextPosition PositionAfterLastLine(const TCellBox* box)
{
    const TLine* line = LastLineInBoxTree(box, 0);
    const TDoc* doc = box->Document;
    if (!line || !line->Paragraph || !doc)
        return box->CellRange.Start;
    // The line's paragraph by its place in the cell: the paragraph's own index field is
    // a cache that other layout may not have brought up to date.
    int32_t paragraph = box->CellRange.Start.Paragraph;
    // The search stops at the range's last paragraph, so a line not found earlier is taken to be
    // in that last one.
    while (paragraph < box->CellRange.End.Paragraph && doc->Par(paragraph) != line->Paragraph)
        ++paragraph;
    TTextPosition position;
    const int32_t offset = line->FirstPosition + line->Count;
    // A line that reaches the paragraph's end continues at offset 0 of the next paragraph.
    if (offset >= line->Paragraph->Length())
        MakePosition(paragraph + 1, 0, position);
    else
        MakePosition(paragraph, offset, position);
    return position;
}

int32_t LineWidthTwips(const TDoc& doc, const TLine& line)
{
    // The line's last boundary is converted from layout units to pixels, then to twips.
    return doc.LayoutPixelsToTwips(LayoutUnitsToPixels(line.LastBoundary()));
}

// Gives cells their common bottom: the tallest, and no less than the height of the
// last row among them asks for; their contents are then arranged by their alignment.
// Cells merged into rows after mergedAfter go on growing and are left alone. Returns
// the bottom, INT32_MIN when no cell took part.
int32_t GiveCommonBottom(TTableBox* table, std::span<TCellBox* const> cells, int32_t mergedAfter)
{
    // Only cells of the highest-numbered row among them set the top that the row's height
    // requirement is measured from.
    const TTableRow* row = nullptr;
    for (const TCellBox* cell : cells) {
        if (cell->Row && (!row || cell->Row->RowNumber > row->RowNumber))
            row = cell->Row;
    }
    int32_t bottom = INT32_MIN;
    int32_t top = INT32_MAX;
    for (const TCellBox* cell : cells) {
        // Cells merged into rows after mergedAfter neither set the bottom nor get resized.
        if (cell->MergeEnd > mergedAfter)
            continue;
        bottom = std::max(bottom, cell->Rect.Bottom);
        if (cell->Row == row)
            top = std::min(top, cell->Rect.Top);
    }
    if (bottom == INT32_MIN)
        return bottom;
    // The magnitude of the row height is used whichever its sign. For example, top 1000 and Height
    // -400 make the bottom at least 1400.
    if (row && top != INT32_MAX)
        bottom =
            std::max(bottom, ClampToInt32(int64_t { top } + std::abs(int64_t { row->Height })));
    for (TCellBox* cell : cells) {
        if (cell->MergeEnd > mergedAfter)
            continue;
        // Shorter cells are asked to grow by the difference. Their bottom is then set to the
        // common one whatever FitHeight granted.
        if (cell->Rect.Bottom < bottom) {
            int32_t granted = 0;
            FitHeight(table, cell, bottom - cell->Rect.Bottom, TForceFit::Yes, granted);
            cell->Rect.Bottom = bottom;
        }
        // Every taking-part cell is arranged, including those already at the bottom.
        ArrangeCellContents(cell);
    }
    return bottom;
}

// Searches from the newest mark, drops the page checkpoint of the first mark of this kind and
// erases that mark; it does nothing when there is none.
void DropOnlyMark(TFlowState& state, TPlacementMarkKind kind)
{
    for (auto i = static_cast<int32_t>(state.Marks.size()) - 1; i >= 0; --i) {
        if (state.Marks[static_cast<size_t>(i)].Kind != kind)
            continue;
        DropCheckpoint(state.Page, state.Marks[static_cast<size_t>(i)].Checkpoint);
        state.Marks.erase(state.Marks.begin() + i);
        return;
    }
}

// One call of LayoutTablePart.
class TTablePartLayout
{
public:
    // The box must have a document; LayoutTablePart checks this before constructing.
    TTablePartLayout(TBox* box, TFlowState& state)
        : m_box(box), m_state(state), m_doc(*box->Document)
    {}

    bool Run();

private:
    void CreateTableBox();
    void FindEarlierPart();
    TTableBox* LastPartIn(TBox* root) const;
    void ChooseFirstRow();
    bool RepeatsHeader() const;
    void StartTable();
    void CountHeaderRows();
    void MoveToNextRow();
    void SetRowBottom(std::span<TCellBox* const> cells, int32_t rowIndex);
    bool LayoutRow();
    void PlaceCell(int32_t c);
    TCellBox* NewCell(int32_t c);
    TCellBox* FindCellAbove(int32_t x) const;
    void PlaceHiddenCell(int32_t c, const TCellBox& shape);
    int32_t CellTop(const TTableCell& cell) const;
    TCellBox* PlaceRowEnd();
    bool FlowCells();
    TCellBox* EarlierPartOf(const TCellBox* box) const;
    void SetCellInsets(TCellBox* box) const;
    bool MustMoveWholeRow() const;
    void FlowRowEnd(TCellBox* rowEnd);
    void RestartKeepChainAt(const TTableRowSpan& span);
    void MoveRangeToRow();
    bool Finish(bool finished);

    const TTableRowSpan& Span() const { return m_table->Rows[static_cast<size_t>(m_rowIndex)]; }
    TTableRow& Row() const { return *Span().Row; }
    int32_t RowCount() const { return static_cast<int32_t>(m_table->Rows.size()); }
    bool Draft() const { return m_doc.ViewMode != 0; }

    TBox* m_box;
    TFlowState& m_state;
    TDoc& m_doc;
    // Held for the whole call so the row spans and row records stay reachable.
    std::shared_ptr<const TTableInfo> m_table;
    // Row records in table order, as PrepareTableBorders takes them.
    std::vector<TTableRow*> m_rows;
    // The table box this call creates and fills.
    TTableBox* m_part { nullptr };
    // Null when the table starts here, or when the earlier part holds no plain cell.
    TTableBox* m_earlierPart { nullptr };
    bool m_atTop { false };
    // The cells of the row laid out before the current one (maybe in the earlier part),
    // and of the current row.
    std::vector<TCellBox*> m_previous;
    // Holds the row's boxes in cell order, including merged cells from above that keep growing.
    std::vector<TCellBox*> m_rowCells;
    // Only the boxes created for the current row; FlowCells flows text only into these.
    std::vector<TCellBox*> m_newCells;
    int32_t m_rowIndex { 0 };
    // Rows kept in this part; 0 means the current row is the part's first.
    int32_t m_laidOut { 0 };
    // The common bottom of the last row given one, which is the top of the next row.
    int32_t m_rowTop { 0 };
    // Set when the last row tried was undone, so Finish treats the row before it as the last one.
    bool m_lastRowUndone { false };
};

bool TTablePartLayout::Run()
{
    // The table is found by the paragraph the flow range starts at.
    m_table = m_doc.GetTableInfo(m_state.Range.Start.Paragraph);
    if (!m_table || m_table->Rows.empty())
        return false;
    for (const TTableRowSpan& span : m_table->Rows)
        m_rows.push_back(span.Row);
    // The table mark is pushed before any box is made, so Finish can undo the whole part when no
    // row is kept.
    PushFlowMark(m_state, pmTable);
    m_atTop = BoxIsAtPageTop(m_box);
    CreateTableBox();
    FindEarlierPart();
    ChooseFirstRow();

    bool finished = m_rowIndex >= RowCount();
    while (!finished) {
        // A row that does not fit has already been undone, and the part ends before it.
        if (!LayoutRow()) {
            m_lastRowUndone = true;
            break;
        }
        // Strict completeness ignores cells merged into later rows, so a merged cell still growing
        // does not end the part. An incomplete row goes on in the next box.
        if (!RowCellsComplete(m_rowCells, TStrictCompleteness::Yes))
            break;
        if (m_rowIndex + 1 >= RowCount()) {
            finished = true;
            break;
        }
        MoveToNextRow();
    }
    return Finish(finished);
}

void TTablePartLayout::CreateTableBox()
{
    // The part spans the whole width of the box and copies its side insets. FirstParagraph is what
    // LastPartIn later matches to recognise this table's parts.
    m_part = NewTableBox(m_box);
    m_part->Flags = bfTable;
    m_part->AreaKind = m_box->AreaKind;
    m_part->Rect.Right = m_box->Width();
    m_part->Insets.Left = m_box->Insets.Left;
    m_part->Insets.Right = m_box->Insets.Right;
    m_part->FirstParagraph = m_table->Range.Start.Paragraph;
    m_box->Children.push_back(m_part);
}

// The part of this table laid out last before this one: on this page (an earlier
// column) or on the page before. A table goes on in the very next box, so nothing
// further back can be its previous part.
void TTablePartLayout::FindEarlierPart()
{
    // Tables in header and footer areas never continue an earlier part and always start fresh.
    if (m_box->AreaKind == siHeadersFooters)
        return;
    // The box's page, or the box itself when it is a page.
    TPage* page =
        m_box->Page ? m_box->Page : (m_box->Kind == bkPage ? static_cast<TPage*>(m_box) : nullptr);
    m_earlierPart = page ? LastPartIn(page) : nullptr;
    if (!m_earlierPart && page) {
        const auto& pages = m_doc.Pages;
        const auto at = std::find(pages.begin(), pages.end(), page);
        // A page missing from the document's list is treated as coming after the last page; the
        // first page has no page before it.
        if (at != pages.begin())
            m_earlierPart = LastPartIn(at == pages.end() ? pages.back() : *(at - 1));
    }
    if (!m_earlierPart)
        return;
    // Finish gives the last row's cells a common bottom, so cells matching the last plain cell's
    // bottom are taken as that row, merged cells from above included.
    TCellBox* last = nullptr;
    for (TBox* child : m_earlierPart->Children) {
        if (IsPlainCell(child))
            last = static_cast<TCellBox*>(child);
    }
    if (!last) {
        m_earlierPart = nullptr;
        return;
    }
    for (TBox* child : m_earlierPart->Children) {
        if (IsPlainCell(child) && child->Rect.Bottom == last->Rect.Bottom)
            m_previous.push_back(static_cast<TCellBox*>(child));
    }
}

TTableBox* TTablePartLayout::LastPartIn(TBox* root) const
{
    if (!root)
        return nullptr;
    // Searches children from last to first and descends depth-first, but never into table, cell or
    // text boxes, so only a part at box level is found.
    for (auto it = root->Children.rbegin(); it != root->Children.rend(); ++it) {
        TBox* child = *it;
        if (child == m_part)
            continue;
        if (child->Has(bfTable) &&
            static_cast<TTableBox*>(child)->FirstParagraph == m_table->Range.Start.Paragraph)
            return static_cast<TTableBox*>(child);
        if (child->Has(bfTable) || child->Has(bfCell) || child->Has(bfText))
            continue;
        if (TTableBox* found = LastPartIn(child))
            return found;
    }
    return nullptr;
}

void TTablePartLayout::ChooseFirstRow()
{
    // The row containing the range start, or row 0 when RowOf gives a negative value.
    const int32_t startRow = std::max(0, m_table->RowOf(m_state.Range.Start.Paragraph));
    if (m_previous.empty()) {
        m_rowIndex = startRow;
        StartTable();
        return;
    }
    // A continuing part prepares borders with the first row's fitted width rather than this box's
    // text width.
    PrepareTableBorders(m_doc, m_rows, m_rows.front()->FittedWidth);
    int32_t n = 0;
    for (const TCellBox* cell : m_previous)
        n = std::max(n, RowNumberOf(cell));
    n = std::min(n, RowCount() - 1);
    // This also flags the previous cells complete. If they are, layout resumes at the next row, or
    // later if the range starts further on. For example, complete cells of row 3 with the range
    // start in row 2 give row 4.
    if (RowCellsComplete(m_previous, TStrictCompleteness::Yes)) {
        m_rowIndex = std::max(n + 1, startRow);
        if (m_rowIndex < RowCount())
            RestartKeepChainAt(Span());
    } else {
        // An incomplete row goes on here, and its new boxes continue the earlier cells' text.
        m_rowIndex = n;
    }
    if (RepeatsHeader()) {
        m_part->HeaderRows = m_earlierPart->HeaderRows;
        m_part->HeaderHeight = m_earlierPart->HeaderHeight;
        m_part->LastHeaderParagraph = m_earlierPart->LastHeaderParagraph;
    }
}

// The header rows are repeated above the rows that follow them, not above the rest of a
// header row that goes on, and only where they leave room for more than themselves.
bool TTablePartLayout::RepeatsHeader() const
{
    const TTableBox& earlier = *m_earlierPart;
    // No header is repeated while the part resumes inside the header rows.
    if (earlier.HeaderHeight <= 0 || m_rowIndex < earlier.HeaderRows)
        return false;
    // Computed in 64 bits so large values cannot overflow. A header of 600 with exactly 600 of
    // room is not repeated, since it must leave space for something else.
    const int64_t room = int64_t { m_box->MaxHeight } - m_box->Height();
    return earlier.HeaderHeight < room;
}

void TTablePartLayout::StartTable()
{
    // Only a part that begins at row 0 is the table's start, and only then are header rows
    // counted, and only outside draft views.
    if (m_rowIndex == 0)
        m_part->Flags |= bfTableStarts;
    StartKeepChain(m_state);
    PrepareTableBorders(m_doc, m_rows, TextWidthOfBox(m_part, m_part->FirstParagraph));
    if (!Draft() && m_rowIndex == 0)
        CountHeaderRows();
}

void TTablePartLayout::CountHeaderRows()
{
    // Starts one paragraph before the table, so a table with no header rows has a last header
    // paragraph lying outside it.
    m_part->LastHeaderParagraph = m_part->FirstParagraph - 1;
    for (const TTableRowSpan& span : m_table->Rows) {
        // Only the leading run of rows marked as header rows counts; the first row that is not a
        // header ends the count.
        if (!span.Row->HeaderRow)
            break;
        ++m_part->HeaderRows;
        m_part->LastHeaderParagraph = span.LastParagraph;
    }
}

void TTablePartLayout::MoveToNextRow()
{
    m_previous = m_rowCells;
    // Passing the row index as mergedAfter leaves cells merged into later rows free to grow. The
    // common bottom becomes the next row's top.
    SetRowBottom(m_previous, m_rowIndex);
    ++m_rowIndex;
    // Once exactly the header rows are laid out in the table's first part, the current top is the
    // bottom of the header.
    if (m_part->Has(bfTableStarts) && m_laidOut == m_part->HeaderRows)
        m_part->HeaderHeight = m_rowTop;
    // A keep chain that ended before this row has been kept.
    if (m_state.KeepChainLast >= 0 && m_state.KeepChainLast < Span().FirstParagraph)
        DropKeepChain(m_state);
    RestartKeepChainAt(Span());
}

void TTablePartLayout::SetRowBottom(std::span<TCellBox* const> cells, int32_t rowIndex)
{
    const int32_t bottom = GiveCommonBottom(m_part, cells, rowIndex);
    if (bottom != INT32_MIN)
        m_rowTop = bottom;
}

void TTablePartLayout::RestartKeepChainAt(const TTableRowSpan& span)
{
    // Moves the flow range start to the row's first paragraph, then starts a new keep chain in the
    // flow state.
    MakePosition(span.FirstParagraph, 0, m_state.Range.Start);
    StartKeepChain(m_state);
}

bool TTablePartLayout::LayoutRow()
{
    const TTableRowSpan& span = Span();
    TTableRow& row = Row();
    // Later code reads the row number from the row record, for example RowNumberOf.
    row.RowNumber = m_rowIndex;
    row.FirstParagraph = span.FirstParagraph;
    row.LastParagraph = span.LastParagraph;
    // The row mark lets a row that does not fit be undone with all its boxes. The mark is dropped
    // whether or not the row is kept.
    PushFlowMark(m_state, pmTableRow);
    m_rowCells.clear();
    m_newCells.clear();
    for (int32_t c = 0; c < row.CellsInUse(); ++c)
        PlaceCell(c);
    TCellBox* rowEnd = PlaceRowEnd();
    bool fitted = FlowCells();
    // Text may have been placed and still be rejected when the row has to move whole.
    if (fitted && MustMoveWholeRow())
        fitted = false;
    if (fitted) {
        FlowRowEnd(rowEnd);
        ++m_laidOut;
    } else {
        RestoreToFlowMark(m_state, pmTableRow);
        m_rowCells.clear();
        m_newCells.clear();
    }
    DropFlowMark(m_state, pmTableRow);
    return fitted;
}

// Merge continuations look for the box above them in the previous row by left edge.
void TTablePartLayout::PlaceCell(int32_t c)
{
    const TTableCell& cell = Row().Cells[static_cast<size_t>(c)];
    TCellBox* above = cell.IsMergeContinuation() ? FindCellAbove(CellLeftEdge(Row(), c)) : nullptr;
    // The box above belongs to this part, so it keeps growing. It is listed in the row cells but
    // not in the new cells, so its text is not flowed again; the continuation's own paragraphs go
    // into a hidden box.
    if (above && above->Parent == m_part) {
        // The merged cell above goes on growing down through this row.
        m_rowCells.push_back(above);
        PlaceHiddenCell(c, *above);
        return;
    }
    TCellBox* box = NewCell(c);
    // The merge began in the earlier part. The new box takes on that cell's identity, so
    // EarlierPartOf pairs them and FlowCells continues the text after the earlier part's last
    // line.
    if (above) {
        // The merge started in an earlier part: this box shows the same cell.
        box->CellIndex = above->CellIndex;
        box->CellRange = above->CellRange;
        box->CellRecord = above->CellRecord;
        box->Shading = above->Shading;
        box->MergeEnd = above->MergeEnd;
        box->Row = above->Row;
        box->RowRange = above->RowRange;
        PlaceHiddenCell(c, *box);
    }
}

TCellBox* TTablePartLayout::NewCell(int32_t c)
{
    const TTableRowSpan& span = Span();
    TTableRow& row = Row();
    TTableCell& cell = row.Cells[static_cast<size_t>(c)];
    TCellBox* box = NewCellBox(m_part);
    // Only the first row kept in a part gets the first-row-on-page flag.
    box->Flags = CellBoxFlags | (m_laidOut == 0 ? bfFirstRowOnPage : 0);
    box->AreaKind = m_part->AreaKind;
    box->CellIndex = c;
    box->CellRange = CellRangeOf(m_doc, span, c);
    box->CellRecord = &cell;
    box->Shading = cell.Shading;
    box->Row = &row;
    MakeRange(span.FirstParagraph, 0, span.LastParagraph, m_doc.Par(span.LastParagraph)->Length(),
              box->RowRange);
    // A merge start extends MergeEnd over following rows that have a continuation at the same left
    // edge. For example, a start in row 2 with continuations in rows 3 and 4 but not row 5 gives
    // MergeEnd 4.
    box->MergeEnd = m_rowIndex;
    if (cell.MergeStart) {
        const int32_t x = CellLeftEdge(row, c);
        for (int32_t r = m_rowIndex + 1; r < RowCount(); ++r) {
            const TTableRow& below = *m_table->Rows[static_cast<size_t>(r)].Row;
            bool continues = false;
            for (int32_t k = 0; k < below.CellsInUse() && !continues; ++k)
                continues = NearlyEqual(CellLeftEdge(below, k), x) &&
                            below.Cells[static_cast<size_t>(k)].IsMergeContinuation();
            if (!continues)
                break;
            box->MergeEnd = r;
        }
    }
    // The part's left inset is the origin. The sum is done in 64 bits and clamped.
    const int64_t origin = m_part->Insets.Left;
    box->Rect.Left =
        m_rowCells.empty() ? ClampToInt32(origin + row.Left) : m_rowCells.back()->Rect.Right;
    // The right edge is never left of the left edge.
    box->Rect.Right = std::max(box->Rect.Left, ClampToInt32(origin + cell.Right));
    box->Rect.Top = CellTop(cell);
    // The box has zero height until text is flowed into it.
    box->Rect.Bottom = box->Rect.Top;
    m_part->Children.push_back(box);
    m_rowCells.push_back(box);
    m_newCells.push_back(box);
    return box;
}

TCellBox* TTablePartLayout::FindCellAbove(int32_t x) const
{
    for (TCellBox* box : m_previous) {
        // BoxCellLeft uses the box's own record, so a continuing box matches by the cell it shows.
        if (NearlyEqual(BoxCellLeft(box), x))
            return box;
    }
    return nullptr;
}

// A merged-away cell's own paragraphs still need lines and a place: a box that is laid
// out but never shown.
void TTablePartLayout::PlaceHiddenCell(int32_t c, const TCellBox& shape)
{
    const TTextRange own = CellRangeOf(m_doc, Span(), c);
    // Nothing is placed when the cell has no paragraphs of its own or they already have lines in a
    // box.
    if (IsEmptyRange(own) || ParagraphPlaced(m_doc, own.Start.Paragraph))
        return;
    TCellBox* hidden = NewCellBox(m_part);
    hidden->Flags = HiddenCellFlags;
    hidden->AreaKind = m_part->AreaKind;
    // A maximum height of 0 keeps the box from showing any height.
    hidden->MaxHeight = 0;
    hidden->CellIndex = c;
    hidden->CellRange = own;
    hidden->CellRecord = &Row().Cells[static_cast<size_t>(c)];
    hidden->Row = &Row();
    hidden->MergeEnd = m_rowIndex;
    hidden->Rect.Left = shape.Rect.Left;
    hidden->Rect.Right = shape.Rect.Right;
    hidden->Rect.Top = hidden->Rect.Bottom =
        m_laidOut == 0 ? CellTop(*hidden->CellRecord) : m_rowTop;
    m_part->Children.push_back(hidden);
    TTextRange range = own;
    // The flowing-cell flag is set on the document only while the flow runs.
    TPushedFlags flowing(m_doc, { dfFlowingCell });
    FlowIntoBox(hidden, range);
}

int32_t TTablePartLayout::CellTop(const TTableCell& cell) const
{
    // The first row of a continuing part starts below the repeated header. Otherwise the top is
    // half the separator above (for example 30 gives 15), except in draft views of a continuing
    // part, where it is 0.
    if (m_laidOut > 0)
        return m_rowTop;
    if (!m_part->Has(bfTableStarts) && m_part->HeaderHeight > 0)
        return m_part->HeaderHeight; // room for the repeated header rows
    if (!Draft() || m_part->Has(bfTableStarts))
        return cell.SeparatorAbove / 2;
    return 0;
}

TCellBox* TTablePartLayout::PlaceRowEnd()
{
    const TTableRowSpan& span = Span();
    // A row-end box is made only when the row has a row-end paragraph that is not yet placed.
    if (!span.HasRowEnd || ParagraphPlaced(m_doc, span.LastParagraph))
        return nullptr;
    TCellBox* box = NewCellBox(m_part);
    box->Flags = RowEndBoxFlags;
    box->AreaKind = m_part->AreaKind;
    box->CellIndex = -1;
    // The range covers one position of the row's last paragraph.
    MakeRange(span.LastParagraph, 0, span.LastParagraph, 1, box->CellRange);
    box->Row = &Row();
    box->RowRange = m_rowCells.empty() ? box->CellRange : m_rowCells.front()->RowRange;
    box->Rect.Left = m_rowCells.empty() ? ClampToInt32(int64_t { m_part->Insets.Left } + Row().Left)
                                        : m_rowCells.back()->Rect.Right;
    box->Rect.Right = box->Rect.Left;
    const int32_t lastCell = Row().CellsInUse() - 1;
    // The left inset is half the last cell's right border plus 20 twips.
    box->Insets.Left =
        (lastCell >= 0 ? Row().Cells[static_cast<size_t>(lastCell)].RightBorderWidth / 2 : 0) + 20;
    // The top is taken from the first box of this row. When there is none (only merged cells from
    // above), later rows use the row top and the first row uses the highest cell top; with no
    // cells at all it is 0.
    int32_t top = m_laidOut == 0 ? INT32_MAX : m_rowTop;
    for (const TCellBox* cell : m_rowCells) {
        if (cell->Row == &Row()) {
            top = cell->Rect.Top;
            break;
        }
    }
    if (top == INT32_MAX) {
        top = INT32_MIN;
        for (const TCellBox* cell : m_rowCells)
            top = std::max(top, cell->Rect.Top);
    }
    box->Rect.Top = box->Rect.Bottom = top == INT32_MIN ? 0 : top;
    m_part->Children.push_back(box);
    return box;
}

bool TTablePartLayout::FlowCells()
{
    // Insets are set before any text flows, since they bound the room the text gets.
    for (TCellBox* box : m_newCells)
        SetCellInsets(box);
    for (TCellBox* box : m_newCells) {
        // Boxes that already hold lines are not flowed again.
        if (!BoxIsEmpty(box))
            continue;
        TTextRange range = box->CellRange;
        if (const TCellBox* earlier = EarlierPartOf(box)) {
            // A cell that ended in the earlier part has nothing left to place.
            if (CellContentComplete(earlier)) {
                box->Flags |= bfCellComplete;
                continue;
            }
            range.Start = PositionAfterLastLine(earlier);
        } else {
            box->Flags |= bfCellStarts;
        }
        // A range that is empty or already used up is skipped, not treated as a failure.
        if (ComparePositions(range.Start, range.End) >= 0)
            continue;
        // The first cell that places nothing fails the whole row. LayoutRow then undoes the cells
        // already flowed.
        if (FlowIntoBox(box, range) & frNothingPlaced)
            return false;
    }
    return true;
}

TCellBox* TTablePartLayout::EarlierPartOf(const TCellBox* box) const
{
    for (TCellBox* cell : m_previous) {
        // Only a previous-row box outside this part, showing the same row record and cell index,
        // counts as the earlier part of a cell.
        if (cell->Parent != m_part && cell->Row == box->Row && cell->CellIndex == box->CellIndex)
            return cell;
    }
    return nullptr;
}

void TTablePartLayout::SetCellInsets(TCellBox* box) const
{
    const TTableCell& cell = *box->CellRecord;
    const TTableRow& row = *box->Row;
    auto padding = [&](int side) {
        const int32_t own = cell.Padding[static_cast<size_t>(side)];
        // The cell's own padding is used unless it is NotSet, in which case the row's padding is
        // used. Either is clamped to 0..MaxCellPadding.
        return std::clamp(own != NotSet ? own : row.Padding[static_cast<size_t>(side)], 0,
                          MaxCellPadding);
    };
    // Sides take the larger of padding and half the border; top and bottom add half the separator.
    // For example, left padding 108 with border 40 gives 108, and top padding 0 with separator 30
    // gives 15.
    box->Insets.Left = std::max(padding(pdLeft), cell.LeftBorderWidth / 2);
    box->Insets.Top = padding(pdTop) + cell.SeparatorAbove / 2;
    box->Insets.Right = std::max(padding(pdRight), cell.RightBorderWidth / 2);
    box->Insets.Bottom = padding(pdBottom) + cell.SeparatorBelow / 2;
}

// A row that must not break across pages moves whole when only part of it fitted,
// unless it could never fit better (the first row at the page top) or a merged cell
// makes its height depend on rows below.
bool TTablePartLayout::MustMoveWholeRow() const
{
    // Non-strict completeness counts merged cells too, so any unfinished cell makes the row
    // partial.
    if (RowCellsComplete(m_rowCells, TStrictCompleteness::No))
        return false;
    // In draft views every row is treated as keep-together.
    if (!Row().KeepTogether && !Draft())
        return false;
    if (m_laidOut == 0 && m_atTop)
        return false;
    for (int32_t c = 0; c < Row().CellsInUse(); ++c) {
        const TTableCell& cell = Row().Cells[static_cast<size_t>(c)];
        if (cell.MergeStart || cell.MergeContinuation)
            return false;
    }
    return true;
}

void TTablePartLayout::FlowRowEnd(TCellBox* rowEnd)
{
    if (!rowEnd)
        return;
    // The mark's maximum height is the height of the row's first own cell, or 0 when only merged
    // cells from above are in the row.
    rowEnd->MaxHeight = 0;
    for (const TCellBox* cell : m_rowCells) {
        if (cell->Row == &Row()) {
            rowEnd->MaxHeight = cell->Height();
            break;
        }
    }
    TTextRange range = rowEnd->CellRange;
    {
        TPushedFlags flowing(m_doc, { dfFlowingCell });
        FlowIntoBox(rowEnd, range);
    }
    const TLine* line = FirstLineInBoxTree(rowEnd, 0);
    const int32_t markWidth = line ? std::max(0, LineWidthTwips(m_doc, *line)) : 0;
    // The box is widened to hold its insets plus the mark width and a tenth more. For example,
    // Insets.Left 35, Insets.Right 0 and a 200 twip mark give Left + 255.
    rowEnd->Rect.Right = ClampToInt32(int64_t { rowEnd->Rect.Left } + rowEnd->Insets.Left +
                                      rowEnd->Insets.Right + MulDiv(markWidth, 110, 100));
    if (!rowEnd->Children.empty())
        rowEnd->Children.front()->Rect.Right = rowEnd->Width();
}

// A row that goes on in the next box starts the rest of the range; when part of it was
// placed here, the range starts after the furthest line placed, so that the flow sees
// that it got on.
void TTablePartLayout::MoveRangeToRow()
{
    const TTableRowSpan& span = Span();
    TTextPosition start;
    MakePosition(span.FirstParagraph, 0, start);
    if (!m_lastRowUndone) {
        for (const TCellBox* cell : m_rowCells) {
            const TTextPosition after = PositionAfterLastLine(cell);
            // Positions past the row's last paragraph are ignored, so the range never skips beyond
            // the row. After an undone row, the start stays at the row's first paragraph.
            if (ComparePositions(after, start) > 0 && after.Paragraph <= span.LastParagraph)
                start = after;
        }
    }
    m_state.Range.Start = start;
}

bool TTablePartLayout::Finish(bool finished)
{
    // After an undone row, the row before it is the part's last row.
    const std::span<TCellBox* const> lastRow = m_lastRowUndone ? m_previous : m_rowCells;
    EqualizeRowBottoms(m_part, lastRow);
    // A part holding exactly the header rows records the header height from that row's bottom.
    if (!m_lastRowUndone && !lastRow.empty() && m_part->Has(bfTableStarts) &&
        m_laidOut == m_part->HeaderRows)
        m_part->HeaderHeight = lastRow.front()->Rect.Bottom;

    bool goesOn = false;
    // Nothing was kept, so everything back to the table mark is undone. The keep chain is dropped
    // when it started at the top, and restored otherwise.
    if (m_part->Children.empty()) {
        RestoreToFlowMark(m_state, pmTable);
        if (m_state.KeepChainAtTop)
            DropKeepChain(m_state);
        else
            RestoreKeepChain(m_state);
    } else if (finished) {
        m_part->Flags |= bfTableEnds;
        const int32_t last = m_table->Range.End.Paragraph;
        // The flow continues after the table, or at the range end when the table reaches it.
        if (last >= m_state.Range.End.Paragraph)
            m_state.Range.Start = m_state.Range.End;
        else
            MakePosition(last + 1, 0, m_state.Range.Start);
        AlignTablePart(m_part);
        // A keep chain that ended before the new range start has been kept.
        if (m_state.KeepChainLast >= 0 && m_state.KeepChainLast < m_state.Range.Start.Paragraph)
            DropKeepChain(m_state);
        goesOn = true;
    } else {
        // The rest of the table starts at the row that goes on, or the next one.
        if (m_rowIndex < RowCount())
            MoveRangeToRow();
        AlignTablePart(m_part);
        // The undone row took the keep chain with it, so the chain is dropped or restored.
        if (m_lastRowUndone && m_state.KeepChainLast >= 0) {
            if (m_state.KeepChainAtTop)
                DropKeepChain(m_state);
            else
                RestoreKeepChain(m_state);
        }
    }
    // The table mark is removed in every outcome.
    DropOnlyMark(m_state, pmTable);
    // True only when the table ended in this part and something was placed.
    return goesOn;
}

// Shifts children sideways in 64 bits, clamped. Hidden merged-away boxes move only when hiddenToo
// is set.
void MoveChildren(TTableBox* table, int64_t shift, bool hiddenToo)
{
    if (shift == 0)
        return;
    for (TBox* child : table->Children) {
        if (!hiddenToo && child->Has(bfMergedContinuation))
            continue;
        child->Rect.Left = ClampToInt32(child->Rect.Left + shift);
        child->Rect.Right = ClampToInt32(child->Rect.Right + shift);
    }
}

// Moves the part by the table's alignment: centred or right-aligned in the width
// available; in the draft views a table that sticks out to the left comes back in.
void ShiftTablePart(TTableBox* table, const TTableInfo& info)
{
    const TDoc& doc = *table->Document;
    const bool draft = doc.ViewMode != 0;
    // The first row's alignment applies to the whole part.
    const uint8_t alignment = info.Rows.front().Row->Alignment;
    if (alignment == taTableLeft && !draft)
        return;
    const auto [left, right] = TableRowExtent(info);
    const int64_t available = TextWidthOfBox(table, table->FirstParagraph);
    int64_t shift = 0;
    // For example, with 9000 available and rows spanning 0..6000, centring shifts by
    // (9000+0-6000)/2-0 = 1500 and right alignment by 3000. Left alignment, reached only in draft,
    // shifts only a negative left back to 0.
    if (alignment == taTableCentre)
        shift = (available + left - right) / 2 - left;
    else if (alignment == taTableRight)
        shift = available - right;
    else
        shift = std::max<int64_t>(0, -left);
    MoveChildren(table, shift, false);
    if (!draft)
        return;
    // In draft views, any box still left of the inset moves the whole part right, hidden boxes
    // included.
    int64_t leftmost = INT64_MAX;
    for (const TBox* child : table->Children) {
        if (!child->Has(bfMergedContinuation))
            leftmost = std::min<int64_t>(leftmost, child->Rect.Left - table->Insets.Left);
    }
    if (leftmost != INT64_MAX && leftmost < 0)
        MoveChildren(table, -leftmost, true);
}

} // namespace

// The extent is taken over all rows: the smallest row left and the largest right of each row's
// last used cell. With no rows it is 0..0, and with no used cells the right equals the left.
TTableExtent TableRowExtent(const TTableInfo& info)
{
    int64_t left = INT64_MAX;
    int64_t right = INT64_MIN;
    for (const TTableRowSpan& span : info.Rows) {
        const TTableRow& row = *span.Row;
        left = std::min<int64_t>(left, row.Left);
        if (row.CellsInUse() > 0)
            right = std::max<int64_t>(right,
                                      row.Cells[static_cast<size_t>(row.CellsInUse() - 1)].Right);
    }
    if (left == INT64_MAX)
        left = 0;
    if (right == INT64_MIN)
        right = left;
    return { left, right };
}

// Returns false without laying out when the box, its document or the state's page is missing.
// Otherwise returns Run's result, which is true only when the table ended in this part.
bool LayoutTablePart(TBox* box, TFlowState& state)
{
    if (!box || !box->Document || !state.Page)
        return false;
    return TTablePartLayout(box, state).Run();
}

// The highest row number among the cells is the row being judged. In strict mode, cells merged
// past it are not checked and are not flagged. For example, cells of rows 3 and 4 with one merged
// to row 6: strict mode ignores that cell.
bool RowCellsComplete(std::span<TCellBox* const> cells, TStrictCompleteness strict)
{
    int32_t lastRow = 0;
    for (const TCellBox* cell : cells)
        lastRow = std::max(lastRow, RowNumberOf(cell));
    for (const TCellBox* cell : cells) {
        const bool mergedOn = cell->MergeEnd > lastRow;
        if (strict == TStrictCompleteness::Yes && mergedOn)
            continue;
        // Flags are set only when every checked cell is complete.
        if (!CellContentComplete(cell))
            return false;
    }
    for (TCellBox* cell : cells) {
        if (strict == TStrictCompleteness::No || cell->MergeEnd <= lastRow)
            cell->Flags |= bfCellComplete;
    }
    return true;
}

// Applies only when the cells belong to this table box. INT32_MAX lets merged cells take part as
// well.
void EqualizeRowBottoms(TTableBox* table, std::span<TCellBox* const> cells)
{
    if (!cells.empty() && cells.front()->Parent == table)
        GiveCommonBottom(table, cells, INT32_MAX);
}

void AlignTablePart(TTableBox* table)
{
    TDoc* doc = table->Document;
    const auto info = doc ? doc->GetTableInfo(table->FirstParagraph) : nullptr;
    if (info && !info->Rows.empty())
        ShiftTablePart(table, *info);
    // The cell area is reset, then becomes the union of the plain cells' rectangles, and stays
    // empty when there are none.
    table->CellArea = {};
    bool first = true;
    for (const TBox* child : table->Children) {
        if (!IsPlainCell(child))
            continue;
        TBoxRect& area = table->CellArea;
        area = first ? child->Rect
                     : TBoxRect { std::min(area.Left, child->Rect.Left),
                                  std::min(area.Top, child->Rect.Top),
                                  std::max(area.Right, child->Rect.Right),
                                  std::max(area.Bottom, child->Rect.Bottom) };
        first = false;
    }
}
