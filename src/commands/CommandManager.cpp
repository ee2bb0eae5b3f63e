#include "commands/CommandManager.h"

namespace {

TCommandManager* g_commandManager = nullptr;

} // namespace

int32_t ClipboardCommand(TClipboardMessage message)
{
    switch (message) {
    case TClipboardMessage::Cut:
        return cmEditCut;
    case TClipboardMessage::Copy:
        return cmEditCopy;
    case TClipboardMessage::Paste:
        return cmEditPaste;
    case TClipboardMessage::Clear:
        return cmEditClear;
    }
    return cmEditClear;
}

void TCommandManager::HandleClipboardMessage(TClipboardMessage message)
{
    ExecuteCommand(ClipboardCommand(message));
}

TCommandManager* GetCommandManager()
{
    return g_commandManager;
}

void SetCommandManager(TCommandManager* commandManager)
{
    g_commandManager = commandManager;
}
