#include "platform/CurrentScreen.h"

#include "platform/Application.h"

#include <optional>

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr TScreenRect ScreenWithoutGui { 0, 0, 1024, 768 };

std::optional<TScreenRect> g_currentScreen;

std::optional<TScreenRect> PrimaryScreen()
{
    if (!HasUserInterface())
        return std::nullopt;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const QRect geometry = screen->geometry();
    return TScreenRect { geometry.x(), geometry.y(), geometry.width(), geometry.height() };
}

} // namespace

TScreenRect CurrentScreen()
{
    // Asked again until a GUI answers: a query made before the application object
    // exists must not fix the screen for good.
    if (!g_currentScreen)
        g_currentScreen = PrimaryScreen();
    return g_currentScreen.value_or(ScreenWithoutGui);
}

void SetCurrentScreen(const TScreenRect& screen)
{
    g_currentScreen = screen;
}
