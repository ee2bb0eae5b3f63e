/*
 * Reports the screen resolution and the desktop's screen rectangles from Qt's screens, with fixed
 * fallbacks when there is no user interface or no primary screen. Tests can replace both through
 * file-level globals: a non-empty list set by SetDesktopScreensForTesting overrides the system
 * until an empty list clears it.
 */
#include "platform/Screen.h"

#include "platform/Application.h"

#include <cmath>
#include <utility>

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int32_t DefaultPixelsPerInch = 96;
constexpr TScreenRect ScreenWithoutGui { 0, 0, 1024, 768 };

// An empty list means the system's screens are used; the test resolution counts only while it is
// above zero, and clearing the list resets it to zero.
std::vector<TScreenRect> g_testScreens;
int32_t g_testPixelsPerInch = 0;

} // namespace

int32_t ScreenPixelsPerInch()
{
    if (g_testPixelsPerInch > 0)
        return g_testPixelsPerInch;
    if (!HasUserInterface())
        return DefaultPixelsPerInch;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return DefaultPixelsPerInch;
    // The logical value is rounded, so 119.6 gives 120; a result of zero or less falls back to the
    // default.
    const auto dpi = static_cast<int32_t>(std::lround(screen->logicalDotsPerInchY()));
    return dpi > 0 ? dpi : DefaultPixelsPerInch;
}

std::vector<TScreenRect> DesktopScreens()
{
    if (!g_testScreens.empty())
        return g_testScreens;
    if (!HasUserInterface() || !QGuiApplication::primaryScreen())
        return { ScreenWithoutGui };
    const QScreen* primary = QGuiApplication::primaryScreen();
    const auto rectOf = [](const QScreen* screen) {
        const QRect geometry = screen->geometry();
        return TScreenRect { geometry.x(), geometry.y(), geometry.width(), geometry.height() };
    };
    // The primary screen comes first, then the others in Qt's order, with the primary skipped so
    // it is not listed twice.
    std::vector<TScreenRect> screens { rectOf(primary) };
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.push_back(rectOf(screen));
    }
    return screens;
}

void SetDesktopScreensForTesting(std::vector<TScreenRect> screens, int32_t pixelsPerInch)
{
    g_testScreens = std::move(screens);
    g_testPixelsPerInch = g_testScreens.empty() ? 0 : pixelsPerInch;
}
