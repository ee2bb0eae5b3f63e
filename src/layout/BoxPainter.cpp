/*
 * PaintBoxTree walks a page's box tree depth first. For each box it clips to the box, paints a
 * cell's background, then its children or lines, then table borders, note separators, column rules
 * and page decorations. Pixel rectangles must first be brought up to date by UpdatePagePixelRects
 * or UpdateBoxPixelRects, which convert twips and clip each box to its parent. Three scoped
 * helpers change shared state only while one box paints and undo it in their destructors: the
 * clip, a header or footer laid out for this page, and header rows borrowed from the table's first
 * part. With a fragment, text boxes paint only the lines near it and add where they drew to the
 * document's FragmentRegion.
 */
#include "layout/BoxPainter.h"

#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "imaging/ColorReduction.h"
#include "layout/BoxPaintSupport.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/LineGeometry.h"
#include "layout/LinePainter.h"
#include "layout/Page.h"
#include "layout/PageDecorations.h"
#include "layout/ParagraphLayout.h"
#include "layout/TableBorderPainter.h"
#include "model/EngineUtils.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TableRow.h"
#include "platform/PrinterSetup.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// Painting of a page's box tree. Pixel rectangles are relative to the parent box, as
// the twips rectangles are; a table box's handles are relative to its page.

namespace {

// --- Pixel rectangles ------------------------------------------------------------

int32_t TableHandleSize()
{
    // Always odd: 15 stays 15, 16 becomes 17.
    return ScaleToUiFont(15) | 1;
}

TBoxRect ToPixels(const TDoc& doc, const TBoxRect& rect)
{
    return { doc.TwipsToPixelsHorz(rect.Left), doc.TwipsToPixelsVert(rect.Top),
             doc.TwipsToPixelsHorz(rect.Right), doc.TwipsToPixelsVert(rect.Bottom) };
}

// A border's extra width on the device: at least a pixel unless it is none at all.
int32_t ExtraPixels(int32_t twips, int32_t pixels)
{
    // Example: 5 twips that round to 0 pixels still give 1.
    return twips == 0 ? 0 : std::max(1, pixels);
}

void UpdateCellBorderPixels(const TDoc& doc, TCellBox& cell)
{
    // Row-end boxes, covered boxes and boxes without a record have no borders of their own. The
    // pixel widths are written into the cell record's borders, where the border painters read
    // them.
    if (cell.Has(bfRowEnd) || cell.Has(bfMergedContinuation) || !cell.CellRecord)
        return;
    TCellBorders& borders = cell.CellRecord->Borders;
    for (TBorder* border : { &borders.Left, &borders.Right })
        border->ExtraWidthPixels =
            ExtraPixels(border->ExtraWidth, doc.TwipsToPixelsHorz(border->ExtraWidth));
    for (TBorder* border : { &borders.Top, &borders.Bottom })
        border->ExtraWidthPixels =
            ExtraPixels(border->ExtraWidth, doc.TwipsToPixelsVert(border->ExtraWidth));
}

// The handles sit outside the cell area's corners but never leave the visible page.
void UpdateTableHandles(const TDoc& doc, TTableBox& table)
{
    // Handle positions are in page pixels. When the page top is hidden, the move handle stays
    // below the top inset. The resize handle is about half the size (15 gives 8) and is kept
    // inside the page's right and bottom edges.
    table.CellAreaPixels = ToPixels(doc, table.CellArea);
    const TPage* page = table.Page;
    if (!page)
        return;
    const int32_t size = TableHandleSize();
    const int32_t pageTop = PageTopHidden(doc) ? page->PixelInsets.Top : 0;
    if (table.Has(bfTableStarts)) {
        const TPoint corner =
            BoxPointToPage(&table, { table.CellAreaPixels.Left, table.CellAreaPixels.Top });
        const int32_t left = std::max(corner.X - size, 0);
        const int32_t top = std::max(corner.Y - size, pageTop);
        table.MoveHandle = { left, top, left + size, top + size };
    }
    if (table.Has(bfTableEnds)) {
        const int32_t resize = size / 2 + 1;
        const TPoint corner =
            BoxPointToPage(&table, { table.CellAreaPixels.Right, table.CellAreaPixels.Bottom });
        const int32_t left = std::min(corner.X, page->PixelRect.Width() - resize);
        const int32_t top = std::min(corner.Y, page->PixelRect.Height() - resize);
        table.ResizeHandle = { left, top, left + resize, top + resize };
    }
}

// --- Clipping ----------------------------------------------------------------------

// The dc's clip and the bitmap's bounds narrowed to a box while it paints, and put
// back afterwards.
class TBoxClip
{
public:
    // The clip region is saved before it is narrowed. Pixels written straight into the bitmap
    // ignore the dc's clip, so the bitmap's bounds are narrowed as well.
    TBoxClip(TDeviceContext& dc, TServiceBitmap* bitmap, const TPixelRect& rect)
        : m_dc(dc), m_savedClip(dc.ClipRegion()), m_bitmap(bitmap)
    {
        dc.IntersectClipRect(rect);
        if (m_bitmap) {
            m_savedBounds = m_bitmap->Bounds();
            m_bitmap->SetBounds(m_savedBounds.Intersected(rect));
        }
    }
    TBoxClip(const TBoxClip&) = delete;
    TBoxClip& operator=(const TBoxClip&) = delete;
    ~TBoxClip()
    {
        // Restored in the reverse order of setting.
        if (m_bitmap)
            m_bitmap->SetBounds(m_savedBounds);
        m_dc.SetClipRegion(m_savedClip);
    }

private:
    TDeviceContext& m_dc;
    std::optional<TRegion> m_savedClip;
    TServiceBitmap* m_bitmap { nullptr };
    TPixelRect m_savedBounds;
};

// Print preview shows what the printer can print: not its minimum margins.
TPixelRect PreviewPrintableRect(const TDoc& doc, const TPage& page, TPixelRect rect)
{
    // Without a section there are no page parameters, so the rect stays whole; otherwise each side
    // shrinks by the printer's minimum margin in pixels.
    if (!page.Section)
        return rect;
    const TPageParams& params = page.Section->PageParams;
    const TPrinterMargins margins =
        GetPrinterMinMargins(params[TPageParams::ppWidth], params[TPageParams::ppHeight],
                             (params[TPageParams::ppOrientation] & 0xFF) == 1);
    rect.Left += doc.TwipsToPixelsHorz(margins.Left);
    rect.Top += doc.TwipsToPixelsVert(margins.Top);
    rect.Right -= doc.TwipsToPixelsHorz(margins.Right);
    rect.Bottom -= doc.TwipsToPixelsVert(margins.Bottom);
    return rect;
}

// --- Headers and footers -----------------------------------------------------------

// The same header and footer paragraphs serve every page, so each page lays them out
// with its own page fields while it is painted, and clears its area afterwards. The
// header or footer being edited keeps its live layout: on its own page it is not laid
// out again, elsewhere its paragraphs' lines are put aside meanwhile.
class THeaderFooterPaint
{
public:
    THeaderFooterPaint(TBox* area, const TCompoundFragment* fragment)
    {
        // Only a full paint of a header or footer area on a page is laid out here; a fragment
        // repaint keeps whatever layout is there.
        if (fragment || !area->Has(bfArea) || area->AreaKind != siHeadersFooters || !area->Page)
            return;
        TPage& page = *area->Page;
        TDoc& doc = *area->Document;
        TField* field = area == page.HeaderBox   ? page.HeaderField
                        : area == page.FooterBox ? page.FooterField
                                                 : nullptr;
        // The page's box chooses the field. The header or footer being edited keeps its live
        // layout on the edited page.
        if (!field || (field == doc.EditedHeaderFooter && page.PageIndex == doc.EditedPage))
            return;
        m_area = area;
        TTextRange range = field->Range;
        // The edited header or footer painted on another page would overwrite its live lines, so
        // those are saved first and put back by the destructor.
        if (field == doc.EditedHeaderFooter)
            SaveLayouts(doc, range);
        {
            // dfNotModifying is pushed for the field update only, not for the layout after it.
            TPushedFlags notModifying(doc, { dfNotModifying });
            doc.UpdateFieldResultsForPage(field, page.PageIndex, range);
        }
        page.LayoutHeaderFooter(field);
    }
    THeaderFooterPaint(const THeaderFooterPaint&) = delete;
    THeaderFooterPaint& operator=(const THeaderFooterPaint&) = delete;
    ~THeaderFooterPaint()
    {
        if (!m_area)
            return;
        // The per-page layout is discarded once the area has painted.
        ClearChildBoxes(m_area);
        if (m_saved.empty())
            return;
        TDoc& doc = *m_area->Document;
        for (size_t i = 0; i < m_saved.size(); ++i)
            RestoreParagraphLayout(*doc.Par(m_firstSaved + static_cast<int32_t>(i)), *m_saved[i]);
        // The restored layouts differ from the per-page field results, so the field list is marked
        // dirty.
        doc.SetFlag(dfFieldListDirty, true);
    }

private:
    void SaveLayouts(TDoc& doc, const TTextRange& range)
    {
        // The start is clamped to 0 and the end to the paragraph count. The saved layouts are
        // consecutive from m_firstSaved, which the destructor relies on to find each paragraph.
        m_firstSaved = std::max(0, range.Start.Paragraph);
        for (int32_t p = m_firstSaved; p <= range.End.Paragraph && p < doc.ParCount(); ++p) {
            m_saved.push_back(std::make_unique<TSavedParagraphLayout>());
            SaveParagraphLayout(*doc.Par(p), *m_saved.back());
        }
    }

    TBox* m_area { nullptr };
    int32_t m_firstSaved { 0 };
    std::vector<std::unique_ptr<TSavedParagraphLayout>> m_saved;
};

// --- Repeated table header rows ----------------------------------------------------

TTableBox* FindTableStart(TDoc& doc, int32_t firstParagraph, const TPage* before)
{
    std::vector<TTableBox*> parts;
    // Pages are searched last to first, skipping pages after before (all pages when it is null),
    // for the part flagged as starting the table; null when none is found.
    for (auto it = doc.Pages.rbegin(); it != doc.Pages.rend(); ++it) {
        if (before && (*it)->PageIndex > before->PageIndex)
            continue;
        parts.clear();
        FindTableParts(*it, firstParagraph, parts);
        for (TTableBox* part : parts) {
            if (part->Has(bfTableStarts))
                return part;
        }
    }
    return nullptr;
}

void ShiftCell(TBox* cell, int32_t dxTwips, int32_t dxPixels)
{
    // A horizontal move of the twips and pixel rectangles together.
    cell->Rect.Left += dxTwips;
    cell->Rect.Right += dxTwips;
    cell->PixelRect.Left += dxPixels;
    cell->PixelRect.Right += dxPixels;
}

// A later part of a table shows the header rows of the part the table starts in:
// their cell boxes join this part's children while it is painted.
class TRepeatedHeaderRows
{
public:
    explicit TRepeatedHeaderRows(TTableBox* table) : m_table(table)
    {
        // The first part has its header rows already, and a table without header height has none
        // to repeat.
        if (table->Has(bfTableStarts) || table->HeaderHeight <= 0)
            return;
        TTableBox* start = FindTableStart(*table->Document, table->FirstParagraph, table->Page);
        if (!start || start == table)
            return;
        // The borrowed cells are moved by the difference in left insets so they line up with this
        // part. They stay children of start and are not owned here.
        m_dxTwips = table->Insets.Left - start->Insets.Left;
        m_dxPixels = table->PixelInsets.Left - start->PixelInsets.Left;
        for (TBox* child : start->Children) {
            if (child->Kind != bkCell || child->Has(bfMergedContinuation))
                continue;
            // Rows that end after the last header paragraph are body rows.
            if (static_cast<TCellBox*>(child)->RowRange.End.Paragraph > start->LastHeaderParagraph)
                continue;
            ShiftCell(child, m_dxTwips, m_dxPixels);
            m_rows.push_back(child);
        }
        // Put in front, so they paint before this part's own cells.
        table->Children.insert(table->Children.begin(), m_rows.begin(), m_rows.end());
    }
    TRepeatedHeaderRows(const TRepeatedHeaderRows&) = delete;
    TRepeatedHeaderRows& operator=(const TRepeatedHeaderRows&) = delete;
    ~TRepeatedHeaderRows()
    {
        if (m_rows.empty())
            return;
        auto& children = m_table->Children;
        // The borrowed cells are the front of the list, so erasing that many removes exactly them;
        // nothing may insert in front while this object lives.
        children.erase(children.begin(),
                       children.begin() + static_cast<std::ptrdiff_t>(m_rows.size()));
        for (TBox* cell : m_rows)
            ShiftCell(cell, -m_dxTwips, -m_dxPixels);
    }

private:
    TTableBox* m_table { nullptr };
    std::vector<TBox*> m_rows;
    int32_t m_dxTwips { 0 };
    int32_t m_dxPixels { 0 };
};

// --- Cells -------------------------------------------------------------------------

// A cell of a header or footer shows selection only while that header or footer is
// edited on this very page.
bool CellSelectable(const TDoc& doc, const TCellBox& cell)
{
    if (cell.AreaKind != siHeadersFooters)
        return true;
    // In a header or footer, a cell shows selection only when one is edited on its page and the
    // cell's first paragraph lies in the edited range.
    if (!doc.EditedHeaderFooter || !cell.Page || cell.Page->PageIndex != doc.EditedPage)
        return false;
    const TTextPosition at { cell.CellRange.Start.Paragraph, 0 };
    return PositionInRangeInclusive(at, doc.GetHeaderFooterRange());
}

void PaintCellBackground(TCellBox* cell, TDeviceContext& dc, const TPixelRect& rect)
{
    TDoc& doc = *cell->Document;
    if (PaintsToScreen(doc) && CellSelectable(doc, *cell)) {
        // With locked fragments, a second pass swaps the selection slots so the other selection is
        // tested too; the guard swaps them back even when the pass ends early.
        const int passes = doc.HasLockedFragments() ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const bool second = pass == 1;
            if (second)
                doc.SwapSelectionSlots();
            TScopeGuard swapBack([&doc, second] {
                if (second)
                    doc.SwapSelectionSlots();
            });
            if (IsBoxCellSelected(cell))
                doc.AddSelectionRect(rect);
        }
    }
    if (cell->Shading == ColorAuto)
        return;
    // Shading is lightened outside the story being edited.
    const int32_t shading = doc.IsOutsideEditedStory(cell->CellRange.Start.Paragraph)
                                ? LightenColor(cell->Shading)
                                : cell->Shading;
    FillOutput(DirectBitmap(doc, dc), dc, rect, shading);
}

// --- Lines -------------------------------------------------------------------------

bool LineMeetsFragment(const TLine& line, const TCompoundFragment& fragment)
{
    // A line without a paragraph meets nothing.
    if (!line.Paragraph)
        return false;
    const int32_t p = line.Paragraph->ParagraphIndex;
    const TTextRange lineRange { { p, line.FirstPosition },
                                 { p, line.FirstPosition + line.Count } };
    for (int32_t i = 0; i < fragment.Count(); ++i) {
        const TTextRange& range = fragment.Item(i);
        // The line covers FirstPosition to FirstPosition + Count. An empty range, such as a caret,
        // meets it when it lies inside, ends included; any other range must overlap it.
        if (IsEmptyRange(range) ? PositionInRangeInclusive(range.Start, lineRange)
                                : IntersectRanges(nullptr, range, lineRange))
            return true;
    }
    return false;
}

int32_t LineTopPixels(const TDoc& doc, const TLine& line)
{
    return doc.TwipsToPixelsVert(line.Top);
}

int32_t LineBottomPixels(const TDoc& doc, const TLine& line)
{
    return LineTopPixels(doc, line) + LineHeightPixels(line);
}

void PaintBoxLines(TBox* box, TDeviceContext& dc, int32_t x, int32_t y)
{
    const TDoc& doc = *box->Document;
    // Line tops are measured from the box's top inset.
    const int32_t top = y + box->PixelInsets.Top;
    for (TLine* line : box->Lines)
        PaintLine(*line, dc, x, top + LineTopPixels(doc, *line));
}

// A repaint of a fragment redraws its lines with three neighbours on each side (an
// edit may have moved what they overlap) and records where it drew.
void PaintFragmentLines(TBox* box, TDeviceContext& dc, int32_t x, int32_t y,
                        const TCompoundFragment& fragment)
{
    TDoc& doc = *box->Document;
    const auto& lines = box->Lines;
    const auto count = static_cast<int32_t>(lines.size());
    const int32_t top = y + box->PixelInsets.Top;
    const int32_t contentHeight = box->PixelRect.Height() - box->PixelInsets.Top;
    std::vector<bool> queued(static_cast<size_t>(count), false);
    std::vector<int32_t> order;
    for (int32_t i = 0; i < count; ++i) {
        if (!LineMeetsFragment(*lines[static_cast<size_t>(i)], fragment))
            continue;
        // Each neighbour is queued once, in the order first reached; painting waits until every
        // region has been recorded.
        for (int32_t j = std::max(0, i - 3); j <= std::min(count - 1, i + 3); ++j) {
            if (!queued[static_cast<size_t>(j)]) {
                queued[static_cast<size_t>(j)] = true;
                order.push_back(j);
            }
        }
        const TLine& line = *lines[static_cast<size_t>(i)];
        const TLine& above = *lines[static_cast<size_t>(std::max(0, i - 1))];
        // The recorded area runs from the top of the line above down to this line's bottom plus 3
        // pixels (at most the content height), or to the next line's bottom when lower. Example:
        // this line ends at 60, the next at 80, content 200: the bottom is max(63, 80) = 80.
        int32_t bottom = std::min(LineBottomPixels(doc, line) + 3, contentHeight);
        if (i + 1 < count)
            bottom = std::max(bottom, LineBottomPixels(doc, *lines[static_cast<size_t>(i + 1)]));
        doc.FragmentRegion.AddRect(
            { x, top + LineTopPixels(doc, above), x + box->PixelRect.Width(), top + bottom });
    }
    for (const int32_t i : order) {
        TLine& line = *lines[static_cast<size_t>(i)];
        PaintLine(line, dc, x, top + LineTopPixels(doc, line));
    }
}

// --- After the content ---------------------------------------------------------------

// The short rule above the notes of a column.
void PaintNoteSeparator(TBox* box, TDeviceContext& dc, int32_t x, int32_t y)
{
    TDoc& doc = *box->Document;
    // Only footnote or endnote areas directly in a column, with a top inset to draw in.
    if (!box->Has(bfArea) || (box->AreaKind != siFootnotes && box->AreaKind != siEndnotes))
        return;
    if (!box->Parent || !box->Parent->Has(bfColumn) || box->Insets.Top <= 0)
        return;
    // NoteSeparatorFlags bit 1 enables the footnote rule, bit 2 the endnote rule.
    const uint8_t separatorBit = box->AreaKind == siFootnotes ? 1 : 2;
    if ((doc.NoteSeparatorFlags & separatorBit) == 0)
        return;
    const TBoxRect& insets = box->PixelInsets;
    // At most 2880 twips long and within the insets, at least a pixel thick, centred in the top
    // inset.
    const int32_t length =
        std::min(doc.TwipsToPixelsVert(2880), box->PixelRect.Width() - insets.Left - insets.Right);
    const int32_t thickness = std::max(1, doc.TwipsToPixelsVert(16));
    const int32_t top = y + (insets.Top - doc.TwipsToPixelsVert(16)) / 2;
    const TPixelRect bar { x + insets.Left, top, x + insets.Left + length, top + thickness };
    if (!PaintsToScreen(doc)) {
        dc.FillRect(bar, PaletteColor(psAutoText));
        return;
    }
    const int32_t color =
        doc.PrintPreview ? PaletteColor(psAutoText) : AdaptColorToBackground(0xC0C0C0, ColorAuto);
    FillOutput(DirectBitmap(doc, dc), dc, bar, color);
}

// The rules between the columns of a section band.
void PaintColumnLines(TBox* band, TDeviceContext& dc, int32_t x, int32_t y)
{
    TDoc& doc = *band->Document;
    if (band->LineBetweenHeight <= 0 || band->Children.size() < 2)
        return;
    // The column whose pixel right edge lies furthest right gets no rule after it.
    const auto rightmost = std::max_element(
        band->Children.begin(), band->Children.end(),
        [](const TBox* a, const TBox* b) { return a->PixelRect.Right < b->PixelRect.Right; });
    const int32_t height = doc.TwipsToPixelsHorz(band->LineBetweenHeight);
    const bool screen = PaintsToScreen(doc);
    int32_t color = PaletteColor(psAutoText);
    if (screen && doc.EditedHeaderFooter && !doc.PrintPreview)
        color = AdaptColorToBackground(0xC0C0C0, ColorAuto);
    TServiceBitmap* bitmap = DirectBitmap(doc, dc);
    for (auto it = band->Children.begin(); it != band->Children.end(); ++it) {
        if (it == rightmost)
            continue;
        const TBox* column = *it;
        const int32_t edge = x + column->PixelRect.Right;
        const int32_t top = y + column->PixelRect.Top;
        // On screen, a one-pixel rule ending at the column's right edge; on other output, a rule
        // 16 twips wide starting 8 twips left of the edge.
        if (screen) {
            FillOutput(bitmap, dc, { edge - 1, top, edge, top + height }, color);
        } else {
            const int32_t left = edge - doc.TwipsToPixelsHorz(8);
            dc.FillRect({ left, top, left + doc.TwipsToPixelsHorz(16), top + height }, color);
        }
    }
}

void PaintPageDecorations(TPage* page, TDeviceContext& dc, int32_t x, int32_t y)
{
    const TDoc& doc = *page->Document;
    // Margin borders and header and footer frames appear only in view mode 0, outside preview, on
    // a non-empty page; table handles are painted in every case.
    if (doc.ViewMode == 0 && !doc.PrintPreview && !BoxIsEmpty(page)) {
        if (GetOptions().View.Has(TViewOptions::vfMarginBorders))
            PaintMarginBorders(page, dc, x, y);
        if (doc.EditedHeaderFooter)
            PaintHeaderFooterFrames(page, dc, x, y);
    }
    PaintTableHandles(page, dc, x, y);
}

// Screen painting leaves out what the update region does not need, and what is not
// edited while only headers and footers are painted.
bool SkippedOnScreen(const TDoc& doc, const TBox& box, const TPixelRect& rect)
{
    // Printing and previews never skip a box.
    if (!PaintsToScreen(doc))
        return false;
    if (doc.UpdateRegion && !doc.UpdateRegion->Intersects(rect))
        return true;
    // While a header or footer is edited with dfHeaderFooterAreasOnly, only pages and boxes whose
    // AreaKind is the header and footer story are painted.
    return doc.EditedHeaderFooter && doc.Flag(dfHeaderFooterAreasOnly) && box.Kind != bkPage &&
           box.AreaKind != siHeadersFooters;
}

void PaintChildren(TBox* box, TDeviceContext& dc, int32_t x, int32_t y,
                   const TCompoundFragment* fragment)
{
    // The background is filled first, so children paint over it.
    if (box->Has(bfCell))
        PaintCellBackground(static_cast<TCellBox*>(box), dc,
                            { x, y, x + box->PixelRect.Width(), y + box->PixelRect.Height() });
    // The header rows stay borrowed until the function returns, so the table borders below are
    // drawn with them present.
    std::optional<TRepeatedHeaderRows> headerRows;
    if (box->Kind == bkTable)
        headerRows.emplace(static_cast<TTableBox*>(box));
    for (size_t i = 0; i < box->Children.size(); ++i) {
        TBox* child = box->Children[i];
        PaintBoxTree(child, dc, x + child->PixelRect.Left, y + child->PixelRect.Top, fragment);
    }
    if (box->Kind == bkTable)
        PaintTableBorders(static_cast<TTableBox*>(box), dc, x, y);
}

} // namespace

// --- Interface -----------------------------------------------------------------------------

void UpdateBoxPixelRects(TBox* box)
{
    if (!box || !box->Document)
        return;
    const TDoc& doc = *box->Document;
    // The right and bottom edges are clipped to the parent's pixel size. Parents are updated
    // before their children, which this clip and the page point lookups for table handles need.
    box->PixelRect = ToPixels(doc, box->Rect);
    box->PixelInsets = ToPixels(doc, box->Insets);
    if (const TBox* parent = box->Parent) {
        box->PixelRect.Right = std::min(box->PixelRect.Right, parent->PixelRect.Width());
        box->PixelRect.Bottom = std::min(box->PixelRect.Bottom, parent->PixelRect.Height());
    }
    if (box->Kind == bkTable)
        UpdateTableHandles(doc, *static_cast<TTableBox*>(box));
    else if (box->Kind == bkCell)
        UpdateCellBorderPixels(doc, *static_cast<TCellBox*>(box));
    for (TBox* child : box->Children)
        UpdateBoxPixelRects(child);
}

void UpdatePagePixelRects(TPage* page)
{
    if (!page || !page->Document)
        return;
    const TDoc& doc = *page->Document;
    const TPagePixelScale scale { doc.HorzResolution, doc.VertResolution, PageTopHidden(doc) };
    // Nothing is recomputed unless the resolutions or the hidden page top have changed since the
    // last update.
    if (page->PixelScale == scale)
        return;
    UpdateBoxPixelRects(page);
    page->PixelScale = scale;
}

void PaintBoxTree(TBox* box, TDeviceContext& dc, int32_t x, int32_t y,
                  const TCompoundFragment* fragment)
{
    // Boxes covered by a merged cell are skipped together with their children.
    if (!box || !box->Document || box->Has(bfMergedContinuation))
        return;
    TDoc& doc = *box->Document;
    TPixelRect rect { x, y, x + box->PixelRect.Width(), y + box->PixelRect.Height() };
    if (SkippedOnScreen(doc, *box, rect))
        return;

    // In preview the clip also leaves out the printer's minimum margins.
    if (box->Kind == bkPage && doc.PrintPreview && PaintsToScreen(doc))
        rect = PreviewPrintableRect(doc, *static_cast<TPage*>(box), rect);
    // Pixels go straight into the bitmap only when painting to the screen.
    TServiceBitmap* bitmap = PaintsToScreen(doc) ? dc.Bitmap() : nullptr;
    // Made before the header or footer layout and destroyed after it, so both last for the whole
    // paint of this box.
    const TBoxClip clip(dc, bitmap, rect);
    const THeaderFooterPaint headerFooter(box, fragment);

    // Text boxes paint lines; every other box paints its children.
    if (!box->Has(bfText))
        PaintChildren(box, dc, x, y, fragment);
    else if (fragment)
        PaintFragmentLines(box, dc, x, y, *fragment);
    else
        PaintBoxLines(box, dc, x, y);

    // Each of these painters checks the kind of box itself, so all of them can be called for every
    // box.
    PaintNoteSeparator(box, dc, x, y);
    PaintColumnLines(box, dc, x, y);
    if (box->Kind == bkPage && PaintsToScreen(doc))
        PaintPageDecorations(static_cast<TPage*>(box), dc, x, y);
}
