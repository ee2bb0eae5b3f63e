#pragma once

#include <cstdint>

class TCommandManager;

// Runs the commands of one identifier range once the command manager found them enabled.
// Each range's executor is registered with the manager when it is built.
class TCommandExecutor
{
public:
    virtual ~TCommandExecutor() = default;

    // Whether the executor runs this command; one it does not is disabled, with the
    // reason UnhandledReason gives (a DisabledReasons code; none by default).
    virtual bool Handles(int32_t commandId) const = 0;
    virtual uint8_t UnhandledReason(int32_t /*commandId*/) const;
    virtual void Execute(TCommandManager& manager, int32_t commandId) = 0;
};
