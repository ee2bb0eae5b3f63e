#pragma once

#include "commands/CommandExecutors.h"

#include <cstdint>

// Shows or hides the Duvave Zidu's window; checked while it shows.
inline constexpr int32_t cmDuvaveZiduWindow = 6400;

// The View commands (6000-8999): display switches, zoom, full screen and the windows
// that show program state.
// The other view commands join the Duvave Zidu window here as they are built.
class TViewCommands : public TCommandExecutor
{
public:
    bool Handles(int32_t commandId) const override;
    void Execute(TCommandManager& manager, int32_t commandId) override;
};
