#include "controls/WorkArea.h"

#include "model/MainFormServices.h"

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
    return mainForm && mainForm->windowHandle() ? mainForm->screen()
                                                : QGuiApplication::primaryScreen();
}

QRect GetWorkArea()
{
    const QScreen* screen = MainFormScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void AdjustForAutoHideTaskbar(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {}

int32_t GetThemedPaddedBorder()
{
    return 0;
}
