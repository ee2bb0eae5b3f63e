/*
 * Keeps the main window's parts in one global pointer, set through SetMainWindowParts; readers get
 * nullptr while none is set.
 */
#include "commandbars/MainWindowParts.h"

namespace {

TMainWindowParts* g_mainWindowParts = nullptr;

} // namespace

TMainWindowParts* GetMainWindowParts()
{
    return g_mainWindowParts;
}

void SetMainWindowParts(TMainWindowParts* parts)
{
    g_mainWindowParts = parts;
}

QWidget* MainWindowOwner()
{
    return g_mainWindowParts ? &g_mainWindowParts->Owner() : nullptr;
}
