/*
 * Answers system colour indexes from the Qt palette while a GUI exists, else from fixed black,
 * white and grey; every answer is packed as 0x00BBGGRR.
 */
#include "platform/SystemColors.h"

#include "platform/Application.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr int32_t Black = 0x000000;
constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Grey = 0x808080;

// What a program without a GUI answers.
int32_t FallbackColor(int32_t index)
{
    switch (index) {
    case scWindow:
    case scButtonHighlight:
        return White;
    case scButtonShadow:
        return Grey;
    // scWindowText and every unknown index give black text.
    default:
        return Black;
    }
}

QPalette::ColorRole RoleOf(int32_t index)
{
    switch (index) {
    case scWindow:
        // Base is the palette's background for text-entry areas, which is what scWindow names.
        return QPalette::Base;
    case scButtonShadow:
        return QPalette::Dark;
    case scButtonHighlight:
        return QPalette::Light;
    default:
        return QPalette::Text;
    }
}

int32_t ToColorRef(const QColor& color)
{
    // For example, pure red (255, 0, 0) gives 0x0000FF, with red in the low byte.
    return color.red() | color.green() << 8 | color.blue() << 16;
}

} // namespace

int32_t GetSystemColor(int32_t index)
{
    // Programs without a GUI (tests, the command-line tools) paint on white paper.
    if (!HasUserInterface())
        return FallbackColor(index);
    return ToColorRef(QGuiApplication::palette().color(RoleOf(index)));
}
