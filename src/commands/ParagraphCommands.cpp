#include "commands/ParagraphCommands.h"

// Stand-in until the paragraph commands are built: none is handled.
bool TParagraphCommands::Handles(int32_t) const
{
    return false;
}

void TParagraphCommands::Execute(TCommandManager&, int32_t) {}
