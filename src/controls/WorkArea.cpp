/*
 * Finds the screen area that windows and pop-ups are placed against. It starts from the main
 * window's screen and falls back to the primary screen while the main window is missing. The two
 * hooks at the end change nothing on this platform.
 */
#include "controls/WorkArea.h"

#include "model/MainFormServices.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QWidget* MainFormWidget()
{
    // The main window is the widget that offers the engine its services.
    return dynamic_cast<QWidget*>(GetMainForm());
}

QScreen* MainFormScreen()
{
    const QWidget* mainForm = MainFormWidget();
    // Without a native window handle the main window is not taken to be on any screen, and the
    // primary screen stands in.
    return mainForm && mainForm->windowHandle() ? mainForm->screen()
                                                : QGuiApplication::primaryScreen();
}

QRect GetWorkArea()
{
    const QScreen* screen = MainFormScreen();
    return screen ? screen->availableGeometry() : QRect();
}

TScreenPlace ScreenPlaceAt(const QPoint& point, const QWidget& near)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = near.screen();
    if (!screen) {
        const QRect work = GetWorkArea();
        // With no screen at all, the work area's height stands for the screen height and the
        // pixels per inch keep their default of 96.
        return { work, work.height() };
    }
    return { screen->availableGeometry(), screen->geometry().height(),
             std::max(1, qRound(screen->logicalDotsPerInchY())) };
}

void AdjustForAutoHideTaskbar(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {}

int32_t GetThemedPaddedBorder()
{
    return 0;
}
