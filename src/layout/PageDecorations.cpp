/*
 * Paints view-only decorations over a page: dotted margin borders, dotted frames and titles around
 * the header and footer areas, and the handles or drag guide of the current table. Each painter is
 * given x and y, the page's top-left in view pixels, and adds them to box pixel rectangles.
 * Drawing goes through the bitmap from DirectBitmap when there is one, else through the device
 * context. Header and footer titles come from the section's page parameters, the page index and
 * whether the shown field belongs to the section.
 */
#include "layout/PageDecorations.h"

#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "layout/BoxPaintSupport.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "layout/Pagination.h"
#include "model/EngineUtils.h"
#include "model/Field.h"
#include "model/Par.h"
#include "platform/Fonts.h"
#include "platform/Screen.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view SameAsPreviousLabel = "Same as Previous";

bool MarginBordersShown()
{
    return GetOptions().View.Has(TViewOptions::vfMarginBorders);
}

TPageParams PageParamsOf(const TPage& page)
{
    // Callers must check that Section is set. The parameters are copied before clamping, so the
    // section's stored values stay unchanged.
    TPageParams params = page.Section->PageParams;
    ClampPageParams(params);
    return params;
}

// The page's left and right margins in pixels, mirrored where the section says.
TSideMargins SideMarginPixels(const TDoc& doc, const TPage& page)
{
    // The page index is passed so that margins can mirror on facing pages.
    const TSideMargins margins = GetPageSideMargins(PageParamsOf(page), page.PageIndex);
    return { doc.TwipsToPixelsHorz(margins.Left), doc.TwipsToPixelsHorz(margins.Right) };
}

// --- Header and footer labels ------------------------------------------------------

// The section's first page shows its first-page header: the page's first line is the
// first line of the section.
bool IsFirstPageOfSection(const TPage& page, const TSection& section)
{
    // Only the main text story is searched, so lines in headers or footers never count.
    const TLine* line = FirstLineInBoxTree(&page, AreaKindBit(siMainText));
    return line && line->Paragraph && line->IndexInParagraph == 0 &&
           line->Paragraph->ParagraphIndex == section.FirstParagraph;
}

std::string BaseTitle(const TPage& page, const TSection& section, bool footer)
{
    const TPageParams& params = section.PageParams;
    // The title-page variant applies only when this page starts at the first line of the section's
    // first paragraph.
    if (params.Flag(TPageParams::pfTitlePage) && IsFirstPageOfSection(page, section))
        return footer ? "First Page Footer" : "First Page Header";
    if (params.Flag(TPageParams::pfFacingPages)) {
        // PageIndex counts from zero, so index 0 is page 1 (odd) and index 3 is page 4 (even).
        const bool odd = (page.PageIndex + 1) % 2 != 0;
        if (odd)
            return footer ? "Odd Page Footer" : "Odd Page Header";
        return footer ? "Even Page Footer" : "Even Page Header";
    }
    return footer ? "Footer" : "Header";
}

std::string SectionTitle(int32_t number, const std::string& title)
{
    // For example, number 2 with "Header" gives "Section 2 Header".
    return "Section " + std::to_string(number) + " " + title;
}

// --- Table handles -----------------------------------------------------------------

int32_t HandleColor()
{
    return AdaptColorToBackground(0x0000FF, ColorAuto);
}

int32_t GuideMarkerSize()
{
    return ScaleToUiFont(20);
}

void PaintMoveHandle(TServiceBitmap* bitmap, TDeviceContext& dc, const TPixelRect& handle)
{
    const int32_t color = HandleColor();
    FillOutput(bitmap, dc, handle, PaletteColor(psPageBackground));
    // For example, a handle spanning left 0 to right 12 with top 0 and height 12 gets its middle
    // at row 6. The bar runs from x 2 to x 10, and the ticks sit at x 3 and x 8, three rows tall
    // from row 5.
    const int32_t middle = handle.Top + handle.Height() / 2;
    FillOutput(bitmap, dc, { handle.Left + 2, middle, handle.Right - 2, middle + 1 }, color);
    for (const int32_t tick : { handle.Left + 3, handle.Right - 4 })
        FillOutput(bitmap, dc, { tick, middle - 1, tick + 1, middle + 2 }, color);
    if (bitmap)
        bitmap->FrameRect(handle, color);
    else
        dc.FrameRect(handle, color);
}

void PaintResizeHandle(TServiceBitmap* bitmap, TDeviceContext& dc, const TPixelRect& handle)
{
    FillOutput(bitmap, dc, handle, PaletteColor(psPageBackground));
    if (bitmap)
        bitmap->FrameRect(handle, HandleColor());
    else
        dc.FrameRect(handle, HandleColor());
}

TPixelRect ToView(const TBoxRect& rect, int32_t x, int32_t y)
{
    return { x + rect.Left, y + rect.Top, x + rect.Right, y + rect.Bottom };
}

// A marker of three bands across its thickness: handle colour, page, handle colour.
void PaintThreeBands(TServiceBitmap* bitmap, TDeviceContext& dc, const TPixelRect& rect,
                     bool horizontal)
{
    const int32_t color = HandleColor();
    const int32_t background = PaletteColor(psPageBackground);
    for (int32_t band = 0; band < 3; ++band) {
        // Bands are 2 px each at offsets 0, 2 and 4, so a marker is 6 px thick and only its middle
        // band shows the page background.
        const int32_t from = 2 * band;
        const TPixelRect piece =
            horizontal
                ? TPixelRect { rect.Left, rect.Top + from, rect.Right, rect.Top + from + 2 }
                : TPixelRect { rect.Left + from, rect.Top, rect.Left + from + 2, rect.Bottom };
        FillOutput(bitmap, dc, piece, band == 1 ? background : color);
    }
}

// The rows of a table part on the page, top and bottom in view pixels, each once.
std::vector<std::pair<int32_t, int32_t>> RowSpans(const TTableBox& table, int32_t tableY)
{
    std::vector<std::pair<int32_t, int32_t>> rows;
    for (const TBox* child : table.Children) {
        // Row-end cells and continuations of merged cells give no row span.
        if (child->Kind != bkCell || child->Has(bfRowEnd) || child->Has(bfMergedContinuation))
            continue;
        const std::pair<int32_t, int32_t> span { tableY + child->PixelRect.Top,
                                                 tableY + child->PixelRect.Bottom };
        // Cells of one row share the same top and bottom, so only the first cell with a given span
        // is kept.
        if (std::find(rows.begin(), rows.end(), span) == rows.end())
            rows.push_back(span);
    }
    return rows;
}

// The guide of a table border being dragged, with markers along the edge that moves.
void PaintDragGuide(TPage* page, TTableBox& table, TDeviceContext& dc, int32_t x, int32_t y)
{
    TDoc& doc = *page->Document;
    TServiceBitmap* bitmap = DirectBitmap(doc, dc);
    // The clip and the bitmap bounds are lifted so the guide can be drawn anywhere on the bitmap;
    // both are put back at the end.
    const std::optional<TRegion> savedClip = dc.ClipRegion();
    dc.SetClipRegion(std::nullopt);
    TPixelRect savedBounds;
    if (bitmap) {
        savedBounds = bitmap->Bounds();
        bitmap->SetBounds({ 0, 0, bitmap->Width(), bitmap->Height() });
    }

    const int32_t color = HandleColor();
    // The guide is kept in document pixels and is shifted by the scroll origin into the view.
    const TPixelRect guide = doc.TableDragGuide.Offset(-doc.ScrollOrigin.X, -doc.ScrollOrigin.Y);
    FillOutput(bitmap, dc, guide, PaletteColor(psPageBackground));
    const TPixelRect inner { guide.Left + 1, guide.Top + 1, guide.Right - 1, guide.Bottom - 1 };
    for (const TPixelRect& frame : { guide, inner }) {
        if (bitmap)
            bitmap->FrameRect(frame, color);
        else
            dc.FrameRect(frame, color);
    }
    // This draws a plus sign centred size/2 in from the guide's top-left corner, with arms size/4
    // long each way and 2 px thick. With size 20 the centre is 10 px in and the arms are 5 px.
    const int32_t size = GuideMarkerSize();
    const int32_t cx = guide.Left + size / 2;
    const int32_t cy = guide.Top + size / 2;
    const int32_t arm = size / 4;
    FillOutput(bitmap, dc, { cx - arm, cy - 1, cx + arm, cy + 1 }, color);
    FillOutput(bitmap, dc, { cx - 1, cy - arm, cx + 1, cy + arm }, color);

    // The table's offset within the page, added to the page origin, gives the table's view origin.
    const TPoint origin = BoxPointToPage(&table, {});
    const int32_t tableX = x + origin.X;
    const int32_t tableY = y + origin.Y;
    if (doc.TableDragKind == TDoc::tdColumnBorder) {
        // Across the columns whose edges the drag moves, at the guide's middle.
        const int32_t middle = guide.Top + guide.Height() / 2;
        // A column-border drag gets one horizontal marker across the whole cell area. A row drag,
        // below, gets a vertical marker for each row, inset 1 px at its ends.
        PaintThreeBands(bitmap, dc,
                        { tableX + table.CellAreaPixels.Left, middle - 3,
                          tableX + table.CellAreaPixels.Right, middle + 3 },
                        true);
    } else {
        const int32_t middle = guide.Left + guide.Width() / 2;
        for (const auto& [top, bottom] : RowSpans(table, tableY))
            PaintThreeBands(bitmap, dc, { middle - 3, top + 1, middle + 3, bottom - 1 }, false);
    }

    if (bitmap)
        bitmap->SetBounds(savedBounds);
    dc.SetClipRegion(savedClip);
}

} // namespace

// --- Margin borders ------------------------------------------------------------------

void PaintMarginBorders(TPage* page, TDeviceContext& dc, int32_t x, int32_t y)
{
    TDoc& doc = *page->Document;
    if (!page->Section)
        return;
    const TPageParams params = PageParamsOf(*page);
    TServiceBitmap* bitmap = DirectBitmap(doc, dc);
    const int32_t color = PaletteColor(psPageMarginBorder);
    const int32_t width = page->PixelRect.Width();
    const int32_t height = page->PixelRect.Height();
    // The top and bottom lines are skipped when white space is hidden or while a header or footer
    // is being edited.
    if (!GetOptions().View.Has(TViewOptions::vfHideWhiteSpace) && !doc.EditedHeaderFooter) {
        const int32_t top = page->HeaderBox
                                ? page->HeaderBox->PixelRect.Bottom
                                : doc.TwipsToPixelsVert(params[TPageParams::ppTopMargin]);
        const int32_t bottom =
            page->FooterBox ? page->FooterBox->PixelRect.Top
                            : height - doc.TwipsToPixelsVert(params[TPageParams::ppBottomMargin]);
        // The top line is drawn one row above top, and the bottom line one row below bottom.
        DottedHLine(bitmap, dc, x, x + width - 1, y + top - 1, dpPairsOf8, color);
        DottedHLine(bitmap, dc, x, x + width - 1, y + bottom + 1, dpPairsOf8, color);
    }
    const TSideMargins margins = SideMarginPixels(doc, *page);
    // The vertical lines sit one pixel outside the left and right margins.
    DottedVLine(bitmap, dc, x + margins.Left - 1, y, y + height - 1, dpPairsOf8, color);
    DottedVLine(bitmap, dc, x + width - margins.Right + 1, y, y + height - 1, dpPairsOf8, color);
}

// --- Header and footer frames ------------------------------------------------------------

THeaderFooterLabels GetHeaderFooterLabels(TPage& page, bool footer)
{
    TDoc& doc = *page.Document;
    THeaderFooterLabels labels;
    TSection* section = PageSection(&page);
    if (!section) {
        labels.Title = footer ? "Footer" : "Header";
        return labels;
    }
    labels.Title = BaseTitle(page, *section, footer);
    // A section prefix is added only when there are several sections; Number counts from zero.
    if (doc.Sections.size() > 1)
        labels.Title = SectionTitle(section->Number + 1, labels.Title);
    const TField* shown = footer ? page.FooterField : page.HeaderField;
    const auto& own = section->HeadersFooters;
    // The label says the shown field is not one of the section's own headers or footers.
    labels.SameAsPrevious = shown && std::find(own.begin(), own.end(), shown) == own.end();
    return labels;
}

int32_t HeaderFooterLabelFontHeight(const TDoc& doc)
{
    // Small enough to stay clear of the text at small zooms; not zoomed itself.
    const int32_t points = doc.VertZoom <= 50 ? MulDiv(8, 85, 100) : 8;
    return -MulDiv(points, ScreenPixelsPerInch(), 72);
}

void PaintHeaderFooterFrames(TPage* page, TDeviceContext& dc, int32_t x, int32_t y)
{
    TDoc& doc = *page->Document;
    const int32_t width = page->PixelRect.Width();
    const TBox* areas[2] = { page->HeaderBox, page->FooterBox };

    TServiceBitmap* bitmap = DirectBitmap(doc, dc);
    const int32_t frameColor = PaletteColor(psSpecialSymbol);
    for (const TBox* area : areas) {
        if (!area)
            continue;
        // Each frame has one line just above the area's top and one on its bottom row.
        DottedHLine(bitmap, dc, x, x + width - 1, y + area->PixelRect.Top - 1, dpPairsOf8,
                    frameColor);
        DottedHLine(bitmap, dc, x, x + width - 1, y + area->PixelRect.Bottom, dpPairsOf8,
                    frameColor);
    }

    // Labels are inset 10 px from the page sides, or from the margins when margin borders are
    // shown.
    int32_t left = x + 10;
    int32_t right = x + width - 10;
    if (MarginBordersShown() && page->Section) {
        const TSideMargins margins = SideMarginPixels(doc, *page);
        left = x + margins.Left + 10;
        right = x + width - margins.Right - 10;
    }
    TLogFont request;
    request.Height = HeaderFooterLabelFontHeight(doc);
    request.FaceName = "Arial";
    // The device context's font and text colour are put back after the labels.
    const auto previousFont = dc.SelectFont(CreateFontIndirect(request));
    const int32_t previousColor = dc.TextColor();
    dc.SetTextColor(PaletteColor(psAutoText));
    for (const bool footer : { false, true }) {
        const TBox* area = areas[footer ? 1 : 0];
        if (!area)
            continue;
        const THeaderFooterLabels labels = GetHeaderFooterLabels(*page, footer);
        const int32_t textHeight = dc.GetTextExtent(labels.Title).Height;
        // A header title sits 2 px above its area and a footer title 2 px below its area.
        const int32_t top =
            footer ? y + area->PixelRect.Bottom + 2 : y + area->PixelRect.Top - 2 - textHeight;
        dc.TextOut(left, top, labels.Title);
        if (labels.SameAsPrevious) {
            const int32_t labelWidth = dc.GetTextExtent(SameAsPreviousLabel).Width;
            // The "Same as Previous" label is right-aligned at the right inset.
            dc.TextOut(right - labelWidth, top, SameAsPreviousLabel);
        }
    }
    dc.SetTextColor(previousColor);
    dc.SelectFont(previousFont);
}

// --- Table handles ---------------------------------------------------------------------

void PaintTableHandles(TPage* page, TDeviceContext& dc, int32_t x, int32_t y)
{
    TDoc& doc = *page->Document;
    const TTableBox* current = doc.CurrentTableBox;
    if (!PaintsToScreen(doc) || !current)
        return;
    std::vector<TTableBox*> parts;
    // The parts of the current table on this page are found by the table's first paragraph.
    FindTableParts(page, current->FirstParagraph, parts);
    if (parts.empty())
        return;
    // While a border is dragged, only the guide is drawn, against the first part.
    if (doc.TableDragKind != TDoc::tdNone) {
        PaintDragGuide(page, *parts.front(), dc, x, y);
        return;
    }
    TServiceBitmap* bitmap = DirectBitmap(doc, dc);
    for (const TTableBox* table : parts) {
        // The move handle goes on the part where the table starts, and only in view mode 0. The
        // resize handle goes on the part where it ends.
        if (table->Has(bfTableStarts) && doc.ViewMode == 0)
            PaintMoveHandle(bitmap, dc, ToView(table->MoveHandle, x, y));
        if (table->Has(bfTableEnds))
            PaintResizeHandle(bitmap, dc, ToView(table->ResizeHandle, x, y));
    }
}
