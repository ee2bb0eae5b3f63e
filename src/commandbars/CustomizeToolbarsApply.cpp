/*
 * Reloads the toolbar pictures for the current button size and spacing, then asks the main form to
 * rebuild its toolbars and the Document Bar and update its UI. Painting of the toolbar band is
 * held off for the whole call. Nothing happens without a toolbar manager.
 */
#include "commandbars/CustomizeToolbarsApply.h"

#include "commandbars/CommandBarBand.h"
#include "commandbars/MainWindowParts.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarManager.h"
#include "foundation/ScopeGuard.h"
#include "model/MainFormServices.h"

#include <QPointer>

void ApplyToolbarSettings()
{
    TToolbarManager* toolbars = GetToolbarManager();
    if (!toolbars)
        return;
    // The band is painted once, when every bar stands in its new place.
    QPointer<TCommandBarBand> band;
    if (TMainWindowParts* parts = GetMainWindowParts())
        band = &parts->ToolbarBand();
    if (band)
        band->setUpdatesEnabled(false);
    // The guard runs when the function returns, after the rebuild requests. The QPointer turns it
    // into a no-op if the band was deleted in the meantime.
    const TScopeGuard repaint([&band] {
        if (!band)
            return;
        band->setUpdatesEnabled(true);
        band->update();
    });
    const TToolbarSettings& settings = toolbars->CurrentSettings();
    LoadToolbarImages(settings.CompactSpacing ? 1 : 0, settings.ButtonSize);
    if (TMainFormServices* mainForm = GetMainForm()) {
        mainForm->RequestToolbarRebuild();
        mainForm->RequestDocBarRebuild();
        mainForm->UpdateUI();
    }
}
