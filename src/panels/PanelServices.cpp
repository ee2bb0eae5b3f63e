/*
 * Holds the installed panel services; without one, callers get a default-constructed table
 * instead.
 */
#include "panels/PanelServices.h"

namespace {

TPanelServices g_noPanels;
TPanelServices* g_panels = nullptr;

} // namespace

TPanelServices& GetPanelServices()
{
    return g_panels ? *g_panels : g_noPanels;
}

void SetPanelServices(TPanelServices* services)
{
    g_panels = services;
}
