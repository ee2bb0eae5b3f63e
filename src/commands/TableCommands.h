#pragma once

#include "commands/CommandExecutors.h"

#include <cstdint>

// The table commands of the Objects range (15000-17999) on the command-target document:
// inserting rows, columns and cells, merging and splitting cells, splitting the table,
// deleting cells, rows or the table, distributing rows and columns, turning the table
// into text; and the searches for fragments formatted like the selection. Commands of the
// range that are not built yet are not handled, so they stay disabled.
class TTableCommands : public TCommandExecutor
{
public:
    bool Handles(int32_t commandId) const override;
    void Execute(TCommandManager& manager, int32_t commandId) override;
};
