#pragma once

#include "commands/HotKeys.h"
#include "foundation/CommandNumbers.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class TCommandManager;

// What the hot-key dialogs show and decide, without their widgets: the categories and
// their items, the keys of an item, who owns a key, assigning, removing and restoring
// keys, and the lines of the assigned-keys list. Questions and refusals go through the
// message dialog.

// --- Format Palette keys ------------------------------------------------------------------

// The hot keys of the Format Palette's entries (the styles of the palette's document) as
// the hot-key dialogs reach them. The palette registers its implementation; until it
// does, the palette has no entry and no key.
class TFormatPaletteHotKeys
{
public:
    virtual ~TFormatPaletteHotKeys() = default;

    // Creates the palette when it does not exist yet; the number of its entries.
    virtual int32_t EntryCount() { return 0; }
    // The number of entries without creating the palette: 0 while there is none.
    virtual int32_t ExistingEntryCount() const { return 0; }
    virtual std::string EntryName(int32_t /*index*/) const { return {}; }
    virtual uint32_t EntryKey(int32_t /*index*/) const { return 0; }
    virtual void SetEntryKey(int32_t /*index*/, uint32_t /*key*/) {}

    // The entry that carries the key, -1 for none (and for no key).
    int32_t IndexOfKey(uint32_t key);
};

TFormatPaletteHotKeys& GetFormatPaletteHotKeys();
// nullptr puts back the palette without entries. Not owned.
void SetFormatPaletteHotKeys(TFormatPaletteHotKeys* keys);

// --- Categories and items -------------------------------------------------------------------

// The category that lists the commands of all toolbar categories, sorted by text.
inline constexpr int32_t AllCommandsCategory = 30;
// Categories below zero list the values of a complex-command kind: -1 fonts, -2 font
// sizes, -3 font colours, -4 highlight colours.
inline constexpr int32_t FontsCategory = -1;
inline constexpr int32_t FontSizesCategory = -2;
inline constexpr int32_t FontColorsCategory = -3;
inline constexpr int32_t HighlightColorsCategory = -4;

struct THotKeyCategory
{
    std::string Name;
    // A toolbar category index, AllCommandsCategory, or a negative value category.
    int32_t Object { 0 };
    bool operator==(const THotKeyCategory&) const = default;
};

// The categories in the order the dialog lists them.
std::vector<THotKeyCategory> HotKeyCategories();
// The complex-command kind a category lists (0 to 3), -1 for a command category.
int32_t ComplexKindOfCategory(int32_t object);

// What an item of a category stands for: a command, or a value of a complex-command kind.
struct THotKeyTarget
{
    int32_t Kind { -1 }; // -1 a command, else the complex-command kind 0 to 3
    int32_t Command { 0 };
    // The font name for kind 0; the value in decimal for kinds 1 to 3.
    std::string Parameter;

    bool IsCommand() const { return Kind < 0; }
    static THotKeyTarget ForCommand(int32_t command) { return { -1, command, {} }; }
    static THotKeyTarget ForValue(int32_t kind, std::string parameter)
    {
        return { kind, 0, std::move(parameter) };
    }
};

struct THotKeyItem
{
    std::string Text;
    // The command for a command category, else the value (0 for a font).
    int32_t Value { 0 };
    bool operator==(const THotKeyItem&) const = default;
};

// What the value categories list: the installed fonts, the user's font sizes (half
// points), the user's colour palette (its first, automatic entry included) and the
// locale's decimal separator.
struct THotKeyValueSources
{
    std::vector<std::string> Fonts;
    std::vector<int32_t> FontSizes;
    std::vector<uint32_t> PaletteColors;
    char16_t DecimalSeparator { u'.' };
};

// The items of a category; commands that take a value are left out.
std::vector<THotKeyItem> HotKeyCategoryItems(TCommandManager& commands, int32_t category,
                                             const THotKeyValueSources& sources);
// A stored size in half points as the list shows it: 21 is "10.5 pt".
std::string FontSizeItemText(int32_t halfPoints, char16_t decimalSeparator);
// The target of an item of a category.
THotKeyTarget HotKeyItemTarget(int32_t category, const THotKeyItem& item);

// --- Drawing the items ------------------------------------------------------------------------

// A command's text for its line: as it is when it is no wider than textSpace; else cut
// from its end until it and "..." fit in fitSpace, back to the start of its last word
// (unless that leaves nothing), with "..." after it. width measures a text.
std::string ShortenItemText(const std::string& text, int32_t textSpace, int32_t fitSpace,
                            const std::function<int32_t(const std::string&)>& width);
// Whether a command's line shows its text in a tooltip: when text, picture and spacing
// do not fit into the list's client width.
bool ItemTextNeedsTooltip(int32_t textWidth, int32_t imageSize, int32_t clientWidth);

// --- The item's keys and their owners -------------------------------------------------------

enum class THotKeyOwnerKind : uint8_t
{
    None,
    Command,
    ComplexCommand,
    PaletteEntry,
    Symbol,
};

// Who has a key now, and how the questions name it.
struct THotKeyOwner
{
    THotKeyOwnerKind Kind { THotKeyOwnerKind::None };
    int32_t Command { -1 };
    int32_t ComplexKind { 0 };
    std::string Parameter; // the complex command's, or the symbol's font
    int32_t PaletteIndex { -1 };
    int32_t SymbolCode { 0 };
    std::string Text;
};

// Whether Assign may close the dialog: what the user answered, or why the key was refused.
enum class THotKeyAssignResult : uint8_t
{
    Assigned,
    Declined,
    Reserved,
    TwoStrokeRefused,
};

// The hot-key dialogs' work on the hot-key manager, the command texts and the palette.
class THotKeyEditor
{
public:
    THotKeyEditor(THotKeyManager& hotKeys, TCommandManager& commands,
                  TFormatPaletteHotKeys& palette);

    TCommandManager& Commands() const { return m_commands; }
    // The command's hint, or the value command's caption of the kind and value.
    std::string TargetText(const THotKeyTarget& target) const;
    std::vector<uint32_t> CurrentKeys(const THotKeyTarget& target) const;
    // A command's keys of the default table; a value has none.
    std::vector<uint32_t> DefaultKeys(const THotKeyTarget& target) const;
    // Whether the current keys differ from the default keys.
    bool CanRestore(const THotKeyTarget& target) const;
    // No key, or a key the command has already, cannot be assigned.
    bool CanAssign(const THotKeyTarget& target, uint32_t key) const;

    // The first that has the key: a command, a complex command, a palette entry, a symbol.
    THotKeyOwner FindOwner(uint32_t key) const;
    void TakeFromOwner(const THotKeyOwner& owner, uint32_t key);
    // Asks whether the owner's key goes to the item named newText; true when there was
    // no owner or the user said Yes, and then the owner no longer has the key.
    bool ReleaseKeyFor(uint32_t key, const std::string& newText);

    // Refuses a reserved key and a two-stroke key for the system-wide command, asks
    // about a key that has an owner, and gives the key to the target.
    THotKeyAssignResult Assign(const THotKeyTarget& target, uint32_t key);
    // A command loses the key; a value loses its key whatever key is named.
    void Remove(const THotKeyTarget& target, uint32_t key);
    // A command takes back its default keys from whoever has them now and loses the keys
    // it was given; a value loses its key.
    void Restore(const THotKeyTarget& target);
    // Asks, then gives every command its default keys and clears the complex-command
    // keys; symbol and palette keys stay. True when the user said Yes.
    bool RestoreAll();
    // OK with a key entered but not assigned asks whether to close; true to close.
    bool ConfirmCloseWithUnassignedKey(const std::string& itemText, uint32_t key) const;
    // The OK check of the item hot-key dialog: a changed key may not be reserved, and
    // its owner must give it up. True when the dialog may close.
    bool AcceptItemKey(uint32_t key, uint32_t openedKey, const std::string& itemCaption);

private:
    THotKeyManager& m_hotKeys;
    TCommandManager& m_commands;
    TFormatPaletteHotKeys& m_palette;
};

// --- The Hot Keys dialog's session ----------------------------------------------------------

// Everything the Hot Keys dialog may change: the manager's lists and the palette's keys.
struct THotKeySessionSnapshot
{
    THotKeyManager::TSnapshot Manager;
    std::vector<uint32_t> PaletteKeys;
};
THotKeySessionSnapshot TakeHotKeySnapshot(const THotKeyManager& hotKeys,
                                          TFormatPaletteHotKeys& palette);
void RestoreHotKeySnapshot(THotKeySessionSnapshot snapshot, THotKeyManager& hotKeys,
                           TFormatPaletteHotKeys& palette);

// Runs the dialog on a snapshot: the system hot keys are off meanwhile; OK (runDialog
// true) keeps the changes and calls applied, Cancel puts everything back.
void RunHotKeysSession(THotKeyManager& hotKeys, TFormatPaletteHotKeys& palette,
                       const std::function<bool()>& runDialog,
                       const std::function<void()>& applied);

// --- The assigned-keys list ------------------------------------------------------------------

struct TAssignedHotKeyLine
{
    std::string KeyText;
    std::string Description;
    // Given by the user rather than by the default table: shown in bold.
    bool UserAssigned { false };
    bool operator==(const TAssignedHotKeyLine&) const = default;
};

// Every assigned key with what it runs, each line once, sorted.
std::vector<TAssignedHotKeyLine> AssignedHotKeyLines(THotKeyManager& hotKeys,
                                                     TCommandManager& commands,
                                                     TFormatPaletteHotKeys& palette);
// The lines as text for the clipboard: key, TAB, description; CR LF between lines.
std::string AssignedHotKeysText(std::span<const TAssignedHotKeyLine> lines);
