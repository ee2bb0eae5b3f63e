#include "commands/CommandManager.h"

void TCommandManager::LoadHintResources()
{
    m_hintsLoaded = true;
}

std::string TCommandManager::GetCommandHint(int32_t /*commandId*/, bool /*withHotKey*/,
                                            bool /*withCategory*/, bool quiet)
{
    return quiet ? std::string() : std::string("Unknown command");
}

std::string TCommandManager::GetCommandHotKeyText(int32_t /*commandId*/)
{
    return {};
}

std::string TCommandManager::GetCommandTooltip(int32_t /*commandId*/, int32_t& helpId)
{
    helpId = 0;
    return {};
}

std::string TCommandManager::GetVarCommandCaption(uint8_t /*kind*/,
                                                  const TVarCommand_Param& /*param*/) const
{
    return {};
}

std::string TCommandManager::GetClipboardCommandCaption(int32_t /*commandId*/)
{
    return "&Paste";
}

void TCommandManager::AddCategoryCommands(TCommandList& /*list*/, uint32_t /*rowMask*/)
{
}
