#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "layout/Page.h"
#include "layout/Pagination.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/PushedFlags.h"
#include "platform/Screen.h"

#include <algorithm>

namespace {

constexpr int32_t MinWindowZoom = 10;
constexpr int32_t MaxWindowZoom = 500;
// The ruler's marker size, interface pixels: its smallest, until the rulers come.
constexpr int32_t RulerMarkerSize = 9;
// Added to the marker size for the room the wrapped draft view keeps beside its text.
constexpr int32_t DraftMarginExtra = 48;
// After fitting whole pages, the page shown best starts this far below the view's top.
constexpr int32_t FittedPageRoom = 10;
// The view keeps this much paper in sight left of the text after a zoom change.
constexpr int32_t TextLeftRoom = 20;

int32_t ClampWindowZoom(int64_t zoom)
{
    return static_cast<int32_t>(std::clamp<int64_t>(zoom, MinWindowZoom, MaxWindowZoom));
}

// The zoom at which extent layout pixels take room pixels; the current zoom when the
// document has no extent (a page of zero size must not divide).
int64_t ZoomForExtent(int64_t room, int64_t extent, int32_t current)
{
    return extent > 0 ? room * 100 / extent : current;
}

int32_t Difference(int32_t a, int32_t b, int32_t c)
{
    return ClampToInt32(int64_t { a } - b - c);
}

void FillSectionPixels(const TDoc& doc, TPageParams& params)
{
    using P = TPageParams;
    const int32_t width = params[P::ppWidth];
    const int32_t height = params[P::ppHeight];
    params[P::ppTextHeightPixels] = doc.TwipsToLayoutPixels(
        Difference(height, params[P::ppTopMargin], params[P::ppBottomMargin]));
    params[P::ppWidthPixels] = doc.TwipsToLayoutPixels(width);
    params[P::ppHeightPixels] = doc.TwipsToLayoutPixels(height);
    params[P::ppLeftMarginPixels] = doc.TwipsToLayoutPixels(params[P::ppLeftMargin]);
    params[P::ppRightMarginPixels] = doc.TwipsToLayoutPixels(params[P::ppRightMargin]);
    params[P::ppTopMarginPixels] = doc.TwipsToLayoutPixels(params[P::ppTopMargin]);
    params[P::ppBottomMarginPixels] = doc.TwipsToLayoutPixels(params[P::ppBottomMargin]);
    params[P::ppWidthDevice] = doc.TwipsToPixelsHorz(width);
    params[P::ppHeightDevice] = doc.TwipsToPixelsVert(height);
    params[P::ppLeftMarginScaled] = doc.ZoomScaleHorz(params[P::ppLeftMarginPixels]);
    params[P::ppRightMarginScaled] = doc.ZoomScaleHorz(params[P::ppRightMarginPixels]);
    params[P::ppTopMarginScaled] = doc.ZoomScale(params[P::ppTopMarginPixels]);
    params[P::ppBottomMarginScaled] = doc.ZoomScale(params[P::ppBottomMarginPixels]);
    params[P::ppTextWidth] = Difference(width, params[P::ppLeftMargin], params[P::ppRightMargin]);
}

void WidenMaxima(const TDoc& doc, const TPageParams& params, TPageMaxima& maxima)
{
    using P = TPageParams;
    const int32_t width = params[P::ppWidth];
    const int32_t height = params[P::ppHeight];
    auto widen = [](int32_t& field, int32_t value) { field = std::max(field, value); };
    widen(maxima.PageWidth, width);
    widen(maxima.TextWidth, Difference(width, params[P::ppLeftMargin], params[P::ppRightMargin]));
    widen(maxima.PageHeight, height);
    widen(maxima.PageWidthPixels, doc.TwipsToLayoutPixels(width));
    widen(maxima.PageHeightPixels, doc.TwipsToLayoutPixels(height));
    widen(maxima.PageWidthDevice, doc.TwipsToPixelsHorz(width));
    widen(maxima.PageHeightDevice, doc.TwipsToPixelsVert(height));
    widen(maxima.FitTextWidth, params[P::ppTextWidth]);
}

// What a zoom change keeps of the view, at the old zoom: the page the view showed best
// and the view's edges, the top and bottom relative to that page's top.
struct TViewMemo
{
    int32_t Page { 0 };
    TPixelRect Edges;
    bool PagesSideBySide { false };
};

TViewMemo RememberView(const TDoc& doc)
{
    TViewMemo memo;
    memo.Page = doc.MostVisiblePage();
    memo.PagesSideBySide = doc.PagesPerRow > 1;
    const int32_t pageTop = doc.GetPageRect(memo.Page).Top;
    const TPixelPoint origin = doc.ScrollOrigin;
    memo.Edges = { origin.X, origin.Y - pageTop, origin.X + doc.ViewRect.Width(),
                   origin.Y - pageTop + doc.ViewRect.Height() };
    return memo;
}

// A length in view pixels at the old zoom, at the new one; rounded, never wrapped.
int32_t Rescale(int32_t value, int32_t newZoom, int32_t oldZoom)
{
    if (oldZoom <= 0)
        return value;
    const int64_t product = int64_t { value } * newZoom;
    const int64_t half = product < 0 ? -(oldZoom / 2) : oldZoom / 2;
    return ClampToInt32((product + half) / oldZoom);
}

// Where the text of a laid-out page starts, view pixels; the page's edge otherwise.
int32_t TextStart(const TDoc& doc, int32_t page)
{
    const TPixelRect rect = doc.GetPageRect(page);
    if (page < 0 || page >= doc.PageCount())
        return rect.Left;
    const TPage* laidOut = doc.Pages[static_cast<size_t>(page)];
    if (!laidOut->Section)
        return rect.Left;
    const TSideMargins margins =
        GetPageSideMargins(laidOut->Section->PageParams, laidOut->PageIndex);
    return rect.Left + doc.TwipsToPixelsHorz(margins.Left);
}

// The view the user had, at the new zoom. Zooming in from a view that showed only paper
// beside the text would show nothing of the text: the view goes no further left than
// a little before the text.
TPixelRect RememberedViewAtZoom(const TDoc& doc, const TViewMemo& memo, int32_t oldZoom)
{
    const int32_t zoom = doc.VertZoom;
    const int32_t pageTop = doc.GetPageRect(memo.Page).Top;
    TPixelRect rect { Rescale(memo.Edges.Left, zoom, oldZoom),
                      ClampToInt32(int64_t { pageTop } + Rescale(memo.Edges.Top, zoom, oldZoom)),
                      Rescale(memo.Edges.Right, zoom, oldZoom),
                      ClampToInt32(int64_t { pageTop } +
                                   Rescale(memo.Edges.Bottom, zoom, oldZoom)) };
    rect.Left = std::max(rect.Left, TextStart(doc, memo.Page) - TextLeftRoom);
    rect.Right = std::max(rect.Right, rect.Left);
    return rect;
}

void ScrollAfterZoom(TDoc& doc, const TViewMemo& memo, const TZoomAnchor* anchor, int32_t oldZoom)
{
    const int32_t zoom = doc.VertZoom;
    TPixelPoint origin = doc.ScrollOrigin;
    if (anchor) {
        int64_t x = Rescale(anchor->Point.X, zoom, oldZoom);
        int64_t y = Rescale(anchor->Point.Y, zoom, oldZoom);
        if (anchor->Page != TZoomAnchor::NoPage) {
            const TPixelRect page = doc.GetPageRect(anchor->Page);
            x += page.Left;
            y += page.Top;
        }
        origin = { ClampToInt32(x - anchor->ViewPoint.X), ClampToInt32(y - anchor->ViewPoint.Y) };
    } else if (doc.Flag(dfZoomFitsPages)) {
        origin.Y = doc.GetPageRect(memo.Page).Top - FittedPageRoom;
        doc.SetFlag(dfZoomFitsPages, false);
    } else {
        // Pages side by side move between rows when the zoom changes: the caret's page
        // is the one place that stays meaningful.
        const bool sideBySide = memo.PagesSideBySide || doc.PagesPerRow > 1;
        const TPixelRect target =
            sideBySide ? doc.GetPageRect(doc.Caret.Page) : RememberedViewAtZoom(doc, memo, oldZoom);
        doc.ComputeScrollForCaret(target, 0, origin, false);
    }
    doc.SetScrollPos(origin);
}

} // namespace

int32_t TDoc::FitZoom()
{
    // Only a window has a view to fit; a document without one keeps its zoom.
    if (!DocForm)
        return ClampWindowZoom(VertZoom);
    // Fitting whole pages may hide the horizontal scroll bar: the view must have its
    // final size before it is measured.
    if (ViewMode == 0 && (ZoomMode == 3 || ZoomMode == 4) && !Flag(dfArrangingControls)) {
        const TPixelRect client = DocForm->ClientRect();
        DocForm->ArrangeControls(client);
        DocForm->SetViewRect(client);
    }
    return FitZoomToView(
        { ViewRect.Width(), ViewRect.Height(), ScaleToUiFont(RulerMarkerSize + DraftMarginExtra) });
}

int32_t TDoc::FitZoomToView(const TZoomView& view)
{
    const TPageMaxima maxima = GetDocRect();
    const int64_t pageWidth = maxima.PageWidthPixels;
    const int64_t pageHeight = maxima.PageHeightPixels;
    const int64_t textWidth = TwipsToLayoutPixels(maxima.FitTextWidth);
    const int64_t width = view.Width;
    const int64_t height = view.Height;
    int64_t zoom = VertZoom;
    if (ViewMode == 0) {
        switch (ZoomMode) {
        case 1: // page width
            zoom = ZoomForExtent(width - 20, pageWidth, VertZoom);
            break;
        case 2: // text width
            if (textWidth > 0)
                zoom = MulDiv(ClampToInt32(width - 40), 100, ClampToInt32(textWidth));
            break;
        case 3: // whole pages
        case 4: // two pages side by side
            zoom = ZoomMode == 3 ? ZoomForExtent(width - 20, pageWidth, VertZoom)
                                 : ZoomForExtent(width - 33, 2 * pageWidth, VertZoom);
            if (pageHeight > 0 && height - 20 < zoom * pageHeight / 100)
                zoom = (height - 20) * 100 / pageHeight;
            // The view code scrolls the first visible page to the top after such a fit.
            SetFlag(dfZoomFitsPages, true);
            break;
        default:
            break;
        }
    } else if (ViewMode == 1 && ZoomMode == 2 && textWidth > 0) {
        zoom = MulDiv(ClampToInt32(width - view.DraftMargin), 100, ClampToInt32(textWidth));
    }
    return ClampWindowZoom(zoom);
}

void TDoc::ZoomTo(int32_t percent, const TZoomAnchor* anchor)
{
    // Hidden documents and views not built yet only need the resolutions.
    const bool updateView = !Flag(dfNoViewUpdate) && !Flag(dfHidden);
    const int32_t oldZoom = VertZoom;
    const TViewMemo memo = updateView ? RememberView(*this) : TViewMemo {};

    VertZoom = percent;
    // Printing and previews set their zoom from the device; hidden documents have no view.
    if (!Flag(dfDirectOutput) && !Flag(dfHidden))
        VertZoom = FitZoom();
    HorzZoom = VertZoom;
    // Read at every change, so that a new screen resolution takes effect at the next one.
    BaseResolution = ScreenPixelsPerInch();
    VertResolution = MulDiv(BaseResolution, VertZoom, 100);
    HorzResolution = VertResolution;
    UpdateSectionPixels();
    if (!updateView)
        return;

    if (DocForm)
        DocForm->HideCaret();
    {
        TPushedFlags noPaint(*this, { dfScrollWithoutPaint });
        if (ViewMode == 2 && VertZoom != oldZoom) {
            // The wrapped draft view takes its line width from the window at the zoom: every
            // line breaks anew.
            InvalidateAllLayouts();
            ClearPages();
            SetFlag(dfDraftAreaValid, false);
            TTextPosition caret = Caret;
            LocatePosition(caret);
            SetCursor(caret, scKeepAfterBreak);
        } else {
            ArrangePages();
        }
        if (!Flag(dfZoomKeepsScroll))
            ScrollAfterZoom(*this, memo, anchor, oldZoom);
    }

    if (PrintPreview != 0) {
        GetOptions().Preview.ZoomFactor = VertZoom;
        GetOptions().Preview.ZoomKind = ZoomMode;
    }
    if (Flag(dfWindowFeedback) && DocForm)
        DocForm->RefreshRulers();
    InvalidateSpotlight();
    if (!Flag(dfNoRepaintAfterZoom))
        Repaint();
    // The caret was hidden above; it comes back at its new place and size.
    if (DocForm)
        DocForm->RecreateCaret();
}

void TDoc::SetZoomMode(uint8_t mode)
{
    const bool modeChanged = mode != ZoomMode;
    ZoomMode = mode;
    const int32_t zoom = FitZoom();
    if (modeChanged || zoom != VertZoom)
        SetZoom(zoom);
}

void TDoc::UpdateSectionPixels()
{
    for (const auto& section : Sections)
        FillSectionPixels(*this, section->PageParams);
    PageMaxima.PageWidthPixels = TwipsToLayoutPixels(PageMaxima.PageWidth);
    PageMaxima.PageHeightPixels = TwipsToLayoutPixels(PageMaxima.PageHeight);
    PageMaxima.PageWidthDevice = TwipsToPixelsHorz(PageMaxima.PageWidth);
    PageMaxima.PageHeightDevice = TwipsToPixelsVert(PageMaxima.PageHeight);
}

void TDoc::UpdatePageMaxima()
{
    // The bounds update ends by coming back here.
    if (Flag(dfSectionBoundsDirty)) {
        UpdateSectionBounds();
        return;
    }
    TPageMaxima maxima;
    for (size_t i = 0; i < SortedSections.size(); ++i) {
        // After a continuous break a section shares the pages of the one before.
        if (i > 0 && SortedSections[i - 1]->Format.BreakKind == sbContinuous)
            continue;
        WidenMaxima(*this, SortedSections[i]->PageParams, maxima);
    }
    PageMaxima = maxima;
}

TPageMaxima TDoc::GetDocRect()
{
    UpdateSectionBounds();
    return PageMaxima;
}

void TDoc::ResetPagination()
{
    UpdateSectionPixels();
    UpdatePageMaxima();
    ClearPages();
}
