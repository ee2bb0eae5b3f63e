#include "commands/FieldCommands.h"

bool IsFieldCommand(int32_t)
{
    return false;
}

void RunFieldCommand(TCommandManager&, TDoc&, int32_t) {}
