/*
 * Turns keyboard messages into commands and document actions. A default table loaded from a
 * resource pairs keys with commands. User overrides sit in a byte buffer of records, and per-kind
 * complex-command lines and symbol lines are stored as tab-separated text. Each message passes
 * through KeyDown: NextKey combines a pending prefix with the new stroke, and ExecuteKey tries the
 * F1 help topic, then commands, then the active document's style, symbol, complex-command and
 * format-palette bindings. Alt+numpad digits are collected across system key-downs and inserted
 * when Alt is released. The manager is a single instance, with settings, snapshot and
 * dialog-listing helpers sharing the same three stores.
 */
#include "commands/HotKeys.h"

#include "commands/CommandManager.h"
#include "commands/PanelServices.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "foundation/ByteOrder.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/HotKeyText.h"
#include "foundation/InputState.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/Resources.h"
#include "foundation/ScopeGuard.h"
#include "foundation/SettingsStorage.h"
#include "foundation/UserInput.h"
#include "io/Encryption.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/LayoutManager.h"
#include "model/MainFormServices.h"
#include "model/StyleList.h"
#include "model/VarCommandParam.h"
#include "services/HelpManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace {

// The program's table holds 168 keys; a damaged resource is read no further than this.
constexpr size_t MaxDefaultKeys = 4096;
// The first three entries of the default table are the prefix keys; IsPrefixKey and PrefixKeys
// look only at these.
constexpr size_t PrefixKeyCount = 3;
// More lines than any user assigns; a damaged value is read no further.
constexpr size_t MaxListLines = 10000;
// Longer Alt+numpad texts name no character ("X" or "00" and up to six digits do).
constexpr size_t MaxAltNumpadText = 10;

// The optional-message entry of "command unavailable".
constexpr int32_t omCommandUnavailable = 52;

// Commands whose keys are pressed often while the command is off: no message for them.
constexpr std::array<int32_t, 7> SilentCommands { cmCloseDocument, cmSave, cmSaveAll,
                                                  cmUndo,          cmRedo, cmBrowsePrevious,
                                                  cmBrowseNext };

// A whole text as a decimal number, or nothing.
std::optional<int64_t> ParseDecimal(std::string_view text)
{
    int64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus but no plus or spaces, and ptr != end rejects trailing
    // text, so "12a" gives nothing.
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// A stored key: one to three bytes of a hot-key value, the fourth byte zero.
std::optional<uint32_t> ParseKey(std::string_view text)
{
    const std::optional<int64_t> value = ParseDecimal(text);
    // Only the low three bytes may be set and zero means no key: "16777216" and "0" are both
    // rejected.
    if (!value || *value <= 0 || *value > 0xFFFFFF)
        return std::nullopt;
    return static_cast<uint32_t>(*value);
}

std::vector<std::string_view> SplitAtTabs(std::string_view line)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        // With no tab left, tab is npos and substr takes the rest, so "a\t" gives "a" and "", and
        // a line without a tab gives itself.
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return parts;
        start = tab + 1;
    }
}

// Parameter is the text before the tab; Value is that text as a number for every kind but 0, whose
// parameter is a font name.
struct TComplexLine
{
    std::string Parameter;
    int32_t Value { 0 };
    uint32_t Key { 0 };
};

// A line "parameter TAB key" of the kind, or nothing when it is damaged.
std::optional<TComplexLine> ParseComplexLine(int32_t kind, std::string_view line)
{
    const std::vector<std::string_view> parts = SplitAtTabs(line);
    if (parts.size() != 2 || parts[0].empty())
        return std::nullopt;
    const std::optional<uint32_t> key = ParseKey(parts[1]);
    if (!key)
        return std::nullopt;
    TComplexLine result { std::string(parts[0]), 0, *key };
    // Kinds other than 0 must carry a decimal within int32: "12\t4660" of kind 1 gives Value 12
    // and Key 4660.
    if (kind != 0) {
        const std::optional<int64_t> value = ParseDecimal(parts[0]);
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            return std::nullopt;
        result.Value = static_cast<int32_t>(*value);
    }
    return result;
}

struct TSymbolLine
{
    std::string Font;
    int32_t Code { 0 };
    uint32_t Key { 0 };
};

// A line "font TAB code TAB key", or nothing when it is damaged.
std::optional<TSymbolLine> ParseSymbolLine(std::string_view line)
{
    const std::vector<std::string_view> parts = SplitAtTabs(line);
    if (parts.size() != 3 || parts[0].empty())
        return std::nullopt;
    const std::optional<int64_t> code = ParseDecimal(parts[1]);
    const std::optional<uint32_t> key = ParseKey(parts[2]);
    // The code must lie in 32..65535 and the key must pass ParseKey, or the whole line is
    // rejected.
    if (!code || *code < 32 || *code > 65535 || !key)
        return std::nullopt;
    return TSymbolLine { std::string(parts[0]), static_cast<int32_t>(*code), *key };
}

// The lines of a stored list that read, at most MaxListLines.
template <typename Parse>
std::vector<std::string> ReadList(TSettingsStorage& store, std::string_view name, Parse parse)
{
    // Lines that fail parse are dropped. The cap counts kept lines only, so damaged lines do not
    // use it up.
    std::vector<std::string> lines;
    for (std::string& line : SplitSettingLines(store.ReadLongString(name, ""))) {
        if (lines.size() >= MaxListLines)
            break;
        if (parse(line))
            lines.push_back(std::move(line));
    }
    return lines;
}

// Walks the override records until visit returns true. A record whose key count does
// not fit in the bytes that follow ends the walk: nothing past it can be trusted.
template <typename Visit>
void ForEachOverride(const std::vector<uint8_t>& buffer, Visit visit)
{
    size_t pos = 0;
    // The size check guards the unsigned subtraction. Each record is a little-endian command, a
    // key count, then that many keys.
    while (buffer.size() >= 8 && pos <= buffer.size() - 8) {
        const int32_t command = static_cast<int32_t>(GetLE32(buffer.data() + pos));
        const uint32_t count = GetLE32(buffer.data() + pos + 4);
        // Example: in a 20-byte buffer, a record at position 0 may hold (20 - 0 - 8) / 4 = 3 keys;
        // a count of 4 ends the walk.
        const size_t available = (buffer.size() - pos - 8) / 4;
        if (count > available)
            return;
        const size_t length = 8 + 4 * size_t(count);
        // Position and length are passed so that DeleteCommandOverride can erase the record it
        // finds.
        if (visit(command, buffer.data() + pos + 8, size_t(count), pos, length))
            return;
        pos += length;
    }
}

bool IsKeypadDigit(int32_t virtualKey)
{
    return virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad9;
}

// The keys that are the keypad's digits with Num Lock off.
bool IsKeypadNavigationKey(int32_t virtualKey)
{
    // With Num Lock off, the keypad sends the navigation keys, Clear for its 5 and Insert for its
    // 0.
    return (virtualKey >= vk::Prior && virtualKey <= vk::Down) || virtualKey == vk::Clear ||
           virtualKey == vk::Insert;
}

TDoc* ActiveDocWithWindow()
{
    // The key handlers insert through DocForm, so a document without a window counts as none.
    TDoc* doc = GetActiveDoc();
    return doc && doc->DocForm ? doc : nullptr;
}

bool FormatPaletteUsesKey(uint32_t key)
{
    // Entry 0 means that no palette entry has the key.
    return GetPanelServices().FormatPaletteEntryOfKey(key) != 0;
}

} // namespace

bool IsReservedHotKey(uint32_t key)
{
    // Without Alt, Escape and the whole navigation range are reserved.
    const uint8_t shift = HotKeyShiftState(key);
    const int32_t first = HotKeyVirtualKey(key);
    if ((shift & hkAlt) == 0 &&
        (first == vk::Escape || (first >= vk::Prior && first <= vk::Down)))
        return true;
    const int32_t second = HotKeySecondKey(key);
    // The last stroke is compared with the key's shift state, so a prefix with Ctrl followed by F4
    // counts as Ctrl+F4 and is reserved.
    const uint32_t compared = MakeHotKey(shift, second != 0 ? second : first);
    for (const uint32_t fixed : { MakeHotKey(hkAlt, vk::F4), MakeHotKey(hkAlt, vk::Space),
                                  MakeHotKey(hkCtrl, vk::F4), MakeHotKey(hkCtrl, vk::F6),
                                  MakeHotKey(hkShift, vk::F10) }) {
        if (compared == fixed)
            return true;
    }
    return false;
}

THotKeyManager::THotKeyManager()
{
    // Without the resource both tables stay empty: no key has a default command and there are no
    // prefixes.
    const auto table = LoadResourceData("HOTKEYTABLE", "HOTKEYTABLE");
    if (!table)
        return;
    // The keys, then the command of each key: 8 bytes an entry.
    const size_t count = std::min(table->size() / 8, MaxDefaultKeys);
    const uint8_t* keys = table->data();
    // The commands start after all size / 8 keys, not after the capped count. For 168 entries
    // (1344 bytes) they start at byte 672.
    const uint8_t* commands = keys + 4 * (table->size() / 8);
    m_defaultKeys.reserve(count);
    m_defaultCommands.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        m_defaultKeys.push_back(GetLE32(keys + 4 * i));
        m_defaultCommands.push_back(static_cast<int32_t>(GetLE32(commands + 4 * i)));
    }
}

// --- Key input ---------------------------------------------------------------------------

void THotKeyManager::CNKeyDown(THotKeyMessage& message)
{
    // The low byte of every key is fed to the encryption manager as entropy.
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(message.VirtualKey));
    TMainFormServices* mainForm = GetMainForm();
    // Escape in full screen runs the full-screen command, and Result 1 marks the message as
    // handled.
    if (message.VirtualKey == vk::Escape && mainForm && mainForm->IsFullScreen()) {
        RunCommand(cmFullScreen);
        message.Result = 1;
        return;
    }
    message.Result = KeyDown(message.ShiftState, message.VirtualKey, message.RightAltDown);
}

void THotKeyManager::WMSysKeyDown(THotKeyMessage& message)
{
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(message.VirtualKey));
    // Cleared on every system key-down, so WMSysChar drops a character only when this same stroke
    // was already used.
    m_flags &= ~hfConsumed;
    const int32_t key = message.VirtualKey;
    const bool altAlone = message.ShiftState == hkAlt;
    // Set for Alt alone on a keypad digit (Num Lock on) or on a keypad navigation key (Num Lock
    // off); Alt's key-up clears it.
    m_altNumpadKey = altAlone && (message.NumLock ? IsKeypadDigit(key)
                                                  : IsKeypadNavigationKey(key));
    const bool numpadAlt = altAlone && message.NumLock;
    // Entry starts only with Alt alone, Num Lock on and an active document. 'X' starts a hex code
    // and marks the stroke consumed so its character is ignored.
    if (!m_altNumpadActive && numpadAlt && (IsKeypadDigit(key) || key == 'X') &&
        GetActiveDoc()) {
        m_altNumpadActive = true;
        if (key == 'X') {
            m_altNumpadText = "X";
            m_flags |= hfConsumed;
        } else {
            m_altNumpadText = std::string(1, char('0' + key - vk::Numpad0));
        }
        message.Result = 1;
        return;
    }
    if (m_altNumpadActive && numpadAlt) {
        if (IsKeypadDigit(key)) {
            m_altNumpadText += char('0' + key - vk::Numpad0);
            message.Result = 1;
            return;
        }
        // After an 'X', the letters A to F extend the hex code; for example X, 2, 6, 0, A builds
        // "X260A".
        if (m_altNumpadText.starts_with('X') && key >= 'A' && key <= 'F') {
            m_altNumpadText += char(key);
            m_flags |= hfConsumed;
            message.Result = 1;
            return;
        }
    }
    // Any other key drops the collected text: Alt+1, Alt+2, then Alt+Q discards "12", and Q goes
    // on as Alt+Q.
    EndAltNumpadEntry();
    // A key the tables do not name comes again as its character (WMSysChar).
    if (key == 0 || (key >= vk::Shift && key <= vk::Menu))
        return;
    message.Result = KeyDown(message.ShiftState, key, message.RightAltDown);
}

void THotKeyManager::WMSysKeyUp(THotKeyMessage& message)
{
    if (message.VirtualKey != vk::Menu) {
        // Other key-ups are marked handled only while an entry is under way.
        if (m_altNumpadActive)
            message.Result = 1;
        return;
    }
    // Alt released: the system's own Alt+numpad character is behind us, so the next
    // character the window sees is typed and must not be ignored.
    m_altNumpadKey = false;
    if (!m_altNumpadActive)
        return;
    // The text is moved out before EndAltNumpadEntry clears it. Releasing Alt after 0, 1, 6, 9
    // passes "0169" on to InsertCharByCode.
    const std::string text = std::move(m_altNumpadText);
    EndAltNumpadEntry();
    // An overlong digit string names no character.
    if (text.size() > MaxAltNumpadText)
        return;
    TDoc* doc = ActiveDocWithWindow();
    if (!doc)
        return;
    doc->DocForm->InsertCharByCode(text);
}

void THotKeyManager::WMSysChar(THotKeyMessage& message)
{
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(message.Character));
    // hfConsumed is set by the hex-entry strokes and by ExecuteKey when a binding ran, so the
    // character of that stroke is not handled a second time.
    if (m_flags & hfConsumed)
        return;
    if (message.Character == 0)
        return;
    int32_t key = message.Character;
    if (key >= 128) {
        // A character of another script names its key through the active keyboard
        // layout, by the letter that key has on the US layout.
        key = GetLayoutManager().VirtualKeyOfChar(message.Character);
        if (key == 0)
            return;
    } else if (key >= 'a' && key <= 'z') {
        // A letter's virtual key is its capital: 'a' taken as it is would be keypad 1.
        key -= 'a' - 'A';
    }
    message.Result = KeyDown(message.ShiftState, key, message.RightAltDown);
}

uint32_t THotKeyManager::NextKey(uint8_t shiftState, int32_t virtualKey, bool rightAltDown) const
{
    // A modifier alone makes no key, and keys typed with right Alt down are left to text input.
    if (virtualKey >= vk::Shift && virtualKey <= vk::Menu)
        return 0;
    if (rightAltDown)
        return 0;
    // The keypad's 5 without Num Lock: under Alt alone the system keeps it as Clear.
    if (virtualKey == vk::Clear && shiftState != hkAlt)
        virtualKey = vk::Numpad5;
    // With a prefix pending, the new stroke becomes the second key under the prefix's shift state,
    // and its own shift state is dropped: Ctrl+K then Shift+B gives MakeHotKey(Ctrl, K, B).
    if (IsPrefixKey(m_currentKey))
        return MakeHotKey(HotKeyShiftState(m_currentKey), HotKeyVirtualKey(m_currentKey),
                          virtualKey);
    return MakeHotKey(shiftState, virtualKey);
}

int32_t THotKeyManager::KeyDown(uint8_t shiftState, int32_t virtualKey, bool rightAltDown)
{
    const uint32_t key = NextKey(shiftState, virtualKey, rightAltDown);
    if (key == 0)
        return 0;
    // Stored before executing so that NextKey can combine a prefix with the next stroke; any
    // complete key resets it to 0.
    m_currentKey = key;
    int32_t result = ExecuteKey(m_currentKey);
    // A prefix waiting for its second stroke is used: the window must not type it.
    if (IsPrefixKey(m_currentKey))
        return 1;
    m_currentKey = 0;
    // Only a key that nothing took may open a menu.
    if (result == 0 && OpensMainMenu(key))
        result = 1;
    return result;
}

bool THotKeyManager::OpensMainMenu(uint32_t key) const
{
    // An Alt+letter that nothing else took opens the menu of that letter. With a Latin
    // layout the menu bar takes its letters before the key gets here; with a Cyrillic or
    // Greek one the key's Latin letter reaches the menu this way.
    const int32_t letter = HotKeyVirtualKey(key);
    // Only one-stroke Alt+A..Z keys qualify.
    if (HotKeyShiftState(key) != hkAlt || HotKeySecondKey(key) != 0 || letter < 'A' ||
        letter > 'Z')
        return false;
    TMainFormServices* mainForm = GetMainForm();
    return mainForm && mainForm->OpenMainMenuByAccelerator(static_cast<char>(letter));
}

bool THotKeyManager::WouldUseKey(uint8_t shiftState, int32_t virtualKey) const
{
    // Follows ExecuteKey's lookups in the same order without running anything or changing state.
    // Right Alt is taken as up.
    const uint32_t key = NextKey(shiftState, virtualKey, false);
    if (key == 0)
        return false;
    // A prefix waits for its second stroke; a two-stroke key is swallowed when unbound.
    if (IsPrefixKey(key) || HotKeySecondKey(key) != 0)
        return true;
    if (m_helpContext != 0 && key == MakeHotKey(0, vk::F1))
        return true;
    if (FindCommandByKey(key) >= 0)
        return true;
    const TDoc* doc = ActiveDocWithWindow();
    if (!doc)
        return false;
    if (doc->Styles && doc->Styles->HotKeyUsed(static_cast<int32_t>(key)))
        return true;
    int32_t code = 0;
    int32_t kind = 0;
    std::string text;
    return FindSymbolByKey(key, code, text) >= 0 || FindComplexCmdByKey(key, kind, text) >= 0 ||
           FormatPaletteUsesKey(key);
}

int32_t THotKeyManager::ExecuteKey(uint32_t key)
{
    // The command bars drop their extended tooltip after any key, and with it its help id.
    const TScopeGuard dropTooltip([this] { m_helpContext = 0; });
    // The guard clears the help id on every return, including this one.
    if (m_helpContext != 0 && key == MakeHotKey(0, vk::F1)) {
        HelpManager().ShowTopic(m_helpContext);
        return 1;
    }
    m_flags |= hfExecuting;
    // hfExecuting stays set until return, whichever path runs; guards run in reverse, so
    // noteInput, then this, then dropTooltip.
    const TScopeGuard endExecuting([this] { m_flags &= ~hfExecuting; });

    const int32_t command = FindCommandByKey(key);
    if (command >= 0) {
        // Marks the stroke used so its character message is ignored.
        m_flags |= hfConsumed;
        RunCommand(command);
        return 1;
    }
    TDoc* doc = ActiveDocWithWindow();
    if (!doc)
        return 0;
    // Runs only for document-level handling, whether or not a binding matched.
    const TScopeGuard noteInput([] { NoteUserInput(); });
    if (ApplyDocumentKey(*doc, key)) {
        m_flags |= hfConsumed;
        return 1;
    }
    // A complete two-stroke key that binds to nothing is swallowed.
    return HotKeySecondKey(key) != 0 ? 1 : 0;
}

void THotKeyManager::RunCommand(int32_t commandId)
{
    TCommandManager* commands = GetCommandManager();
    if (!commands)
        return;
    // An enabled band-control command first tries its toolbar control; only when the main window
    // does not take it is the command run.
    if (commands->IsCommandEnabled(commandId)) {
        // A value list or a menu button opens on the toolbars instead of running.
        TMainFormServices* mainForm = GetMainForm();
        if (IsBandControlCommand(commandId) && mainForm &&
            mainForm->ActivateBandCommandControl(commandId))
            return;
        commands->ExecuteCommand(commandId);
        return;
    }
    if (std::find(SilentCommands.begin(), SilentCommands.end(), commandId) !=
        SilentCommands.end())
        return;
    // A disabled command's key names it by its hint, or says "This command" without one, in the
    // rule's disabled sentence.
    const std::string hint = commands->GetCommandHint(commandId, false, false, true);
    const std::string text = commands->GetDisabledSentence(
        hint.empty() ? std::string("This command") : "The \"" + hint + "\" command");
    // A rule that gives no reason has nothing to tell: the key just does nothing.
    if (text.empty())
        return;
    // Shown as the optional message omCommandUnavailable.
    MessageDialogOptional(text, mtInformation, omCommandUnavailable);
}

bool THotKeyManager::ApplyDocumentKey(TDoc& doc, uint32_t key)
{
    // Order of precedence: style hot keys, then symbols, then complex commands, then the format
    // palette.
    if (doc.Styles && doc.Styles->HotKeyUsed(static_cast<int32_t>(key))) {
        doc.Perform(TApplyStyleRequest { doc.Styles->IndexOfHotKey(static_cast<int32_t>(key)),
                                         1 });
        return true;
    }
    // Damaged lines are dropped on the way, whatever their key.
    for (size_t i = m_symbolKeys.size(); i-- > 0;) {
        const std::optional<TSymbolLine> line = ParseSymbolLine(m_symbolKeys[i]);
        if (!line) {
            m_symbolKeys.erase(m_symbolKeys.begin() + static_cast<ptrdiff_t>(i));
            continue;
        }
        if (line->Key != key)
            continue;
        const std::u16string font = Utf8ToWide(line->Font);
        // Charset 2: the code is a Unicode character.
        doc.Perform(TInsertSymbolRequest { line->Code, font, 2 });
        return true;
    }
    int32_t kind = 0;
    std::string parameter;
    if (FindComplexCmdByKey(key, kind, parameter) >= 0) {
        RunComplexCommand(doc, kind, parameter);
        return true;
    }
    TPanelServices& panels = GetPanelServices();
    const int32_t entry = panels.FormatPaletteEntryOfKey(key);
    if (entry != 0)
        panels.UseFormatPaletteEntry(entry);
    return entry != 0;
}

void THotKeyManager::RunComplexCommand(TDoc& doc, int32_t kind, const std::string& parameter)
{
    TCommandManager* commands = GetCommandManager();
    if (!commands)
        return;
    TVarCommand_Param param;
    if (kind == 0) {
        param.Text = parameter;
        commands->ExecuteVarCommand(vcFontName, param);
        return;
    }
    const std::optional<int64_t> parsed = ParseDecimal(parameter);
    // A parameter that does not parse gives 0.
    const int32_t value = parsed ? static_cast<int32_t>(*parsed) : 0;
    if (kind == 1) {
        param.Value = value;
        commands->ExecuteVarCommand(vcFontSize, param);
        return;
    }
    // The colour becomes the tool's colour; the tool is switched on, or, when it is on
    // already, the colour goes to the selection.
    const bool fontColor = kind == 2;
    TInternalOptions& options = GetOptions().Internal;
    (fontColor ? options.FontColor : options.HighlightColor) = value;
    commands->RefreshToolbars();
    const uint8_t tool = CurrentMouseTool();
    if (tool != (fontColor ? mtFontColor : mtHighlight))
        commands->ExecuteCommand(fontColor ? cmFontColorTool : cmHighlightTool);
    else if (doc.HasSelection())
        commands->ExecuteCommand(fontColor ? cmApplyFontColor : cmApplyHighlight);
}

void THotKeyManager::EndAltNumpadEntry()
{
    m_altNumpadActive = false;
    m_altNumpadText.clear();
}

// --- Command keys --------------------------------------------------------------------------

std::vector<uint32_t> THotKeyManager::GetCommandKeys(int32_t commandId) const
{
    // The first record of the command wins, and a record with zero keys gives an empty list that
    // hides the defaults.
    std::optional<std::vector<uint32_t>> overridden;
    ForEachOverride(m_overrides, [&](int32_t command, const uint8_t* keys, size_t count,
                                     size_t, size_t) {
        if (command != commandId)
            return false;
        overridden.emplace();
        for (size_t i = 0; i < count; ++i)
            overridden->push_back(GetLE32(keys + 4 * i));
        return true;
    });
    return overridden ? *overridden : GetDefaultCommandKeys(commandId);
}

std::vector<uint32_t> THotKeyManager::GetDefaultCommandKeys(int32_t commandId) const
{
    std::vector<uint32_t> keys;
    // Command 0 owns the prefixes: a separator or heading (tag 0) has no key.
    if (commandId == 0)
        return keys;
    for (size_t i = 0; i < m_defaultKeys.size(); ++i) {
        // Entries with a zero key are skipped; the rest come in table order.
        if (m_defaultCommands[i] == commandId && m_defaultKeys[i] != 0)
            keys.push_back(m_defaultKeys[i]);
    }
    return keys;
}

int32_t THotKeyManager::FindOverrideCommand(uint32_t key) const
{
    // Records are walked front to back, and SetCommandKeys inserts at the front, so when two
    // commands claim a key the one set most recently wins.
    int32_t found = -1;
    ForEachOverride(m_overrides, [&](int32_t command, const uint8_t* keys, size_t count,
                                     size_t, size_t) {
        for (size_t i = 0; i < count; ++i) {
            if (GetLE32(keys + 4 * i) == key) {
                found = command;
                return true;
            }
        }
        return false;
    });
    return found;
}

int32_t THotKeyManager::FindCommandByKey(uint32_t key) const
{
    // Zero and the prefix keys are never command keys.
    if (key == 0 || IsPrefixKey(key))
        return -1;
    const int32_t overridden = FindOverrideCommand(key);
    if (overridden >= 0)
        return overridden;
    const auto entry = std::find(m_defaultKeys.begin(), m_defaultKeys.end(), key);
    if (entry == m_defaultKeys.end())
        return -1;
    // Only the first default entry with the key is taken.
    const int32_t command = m_defaultCommands[static_cast<size_t>(entry - m_defaultKeys.begin())];
    // A default key counts only while its command still has it: an override that drops
    // the key unbinds it.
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

void THotKeyManager::SetCommandKeys(int32_t commandId, std::span<const uint32_t> keys)
{
    // All older records go first, and the new one is put at the front, where lookups find it
    // first.
    DeleteCommandOverride(commandId);
    std::vector<uint8_t> record;
    record.reserve(8 + 4 * keys.size());
    PutLE32(record, static_cast<uint32_t>(commandId));
    PutLE32(record, static_cast<uint32_t>(keys.size()));
    for (const uint32_t key : keys)
        PutLE32(record, key);
    m_overrides.insert(m_overrides.begin(), record.begin(), record.end());
}

void THotKeyManager::AddCommandKey(int32_t commandId, uint32_t key)
{
    // Starts from the current keys, defaults included, so adding a key keeps the others;
    // duplicates are not checked.
    std::vector<uint32_t> keys = GetCommandKeys(commandId);
    keys.push_back(key);
    SetCommandKeys(commandId, keys);
}

void THotKeyManager::RemoveCommandKey(int32_t commandId, uint32_t key)
{
    std::vector<uint32_t> keys = GetCommandKeys(commandId);
    // Every copy of the key goes. A command left with no keys keeps an empty record, so its
    // defaults do not return.
    std::erase(keys, key);
    SetCommandKeys(commandId, keys);
}

void THotKeyManager::DeleteCommandOverride(int32_t commandId)
{
    // Every record of the command goes, so that no older one comes back to life.
    for (;;) {
        // Each pass walks again from the start, because erasing shifts the positions of the
        // records after it.
        std::optional<std::pair<size_t, size_t>> found;
        ForEachOverride(m_overrides, [&](int32_t command, const uint8_t*, size_t, size_t pos,
                                         size_t length) {
            if (command != commandId)
                return false;
            found.emplace(pos, length);
            return true;
        });
        // With no record left, GetCommandKeys falls back to the defaults.
        if (!found)
            return;
        const auto start = m_overrides.begin() + static_cast<ptrdiff_t>(found->first);
        m_overrides.erase(start, start + static_cast<ptrdiff_t>(found->second));
    }
}

// --- Complex commands and symbols ----------------------------------------------------------

std::vector<std::string>& THotKeyManager::ComplexCmdKeys(int32_t kind)
{
    // Kinds outside the range go to the first or last list rather than outside the array.
    return m_complexCmdKeys[std::clamp(kind, 0, ComplexCmdKindCount - 1)];
}

uint32_t THotKeyManager::FindComplexCmdKey(int32_t kind, const std::string& parameter,
                                           int32_t& lineIndex) const
{
    lineIndex = -1;
    if (kind < 0 || kind >= ComplexCmdKindCount)
        return 0;
    const std::vector<std::string>& lines = m_complexCmdKeys[kind];
    // Kind 0 compares the text; other kinds compare numbers, so "012" matches a line of "12".
    const std::optional<int64_t> wanted = ParseDecimal(parameter);
    // Scanned from the end, so the newest line wins; lineIndex is its index in the stored list, or
    // -1.
    for (size_t i = lines.size(); i-- > 0;) {
        const std::optional<TComplexLine> line = ParseComplexLine(kind, lines[i]);
        if (!line)
            continue;
        const bool matches =
            kind == 0 ? line->Parameter == parameter : wanted && *wanted == line->Value;
        if (matches) {
            lineIndex = static_cast<int32_t>(i);
            return line->Key;
        }
    }
    return 0;
}

int32_t THotKeyManager::FindComplexCmdByKey(uint32_t key, int32_t& kind,
                                            std::string& parameter) const
{
    // Kinds are tried in order and each list from its newest line; the index returned is within
    // that kind's list.
    for (int32_t k = 0; k < ComplexCmdKindCount; ++k) {
        const std::vector<std::string>& lines = m_complexCmdKeys[k];
        for (size_t i = lines.size(); i-- > 0;) {
            const std::optional<TComplexLine> line = ParseComplexLine(k, lines[i]);
            if (!line || line->Key != key)
                continue;
            kind = k;
            parameter = line->Parameter;
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void THotKeyManager::AddComplexCmdKey(int32_t kind, const std::string& parameter, uint32_t key)
{
    // Appended without checking for an older line; lookups scan from the end, so this line wins.
    // Key 4660 with parameter "12" becomes "12\t4660".
    ComplexCmdKeys(kind).push_back(parameter + '\t' + std::to_string(key));
}

uint32_t THotKeyManager::FindSymbolKey(const std::string& font, int32_t code,
                                       int32_t& lineIndex) const
{
    lineIndex = -1;
    // Font and code must both match; the newest matching line gives the key, 0 when none does.
    for (size_t i = m_symbolKeys.size(); i-- > 0;) {
        const std::optional<TSymbolLine> line = ParseSymbolLine(m_symbolKeys[i]);
        if (line && line->Font == font && line->Code == code) {
            lineIndex = static_cast<int32_t>(i);
            return line->Key;
        }
    }
    return 0;
}

int32_t THotKeyManager::FindSymbolByKey(uint32_t key, int32_t& code, std::string& font) const
{
    for (size_t i = m_symbolKeys.size(); i-- > 0;) {
        const std::optional<TSymbolLine> line = ParseSymbolLine(m_symbolKeys[i]);
        if (line && line->Key == key) {
            code = line->Code;
            font = line->Font;
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

std::vector<uint32_t> THotKeyManager::ListFreeKeys(bool withPrefixes) const
{
    // Alt alone is left out.
    constexpr std::array<uint8_t, 7> States { 0,
                                              hkCtrl,
                                              hkShift,
                                              hkCtrl | hkShift,
                                              hkCtrl | hkAlt,
                                              hkShift | hkAlt,
                                              hkCtrl | hkShift | hkAlt };
    std::vector<uint32_t> freeKeys;
    const auto tryKey = [&](uint32_t key) {
        int32_t code = 0;
        int32_t kind = 0;
        std::string text;
        // A prefix is bound too: it waits for the second stroke of the two-stroke keys.
        if (IsReservedHotKey(key) || IsPrefixKey(key) || FindCommandByKey(key) >= 0 ||
            FindComplexCmdByKey(key, kind, text) >= 0 || FindSymbolByKey(key, code, text) >= 0 ||
            FormatPaletteUsesKey(key))
            return;
        freeKeys.push_back(key);
    };
    // Plain letters and Shift letters type text; Alt letters open menus; Ctrl+Alt is AltGr.
    const auto tryStrokes = [&](uint8_t state, bool afterPrefix,
                                const std::function<uint32_t(int32_t)>& makeKey) {
        // Letters are offered only with Ctrl, Ctrl+Shift, Shift+Alt or all three, or after a
        // prefix; digits only with Ctrl alone or after a prefix; F1 to F12 with every state.
        const bool letters = afterPrefix || (state != 0 && state != hkShift && state != hkAlt &&
                                             state != (hkCtrl | hkAlt));
        if (letters) {
            for (int32_t key = 'A'; key <= 'Z'; ++key)
                tryKey(makeKey(key));
        }
        if (afterPrefix || state == hkCtrl) {
            for (int32_t key = '0'; key <= '9'; ++key)
                tryKey(makeKey(key));
        }
        for (int32_t key = vk::F1; key <= vk::F12; ++key)
            tryKey(makeKey(key));
    };
    for (const uint8_t state : States)
        tryStrokes(state, false, [state](int32_t key) { return MakeHotKey(state, key); });
    if (!withPrefixes)
        return freeKeys;
    for (const uint8_t state : States) {
        for (const uint8_t prefixState : { hkCtrl, uint8_t(hkCtrl | hkShift),
                                           uint8_t(hkShift | hkAlt) }) {
            // The second stroke's own state is not part of the key. The three K prefixes are built
            // here rather than read from the table.
            tryStrokes(state, true, [prefixState](int32_t key) {
                return MakeHotKey(prefixState, 'K', key);
            });
        }
    }
    return freeKeys;
}

// --- Settings ------------------------------------------------------------------------------

void THotKeyManager::LoadSettings(TSettingsStorage& store)
{
    // The override buffer is taken raw; a damaged record stops later walks there. The lists are
    // filtered through their parsers, so only readable lines are kept.
    m_overrides = store.ReadBinary("HotKeyOverridesEx");
    for (int32_t kind = 0; kind < ComplexCmdKindCount; ++kind) {
        m_complexCmdKeys[kind] =
            ReadList(store, "ComplexCmdHotKeys" + std::to_string(kind),
                     [kind](std::string_view line) {
                         return ParseComplexLine(kind, line).has_value();
                     });
    }
    m_symbolKeys = ReadList(store, "SymbolHotKeys", [](std::string_view line) {
        return ParseSymbolLine(line).has_value();
    });
}

void THotKeyManager::SaveSettings(TSettingsStorage& store) const
{
    store.WriteBinary("HotKeyOverridesEx", m_overrides);
    // Each kind has its own value, named by its number.
    for (int32_t kind = 0; kind < ComplexCmdKindCount; ++kind)
        store.WriteLongString("ComplexCmdHotKeys" + std::to_string(kind),
                              JoinSettingLines(m_complexCmdKeys[kind]));
    store.WriteLongString("SymbolHotKeys", JoinSettingLines(m_symbolKeys));
}

// --- System hot keys -----------------------------------------------------------------------

void THotKeyManager::RegisterSystemHotKeys(std::span<const int32_t> commandIds)
{
    UnregisterSystemHotKeys();
    // The list is rebuilt from scratch and keeps only commands that currently have at least one
    // key.
    for (const int32_t command : commandIds) {
        if (!GetCommandKeys(command).empty())
            m_systemHotKeys.push_back(command);
    }
}

void THotKeyManager::UnregisterSystemHotKeys()
{
    m_systemHotKeys.clear();
}

void THotKeyManager::RegisterEscapeKey()
{
    m_escapeRegistered = true;
}

void THotKeyManager::UnregisterEscapeKey()
{
    m_escapeRegistered = false;
}

// --- dialogs -------------------------------------------------------------------------------

THotKeyManager::TSnapshot THotKeyManager::TakeSnapshot() const
{
    TSnapshot snapshot;
    // Copies all three stores, so RestoreSnapshot can undo any key edits made since.
    snapshot.Overrides = m_overrides;
    for (int32_t kind = 0; kind < ComplexCmdKindCount; ++kind)
        snapshot.ComplexCmdKeys[static_cast<size_t>(kind)] = m_complexCmdKeys[kind];
    snapshot.SymbolKeys = m_symbolKeys;
    return snapshot;
}

void THotKeyManager::RestoreSnapshot(TSnapshot snapshot)
{
    m_overrides = std::move(snapshot.Overrides);
    for (int32_t kind = 0; kind < ComplexCmdKindCount; ++kind)
        m_complexCmdKeys[kind] = std::move(snapshot.ComplexCmdKeys[static_cast<size_t>(kind)]);
    m_symbolKeys = std::move(snapshot.SymbolKeys);
}

void THotKeyManager::RestoreDefaultKeys()
{
    // One int32 0: record scans stop four bytes before the end, so it holds no record.
    m_overrides.assign(4, 0);
    for (std::vector<std::string>& lines : m_complexCmdKeys)
        lines.clear();
}

std::vector<uint32_t> THotKeyManager::PrefixKeys() const
{
    // Fewer than three when the table is shorter.
    const size_t count = std::min(PrefixKeyCount, m_defaultKeys.size());
    return { m_defaultKeys.begin(), m_defaultKeys.begin() + static_cast<ptrdiff_t>(count) };
}

std::vector<THotKeyManager::TComplexKeyEntry> THotKeyManager::ComplexCmdEntries(int32_t kind) const
{
    std::vector<TComplexKeyEntry> entries;
    if (kind < 0 || kind >= ComplexCmdKindCount)
        return entries;
    // Damaged lines are skipped and the order of storage is kept; a kind out of range gives an
    // empty list.
    for (const std::string& text : m_complexCmdKeys[kind]) {
        if (std::optional<TComplexLine> line = ParseComplexLine(kind, text))
            entries.push_back({ std::move(line->Parameter), line->Key });
    }
    return entries;
}

std::vector<THotKeyManager::TSymbolKeyEntry> THotKeyManager::SymbolEntries() const
{
    std::vector<TSymbolKeyEntry> entries;
    for (const std::string& text : m_symbolKeys) {
        if (std::optional<TSymbolLine> line = ParseSymbolLine(text))
            entries.push_back({ std::move(line->Font), line->Code, line->Key });
    }
    return entries;
}

// --- Texts ---------------------------------------------------------------------------------

std::string THotKeyManager::KeyToText(uint32_t key)
{
    return DefaultHotKeyText(key);
}

std::string THotKeyManager::AppendKeyText(int32_t commandId, const std::string& caption) const
{
    const std::vector<uint32_t> keys = GetCommandKeys(commandId);
    // Only the first key is shown, after a tab: a caption "Save" with Ctrl+S becomes "Save", a
    // tab, then that key's text.
    return keys.empty() ? caption : caption + '\t' + KeyToText(keys.front());
}

THotKeyManager& GetHotKeyManager()
{
    // Built on first use, so the resource table is loaded at the first call.
    static THotKeyManager manager;
    return manager;
}
