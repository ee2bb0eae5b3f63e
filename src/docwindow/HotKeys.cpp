#include "docwindow/HotKeys.h"

#include "foundation/HotKeyText.h"

THotKeyManager::THotKeyManager() = default;

std::vector<uint32_t> THotKeyManager::GetCommandKeys(int32_t commandId) const
{
    return GetDefaultCommandKeys(commandId);
}

std::vector<uint32_t> THotKeyManager::GetDefaultCommandKeys(int32_t /*commandId*/) const
{
    return {};
}

int32_t THotKeyManager::FindCommandByKey(uint32_t /*key*/) const
{
    return -1;
}

bool THotKeyManager::IsPrefixKey(uint32_t key) const
{
    return IsDefaultHotKeyPrefix(key);
}

std::string THotKeyManager::KeyToText(uint32_t key)
{
    return DefaultHotKeyText(key);
}

std::string THotKeyManager::AppendKeyText(int32_t commandId, const std::string& caption) const
{
    const std::vector<uint32_t> keys = GetCommandKeys(commandId);
    return keys.empty() ? caption : caption + '\t' + KeyToText(keys.front());
}

THotKeyManager& GetHotKeyManager()
{
    static THotKeyManager manager;
    return manager;
}
