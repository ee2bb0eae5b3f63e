#include "platform/SystemColors.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr int32_t Black = 0x000000;
constexpr int32_t White = 0xFFFFFF;

int32_t ToColorRef(const QColor& color)
{
    return color.red() | color.green() << 8 | color.blue() << 16;
}

} // namespace

int32_t GetSystemColor(int32_t index)
{
    // Programs without a GUI (tests, the command-line tools) paint on white paper.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return index == scWindow ? White : Black;
    const QPalette palette = QGuiApplication::palette();
    return ToColorRef(palette.color(index == scWindow ? QPalette::Base : QPalette::Text));
}
