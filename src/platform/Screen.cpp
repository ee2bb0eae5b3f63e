#include "platform/Screen.h"

#include "platform/Application.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int32_t DefaultPixelsPerInch = 96;

} // namespace

int32_t ScreenPixelsPerInch()
{
    if (!HasUserInterface())
        return DefaultPixelsPerInch;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return DefaultPixelsPerInch;
    const auto dpi = static_cast<int32_t>(std::lround(screen->logicalDotsPerInchY()));
    return dpi > 0 ? dpi : DefaultPixelsPerInch;
}
