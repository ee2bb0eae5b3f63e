/*
 * Builds the texts that the command UI shows: short hints with an optional hot key and category,
 * captions of variable and clipboard commands, lists of category commands, and the long tooltip.
 * Hint strings come from two indexed resource tables, which LoadHintResources loads once and
 * HintText reads, turning their code page 1252 bytes into UTF-8. GetCommandTooltip chains the
 * rest: the hint and its key, the long description with its help id taken off, a save remark for
 * the Duvave Zidu, and then either the context remark of an enabled command or the sentence
 * explaining why it is disabled. Context remarks depend on the Format Brush state, the current
 * mouse tool, the selection and the document's current formats.
 */
#include "commands/CommandCategories.h"
#include "commands/CommandManager.h"
#include "commands/FormatBrush.h"
#include "commands/HotKeys.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/DisplayText.h"
#include "foundation/IndexedTexts.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/Resources.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"
#include "model/MainFormServices.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace {

// Commands that stand in for another one in a button or a box show that one's keys.
constexpr std::array<std::pair<int32_t, int32_t>, 6> BorrowedHotKeys { {
    { 291, 290 },
    { 7410, 7200 },
    { 206100, 6160 },
    { 209050, 9060 },
    { 212100, 12060 },
    { 212200, 12080 },
} };

// By browse object kind ("NavObjType").
constexpr std::array<const char*, 13> BrowsePreviousHints {
    "Previous find",     "Previous graphic", "Previous heading",    "Previous section",
    "Previous page",     "Previous field",   "Previous hyperlink",  "Previous bookmark",
    "Previous footnote", "Previous endnote", "Previous repetition", "Previous overlong sentence",
    "Previous table",
};
// Kept in the same order as BrowsePreviousHints, because both are indexed by the same browse
// object kind.
constexpr std::array<const char*, 13> BrowseNextHints {
    "Next find",       "Next graphic",           "Next heading",  "Next section",  "Next page",
    "Next field",      "Next hyperlink",         "Next bookmark", "Next footnote", "Next endnote",
    "Next repetition", "Next overlong sentence", "Next table",
};

// Both tables are read from the "COMMANDHINTS" resource type. A missing resource yields an empty
// span, so lookups in it find nothing rather than failing.
std::span<const uint8_t> LoadHints(std::string_view name)
{
    return LoadResourceData(name, "COMMANDHINTS").value_or(std::span<const uint8_t>());
}

// The first category row that holds the command; ToolbarCount for none.
size_t CategoryOf(int32_t commandId)
{
    if (commandId == 0)
        return ToolbarCount; // the padding of the rows is no command
    // Rows are searched in order, so a command listed in several rows reports the first of them.
    for (size_t row = 0; row < ToolbarCount; ++row) {
        const std::span<const int32_t> commands = ToolbarCategoryCommands(row);
        if (std::find(commands.begin(), commands.end(), commandId) != commands.end())
            return row;
    }
    return ToolbarCount;
}

// The user's decimal separator is one UTF-16 character; it is converted so that it can be spliced
// into the UTF-8 tooltip text.
std::string DecimalSeparatorText()
{
    return WideToUtf8(std::u16string(1, GetUserDecimalSeparator()));
}


// The hint resources hold code page 1252; callers get UTF-8.
std::string HintText(std::span<const uint8_t> table, int32_t commandId)
{
    // FindIndexedText returns the raw bytes stored for the id. They are decoded as code page 1252
    // first, because the resource does not hold UTF-8.
    return WideToUtf8(AnsiToWide(FindIndexedText(table, commandId), 1252));
}

// The command whose texts the command shows.
int32_t SameTextCommand(int32_t commandId)
{
    // Only these two ids are redirected; every other command keeps its own texts. Both
    // GetCommandHint and GetCommandTooltip go through this mapping.
    switch (commandId) {
    case 4537:
        return 4531;
    case 5301:
        return 5300;
    default:
        return commandId;
    }
}

} // namespace

void TCommandManager::LoadHintResources()
{
    // The flag is set even when a resource is missing, so a failed load is not retried and later
    // lookups use the empty spans.
    if (m_hintsLoaded)
        return;
    m_shortHints = LoadHints("COMMANDHINTS");
    m_longHints = LoadHints("COMMANDEXTHINTS");
    m_hintsLoaded = true;
}

std::string TCommandManager::GetCommandHint(int32_t commandId, bool withHotKey, bool withCategory,
                                            bool quiet)
{
    LoadHintResources();
    std::string text;
    // This command has no resource hint; its text depends on whether the program runs in portable
    // mode.
    if (commandId == cmInstallCopy) {
        text = PortableMode() ? "Install to PC" : "Install to removable drive";
    } else if (commandId == cmBrowsePrevious || commandId == cmBrowseNext) {
        const auto& hints = commandId == cmBrowsePrevious ? BrowsePreviousHints : BrowseNextHints;
        // An option value outside the 13 kinds leaves the text empty, which then yields "Unknown
        // command" or an empty result.
        const size_t kind = GetOptions().Internal.NavigationObjectType;
        if (kind < hints.size())
            text = hints[kind];
    } else {
        text = HintText(m_shortHints, SameTextCommand(commandId));
    }
    // A quiet call, as in AddCategoryCommands, gets an empty string so that callers can tell an
    // unknown command from a real hint.
    if (text.empty())
        return quiet ? std::string() : std::string("Unknown command");
    if (withHotKey) {
        if (const std::string key = GetCommandHotKeyText(commandId); !key.empty())
            text += " (" + key + ")";
    }
    if (withCategory) {
        // Commands found in no category row get no category suffix.
        if (const size_t row = CategoryOf(commandId); row < ToolbarCount)
            text += " (Category: " + ToolbarListName(row) + ")";
    }
    return text;
}

std::string TCommandManager::GetCommandHotKeyText(int32_t commandId)
{
    // A command that stands in for another one shows the other command's keys, because it has no
    // keys of its own.
    const auto borrowed =
        std::find_if(BorrowedHotKeys.begin(), BorrowedHotKeys.end(),
                     [commandId](const auto& pair) { return pair.first == commandId; });
    if (borrowed != BorrowedHotKeys.end())
        commandId = borrowed->second;
    const std::vector<uint32_t> keys = GetHotKeyManager().GetCommandKeys(commandId);
    // Only the first key bound to the command is shown, even when it has several.
    return keys.empty() ? std::string() : THotKeyManager::KeyToText(keys.front());
}

std::string TCommandManager::GetVarCommandCaption(uint8_t kind,
                                                  const TVarCommand_Param& param) const
{
    switch (kind) {
    case 0:
        return "Font (" + param.Text + ")";
    case 1:
        // Half points as points: "12", "10,5".
        return "Font size (" + FormatGeneralNumber(param.Value / 2.0, GetUserDecimalSeparator()) +
               " pt)";
    case 2:
        // ColorAuto is named "Auto" for font color, but "(None)" for highlight, where it means no
        // highlight.
        return "Font color (" + (param.Value == ColorAuto ? "Auto" : GetColorName(param.Value)) +
               ")";
    case 3:
        return "Highlight color (" +
               (param.Value == ColorAuto ? "(None)" : GetColorName(param.Value)) + ")";
    // Any kind other than 0 to 3 gets an empty caption.
    default:
        return {};
    }
}

std::string TCommandManager::GetClipboardCommandCaption(int32_t commandId)
{
    switch (commandId) {
    case cmEditClear:
        return "&Delete";
    case cmEditCopy:
        return "&Copy";
    case 3381:
        return "Paste As New Rows";
    case 3382:
        return "Paste As New Columns";
    case 3383:
        return "Paste Cells";
    case cmEditCut:
        return "C&ut";
    default:
        // Any id not listed above, known or not, gets the "&Paste" caption.
        return "&Paste";
    }
}

void TCommandManager::AddCategoryCommands(TCommandList& list, uint32_t rowMask)
{
    for (size_t row = 0; row < ToolbarCount; ++row) {
        // Bit n of rowMask selects category row n; rows whose bit is clear are skipped.
        if ((rowMask & (uint32_t(1) << row)) == 0)
            continue;
        for (const int32_t commandId : ToolbarCategoryCommands(row)) {
            // A zero marks the padding at the end of a row, so nothing after it is read.
            if (commandId == 0)
                break;
            // A command that is already in the list, whether added by the caller or by an earlier
            // row, is not added again. The list therefore holds each id once, and the first row
            // wins.
            const bool listed =
                std::any_of(list.begin(), list.end(),
                            [commandId](const auto& item) { return item.second == commandId; });
            if (!listed)
                list.emplace_back(GetCommandHint(commandId, false, false, true), commandId);
        }
    }
}

// --- Tooltips ----------------------------------------------------------------------------

namespace {

constexpr std::string_view BrushChangesText =
    "Since the Format Brush mode is on, this command changes the formatting borne by the "
    "Format Brush.";
constexpr std::string_view BrushExcludedText =
    "This formatting attribute is currently excluded from the Format Brush. The Format Brush "
    "will not modify the corresponding formatting of document text.";

// The colour commands: what they say under the Format Brush, in their own mouse mode, and
// otherwise.
struct TColorCommandTexts
{
    // The command this entry describes; ContextRemark matches it against the command id.
    int32_t Id { 0 };
    // The attribute of the brush's font format that decides whether the brush includes or excludes
    // this color.
    TCharAttr Field { TCharAttr::Color };
    // When this is the current mouse tool, the command's own mode is on and ModeOn is shown.
    uint8_t MouseTool { mtNormal };
    // Shown after BrushExcludedText when the brush leaves the attribute NotSet.
    std::string_view BrushInclude;
    std::string_view BrushExclude;
    std::string_view ModeOn;
    std::string_view WithSelection;
    std::string_view Otherwise;
};

// Each of the two entries pairs a command with its brush field, its mouse tool and its five texts;
// ColorCommandRemark picks one text from the state.
const std::array<TColorCommandTexts, 2> ColorCommands { {
    {
        cmHighlight,
        TCharAttr::Highlight,
        mtHighlight,
        "^pTo include highlight in the Format Brush, choose the desired color from the "
        "drop-down menu of this command.",
        "To exclude highlight from the Format Brush, click this command.^p^pTo change the "
        "highlight color borne by the Format Brush, use the drop-down menu of this command.",
        "The Highlight mode is on. Now you can apply the chosen highlight color to text "
        "fragments by selecting them with the mouse. The chosen highlight color would also be "
        "applied to any text that you type under the Highlight mode.^p^pClick this command to "
        "cancel the Highlight mode, or choose another color for the Highlight mode from the "
        "drop-down list of this command.",
        "Click this command to apply the current highlight color to the selected text. To "
        "apply a different color, choose it from the drop-down list of this command.",
        "Click this command to start the Highlight mode with the current highlight color, or "
        "choose another color from the drop-down list of this command.^p^pWhen the Highlight "
        "mode is on, you can apply the chosen highlight color to text fragments by selecting "
        "them with the mouse. The chosen highlight color would also be applied to any text "
        "that you type under the Highlight mode.",
    },
    {
        cmFontColor,
        TCharAttr::Color,
        mtFontColor,
        "^pTo include font color in the Format Brush, choose the desired color from the "
        "drop-down menu of this command.",
        "To exclude font color from the Format Brush, click this command.^p^pTo change the "
        "font color borne by the Format Brush, use the drop-down menu of this command.",
        "The Font Color mode is on. Now you can apply the chosen font color to text fragments "
        "by selecting them with the mouse. The chosen font color would also be applied to any "
        "text that you type under the Font Color mode.^p^pClick this command to cancel the "
        "Font Color mode, or choose another color for the Font Color mode from the drop-down "
        "list of this command.",
        "Click this command to apply the current font color to the selected text. To apply a "
        "different color, choose it from the drop-down list of this command.",
        "Click this command to start the Font Color mode with the current color, or choose "
        "another color from the drop-down list of this command.^p^pWhen the Font Color mode "
        "is on, you can apply the chosen font color to text fragments by selecting them with "
        "the mouse. The chosen font color would also be applied to any text that you type "
        "under the Font Color mode.",
    },
} };

// A command of the paragraph or font group: the format field it sets (NoField for none)
// and what it says when the selection holds several values of it.
struct TFormatRemark
{
    // Entries that carry NoField only state where the command applies; FormatGroupRemark returns
    // before it reads any format value.
    static constexpr int32_t NoField = -1;
    int32_t Id { 0 };
    int32_t Field { NoField };
    const char* Mixed { nullptr };
};

constexpr const char* MixedAlign = "The selected text contains paragraphs with different align.";
constexpr const char* MixedSpacing =
    "The selected text contains paragraphs with different line spacing.";
constexpr const char* MixedLists =
    "The selected text contains paragraphs with different bullet and/or numbering formatting.";
constexpr const char* MixedScript = "The selected text contains both sub-/superscripted and "
                                    "non-sub-/superscripted fragments.";

// Entries that have a Field but no Mixed text would never report mixed values; here every entry
// with a Field also has a Mixed text.
constexpr std::array<TFormatRemark, 28> ParagraphRemarks { {
    { 9000 },
    { 9020 },
    { 9040 },
    { 9080, 5, MixedAlign },
    { 9081, 5, MixedAlign },
    { 9082, 5, MixedAlign },
    { 9083, 5, MixedAlign },
    { 9100 },
    { 9120 },
    { 9170 },
    { 9180, 2, MixedSpacing },
    { 9200, 2, MixedSpacing },
    { 9220, 2, MixedSpacing },
    { 9235 },
    { 9260 },
    { 9270, 6,
      "The selected text contains both \"keep with next\" and not \"keep with next\" "
      "paragraphs." },
    { 9271, 7,
      "The selected text contains both \"keep lines together\" and not \"keep lines "
      "together\" paragraphs." },
    { 9272, 8,
      "The selected text contains both \"page break before\" and not \"page break before\" "
      "paragraphs." },
    { 9273, 9,
      "The selected text contains a mix of paragraphs with and without \"widow/orphan "
      "control\"." },
    { 9274, 13,
      "The selected text contains a mix of paragraphs with and without \"don't add space "
      "between paragraphs of the same style\"." },
    { 9300 },
    { 9310 },
    { 9320, 17, MixedLists },
    { 9321, 17, MixedLists },
    { 9322, 17, MixedLists },
    { 209050, 14, "The selected text contains paragraphs associated with different styles." },
} };

// 12161 to 12169 share field 6 with 12160 but carry no Mixed text, so only 12160 mentions mixed
// underlining.
constexpr std::array<TFormatRemark, 33> FontRemarks { {
    { 12000 },
    { 12040 },
    { 12120, 2, "The selected text contains both bold and non-bold fragments." },
    { 12140, 3, "The current selection contains both italic and non-italic fragments." },
    { 12150 },
    { 12160, 6, "The selected text contains fragments with different underline formatting." },
    { 12161, 6 },
    { 12162, 6 },
    { 12163, 6 },
    { 12164, 6 },
    { 12165, 6 },
    { 12166, 6 },
    { 12167, 6 },
    { 12168, 6 },
    { 12169, 6 },
    { 12170, 4, "The selected text contains both stroke and non-stroke fragments." },
    { 12171, 5, "The selected text contains both double-stroke and non-double-stroke fragments." },
    { 12180, 17, MixedScript },
    { 12200, 17, MixedScript },
    { 12210, 9,
      "The selected text contains both \"small caps\" and non-\"small caps\" fragments." },
    { 12215, 10, "The selected text contains both \"all caps\" and non-\"all caps\" fragments." },
    { 12220 },
    { 12240 },
    { 12285, 11, "The selected text contains both shadow and non-shadow fragments." },
    { 12320 },
    { 12340 },
    { 12360 },
    { 12380 },
    { 12400 },
    { 212100, 0, "The selected text contains fragments formatted with different fonts." },
    { cmFontSizeBox, 1,
      "The selected text contains fragments formatted with different font sizes." },
} };

// Linear search that returns the first entry with the id, or nullptr.
template <size_t N>
const TFormatRemark* FindRemark(const std::array<TFormatRemark, N>& remarks, int32_t commandId)
{
    const auto found =
        std::find_if(remarks.begin(), remarks.end(),
                     [commandId](const TFormatRemark& remark) { return remark.Id == commandId; });
    return found == remarks.end() ? nullptr : &*found;
}

bool IsCustomizingToolbars()
{
    const TMainFormServices* mainForm = GetMainForm();
    // Without a main form, toolbars are never treated as being customized.
    return mainForm && mainForm->IsCustomizingToolbars();
}

std::string ColorCommandRemark(const TColorCommandTexts& texts, bool withSelection)
{
    std::string text = "^p^p";
    // Brush state takes precedence over the mouse-tool mode, and the mode takes precedence over
    // the selection.
    if (IsFormatBrushOn()) {
        text += BrushChangesText;
        text += "^p^p";
        // NotSet in the brush's format means that the brush leaves this attribute out.
        if (FontFormatClipboard().Format[texts.Field] == NotSet) {
            text += BrushExcludedText;
            text += texts.BrushInclude;
        } else {
            text += texts.BrushExclude;
        }
    } else if (CurrentMouseTool() == texts.MouseTool) {
        text += texts.ModeOn;
    } else {
        text += withSelection ? texts.WithSelection : texts.Otherwise;
    }
    return text;
}

// The remark of a paragraph or font command: where it applies, then whether the brush
// leaves its attribute out or the selection mixes values of it. The values are those of
// its field in the brush's format and in the document's current format.
std::string FormatGroupRemark(const TFormatRemark& remark, std::string_view appliesTo,
                              int32_t brushValue, int32_t currentValue)
{
    const bool brushOn = IsFormatBrushOn();
    std::string text = "^p^p";
    // Under the brush, only commands that act on the brush say that they change it; other commands
    // still state where they apply.
    text += brushOn && IsFormatBrushCommand(remark.Id) ? BrushChangesText : appliesTo;
    if (remark.Field == TFormatRemark::NoField)
        return text;
    // While the brush is on, only exclusion is reported; the document's mixed values are not,
    // since the command would act on the brush.
    if (brushOn) {
        if (brushValue == NotSet)
            text += "^p^p" + std::string(BrushExcludedText);
    } else if (currentValue == NotSet && remark.Mixed) {
        text += "^p^p" + std::string(remark.Mixed);
    }
    return text;
}

std::string ParagraphRemark(const TFormatRemark& remark, const TDoc* doc, bool withSelection)
{
    const std::string_view appliesTo = withSelection
                                           ? "Would be applied to the selected paragraphs."
                                           : "Would be applied to the current paragraph.";
    // NoField is -1, so it must not be used as an index; zeros are passed instead, and
    // FormatGroupRemark ignores them.
    if (remark.Field == TFormatRemark::NoField)
        return FormatGroupRemark(remark, appliesTo, 0, 0);
    // With no target document, 0 is passed as the current value.
    return FormatGroupRemark(remark, appliesTo, ParFormatClipboard().Format[remark.Field],
                             doc ? doc->CurrentParFormat[remark.Field] : 0);
}

std::string FontRemark(const TFormatRemark& remark, const TDoc* doc, bool withSelection)
{
    std::string_view appliesTo;
    // Without a selection, the text depends on the "Format without selection" edit option, which
    // decides whether the command formats the current word or only the next typed text.
    if (withSelection)
        appliesTo = "Would be applied to the current selection.";
    else if (GetOptions().Edit.Has(TEditOptions::efFmtWithoutSel))
        appliesTo = "Would be applied to the current word because the \"Format without "
                    "selection\" option is checked on the \"Edit\" tab of the \"Tools | "
                    "Options...\" dialog.";
    else
        appliesTo = "Since there is no selection in the active document, and the \"Format "
                    "without selection\" option is unchecked on the \"Edit\" tab of the \"Tools "
                    "| Options...\" dialog, this command has no immediate effect. New formatting "
                    "would be automatically applied to any new text you type at the current "
                    "location in the document.";
    if (remark.Field == TFormatRemark::NoField)
        return FormatGroupRemark(remark, appliesTo, 0, 0);
    return FormatGroupRemark(remark, appliesTo, FontFormatClipboard().Format[remark.Field],
                             doc ? doc->CurrentCharFormat[remark.Field] : 0);
}

// What an enabled command adds about the place it would act on.
std::string ContextRemark(TCommandManager& manager, int32_t commandId)
{
    const TDoc* doc = GetCommandTargetDocument();
    const bool withSelection = doc && doc->HasSelection();
    // While the brush is on, the Format Brush command adds nothing; otherwise the text depends on
    // whether there is a selection.
    if (commandId == cmFormatBrush) {
        if (IsFormatBrushOn())
            return {};
        return withSelection
                   ? "^p^pClick this command to start the Format Brush mode, and load the format "
                     "of the current document selection onto the Format Brush. If entire "
                     "paragraphs are selected, the Format Brush would pick both the font & "
                     "paragraph formatting of the selection. Otherwise only the font formatting "
                     "of the selected text gets picked.^p^pAlternatively, choose an item from "
                     "the drop-down menu of this command to apply the corresponding formatting "
                     "to the document selection without starting the Format Brush mode."
                   : "^p^pClick this command to start the Format Brush mode, and load the format "
                     "at the current document location onto the Format Brush.^p^pYou can also "
                     "start the Format Brush mode by choosing an item from the drop-down menu "
                     "of this command.";
    }
    for (const TColorCommandTexts& texts : ColorCommands) {
        if (texts.Id == commandId)
            return ColorCommandRemark(texts, withSelection);
    }
    // The paragraph table is searched before the font table; a command is looked up in the font
    // table only when it is absent from the paragraph table.
    if (const TFormatRemark* remark = FindRemark(ParagraphRemarks, commandId))
        return ParagraphRemark(*remark, doc, withSelection);
    if (const TFormatRemark* remark = FindRemark(FontRemarks, commandId))
        return FontRemark(*remark, doc, withSelection);
    // The mixed remark appears only when the header-row check state is csMixed.
    if (commandId == cmHeaderRows && manager.GetCommandCheckState(cmHeaderRows) == csMixed)
        return "^p^pThe table selection contains a mix of header rows and non-header rows.";
    return {};
}

// Takes a help id off the end of a long description: "#" and decimal digits. A description
// that merely ends in a number keeps it and has no help id.
int32_t TakeHelpId(std::string& description)
{
    // Walks back over the trailing digits; digits ends as the index of the first of them. For
    // example, in "Opens it.#204", digits stops at '2', and the '#' before it is checked.
    size_t digits = description.size();
    while (digits > 0 && description[digits - 1] >= '0' && description[digits - 1] <= '9')
        --digits;
    // Returns 0 when there are no digits, when the text is all digits, or when the character
    // before the digits is not '#'. For example, "Page 12" keeps its number.
    if (digits == description.size() || digits == 0 || description[digits - 1] != '#')
        return 0;
    int32_t helpId = 0;
    const char* end = description.data() + description.size();
    const auto [stop, error] = std::from_chars(description.data() + digits, end, helpId);
    if (error != std::errc() || stop != end)
        return 0; // too large for a help id: the text stays as it is
    // Erasing from the '#' onwards turns "Opens it.#204" into "Opens it." and returns 204.
    description.erase(digits - 1);
    return helpId;
}

std::string DuvaveZiduSaveRemark()
{
    const int32_t minutes = GetOptions().LoadSave.AutoSaveMinutes;
    // A positive interval yields the periodic-save wording; zero or a negative value yields the
    // close-only wording.
    if (minutes > 0)
        return "^p^pThe Duvave Zidu is automatically saved to file every " +
               std::to_string(minutes) +
               " minute(s) and on Pelorind close. To change the Duvave Zidu autosave interval, "
               "adjust the \"Safeguard every NN minutes\" option on the \"Load / Save\" tab of "
               "the \"Tools | Options...\" dialog.";
    return "^p^pThe Duvave Zidu is automatically saved to file on Pelorind close. If you enable "
           "the \"Safeguard every NN minutes\" option on the \"Load / Save\" tab of the \"Tools "
           "| Options...\" dialog, Pelorind would also automatically save the Duvave Zidu to "
           "file at specified time interval.";
}

} // namespace

std::string TCommandManager::GetCommandTooltip(int32_t commandId, int32_t& helpId)
{
    // The mapped id is used for every lookup below, so the hint, key, description and enabling
    // test all come from the shared command.
    commandId = SameTextCommand(commandId);
    LoadHintResources();
    std::string text = "^b" + GetCommandHint(commandId, false, false, true) + "^d";
    if (const std::string key = GetCommandHotKeyText(commandId); !key.empty())
        text += "     ^b^C" + key + "^d";

    std::string description = FindIndexedText(m_longHints, commandId);
    // The help id is taken off while the text is still in code page 1252; '#' and digits are the
    // same bytes there as in UTF-8.
    helpId = TakeHelpId(description);
    description = WideToUtf8(AnsiToWide(description, 1252));
    if (commandId == cmFontSizeBox) {
        // The description writes a decimal size as "8%5".
        const std::string separator = DecimalSeparatorText();
        // The search resumes after the inserted separator, so "8%5" becomes "8.5" or "8,5" and
        // every '%' is replaced.
        for (size_t at = description.find('%'); at != std::string::npos;
             at = description.find('%', at + separator.size()))
            description.replace(at, 1, separator);
    }
    if (!description.empty())
        text += "^p^p" + description;

    // The save remark is added only when the active document is the Duvave Zidu.
    if (commandId == cmSave || commandId == cmSaveAll) {
        const TDoc* active = GetActiveDoc();
        if (active && active->Flag(dfIsDuvaveZidu))
            text += DuvaveZiduSaveRemark();
    }

    // Only enabled commands describe where they would act. Disabled ones give their reason, except
    // while toolbars are being customized.
    if (IsCommandEnabled(commandId)) {
        text += ContextRemark(*this, commandId);
    } else if (!IsCustomizingToolbars()) {
        // A rule without a reason code shows no reason line.
        if (const std::string sentence = GetDisabledSentence(); !sentence.empty())
            text += "^p^p" + sentence;
    }
    // helpId also stays set for the caller, which uses it for F1.
    if (helpId != 0)
        text += "^p^pPress ^bF1^d for more details.";
    return text;
}
