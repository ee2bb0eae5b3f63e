#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "platform/TickCount.h"

#include <climits>

// A side panel previews an item by selecting it for a moment: the request waits for the
// main window's idle time, the selection then blinks its frame, and the user's own
// caret, selection, scroll position and special-symbols display come back when the
// panel lets go (or stay as previewed when the panel accepts the item).

namespace {

enum : uint8_t
{
    psNone = 0,
    psRequested = 1,
    psShown = 2,
    psReturnToView = 6, // after the blinking steps the selection is scrolled into view again
};

bool SpecialSymbolsShown()
{
    return GetOptions().View.Has(TViewOptions::vfSpecialSymbols);
}

// The display of the special symbols is switched by its command, so that the menus and
// buttons follow; the flag keeps whatever the command refreshes from taking the preview
// back meanwhile.
void ToggleSpecialSymbols(TDoc& doc)
{
    TCommandState& commands = GetCommandState();
    if (!commands.RunsCommands())
        return;
    TPushedFlags switching(doc, { dfPreviewSwitchingSymbols });
    commands.ExecuteCommand(cmSpecialSymbols);
}

void RequestInterfaceUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

// The start of the first range, where the caret waits while the preview shows.
const TTextPosition& PreviewStart(const TDoc& doc)
{
    return doc.Selection->Item(0).Start;
}

} // namespace

void TDoc::PreviewSelection(const TCompoundFragment& set, TNeedsSymbols symbols)
{
    const bool active = SelectionPreviewState != psNone;
    if (active && PreviewSet->Equals(set))
        return;
    PreviewSet->Assign(set);
    if (!active) {
        PreviewSavedCaret = Caret;
        PreviewSavedSelection->Assign(*Selection);
        PreviewSavedScroll = ScrollOrigin;
        PreviewSavedSymbols = SpecialSymbolsShown() ? 1 : 0;
    }
    PreviewNeedsSymbols = symbols == TNeedsSymbols::Yes ? 1 : 0;
    SelectionPreviewState = psRequested;
    PreviewTick = TickCount();
}

void TDoc::PreviewSelection(const TTextRange& range, TNeedsSymbols symbols)
{
    TPooledFragment set(NewFragment());
    set->Item(0) = range;
    PreviewSelection(*set, symbols);
}

void TDoc::ShowPreviewedSelection()
{
    switch (SelectionPreviewState) {
    case psNone:
        return;
    case psRequested: {
        SelectionPreviewState = psShown;
        Selection->Assign(*PreviewSet);
        UpdateCurrentFormat();
        const TTextPosition start = PreviewStart(*this);
        {
            TPushedFlags inPlace(*this, { dfNoCaretScroll, dfKeepTypingAssist });
            SetCursorPos(start.Paragraph, start.Offset, INT32_MAX, 0);
        }
        TTextRange tail { Selection->Last().End, Selection->Last().End };
        StepPositionBack(*this, tail.Start);
        if (!IsRangeVisible(tail)) {
            // Centred on the caret; the Spotlight would keep its own place instead.
            TScopeGuard restoreSpotlight(
                [this, spotlight = SpotlightOn] { SpotlightOn = spotlight; });
            SpotlightOn = 0;
            TPushedFlags noPaint(*this, { dfScrollWithoutPaint });
            ScrollCaretIntoView(svCentre);
        } else {
            InvalidateSpotlight();
        }
        Repaint();
        RequestInterfaceUpdate();
        const bool shown = SpecialSymbolsShown();
        if ((PreviewNeedsSymbols != 0 && !shown) ||
            (PreviewNeedsSymbols == 0 && shown && PreviewSavedSymbols == 0))
            ToggleSpecialSymbols(*this);
        SetFlag(dfPreviewShown, true);
        break;
    }
    case psReturnToView:
        SelectionPreviewState = psShown;
        ScrollSelectionIntoView();
        break;
    default:
        ++SelectionPreviewState;
        Repaint();
        break;
    }
    PreviewTick = TickCount();
}

void TDoc::RestorePreviewedSelection()
{
    if (Flag(dfPreviewSwitchingSymbols))
        return;
    if (SelectionPreviewState > psRequested || Flag(dfPreviewShown)) {
        if (SpecialSymbolsShown() != (PreviewSavedSymbols != 0))
            ToggleSpecialSymbols(*this);
        {
            TPushedFlags inPlace(*this,
                                 { dfScrollWithoutPaint, dfNoCaretScroll, dfKeepTypingAssist });
            SetScrollPos(PreviewSavedScroll);
            SetCursorPos(PreviewSavedCaret.Paragraph, PreviewSavedCaret.Offset,
                         PreviewSavedCaret.Line, 0);
        }
        Selection->Assign(*PreviewSavedSelection);
        UpdateCurrentFormat();
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->UpdateUI();
        Repaint();
    }
    SelectionPreviewState = psNone;
    SetFlag(dfPreviewShown, false);
}

void TDoc::AcceptPreviewedSelection(TCollapse collapse)
{
    if (Flag(dfPreviewSwitchingSymbols))
        return;
    if (SelectionPreviewState > psRequested || Flag(dfPreviewShown)) {
        if (SpecialSymbolsShown() != (PreviewSavedSymbols != 0))
            ToggleSpecialSymbols(*this);
        UpdateCurrentFormat();
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->UpdateUI();
        Repaint();
    }
    SelectionPreviewState = psNone;
    SetFlag(dfPreviewShown, false);
    if (collapse == TCollapse::No || !HasSelection())
        return;
    const TTextPosition start = PreviewStart(*this);
    TPushedFlags inPlace(*this, { dfNoCaretScroll, dfKeepTypingAssist });
    ClearSelection(0);
    SetCursorPos(start.Paragraph, start.Offset, INT32_MAX, 0);
}
