#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "layout/Line.h"
#include "layout/ParagraphQueries.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocumentHost.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"

namespace {

// A Spotlight scroll waits this long after the last request, so that typing or holding
// a key down does not move the view at every step.
constexpr int64_t SpotlightScrollDelayMs = 500;

constexpr uint8_t LastViewMode = 2;

// The other document of View Side by Side when the two scroll together and doc is one
// of them; nullptr otherwise.
TDoc* SideBySidePartner(const TDoc& doc)
{
    const TDocumentHost& host = GetDocumentHost();
    const bool together =
        (GetOptions().Internal.Flags & TInternalOptions::ifSideBySideSyncScroll) != 0;
    if (!together || !host.Has(TDocumentHost::ddSideBySide))
        return nullptr;
    const auto& pair = host.SideBySideDocs;
    if (pair[0] == &doc)
        return pair[1];
    if (pair[1] == &doc)
        return pair[0];
    return nullptr;
}

// The document the user works in: the main window may be busy with one that is not
// the active document.
TDoc* WorkingDoc()
{
    if (TMainFormServices* mainForm = GetMainForm()) {
        if (TDoc* doc = mainForm->CurrentDoc())
            return doc;
    }
    return GetActiveDoc();
}

// Only the document the user scrolls leads; the partner follows, and its own scroll
// comes back here without leading again (bounded at one round trip).
void FollowSideBySide(TDoc& doc)
{
    TDoc* partner = SideBySidePartner(doc);
    if (!partner || partner == &doc)
        return;
    if (WorkingDoc() != &doc && !doc.Flag(dfWheelScroll))
        return;
    doc.SetFlag(dfWheelScroll, false);
    partner->SetScrollY(ClampToInt32(int64_t { doc.ScrollOrigin.Y } + doc.SideBySideOffset));
}

} // namespace

void TDoc::SetScrollPos(TPixelPoint point)
{
    ClampScrollPos(point);
    if (point != ScrollOrigin) {
        const bool xChanged = point.X != ScrollOrigin.X;
        const bool yChanged = point.Y != ScrollOrigin.Y;
        if (Flag(dfScrollWithoutPaint)) {
            ScrollOrigin = point;
        } else if (IsSpotlightOn() || (xChanged && yChanged)) {
            // The Spotlight's dimming depends on the whole view: no pixels can be reused.
            ScrollOrigin = point;
            Repaint();
        } else if (xChanged) {
            ScrollToX(point.X);
        } else {
            ScrollToY(point.Y);
        }
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->RequestUpdate();
    }
    // Even an unchanged origin is shown again: the bars may have been moved by the user
    // past where the document lets the view go.
    if (DocForm) {
        DocForm->UpdateScrollBars();
        if (Flag(dfWindowFeedback))
            DocForm->RefreshRulers();
    }
    FollowSideBySide(*this);
}

void TDoc::SetZoomState(int32_t percent, uint8_t mode)
{
    VertZoom = percent;
    ZoomMode = mode;
}

void TDoc::ApplyPresetZoom()
{
    PreviewSavedZoom = VertZoom;
    PreviewSavedZoomMode = ZoomMode;
    const TPreviewOptions& preview = GetOptions().Preview;
    SetZoomState(preview.ZoomFactor, preview.ZoomKind);
}

void TDoc::RestoreSavedZoom()
{
    SetZoomState(PreviewSavedZoom, PreviewSavedZoomMode);
}

void TDoc::SwitchViewMode(uint8_t mode)
{
    if (mode == ViewMode || mode > LastViewMode)
        return;
    ViewMode = mode;
    GetOptions().NewDoc.ViewMode = mode;
    if (DocForm) {
        // The rulers and scroll bars differ between the views; the pages are arranged
        // once, by the re-layout below.
        TPushedFlags quiet(*this,
                           { dfScrollWithoutPaint, dfArrangingControls, dfNoRepaintAfterZoom });
        const TPixelRect client = DocForm->ClientRect();
        DocForm->ArrangeControls(client);
        DocForm->SetViewRect(client);
    }
    ReformatAll();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

namespace {

// Moves the ends of a range that lie in tables out to their rows when the range does
// not stay inside one cell: the Spotlight shows whole rows then.
void WidenToTableRows(TDoc& doc, TTextRange& range)
{
    TTextRange startCell;
    TTextRange endCell;
    const bool startInTable = doc.GetCellRange(range.Start.Paragraph, startCell);
    const bool endInTable = doc.GetCellRange(range.End.Paragraph, endCell);
    const bool oneCell =
        startInTable && endInTable && startCell.Start.Paragraph == endCell.Start.Paragraph;
    if (oneCell || (!startInTable && !endInTable))
        return;
    TTextRange row;
    if (startInTable && doc.GetRowRange(range.Start.Paragraph, row))
        range.Start = row.Start;
    if (endInTable && doc.GetRowRange(range.End.Paragraph, row))
        range.End = row.End;
}

} // namespace

TTextRange TDoc::GetFocusRange()
{
    const bool wholeParagraphs = GetOptions().View.SpotlightHas(TViewOptions::soParagraph);
    TTextRange range;
    if (HasSelection()) {
        range.Start = Selection->Item(0).Start;
        range.End = Selection->Last().End;
        if (wholeParagraphs && range.End.Paragraph >= 0 && range.End.Paragraph < ParCount()) {
            range.Start.Offset = 0;
            range.End.Offset = Par(range.End.Paragraph)->Length();
        }
        WidenToTableRows(*this, range);
        return range;
    }
    if (Caret.Paragraph < 0 || Caret.Paragraph >= ParCount())
        return range;
    const TPar& par = *Par(Caret.Paragraph);
    MakeRange(Caret.Paragraph, 0, Caret.Paragraph, par.Length(), range);
    if (wholeParagraphs || par.Lines.empty())
        return range;
    const TLine& lastLine = *par.Lines.back();
    if (lastLine.FirstPosition + lastLine.Count < Caret.Offset)
        return range;
    const int32_t index = ParagraphLineOfChar(par, Caret.Offset, Caret.Line, TPreferPrevious::No);
    const TLine& line = *par.Lines[static_cast<size_t>(index)];
    range.Start.Offset = line.FirstPosition;
    range.End.Offset = line.FirstPosition + line.Count;
    return range;
}

void TDoc::InvalidateSpotlight()
{
    if (IsSpotlightOn() && GetOptions().View.SpotlightHas(TViewOptions::soCentred))
        SetFlag(dfSpotlightRepaint, true);
}

void TDoc::CheckSpotlightScroll(int64_t now)
{
    if (!Flag(dfSpotlightScrollPending) || now - SpotlightTick <= SpotlightScrollDelayMs)
        return;
    SetFlag(dfSpotlightScrollPending, false);
    // The Spotlight may have gone off meanwhile; then there is nothing to centre.
    if (!IsSpotlightOn() || !GetOptions().View.SpotlightHas(TViewOptions::soCentred))
        return;
    // The painter centres the band while the repaint request stands.
    SetFlag(dfSpotlightRepaint, true);
    Repaint();
}

bool TDoc::IsWindowTracking() const
{
    return DocForm &&
           ((DocForm->StateBits() & DocFormTrackingStates) != 0 || DocForm->IsRulerDragging());
}

bool TDoc::IsWindowTrackingNarrow() const
{
    return DocForm && ((DocForm->StateBits() & DocFormTrackingStatesNarrow) != 0 ||
                       DocForm->IsRulerDragging());
}
