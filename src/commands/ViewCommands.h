#pragma once

#include "commands/CommandExecutors.h"
#include "foundation/CommandNumbers.h"

#include <cstdint>

// The View commands (6000-8999): display switches, toolbars and Document Bar, zoom,
// the Control Board, full screen, header and footer editing, view modes, white space
// and the Spotlight. Most change the options record; the main window applies them at
// its refresh, which every command here asks for at once.
class TViewCommands : public TCommandExecutor
{
public:
    bool Handles(int32_t commandId) const override;
    void Execute(TCommandManager& manager, int32_t commandId) override;
};
