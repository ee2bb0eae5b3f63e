#include "foundation/MulDiv.h"
#include "model/Doc.h"
#include "platform/Screen.h"

#include <algorithm>

namespace {

constexpr int32_t MinWindowZoom = 10;
constexpr int32_t MaxWindowZoom = 500;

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

} // namespace

int32_t TDoc::FitZoom()
{
    // Only a window has a view to fit: the document window calls FitZoomToView with
    // its view rectangle. A document without one keeps its zoom.
    return ClampWindowZoom(VertZoom);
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

void TDoc::ZoomTo(int32_t percent)
{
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
    if (Flag(dfNoViewUpdate))
        return;
    ArrangePages();
    // Re-laying out the wrapped draft view and keeping the view's place (the anchor)
    // come with the view state code; a page fit is consumed here.
    SetFlag(dfZoomFitsPages, false);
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
