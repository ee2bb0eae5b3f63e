#include "commands/InsertCommands.h"

bool IsInsertCommand(int32_t)
{
    return false;
}

void RunInsertCommand(TCommandManager&, TDoc&, int32_t) {}
