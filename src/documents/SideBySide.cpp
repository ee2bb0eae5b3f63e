// Views of several documents: View Side by Side (two document windows sharing the
// document area), the display options that follow a document, and the order of documents
// by name.

#include "documents/DocDispatcher.h"

#include "documents/CommandTarget.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramPaths.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/MainFormServices.h"
#include "model/VarCommandParam.h"
#include "platform/TextCollation.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Window states for TWindowPlacement; a maximized first window's state is copied to the second.
constexpr int32_t StateNormal = 0;
constexpr int32_t StateMaximized = 2;
// Room the tiled windows leave free at the right and bottom of the area.
constexpr int32_t AreaMargin = 4;

// Zooms through the command machinery with the document as command target; does nothing where
// commands cannot run.
void ZoomAsTarget(TDoc& doc, int32_t percent, uint8_t kind)
{
    TCommandState& commands = GetCommandState();
    if (!commands.RunsCommands())
        return;
    const TCommandTargetScope target(&doc);
    TVarCommand_Param param;
    param.Value = percent;
    param.ZoomMode = kind;
    commands.ExecuteVarCommand(vcZoom, param);
}

void ActivateMuted(TDoc& doc)
{
    // Activates the window while a TMutedSounds is in scope.
    const TMutedSounds muted;
    doc.ActivateWindow();
}

void RequestMainFormUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

} // namespace

void TDocDispatcher::ArrangeSideBySide(TDoc* first, TDoc* second)
{
    // A stored pointer is used only while the document is still in Documents, since either may
    // have closed since the arrangement.
    const auto isOpen = [this](const TDoc* doc) {
        return doc && std::any_of(Documents.begin(), Documents.end(),
                                  [doc](const auto& open) { return open.get() == doc; });
    };
    // A null argument ends the view: the saved placement and zoom are restored, index 1 first then
    // index 0, and the previously active document is activated again.
    if (!first || !second) {
        SetFlag(ddSideBySide, false);
        TDoc* active = GetActiveDoc();
        for (size_t index : { size_t { 1 }, size_t { 0 } }) {
            TDoc* doc = SideBySideDocs[index];
            if (!SideBySideSaved || !isOpen(doc))
                continue;
            const TSideBySideSaved& saved = SideBySideState[index];
            if (WindowFactory)
                WindowFactory->SetPlacement(*doc, saved.Placement);
            ZoomAsTarget(*doc, saved.Zoom, saved.ZoomKind);
        }
        if (isOpen(active))
            ActivateMuted(*active);
        SideBySideSaved = false;
        SideBySideDocs = { nullptr, nullptr };
        RequestMainFormUpdate();
        return;
    }
    // The same document twice does nothing, leaving flag and saved state as they were.
    if (first == second)
        return;

    // The second document takes the first one's view mode.
    if (second->ViewMode != first->ViewMode)
        second->SwitchViewMode(first->ViewMode);
    SideBySideDocs = { first, second };
    SetFlag(ddSideBySide, true);
    // Only the first arrangement records placements and zoom, so rearranging a pair still restores
    // the state from before the view began.
    const bool firstArrangement = !SideBySideSaved;
    if (firstArrangement) {
        for (size_t index : { size_t { 0 }, size_t { 1 } }) {
            TDoc& doc = *SideBySideDocs[index];
            TSideBySideSaved& saved = SideBySideState[index];
            saved.Placement = WindowFactory ? WindowFactory->GetPlacement(doc) : TWindowPlacement {};
            saved.Zoom = doc.VertZoom;
            saved.ZoomKind = doc.ZoomMode;
            // Offsets for synchronized scrolling start at zero.
            doc.SideBySideOffset = 0;
        }
        // A maximized first window maximizes them all: both come back maximized.
        if (SideBySideState[0].Placement.State == StateMaximized)
            SideBySideState[1].Placement.State = StateMaximized;
    }

    if (WindowFactory) {
        // A maximized window of a third document would maximize the pair again as soon
        // as one of them is activated.
        TDoc* active = GetActiveDoc();
        if (active && active != first && active != second)
            WindowFactory->SetPlacement(*active, TWindowPlacement { StateNormal, {} });
        const TPixelRect area = WindowFactory->DocumentArea();
        // The rectangles are left, top, right, bottom: an area of 1004 x 804 gives 1000 x 800, so
        // side by side the halves are 0..500 and 500..1000.
        const int32_t width = std::max(0, area.Width() - AreaMargin);
        const int32_t height = std::max(0, area.Height() - AreaMargin);
        const bool leftAndRight =
            (GetOptions().Internal.Flags & TInternalOptions::ifSideBySideVertical) == 0;
        TWindowPlacement one { StateNormal, {} };
        TWindowPlacement two { StateNormal, {} };
        if (leftAndRight) {
            one.Normal = { 0, 0, width / 2, height };
            // width / 2 * 2 drops an odd pixel so both halves match: a width of 1001 gives 0..500
            // and 500..1000.
            two.Normal = { width / 2, 0, width / 2 * 2, height };
        } else {
            one.Normal = { 0, 0, width, height / 2 };
            two.Normal = { 0, height / 2, width, height / 2 * 2 };
        }
        WindowFactory->SetPlacement(*first, one);
        WindowFactory->SetPlacement(*second, two);
    }
    const TInternalOptions& internal = GetOptions().Internal;
    // Both documents get the zoom from the options, not their own.
    const int32_t zoom = internal.SideBySideZoom;
    const uint8_t zoomKind = internal.SideBySideZoomKind;
    ZoomAsTarget(*first, zoom, zoomKind);
    ZoomAsTarget(*second, zoom, zoomKind);

    // The second window is raised before the first is activated, so both show and the first has
    // focus.
    if (second->DocForm)
        second->DocForm->BringToFront();
    ActivateMuted(*first);
    // On the first arrangement with synchronized scrolling on, the second starts at the first's
    // scroll position.
    if (firstArrangement && (internal.Flags & TInternalOptions::ifSideBySideSyncScroll) != 0)
        second->SetScrollPos(first->ScrollOrigin);
    SideBySideSaved = true;
    RequestMainFormUpdate();
}

void TDocDispatcher::ToggleSideBySideSyncScroll()
{
    uint32_t& flags = GetOptions().Internal.Flags;
    // The offsets are recomputed from the current positions whichever way the flag turns: first at
    // 100 and second at 350 give 250 and -250.
    flags ^= TInternalOptions::ifSideBySideSyncScroll;
    if (Has(ddSideBySide) && SideBySideDocs[0] && SideBySideDocs[1]) {
        TDoc& first = *SideBySideDocs[0];
        TDoc& second = *SideBySideDocs[1];
        // Computed in 64 bits and clamped, so positions far apart cannot overflow.
        const int64_t distance = int64_t { second.ScrollOrigin.Y } - first.ScrollOrigin.Y;
        first.SideBySideOffset = ClampToInt32(distance);
        second.SideBySideOffset = ClampToInt32(-distance);
    }
    RequestMainFormUpdate();
}

void TDocDispatcher::SwapSideBySide()
{
    if (!Has(ddSideBySide) || !SideBySideDocs[0] || !SideBySideDocs[1])
        return;
    TDoc& first = *SideBySideDocs[0];
    TDoc& second = *SideBySideDocs[1];
    if (WindowFactory) {
        // Both placements are read before either is set.
        const TWindowPlacement firstPlace = WindowFactory->GetPlacement(first);
        const TWindowPlacement secondPlace = WindowFactory->GetPlacement(second);
        WindowFactory->SetPlacement(first, secondPlace);
        WindowFactory->SetPlacement(second, firstPlace);
    }
    std::swap(SideBySideDocs[0], SideBySideDocs[1]);
    // The saved states move with their documents, so ending the view restores each document's own
    // placement.
    std::swap(SideBySideState[0], SideBySideState[1]);
    RequestMainFormUpdate();
}

int TDocDispatcher::CompareDocumentsByName(size_t i, size_t j) const
{
    // at() throws for an index out of range.
    const TDoc* a = Documents.at(i).get();
    const TDoc* b = Documents.at(j).get();
    // Only file names, not folders, are compared, ignoring letter case, by the locale's collation.
    const int32_t order = CompareTextLocale(Utf8ToWide(ExtractFileName(a->FileName)),
                                            Utf8ToWide(ExtractFileName(b->FileName)),
                                            TLetterCase::Ignore);
    if (order != 0)
        return order;
    // Equal names keep a fixed order: the order of the objects themselves.
    if (a == b)
        return 0;
    // std::less gives a total order even for pointers to unrelated objects.
    return std::less<const TDoc*>()(a, b) ? -1 : 1;
}

void ApplyDocDisplayOptions(TDoc* doc)
{
    if (!doc)
        return;
    const TCommandTargetScope target(doc);
    TOptionsHolder& holder = GetOptionsHolder();
    // A document in print preview gets the preview view options, any other the normal ones,
    // applied with it as command target.
    holder.SetViewOptions(doc->PrintPreview != 0 ? holder.PreviewView : holder.NormalView);
}
