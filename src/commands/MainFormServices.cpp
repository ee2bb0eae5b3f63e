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
