#include "commands/CommandManager.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocFormCore.h"
#include "docwindow/DocFormMouseCursor.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "io/Encryption.h"
#include "layout/Box.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/UndoNames.h"
#include "services/SoundManager.h"

#include <cstdlib>

// The pointer moves over the document window: the selection, drag or tool that the held
// button moves, and the cursor the point shows.

namespace {

// How far the pointer may stray from a click (pixels in x or y) and still be the click.
constexpr int32_t ClickSlack = 1;
// How far beyond the client area a text drag stays inside the window (pixels before the
// user-interface scaling).
constexpr int32_t TextDragMargin = 2;

bool MovedBeyondSlack(TPixelPoint point, TPixelPoint from)
{
    return std::abs(point.X - from.X) > ClickSlack || std::abs(point.Y - from.Y) > ClickSlack;
}

bool Ctrl(const TMouseInput& mouse)
{
    return (mouse.Keys & skCtrl) != 0;
}

// A position of the story being edited lies under the point.
bool EditedTextPosition(const TDoc& doc, const TDocHitInfo& hit)
{
    const int32_t paragraph = hit.CaretPos.Paragraph;
    return hit.CaretPos.Page >= 0 && paragraph >= 0 && paragraph < doc.ParCount() &&
           !doc.IsOutsideEditedStory(paragraph);
}

bool ItalicAt(TDoc& doc, const TTextPosition& position)
{
    TCharFormat format;
    doc.GetCharFormatAt(position, format);
    return format[TCharAttr::Italic] > 0;
}

} // namespace

std::string_view TDocFormCore::WMMouseMove(const TMouseInput& mouse)
{
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(mouse.Point.X + mouse.Point.Y));
    TMouseCursorState state;
    const TMainFormServices* mainForm = GetMainForm();
    if (mainForm && mainForm->IsCustomizingToolbars()) {
        state.CustomisingToolbars = true;
        state.MouseCaptured = (Flags & DocFormTrackingStates) != 0;
        return MouseMoveCursor({}, state);
    }
    // A drag to other programs runs its own loop; its moves are not the window's.
    if (!IsUsable() || Flag(dwSourceDragRuns))
        return {};
    state.Tool = CurrentMouseTool();
    // The view follows the middle button's pointer by its own timer: only the cursor here.
    if (Flag(dwMiddleAutoscroll)) {
        state.Flags = Flags;
        state.Wheel = AutoscrollDirection(mouse.Point);
        return MouseMoveCursor({}, state);
    }
    if (state.Tool == mtEasyHand)
        HandPanMove(mouse.Point.X, mouse.Point.Y);
    if (state.Tool == mtEasyHand || state.Tool == mtMagnifier) {
        state.Flags = Flags;
        return MouseMoveCursor({}, state);
    }

    TDocHitInfo hit = HitTestAt(mouse.Point);
    const bool textPosition = EditedTextPosition(m_doc, hit);
    constexpr uint32_t drags = dwPendingDrag | dwResizingObject | dwDraggingTable;
    if (InTableZone(hit) && (Flags & DocFormTableZoneBlockers) == 0) {
        // The cursor of the zone; nothing moves.
    } else if (textPosition || (Flags & drags) != 0) {
        CountMoveAfterClick(mouse);
        FollowPointer(mouse, hit);
    } else if ((Flags & DocFormTrackingStates) != 0) {
        CheckDragAutoscroll(mouse.Point, Ctrl(mouse));
    }
    UpdateHoverTable(hit);

    state.Flags = Flags;
    state.SelectionUnit = WordExtension.Unit;
    state.InEditedStory = textPosition;
    state.Italic = textPosition && ItalicAt(m_doc, hit.CaretPos);
    state.HasSelection = m_doc.HasSelection();
    state.CtrlDown = Ctrl(mouse);
    state.CtrlClickFollowsLinks = GetOptions().Edit.Has(TEditOptions::efCtrlClickFollowsLinks);
    state.InHeaderFooterArea = InHeaderFooterArea(hit.HitBox);
    state.EditingHeaderFooter = m_doc.EditedHeaderFooter != nullptr;
    state.SpotlightView = m_doc.IsSpotlightOn();
    state.WhiteSpaceHidden = GetOptions().View.Has(TViewOptions::vfHideWhiteSpace);
    return MouseMoveCursor(hit, state);
}

void TDocFormCore::CountMoveAfterClick(const TMouseInput& mouse)
{
    if (Flag(dwPlainClick) && MovedBeyondSlack(mouse.ScreenPoint, Click.DownScreenPoint))
        SetFlag(dwPlainClick, false);
    if (!Click.LastDoubleClick)
        return;
    // A double click stays ready for the triple click only for a few moves.
    if (--Click.MovesBeforeForget <= 0) {
        Click.LastDoubleClick.reset();
        Click.MovesBeforeForget = 0;
    }
}

void TDocFormCore::FollowPointer(const TMouseInput& mouse, TDocHitInfo& hit)
{
    const TPixelPoint point = mouse.Point;
    if (Flag(dwSelecting)) {
        CheckDragAutoscroll(point, Ctrl(mouse));
        ExtendHeldSelection(mouse);
    } else if (Flag(dwPendingDrag)) {
        DragSelectedText(mouse, hit);
    } else if (Flag(dwResizingObject)) {
        CheckDragAutoscroll(point, Ctrl(mouse));
        UpdateObjectResize(point.X, point.Y);
    } else if (Flag(dwDraggingTable)) {
        CheckDragAutoscroll(point, Ctrl(mouse));
        UpdateTableDragGuide(point.X, point.Y);
    } else if (Flag(dwBlockSelecting)) {
        CheckDragAutoscroll(point, Ctrl(mouse));
        if (hit.CaretPos.Page >= 0 && BlockSameTableCell(hit.CaretPos.Paragraph))
            SelectBlock({ hit.CaretPos, hit.LineX });
    }
}

// --- Dragging selected text ------------------------------------------------------------

void TDocFormCore::DragSelectedText(const TMouseInput& mouse, TDocHitInfo& hit)
{
    if (!GetOptions().Edit.Has(TEditOptions::efDragAndDrop) || m_doc.SelectionHasOnlyRowMarks())
        return;
    // The drag's own release went to the drag out of the window; a move without the
    // button after it starts nothing more.
    if (!mouse.LeftButton)
        return;
    if (!MovedBeyondSlack(mouse.ScreenPoint, Click.DownScreenPoint))
        return;
    CheckDragAutoscroll(mouse.Point, Ctrl(mouse));
    if (InsideTextDragArea(mouse)) {
        MoveDropCaret(hit);
    } else if (!Flag(dwOleDragIn)) {
        DragTextOutOfWindow();
        // Giving up the text laid the document out anew: the hit's boxes are gone.
        hit = HitTestAt(mouse.Point);
    }
}

bool TDocFormCore::InsideTextDragArea(const TMouseInput& mouse) const
{
    if (!m_doc.DocForm)
        return false;
    // The client rectangle on the screen, a little wider so that a drag along the
    // window's edge stays inside.
    const int32_t margin = ScaleToUiFont(TextDragMargin);
    const TPixelRect client = m_doc.DocForm->ClientRect().Offset(
        mouse.ScreenPoint.X - mouse.Point.X, mouse.ScreenPoint.Y - mouse.Point.Y);
    const TPixelPoint at = mouse.ScreenPoint;
    return at.X >= client.Left - margin && at.X < client.Right + margin &&
           at.Y >= client.Top - margin && at.Y < client.Bottom + margin;
}

void TDocFormCore::MoveDropCaret(const TDocHitInfo& hit)
{
    if (GetActiveDoc() != &m_doc) {
        const TMutedSounds muted;
        m_doc.ActivateWindow();
    }
    ShowDragStatus(DropFacts);
    const TTextPosition drop = EditedTextPosition(m_doc, hit) ? hit.CaretPos : m_doc.Caret;
    const bool dropCaretShown = Flag(dwDropCaretShown);
    const TTextPosition caret = m_doc.Caret;
    const bool atCaret = ComparePositions(drop, caret) == 0 && drop.Line == caret.Line;
    if (atCaret && dropCaretShown)
        return;
    const bool wholeWords = GetOptions().Edit.Has(TEditOptions::efSelWholeWords) &&
                            m_doc.IsWholeWordsSelection(*m_doc.Selection) &&
                            !m_doc.IsObjectSelected();
    const TTextPosition target = wholeWords ? SnapDropToWordEnd(drop) : drop;
    if (ComparePositions(target, caret) == 0 && target.Line == caret.Line && dropCaretShown)
        return;
    InvalidateDropCaret();
    MoveCaretTo(target);
    m_doc.ScrollCaretIntoView(TDoc::svPlain);
    // The view paints the drop caret at the document's caret while the flag is set.
    SetFlag(dwDropCaretShown, true);
    InvalidateDropCaret();
    ForgetKeyboardGoal();
}

TTextPosition TDocFormCore::SnapDropToWordEnd(const TTextPosition& drop)
{
    const TTextSpan word = m_doc.WordAt(drop);
    if (word.Length <= 0 || word.Start.Paragraph != drop.Paragraph)
        return drop;
    const int32_t start = word.Start.Offset;
    const int32_t end = start + word.Length;
    if (drop.Offset <= start || drop.Offset >= end)
        return drop;
    TTextPosition target = drop;
    target.Offset = drop.Offset - start < end - drop.Offset ? start : end;
    return target;
}

void TDocFormCore::InvalidateDropCaret()
{
    if (!Flag(dwDropCaretShown))
        return;
    const TPixelRect rect = m_doc.GetCaretRect();
    const TPixelPoint topLeft = DocToClient({ rect.Left, rect.Top });
    m_host.InvalidateClientRect(
        { topLeft.X, topLeft.Y, topLeft.X + rect.Width(), topLeft.Y + rect.Height() });
}

void TDocFormCore::DragTextOutOfWindow()
{
    SetFlag(dwAutoscrollTimer, false);
    InvalidateDropCaret();
    SetFlag(dwDropCaretShown, false);
    SetFlag(dwSourceDragRuns, true);
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->ClearStatusText();
    const TScopeGuard dragEnded([this] {
        SetFlag(dwSourceDragRuns, false);
        m_host.CaptureMouse();
    });
    // Where the text went is the target's to record: this window only learns whether it
    // moved, and then gives it up. A drop into another document of this program records
    // its step for the deletion to link to.
    const TTextDragSourceScope source(m_doc);
    if (m_host.DragTextOut() == TTextDragOutcome::Moved)
        DeleteDraggedText();
}

void TDocFormCore::DeleteDraggedText()
{
    TCommandManager* manager = GetCommandManager();
    if (!manager)
        return;
    const TCommandTargetScope target(&m_doc);
    // A deletion that records nothing must not leave its name to the next step.
    const TScopeGuard forgetName([this] { m_doc.UndoNameOverride = NoUndoNameOverride; });
    m_doc.UndoNameOverride = unDragAndDrop;
    const int32_t stamp = m_doc.GetUndoStamp();
    manager->ExecuteCommand(cmEditClear);
    LinkDraggedTextSteps(m_doc, stamp);
}
