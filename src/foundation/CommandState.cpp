#include "foundation/CommandState.h"

namespace {

TCommandState* g_installed = nullptr;

} // namespace

TCommandState& GetCommandState()
{
    // The stand-in's words start as a fresh manager's do; what code run without a manager
    // raises in them stays there, unread by anything that runs commands.
    static TCommandState standIn;
    return g_installed ? *g_installed : standIn;
}

void SetCommandState(TCommandState* state)
{
    g_installed = state;
}

void ExecuteCommand(int32_t commandId)
{
    GetCommandState().ExecuteCommand(commandId);
}
