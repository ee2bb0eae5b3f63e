/*
 * Keeps the one registered main window behind free functions, which fall back to defaults while
 * none is registered.
 */
#include "model/MainFormServices.h"

#include <algorithm>
#include <iterator>

namespace {

// Stays nullptr until SetMainForm registers a window.
TMainFormServices* g_mainForm = nullptr;

} // namespace

TMainFormServices* GetMainForm()
{
    return g_mainForm;
}

void SetMainForm(TMainFormServices* mainForm)
{
    g_mainForm = mainForm;
    // The same pointer, nullptr included, is passed on as the progress display.
    SetProgress(mainForm);
}

uint8_t CurrentMouseTool()
{
    // Without a window, the normal tool is reported.
    return g_mainForm ? g_mainForm->MouseTool() : static_cast<uint8_t>(mtNormal);
}

bool IsBandControlCommand(int32_t command)
{
    return std::find(std::begin(BandControlCommands), std::end(BandControlCommands), command) !=
           std::end(BandControlCommands);
}
