#include "docwindow/HotKeys.h"

#include "foundation/HotKeyText.h"
#include "foundation/Resources.h"

#include <algorithm>

namespace {

// The program's table holds 168 keys; a damaged resource is read no further than this.
constexpr size_t MaxDefaultKeys = 4096;
constexpr size_t PrefixKeyCount = 3;

uint32_t ReadUint32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

} // namespace

THotKeyManager::THotKeyManager()
{
    const auto table = LoadResourceData("HOTKEYTABLE", "HOTKEYTABLE");
    if (!table)
        return;
    // The keys, then the command of each key: 8 bytes an entry.
    const size_t count = std::min(table->size() / 8, MaxDefaultKeys);
    const uint8_t* keys = table->data();
    const uint8_t* commands = keys + 4 * (table->size() / 8);
    m_defaultKeys.reserve(count);
    m_defaultCommands.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        m_defaultKeys.push_back(ReadUint32(keys + 4 * i));
        m_defaultCommands.push_back(static_cast<int32_t>(ReadUint32(commands + 4 * i)));
    }
}

std::vector<uint32_t> THotKeyManager::GetCommandKeys(int32_t commandId) const
{
    return GetDefaultCommandKeys(commandId);
}

std::vector<uint32_t> THotKeyManager::GetDefaultCommandKeys(int32_t commandId) const
{
    std::vector<uint32_t> keys;
    // Command 0 owns the prefixes: a separator or heading (tag 0) has no key.
    if (commandId == 0)
        return keys;
    for (size_t i = 0; i < m_defaultKeys.size(); ++i) {
        if (m_defaultCommands[i] == commandId && m_defaultKeys[i] != 0)
            keys.push_back(m_defaultKeys[i]);
    }
    return keys;
}

int32_t THotKeyManager::FindCommandByKey(uint32_t key) const
{
    if (key == 0)
        return -1;
    const auto entry = std::find(m_defaultKeys.begin(), m_defaultKeys.end(), key);
    if (entry == m_defaultKeys.end())
        return -1;
    const int32_t command = m_defaultCommands[static_cast<size_t>(entry - m_defaultKeys.begin())];
    // A prefix runs nothing, and a default key counts only while its command still has
    // it: an override that drops the key unbinds it.
    const std::vector<uint32_t> current = GetCommandKeys(command);
    if (std::find(current.begin(), current.end(), key) == current.end())
        return -1;
    return command;
}

bool THotKeyManager::IsPrefixKey(uint32_t key) const
{
    if (key == 0)
        return false;
    const size_t count = std::min(PrefixKeyCount, m_defaultKeys.size());
    return std::find(m_defaultKeys.begin(), m_defaultKeys.begin() + count, key) !=
           m_defaultKeys.begin() + count;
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
