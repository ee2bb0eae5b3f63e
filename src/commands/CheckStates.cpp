#include "commands/CommandManager.h"

uint8_t TCommandManager::GetCommandCheckState(int32_t /*commandId*/)
{
    return csUnchecked;
}
