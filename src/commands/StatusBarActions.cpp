#include "commands/StatusBarActions.h"

#include "commands/CommandManager.h"
#include "commands/VarCommandParam.h"

#include <utility>

namespace {

TWritingTargetDialogRunner& WritingTargetDialogRunner()
{
    static TWritingTargetDialogRunner runner;
    return runner;
}

} // namespace

void SetWritingTargetDialogRunner(TWritingTargetDialogRunner runner)
{
    WritingTargetDialogRunner() = std::move(runner);
}

bool TStatusBarActions::IsCommandEnabled(int32_t commandId)
{
    TCommandManager* manager = GetCommandManager();
    return manager != nullptr && manager->IsCommandEnabled(commandId);
}

void TStatusBarActions::ExecuteCommand(int32_t commandId)
{
    if (TCommandManager* manager = GetCommandManager())
        manager->ExecuteCommand(commandId);
}

void TStatusBarActions::ExecuteVarCommand(int32_t commandId, const TVarCommand_Param& param)
{
    if (TCommandManager* manager = GetCommandManager())
        manager->ExecuteVarCommand(commandId, param);
}

std::string TStatusBarActions::CommandHint(int32_t commandId)
{
    TCommandManager* manager = GetCommandManager();
    return manager != nullptr ? manager->GetCommandHint(commandId, true, false, true)
                              : std::string();
}

void TStatusBarActions::ShowWritingTargetDialog()
{
    // A copy: the dialog may install another runner while it runs.
    if (const TWritingTargetDialogRunner runner = WritingTargetDialogRunner())
        runner();
}
