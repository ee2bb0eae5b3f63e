#include "foundation/CommandState.h"
#include "foundation/ScopeGuard.h"
#include "layout/BoxPainter.h"
#include "layout/Page.h"
#include "layout/SelectionTint.h"
#include "layout/Spotlight.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocumentHost.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "platform/CurrentScreen.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <optional>

namespace {

// The off-screen bitmap is the size of the screen and this much more each way.
constexpr int32_t BitmapMargin = 32;

int32_t PaletteColor(int32_t slot)
{
    return GetColorManager().ActivePalette().Color(slot);
}

TPixelRect Inflated(const TPixelRect& rect, int32_t by)
{
    return { rect.Left - by, rect.Top - by, rect.Right + by, rect.Bottom + by };
}

// Everything is painted in the bitmap first, so it must hold the whole view.
void PrepareBitmap(TServiceBitmap& bitmap, const TPixelRect& view)
{
    if (bitmap.Width() < view.Right || bitmap.Height() < view.Bottom) {
        const TScreenRect screen = CurrentScreen();
        bitmap.Allocate(std::max(screen.Width, view.Right) + BitmapMargin,
                        std::max(screen.Height, view.Bottom) + BitmapMargin);
    }
    bitmap.SetBounds({ 0, 0, bitmap.Width(), bitmap.Height() });
}

// One paint of the view: the background, the visible pages with their frames, and on
// screen the Spotlight, the selection tint and the copy to the window. Painting goes
// into the off-screen bitmap, or for direct output (printer, preview image) straight
// onto the given context.
class TViewPainter
{
public:
    TViewPainter(TDoc& doc, TDeviceContext* dc, const TCompoundFragment* fragment);

    // Returns whether the view must be painted once more from scratch.
    bool Run();

private:
    void PaintBackground();
    void PaintPages();
    void PaintPage(TPage& page);
    // Spotlight, selection tint and copy; returns whether a full repaint is needed.
    bool FinishOnScreen();
    void CopyToWindow();
    void SelectClip();

    TDeviceContext& Target() { return m_direct ? *m_dc : *m_bitmapDc; }
    void Fill(const TPixelRect& rect, int32_t color);
    void Frame(const TPixelRect& rect, int32_t color);

    TDoc& m_doc;
    TDeviceContext* m_dc;
    const TCompoundFragment* m_fragment;
    TServiceBitmap& m_bitmap;
    std::optional<TDeviceContext> m_bitmapDc;
    bool m_direct { false };
    bool m_spotlight { false };
    bool m_previewImage { false };
    bool m_fillPages { true };
    bool m_clipSelected { false };
};

TViewPainter::TViewPainter(TDoc& doc, TDeviceContext* dc, const TCompoundFragment* fragment)
    : m_doc(doc), m_dc(dc), m_fragment(fragment), m_bitmap(GetServiceBitmap())
{
    m_direct = dc && doc.Flag(dfDirectOutput);
    m_spotlight = doc.IsSpotlightOn();
    m_previewImage = GetDocumentHost().Has(TDocumentHost::ddRenderingPreview);
}

bool TViewPainter::Run()
{
    TDoc& doc = m_doc;
    if (m_spotlight)
        doc.FocusRange = doc.GetFocusRange();
    doc.SetFlag(dfSpotlightCut, false);
    doc.SelectionRegion.Clear();
    doc.LockedFragmentRegion.Clear();
    if (!doc.UpdateRegion)
        doc.UpdateRegion = TRegion(doc.ViewRect);
    ApplyDocColorMode(&doc);
    if (!m_direct) {
        PrepareBitmap(m_bitmap, doc.ViewRect);
        m_bitmap.SetPatternOrigin(doc.ScrollOrigin.X, doc.ScrollOrigin.Y);
        m_bitmapDc.emplace(m_bitmap, doc.BaseResolution);
    }

    PaintBackground();
    if (doc.DocForm) {
        doc.DocForm->HideCaret();
        doc.DocForm->CancelDragFeedback();
    }
    const int32_t pagesBefore = doc.PageCount();
    bool fullRepaint = false;
    {
        TScopeGuard unclip([dc = m_dc] {
            if (dc)
                dc->SetClipRegion(std::nullopt);
        });
        TPushedFlags quiet(doc, { dfWindowFeedback }, TPushedFlags::TValue::Off);
        PaintPages();
        if (!m_direct)
            fullRepaint = FinishOnScreen();
    }
    if (fullRepaint)
        return true;

    ApplyDocColorMode(GetActiveDoc());
    if (doc.Flag(dfWindowFeedback) && doc.DocForm && doc.DocForm->IsShowing())
        doc.DocForm->UpdateCaretAllowed();
    if (doc.PageCount() != pagesBefore) {
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->UpdateUI();
    }
    doc.SetFlag(dfViewPainted, true);
    return false;
}

void TViewPainter::PaintBackground()
{
    // The draft views and preview images are all paper; print layout shows pages on
    // the interpage space and fills each page itself.
    const bool allPaper = m_doc.IsDraftView() || m_previewImage;
    m_fillPages = !allPaper;
    if (!m_fragment || m_spotlight)
        Fill(m_doc.ViewRect, PaletteColor(allPaper ? psPageBackground : psInterpageSpace));
    if (m_fragment) {
        m_doc.FragmentRegion.Clear();
        if (!m_spotlight && !m_direct && m_doc.IsDraftView())
            Fill(m_doc.ViewRect, PaletteColor(psPageBackground));
    }
}

void TViewPainter::PaintPages()
{
    TDoc& doc = m_doc;
    const int32_t first = doc.FirstVisiblePage();
    int32_t last = doc.Flag(dfFirstPageOnly) ? first : doc.LastVisiblePage();
    for (int32_t i = first; i <= last; ++i) {
        if (i >= doc.PageCount()) {
            // Pages are laid out only as far as the view needs them.
            if (doc.Flag(dfPaginated))
                break;
            doc.Paginate(doc.PageCount(), last);
            if (!doc.Flag(dfFirstPageOnly))
                last = doc.LastVisiblePage();
            if (TMainFormServices* mainForm = GetMainForm(); mainForm && !m_direct)
                mainForm->RequestRefreshAllViews();
            if (i >= doc.PageCount())
                break;
        }
        SelectClip();
        PaintPage(*doc.Pages[static_cast<size_t>(i)]);
    }
}

void TViewPainter::PaintPage(TPage& page)
{
    const TDoc& doc = m_doc;
    const TPixelRect rect =
        TPixelRect { page.PixelRect.Left, page.PixelRect.Top, page.PixelRect.Right,
                     page.PixelRect.Bottom }
            .Offset(doc.ViewRect.Left - doc.ScrollOrigin.X, doc.ViewRect.Top - doc.ScrollOrigin.Y);
    if (m_fillPages)
        Fill(rect, PaletteColor(psPageBackground));
    PaintBoxTree(&page, Target(), rect.Left, rect.Top, m_fragment);
    if (!doc.IsDraftView() && !m_previewImage && (!m_fragment || m_spotlight))
        Frame(Inflated(rect, 1), PaletteColor(psPageBorder));
}

bool TViewPainter::FinishOnScreen()
{
    TDoc& doc = m_doc;
    m_bitmapDc->Flush();
    const bool suspended =
        (GetCommandState().StateFlags & TCommandState::csSpotlightSuspended) != 0;
    if (m_spotlight && !IsEmptyRange(doc.FocusRange) && !suspended &&
        PaintSpotlight(doc, m_bitmap, m_fragment ? &doc.FragmentRegion : nullptr))
        return true;
    TintSelection(doc, m_bitmap);
    CopyToWindow();
    return false;
}

void TViewPainter::CopyToWindow()
{
    TDoc& doc = m_doc;
    const TServiceBitmap& bitmap = m_bitmap;
    const TPixelRect view = doc.ViewRect;
    const TCompoundFragment* fragment = m_fragment;
    const TRegion& fragmentRegion = doc.FragmentRegion;
    // The bitmap lies under the window pixel for pixel.
    auto copy = [&](TDeviceContext& dc) {
        if (!fragment) {
            dc.CopyBitmap(view, bitmap, view.Left, view.Top);
            return;
        }
        for (const TPixelRect& rect : fragmentRegion.Rects())
            dc.CopyBitmap(rect, bitmap, rect.Left, rect.Top);
    };
    if (m_dc) {
        SelectClip();
        copy(*m_dc);
    } else if (doc.DocForm) {
        doc.DocForm->PaintNow(*doc.UpdateRegion, copy);
    }
    if (fragment)
        doc.FragmentRegion.Clear();
}

void TViewPainter::SelectClip()
{
    if (m_clipSelected || !m_dc)
        return;
    m_dc->SetClipRegion(m_doc.UpdateRegion);
    m_clipSelected = true;
}

void TViewPainter::Fill(const TPixelRect& rect, int32_t color)
{
    if (m_direct) {
        m_dc->FillRect(rect, color);
        return;
    }
    // The bitmap's own writers go straight to the pixels, past the queued drawing. Only
    // what this paint brings to the window needs filling: a blink of the caret fills the
    // caret's few pixels, not the whole view.
    m_bitmapDc->Flush();
    const TPixelRect filled =
        m_doc.UpdateRegion ? rect.Intersected(m_doc.UpdateRegion->BoundingRect()) : rect;
    if (!filled.IsEmpty())
        m_bitmap.FillRect(filled, color);
}

void TViewPainter::Frame(const TPixelRect& rect, int32_t color)
{
    if (m_direct) {
        m_dc->FrameRect(rect, color);
        return;
    }
    m_bitmapDc->Flush();
    m_bitmap.FrameRect(rect, color);
}

} // namespace

void TDoc::Paint(TDeviceContext* dc, const TCompoundFragment* fragment)
{
    TDocumentHost& host = GetDocumentHost();
    // Painting never nests (a message handled while a page is laid out during a paint
    // would come here again); and without a context or a window there is nothing to
    // paint on.
    if (host.Has(TDocumentHost::ddPainting) || (!dc && !DocForm) ||
        (!dc && DocForm->DeferPaint(fragment))) {
        UpdateRegion.reset();
        return;
    }
    bool fullRepaint = false;
    {
        host.SetFlag(TDocumentHost::ddPainting, true);
        TScopeGuard end([this, &host] {
            SelectionRegion.Clear();
            LockedFragmentRegion.Clear();
            host.SetFlag(TDocumentHost::ddPainting, false);
            UpdateRegion.reset();
        });
        fullRepaint = TViewPainter(*this, dc, fragment).Run();
    }
    if (fullRepaint) {
        Paint(nullptr, nullptr);
        if (DocForm)
            DocForm->RecreateCaret();
    }
}

void TDoc::Repaint()
{
    Paint(nullptr, nullptr);
    if (DocForm && !Flag(dfScrollWithoutPaint))
        DocForm->RefreshRulers();
}

void TDoc::ReformatAll()
{
    if (DocForm)
        DocForm->CancelMode();
    InvalidateAllLayouts();
    SetFlag(dfPaginationDone, true);
    ClearPages();
    // The caret keeps its place in the text; locating it lays the text out again up
    // to it and gives it its new page and line.
    TTextPosition caret = Caret;
    LocatePosition(caret);
    Caret = caret;
    InvalidateSpotlight();
    Repaint();
    // The caret's place on the screen moved with the text (another view mode, zoom or
    // page layout): the window's caret follows it.
    if (DocForm)
        DocForm->RecreateCaret();
}
