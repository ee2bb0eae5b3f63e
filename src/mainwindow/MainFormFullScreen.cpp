/*
 * Switches the main window into and out of full screen. ToggleFullScreen flips m_fullScreen, then
 * EnterFullScreen or LeaveFullScreen run while the dispatcher's ddPainting flag is set. Entering
 * saves the frame's normal rectangle and state and each document sub-window's placement, and
 * leaving restores them. A View Side by Side pair is arranged again after a zero-delay timer, once
 * the frame has its new size. The FS_GUI option bits decide whether the menu bar stays visible and
 * whether the window fills the screen or only the work area.
 */
#include "commandbars/CommandBarBand.h"
#include "commands/CommandManager.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocForm.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ScopeGuard.h"
#include "mainwindow/MainForm.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/MainFormServices.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <array>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int32_t FullScreenSound = 3020;
// "FS_GUI" bits read here; the frame's refresh reads the others.
constexpr uint8_t KeepMenuBar = 0x01;
// The taskbar stays visible: the window fills the work area instead of the screen.
constexpr uint8_t KeepTaskbar = 0x80;

// The deferred rearrange checks this because either document may close before its timer fires.
bool IsOpen(const TDoc* doc)
{
    return doc && GetDocDispatcher().IndexOf(doc) >= 0;
}

// The document of a sub-window, or nullptr for a window that shows none.
const TDoc* DocumentOf(QMdiSubWindow* window)
{
    const auto* form = qobject_cast<TDocForm*>(window->widget());
    return form ? &form->Document() : nullptr;
}

// The two documents View Side by Side shows are arranged again once the frame has its
// new size.
void RearrangeSideBySideLater(QObject* context, std::array<TDoc*, 2> pair)
{
    // With zero delay the lambda runs after the events already queued, the resize included. It
    // holds the pair by value and does nothing unless both documents are still open.
    QTimer::singleShot(0, context, [pair] {
        if (IsOpen(pair[0]) && IsOpen(pair[1]))
            GetDocDispatcher().ArrangeSideBySide(pair[0], pair[1]);
    });
}

} // namespace

void TMainForm::ToggleFullScreen()
{
    PlayEventSound(FullScreenSound);
    if (m_barsBuilt)
        m_band->CollapseAll();
    // The flag is flipped before Enter/LeaveFullScreen, because ShowMenuBarForFullScreen reads it
    // there.
    m_fullScreen = !m_fullScreen;

    TDocDispatcher& dispatcher = GetDocDispatcher();
    const bool sideBySide = dispatcher.Has(TDocDispatcher::ddSideBySide);
    // The pair is copied before the switch, because EnterFullScreen calls ArrangeSideBySide with
    // nullptr.
    const std::array<TDoc*, 2> pair = dispatcher.SideBySideDocs;
    {
        dispatcher.SetFlag(TDocDispatcher::ddPainting, true);
        // The guard clears ddPainting on every way out of the block, an exception included.
        const TScopeGuard arranged(
            [&dispatcher] { dispatcher.SetFlag(TDocDispatcher::ddPainting, false); });
        if (m_fullScreen)
            EnterFullScreen(sideBySide);
        else
            LeaveFullScreen(sideBySide);
    }
    if (sideBySide)
        RearrangeSideBySideLater(this, pair);
    activateWindow();

    const TViewOptions& view = GetOptions().View;
    // In full screen without the Control Board, the Format Picker mouse tool is dropped for the
    // normal one.
    if (m_fullScreen && (view.FullScreenInterface & TViewOptions::fgControlBoard) == 0 &&
        m_mouseTool == mtFormatPicker) {
        if (TCommandManager* commands = GetCommandManager())
            commands->ExecuteCommand(cmFirstMouseMode + mtNormal);
    }
    m_barsBuilt = false;
    RequestDocBarRebuild(false);
    UpdateUI();
    InvalidateToolbarBand();
    update();
}

void TMainForm::EnterFullScreen(bool sideBySide)
{
    if (sideBySide)
        GetDocDispatcher().ArrangeSideBySide(nullptr, nullptr);
    SaveDocWindowPlacements();
    // The normal rectangle is kept, so a frame that was maximized gets back its unmaximized size,
    // and the state is kept so it can be maximized again.
    m_placementBeforeFullScreen = normalGeometry();
    m_stateBeforeFullScreen = windowState();
    ShowMenuBarForFullScreen();
    // The place is set as well as the state: without a window manager the state alone
    // moves nothing.
    const bool keepTaskbar = (GetOptions().View.FullScreenInterface & KeepTaskbar) != 0;
    if (const QScreen* shownOn = screen())
        setGeometry(keepTaskbar ? shownOn->availableGeometry() : shownOn->geometry());
    if (keepTaskbar) {
        setWindowFlag(Qt::FramelessWindowHint, true);
        showMaximized();
    } else {
        showFullScreen();
    }
    if (sideBySide)
        return;
    if (TDoc* active = GetActiveDoc(); active && active->DocForm)
        active->DocForm->Maximize();
}

void TMainForm::LeaveFullScreen(bool sideBySide)
{
    // Changing window flags hides a visible window, so showNormal follows to show it again.
    setWindowFlag(Qt::FramelessWindowHint, false);
    showNormal();
    setGeometry(m_placementBeforeFullScreen);
    if (m_stateBeforeFullScreen.testFlag(Qt::WindowMaximized))
        showMaximized();
    ShowMenuBarForFullScreen();
    RestoreDocWindowPlacements();
    if (sideBySide)
        return;
    if (TDoc* target = GetCommandTargetDocument())
        target->ActivateWindow();
}

void TMainForm::SaveDocWindowPlacements()
{
    m_docPlacementsBeforeFullScreen.clear();
    // Only sub-windows that show a document are saved.
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        if (DocumentOf(window))
            m_docPlacementsBeforeFullScreen.push_back(
                { window, window->geometry(), window->windowState() });
    }
}

void TMainForm::RestoreDocWindowPlacements()
{
    // A window maximized in full screen (one opened meanwhile too) is maximized again,
    // so that its controls go back into the menu bar.
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        if (window->isMaximized()) {
            window->showNormal();
            window->showMaximized();
        }
    }
    for (const TDocWindowPlacement& saved : m_docPlacementsBeforeFullScreen) {
        QMdiSubWindow* window = saved.Window;
        // An entry with no window is skipped.
        if (!window)
            continue;
        if (saved.State.testFlag(Qt::WindowMaximized)) {
            window->showMaximized();
            continue;
        }
        if (saved.State.testFlag(Qt::WindowMinimized)) {
            window->showMinimized();
            continue;
        }
        window->showNormal();
        window->setGeometry(saved.Geometry);
    }
    m_docPlacementsBeforeFullScreen.clear();
}

void TMainForm::ShowMenuBarForFullScreen()
{
    const bool kept = (GetOptions().View.FullScreenInterface & KeepMenuBar) != 0;
    // The menu bar is hidden only in full screen without KeepMenuBar; for example,
    // FullScreenInterface 0x81 keeps the menu bar and fills the work area.
    menuBar()->setVisible(!m_fullScreen || kept);
}
