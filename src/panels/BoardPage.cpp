#include "panels/BoardPage.h"

#include "foundation/Options.h"
#include "panels/PanelRules.h"

#include <QApplication>
#include <QWidget>

bool MayPreviewOnHover(const QWidget& control, bool blockedByHeaderFooter)
{
    THoverPreviewState state;
    state.PreviewsOn = (GetOptions().View.Flags & TViewOptions::vfControlBoardPreviews) != 0;
    state.MouseCaptured = QWidget::mouseGrabber() != nullptr;
    state.ApplicationActive = QApplication::applicationState() == Qt::ApplicationActive;
    state.ControlEnabled = control.isEnabled();
    state.BlockedByHeaderFooter = blockedByHeaderFooter;
    return MayPreviewOnHover(state);
}
