#include "documents/ClipLibActions.h"
#include "docwindow/ClipNameQuery.h"
#include "docwindow/DocFormCore.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/InputState.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "layout/CaretKeys.h"
#include "model/Doc.h"
#include "model/Par.h"

// The document window's keys while the clip-name pop-up shows: Enter takes the
// highlighted entry, Esc takes the typed stars and name away, and the list keys move the
// highlight while typing goes on in the document.

namespace {

bool IsListKey(int32_t virtualKey)
{
    // Left and Right move the caret as ever (and so close the list).
    return virtualKey == vkPageUp || virtualKey == vkPageDown || virtualKey == vkHome ||
           virtualKey == vkEnd || virtualKey == vkUp || virtualKey == vkDown;
}

// The list shown for the document's typing; nullptr while none is, or another
// document's is.
TClipNameList* ShownListOf(const TDoc& doc)
{
    TClipNameList* list = ClipNamePopup().ShownList();
    return list && list->Doc == &doc ? list : nullptr;
}

void JoinLastStep(TDoc& doc)
{
    if (!doc.Flag(dfStepRecorded))
        return;
    if (TOperation* step = doc.LastStep())
        step->Join = 1;
}

} // namespace

bool TDocFormCore::ClipNameEnterKey(const TKeyInput& key)
{
    if (key.VirtualKey != vk::Return)
        return false;
    TClipNameList* list = ShownListOf(m_doc);
    if (!list)
        return false;
    const TClipMatch* entry = list->Highlighted();
    if (!entry) {
        HideClipNamePopup();
        return true;
    }
    // The highlighted entry decides: a folder opens in the list, a clip goes in. (A list
    // of a folder holds subfolders and clips together.)
    if (IsClipFolderEntry(*entry)) {
        if (const TClipLibFolder* folder = ClipEntryFolder(*entry))
            ShowClipNamePopup(m_doc, folder);
        else
            HideClipNamePopup();
        return true;
    }
    const TTextRange range = list->Range;
    const std::string clip = entry->Path;
    HideClipNamePopup();
    ReplaceTypedClipName(range, clip);
    return true;
}

bool TDocFormCore::ClipNameEscapeKey()
{
    TClipNameList* list = ShownListOf(m_doc);
    if (!list)
        return false;
    const TTextRange range = list->Range;
    HideClipNamePopup();
    DeleteTypedClipName(range);
    m_doc.Repaint();
    return true;
}

bool TDocFormCore::ClipNameListKey(const TKeyInput& key)
{
    if (key.ShiftState != 0 || !IsListKey(key.VirtualKey))
        return false;
    TClipNameList* list = ShownListOf(m_doc);
    if (!list)
        return false;
    list->Highlight = MoveClipNameHighlight(
        list->Highlight, static_cast<int32_t>(list->Entries.size()), list->VisibleRows, key.VirtualKey);
    ClipNamePopup().HighlightMoved();
    return true;
}

bool TDocFormCore::DeleteTypedClipName(const TTextRange& range)
{
    const TTextPosition& caret = m_doc.Caret;
    const bool atCaret = range.Start.Paragraph == caret.Paragraph &&
                         range.End.Paragraph == caret.Paragraph && range.End.Offset == caret.Offset;
    if (!atCaret || m_doc.HasSelection() || range.Start.Offset < 0 ||
        range.Start.Offset > range.End.Offset ||
        range.End.Offset >= m_doc.Par(caret.Paragraph)->Length())
        return false;
    m_doc.Perform(TDeleteRangeRequest { .Start = range.Start, .End = range.End });
    // The stars and the name were never meant to stay: undo takes them back with the typing.
    JoinLastStep(m_doc);
    return true;
}

void TDocFormCore::ReplaceTypedClipName(const TTextRange& range, const std::string& clip)
{
    if (!DeleteTypedClipName(range))
        return;
    TOperation* deletion = m_doc.Flag(dfStepRecorded) ? m_doc.LastStep() : nullptr;
    {
        // The clip goes in as it is, without blanks added around it.
        const TClearedBits<uint16_t> noBlanks(GetOptions().Edit.Flags,
                                              TEditOptions::efWiseCutAndPaste);
        InsertClip(m_doc, clip, TClipCtrl::No);
    }
    TOperation* insertion = m_doc.Flag(dfStepRecorded) ? m_doc.LastStep() : nullptr;
    if (insertion && insertion != deletion) {
        insertion->Join = 1;
        // Undo and redo name the whole replacement after the clip's insertion.
        if (deletion)
            deletion->UndoName = insertion->UndoName;
    }
    m_doc.Repaint();
}
