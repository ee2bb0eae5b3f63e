/*
 * Puts the listed pages of a document onto device sheets, one grid slot at a time. For each page,
 * SetPaperFor picks the paper, the duplex mode and the page's scale in its cell. SetPrintZoom
 * turns that scale into the document's zoom, and PrintPageInSlot paints the page into the next
 * cell. m_slotCounter counts slots over the whole job: it picks the cell, decides when a sheet
 * side is full and feeds the progress. StartJob must come before any page, and EndJob closes the
 * last open sheet and then the job.
 */
#include "output/PrintSheets.h"

#include "foundation/MulDiv.h"
#include "foundation/Progress.h"
#include "foundation/Units.h"
#include "layout/BoxPainter.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/Section.h"
#include "platform/Application.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

constexpr double TwipsPerInch = 1440.0;
// The print zoom in percent stays within these, whatever the page and sheet sizes: past
// the top the pixel extents of a page would leave 32 bits.
constexpr int32_t MinimumPrintZoom = 1;
constexpr int32_t MaximumPrintZoom = 50000;
// A dotted cut line marks every third pixel.
constexpr int32_t CutLineDotSpacing = 3;

struct TPageExtent
{
    int32_t Width { 0 }; // twips
    int32_t Height { 0 };
    bool Landscape { false };
};

TPageExtent ExtentOf(const TPage& page)
{
    const TPageParams& params = page.Section->PageParams;
    // Sizes are at least 1 twip so that later divisions stay finite. A low byte of 1 in the
    // orientation parameter marks a landscape page.
    return { std::max(params[TPageParams::ppWidth], 1), std::max(params[TPageParams::ppHeight], 1),
             (params[TPageParams::ppOrientation] & 0xFF) == 1 };
}

int32_t RoundToInt(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

// Whole percent, rounded down so that a page never grows past its cell (a hair of slack
// for the floating-point product).
int32_t ClampedZoom(double percent)
{
    constexpr double Slack = 1e-6;
    // The negated test also catches NaN, which compares false with everything and so gets the
    // minimum.
    if (!(percent >= MinimumPrintZoom))
        return MinimumPrintZoom;
    // The slack turns 299.9999995 into 300 rather than 299; 150.7 gives 150.
    return percent >= MaximumPrintZoom ? MaximumPrintZoom
                                       : static_cast<int32_t>(std::floor(percent + Slack));
}

std::string DocumentNameForJob(const TDoc& doc)
{
    // Only the last path component names the job, so a document at a/b/Report.doc prints as
    // Report.doc.
    return std::filesystem::path(doc.FileName).filename().string();
}

} // namespace

TSheetPrinter::TSheetPrinter(TDoc& doc, TPrinterDevice& device, const TPrintChoices& choices,
                             const std::vector<int32_t>& pages, const TImposition& imposition)
    : m_doc(doc), m_device(device), m_choices(choices), m_pages(pages), m_imposition(imposition)
{}

void TSheetPrinter::SetShrink(double shrink)
{
    // Zero never equals a clamped zoom, which is at least 1, so the comparison in SetPrintZoom
    // cannot skip the next page.
    m_imposition.Shrink = std::clamp(shrink, MinimumShrink, 1.0);
    m_vertZoom = 0; // the first page sets its zoom again
}

bool TSheetPrinter::IsRotated(const TPage& page) const
{
    // Only pages that share a sheet turn: a landscape page alone on its sheet gets landscape paper
    // from PaperFor instead. No page turns when AllLandscape is set.
    return m_imposition.PagesPerSheet > 1 && ExtentOf(page).Landscape && !m_imposition.AllLandscape;
}

TSheetPrinter::TPaper TSheetPrinter::PaperFor(const TPage& page) const
{
    const TPageExtent extent = ExtentOf(page);
    const bool shared = m_imposition.PagesPerSheet > 1;
    TPaper paper;
    // A chosen paper size takes the grid's orientation when pages share a sheet, and the page's
    // own orientation otherwise. Shared sheets without a chosen size take the grid's sheet. A page
    // alone on its sheet gets paper of its own size and orientation, returned as is.
    if (m_choices.PaperIndex > 0) {
        const TPredefinedPageInfo& info = PredefinedPageSize(m_choices.PaperIndex - 1);
        paper = { info.Width, info.Height,
                  shared ? m_imposition.Grid.Landscape : extent.Landscape };
    } else if (shared) {
        paper = { m_imposition.Grid.SheetWidth, m_imposition.Grid.SheetHeight,
                  m_imposition.Grid.Landscape };
    } else {
        return { extent.Width, extent.Height, extent.Landscape };
    }
    // A chosen or computed sheet lies the way its orientation says.
    const int32_t shortSide = std::min(paper.Width, paper.Height);
    const int32_t longSide = std::max(paper.Width, paper.Height);
    paper.Width = paper.Landscape ? longSide : shortSide;
    paper.Height = paper.Landscape ? shortSide : longSide;
    return paper;
}

TDuplexMode TSheetPrinter::DuplexFor(bool landscape) const
{
    const TTwoSidedInfo& info = m_choices.TwoSidedInfo;
    // A printer that does not print both sides itself gets Simplex for a two-sided job and
    // Unchanged otherwise.
    if (info.Duplex == 0)
        return m_choices.TwoSided ? TDuplexMode::Simplex : TDuplexMode::Unchanged;
    if (!m_choices.TwoSided)
        return TDuplexMode::Simplex;
    // A duplexing printer flips on the long edge for book binding on portrait sheets or tablet
    // binding on landscape ones, and on the short edge for the other two combinations.
    const bool book = info.Binding == 0;
    return book != landscape ? TDuplexMode::LongEdge : TDuplexMode::ShortEdge;
}

TSheetPrinter::TPlacement TSheetPrinter::SetPaperFor(const TPage& page)
{
    const TPaper paper = PaperFor(page);
    const TDuplexMode duplex = DuplexFor(paper.Landscape);
    // SetPaper reaches the device only for the first page, or when the paper or duplex mode
    // differs from the last one set, so a run of same-size pages costs one call.
    if (!m_paperSet || !(paper == m_paper) || duplex != m_duplex) {
        m_device.SetPaper(paper.Width, paper.Height, paper.Landscape, duplex);
        m_paper = paper;
        m_duplex = duplex;
        m_paperSet = true;
    }
    const TPageExtent extent = ExtentOf(page);
    const bool rotated = IsRotated(page);
    const double width = rotated ? extent.Height : extent.Width;
    const double height = rotated ? extent.Width : extent.Height;
    // The page, turned when rotated, is fitted into one cell of the paper. A letter page on a
    // landscape letter sheet of 2 x 1 cells gets min(15840 / 12240 / 2, 12240 / 15840), about
    // 0.647.
    const double scale = std::min(m_paper.Width / width / m_imposition.Grid.Columns,
                                  m_paper.Height / height / m_imposition.Grid.Rows);
    return { rotated, scale };
}

TPageMarginCheck TSheetPrinter::CheckPageMargins(const TPage& page)
{
    // The device paper is set first, so MinimumMargins is asked with this page's paper in place.
    const TPlacement placement = SetPaperFor(page);
    const TPrinterMargins reach = m_device.MinimumMargins();
    const TPageParams& params = page.Section->PageParams;
    const TPageExtent extent = ExtentOf(page);
    const double scale = placement.Scale;
    // Everything in twips of the paper: the page's own lengths scaled onto it.
    const double pageWidth = (placement.Rotated ? extent.Height : extent.Width) * scale;
    const double pageHeight = (placement.Rotated ? extent.Width : extent.Height) * scale;
    const double areaWidth = m_paper.Width;
    const double areaHeight = m_paper.Height;
    // The gaps between the scaled page and its cell, on each side, add to the page's own margins.
    const double spareX = (areaWidth / m_imposition.Grid.Columns - pageWidth) / 2;
    const double spareY = (areaHeight / m_imposition.Grid.Rows - pageHeight) / 2;

    // When the page has a header or footer field, the measured edge is the header or footer
    // distance instead of the margin.
    const int32_t top =
        page.HeaderField ? params[TPageParams::ppHeaderDistance] : params[TPageParams::ppTopMargin];
    const int32_t bottom = page.FooterField ? params[TPageParams::ppFooterDistance]
                                            : params[TPageParams::ppBottomMargin];
    const int32_t left = params[TPageParams::ppLeftMargin];
    const int32_t right = params[TPageParams::ppRightMargin];
    struct TEdge
    {
        double Margin;
        double Reach;
        double Area;
    };
    // A turned page shows its top at the left and its right margin at the top.
    const TEdge edges[] = {
        { (placement.Rotated ? top : left) * scale, reach.Left - spareX, areaWidth },
        { (placement.Rotated ? bottom : right) * scale, reach.Right - spareX, areaWidth },
        { (placement.Rotated ? right : top) * scale, reach.Top - spareY, areaHeight },
        { (placement.Rotated ? left : bottom) * scale, reach.Bottom - spareY, areaHeight },
    };
    TPageMarginCheck check;
    for (const TEdge& edge : edges) {
        // An edge falls short when margin plus spare is under the printer's reach, and the factor
        // shrinks the area by twice the shortfall, once for each side. A 12240-twip width with
        // margin and spare 0 and a left reach of 360 gives (12240 - 720) / 12240, about 0.941. The
        // least factor over the four edges is kept, and an area of zero or less is skipped.
        if (edge.Margin < edge.Reach && edge.Area > 0)
            check.Factor =
                std::min(check.Factor, (edge.Area + 2 * edge.Margin - 2 * edge.Reach) / edge.Area);
    }
    return check;
}

void TSheetPrinter::SetPrintZoom(double scale)
{
    const double base = std::max(m_doc.BaseResolution, 1);
    // The zoom in percent maps the document's base-resolution pixels to device pixels at the
    // page's scale. 600 dpi, scale 0.5, shrink 1 and base 96 give 312.5, held to 312.
    const double factor = scale * m_imposition.Shrink * 100 / base;
    const int32_t vertZoom = ClampedZoom(m_device.ResolutionY() * factor);
    const int32_t horzZoom = ClampedZoom(m_device.ResolutionX() * factor);
    // Unchanged zooms skip UpdateSectionPixels, so consecutive pages of one size do not redo it.
    if (vertZoom == m_vertZoom && horzZoom == m_horzZoom)
        return;
    m_vertZoom = vertZoom;
    m_horzZoom = horzZoom;
    m_doc.VertZoom = vertZoom;
    m_doc.HorzZoom = horzZoom;
    m_doc.VertResolution = MulDiv(m_doc.BaseResolution, vertZoom, 100);
    m_doc.HorzResolution = MulDiv(m_doc.BaseResolution, horzZoom, 100);
    m_doc.UpdateSectionPixels();
}

bool TSheetPrinter::StartJob()
{
    // Calling again on an open job succeeds without a second BeginJob, and a failed BeginJob
    // leaves the job closed.
    if (m_jobOpen)
        return true;
    if (!m_device.BeginJob(DocumentNameForJob(m_doc)))
        return false;
    m_jobOpen = true;
    return true;
}

void TSheetPrinter::EndJob()
{
    if (!m_jobOpen)
        return;
    // An open sheet is ended first, cut lines included, before the device ends the job.
    if (m_pageOpen)
        EndSheet();
    m_device.EndJob();
    m_jobOpen = false;
}

bool TSheetPrinter::EnsurePageOpen()
{
    if (m_pageOpen)
        return true;
    // A failed StartPage sticks: no later sheet is attempted, and pages placed afterwards are
    // counted but not painted.
    if (m_deviceFailed || !m_device.StartPage()) {
        m_deviceFailed = true;
        return false;
    }
    m_pageOpen = true;
    return true;
}

void TSheetPrinter::PrintSlot(int32_t position)
{
    // position indexes the page list, not the document; -1 and positions at or past the list's end
    // are empty slots.
    if (position >= 0 && position < ListCount()) {
        PrintPageInSlot(m_pages[static_cast<size_t>(position)]);
    } else {
        // An empty slot still belongs to its sheet side: a side left all empty (the back
        // of a booklet's last sheet) must come out blank, or every later side would land
        // on the wrong face of the paper.
        EnsurePageOpen();
        ++m_slotCounter;
        if (m_slotCounter % m_imposition.PagesPerSheet == 0)
            EndSheet();
    }
    // Progress moves after every slot, empty ones included.
    ReportProgress();
}

void TSheetPrinter::PrintBlankPage()
{
    // A partly filled side is ended first, and then one side is opened and closed empty; the slot
    // counter is left as it is.
    if (m_pageOpen)
        EndSheet();
    if (EnsurePageOpen())
        EndSheet();
}

void TSheetPrinter::PrintPageInSlot(int32_t pageIndex)
{
    // An index outside the document paints nothing and takes no slot.
    if (pageIndex < 0 || pageIndex >= m_doc.PageCount())
        return;
    TPage* page = m_doc.Pages[static_cast<size_t>(pageIndex)];
    const TPlacement placement = SetPaperFor(*page);
    SetPrintZoom(placement.Scale);
    // Comes after SetPrintZoom, so the boxes are measured at the zoom just set.
    UpdateBoxPixelRects(page);

    const int32_t pagesPerSheet = m_imposition.PagesPerSheet;
    const int32_t columns = m_imposition.Grid.Columns;
    const int32_t rows = m_imposition.Grid.Rows;
    const double shrink = m_imposition.Shrink;
    // The area of the sheet side the pages share, device pixels, and the page's footprint.
    const double paperWidth = m_paper.Width * m_device.ResolutionX() / TwipsPerInch;
    const double paperHeight = m_paper.Height * m_device.ResolutionY() / TwipsPerInch;
    const double areaWidth = paperWidth * shrink;
    const double areaHeight = paperHeight * shrink;
    const int32_t pageWidth = page->PixelRect.Width();
    const int32_t pageHeight = page->PixelRect.Height();
    const int32_t footprintWidth = placement.Rotated ? pageHeight : pageWidth;
    const int32_t footprintHeight = placement.Rotated ? pageWidth : pageHeight;

    // Cells fill row by row: slot 3 of a 2 x 2 grid is column 1, row 1.
    const int32_t slot = m_slotCounter % pagesPerSheet;
    const int32_t column = slot % columns;
    const int32_t row = slot / columns;
    // The shrunk imposition stays centred where the full-size one would be.
    const int32_t shiftX = RoundToInt(paperWidth * (1 - shrink) / 2);
    const int32_t shiftY = RoundToInt(paperHeight * (1 - shrink) / 2);
    // With a 5100-pixel width, shrink 1, two columns and a 2000-pixel footprint, column 1 starts
    // at 2550. The page is centred 275 pixels in, at x = 2825.
    const int32_t x = shiftX + RoundToInt(column * areaWidth / columns) +
                      RoundToInt((areaWidth / columns - footprintWidth) / 2);
    const int32_t y = shiftY + RoundToInt(row * areaHeight / rows) +
                      RoundToInt((areaHeight / rows - footprintHeight) / 2);
    // The shared area's bounds are kept for DrawCutLines, which runs when the sheet ends.
    m_left = shiftX;
    m_top = shiftY;
    m_right = m_left + RoundToInt(areaWidth);
    m_bottom = m_top + RoundToInt(areaHeight);

    // When the device page can't open, the page is skipped but its slot is still counted, so later
    // pages keep their cells and sheet ends.
    if (EnsurePageOpen()) {
        TDeviceContext& dc = m_device.Page();
        dc.SetClipRegion(std::nullopt);
        if (placement.Rotated) {
            // Turned a quarter anticlockwise: the page's top runs up its cell's left edge.
            dc.SetQuarterTurn(x, y + footprintHeight);
            PaintBoxTree(page, dc, 0, 0, nullptr);
            dc.ClearQuarterTurn();
        } else {
            PaintBoxTree(page, dc, x, y, nullptr);
        }
        // The clip is cleared before and after painting, so neither the previous page nor this one
        // leaves a clip behind for later drawing.
        dc.SetClipRegion(std::nullopt);
        // The device is told where each page landed, in pixels, and whether it is turned.
        m_device.NotePagePlaced(pageIndex, x, y, footprintWidth, footprintHeight,
                                placement.Rotated);
    }
    ++m_slotCounter;
    if (m_slotCounter % pagesPerSheet == 0)
        EndSheet();
}

void TSheetPrinter::EndSheet()
{
    if (!m_pageOpen)
        return;
    // Cut lines need more than two pages a side and m_cutLinesDue set, as well as the choice.
    if (m_choices.CutLines && m_cutLinesDue && m_imposition.PagesPerSheet > 2)
        DrawCutLines();
    m_device.EndPage();
    m_pageOpen = false;
    // Windows show their snapshot and the progress between sheets; keys and clicks wait.
    if (GetMainForm())
        ProcessEventsWithoutInput();
}

void TSheetPrinter::DrawCutLines()
{
    const int32_t columns = m_imposition.Grid.Columns;
    const int32_t rows = m_imposition.Grid.Rows;
    // Between the booklets side by side: every second column boundary.
    if (columns > 3) {
        const int32_t step = RoundToInt(static_cast<double>(m_right - m_left) / columns);
        for (int32_t j = 1; j < columns / 2; ++j) {
            const int32_t x = m_left + 2 * j * step;
            DrawDottedLine(x, m_top, x, m_bottom);
        }
    }
    const int32_t step = RoundToInt(static_cast<double>(m_bottom - m_top) / rows);
    // Every row boundary gets a line across the full area width.
    for (int32_t j = 1; j < rows; ++j) {
        const int32_t y = m_top + j * step;
        DrawDottedLine(m_left, y, m_right, y);
    }
    // A chosen paper or a shrink also gets a frame around the shared area.
    if (m_choices.PaperIndex > 0 || m_imposition.Shrink < 1.0) {
        DrawDottedLine(m_left, m_top, m_right, m_top);
        DrawDottedLine(m_left, m_bottom, m_right, m_bottom);
        DrawDottedLine(m_left, m_top, m_left, m_bottom);
        DrawDottedLine(m_right, m_top, m_right, m_bottom);
    }
}

// A horizontal or vertical line of single inverted pixels.
void TSheetPrinter::DrawDottedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    TDeviceContext& dc = m_device.Page();
    // Equal x coordinates make the line vertical; otherwise it runs along y0, and y1 is not read.
    const bool vertical = x0 == x1;
    const int32_t from = vertical ? y0 : x0;
    const int32_t to = vertical ? y1 : x1;
    for (int32_t t = from; t <= to; ++t) {
        // Dots sit where the coordinate is a multiple of 3, so crossing lines share one dot
        // lattice whatever their start.
        if (t % CutLineDotSpacing != 0)
            continue;
        const int32_t x = vertical ? x0 : t;
        const int32_t y = vertical ? t : y0;
        dc.InvertRect({ x, y, x + 1, y + 1 });
    }
}

void TSheetPrinter::ReportProgress() const
{
    // The position counts slots, not sheets; without a progress service nothing is reported.
    if (TProgressServices* progress = GetProgress())
        progress->SetProgressPosition(m_slotCounter);
}
