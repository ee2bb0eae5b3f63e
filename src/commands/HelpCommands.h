#pragma once

#include "commands/CommandExecutors.h"

// The Help commands (100000-102999): the help pages, the program's web pages, the update
// check and the About box.
// Stand-in until the help pages, the About box and the web pages are built: no command is
// handled, and each tells why it is disabled.
class THelpCommands : public TCommandExecutor
{
public:
    bool Handles(int32_t /*commandId*/) const override { return false; }
    void Execute(TCommandManager& /*manager*/, int32_t /*commandId*/) override {}
};
