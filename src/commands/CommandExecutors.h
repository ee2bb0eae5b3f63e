#pragma once

#include <cstdint>

class TCommandManager;

// Runs the commands of one identifier range once the command manager found them enabled.
// Each range's executor is registered with the manager when it is built.
class TCommandExecutor
{
public:
    virtual ~TCommandExecutor() = default;

    // Whether the executor runs this command; one it does not is disabled.
    virtual bool Handles(int32_t commandId) const = 0;
    virtual void Execute(TCommandManager& manager, int32_t commandId) = 0;
};
