#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TDoc;
class TSettingsStorage;

// A key message as the windows hand it to the hot-key manager. The window fills in what
// the window system knows at the moment of the key; Result tells it whether default
// processing follows (0) or the key was used (1).
struct THotKeyMessage
{
    int32_t VirtualKey { 0 };
    uint8_t ShiftState { 0 }; // hkShift, hkAlt, hkCtrl
    bool RightAltDown { false }; // AltGr: typing, never a hot key
    bool NumLock { false };
    char16_t Character { 0 }; // the character of a system character message
    int32_t Result { 0 };
};

// The kinds of complex-command hot keys: a font name, a font size in half points, a font
// colour and a highlight colour.
inline constexpr int32_t ComplexCmdKindCount = 4;

// The hot-key manager: turns key strokes into commands, styles, symbols and complex
// commands. Keeps the default key table, the user's overrides, the complex-command and
// symbol keys, the Alt+numpad entry, and the texts of keys for menus, hints and dialogs.
// Key values as foundation/HotKeyText.h describes them (shift state, virtual key, second
// stroke).
class THotKeyManager
{
public:
    // Reads the default table from the "HOTKEYTABLE" resource.
    THotKeyManager();

    // --- Key input ----------------------------------------------------------------
    // A key-down the window did not use itself. Esc in full screen leaves full screen.
    void CNKeyDown(THotKeyMessage& message);
    // A system key-down: the Alt+numpad entry, else KeyDown.
    void WMSysKeyDown(THotKeyMessage& message);
    // A system key-up (and the window's ordinary key-up of Alt): ends the Alt+numpad entry.
    void WMSysKeyUp(THotKeyMessage& message);
    // A system character whose key-down nothing used.
    void WMSysChar(THotKeyMessage& message);
    // Adds the stroke to the current key and executes it; 1 when the key was used.
    int32_t KeyDown(uint8_t shiftState, int32_t virtualKey, bool rightAltDown = false);
    // Runs what the complete key is bound to; 1 when the key was used.
    int32_t ExecuteKey(uint32_t key);
    // Whether KeyDown would use the key now, without running anything.
    bool WouldUseKey(uint8_t shiftState, int32_t virtualKey) const;

    // The key being assembled: a prefix while its second stroke is awaited.
    uint32_t CurrentKey() const { return m_currentKey; }
    // Set by a system key-down that the system turns into an Alt+numpad character; the
    // window's character handler then ignores that character.
    bool AltNumpadKey() const { return m_altNumpadKey; }
    // The window's character handler is done with the character that followed the entry.
    void ClearAltNumpadKey() { m_altNumpadKey = false; }
    bool IsAltNumpadEntryActive() const { return m_altNumpadActive; }
    // The last key was used by a command, style, symbol, complex command or the entry.
    bool LastKeyConsumed() const { return (m_flags & hfConsumed) != 0; }

    // The help id of the command-bar tooltip shown now (0 none): F1 opens its topic.
    void SetHelpContext(int32_t helpId) { m_helpContext = helpId; }
    int32_t HelpContext() const { return m_helpContext; }

    // --- Command keys ---------------------------------------------------------------
    // The command's current keys: its override, else its default keys.
    std::vector<uint32_t> GetCommandKeys(int32_t commandId) const;
    // The command's keys in the default table, first key first; none for command 0,
    // whose entries are the prefixes of two-stroke keys.
    std::vector<uint32_t> GetDefaultCommandKeys(int32_t commandId) const;
    // The command of the key, or -1 (also for a prefix key and for no key): the overrides
    // first, then the default table while the command still has the key.
    int32_t FindCommandByKey(uint32_t key) const;
    // The first strokes of two-stroke keys: the keys of the table's first three entries.
    bool IsPrefixKey(uint32_t key) const;

    // Replaces the command's keys by an override record (an empty list removes them all).
    void SetCommandKeys(int32_t commandId, std::span<const uint32_t> keys);
    void AddCommandKey(int32_t commandId, uint32_t key);
    void RemoveCommandKey(int32_t commandId, uint32_t key);
    // Back to the default keys.
    void DeleteCommandOverride(int32_t commandId);
    // The override records back to back: command id, key count n, n keys (int32 each,
    // little-endian). The hot-key dialog copies and restores it.
    const std::vector<uint8_t>& OverrideBuffer() const { return m_overrides; }
    void SetOverrideBuffer(std::vector<uint8_t> buffer) { m_overrides = std::move(buffer); }

    // --- Complex commands and symbols -----------------------------------------------
    // Lines "parameter TAB key" of a kind (0..3); the parameter a font name for kind 0,
    // a decimal number otherwise.
    std::vector<std::string>& ComplexCmdKeys(int32_t kind);
    // The key of the last line of the kind whose parameter matches, and its line; 0 and -1.
    uint32_t FindComplexCmdKey(int32_t kind, const std::string& parameter,
                               int32_t& lineIndex) const;
    // The first line with the key, kinds 0 to 3, each from its last line; -1 for none.
    int32_t FindComplexCmdByKey(uint32_t key, int32_t& kind, std::string& parameter) const;
    void AddComplexCmdKey(int32_t kind, const std::string& parameter, uint32_t key);

    // Lines "font TAB character code TAB key".
    std::vector<std::string>& SymbolKeys() { return m_symbolKeys; }
    // The key of the last line of the font and code, and its line; 0 and -1.
    uint32_t FindSymbolKey(const std::string& font, int32_t code, int32_t& lineIndex) const;
    // The line of the last line with the key, its code and font; -1 for none.
    int32_t FindSymbolByKey(uint32_t key, int32_t& code, std::string& font) const;

    // Keys a user may still assign, for the hot-key dialogs; with prefixes also the
    // two-stroke keys after Ctrl+K, Ctrl+Shift+K and Shift+Alt+K.
    std::vector<uint32_t> ListFreeKeys(bool withPrefixes) const;

    // --- Settings ---------------------------------------------------------------------
    // The overrides and the complex-command and symbol lists. Damaged values give what
    // can be read of them. The favourite symbols are the options holder's.
    void LoadSettings(TSettingsStorage& store);
    void SaveSettings(TSettingsStorage& store) const;

    // --- System hot keys ----------------------------------------------------------------
    // Keys a running job takes for itself (a command's id for its first key; 50 for Esc).
    // Esc is read by the key filter of running searches (panels/FindReplaceForm.cpp); the
    // commands' keys are bookkeeping only, a stand-in until a filter for them is built.
    void RegisterSystemHotKeys(std::span<const int32_t> commandIds);
    void UnregisterSystemHotKeys();
    void RegisterEscapeKey();
    void UnregisterEscapeKey();
    const std::vector<int32_t>& RegisteredSystemHotKeys() const { return m_systemHotKeys; }
    bool IsEscapeKeyRegistered() const { return m_escapeRegistered; }

    // Whether a command started by its hot key is running.
    bool IsExecuting() const { return (m_flags & hfExecuting) != 0; }

    // --- Texts ------------------------------------------------------------------------
    // "Ctrl+Shift+B", "Ctrl+K, B".
    static std::string KeyToText(uint32_t key);
    // The caption, a tab and the text of the command's first current key; the caption
    // alone when the command has no key.
    std::string AppendKeyText(int32_t commandId, const std::string& caption) const;

    // --- dialogs ---
    // What the Hot Keys dialog may change here, so that Cancel can put all of it back:
    // the overrides, the complex-command lists and the symbol list.
    struct TSnapshot
    {
        std::vector<uint8_t> Overrides;
        std::array<std::vector<std::string>, ComplexCmdKindCount> ComplexCmdKeys;
        std::vector<std::string> SymbolKeys;
    };
    TSnapshot TakeSnapshot() const;
    void RestoreSnapshot(TSnapshot snapshot);
    // Every command back to its default keys (a buffer holding no record) and no
    // complex-command key; symbol keys stay.
    void RestoreDefaultKeys();
    // The first strokes of two-stroke keys, in table order.
    std::vector<uint32_t> PrefixKeys() const;
    // The readable lines of a complex-command kind and of the symbol list, first line
    // first.
    struct TComplexKeyEntry
    {
        std::string Parameter;
        uint32_t Key { 0 };
    };
    std::vector<TComplexKeyEntry> ComplexCmdEntries(int32_t kind) const;
    struct TSymbolKeyEntry
    {
        std::string Font;
        int32_t Code { 0 };
        uint32_t Key { 0 };
    };
    std::vector<TSymbolKeyEntry> SymbolEntries() const;

private:
    enum : uint8_t
    {
        hfConsumed = 0x01,
        hfExecuting = 0x02,
    };

    // The command of the key from the override records only; -1 for none.
    int32_t FindOverrideCommand(uint32_t key) const;
    // The key KeyDown would execute for the stroke, or 0 when it ignores the stroke.
    uint32_t NextKey(uint8_t shiftState, int32_t virtualKey, bool rightAltDown) const;
    void RunCommand(int32_t commandId);
    // An unused Alt+letter opens the main menu's item of the letter; true when it did.
    bool OpensMainMenu(uint32_t key) const;
    // Steps of ExecuteKey without a command; true when the key was used.
    bool ApplyDocumentKey(TDoc& doc, uint32_t key);
    void RunComplexCommand(TDoc& doc, int32_t kind, const std::string& parameter);
    void EndAltNumpadEntry();

    // Parallel: the default keys and their commands.
    std::vector<uint32_t> m_defaultKeys;
    std::vector<int32_t> m_defaultCommands;
    std::vector<int32_t> m_systemHotKeys;
    uint32_t m_currentKey { 0 };
    std::vector<uint8_t> m_overrides;
    std::vector<std::string> m_complexCmdKeys[ComplexCmdKindCount];
    std::vector<std::string> m_symbolKeys;
    uint8_t m_flags { 0 };
    bool m_altNumpadKey { false };
    bool m_altNumpadActive { false };
    std::string m_altNumpadText;
    bool m_escapeRegistered { false };
    int32_t m_helpContext { 0 };
};

// Keys never assignable: Esc and the navigation keys without Alt, and Alt+F4, Alt+Space,
// Ctrl+F4, Ctrl+F6 and Shift+F10 (a two-stroke key compared by its second stroke).
bool IsReservedHotKey(uint32_t key);

THotKeyManager& GetHotKeyManager();
