/*
 * Shows one shared colour palette pop-up for the toolbar's colour buttons and waits for it to
 * close. PopupColorPalette gets or makes the window, fills its grid through PrepareColorPalette,
 * rewires the grid's colorSelected signal to a handler that hides the window and hands the colour
 * to the manager, places the window by the button, then runs a local QEventLoop that THideWatcher
 * quits when the window hides. The window pointer is file-level state, which IsColorPaletteShown
 * also reads.
 */
#include "commandbars/ToolbarColorPalette.h"

#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMenus.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalForm.h"
#include "model/Colors.h"
#include "model/Formats.h"

#include <algorithm>

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QScreen>

namespace {

// A QPointer turns null when the window is destroyed with its parent window, so the next
// GetPaletteWindow call makes a new window.
QPointer<TColorPalForm> PaletteWindow;

TColorPalForm& GetPaletteWindow(QWidget& button)
{
    if (!PaletteWindow) {
        // A pop-up window of its own, owned by the window of the button that first opened
        // it, so that it goes with that window while the application still runs.
        PaletteWindow = new TColorPalForm();
        // setParent resets the window flags unless they are passed, so passing the current flags
        // keeps the palette a pop-up window instead of turning it into a child widget inside the
        // button's window.
        PaletteWindow->setParent(button.window(), PaletteWindow->windowFlags());
    }
    return *PaletteWindow;
}

// Ends the wait of PopupColorPalette when the window hides.
class THideWatcher : public QObject
{
public:
    // Keeps a reference to the loop; both the loop and this watcher are locals of
    // PopupColorPalette, and the filter is removed before either is destroyed.
    explicit THideWatcher(QEventLoop& loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        // The base filter returns false, so the hide event still reaches the window after the loop
        // is told to quit.
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
};

// Places the window at the button's lower left corner. If the window would pass the bottom of the
// work area, it goes above the button: with the button's bottom at y 1000, a window 200 high and a
// work area ending at 1079, 1200 > 1080, so y becomes the button's top minus 200. x is then
// clamped to the whole screen: on a 1920-wide screen a 300-wide window lands at x 1620 at most.
// std::max keeps the upper bound of the clamp from falling below the lower one when the window is
// wider than the screen.
QPoint PalettePosition(const QWidget& button, const QWidget& window)
{
    QPoint at = button.mapToGlobal(QPoint(0, button.height()));
    const QScreen* screen = button.screen();
    if (!screen)
        return at;
    const QRect area = screen->availableGeometry();
    if (at.y() + window.height() > area.bottom() + 1)
        at.setY(button.mapToGlobal(QPoint(0, 0)).y() - window.height());
    const QRect whole = screen->geometry();
    at.setX(std::clamp(at.x(), whole.left(),
                       std::max(whole.left(), whole.right() + 1 - window.width())));
    return at;
}

} // namespace

bool IsColorPaletteShown()
{
    return PaletteWindow && PaletteWindow->isVisible();
}

void PrepareColorPalette(TColorPal& palette, int32_t command, const TToolbarManager& manager)
{
    const TColorPalette& scheme = GetColorManager().ActivePalette();
    // Highlight and cell shading offer "(None)" with a page-background sample; the other commands
    // offer "Auto" with the automatic text colour. Both use AutomaticColorValue.
    const bool none = command == cmToolbarHighlight || command == cmToolbarCellShading;
    palette.CommandId = command;
    palette.ShowSpecial1 = true;
    palette.ShowSpecial2 = false;
    palette.SpecialValue[0] = AutomaticColorValue;
    palette.SpecialCaption[0] = none ? QStringLiteral("(None)") : QStringLiteral("Auto");
    palette.SpecialSample[0] =
        static_cast<uint32_t>(scheme.Color(none ? psPageBackground : psAutoText));
    // Rebuild runs after every field is set, so the grid reflects this command's settings.
    palette.SelectedColor = static_cast<uint32_t>(manager.CurrentPaletteColor(command));
    palette.Rebuild();
}

void PopupColorPalette(QWidget& button, int32_t command, TToolbarManager& manager)
{
    TColorPalForm& window = GetPaletteWindow(button);
    TColorPal& palette = *window.ColorPal();
    PrepareColorPalette(palette, command, manager);
    window.SetOpenerControl(&button);
    // Drops the handler of the previous popup. Without this, each popup adds another lambda, and
    // one pick would also apply the colour to earlier commands.
    QObject::disconnect(&palette, &TColorPal::colorSelected, nullptr, nullptr);
    QObject::connect(&palette, &TColorPal::colorSelected, &window,
                     [&window, &palette, &manager, command] {
                         window.hide();
                         manager.PickColor(command, static_cast<int32_t>(palette.SelectedColor));
                     });
    window.move(PalettePosition(button, window));
    QEventLoop loop;
    THideWatcher watcher(loop);
    window.installEventFilter(&watcher);
    window.show();
    // If show left the window hidden, no Hide event would come and exec would never return.
    if (window.isVisible())
        loop.exec();
    // Removed before the watcher goes out of scope, so the reused window keeps no dangling filter.
    window.removeEventFilter(&watcher);
}
