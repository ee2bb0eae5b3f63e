/*
 * Supplies what the hot-key dialogs show and decide, working on a THotKeyManager, a
 * TCommandManager and a TFormatPaletteHotKeys held by reference. HotKeyCategories and
 * HotKeyCategoryItems build the lists, and HotKeyItemTarget turns a chosen item into a
 * THotKeyTarget that THotKeyEditor acts on. Assign checks refusals in a fixed order (two-stroke,
 * reserved), then ReleaseKeyFor asks FindOwner who has the key and TakeFromOwner removes it,
 * before the key is added. RunHotKeysSession wraps the whole dialog: system keys off, a snapshot
 * taken, and the snapshot put back unless the dialog returns true. AssignedHotKeyLines gathers
 * every list's keys into sorted, de-duplicated lines that AssignedHotKeysText joins for the
 * clipboard.
 */
#include "dialogs/HotKeyLists.h"

#include "commandbars/ToolbarSettings.h"
#include "commands/CommandIds.h"
#include "commands/CommandManager.h"
#include "foundation/CodePages.h"
#include "foundation/DisplayText.h"
#include "foundation/HotKeyText.h"
#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"
#include "foundation/ServiceTable.h"
#include "model/Colors.h"
#include "model/Formats.h"
#include "model/VarCommandParam.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

namespace {

// Toolbar categories 0-6 and 10-28: the custom toolbars 7-9 and the Document Bar (29)
// have no commands of their own to list.
constexpr std::array<int32_t, 2> ToolbarCategoryRanges[] { { 0, tbTools }, { 10, tbHelp } };
// The toolbar rows of every category that lists commands.
constexpr uint32_t AllCategoriesMask = 0x1FFFFFFF;

// A whole decimal number, or 0.
int32_t ParameterValue(const std::string& parameter)
{
    // value starts at 0 because from_chars leaves it untouched when parsing fails or overflows, so
    // "" or "abc" give 0. A leading number is still taken: "12abc" gives 12.
    int32_t value = 0;
    std::from_chars(parameter.data(), parameter.data() + parameter.size(), value);
    return value;
}

bool Contains(const std::vector<uint32_t>& keys, uint32_t key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Lines of the complex-command and symbol lists are found by index; -1 is none.
void EraseLine(std::vector<std::string>& lines, int32_t line)
{
    // The index must be below lines.size() when not -1; a lookup that found nothing passes -1 and
    // leaves the list as it is.
    if (line >= 0)
        lines.erase(lines.begin() + line);
}

bool Confirmed(const std::string& text)
{
    // Only Yes counts as consent; every other result of the message dialog is treated as No.
    return MessageDialog(text, mtConfirm, ButtonSet({ mbYes, mbNo })) == mrYes;
}

std::string SymbolOwnerText(const std::string& font, int32_t code)
{
    // The font fills %s first, and the code goes into %d afterwards: font "Wingdings" and code 74
    // give "'Wingdings' symbol #74".
    return FillPlaceholder(FormatMessageText("'%s' symbol #%d", { font }), "%d",
                           std::to_string(code));
}

void ReportReservedKey(uint32_t key)
{
    // Assign and AcceptItemKey both report a reserved key through this, so the two dialogs word
    // the refusal alike.
    ShowInformation(
        FormatMessageText("The \"%s\" hot key is reserved. Please choose another hot key.",
                          { THotKeyManager::KeyToText(key) }));
}

std::string PaletteOwnerText(const std::string& name)
{
    return FormatMessageText("Format Palette item (%s)", { name });
}

// Case does not order lines apart; ties keep a fixed order all the same.
bool LineBefore(const std::u16string& a, const std::u16string& b)
{
    const int32_t order = CompareTextLocale(a, b, TLetterCase::Ignore);
    // Only a case-insensitive tie falls back to code-unit order: "A" and "a" compare equal first,
    // then 'A' (0x41) < 'a' (0x61) puts "A" first, so the sort result does not depend on input
    // order.
    return order != 0 ? order < 0 : a < b;
}

} // namespace

// --- Format Palette keys ------------------------------------------------------------------

int32_t TFormatPaletteHotKeys::IndexOfKey(uint32_t key)
{
    // Entries without a key store 0, so looking up 0 would match the first unkeyed entry; it is
    // answered as none instead.
    if (key == 0)
        return -1;
    // EntryCount may create the palette, per its declaration; FindOwner reaches this only when no
    // command, complex command or symbol matched first.
    const int32_t count = EntryCount();
    for (int32_t index = 0; index < count; ++index) {
        if (EntryKey(index) == key)
            return index;
    }
    return -1;
}

TFormatPaletteHotKeys& GetFormatPaletteHotKeys()
{
    return ServiceTable<TFormatPaletteHotKeys>();
}

void SetFormatPaletteHotKeys(TFormatPaletteHotKeys* keys)
{
    SetServiceTable(keys);
}

// --- Categories and items -------------------------------------------------------------------

std::vector<THotKeyCategory> HotKeyCategories()
{
    std::vector<THotKeyCategory> categories;
    // Object holds the toolbar index itself, so HotKeyCategoryItems can select the row by shifting
    // 1 by it.
    for (const auto& [first, last] : ToolbarCategoryRanges) {
        for (int32_t index = first; index <= last; ++index)
            categories.push_back({ ToolbarListName(static_cast<size_t>(index)), index });
    }
    // All Commands and the value categories follow the toolbar categories in this fixed order.
    categories.push_back({ "All Commands", AllCommandsCategory });
    categories.push_back({ "Fonts", FontsCategory });
    categories.push_back({ "Font Sizes", FontSizesCategory });
    categories.push_back({ "Font Colors", FontColorsCategory });
    categories.push_back({ "Highlight Colors", HighlightColorsCategory });
    return categories;
}

int32_t ComplexKindOfCategory(int32_t object)
{
    // -1 gives kind 0 (fonts), -4 gives kind 3 (highlight colours); any category of 0 or above
    // gives -1, a command category.
    return object < 0 ? -1 - object : -1;
}

std::string FontSizeItemText(int32_t halfPoints, char16_t decimalSeparator)
{
    // Half points are halved as a double so odd sizes keep their half: 17 gives 8.5.
    return FormatGeneralNumber(halfPoints / 2.0, decimalSeparator) + " pt";
}

std::vector<THotKeyItem> HotKeyCategoryItems(TCommandManager& commands, int32_t category,
                                             const THotKeyValueSources& sources)
{
    std::vector<THotKeyItem> items;
    const int32_t kind = ComplexKindOfCategory(category);
    if (kind < 0) {
        // Numbers above AllCommandsCategory name no category and get an empty list.
        if (category > AllCommandsCategory)
            return items;
        TCommandList list;
        commands.AddCategoryCommands(
            list, category == AllCommandsCategory ? AllCategoriesMask : uint32_t(1) << category);
        for (auto& [text, command] : list) {
            // Value commands take a value and cannot have a key of their own.
            if (command < VarCommandOffset)
                items.push_back({ std::move(text), command });
        }
        if (category == AllCommandsCategory) {
            // Each text is converted to UTF-16 once, not again on every comparison of the sort.
            std::vector<std::pair<std::u16string, THotKeyItem>> keyed;
            for (THotKeyItem& item : items)
                keyed.emplace_back(Utf8ToWide(item.Text), std::move(item));
            // stable_sort with no tie-break keeps texts that differ only in case in the order the
            // categories gave them.
            std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
                return CompareTextLocale(a.first, b.first, TLetterCase::Ignore) < 0;
            });
            items.clear();
            for (auto& entry : keyed)
                items.push_back(std::move(entry.second));
        }
        return items;
    }
    switch (category) {
    case FontsCategory:
        // Fonts carry Value 0; HotKeyItemTarget takes a font's name from Text instead.
        for (const std::string& font : sources.Fonts)
            items.push_back({ font, 0 });
        break;
    case FontSizesCategory:
        // The half-point size is kept as Value and later becomes the target's decimal parameter:
        // 21 becomes "21".
        for (const int32_t size : sources.FontSizes)
            items.push_back({ FontSizeItemText(size, sources.DecimalSeparator), size });
        break;
    default: {
        const bool highlight = category == HighlightColorsCategory;
        // ColorAuto stands for the palette's skipped first entry; only its shown name depends on
        // the category.
        items.push_back({ highlight ? "(None)" : "Auto", ColorAuto });
        // The palette's first entry is its automatic colour, listed above under its name.
        for (size_t i = 1; i < sources.PaletteColors.size(); ++i) {
            // The palette's uint32_t colour is stored as the item's int32_t Value.
            const int32_t color = static_cast<int32_t>(sources.PaletteColors[i]);
            items.push_back({ GetColorName(color), color });
        }
        break;
    }
    }
    return items;
}

THotKeyTarget HotKeyItemTarget(int32_t category, const THotKeyItem& item)
{
    const int32_t kind = ComplexKindOfCategory(category);
    if (kind < 0)
        return THotKeyTarget::ForCommand(item.Value);
    // A font target takes the name; a size or colour target takes the number in decimal, which
    // TargetText parses back with ParameterValue.
    return THotKeyTarget::ForValue(kind, kind == 0 ? item.Text : std::to_string(item.Value));
}

// --- Drawing the items ------------------------------------------------------------------------

namespace {

constexpr std::string_view Ellipsis = "...";
// The picture and the gaps around the text, beside the text's own width.
constexpr int32_t TooltipSlack = 11;

// Bytes of a multi-byte character count as word characters, so that no cut splits one.
bool IsWordByte(char c)
{
    // The cast to unsigned char keeps isalnum defined for bytes above 0x7F, which char may hold as
    // negative values.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || std::isalnum(byte) != 0;
}

// Drops the last character, all of its bytes.
void DropLastCharacter(std::string& text)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; popping stops after the first byte that is
    // not one. For "é" (C3 A9), A9 is popped and the loop goes on, then C3 is popped and it
    // returns.
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80)
            return;
    }
}

} // namespace

std::string ShortenItemText(const std::string& text, int32_t textSpace, int32_t fitSpace,
                            const std::function<int32_t(const std::string&)>& width)
{
    // Short texts are returned unchanged, without the fitSpace test.
    if (width(text) <= textSpace)
        return text;
    std::string cut = text;
    // When not even one character fits with "...", cut ends empty and the result is "..." alone.
    while (!cut.empty() && width(cut + std::string(Ellipsis)) > fitSpace)
        DropLastCharacter(cut);
    // "Insert Table Row" cut to "Insert Tab" loses "Tab" here, leaving "Insert " and giving
    // "Insert ...". A cut that already ends in a space or punctuation stays as it is.
    std::string wordStart = cut;
    while (!wordStart.empty() && IsWordByte(wordStart.back()))
        wordStart.pop_back();
    // A single long word keeps what fits of it.
    if (!wordStart.empty())
        cut = std::move(wordStart);
    return cut + std::string(Ellipsis);
}

bool ItemTextNeedsTooltip(int32_t textWidth, int32_t imageSize, int32_t clientWidth)
{
    // Exact fit still counts: text 80, picture 16 and slack 11 make 107, so a client width of 107
    // shows a tooltip.
    return textWidth + imageSize + TooltipSlack >= clientWidth;
}

// --- THotKeyEditor --------------------------------------------------------------------------

THotKeyEditor::THotKeyEditor(THotKeyManager& hotKeys, TCommandManager& commands,
                             TFormatPaletteHotKeys& palette)
    : m_hotKeys(hotKeys), m_commands(commands), m_palette(palette)
{}

std::string THotKeyEditor::TargetText(const THotKeyTarget& target) const
{
    // A command is named by its hint; a value is named by the caption of its kind for the value
    // built below.
    if (target.IsCommand())
        return m_commands.GetCommandHint(target.Command, false, false, true);
    TVarCommand_Param param;
    // Kind 0 passes the font name as text; kinds 1 to 3 pass the parameter parsed back to a
    // number.
    if (target.Kind == 0)
        param.Text = target.Parameter;
    else
        param.Value = ParameterValue(target.Parameter);
    return m_commands.GetVarCommandCaption(static_cast<uint8_t>(target.Kind), param);
}

std::vector<uint32_t> THotKeyEditor::CurrentKeys(const THotKeyTarget& target) const
{
    if (target.IsCommand())
        return m_hotKeys.GetCommandKeys(target.Command);
    // A value has at most the one key FindComplexCmdKey returns; a result of 0 is read as no key.
    int32_t line = -1;
    const uint32_t key = m_hotKeys.FindComplexCmdKey(target.Kind, target.Parameter, line);
    return key != 0 ? std::vector<uint32_t> { key } : std::vector<uint32_t> {};
}

std::vector<uint32_t> THotKeyEditor::DefaultKeys(const THotKeyTarget& target) const
{
    if (target.IsCommand())
        return m_hotKeys.GetDefaultCommandKeys(target.Command);
    // Values have no defaults, so CanRestore is true for a value exactly when it has a key.
    return {};
}

bool THotKeyEditor::CanRestore(const THotKeyTarget& target) const
{
    // A command with defaults {Ctrl+B} and current {Ctrl+B, Ctrl+Shift+B} can be restored;
    // identical lists cannot.
    return CurrentKeys(target) != DefaultKeys(target);
}

bool THotKeyEditor::CanAssign(const THotKeyTarget& target, uint32_t key) const
{
    // A value's own key is refused as a command's is: giving it again would only ask
    // whether to take it from the value itself.
    return key != 0 && !Contains(CurrentKeys(target), key);
}

THotKeyOwner THotKeyEditor::FindOwner(uint32_t key) const
{
    THotKeyOwner owner;
    // Key 0 has no owner, so no list is searched for it.
    if (key == 0)
        return owner;
    // The search order decides which owner is reported, and TakeFromOwner then clears the key only
    // from that owner's list.
    const int32_t command = m_hotKeys.FindCommandByKey(key);
    if (command >= 0) {
        owner.Kind = THotKeyOwnerKind::Command;
        owner.Command = command;
        owner.Text = TargetText(THotKeyTarget::ForCommand(command));
        return owner;
    }
    int32_t kind = 0;
    std::string parameter;
    // The result is the matching line's index, so a negative result means no complex command has
    // the key.
    if (m_hotKeys.FindComplexCmdByKey(key, kind, parameter) >= 0) {
        owner.Kind = THotKeyOwnerKind::ComplexCommand;
        owner.ComplexKind = kind;
        owner.Parameter = parameter;
        owner.Text = TargetText(THotKeyTarget::ForValue(kind, parameter));
        return owner;
    }
    const int32_t entry = m_palette.IndexOfKey(key);
    if (entry >= 0) {
        owner.Kind = THotKeyOwnerKind::PaletteEntry;
        owner.PaletteIndex = entry;
        owner.Text = PaletteOwnerText(m_palette.EntryName(entry));
        return owner;
    }
    int32_t code = 0;
    std::string font;
    // A symbol owner is reported with the font in Parameter; when this lookup also fails, Kind
    // stays None.
    if (m_hotKeys.FindSymbolByKey(key, code, font) >= 0) {
        owner.Kind = THotKeyOwnerKind::Symbol;
        owner.Parameter = font;
        owner.SymbolCode = code;
        owner.Text = SymbolOwnerText(font, code);
    }
    return owner;
}

void THotKeyEditor::TakeFromOwner(const THotKeyOwner& owner, uint32_t key)
{
    switch (owner.Kind) {
    case THotKeyOwnerKind::None:
        return;
    case THotKeyOwnerKind::Command:
        m_hotKeys.RemoveCommandKey(owner.Command, key);
        return;
    case THotKeyOwnerKind::ComplexCommand: {
        int32_t kind = 0;
        std::string parameter;
        // The kind is known only once the line is found.
        const int32_t line = m_hotKeys.FindComplexCmdByKey(key, kind, parameter);
        // If the key is no longer found, line is -1 and nothing is erased.
        EraseLine(m_hotKeys.ComplexCmdKeys(kind), line);
        return;
    }
    case THotKeyOwnerKind::PaletteEntry:
        // 0 is the palette's value for no key.
        m_palette.SetEntryKey(owner.PaletteIndex, 0);
        return;
    case THotKeyOwnerKind::Symbol: {
        int32_t code = 0;
        std::string font;
        // The symbol's line is found again by key and erased by its index.
        EraseLine(m_hotKeys.SymbolKeys(), m_hotKeys.FindSymbolByKey(key, code, font));
        return;
    }
    }
}

bool THotKeyEditor::ReleaseKeyFor(uint32_t key, const std::string& newText)
{
    const THotKeyOwner owner = FindOwner(key);
    // A free key needs no question and nothing is changed.
    if (owner.Kind == THotKeyOwnerKind::None)
        return true;
    const std::string question = FormatMessageText(
        "The \"%s\" hot key is already assigned to the \"%s\" command.\rWould you like to "
        "reassign this hot key to the \"%s\" command?",
        { THotKeyManager::KeyToText(key), owner.Text, newText });
    // No leaves every list unchanged, so the caller reports Declined.
    if (!Confirmed(question))
        return false;
    TakeFromOwner(owner, key);
    return true;
}

THotKeyAssignResult THotKeyEditor::Assign(const THotKeyTarget& target, uint32_t key)
{
    // The text is built once for the two-stroke message and for the reassign question.
    const std::string text = TargetText(target);
    // That command's key is registered with the desktop, which knows no second strokes.
    if (target.IsCommand() && target.Command == cmShowNextMisspelling &&
        HotKeySecondKey(key) != 0) {
        std::string prefixes;
        for (const uint32_t prefix : m_hotKeys.PrefixKeys())
            prefixes += (prefixes.empty() ? "" : "\r") + THotKeyManager::KeyToText(prefix);
        ShowInformation(FormatMessageText(
            "The \"%s\" operation cannot be associated with\ra hot key containing any of the "
            "following components:\r\r%s",
            { text, prefixes }));
        return THotKeyAssignResult::TwoStrokeRefused;
    }
    // The reserved check comes before ReleaseKeyFor, so a reserved key never asks its owner to
    // give it up.
    if (IsReservedHotKey(key)) {
        ReportReservedKey(key);
        return THotKeyAssignResult::Reserved;
    }
    if (!ReleaseKeyFor(key, text))
        return THotKeyAssignResult::Declined;
    if (target.IsCommand()) {
        m_hotKeys.AddCommandKey(target.Command, key);
        return THotKeyAssignResult::Assigned;
    }
    // One key per font, size or colour.
    Restore(target);
    m_hotKeys.AddComplexCmdKey(target.Kind, target.Parameter, key);
    return THotKeyAssignResult::Assigned;
}

void THotKeyEditor::Remove(const THotKeyTarget& target, uint32_t key)
{
    // For a value the key argument is not used.
    if (!target.IsCommand()) {
        Restore(target);
        return;
    }
    m_hotKeys.RemoveCommandKey(target.Command, key);
}

void THotKeyEditor::Restore(const THotKeyTarget& target)
{
    if (!target.IsCommand()) {
        int32_t line = -1;
        // line stays -1 when the value has no key, and EraseLine then does nothing.
        m_hotKeys.FindComplexCmdKey(target.Kind, target.Parameter, line);
        EraseLine(m_hotKeys.ComplexCmdKeys(target.Kind), line);
        return;
    }
    const std::vector<uint32_t> defaults = m_hotKeys.GetDefaultCommandKeys(target.Command);
    // Each default key held by another command is taken from it first, so once the override is
    // deleted the key is not on two commands.
    for (auto key = defaults.rbegin(); key != defaults.rend(); ++key) {
        const int32_t owner = m_hotKeys.FindCommandByKey(*key);
        if (owner >= 0 && owner != target.Command)
            m_hotKeys.RemoveCommandKey(owner, *key);
    }
    m_hotKeys.DeleteCommandOverride(target.Command);
}

bool THotKeyEditor::RestoreAll()
{
    if (!Confirmed("Do you want to restore the original hot keys of Pelorind?"))
        return false;
    // Per the declaration, symbol and palette keys stay after this.
    m_hotKeys.RestoreDefaultKeys();
    return true;
}

bool THotKeyEditor::ConfirmCloseWithUnassignedKey(const std::string& itemText, uint32_t key) const
{
    return Confirmed(FormatMessageText("Are you sure that you want to close this dialog "
                                       "without assigning the \"%s\" hot key to the \"%s\" "
                                       "command?",
                                       { THotKeyManager::KeyToText(key), itemText }));
}

bool THotKeyEditor::AcceptItemKey(uint32_t key, uint32_t openedKey, const std::string& itemCaption)
{
    // A cleared key or an unchanged key closes the dialog without refusal or question.
    if (key == 0 || key == openedKey)
        return true;
    if (IsReservedHotKey(key)) {
        ReportReservedKey(key);
        return false;
    }
    return ReleaseKeyFor(key, itemCaption);
}

// --- The Hot Keys dialog's session ----------------------------------------------------------

THotKeySessionSnapshot TakeHotKeySnapshot(const THotKeyManager& hotKeys,
                                          TFormatPaletteHotKeys& palette)
{
    // Palette keys are read by index and written back by index in RestoreHotKeySnapshot.
    THotKeySessionSnapshot snapshot { hotKeys.TakeSnapshot(), {} };
    // Opening the dialog must not build a palette the user never opened.
    const int32_t count = palette.ExistingEntryCount();
    for (int32_t index = 0; index < count; ++index)
        snapshot.PaletteKeys.push_back(palette.EntryKey(index));
    return snapshot;
}

void RestoreHotKeySnapshot(THotKeySessionSnapshot snapshot, THotKeyManager& hotKeys,
                           TFormatPaletteHotKeys& palette)
{
    // The manager's snapshot is moved in, since the session snapshot is not used again.
    hotKeys.RestoreSnapshot(std::move(snapshot.Manager));
    // The dialog adds no entry and removes none; only the keys need putting back.
    const int32_t count =
        std::min(palette.ExistingEntryCount(), static_cast<int32_t>(snapshot.PaletteKeys.size()));
    for (int32_t index = 0; index < count; ++index) {
        const uint32_t key = snapshot.PaletteKeys[static_cast<size_t>(index)];
        // Only keys that differ are written back, so unchanged entries get no SetEntryKey call.
        if (palette.EntryKey(index) != key)
            palette.SetEntryKey(index, key);
    }
}

void RunHotKeysSession(THotKeyManager& hotKeys, TFormatPaletteHotKeys& palette,
                       const std::function<bool()>& runDialog, const std::function<void()>& applied)
{
    hotKeys.UnregisterSystemHotKeys();
    // registerAgain is declared before restore, so it is destroyed after it: keys are put back
    // first and then re-registered, on every exit including exceptions.
    const TScopeGuard registerAgain([&hotKeys] {
        const std::array<int32_t, 1> systemCommands { cmShowNextMisspelling };
        hotKeys.RegisterSystemHotKeys(systemCommands);
    });
    THotKeySessionSnapshot snapshot = TakeHotKeySnapshot(hotKeys, palette);
    // Whatever ends the dialog other than OK leaves the keys as they were.
    TScopeGuard restore([&] { RestoreHotKeySnapshot(std::move(snapshot), hotKeys, palette); });
    // false (Cancel) returns here and the restore guard puts the snapshot back.
    if (!runDialog())
        return;
    // Dismissing before applied keeps the dialog's changes.
    restore.Dismiss();
    applied();
}

// --- The assigned-keys list ------------------------------------------------------------------

std::vector<TAssignedHotKeyLine> AssignedHotKeyLines(THotKeyManager& hotKeys,
                                                     TCommandManager& commands,
                                                     TFormatPaletteHotKeys& palette)
{
    std::vector<std::pair<std::u16string, TAssignedHotKeyLine>> lines;
    // Lines are told apart by their key text and description joined by a tab; the check scans all
    // lines so far, once per added key.
    const auto add = [&lines](uint32_t key, std::string description, bool userAssigned) {
        TAssignedHotKeyLine line { THotKeyManager::KeyToText(key), std::move(description),
                                   userAssigned };
        std::u16string text = Utf8ToWide(line.KeyText + '\t' + line.Description);
        // A command of several categories is listed once.
        if (std::none_of(lines.begin(), lines.end(),
                         [&text](const auto& entry) { return entry.first == text; }))
            lines.emplace_back(std::move(text), std::move(line));
    };
    const THotKeyEditor editor(hotKeys, commands, palette);
    for (size_t row = 0; row < ToolbarCount; ++row) {
        for (const int32_t command : ToolbarCategoryCommands(row)) {
            // A command of 0 ends a category's list.
            if (command == 0)
                break;
            const std::vector<uint32_t> keys = hotKeys.GetCommandKeys(command);
            if (keys.empty())
                continue;
            const std::vector<uint32_t> defaults = hotKeys.GetDefaultCommandKeys(command);
            const std::string hint = editor.TargetText(THotKeyTarget::ForCommand(command));
            for (auto key = keys.rbegin(); key != keys.rend(); ++key)
                add(*key, hint, !Contains(defaults, *key));
        }
    }
    for (int32_t kind = 0; kind < ComplexCmdKindCount; ++kind) {
        const auto entries = hotKeys.ComplexCmdEntries(kind);
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
            add(entry->Key, editor.TargetText(THotKeyTarget::ForValue(kind, entry->Parameter)),
                true);
    }
    const auto symbols = hotKeys.SymbolEntries();
    for (auto symbol = symbols.rbegin(); symbol != symbols.rend(); ++symbol)
        add(symbol->Key, SymbolOwnerText(symbol->Font, symbol->Code), true);
    // The palette's first entry is its plain text: it takes no key.
    for (int32_t index = palette.EntryCount() - 1; index >= 1; --index) {
        // An entry whose key is 0 has no key and gets no line.
        if (const uint32_t key = palette.EntryKey(index))
            add(key, PaletteOwnerText(palette.EntryName(index)), true);
    }
    // Lines are ordered by their key text first, then by description, since both make up the
    // compared text.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return LineBefore(a.first, b.first); });
    std::vector<TAssignedHotKeyLine> result;
    result.reserve(lines.size());
    for (auto& entry : lines)
        result.push_back(std::move(entry.second));
    return result;
}

std::string AssignedHotKeysText(std::span<const TAssignedHotKeyLine> lines)
{
    std::string text;
    // CR LF goes only between lines, so the text has no trailing line break and an empty list
    // gives "".
    for (const TAssignedHotKeyLine& line : lines) {
        if (!text.empty())
            text += "\r\n";
        text += line.KeyText + '\t' + line.Description;
    }
    return text;
}
