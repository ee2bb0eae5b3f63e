#include "docwindow/DocFormCore.h"
#include "docwindow/DocFormDragCommit.h"
#include "docwindow/HitTest.h"
#include "editing/TableQueries.h"
#include "layout/BoxQueries.h"
#include "layout/Page.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/TableRow.h"

#include <algorithm>

// Setting up a drag of a table's move or resize handle or of a cell border: the rows it
// changes and the limits its guide keeps within.

namespace {

// The page's left and right edges in document view pixels.
struct TPageSpan
{
    int32_t Left { 0 };
    int32_t Right { 0 };
    int32_t Height { 0 };
};

TPageSpan PageSpanOf(const TBox* box)
{
    const TBox* page = box ? box->Page : nullptr;
    if (!page)
        return {};
    const TPoint origin = BoxToViewOrigin(page, {});
    return { origin.X, origin.X + page->PixelRect.Width(), page->PixelRect.Height() };
}

int32_t GreatestCellCount(const std::vector<TTableRow*>& rows)
{
    int32_t cells = 0;
    for (const TTableRow* row : rows)
        cells = std::max(cells, row->CellsInUse());
    return cells;
}

int32_t SmallestLeft(const std::vector<TTableRow*>& rows)
{
    int32_t left = rows.empty() ? 0 : rows.front()->Left;
    for (const TTableRow* row : rows)
        left = std::min(left, row->Left);
    return left;
}

// The cell box of the row's cell in the table box's tree, nullptr when this part of the
// table does not show it.
TCellBox* FindCellBox(TBox* box, const TTableRow* row, int32_t cell)
{
    if (box->Has(bfCell)) {
        auto* cellBox = static_cast<TCellBox*>(box);
        if (cellBox->Row == row && cellBox->CellIndex == cell)
            return cellBox;
    }
    for (TBox* child : box->Children)
        if (TCellBox* found = FindCellBox(child, row, cell))
            return found;
    return nullptr;
}

} // namespace

bool TDocFormCore::StartTableDrag(const TDocHitInfo& hit, int32_t x, int32_t y, bool shift,
                                  bool ctrl)
{
    TTableDrag& drag = TableDrag;
    drag = TTableDrag {};
    drag.GrabDX = hit.GrabDX;
    drag.GrabDY = hit.GrabDY;
    const TPixelPoint pointer = ClientToDoc({ x, y });
    drag.Start = { pointer.X + hit.GrabDX, pointer.Y + hit.GrabDY };
    bool starts = false;
    if (hit.InTableMoveHandle || hit.InTableResizeHandle)
        starts = StartTableHandleDrag(hit.InTableMoveHandle);
    else if (hit.BorderCell && hit.CellBorder == TTableDrag::HorizontalBorder)
        starts = StartRowBorderDrag(hit.BorderCell);
    else if (hit.BorderCell && hit.CellBorder != 0)
        starts = StartColumnBorderDrag(hit.BorderCell, hit.CellBorder, shift, ctrl);
    if (!starts) {
        drag = TTableDrag {};
        return false;
    }
    SetFlag(dwDraggingTable, true);
    UpdateTableDragGuide(x, y);
    return true;
}

bool TDocFormCore::StartTableHandleDrag(bool move)
{
    TTableDrag& drag = TableDrag;
    TTableBox* table = m_doc.CurrentTableBox;
    if (!table)
        return false;
    drag.Kind = move ? TTableDrag::TKind::Move : TTableDrag::TKind::Resize;
    drag.TableBox = table;
    drag.TableParagraph = table->FirstParagraph;
    m_doc.GetTableRowsOf(table->FirstParagraph, drag.Rows);
    if (drag.Rows.empty())
        return false;
    drag.TableRect = TableViewRect(table);
    const TPageSpan page = PageSpanOf(table);
    drag.MinY = drag.MaxY = drag.Start.Y;
    drag.MaxX = drag.Start.X + std::max(0, page.Right - drag.TableRect.Right);
    const int32_t widthTwips = table->CellArea.Width();
    const int32_t heightTwips = table->CellArea.Height();
    if (move) {
        // Sideways only, and never past the page's left edge.
        drag.MinX = drag.Start.X - std::max(0, drag.TableRect.Left - page.Left);
        drag.BeforeX = SmallestLeft(drag.Rows);
        return true;
    }
    // Every cell keeps its minimum width, the table its minimum height.
    const int32_t narrowest = MinDraggedCellWidth * GreatestCellCount(drag.Rows);
    drag.MinX = drag.Start.X - m_doc.TwipsToPixelsHorz(std::max(0, widthTwips - narrowest));
    drag.MinY =
        drag.Start.Y - m_doc.TwipsToPixelsVert(std::max(0, heightTwips - MinDraggedCellWidth));
    drag.MaxY = drag.MinY + page.Height;
    drag.BeforeX = SmallestLeft(drag.Rows) + widthTwips;
    drag.BeforeY = heightTwips;
    return true;
}

bool TDocFormCore::StartRowBorderDrag(TCellBox* borderCell)
{
    TTableDrag& drag = TableDrag;
    drag.Kind = TTableDrag::TKind::Border;
    drag.BorderKind = TTableDrag::HorizontalBorder;
    drag.BorderCell = borderCell;
    drag.TableBox = FindBoxAncestorTable(borderCell);
    if (!borderCell->Row || !drag.TableBox)
        return false;
    drag.TableParagraph = drag.TableBox->FirstParagraph;
    std::vector<TTableRow*> table;
    m_doc.GetTableRowsOf(drag.TableParagraph, table);
    // The row at the bottom of the border: that of the cell, or the last one a merged
    // cell starting there covers.
    auto at = std::find(table.begin(), table.end(), borderCell->Row);
    if (at == table.end())
        return false;
    if (borderCell->CellRecord && borderCell->CellRecord->MergeStart && borderCell->MergeEnd >= 0 &&
        static_cast<size_t>(borderCell->MergeEnd) < table.size())
        at = table.begin() + borderCell->MergeEnd;
    // The height goes to a row with a cell of its own: the first cell not merged away,
    // else the rows above are searched from their last cells back.
    TTableRow* row = nullptr;
    int32_t cell = -1;
    for (auto it = at;; --it) {
        const TTableRow& candidate = **it;
        for (int32_t i = 0; i < candidate.CellsInUse() && cell < 0; ++i) {
            const int32_t k = it == at ? i : candidate.CellsInUse() - 1 - i;
            if (!candidate.Cells[static_cast<size_t>(k)].IsMergeContinuation())
                cell = k;
        }
        if (cell >= 0) {
            row = *it;
            break;
        }
        if (it == table.begin())
            return false;
    }
    drag.Rows = { row };
    const TPixelRect border = BoxViewRect(borderCell);
    const TCellBox* taken = FindCellBox(drag.TableBox, row, cell);
    // The guide stays below the top of the cell whose row takes the height.
    drag.Reference = { border.Left, taken ? BoxViewRect(taken).Top : border.Top };
    drag.MinY = drag.Reference.Y;
    drag.MaxY = drag.MinY + PageSpanOf(borderCell).Height;
    drag.MinX = drag.MaxX = drag.Start.X;
    drag.BeforeY = m_doc.PixelsToTwipsVert(drag.Start.Y - drag.Reference.Y);
    return true;
}

bool TDocFormCore::StartColumnBorderDrag(TCellBox* borderCell, uint8_t borderKind, bool shift,
                                         bool ctrl)
{
    TTableDrag& drag = TableDrag;
    drag.Kind = TTableDrag::TKind::Border;
    drag.BorderKind = borderKind;
    drag.BorderCell = borderCell;
    drag.TableBox = FindBoxAncestorTable(borderCell);
    const TTableRow* cellRow = borderCell->Row;
    if (!cellRow || !drag.TableBox || borderCell->CellIndex < 0 ||
        borderCell->CellIndex >= cellRow->CellsInUse())
        return false;
    drag.TableParagraph = drag.TableBox->FirstParagraph;
    constexpr uint8_t LeftBorder = 4;
    drag.BeforeX = borderKind == LeftBorder
                       ? CellLeftEdge(*cellRow, borderCell->CellIndex)
                       : cellRow->Cells[static_cast<size_t>(borderCell->CellIndex)].Right;
    std::vector<TTableRow*> table;
    m_doc.GetTableRowsOf(drag.TableParagraph, table);
    drag.Rows = BorderDragRows(table, drag.BeforeX, RowsMeetingSelection(table));
    if (drag.Rows.empty())
        return false;
    const TPageSpan page = PageSpanOf(borderCell);
    const TBorderReach reach = BorderDragReach(drag.Rows, drag.BeforeX);
    drag.PlainMinX =
        reach.Left < 0 ? page.Left : drag.Start.X - m_doc.TwipsToPixelsHorz(reach.Left);
    drag.PlainMaxX =
        reach.Right < 0 ? page.Right : drag.Start.X + m_doc.TwipsToPixelsHorz(reach.Right);
    drag.MinX = ctrl && !shift ? page.Left : drag.PlainMinX;
    drag.MaxX = shift || ctrl ? page.Right : drag.PlainMaxX;
    drag.MinY = drag.MaxY = drag.Start.Y;
    return true;
}

std::vector<bool> TDocFormCore::RowsMeetingSelection(const std::vector<TTableRow*>& table)
{
    if (!m_doc.HasSelection() || !m_doc.IsWholeCellsSelection(*m_doc.Selection))
        return {};
    std::vector<bool> meets(table.size(), false);
    const TCompoundFragment& selection = *m_doc.Selection;
    for (int32_t r = 0; r < selection.Count(); ++r) {
        const TTextRange& range = selection.Item(r);
        for (int32_t p = range.Start.Paragraph; p <= range.End.Paragraph; ++p) {
            const auto row = std::find(table.begin(), table.end(), m_doc.GetTableRow(p));
            if (row != table.end())
                meets[static_cast<size_t>(row - table.begin())] = true;
        }
    }
    // Cells selected in another table leave every row of this one free to take part.
    if (std::find(meets.begin(), meets.end(), true) == meets.end())
        return {};
    return meets;
}
