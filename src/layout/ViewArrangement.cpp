#include "foundation/Options.h"
#include "layout/Box.h"
#include "layout/BoxPainter.h"
#include "layout/Page.h"
#include "layout/Pagination.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocumentHost.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "platform/CurrentScreen.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Pixels between pages, and between the pages and the edges of the document.
constexpr int32_t PageGap = 10;
// With the white space hidden, rows of pages close up to thin lines.
constexpr int32_t HiddenWhiteSpaceGap = 2;
constexpr int32_t HiddenWhiteSpaceTop = 5;
// Twips of paper kept above and below the text of a page whose white space is hidden.
constexpr int32_t HiddenWhiteSpaceMargin = 100;
// A page that shows nothing takes minus the gap, so that the rows close over it.
constexpr int32_t EmptyPageHeight = -HiddenWhiteSpaceGap;
// Scrolling by at least this share of the view (in twentieths) paints everything anew.
constexpr int32_t RepaintShare = 17;
// Placeholder slots are bounded, in case their rows stop growing the document (empty
// pages take no height).
constexpr int32_t MaxVirtualSlots = 1000;
// The sound event of switching to another document.
constexpr int32_t DocumentSwitchSound = 4400;

bool HidesWhiteSpace(const TDoc& doc)
{
    return !doc.IsDraftView() && doc.PrintPreview == 0 &&
           GetOptions().View.Has(TViewOptions::vfHideWhiteSpace);
}

bool IsHeaderFooterArea(const TBox* box)
{
    return box->Has(bfArea) && box->AreaKind == siHeadersFooters;
}

// Headers and footers are not shown while the white space is hidden: their areas
// leave the page, which then starts and ends with its text.
void DropHeaderFooterAreas(TPage& page)
{
    auto drop = [&page](TBox* area) {
        if (area == page.HeaderBox) {
            page.HeaderBox = nullptr;
            page.HeaderField = nullptr;
        }
        if (area == page.FooterBox) {
            page.FooterBox = nullptr;
            page.FooterField = nullptr;
        }
        RemoveChildBox(&page, area);
    };
    while (!page.Children.empty() && IsHeaderFooterArea(page.Children.front()))
        drop(page.Children.front());
    while (!page.Children.empty() && IsHeaderFooterArea(page.Children.back()))
        drop(page.Children.back());
}

// The part of a page the view shows: its height and how much is cut off at its top,
// twips; a negative height for a page that shows nothing.
struct TPageExtent
{
    int32_t Height { 0 };
    int32_t Trim { 0 };
};

TPageExtent DraftExtent(const TPage& page)
{
    if (page.Children.empty())
        return {};
    const TBox* first = page.Children.front();
    const TBox* last = page.Children.back();
    const int32_t top = first->Rect.Top + first->Insets.Top;
    return { last->Rect.Bottom - last->Insets.Bottom - top, top };
}

TPageExtent TrimmedExtent(TDoc& doc, TPage& page, bool isLastPage)
{
    if (page.Children.empty())
        return { EmptyPageHeight, 0 };
    DropHeaderFooterAreas(page);
    if (page.Children.empty())
        return { EmptyPageHeight, 0 };
    const TBox* first = page.Children.front();
    const TBox* last = page.Children.back();
    const int32_t pageHeight = page.Rect.Height();
    const int32_t bottom =
        std::min(last->Rect.Bottom - last->Insets.Bottom + HiddenWhiteSpaceMargin, pageHeight);
    const int32_t trim = std::max(0, first->Rect.Top + first->Insets.Top - HiddenWhiteSpaceMargin);
    int32_t height = bottom - trim;
    // The last page keeps its full paper, so the document does not end in mid-page.
    if (isLastPage && doc.Flag(dfPaginated))
        height = std::max(height, pageHeight - trim);
    return { height, trim };
}

// Places every page slot in rows and sets the extent of the view.
class TPageArranger
{
public:
    explicit TPageArranger(TDoc& doc) : m_doc(doc) {}

    void Run();

private:
    void ChoosePagesPerRow();
    void PlaceSlots();
    // Returns the height in pixels of the slot of page m, and the page it shows: the
    // page itself, or the one a placeholder copies (nullptr for the empty first slot of
    // two-page rows and while no page exists).
    int32_t SlotHeight(int32_t m, TPage*& page);
    int32_t RowLeft() const;
    int32_t RowAdvance(bool firstRow, int32_t previousHeight) const;
    void Place(int32_t m, TPage* page, int32_t x, int32_t height);
    void FinishExtent();
    void UpdateScrolling();

    TDoc& m_doc;
    bool m_draft { false };
    bool m_hideWhiteSpace { false };
    int32_t m_viewWidth { 0 };
    int32_t m_viewHeight { 0 };
    int32_t m_pageWidth { 0 }; // the widest page and the tallest, device pixels
    int32_t m_pageHeight { 0 };
    int32_t m_oldWidth { 0 };
    int32_t m_oldHeight { 0 };
    int32_t m_shift { 0 };          // 1 when the first row holds a single page in its right slot
    int32_t m_draftTextWidth { 0 }; // pixels: twice the text area's left offset plus its width
    int32_t m_draftLeft { 0 };
    int32_t m_rowY { 0 };
};

void TPageArranger::Run()
{
    TDoc& doc = m_doc;
    if (doc.DocForm && !doc.Flag(dfArrangingControls)) {
        const TPixelRect client = doc.DocForm->ClientRect();
        doc.DocForm->ArrangeControls(client);
        doc.DocForm->SetViewRect(client);
    }
    m_draft = doc.IsDraftView();
    m_hideWhiteSpace = HidesWhiteSpace(doc);
    m_viewWidth = doc.ViewRect.Width();
    m_viewHeight = doc.ViewRect.Height();
    const TPageMaxima maxima = doc.GetDocRect();
    m_pageWidth = maxima.PageWidthDevice;
    m_pageHeight = maxima.PageHeightDevice;
    m_oldWidth = doc.DocWidth;
    m_oldHeight = doc.DocHeight;

    ChoosePagesPerRow();

    if (m_draft) {
        int32_t left = 0;
        int32_t width = 0;
        doc.GetDraftTextArea(left, width);
        m_draftLeft = doc.TwipsToPixelsVert(left);
        m_draftTextWidth = doc.TwipsToPixelsVert(2 * left + width);
        doc.DocWidth = std::max(m_viewWidth, m_draftTextWidth);
    } else {
        doc.DocWidth = std::max(m_viewWidth, (m_pageWidth + PageGap) * doc.PagesPerRow + PageGap);
    }

    // Room above the first line, so that the Spotlight can centre it.
    m_rowY = doc.IsSpotlightOn() && GetOptions().View.SpotlightHas(TViewOptions::soCentred)
                 ? CurrentScreen().Height / 2
                 : 0;
    doc.DocHeight = m_rowY;
    doc.RowTops.clear();
    doc.VirtualPageRects.clear();
    doc.FirstVirtualPage = doc.PageCount();

    PlaceSlots();
    FinishExtent();
    UpdateScrolling();
}

// Slot n shows page n - m_shift. While pagination is incomplete, slots go on beyond
// the laid-out pages as placeholders.
void TPageArranger::PlaceSlots()
{
    TDoc& doc = m_doc;
    int32_t row = -1;
    int32_t rowHeight = 0;
    int32_t x = 0;
    const int32_t perRow = doc.PagesPerRow;
    const bool complete = doc.Flag(dfPaginated);
    const int32_t lastSlot = doc.PageCount() - 1 + m_shift;
    for (int32_t n = 0; complete ? n <= lastSlot : n - m_shift < doc.PageCount() + MaxVirtualSlots;
         ++n) {
        const int32_t m = n - m_shift;
        const bool isVirtual = m >= doc.PageCount();
        TPage* page = nullptr;
        const int32_t height = SlotHeight(m, page);
        const bool newRow = n / perRow != row;
        const int32_t y = newRow ? m_rowY + RowAdvance(row < 0, rowHeight) : m_rowY;
        const int32_t newRowHeight = newRow ? height : std::max(rowHeight, height);
        // Placeholders reach only as far down as the document already went: the pages
        // beyond come with pagination.
        if (!complete && isVirtual && n / perRow > 0 && y + newRowHeight + PageGap > m_oldHeight)
            break;
        if (newRow) {
            row = n / perRow;
            x = RowLeft();
            doc.RowTops.push_back(y);
        }
        m_rowY = y;
        rowHeight = newRowHeight;
        Place(m, isVirtual ? nullptr : page, x, height);
        x += m_pageWidth + PageGap;
        doc.DocHeight = m_rowY + rowHeight;
    }
}

void TPageArranger::ChoosePagesPerRow()
{
    TDoc& doc = m_doc;
    m_shift = 0;
    if (m_draft || (doc.ZoomMode >= 1 && doc.ZoomMode <= 3)) {
        doc.PagesPerRow = 1;
    } else if (doc.ZoomMode == 4) {
        doc.PagesPerRow = 2;
        m_shift = 1;
    } else {
        doc.PagesPerRow = std::max(
            1, std::min(doc.PageCount(), (m_viewWidth - PageGap) / (m_pageWidth + PageGap)));
    }
}

int32_t TPageArranger::SlotHeight(int32_t m, TPage*& page)
{
    TDoc& doc = m_doc;
    if (m < 0)
        return 0;
    if (doc.PageCount() == 0) {
        const TPageParams& params = doc.SortedSections.front()->PageParams;
        return params[TPageParams::ppHeightDevice];
    }
    const bool isVirtual = m >= doc.PageCount();
    if (isVirtual) {
        // Placeholders look like the last page, or the one before an empty last page.
        const int32_t last = doc.PageCount() - 1;
        page = doc.Pages[static_cast<size_t>(
            last > 0 && doc.Pages.back()->Children.empty() ? last - 1 : last)];
    } else {
        page = doc.Pages[static_cast<size_t>(m)];
        UpdatePagePixelRects(page);
    }

    TPageExtent extent;
    if (m_draft)
        extent = DraftExtent(*page);
    else if (!m_hideWhiteSpace)
        extent = { page->Rect.Height(), 0 };
    else
        extent = TrimmedExtent(doc, *page, !isVirtual && m == doc.PageCount() - 1);

    int32_t height = extent.Height;
    if (height > 0) {
        height = doc.TwipsToPixelsVert(height);
        // Continuous pages meet without a seam: each loses its last row.
        if (m_draft)
            --height;
    }
    if (!isVirtual && extent.Trim != 0) {
        const int32_t shift = doc.TwipsToPixelsVert(extent.Trim);
        for (TBox* child : page->Children) {
            child->PixelRect.Top -= shift;
            child->PixelRect.Bottom -= shift;
        }
    }
    return height;
}

int32_t TPageArranger::RowLeft() const
{
    const TDoc& doc = m_doc;
    if (m_draft) {
        const bool centred =
            doc.ViewMode == 2 || GetOptions().View.Has(TViewOptions::vfCenteredDraft);
        return centred ? (doc.DocWidth - m_draftTextWidth) / 2 : m_draftLeft;
    }
    return (doc.DocWidth - doc.PagesPerRow * (m_pageWidth + PageGap) + PageGap) / 2;
}

// How far a new row starts below the top of the previous one, or the first row below
// the top of the document.
int32_t TPageArranger::RowAdvance(bool firstRow, int32_t previousHeight) const
{
    if (m_draft) {
        if (!firstRow)
            return previousHeight;
        // A table at the very top needs room for its move handle.
        const bool tableFirst = m_doc.ParCount() > 0 && m_doc.Par(0)->IsTableParagraph();
        return previousHeight + PageGap + (tableFirst ? PageGap : 0);
    }
    if (m_hideWhiteSpace)
        return previousHeight + (firstRow ? HiddenWhiteSpaceTop : HiddenWhiteSpaceGap);
    return previousHeight + PageGap;
}

void TPageArranger::Place(int32_t m, TPage* page, int32_t x, int32_t height)
{
    TDoc& doc = m_doc;
    if (m < 0)
        return;
    if (!page) {
        const size_t index = static_cast<size_t>(m - doc.FirstVirtualPage);
        if (doc.VirtualPageRects.size() <= index)
            doc.VirtualPageRects.resize(index + 1);
        doc.VirtualPageRects[index] = { x, m_rowY, x + m_pageWidth, m_rowY + height };
        return;
    }
    const int32_t width = page->PixelRect.Width();
    // A narrow page alone in its row stands in the middle of the view.
    if (!m_draft && doc.PagesPerRow == 1 && width < m_pageWidth && width < m_viewWidth - 20)
        x = (m_viewWidth - 20 - width) / 2;
    page->PixelRect = { x, m_rowY, x + width, m_rowY + height };
}

void TPageArranger::FinishExtent()
{
    TDoc& doc = m_doc;
    doc.DocHeight += m_hideWhiteSpace ? HiddenWhiteSpaceTop : PageGap;
    doc.DocWidth = std::max(doc.DocWidth, m_viewWidth);
    doc.DocHeight = std::max(doc.DocHeight, m_viewHeight);
    if (doc.IsSpotlightOn() && GetOptions().View.SpotlightHas(TViewOptions::soCentred))
        doc.DocHeight += CurrentScreen().Height / 2;
    // The extent does not shrink while more pages may still come.
    if (!doc.Flag(dfPaginated))
        doc.DocHeight = std::max(doc.DocHeight, m_oldHeight);
}

void TPageArranger::UpdateScrolling()
{
    TDoc& doc = m_doc;
    if (!doc.Flag(dfNoScrollUpdate)) {
        const TPixelPoint origin { std::min(doc.ScrollOrigin.X, doc.DocWidth - m_viewWidth),
                                   std::min(doc.ScrollOrigin.Y, doc.DocHeight - m_viewHeight) };
        if (origin != doc.ScrollOrigin) {
            TPushedFlags noPaint(doc, { dfScrollWithoutPaint });
            doc.SetScrollPos(origin);
        }
        if (TDocFormServices* form = doc.DocForm) {
            const bool pageSteps = !m_draft && (doc.ZoomMode == 3 || doc.ZoomMode == 4);
            form->SetScrollBarRange(TScrollBarKind::Horizontal, doc.DocWidth, m_viewWidth * 9 / 10);
            form->SetScrollBarRange(TScrollBarKind::Vertical, doc.DocHeight,
                                    pageSteps ? m_pageHeight + PageGap : m_viewHeight * 9 / 10);
            form->UpdateScrollPageSizes();
        }
    }
    if (doc.Flag(dfWindowFeedback) && doc.DocForm && doc.DocForm->IsShowing())
        doc.DocForm->ShowCaret();
    if (doc.DocWidth != m_oldWidth && doc.Flag(dfArrangingControls))
        doc.SetFlag(dfViewWidthChanged, true);
}

} // namespace

void TDoc::ArrangePages()
{
    if (Flag(dfHidden))
        return;
    TPageArranger(*this).Run();
}

void TDoc::ClampScrollPos(TPixelPoint& point) const
{
    if (Flag(dfUnclampedScroll))
        return;
    const bool caretOnPage = Caret.Page >= 0 && Caret.Page < PageCount();
    if (!IsDraftView() && ZoomMode == 2 && caretOnPage) {
        // Fitted to the text width: the view keeps the caret page's text in sight.
        const TPage* page = Pages[static_cast<size_t>(Caret.Page)];
        const int32_t margin =
            page->Section ? GetPageSideMargins(page->Section->PageParams, page->PageIndex).Left : 0;
        point.X = page->PixelRect.Left + TwipsToPixelsHorz(margin) - 20;
    } else {
        // A document narrower than the view (its extent not yet arranged for a grown
        // view) still never scrolls before its left edge.
        point.X = std::max(0, std::min(point.X, DocWidth - ViewRect.Width()));
    }
    point.Y = std::max(0, std::min(point.Y, DocHeight - ViewRect.Height()));
}

void TDoc::ScrollToY(int32_t y)
{
    const int32_t old = ScrollOrigin.Y;
    if (!DocForm ||
        std::abs(int64_t { y } - old) >= int64_t { ViewRect.Height() } * RepaintShare / 20) {
        ScrollOrigin.Y = y;
        Repaint();
        return;
    }
    DocForm->ScrollWindow(0, old - y);
    ScrollOrigin.Y = y;
    if (!Flag(dfScrollWithoutPaint))
        DocForm->RefreshRulers();
    DocForm->UpdateWindow();
}

void TDoc::ScrollToX(int32_t x)
{
    const int32_t old = ScrollOrigin.X;
    if (!DocForm ||
        std::abs(int64_t { x } - old) >= int64_t { ViewRect.Width() } * RepaintShare / 20) {
        ScrollOrigin.X = x;
        Repaint();
        return;
    }
    DocForm->ScrollWindow(old - x, 0);
    ScrollOrigin.X = x;
    if (!Flag(dfScrollWithoutPaint))
        DocForm->RefreshHorizontalRuler();
    DocForm->UpdateWindow();
}

void TDoc::ActivateWindow()
{
    TDocFormServices* form = DocForm;
    TMainFormServices* mainForm = GetMainForm();
    if (!form || (mainForm && mainForm->IsCustomizingToolbars()))
        return;
    if (form->IsMinimized())
        form->Restore();
    TDoc* active = GetActiveDoc();
    if (active && active != this)
        PlayEventSound(DocumentSwitchSound);
    if (mainForm)
        mainForm->RequestDocumentBarUpdate();
    // Document windows share the maximized state: the next one takes over.
    if (active && active->DocForm && active->DocForm->IsMaximized()) {
        TPushedFlags quiet(*this, { dfWindowFeedback }, TPushedFlags::TValue::Off);
        form->Maximize();
    }
    form->BringToFront();
}

bool TDoc::NeedsSaving() const
{
    return Modified != 0 || Flag(dfUntitled) || IsTemplate();
}
