/*
 * Finds what lies under a point of the document view and fills a TDocHitInfo with it. HitTest
 * turns the client point into scrolled view pixels. It then takes one of two paths. In caret hit
 * mode it uses the caret's placed line. Otherwise it finds the page, the hit and text boxes on it,
 * the cell zones and borders, the nearby table with its handles and markers, and the line under
 * the point. HitLine then works out the caret and character positions, selection, URL, object,
 * resize handle and field hits from that line. The result is reset on each call, and later steps
 * read fields that earlier ones set (HitBox, BorderCell, TableBox), so the order of steps in
 * HitTest matters.
 */
#include "docwindow/HitTest.h"

#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/LineGeometry.h"
#include "layout/LineQueries.h"
#include "layout/LineZoom.h"
#include "layout/Page.h"
#include "model/CaretGeometry.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/EngineUtils.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FieldResults.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TableRow.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// The zone above a page in page view where the pointer means the gap between pages.
constexpr int32_t PageGapHeight = 5;
// Left of a line by more than this (half on a list line) is the selection bar.
constexpr int32_t SelectionBarDistance = 10;
// How far around a table the pointer still finds it for its handles and markers.
constexpr int32_t TableReachX = 30;
// Only the current table gets this vertical reach; a table found through the hit box is widened by
// TableReachX alone.
constexpr int32_t TableReachY = 15;

bool Contains(const TPixelRect& rect, int32_t x, int32_t y)
{
    // Half-open: Right and Bottom are outside, so {0, 0, 10, 10} holds (9, 9) but not (10, 0).
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

TPixelRect Bounds(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // From origin and size: Bounds(5, 3, 4, 2) gives {5, 3, 9, 5}.
    return { x, y, x + w, y + h };
}

TPixelRect ViewRectOf(const TBox* box)
{
    // PixelRect is taken relative to the parent, so the parent's view origin, not the box's own,
    // is added to it.
    const TPoint origin = BoxToViewOrigin(box->Parent, {});
    return { origin.X + box->PixelRect.Left, origin.Y + box->PixelRect.Top,
             origin.X + box->PixelRect.Right, origin.Y + box->PixelRect.Bottom };
}

// The outermost ancestor (or self) that lies in a header or footer area.
TBox* OutermostHeaderFooterBox(TBox* box)
{
    TBox* outermost = nullptr;
    // The walk does not stop at the first match: each match higher up replaces it, so the answer
    // is the match nearest the root.
    for (; box; box = box->Parent) {
        if (InHeaderFooterArea(box))
            outermost = box;
    }
    return outermost;
}

THitFilter Filter(TAreaKinds stories, bool acceptEmpty)
{
    // The first member is true only when some story bit is set, so Filter(0, ...) turns the story
    // limit off; acceptEmpty is passed through unchanged.
    return { stories != 0, stories, acceptEmpty };
}

// The first paragraph shown in a cell box, or NoParagraph.
int32_t CellParagraph(const TCellBox* cell)
{
    // A row-end cell has no range to read, and its NoParagraph makes OutsideEdited treat it as
    // outside.
    return cell->IsRowEnd() ? NoParagraph : cell->CellRange.Start.Paragraph;
}

bool OutsideEdited(const TDoc& doc, int32_t paragraph)
{
    // NoParagraph counts as outside, so callers skip zones of cells and tables that have no
    // paragraph.
    return paragraph == NoParagraph || doc.IsOutsideEditedStory(paragraph);
}

// Step: the page under the view point, or -1. Sets InPageGap.
int32_t FindPage(const TDoc& doc, TPixelPoint point, TDocHitInfo& info)
{
    const int32_t count = doc.PageCount();
    if (count == 0)
        return -1;
    // ViewMode 1 or 2 counts as continuous: there x is replaced by the page's left edge, so only y
    // picks the page.
    const bool continuous = doc.ViewMode == 1 || doc.ViewMode == 2;
    const bool showWhiteSpace = (GetOptions().View.Flags & TViewOptions::vfHideWhiteSpace) == 0;
    // Only the visible pages and one more on each side are scanned, clamped to the page range;
    // with pages 3 to 5 visible out of 6, pages 2 to 5 are scanned.
    const int32_t first = std::max(0, doc.FirstVisiblePage() - 1);
    const int32_t last = std::min(doc.LastVisiblePage() + 1, count - 1);
    for (int32_t page = first; page <= last; ++page) {
        const TPixelRect rect = doc.GetPageRect(page);
        if (doc.ViewMode == 0) {
            // In ViewMode 0 the gap is a strip above each page: it runs from Top - 5 down to Top
            // inclusive, or from Top - 10 when white space is shown and the page's top lies within
            // 10 pixels of the view top. The gap is tested before the page, so the page's top
            // pixel row counts as gap.
            const int32_t extra = showWhiteSpace && rect.Top <= 10 ? 1 : 0;
            const TPixelRect gap { rect.Left, rect.Top - PageGapHeight - PageGapHeight * extra,
                                   rect.Right, rect.Top + 1 };
            if (Contains(gap, point.X, point.Y)) {
                info.InPageGap = true;
                return -1;
            }
        }
        const int32_t x = continuous ? rect.Left : point.X;
        if (Contains(rect, x, point.Y))
            return page;
    }
    // A continuous-view point that missed every scanned page falls on the last page when it lies
    // below that page's top, and on the first page otherwise.
    if (continuous)
        return point.Y > doc.GetPageRect(count - 1).Top ? count - 1 : 0;
    return -1;
}

// Step: HitBox and TextBox on the page; point is relative to the page.
void FindBoxes(TDoc& doc, TPage* page, TPixelPoint point, TAreaKinds stories,
               const THitWindowState& state, TDocHitInfo& info)
{
    // During a selection drag the story limit is replaced by the story of the first selection
    // item's start paragraph.
    if (state.SelectionDrag && doc.Selection->Count() > 0) {
        const int32_t anchor = doc.Selection->Item(0).Start.Paragraph;
        stories = AreaKindBit(doc.StoryOfParagraph(anchor));
    }
    if (stories != 0) {
        // The two searches differ only in acceptEmpty, so TextBox may be a different box from
        // HitBox.
        info.HitBox = HitTestChildBoxes(page, point.X, point.Y, Filter(stories, true));
        info.TextBox = HitTestChildBoxes(page, point.X, point.Y, Filter(stories, false));
    } else if (TField* edited = doc.EditedHeaderFooter) {
        // Only the header or footer being edited yields text; the body does not.
        info.HitBox = HitTestChildBoxes(page, point.X, point.Y, Filter(0, true));
        // TextBox is found only when the outermost header or footer box hit is this page's header
        // (or footer) box and that box's field is the one being edited. The early return skips the
        // reconciling step below.
        const TBox* area = info.HitBox ? OutermostHeaderFooterBox(info.HitBox) : nullptr;
        if (area && ((area == page->HeaderBox && page->HeaderField == edited) ||
                     (area == page->FooterBox && page->FooterField == edited)))
            info.TextBox = HitTestChildBoxes(page, point.X, point.Y,
                                             Filter(AreaKindBit(siHeadersFooters), false));
        return;
    } else {
        // With no story limit and no header or footer being edited, a hit in a header or footer
        // area yields no TextBox.
        info.HitBox = HitTestChildBoxes(page, point.X, point.Y, Filter(0, true));
        if (info.HitBox && !InHeaderFooterArea(info.HitBox))
            info.TextBox = HitTestChildBoxes(page, point.X, point.Y, Filter(0, false));
    }
    // When TextBox lies outside HitBox, the text search is repeated within HitBox, with the point
    // moved by HitBox's offset to the page. A result replaces TextBox; otherwise the page-wide
    // TextBox is kept.
    if (info.TextBox && info.HitBox && info.TextBox != info.HitBox &&
        !BoxHasAncestor(info.TextBox, info.HitBox)) {
        const TPoint inside = BoxOffsetToAncestor(info.HitBox, {}, page);
        if (TBox* text = HitTestChildBoxes(info.HitBox, point.X - inside.X, point.Y - inside.Y,
                                           Filter(stories, false)))
            info.TextBox = text;
    }
}

// The cell boxes of the table, without its row ends.
std::vector<TCellBox*> CellsOf(TTableBox* table)
{
    // Cells come in the order of the table's children, with row ends left out.
    std::vector<TCellBox*> cells;
    for (TBox* child : table->Children) {
        if (child->Has(bfCell) && !static_cast<TCellBox*>(child)->IsRowEnd())
            cells.push_back(static_cast<TCellBox*>(child));
    }
    return cells;
}

// Step: the cell zones. x, y are view pixels.
void HitCellZones(const TDoc& doc, int32_t x, int32_t y, TDocHitInfo& info)
{
    // A selected cell sets OverSelection even when its paragraph lies outside the edited story,
    // because this test comes before that check.
    info.Cell = FindBoxAncestorCell(info.HitBox);
    if (TCellBox* cell = info.Cell) {
        const TPixelRect rect = ViewRectOf(cell);
        if (IsBoxCellSelected(cell) && Contains(rect, x, y))
            info.OverSelection = true;
        if (!OutsideEdited(doc, CellParagraph(cell))) {
            // The cell select zone is a strip 4 pixels wide, 2 pixels in from the left edge,
            // leaving 1 pixel free at top and bottom: for rect {100, 50, 200, 80} it covers x 102
            // to 105 and y 51 to 78.
            info.InCellSelectZone =
                Contains(Bounds(rect.Left + 2, rect.Top + 1, 4, rect.Height() - 2), x, y);
            const TLine* first = FirstLineInBoxTree(cell, 0);
            // The column select zone is a 4-pixel strip along the top, 1 pixel in from each side.
            // It exists only for a first-row cell whose first line is the first line of the cell's
            // first paragraph.
            info.InColumnSelectZone =
                cell->Row && cell->Row->RowNumber == 0 && first && first->IndexInParagraph == 0 &&
                first->Paragraph && first->Paragraph->ParagraphIndex == CellParagraph(cell) &&
                Contains(Bounds(rect.Left + 1, rect.Top + 1, rect.Width() - 2, 4), x, y);
        }
    }
    TBox* box = info.HitBox;
    if (!box || !box->Has(bfTable))
        return;
    auto* table = static_cast<TTableBox*>(box);
    // The row zone is searched only when HitBox itself is the table box, that is, the point is in
    // the table but in none of its cells.
    if (OutsideEdited(doc, table->FirstParagraph))
        return;
    // The zone is the room left of a row's first cell; taking any cell of the row, as
    // a walk from the last cell would, let points beside the first cell count too.
    TCellBox* first = nullptr;
    int32_t firstLeft = 0;
    for (TCellBox* cell : CellsOf(table)) {
        const TPixelRect rect = ViewRectOf(cell);
        // Among the cells spanning y the leftmost is kept; on equal left edges the earlier cell
        // stays.
        if (y < rect.Top || y >= rect.Bottom || (first && rect.Left >= firstLeft))
            continue;
        first = cell;
        firstLeft = rect.Left;
    }
    // The point must lie more than 5 pixels left of the first cell: with firstLeft 100, x must be
    // below 95. Cell then becomes that first cell, not the one the hit box lay in.
    if (first && x + 5 < firstLeft) {
        info.InRowSelectZone = true;
        info.Cell = first;
    }
}

// Depth first, the children from the last to the first: the first cell whose border
// strip holds the point.
bool HitCellBorders(TBox* box, int32_t x, int32_t y, TDocHitInfo& info)
{
    // Children are searched before the box itself, so a cell of a nested table wins over the cell
    // holding it.
    for (auto it = box->Children.rbegin(); it != box->Children.rend(); ++it) {
        if (HitCellBorders(*it, x, y, info))
            return true;
    }
    // Merged continuation cells and row ends give no borders to grab.
    if (!box->Has(bfCell) || box->Has(bfMergedContinuation))
        return false;
    auto* cell = static_cast<TCellBox*>(box);
    if (cell->IsRowEnd())
        return false;
    const TPixelRect rect = ViewRectOf(cell);
    const int32_t w = rect.Width();
    const int32_t h = rect.Height();
    // The bottom strip is 4 pixels high and centred on the bottom edge, and it is tested first, so
    // it wins at corners. An incomplete cell ends the test with false, and the parent goes on to
    // the next sibling.
    if (Contains(Bounds(rect.Left, rect.Top + h - 2, w, 4), x, y)) {
        if (!cell->Has(bfCellComplete))
            return false;
        info.CellBorder = 7;
        // GrabDY is the distance from the point to the bottom edge: with bottom 80 and y 79 it is
        // 1.
        info.GrabDY = rect.Top + h - y;
    } else {
        // The side strips are 4 pixels wide, centred on the edge, and 2 pixels shorter at top and
        // bottom (at least 1 pixel high). The left strip shifted by the width gives the right
        // strip, which is tested first, so where the two overlap in a narrow cell the right border
        // wins.
        const TPixelRect left = Bounds(rect.Left - 2, rect.Top + 2, 4, std::max(1, h - 4));
        if (Contains(left.Offset(w, 0), x, y)) {
            info.CellBorder = 5;
            // GrabDX is the edge's x minus the point's x, so it is negative when the point lies
            // right of the edge.
            info.GrabDX = rect.Left + w - x;
        } else if (Contains(left, x, y)) {
            info.CellBorder = 4;
            info.GrabDX = rect.Left - x;
        } else {
            return false;
        }
    }
    info.BorderCell = cell;
    return true;
}

TPixelRect TableExtent(const TTableBox* table)
{
    const TPoint origin = BoxToViewOrigin(table, {});
    // The cell area is used when it has any width or height. It is relative to the table's own
    // origin, unlike PixelRect, which is relative to the parent.
    return table->CellAreaPixels.Width() > 0 || table->CellAreaPixels.Height() > 0
               ? TPixelRect { origin.X + table->CellAreaPixels.Left,
                              origin.Y + table->CellAreaPixels.Top,
                              origin.X + table->CellAreaPixels.Right,
                              origin.Y + table->CellAreaPixels.Bottom }
               : ViewRectOf(table);
}

TPixelRect Widened(const TPixelRect& rect, int32_t dx, int32_t dy)
{
    return { rect.Left - dx, rect.Top - dy, rect.Right + dx, rect.Bottom + dy };
}

TPixelRect RowMarkerRect(int32_t cellLeft, int32_t top, int32_t g)
{
    // A g-by-g square that ends at cellLeft and is centred on top: g 20, left 100, top 50 give
    // {80, 40, 100, 60}.
    return { cellLeft - g, top - g / 2, cellLeft, top - g / 2 + g };
}

// Step: the row and column insertion markers around the table.
void HitTableMarkers(TDoc& doc, TTableBox* table, int32_t x, int32_t y,
                     const THitWindowState& state, TDocHitInfo& info)
{
    const int32_t g = state.MarkerSize;
    // A point anywhere in the marker already shown keeps that marker, even away from the line that
    // raised it.
    if (state.ShownMarker.Kind != 0 && Contains(state.ShownMarker.Rect, x, y)) {
        info.Marker = state.ShownMarker;
        return;
    }
    const std::vector<TCellBox*> cells = CellsOf(table);
    if (cells.empty())
        return;
    // A row's first cell: the first cell box of the row in layout order.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        TCellBox* cell = *it;
        if (cell->CellIndex != 0 || cell->Has(bfMergedContinuation))
            continue;
        const TPixelRect rect = ViewRectOf(cell);
        if (!NearlyEqual(rect.Top, y) || !(rect.Left - 3 < x && x <= rect.Left))
            continue;
        info.Marker.Kind = 1;
        info.Marker.RowId = cell->Row ? cell->Row->Id : 0;
        info.Marker.Rect = RowMarkerRect(rect.Left, rect.Top, g);
        return;
    }
    if (table->Has(bfTableEnds)) {
        // The bottom-left cell is the one with the lowest bottom, and on a tie the smallest left.
        // A match there gives a marker under the last row with RowId 0, and a guide as wide as the
        // bottom-row cells reach from that left edge, plus 2.
        TCellBox* bottomLeft = nullptr;
        TPixelRect corner;
        for (TCellBox* cell : cells) {
            const TPixelRect rect = ViewRectOf(cell);
            if (!bottomLeft || rect.Bottom > corner.Bottom ||
                (rect.Bottom == corner.Bottom && rect.Left < corner.Left)) {
                bottomLeft = cell;
                corner = rect;
            }
        }
        if (corner.Left - 3 < x && x <= corner.Left && NearlyEqual(corner.Bottom, y)) {
            int32_t width = 0;
            for (TCellBox* cell : cells) {
                const TPixelRect rect = ViewRectOf(cell);
                if (rect.Bottom == corner.Bottom)
                    width = std::max(width, rect.Right - corner.Left);
            }
            info.Marker.Kind = 1;
            info.Marker.RowId = 0;
            info.Marker.Rect = RowMarkerRect(corner.Left, corner.Bottom, g);
            info.Marker.GuideWidth = 2 + width;
            return;
        }
    }
    const TPixelRect extent = TableExtent(table);
    // Column markers are looked for only where the table starts, within 4 pixels above or below
    // its top.
    if (!table->Has(bfTableStarts) || std::abs(extent.Top - y) > 4)
        return;
    // The view x of twips 0 of the rows.
    int32_t x0 = std::numeric_limits<int32_t>::max();
    int32_t top = extent.Top;
    bool topFound = false;
    for (TCellBox* cell : cells) {
        const TPixelRect rect = ViewRectOf(cell);
        // For each cell this is its right edge less its CellBoxEdges Y converted to pixels, and
        // the smallest value is kept. top is the first row-0 cell's top, or the extent's top if
        // there is none.
        x0 = std::min(x0, rect.Right - doc.TwipsToPixelsHorz(CellBoxEdges(cell).Y));
        if (!topFound && cell->Row && cell->Row->RowNumber == 0) {
            top = rect.Top;
            topFound = true;
        }
    }
    const std::vector<int32_t> columns =
        doc.GetColumnPositions(table->FirstParagraph, nullptr, true);
    // Boundaries are tried from the last, and the first one nearly at x wins. The marker is g
    // wide, centred on the boundary, and ends at top: with x0 50, p 100 and g 20 it covers x 140
    // to 160.
    for (auto it = columns.rbegin(); it != columns.rend(); ++it) {
        const int32_t p = doc.TwipsToPixelsHorz(*it);
        if (!NearlyEqual(p, x - x0))
            continue;
        info.Marker.Kind = 2;
        info.Marker.ColumnBoundary = *it;
        info.Marker.Rect = { x0 + p - g / 2, top - g, x0 + p - g / 2 + g, top };
        return;
    }
}

// Step: the table near the point, its handles and markers.
void HitTableZone(TDoc& doc, int32_t x, int32_t y, bool continuous, const THitWindowState& state,
                  TDocHitInfo& info)
{
    TTableBox* table = nullptr;
    // The current table is preferred while the point is within reach of it; otherwise the table
    // holding the hit box is tried, widened only sideways.
    if (TTableBox* current = doc.CurrentTableBox;
        current && !OutsideEdited(doc, current->FirstParagraph) &&
        Contains(Widened(TableExtent(current), TableReachX, TableReachY), x, y))
        table = current;
    if (!table) {
        TTableBox* holder = FindBoxAncestorTable(info.HitBox);
        if (holder && !OutsideEdited(doc, holder->FirstParagraph) &&
            Contains(Widened(TableExtent(holder), TableReachX, 0), x, y))
            table = holder;
    }
    info.TableBox = table;
    if (!table)
        return;
    const TPixelRect extent = TableExtent(table);
    const TPoint pageOrigin = BoxToViewOrigin(table->Page, {});
    // Handle rectangles are relative to the table's page, so the page's view origin is added to
    // them.
    const auto handle = [&](const TBoxRect& rect) {
        return TPixelRect { pageOrigin.X + rect.Left, pageOrigin.Y + rect.Top,
                            pageOrigin.X + rect.Right, pageOrigin.Y + rect.Bottom };
    };
    if (table->Has(bfTableStarts) && Contains(handle(table->MoveHandle), x, y)) {
        // In the continuous views the move handle is not reported, but the grab offsets are still
        // set and the markers are still searched.
        info.InTableMoveHandle = !continuous;
        info.GrabDX = extent.Left - x;
        info.GrabDY = extent.Top - y;
    }
    // When both handles hold the point, the resize handle's grab offsets replace the move
    // handle's.
    if (table->Has(bfTableEnds) && Contains(handle(table->ResizeHandle), x, y)) {
        info.InTableResizeHandle = true;
        info.GrabDX = extent.Right - x;
        info.GrabDY = extent.Bottom - y;
    }
    if (!info.InTableMoveHandle)
        HitTableMarkers(doc, table, x, y, state, info);
}

// The innermost field of the kind around the position, unless the point lies left of
// the field's first character.
TField* FindHitField(TDoc& doc, TLine& line, const TTextPosition& position, int32_t x, int32_t kind,
                     int32_t typeCode, const TFieldTypeSet* excluded)
{
    TTextRange range;
    TField* field = doc.FindFieldAt(position, &range, typeCode, kind, excluded);
    if (!field)
        return nullptr;
    // A field that starts exactly at the position does not count when its first character starts
    // at or right of x, that is, when the point is left of that character.
    if (ComparePositions(range.Start, position) == 0 &&
        LineViewX(line, range.Start.Offset - line.FirstPosition) >= x)
        return nullptr;
    return field;
}

bool SelectionCountsOnLine(const TDoc& doc, const TLine& line)
{
    const int32_t paragraph = line.Paragraph->ParagraphIndex;
    const int32_t lineEnd = line.FirstPosition + line.Count;
    const TCompoundFragment& selection = *doc.Selection;
    for (int32_t i = 0; i < selection.Count(); ++i) {
        const TTextPosition& start = selection.Item(i).Start;
        // An item counts when it starts in another paragraph or before this line's end; only items
        // starting at or after the line's end in this paragraph are ignored.
        if (start.Paragraph != paragraph || start.Offset < lineEnd)
            return true;
    }
    return false;
}

// Step: the line, positions, selection, URL, object and fields.
void HitLine(TDoc& doc, TLine& line, int32_t x, int32_t y, const THitWindowState& state,
             TDocHitInfo& info)
{
    const int32_t paragraph = line.Paragraph->ParagraphIndex;
    const int32_t first = line.FirstPosition;
    const int32_t count = line.Count;
    // Page is left as HitTest set it; only the paragraph and line are taken from this line.
    info.CaretPos.Paragraph = paragraph;
    info.CaretPos.Line = line.IndexInParagraph;
    const bool caretMode = state.CaretHitMode;

    const TPixelPoint origin = LineBoxOrigin(line);
    // LineX is measured before x is clamped, so it can lie outside the line.
    info.LineX = x - origin.X;
    const auto boundary = [&](int32_t i) { return LineViewX(line, i); };
    info.InLineHorizontally = true;
    const bool showsLabel = LineShowsListLabel(line);
    if (x > boundary(count)) {
        x = boundary(count);
        info.InLineHorizontally = false;
    } else if (x < boundary(0)) {
        info.InLineHorizontally = false;
        // The selection bar begins more than 10 pixels left of the line start, or more than 5 on a
        // line showing a list label: with the start at 100, x below 90, or below 95 on a label
        // line.
        if (x < boundary(0) - SelectionBarDistance / (1 + (showsLabel ? 1 : 0))) {
            info.InSelectionBar = true;
            TPar* label = line.Paragraph->ListLabel.get();
            if (showsLabel && label && !label->Lines.empty()) {
                TLine& labelLine = *label->Lines.front();
                // OverListLabel holds when x lies within the label line's zoomed width left of the
                // line start.
                const int32_t width =
                    doc.ZoomScale(LineCharX(labelLine, labelLine.Count) - LineCharX(labelLine, 0));
                info.OverListLabel = x > boundary(0) - width;
            }
        }
        x = boundary(0);
    }
    const int32_t top = LineViewTop(line);
    info.InLineVertically = caretMode || (y >= top && y <= top + LineHeightPixels(line));

    int32_t i = 0;
    if (caretMode) {
        // In caret mode the index comes from the caret, clamped to 0 through count. Otherwise it
        // is the first boundary at or right of the clamped x.
        i = std::clamp(doc.Caret.Offset - first, 0, count);
    } else {
        while (i < count && boundary(i) < x)
            ++i;
    }
    const int32_t xi = boundary(i);
    if (caretMode) {
        info.CharPos = info.CaretPos;
        info.OverSelection = doc.HasSelection();
    } else {
        // With boundaries 0, 10, 20 and x 14, i is 2, and since 20 > 14 CharPos is character 1.
        // The caret then compares 20 - 14 = 6 with 14 - 10 = 4 and moves back to offset 1.
        info.CharPos = { paragraph, first + ((i > 0 && xi > x) ? i - 1 : i), info.CaretPos.Page,
                         line.IndexInParagraph };
    }
    info.CaretPos.Offset = first + i;
    // The caret takes the nearer boundary; a tie keeps i.
    if (!caretMode && i > 0 && xi - x > x - boundary(i - 1))
        --info.CaretPos.Offset;
    if (!caretMode && info.InLineVertically && info.InLineHorizontally &&
        doc.PositionInSelection(info.CharPos) && !doc.Flag(dfSelectionCoversLabels) &&
        SelectionCountsOnLine(doc, line))
        info.OverSelection = true;

    info.WordCharPos = info.CaretPos;
    // The word character is the one before the caret boundary, or the first character when i is 0.
    info.WordCharPos.Offset = i > 0 ? first + i - 1 : first;
    if (doc.WideCharAt(paragraph, info.WordCharPos.Offset) == u' ')
        info.WordCharPos.Offset = NoParagraph;

    const bool inLine = info.InLineVertically && info.InLineHorizontally;
    info.UrlSpan = doc.UrlAt(info.CaretPos);
    // The caret offset must lie before the span's end for the URL to count.
    info.OverUrl = inLine && info.UrlSpan.Length > 0 &&
                   info.UrlSpan.Start.Offset + info.UrlSpan.Length > info.CaretPos.Offset;

    const int32_t charIndex = info.CharPos.Offset - first;
    const uint8_t code = LineCode(line, charIndex);
    // Outside caret mode, x must also lie right of the character's left boundary for an object
    // with line code 10 or 11 to count.
    info.OverObject =
        inLine && (caretMode || boundary(charIndex) < x) && (code == 10 || code == 11);
    if (info.OverObject) {
        info.Object = doc.GetObjectAt(info.CharPos);
        if (info.Object) {
            const TObjectScale scale = info.Object->GetScale();
            const TObjectPixelSize size = info.Object->GetPixelSize();
            // The pixel size is scaled by the percentage, then zoomed: width 200 at scale 50 gives
            // 100 before zooming.
            const int32_t width = doc.ZoomScale(MulDiv(size.Width, scale.X, 100));
            const int32_t height = doc.ZoomScale(MulDiv(size.Height, scale.Y, 100));
            TCharFormat format;
            {
                // The braces keep TPushedFlags alive only for reading the format of the character
                // after the object.
                TPushedFlags plain(doc, { dfPlainStreamFormat });
                TTextPosition after = info.CharPos;
                ++after.Offset;
                doc.GetCharFormatAt(after, format);
            }
            // The baseline is the line top plus the zoomed space before and ascent, less the
            // vertical offset, which is multiplied by 20 and converted with TwipsToPixelsVert. The
            // object stands on this baseline.
            const int32_t baseline = top +
                                     doc.ZoomScale(LineSpaceBeforePixels(line) + line.Ascent) -
                                     doc.TwipsToPixelsVert(format[TCharAttr::VertOffset] * 20);
            const int32_t left = boundary(charIndex);
            info.ObjectRect = { left, baseline - height, left + width, baseline };
            // A resize handle is looked for only outside caret mode, over a selected object whose
            // Format.Scaled is 0 and that is not a horizontal rule.
            if (!caretMode && info.OverSelection && doc.IsObjectSelected() &&
                info.Object->Format.Scaled == 0 && !info.Object->IsHorizontalRule())
                info.ResizeHandle =
                    ObjectResizeHandleAt(info.ObjectRect, { x, y }, state.HandleHalfSize);
        }
    }

    // Fields are looked for only when the point is inside the line both ways.
    if (!inLine)
        return;
    TFieldTypeSet excluded;
    excluded.set(ftIndex);
    excluded.set(ftToc);
    excluded.set(ftHyperlink);
    info.HyperlinkField = FindHitField(doc, line, info.CharPos, x, fkField, ftHyperlink, nullptr);
    // The general field excludes index, TOC and hyperlink fields, so a hyperlink shows only in
    // HyperlinkField; the other searches pass 255 as the type code.
    info.Field = FindHitField(doc, line, info.CharPos, x, fkField, 255, &excluded);
    info.NoteTextField = FindHitField(doc, line, info.CharPos, x, fkNoteText, 255, nullptr);
    // Note references and numbers use the word character unless it was a space.
    const TTextPosition& notePos =
        info.WordCharPos.Offset == NoParagraph ? info.CharPos : info.WordCharPos;
    info.NoteRefField = FindHitField(doc, line, notePos, x, fkNoteReference, 255, nullptr);
    const int32_t story = doc.StoryOfParagraph(paragraph);
    if (story == siFootnotes || story == siEndnotes)
        info.NoteNumberField = FindHitField(doc, line, notePos, x, fkNoteNumber, 255, nullptr);
}

// The line of the text box at the view y: the last whose top is at or above it.
TLine* LineOfBoxAt(TBox* box, int32_t y)
{
    if (box->Lines.empty())
        return nullptr;
    // Starting at the front means a y above every line gives the first line. Lines without a
    // paragraph are never picked, and if the front one lacks a paragraph and no other line
    // qualifies, the answer is null.
    TLine* found = box->Lines.front();
    for (TLine* line : box->Lines) {
        if (line->Paragraph && LineViewTop(*line) <= y)
            found = line;
    }
    return found->Paragraph ? found : nullptr;
}

} // namespace

TPixelRect TableViewRect(const TTableBox* table)
{
    return TableExtent(table);
}

TPixelRect BoxViewRect(const TBox* box)
{
    return ViewRectOf(box);
}

bool InHeaderFooterArea(const TBox* box)
{
    // The box itself is tested too, not only its ancestors.
    for (; box; box = box->Parent) {
        if (box->Has(bfArea) && box->AreaKind == siHeadersFooters)
            return true;
    }
    return false;
}

bool InTableZone(const TDocHitInfo& hit)
{
    // TableBox or Cell alone does not count; only a handle, marker, border or select zone does.
    return hit.InTableMoveHandle || hit.InTableResizeHandle || hit.Marker.Kind != 0 ||
           hit.CellBorder != 0 || hit.InColumnSelectZone || hit.InCellSelectZone ||
           hit.InRowSelectZone;
}

TField* LinkFieldAt(const TDocHitInfo& hit)
{
    if (hit.HyperlinkField)
        return hit.HyperlinkField;
    TField* field = hit.Field;
    // A page or note reference counts as a link only with the hyperlink switch; other fields never
    // do.
    const bool reference = field && (field->TypeCode == ftPageRef || field->TypeCode == ftNoteRef);
    return reference && FieldHasHyperlinkSwitch(*field) ? field : nullptr;
}

uint8_t ObjectResizeHandleAt(const TPixelRect& rect, TPixelPoint point, int32_t halfSize)
{
    const int32_t h = halfSize;
    const int32_t l = rect.Left;
    const int32_t t = rect.Top;
    const int32_t r = rect.Right;
    const int32_t b = rect.Bottom;
    // With l 0, r 100 and h 6, midX is 50 - 3 - 6 = 41, and that handle's square spans 41 to 52.
    const int32_t midX = l + (r - l) / 2 - h / 2 - h;
    const int32_t midY = t + (b - t) / 2 - h / 2 - h;
    const TPixelPoint corners[8] = { { l - h, t - h }, { midX, t - h },     { r - 2 * h, t - h },
                                     { l - h, midY },  { r - 2 * h, midY }, { l - h, b - h },
                                     { midX, b - h },  { r - 2 * h, b - h } };
    uint8_t best = 0;
    int32_t bestDistance = 0;
    // Handles are numbered from corners: 1 to 3 along the top, 4 and 5 in the middle, 6 to 8 along
    // the bottom. The <= lets a later handle win a tie.
    for (int32_t n = 0; n < 8; ++n) {
        const TPixelPoint corner = corners[n];
        if (!Contains(Bounds(corner.X, corner.Y, 2 * h, 2 * h), point.X, point.Y))
            continue;
        const int32_t distance =
            std::abs(point.X - (corner.X + h)) + std::abs(point.Y - (corner.Y + h));
        if (best == 0 || distance <= bestDistance) {
            best = static_cast<uint8_t>(n + 1);
            bestDistance = distance;
        }
    }
    return best;
}

bool HitTest(TDoc& doc, int32_t x, int32_t y, TDocHitInfo& info, TAreaKinds stories,
             const THitWindowState& state)
{
    // Every field is reset, so nothing from an earlier hit survives.
    info = TDocHitInfo {};
    // Client pixels become view pixels: the view rect's origin is removed and the scroll origin
    // added.
    const TPixelPoint point { x - doc.ViewRect.Left + doc.ScrollOrigin.X,
                              y - doc.ViewRect.Top + doc.ScrollOrigin.Y };
    TLine* line = nullptr;
    if (state.CaretHitMode) {
        info.CaretPos = doc.Caret;
        // Caret mode skips the page, box and table steps and takes CaretPos, page included, from
        // the caret.
        line = PlacedLineOfPosition(doc, doc.Caret);
    } else {
        info.CaretPos.Page = -1;
        const int32_t pageIndex = FindPage(doc, point, info);
        if (pageIndex >= 0) {
            info.CaretPos.Page = pageIndex;
            TPage* page = doc.Pages[static_cast<size_t>(pageIndex)];
            const TPoint pageOrigin = BoxToViewOrigin(page, {});
            const bool continuous = doc.ViewMode == 1 || doc.ViewMode == 2;
            // In the continuous views only y finds the page and its boxes' rows.
            const TPixelPoint onPage { point.X - pageOrigin.X, point.Y - pageOrigin.Y };
            FindBoxes(doc, page, onPage, stories, state, info);
            HitCellZones(doc, point.X, point.Y, info);
            // Borders are searched over the whole page, not just the hit box. A border of a cell
            // outside the edited story is then cleared, though BorderCell stays set.
            HitCellBorders(page, point.X, point.Y, info);
            if (info.BorderCell && OutsideEdited(doc, CellParagraph(info.BorderCell)))
                info.CellBorder = 0;
            // This runs after the cell steps because it reads HitBox, and it can overwrite GrabDX
            // and GrabDY set by a cell border.
            HitTableZone(doc, point.X, point.Y, continuous, state, info);
            if (info.TextBox)
                line = LineOfBoxAt(info.TextBox, point.Y);
        }
    }
    if (line)
        HitLine(doc, *line, point.X, point.Y, state, info);
    // HitLine moved CaretPos to the clamped caret offset, so the caret itself is restored, and the
    // point counts as in the line vertically.
    if (state.CaretHitMode && line) {
        info.CaretPos = doc.Caret;
        info.InLineVertically = true;
    }

    // The focus range is tested inclusively, and only for a position with a paragraph and a page
    // that was hit vertically.
    const bool inSpotlight = info.CaretPos.Paragraph != NoParagraph && info.CaretPos.Page >= 0 &&
                             info.InLineVertically &&
                             PositionInRangeInclusive(info.CaretPos, doc.GetFocusRange());
    info.OutsideSpotlight = doc.IsSpotlightOn() && !inSpotlight;
    return info.OutsideSpotlight;
}
