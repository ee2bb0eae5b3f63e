#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The hot-key manager: the default key table, the user's overrides, and the texts of
// keys for menus, hints and dialogs. Key values as foundation/HotKeyText.h describes
// them (shift state, virtual key, second stroke).
// Stand-in until keyboard input is built: default table only; no overrides, no key handling.
class THotKeyManager
{
public:
    // Reads the default table from the "HOTKEYTABLE" resource.
    THotKeyManager();

    // The command's current keys: its override, else its default keys.
    std::vector<uint32_t> GetCommandKeys(int32_t commandId) const;
    // The command's keys in the default table, first key first; none for command 0,
    // whose entries are the prefixes of two-stroke keys.
    std::vector<uint32_t> GetDefaultCommandKeys(int32_t commandId) const;
    // The command of the key, or -1 (also for a prefix key and for no key).
    int32_t FindCommandByKey(uint32_t key) const;
    // The first strokes of two-stroke keys: the keys of the table's first three entries.
    bool IsPrefixKey(uint32_t key) const;

    // "Ctrl+Shift+B", "Ctrl+K, B".
    static std::string KeyToText(uint32_t key);
    // The caption, a tab and the text of the command's first current key; the caption
    // alone when the command has no key.
    std::string AppendKeyText(int32_t commandId, const std::string& caption) const;

private:
    // Parallel: the default keys and their commands.
    std::vector<uint32_t> m_defaultKeys;
    std::vector<int32_t> m_defaultCommands;
};

THotKeyManager& GetHotKeyManager();
