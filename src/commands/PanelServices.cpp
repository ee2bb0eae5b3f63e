#include "commands/PanelServices.h"

#include "foundation/ServiceTable.h"

TPanelServices& GetPanelServices()
{
    return ServiceTable<TPanelServices>();
}

void SetPanelServices(TPanelServices* services)
{
    SetServiceTable(services);
}
