#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "docwindow/DocFormCore.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/MainFormServices.h"
#include "model/Notes.h"

// The left button's release (links followed, drags and resizes committed, the colouring
// tools applied) and the right button: its tools, and the way to the context menu.

namespace {


// The zoom tool's key flags: Ctrl steps by 10, Shift by 100.
constexpr int32_t ZoomCtrlFlag = 8;
constexpr int32_t ZoomShiftFlag = 4;

// The gestures after which a colouring tool applies to the new selection.
constexpr uint32_t SelectingGestures = dwSelecting | dwBlockSelecting;

// A NOTEREF field leads to the note reference its bookmark holds: the jump can be
// retraced, and the reference shows in the middle of the window.
void GoToNoteReference(TDoc& doc, TField& field)
{
    TField* target = FindNoteRefTarget(field, doc);
    if (!target)
        return;
    doc.PushNavigationPoint(&field);
    const TTextRange range = doc.GetFieldRange(target);
    doc.SetCursorPos(range.Start.Paragraph, range.Start.Offset, 0, TDoc::scRemoveSelection);
    doc.ScrollCaretIntoView(TDoc::svCentre);
}

} // namespace

void TDocFormCore::ZoomAtPointer(const TMouseInput& mouse, bool zoomIn)
{
    int32_t keyFlags = 0;
    if ((mouse.Keys & skCtrl) != 0)
        keyFlags |= ZoomCtrlFlag;
    if ((mouse.Keys & skShift) != 0)
        keyFlags |= ZoomShiftFlag;
    ZoomAtPoint(mouse.Point.X, mouse.Point.Y, zoomIn, keyFlags);
}

// --- The left button's release ------------------------------------------------------------

void TDocFormCore::WMLButtonUp(const TMouseInput& mouse)
{
    if (!ButtonPrologue(mouse))
        return;
    TDocHitInfo hit = HitTestAt(mouse.Point);
    if (FollowLinkAtRelease(hit, mouse))
        hit = HitTestAt(mouse.Point);
    // The click on the selection never became a drag: it only puts the caret there.
    if (Flag(dwPlainClick))
        m_doc.ClearSelection(0);
    const uint32_t states = Flags;
    if (m_doc.IsWindowTracking() && m_doc.DocForm)
        m_doc.DocForm->CancelMode();
    CommitAtRelease(states, hit, mouse);
    ApplyToolAtRelease(states);
    // The click's own states end with it, whether or not a mode was tracked.
    SetFlag(dwPlainClick, false);
    SetFlag(dwLinkClickPending, false);

    m_doc.AdjustAnchorToSelection();
    if (m_doc.IsSpotlightOn() && GetOptions().View.SpotlightHas(TViewOptions::soCentred)) {
        m_doc.SpotlightTick = mouse.Tick;
        m_doc.SetFlag(dfSpotlightScrollPending, true);
    }
}

bool TDocFormCore::FollowLinkAtRelease(const TDocHitInfo& hit, const TMouseInput& mouse)
{
    TField* link = LinkFieldAt(hit);
    if (!link || !Flag(dwLinkClickPending) || mouse.Point != Click.LinkPoint)
        return false;
    const bool ctrl = (mouse.Keys & skCtrl) != 0;
    if (!ctrl && GetOptions().Edit.Has(TEditOptions::efCtrlClickFollowsLinks))
        return false;
    if (m_doc.IsWindowTracking() && m_doc.DocForm)
        m_doc.DocForm->CancelMode();
    if (link->TypeCode == ftHyperlink)
        m_doc.FollowHyperlink(link);
    else if (link->TypeCode == ftPageRef)
        m_doc.GoToBookmark(ParsePageRefInstruction(link->Instruction).Bookmark, false, link);
    else
        GoToNoteReference(m_doc, *link);
    return true;
}

void TDocFormCore::CommitAtRelease(uint32_t states, const TDocHitInfo& hit,
                                   const TMouseInput& mouse)
{
    // Cancelling the mode cleared the states the commits read: they see the release's.
    const uint32_t afterCancel = Flags;
    Flags = states;
    const TScopeGuard restore([this, afterCancel] { Flags = afterCancel; });
    if ((states & dwPendingDrag) != 0) {
        const bool onText = hit.CaretPos.Paragraph != NoParagraph;
        CommitTextDrag(onText ? &hit.CharPos : nullptr);
    }
    if ((states & dwResizingObject) != 0)
        CommitObjectResize();
    if ((states & dwDraggingTable) != 0)
        CommitTableDrag((mouse.Keys & skShift) != 0, (mouse.Keys & skCtrl) != 0);
}

void TDocFormCore::ApplyToolAtRelease(uint32_t states)
{
    if ((states & SelectingGestures) == 0)
        return;
    const uint8_t tool = CurrentMouseTool();
    TCommandManager* commands = GetCommandManager();
    if (!commands || (tool != mtFormatBrush && tool != mtHighlight && tool != mtFontColor))
        return;
    ApplyMouseToolToSelection(*commands, m_doc);
    // The coloured text shows as it now looks, not selected.
    if (tool != mtFormatBrush) {
        const TTextPosition caret = m_doc.Caret;
        m_doc.SetCursorPos(caret.Paragraph, caret.Offset, caret.Line, TDoc::scRemoveSelection);
    }
}

// --- The right button --------------------------------------------------------------------

bool TDocFormCore::WMRButtonDown(const TMouseInput& mouse)
{
    if (!ButtonPrologue(mouse))
        return false;
    m_doc.CheckTrackedWord(true);
    ButtonDownPreliminaries();
    const TButtonDownHold held(m_doc);
    const uint8_t tool = CurrentMouseTool();
    if (tool == mtMagnifier) {
        ZoomAtPointer(mouse, false);
        return false;
    }
    if (tool == mtFormatPicker) {
        ExecuteCommand(cmFirstMouseMode + mtNormal);
        return false;
    }
    if (tool == mtEasyHand && m_doc.PrintPreview != 0) {
        StartHandPan(mouse.Point.X, mouse.Point.Y);
        m_host.CaptureMouse();
        return false;
    }
    if (m_doc.DocForm)
        m_doc.DocForm->CancelMode();
    const bool keepsTool =
        tool == mtNormal || tool == mtFormatBrush || tool == mtHighlight || tool == mtFontColor;
    if (!keepsTool)
        ExecuteCommand(cmFirstMouseMode + mtNormal);
    m_host.TakeFocus();
    return true;
}

void TDocFormCore::WMRButtonUp(const TMouseInput& mouse)
{
    if (!ButtonPrologue(mouse))
        return;
    if (m_doc.IsWindowTracking() && m_doc.DocForm)
        m_doc.DocForm->CancelMode();
}

void TDocFormCore::WMRButtonDblClk(const TMouseInput& mouse)
{
    if (!ButtonPrologue(mouse))
        return;
    if (CurrentMouseTool() == mtMagnifier)
        ZoomAtPointer(mouse, false);
}
