#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocumentHost.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"

namespace {

bool HidesWhiteSpace()
{
    return GetOptions().View.Has(TViewOptions::vfHideWhiteSpace);
}

// The preview always shows whole pages: print layout with the white space kept. The
// view mode is set before the zoom, so that the preview's zoom mode fits print layout
// pages and not the draft text.
void EnterPreview(TDoc& doc)
{
    doc.PreviewSavedViewMode = doc.ViewMode;
    doc.PreviewSavedScrollOrigin = doc.ScrollOrigin;
    doc.ApplyPresetZoom();
    const bool relayout = doc.ViewMode != 0 || HidesWhiteSpace();
    doc.ViewMode = 0;
    if (relayout)
        doc.ReformatAll();
    doc.SetZoom(doc.VertZoom);
}

void LeavePreview(TDoc& doc)
{
    doc.RestoreSavedZoom();
    const bool relayout = doc.ViewMode != doc.PreviewSavedViewMode || HidesWhiteSpace();
    doc.ViewMode = doc.PreviewSavedViewMode;
    // The draft text area follows the window and the zoom.
    doc.SetFlag(dfDraftAreaValid, false);
    if (relayout)
        doc.ReformatAll();
    doc.SetZoom(doc.VertZoom);
}

// The rulers come or go with the preview, which changes the client area; the page
// frames then need the final area, hence two passes.
void RearrangeWindow(TDoc& doc)
{
    if (!doc.DocForm)
        return;
    for (int pass = 0; pass < 2; ++pass) {
        const TPixelRect client = doc.DocForm->ClientRect();
        doc.DocForm->ArrangeControls(client);
        doc.DocForm->SetViewRect(client);
    }
}

} // namespace

void TDoc::SetPrintPreview(bool on)
{
    if ((PrintPreview != 0) == on)
        return;
    {
        // While the view is switched, no document is painted: a paint would show the
        // document half in one view, half in the other. The flag's earlier state comes back.
        TDocumentHost& host = GetDocumentHost();
        TScopeGuard painting([&host, wasSet = host.Has(TDocumentHost::ddPainting)] {
            host.SetFlag(TDocumentHost::ddPainting, wasSet);
        });
        host.SetFlag(TDocumentHost::ddPainting, true);
        TPushedFlags noPaint(*this, { dfScrollWithoutPaint });
        {
            TPushedFlags noZoomRepaint(*this, { dfNoRepaintAfterZoom });
            PrintPreview = on ? 1 : 0;
            if (on)
                EnterPreview(*this);
            else
                LeavePreview(*this);
        }
        // Each mode keeps its own rulers, scroll bars, status bar and mouse tool: the
        // window is arranged with those of the mode it now shows.
        if (GetActiveDoc() == this)
            GetDocumentHost().ApplyDocDisplayOptions(this);
        RearrangeWindow(*this);
        ArrangePages();
        if (on) {
            if (GetOptions().General.Flags & TGeneralOptions::gfUpdateFields) {
                const TTextRange mainText = GetMainTextRange();
                UpdateFields(nullptr, &mainText);
            }
            UpdateStatisticsFields();
        } else {
            SetScrollPos(PreviewSavedScrollOrigin);
        }
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->UpdateUI();
    }
    Repaint();
}
