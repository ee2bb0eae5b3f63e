#include "commands/CommandManager.h"
#include "documents/ClipboardManager.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocFormCore.h"
#include "editing/Operation.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "layout/CaretKeys.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "platform/ClipboardFormats.h"
#include "services/SoundManager.h"

#include <string>
#include <vector>

// Drags from other windows and programs over the document window and their drops, and
// the ties between a drag out of one document window and its drop into another.

namespace {

// "End of a dragging operation"
constexpr int32_t DropSound = 10020;
// The autoscroll point of a drag that just came in: the first move always counts as one.
constexpr TPixelPoint NoScrollPoint { -1, -1 };

// The document whose window drags its selection out, and the step a drop into another
// document of this program recorded (with that document).
TDoc* g_dragSource = nullptr;
TDoc* g_dropTarget = nullptr;
TOperation* g_dropStep = nullptr;

bool CtrlAlone(uint8_t keys)
{
    return (keys & skCtrl) != 0 && (keys & skShift) == 0;
}

void ClearStatusText()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->ClearStatusText();
}

// What a drop of data from another window or program does: a file list is always copied
// when the source lets it be, since a move would let the source delete the files.
uint8_t DroppedDataEffect(const TDropTargetState& state, uint8_t keys)
{
    if (state.Files && (state.Allowed & deCopy) != 0)
        return deCopy;
    return DropEffectFor(keys, state.Allowed);
}

// What tells a change of the document: a change need not record a step of its own (no
// undo, or one joined to the last step), so the text's change counter is kept too.
struct TDocChangeMark
{
    explicit TDocChangeMark(const TDoc& doc)
        : UndoStamp(doc.GetUndoStamp()), ChangeCounter(doc.ChangeCounter)
    {
    }
    bool ChangedSince(const TDoc& doc) const
    {
        return doc.GetUndoStamp() != UndoStamp || doc.ChangeCounter != ChangeCounter;
    }
    int32_t UndoStamp;
    int32_t ChangeCounter;
};

// Runs the command when it is enabled; whether it changed the document.
bool RunDropCommand(const TDoc& doc, int32_t commandId)
{
    TCommandManager* manager = GetCommandManager();
    if (!manager || !manager->IsCommandEnabled(commandId))
        return false;
    const TDocChangeMark before(doc);
    manager->ExecuteCommand(commandId);
    return before.ChangedSince(doc);
}

} // namespace

uint8_t DropEffectFor(uint8_t keys, uint8_t allowed)
{
    const bool copies = CtrlAlone(keys) || (allowed & deMove) == 0;
    if (copies && (allowed & deCopy) != 0)
        return deCopy;
    return (allowed & deMove) != 0 ? deMove : deNone;
}

TTextDragSourceScope::TTextDragSourceScope(TDoc& source)
{
    g_dragSource = &source;
    g_dropTarget = nullptr;
    g_dropStep = nullptr;
}

TTextDragSourceScope::~TTextDragSourceScope()
{
    g_dragSource = nullptr;
    g_dropTarget = nullptr;
    g_dropStep = nullptr;
}

TDoc* TextDragSourceDocument()
{
    return g_dragSource;
}

void NoteDropStep(TDoc& target, int32_t stampBefore)
{
    // A paste that recorded nothing must not tie an older, unrelated step to the source.
    if (!g_dragSource || g_dragSource == &target || target.GetUndoStamp() == stampBefore)
        return;
    g_dropTarget = &target;
    g_dropStep = target.LastStep();
}

void LinkDraggedTextSteps(TDoc& source, int32_t stampBefore)
{
    if (!g_dropStep || !g_dropTarget || g_dropTarget == &source)
        return;
    TOperation* deletion = source.LastStep();
    if (!deletion || source.GetUndoStamp() == stampBefore)
        return;
    // Undo follows a link only in history order: a drop step that is no longer its
    // document's current one stays alone.
    if (!g_dropTarget->IsCurrentUndoStep(*g_dropStep))
        return;
    TOperation::LinkDragAndDrop(*deletion, *g_dropStep);
}

// --- The drop target --------------------------------------------------------------------

bool TDocFormCore::IsOwnTextDrag() const
{
    return Flag(dwSourceDragRuns) && TextDragSourceDocument() == &m_doc;
}

uint8_t TDocFormCore::OleDragEnter(const TDropInput& drop)
{
    DragScroll.Point = NoScrollPoint;
    m_dropTarget = {};
    m_dropTarget.Allowed = drop.Allowed;
    DropFacts = {};
    if (IsOwnTextDrag()) {
        // The text comes back: the drag inside the window goes on.
        m_dropTarget.Accept = true;
        OwnTextDragOver(drop);
        return DropEffectFor(drop.Keys, drop.Allowed);
    }
    if (!GetOptions().Edit.Has(TEditOptions::efDragAndDrop) || !drop.Data)
        return deNone;
    {
        TClipboardManager& clipboard = GetClipboardManager();
        const TDropDataBinding bound(clipboard, *drop.Data);
        clipboard.Open(0);
        m_dropTarget.Clip = clipboard.HasFormat(ClipLibClipFormat);
        m_dropTarget.Files = clipboard.HasFormat(CF_HDROP);
        m_dropTarget.Accept =
            (clipboard.CanPaste() || m_dropTarget.Files || m_dropTarget.Clip) &&
            (drop.Allowed & (deCopy | deMove)) != 0;
        clipboard.Close();
    }
    if (!m_dropTarget.Accept)
        return deNone;
    {
        const TMutedSounds muted;
        m_doc.ActivateWindow();
    }
    if (m_doc.DocForm)
        m_doc.DocForm->HideCaret();
    SetFlag(dwPendingDrag, true);
    SetFlag(dwOleDragIn, true);
    SetFlag(dwDragFeedback, false);
    Click.DownScreenPoint = drop.ScreenPoint;
    if (!Flag(dwDropCaretShown)) {
        SetFlag(dwDropCaretShown, true);
        InvalidateDropCaret();
    }
    const uint8_t effect = DroppedDataEffect(m_dropTarget, drop.Keys);
    DropFacts.OwnData = TextDragSourceDocument() != nullptr;
    DropFacts.CopyEffect = effect == deCopy;
    DropFacts.FromClipLibrary = m_dropTarget.Clip;
    return effect;
}

uint8_t TDocFormCore::OleDragOver(const TDropInput& drop)
{
    if (IsOwnTextDrag()) {
        OwnTextDragOver(drop);
        return DropEffectFor(drop.Keys, drop.Allowed);
    }
    if (!m_dropTarget.Accept)
        return deNone;
    const uint8_t effect = DroppedDataEffect(m_dropTarget, drop.Keys);
    DropFacts.CopyEffect = effect == deCopy;
    // The drag moves the drop caret as the held button would; a pointer that stays where
    // it was keeps the autoscroll's delay running.
    const TPixelPoint scrollPoint = DragScroll.Point;
    const int64_t scrollStart = DragScroll.Start;
    TMouseInput mouse;
    mouse.Point = drop.Point;
    mouse.ScreenPoint = drop.ScreenPoint;
    mouse.Keys = drop.Keys;
    mouse.LeftButton = true;
    mouse.Tick = drop.Tick;
    WMMouseMove(mouse);
    if (DragScroll.Point == scrollPoint)
        DragScroll.Start = scrollStart;
    return effect;
}

void TDocFormCore::OleDragLeave()
{
    if (IsOwnTextDrag()) {
        // Out again: the text goes to other windows, no drop caret stays here.
        InvalidateDropCaret();
        SetFlag(dwDropCaretShown, false);
        ClearStatusText();
        return;
    }
    m_dropTarget = {};
    DropFacts = {};
    if (m_doc.DocForm) {
        m_doc.DocForm->CancelMode();
        // The drop caret stood for the caret the drag's arrival hid.
        m_doc.DocForm->ShowCaret();
    }
}

uint8_t TDocFormCore::OleDrop(const TDropInput& drop)
{
    if (IsOwnTextDrag())
        return DropOwnText(drop);
    const TDropTargetState state = m_dropTarget;
    m_dropTarget = {};
    DropFacts = {};
    if (m_doc.DocForm)
        m_doc.DocForm->CancelMode();
    if (!state.Accept || !drop.Data)
        return deNone;
    // A drop that put nothing in (refused, or a read-only document) must not let a move's
    // source delete its text.
    if (!InsertDroppedData(drop))
        return deNone;
    return DroppedDataEffect(state, drop.Keys);
}

void TDocFormCore::OwnTextDragOver(const TDropInput& drop)
{
    SetFlag(dwDragCopies, DropEffectFor(drop.Keys, drop.Allowed) == deCopy);
    MoveDropCaret(HitTestAt(drop.Point));
}

uint8_t TDocFormCore::DropOwnText(const TDropInput& drop)
{
    // Dropped where it came from: the text moves inside the document as a drag inside the
    // window moves it, and the drag answers that nothing was taken, so the source deletes
    // nothing more.
    OwnTextDragOver(drop);
    CommitTextDrag(nullptr);
    InvalidateDropCaret();
    SetFlag(dwDropCaretShown, false);
    m_dropTarget = {};
    return deNone;
}

bool TDocFormCore::InsertDroppedData(const TDropInput& drop)
{
    TClipboardManager& clipboard = GetClipboardManager();
    const TDropDataBinding bound(clipboard, *drop.Data);
    clipboard.Open(0);
    const ClipboardContentKind kind = clipboard.ContentKind();
    const bool clip = clipboard.HasFormat(ClipLibClipFormat);
    clipboard.Close();
    {
        // The drag feedback put the caret at the drop position; the view stays.
        const TPushedFlags noScroll(m_doc, { dfNoCaretScroll });
        m_doc.SetCursor(m_doc.Caret, TDoc::scRemoveSelection);
    }
    bool inserted = false;
    {
        const TMutedSounds muted;
        const TCommandTargetScope target(&m_doc);
        // Files go their own way, so that Ctrl can make links of them.
        if (kind == ckFiles)
            inserted = InsertDroppedFiles(drop);
        else if (kind != ckNothing)
            inserted = PasteDroppedData();
        else if (clip)
            inserted = RunDropCommand(m_doc, cmInsertClip);
    }
    PlayEventSound(DropSound);
    return inserted;
}

bool TDocFormCore::PasteDroppedData()
{
    TCommandManager* manager = GetCommandManager();
    if (!manager)
        return false;
    // Whether Paste may run is read from the drop now and from the clipboard again after it.
    manager->Flags |= TCommandManager::cfClipboardChanged;
    const TScopeGuard readClipboardAgain(
        [manager] { manager->Flags |= TCommandManager::cfClipboardChanged; });
    const TRaisedBits<uint8_t> dragAndDrop(manager->StateFlags, TCommandManager::csDragAndDrop);
    const int32_t stamp = m_doc.GetUndoStamp();
    const bool pasted = RunDropCommand(m_doc, cmEditPaste);
    NoteDropStep(m_doc, stamp);
    return pasted;
}

bool TDocFormCore::InsertDroppedFiles(const TDropInput& drop)
{
    TClipboardManager& clipboard = GetClipboardManager();
    clipboard.Open(0);
    const std::optional<std::vector<std::string>> names = clipboard.GetFileNames();
    clipboard.Close();
    if (!names)
        return false;
    const auto mode = (drop.Keys & skCtrl) != 0 ? TDocDispatcher::TDropMode::InsertHyperlinks
                                                : TDocDispatcher::TDropMode::Insert;
    const TDocChangeMark before(m_doc);
    GetDocDispatcher().HandleDroppedFiles(*names, mode);
    return before.ChangedSince(m_doc);
}
