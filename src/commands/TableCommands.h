#pragma once

#include "commands/CommandExecutors.h"

#include <cstdint>

// The executor of the Objects range (15000-17999) on the command-target document:
// pictures and horizontal lines, templates, the Format Brush, columns, section breaks and
// the Sections page, page numbering, tables and the formatting search (the families are
// in commands/ObjectCommands.h). A command whose dialog or page is not there is not
// handled, so it stays disabled.
class TTableCommands : public TCommandExecutor
{
public:
    bool Handles(int32_t commandId) const override;
    void Execute(TCommandManager& manager, int32_t commandId) override;
};
