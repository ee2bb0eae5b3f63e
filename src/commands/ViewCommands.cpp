#include "commands/ViewCommands.h"

#include "commands/CommandManager.h"
#include "documents/DocDispatcher.h"
#include "documents/DuvaveZidu.h"
#include "io/OpenDocument.h"

namespace {

// Shows the Duvave Zidu's window, or closes it when the user sees it: its document is
// only hidden and stays with its bank.
void ToggleDuvaveZiduWindow(TCommandManager& manager)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    if (manager.GetCommandCheckState(cmDuvaveZiduWindow) == csChecked) {
        dispatcher.CloseDoc(*GetDuvaveZidu().Document(), true);
        return;
    }
    dispatcher.OpenDocument(TDocDispatcher::DuvaveZiduPath, DetectDocumentFormatCode, 0);
}

} // namespace

bool TViewCommands::Handles(int32_t commandId) const
{
    return commandId == cmDuvaveZiduWindow;
}

void TViewCommands::Execute(TCommandManager& manager, int32_t commandId)
{
    if (commandId == cmDuvaveZiduWindow)
        ToggleDuvaveZiduWindow(manager);
}
