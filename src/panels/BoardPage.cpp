/*
 * Helpers that Control Board pages share: a hover-preview check that fills a state from the
 * options, mouse grab, application state and control, then applies the shared rules; and a step
 * that gives a page's control the toolbar background colour.
 */
#include "panels/BoardPage.h"

#include "commandbars/ToolbarMetrics.h"
#include "foundation/Options.h"
#include "panels/PanelRules.h"
#include "platform/ColorRef.h"

#include <QApplication>
#include <QPalette>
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

bool TakePanelColor(QWidget& control)
{
    const QColor color = ColorRefToQColor(ToolbarBackColor());
    // A control that already has the colour keeps its palette untouched, so the caller learns from
    // the false that no repaint is needed.
    if (control.palette().color(QPalette::Base) == color)
        return false;
    QPalette colors = control.palette();
    colors.setColor(QPalette::Base, color);
    control.setPalette(colors);
    return true;
}
