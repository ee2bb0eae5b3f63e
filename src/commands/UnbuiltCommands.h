#pragma once

#include <cstdint>
#include <span>

// The commands that the menus, the toolbars and the hot keys offer before the program can
// run them: their dialogs, windows or engines come with later work, which takes each one
// out of the table as it makes it work. A listed command is greyed with the reason
// drNotAvailableYet, its tooltip and hints say so, and its hot key answers with a message
// instead of doing nothing.
struct TUnbuiltCommand
{
    int32_t Id { 0 };
    // The command's executor runs it, but what it runs does nothing yet. Any other listed
    // command is unbuilt only while its executor does not run it: a dialog that a test or
    // a later start-up installs makes it a working command again.
    bool Placeholder { false };
};

// The table, in rising order of identifiers.
std::span<const TUnbuiltCommand> UnbuiltCommands();

// Whether the command is one of the table's and still unbuilt; executorRunsIt tells
// whether the executor of its range handles it.
bool IsUnbuiltCommand(int32_t commandId, bool executorRunsIt);
