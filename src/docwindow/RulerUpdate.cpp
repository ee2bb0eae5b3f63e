#include "documents/DocDispatcher.h"
#include "docwindow/DocFormCore.h"
#include "docwindow/Ruler.h"
#include "foundation/Options.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "layout/Pagination.h"
#include "model/CaretGeometry.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/TableRow.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <cstdint>
#include <utility>

// The ruler's snapshot: what it takes from the document, when it draws again, and the
// way from a snapshot to the picture on the screen.

namespace {

// The first paragraph of the selection's first range, or the caret's.
int32_t FirstSelectedParagraph(const TDoc& doc)
{
    if (!doc.HasSelection() || doc.Selection->Count() < 1)
        return doc.Caret.Paragraph;
    const TTextRange& first = doc.Selection->Item(0);
    return std::min(first.Start.Paragraph, first.End.Paragraph);
}

// The layout box that holds the caret's line; nullptr before it is laid out.
TBox* CaretLineBox(const TDoc& doc)
{
    const TLine* line = PlacedLineOfPosition(doc, doc.Caret);
    return line ? line->Box : nullptr;
}

// Twips from the start of the text that the box's column (or page, for headers and
// footers) holds to the box's left edge.
int64_t BoxLeftInText(const TBox* box)
{
    const TBox* column = ColumnBoxOf(const_cast<TBox*>(box));
    int64_t x = 0;
    const TBox* walk = box;
    for (; walk && walk != column && walk->Parent; walk = walk->Parent)
        x += walk->Rect.Left;
    // Without a column the walk ended at the page, whose inset is the left margin.
    return x - (column ? column->Insets.Left : (walk ? walk->Insets.Left : 0));
}

// The width of the text in the box's column, or of the page's text.
int64_t ColumnTextWidth(const TBox* box, const TPageParams& params)
{
    if (const TBox* column = ColumnBoxOf(const_cast<TBox*>(box)))
        return int64_t { column->Rect.Width() } - column->Insets.Left - column->Insets.Right;
    return int64_t { params[TPageParams::ppWidth] } - params[TPageParams::ppLeftMargin] -
           params[TPageParams::ppRightMargin];
}

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN + 1, INT32_MAX));
}

int32_t PaddingOf(const TTableRow& row, int32_t cell, TPaddingSide side)
{
    const int32_t own = row.Cells[static_cast<size_t>(cell)].Padding[static_cast<size_t>(side)];
    return own != NotSet ? own : row.Padding[static_cast<size_t>(side)];
}

// The left boundary of cell k of the row; cell n (past the last) starts at the last
// cell's right boundary.
int32_t CellLeftBoundary(const TTableRow& row, int32_t k)
{
    return k == 0 ? row.Left : row.Cells[static_cast<size_t>(k - 1)].Right;
}

// The zones around the row's cell borders in row coordinates: from the content end of
// the cell on the left to the content start of the cell on the right, ended by a
// RulerNoValue pair. A row whose boundaries are not known yet ends the list there.
void FillRowBorders(const TTableRow& row, TRulerState& state)
{
    const int32_t cells = row.CellsInUse();
    int32_t count = 0;
    for (int32_t k = 0; k <= cells; ++k) {
        const int32_t boundary = CellLeftBoundary(row, k);
        if (boundary == NotSet)
            break;
        state.CellBorders[static_cast<size_t>(k)] = { boundary, boundary };
        count = k + 1;
    }
    for (int32_t k = 0; k + 1 < count; ++k) {
        auto& left = state.CellBorders[static_cast<size_t>(k)];
        auto& right = state.CellBorders[static_cast<size_t>(k + 1)];
        left.End = ClampToInt32(int64_t { left.End } + PaddingOf(row, k, pdLeft));
        right.Start = ClampToInt32(int64_t { right.Start } - PaddingOf(row, k, pdRight));
    }
}

// Fields 17 and 18: the caret row's border zones and the caret cell's content edges,
// both from the left of the text area. Outside tables everything stays empty.
void FillCellFields(TDoc& doc, TRulerState& state)
{
    state.CellBorders.fill({});
    state.CellLeftOffset = state.CellRightOffset = 0;
    const TTableRow* row = doc.GetTableRow(doc.Caret.Paragraph);
    if (!row)
        return;
    FillRowBorders(*row, state);
    const TCellBox* cellBox = nullptr;
    if (TBox* lineBox = CaretLineBox(doc))
        cellBox = FindBoxAncestorCell(lineBox);
    if (!cellBox)
        return;
    // The row's coordinates start where its table box puts them (insets, alignment).
    const int32_t cells = row->CellsInUse();
    const int32_t index = cellBox->IsRowEnd() ? cells : std::clamp(cellBox->CellIndex, 0, cells);
    const int32_t rowLeft = CellLeftBoundary(*row, index);
    const int64_t boxLeft = BoxLeftInText(cellBox);
    const int64_t shift = rowLeft == NotSet ? 0 : boxLeft - rowLeft;
    for (TRulerCellBorder& border : state.CellBorders) {
        if (border.Start == RulerNoValue)
            break;
        border.Start = ClampToInt32(border.Start + shift);
        border.End = ClampToInt32(border.End + shift);
    }
    if (state.RowMarksOnly)
        return;
    const int64_t contentLeft = boxLeft + cellBox->Insets.Left;
    const int64_t contentRight = boxLeft + cellBox->Rect.Width() - cellBox->Insets.Right;
    state.CellLeftOffset = ClampToInt32(contentLeft);
    state.CellRightOffset = ClampToInt32(
        std::max<int64_t>(0, ColumnTextWidth(cellBox, state.PageParams) - contentRight));
}

// The text column of the caret's line; -1 outside a multi-column page layout.
int32_t CaretColumn(const TDoc& doc)
{
    TBox* box = CaretLineBox(doc);
    const TBox* column = box ? ColumnBoxOf(box) : nullptr;
    return column ? column->ColumnIndex : -1;
}

bool SameParFormats(const TRulerState& a, const TRulerState& b)
{
    return a.ParFormat == b.ParFormat && a.FirstParFormat == b.FirstParFormat;
}

bool SamePageSlots(const TRulerState& a, const TRulerState& b,
                   std::initializer_list<TPageParams::Slot> slots)
{
    return std::all_of(slots.begin(), slots.end(), [&](TPageParams::Slot slot) {
        return a.PageParams[slot] == b.PageParams[slot];
    });
}

// Where the two rulers agree on what they show.
bool SameCommonFields(const TRulerState& a, const TRulerState& b)
{
    return a.Zoom == b.Zoom && a.Caret.Page == b.Caret.Page && a.PageRect == b.PageRect &&
           a.ViewRect == b.ViewRect && a.OptionByte == b.OptionByte &&
           a.PrintPreview == b.PrintPreview;
}

bool SameHorizontalFields(const TRulerState& a, const TRulerState& b)
{
    using P = TPageParams;
    return SameParFormats(a, b) &&
           SamePageSlots(a, b, { P::ppWidth, P::ppLeftMargin, P::ppRightMargin }) &&
           a.PageParams.Flag(P::pfMirrorMargins) == b.PageParams.Flag(P::pfMirrorMargins) &&
           SameCommonFields(a, b) && a.ScrollX == b.ScrollX &&
           a.DefaultTabInterval == b.DefaultTabInterval && a.SectionFormat == b.SectionFormat &&
           a.ColumnIndex == b.ColumnIndex && a.RowMarksOnly == b.RowMarksOnly &&
           a.CellBorders == b.CellBorders && a.CellLeftOffset == b.CellLeftOffset &&
           a.CellRightOffset == b.CellRightOffset;
}

bool SameVerticalFields(const TRulerState& a, const TRulerState& b)
{
    using P = TPageParams;
    return SamePageSlots(a, b,
                         { P::ppHeight, P::ppTopMargin, P::ppBottomMargin, P::ppHeaderDistance,
                           P::ppFooterDistance }) &&
           SameCommonFields(a, b) && a.ScrollY == b.ScrollY && a.OptionBit == b.OptionBit &&
           a.EditedHeaderFooter == b.EditedHeaderFooter;
}

} // namespace

TRuler::TRuler(TDocFormCore& window, TRulerHost& host, bool vertical)
    : Vertical(vertical), m_window(window), m_host(host)
{}

TDoc& TRuler::Document() const
{
    return m_window.Document();
}

void TRuler::FillFromDocument(TRulerState& state) const
{
    TDoc& doc = Document();
    state.ParFormat = doc.CurrentParFormat;
    const int32_t first = FirstSelectedParagraph(doc);
    state.FirstParFormat =
        first >= 0 && first < doc.ParCount() ? doc.Par(first)->Format : doc.CurrentParFormat;
    state.Caret = doc.Caret;
    state.PageParams = doc.GetPageParams();
    // An even page of mirrored margins has the inner margin on its right.
    const TSideMargins margins = GetPageSideMargins(state.PageParams, doc.Caret.Page);
    state.PageParams[TPageParams::ppLeftMargin] = margins.Left;
    state.PageParams[TPageParams::ppRightMargin] = margins.Right;
    state.PageRect = doc.GetPageRect(doc.Caret.Page);
    state.Zoom = doc.VertZoom;
    state.ViewRect = doc.ViewRect;
    state.OptionByte = GetOptions().General.Measurements;
    state.DefaultTabInterval = doc.DefaultTabStop;
    state.PrintPreview = doc.PrintPreview;
    state.OptionBit = GetOptions().View.Has(TViewOptions::vfHideWhiteSpace) ? 1 : 0;
    state.EditedHeaderFooter = doc.EditedHeaderFooter;
    // The caret's own section: after a continuous break its columns differ from those of
    // the section whose page setup governs the page.
    const TSection* section = doc.SectionOfParagraph(doc.Caret.Paragraph);
    state.SectionFormat = section ? section->Format : TSectionFormat {};
    // A header or footer spans the page: no columns there.
    if (state.EditedHeaderFooter)
        state.SectionFormat.ColumnCount = 1;
    state.ColumnIndex = state.EditedHeaderFooter ? -1 : CaretColumn(doc);
    state.RowMarksOnly = doc.IsOnRowMarksOnly() ? 1 : 0;
    FillCellFields(doc, state);
}

void TRuler::UpdateFromDocument()
{
    // A commit changes the document under a drag whose snapshot must stay.
    if ((Flags & CommitRunning) != 0)
        return;
    TRulerState fresh = State;
    if (!IsDragging())
        FillFromDocument(fresh);
    const TDoc& doc = Document();
    fresh.ScrollX = doc.ScrollOrigin.X;
    fresh.ScrollY = doc.ScrollOrigin.Y;
    if (!StatesEqual(Vertical, fresh, State))
        Render(fresh);
}

bool TRuler::StatesEqual(bool vertical, const TRulerState& a, const TRulerState& b)
{
    return vertical ? SameVerticalFields(a, b) : SameHorizontalFields(a, b);
}

void TRuler::Render(const TRulerState& state)
{
    if (&state != &State)
        State = state;
    ApplyDocColorMode(&Document());
    LayOut();
    ApplyDocDisplayOptions(GetActiveDoc());
    const int32_t width = m_host.Width();
    const int32_t height = m_host.Height();
    TServiceBitmap& bitmap = GetServiceBitmap();
    if (width > 0 && height > 0) {
        if (bitmap.Width() < width || bitmap.Height() < height)
            bitmap.Allocate(std::max(bitmap.Width(), width), std::max(bitmap.Height(), height));
        const TPixelRect bounds = bitmap.Bounds();
        bitmap.SetBounds({ 0, 0, width, height });
        {
            TDeviceContext dc(bitmap, Document().BaseResolution);
            dc.IntersectClipRect({ 0, 0, width, height });
            Draw(dc);
            dc.Flush();
        }
        bitmap.SetBounds(bounds);
        m_host.Present(bitmap);
    }
    Painted = true;
}

void TRuler::Paint()
{
    if (!m_window.IsUsable())
        return;
    TDoc& doc = Document();
    // Painting waits: the document repaints once it may.
    if (doc.Flag(dfPaintDeferred)) {
        doc.SetFlag(dfRepaintDeferred, true);
        return;
    }
    if (Painted)
        Render(State);
    else
        UpdateFromDocument();
}
