/*
 * Advances the Reveal formatting comparison from the current selection, then asks the main window
 * to update.
 */
#include "commands/FormattingComparison.h"

#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <climits>

void StartFormattingComparison(TDoc& doc)
{
    TPanelViewState& view = doc.Panels;
    // Only an idle or finished comparison records fragments; while one is already waiting, any
    // call restarts it at waiting for the first fragment.
    const bool mayRecord = view.RevealCompareState == csNone || view.RevealCompareState == csResult;
    const int32_t ranges = doc.HasSelection() ? doc.Selection->Count() : 0;
    if (mayRecord && ranges == 2) {
        view.RevealFragment1 = { doc.Selection->Item(0) };
        view.RevealFragment2 = { doc.Selection->Item(1) };
        view.RevealCompareState = csResult;
    } else if (mayRecord && ranges == 1) {
        view.RevealFragment1 = { doc.Selection->Item(0) };
        const TTextPosition start = doc.Selection->Item(0).Start;
        // The single range is dropped and the cursor left at its start, so the user can select the
        // second fragment.
        doc.SetCursorPos(start.Paragraph, start.Offset, INT_MAX, TDoc::scRemoveSelection);
        view.RevealCompareState = csSecond;
    } else {
        view.RevealCompareState = csFirst;
    }
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}
