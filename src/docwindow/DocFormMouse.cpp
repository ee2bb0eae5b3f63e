#include "docwindow/DocFormCore.h"

#include "docwindow/TypingPopups.h"
#include "io/Encryption.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"

// The start that every mouse button handler of the window shares.

bool TDocFormCore::ButtonPrologue(const TMouseInput& mouse)
{
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(mouse.Point.X + mouse.Point.Y));
    HideTypingPopups();
    const TMainFormServices* mainForm = GetMainForm();
    if (mainForm && mainForm->IsCustomizingToolbars())
        return false;
    return IsUsable();
}

void TDocFormCore::ButtonDownPreliminaries()
{
    if (m_doc.Flag(dfMultiSelectionOvertype))
        m_doc.EndMultiSelectionOvertype();
    // Stand-in until the command bars are built: no floating bar shows a band to hide.
    m_doc.ResetSearchOrigin();
    m_doc.RestorePreviewedSelection();
    // Taking the focus must not scroll the caret into view: the click placed it.
    TPushedFlags noScroll(m_doc, { dfNoCaretScroll });
    m_host.TakeFocus();
}

TDocFormCore::TButtonDownHold::TButtonDownHold(TDoc& doc) : m_doc(doc)
{
    m_doc.PushFlagOn(dfUserPlacedCaret);
}

TDocFormCore::TButtonDownHold::~TButtonDownHold()
{
    m_doc.PopFlags(1);
    m_doc.SetFlag(dfSpotlightScrollPending, false);
}

TDocHitInfo TDocFormCore::HitTestAt(TPixelPoint point, TAreaKinds stories) const
{
    THitWindowState state;
    state.SelectionDrag = Flag(dwSelecting);
    state.ShownMarker = m_shownMarker;
    TDocHitInfo info;
    HitTest(m_doc, point.X, point.Y, info, stories, state);
    return info;
}
