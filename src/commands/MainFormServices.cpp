/*
 * Keeps the one registered main window in a file-local pointer; CurrentMouseTool falls back to
 * mtNormal without one.
 */
#include "commands/MainFormServices.h"

namespace {

TMainFormServices* g_mainForm = nullptr;

} // namespace

TMainFormServices* GetMainForm()
{
    return g_mainForm;
}

void SetMainForm(TMainFormServices* mainForm)
{
    g_mainForm = mainForm;
}

uint8_t CurrentMouseTool()
{
    return g_mainForm ? g_mainForm->MouseTool() : static_cast<uint8_t>(mtNormal);
}
