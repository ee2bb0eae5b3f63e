/*
 * Looks up and replaces the registered panel services, and tells which command numbers belong to
 * the Format Palette.
 */
#include "commands/PanelServices.h"

#include "foundation/ServiceTable.h"

bool IsFormatPaletteCommand(int32_t commandId)
{
    return commandId == 15800 || (commandId >= 15811 && commandId <= 15814) || commandId == 15820 ||
           commandId == 15825 || commandId == 15830 || commandId == 15835;
}

TPanelServices& GetPanelServices()
{
    return ServiceTable<TPanelServices>();
}

void SetPanelServices(TPanelServices* services)
{
    SetServiceTable(services);
}
