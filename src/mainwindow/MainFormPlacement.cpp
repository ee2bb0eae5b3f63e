// The main window's place and state, kept in the settings ("Internal\MainWnd").

#include "mainwindow/MainForm.h"

#include "foundation/CommandLine.h"
#include "foundation/OptionKeys.h"
#include "foundation/OptionsHolder.h"

#include <QEvent>
#include <QResizeEvent>

namespace {

using TMainWindowPlacement = TSavedWindowState::TMainWindow;

enum : int32_t
{
    PlacementNormal = 0,
    PlacementMinimized = 1,
    PlacementMaximized = 2,
};

} // namespace

void TMainForm::ApplySavedPlacement()
{
    TMainWindowPlacement placement = GetOptionsHolder().Windows.MainWindow;
    if (placement.Width <= 0 || placement.Height <= 0) {
        const int32_t state = placement.State;
        placement = DefaultMainWindowPlacement();
        placement.State = state;
    }
    // The rectangle is the normal one whatever the state: set it in the normal state, so
    // that leaving the maximized state later gives it back.
    setWindowState(Qt::WindowNoState);
    setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
    if (placement.State == PlacementMaximized)
        setWindowState(Qt::WindowMaximized);
    m_placementApplied = true;
}

void TMainForm::RememberPlacement()
{
    // Before the saved placement is applied the window has no place of its own yet; full
    // screen is no place to come back to (the one before it stays); a run that prints
    // from the command line keeps its window minimized and out of sight.
    if (!m_placementApplied || m_fullScreen || HasCommandLineOption(clPrintTo))
        return;
    TMainWindowPlacement& placement = GetOptionsHolder().Windows.MainWindow;
    const Qt::WindowStates state = windowState();
    if (state.testFlag(Qt::WindowMinimized)) {
        // A minimized window keeps the rectangle it had before.
        placement.State = PlacementMinimized;
    } else {
        placement.State = state.testFlag(Qt::WindowMaximized) ? PlacementMaximized : PlacementNormal;
        const QRect normal = normalGeometry();
        if (normal.isValid()) {
            placement.Left = normal.x();
            placement.Top = normal.y();
            placement.Width = normal.width();
            placement.Height = normal.height();
        }
    }
    NoteSettingsChanged();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    TCommandForm::resizeEvent(event);
    RememberPlacement();
}

void TMainForm::changeEvent(QEvent* event)
{
    TCommandForm::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        RememberPlacement();
}
