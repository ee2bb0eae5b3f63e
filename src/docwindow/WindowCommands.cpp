/*
 * Carries out the Window commands on a Qt MDI area. Handles accepts the command ids, and Execute
 * sends each to Qt calls on the area, to the document dispatcher's side-by-side state, or to the
 * private helpers. Minimize All and its undo share a mark on each window:
 * MarkMinimizedByMinimizeAll records the window's state before minimizing, and
 * StateBeforeMinimizeAll reads it back. SubWindowState and SetSubWindowState convert between a
 * sub-window and the numeric state used by those marks and by the window-state command offsets.
 */
#include "docwindow/WindowCommands.h"

#include "commands/WindowCommandIds.h"
#include "dialogs/DocumentListDialog.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocForm.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <algorithm>
#include <array>

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

constexpr int32_t ActivateWindowHelpTopic = 35000;

void RequestMainFormUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

} // namespace

// Minimized is tested first, so a window that is both minimized and maximized reports minimized.
int32_t SubWindowState(const QMdiSubWindow& window)
{
    if (window.isMinimized())
        return wsMinimized;
    return window.isMaximized() ? wsMaximized : wsNormal;
}

void SetSubWindowState(QMdiSubWindow& window, int32_t state)
{
    // Any value other than minimized or maximized, out-of-range values included, shows the window
    // normally.
    switch (state) {
    case wsMinimized:
        window.showMinimized();
        break;
    case wsMaximized:
        window.showMaximized();
        break;
    default:
        window.showNormal();
        break;
    }
}

bool TWindowCommands::Handles(int32_t commandId) const
{
    switch (commandId) {
    case cmCascade:
    case cmTileHorizontal:
    case cmTileVertical:
    case cmMinimizeAll:
    case cmRestoreMinimized:
    case cmActivateDocument:
    case cmSideBySide:
    case cmSideBySideSyncScroll:
    case cmSideBySideLeftRight:
    case cmSideBySideAboveBelow:
    case cmRestoreSideBySide:
    case cmSwapSideBySide:
    case cmCloseSideBySide:
        return true;
    default:
        // The two id ranges hold one command per window number and one per window state.
        return (commandId >= cmFirstWindowByNumber && commandId <= cmLastWindowByNumber) ||
               (commandId >= cmFirstWindowState && commandId <= cmLastWindowState);
    }
}

void TWindowCommands::Execute(TCommandManager& /*manager*/, int32_t commandId)
{
    if (commandId == cmCascade) {
        m_area.cascadeSubWindows();
    } else if (commandId == cmTileHorizontal || commandId == cmTileVertical) {
        Tile(commandId == cmTileHorizontal);
    } else if (commandId == cmMinimizeAll) {
        MinimizeAllDocumentWindows();
    } else if (commandId == cmRestoreMinimized) {
        RestoreMinimizedDocumentWindows();
    } else if (commandId == cmActivateDocument) {
        // A null result from the chooser does nothing.
        if (TDoc* chosen =
                ChooseDocumentWindow("Activate Window", nullptr, ActivateWindowHelpTopic))
            chosen->ActivateWindow();
    } else if (commandId == cmSideBySide || commandId == cmCloseSideBySide) {
        // One call serves both commands: it ends the arrangement when side by side is already on,
        // and otherwise starts it.
        ViewSideBySide();
    } else if (commandId == cmSideBySideSyncScroll) {
        GetDocDispatcher().ToggleSideBySideSyncScroll();
    } else if (commandId == cmSideBySideLeftRight || commandId == cmSideBySideAboveBelow) {
        // The orientation flag in the internal options is changed first, then the shown pair is
        // arranged again.
        uint32_t& flags = GetOptions().Internal.Flags;
        if (commandId == cmSideBySideLeftRight)
            flags &= ~uint32_t { TInternalOptions::ifSideBySideVertical };
        else
            flags |= TInternalOptions::ifSideBySideVertical;
        RearrangeSideBySide();
    } else if (commandId == cmRestoreSideBySide) {
        RearrangeSideBySide();
    } else if (commandId == cmSwapSideBySide) {
        GetDocDispatcher().SwapSideBySide();
    } else if (commandId >= cmFirstWindowByNumber && commandId <= cmLastWindowByNumber) {
        const auto& documents = GetDocDispatcher().Documents;
        // The id's offset from cmFirstWindowByNumber indexes the dispatcher's document list. An
        // index past its end, or an empty slot, is ignored.
        const auto index = static_cast<size_t>(commandId - cmFirstWindowByNumber);
        if (index >= documents.size() || !documents[index])
            return;
        TDocForm* form = DocumentWindowOf(m_area, *documents[index]);
        if (QMdiSubWindow* window = form ? form->SubWindow() : nullptr) {
            // A minimized window is brought back to normal before it is made active.
            if (window->isMinimized())
                window->showNormal();
            m_area.setActiveSubWindow(window);
        }
    } else if (commandId >= cmFirstWindowState && commandId <= cmLastWindowState) {
        if (QMdiSubWindow* window = m_area.activeSubWindow())
            SetSubWindowState(*window, commandId - cmFirstWindowState);
    }
}

void TWindowCommands::ViewSideBySide()
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    // While side by side is on, arranging with two nulls ends it.
    if (dispatcher.Has(TDocDispatcher::ddSideBySide)) {
        dispatcher.ArrangeSideBySide(nullptr, nullptr);
        return;
    }
    TDoc* target = GetCommandTargetDocument();
    const auto& documents = dispatcher.Documents;
    // Pairing needs a command target and at least one other open document.
    if (!target || documents.size() < 2)
        return;
    TDoc* other = nullptr;
    // With exactly two documents the other one is taken without asking. With more, the user picks
    // one, and picking the target itself does nothing.
    if (documents.size() == 2)
        other = documents[0].get() == target ? documents[1].get() : documents[0].get();
    else
        other = ChooseDocumentWindow("View Side by Side With ...", target, 0);
    if (other && other != target)
        dispatcher.ArrangeSideBySide(target, other);
}

void TWindowCommands::RearrangeSideBySide()
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    // The pair is copied first, and it is arranged again only while the mode is on and both slots
    // are set.
    const std::array<TDoc*, 2> pair = dispatcher.SideBySideDocs;
    if (dispatcher.Has(TDocDispatcher::ddSideBySide) && pair[0] && pair[1])
        dispatcher.ArrangeSideBySide(pair[0], pair[1]);
}

void TWindowCommands::Tile(bool horizontal)
{
    // Windows' tiling: every window that is not minimized gets an equal band of the area,
    // one below the other (horizontal) or side by side (vertical). Qt's own tiling is a
    // grid, which neither command asks for.
    std::vector<QMdiSubWindow*> windows;
    // Hidden and minimized windows keep their place and get no band.
    for (QMdiSubWindow* window : m_area.subWindowList(QMdiArea::StackingOrder)) {
        if (window->isVisible() && !window->isMinimized())
            windows.push_back(window);
    }
    if (windows.empty())
        return;
    // StackingOrder lists the topmost window last, so reversing the list gives it the first band.
    std::reverse(windows.begin(), windows.end()); // the active window first
    const QRect room = m_area.viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows[static_cast<size_t>(i)];
        // A maximized window is made normal first so that the band geometry takes effect.
        if (window->isMaximized())
            window->showNormal();
        QRect band;
        if (horizontal) {
            // Bands are integer shares of the full size, so they fill the area exactly and differ
            // by at most one pixel: 3 windows in 100 pixels get 33, 33 and 34.
            const int top = room.height() * i / count;
            const int bottom = room.height() * (i + 1) / count;
            band = QRect(room.left(), room.top() + top, room.width(), bottom - top);
        } else {
            const int left = room.width() * i / count;
            const int right = room.width() * (i + 1) / count;
            band = QRect(room.left() + left, room.top(), right - left, room.height());
        }
        window->setGeometry(band);
    }
}

void TWindowCommands::MinimizeAllDocumentWindows()
{
    // A window the user minimized by hand is not Minimize All's to restore.
    std::vector<QMdiSubWindow*> collected;
    // Each window's state is marked in a first loop and the windows are minimized in a second, so
    // every state is recorded before any window changes.
    for (QMdiSubWindow* window : m_area.subWindowList(QMdiArea::CreationOrder)) {
        if (window->isMinimized())
            continue;
        MarkMinimizedByMinimizeAll(*window, SubWindowState(*window));
        collected.push_back(window);
    }
    for (QMdiSubWindow* window : collected)
        window->showMinimized();
    if (!collected.empty())
        RequestMainFormUpdate();
}

void TWindowCommands::RestoreMinimizedDocumentWindows()
{
    bool restored = false;
    for (QMdiSubWindow* window : m_area.subWindowList(QMdiArea::CreationOrder)) {
        // The mark is read and cleared on every window, so a second Restore finds nothing to do;
        // windows without a mark are left as they are.
        const std::optional<int32_t> stateBefore = StateBeforeMinimizeAll(*window);
        ClearMinimizeAllMark(*window);
        if (!stateBefore)
            continue;
        SetSubWindowState(*window, *stateBefore);
        restored = true;
    }
    // The main form's UI is refreshed only when some window was restored.
    if (restored)
        RequestMainFormUpdate();
}
