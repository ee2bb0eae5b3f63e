#include "commands/ToolsCommands.h"

bool IsToolsCommand(int32_t)
{
    return false;
}

void RunToolsCommand(TCommandManager&, TDoc*, int32_t) {}
