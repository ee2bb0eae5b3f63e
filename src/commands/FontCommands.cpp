/*
 * Runs the font commands 12000-12600 on the target document, or on the format brush's carried font
 * format. Handles accepts only the ids of FontCommandIds, and those that need a dialog or the Find
 * and Replace window only while it is there. ExecuteFontCommand builds a TFontCommandRun for the
 * document. Its Prepare fills a change record from the toggle, underline and step tables or from a
 * switch on the id. Apply runs only when Prepare returns true; it either stores the change as the
 * carried format or performs one font request on the selection. Steps, dialogs of the Find and
 * Replace window and several other commands act by themselves and return false.
 */
#include "commands/FontCommands.h"

#include "commands/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/FormatBrush.h"
#include "commands/FormattingDialogServices.h"
#include "commands/PanelServices.h"
#include "commands/ValueCommandActions.h"
#include "documents/CommandTarget.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "language/LanguageDialogServices.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"
#include "model/Formats.h"
#include "model/LangManager.h"
#include "model/MainFormServices.h"
#include "model/UndoNames.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Every command of the range the executor runs.
constexpr std::array<int32_t, 45> FontCommandIds {
    12000, 12001, 12002, 12020, 12040, 12060, 12080, 12120, 12140, 12150, 12160,
    12161, 12162, 12163, 12164, 12165, 12166, 12167, 12168, 12169, 12170, 12171,
    12180, 12200, 12210, 12215, 12220, 12240, 12260, 12280, 12285, 12300, 12310,
    12320, 12340, 12360, 12380, 12400, 12440, 12441, 12442, 12445, 12500, 12520,
    12600,
};

// An attribute that a command switches on and off, with the attributes it turns off when
// it goes on and the sound of switching it.
struct TToggle
{
    int32_t Id;
    TCharAttr Attr;
    int32_t Sound; // 0 for none
    // Up to two attributes set to 0 when this one is switched on; empty entries are skipped.
    std::array<std::optional<TCharAttr>, 2> Opposites {};
};

// Only Bold and Italic make a sound; Shadow turns off both Emboss and Engrave.
constexpr std::array<TToggle, 7> Toggles { {
    { 12120, TCharAttr::Bold, 4200 },
    { 12140, TCharAttr::Italic, 4220 },
    { 12170, TCharAttr::Strike, 0, { TCharAttr::DoubleStrike } },
    { 12171, TCharAttr::DoubleStrike, 0, { TCharAttr::Strike } },
    { 12210, TCharAttr::SmallCaps, 0, { TCharAttr::AllCaps } },
    { 12215, TCharAttr::AllCaps, 0, { TCharAttr::SmallCaps } },
    { 12285, TCharAttr::Shadow, 0, { TCharAttr::Emboss, TCharAttr::Engrave } },
} };

// Command 12160 + i uses UnderlineKinds[i]; for example 12163 switches kind 4.
constexpr int32_t FirstUnderlineCommand = 12160;
// The underline kinds of 12160-12169.
constexpr std::array<int32_t, 10> UnderlineKinds { 1, 2, 3, 4, 7, 9, 11, 39, 43, 27 };
// The same sound plays for every underline command.
constexpr int32_t UnderlineSound = 4240;

// A step of a character attribute: sizes in half points, ±2000 to the nearest predefined
// size, 2000 + p scales by p percent.
struct TStep
{
    int32_t Id;
    TCharAttr Attr;
    int32_t Step;
};

// These are performed directly as step requests, never through Apply; 12380 raises the offset by 1
// and 12400 lowers it.
constexpr std::array<TStep, 8> Steps { {
    { 12220, TCharAttr::Size, -2 },
    { 12240, TCharAttr::Size, 2 },
    { 12260, TCharAttr::Size, -2000 },
    { 12280, TCharAttr::Size, 2000 },
    { 12340, TCharAttr::CharSpacing, -2 },
    { 12360, TCharAttr::CharSpacing, 2 },
    { 12380, TCharAttr::VertOffset, 1 },
    { 12400, TCharAttr::VertOffset, -1 },
} };
// Font Scale adds the percent to this base: 150 percent becomes step 2150.
constexpr int32_t ScaleStepBase = 2000;

constexpr int32_t FontDialogHelpTopic = 9000;
constexpr int32_t BrushFontDialogHelpTopic = 9100;
constexpr int32_t LanguageHelpTopic = 16000;
constexpr uint8_t PartialFormatDialog = 1; // the dialog may leave every field unset
// The mode used for the find format, where the replace format uses the partial mode.
constexpr uint8_t FindFormatDialog = 9;
constexpr uint8_t ChooseLanguageFlags = 1;
// The font operation leaves the caret alone instead of keeping the selection.
constexpr uint8_t ffDropSelection = 0x01;

bool HasFindReplaceWindow()
{
    // The presence of the find format stands for the window being open.
    return GetPanelServices().FindReplaceCharFormat(false) != nullptr;
}

// Edits the Find and Replace window's find or replace format, when the window is there,
// and has it arrange its controls for the new format.
template <class TEdit>
void EditFindReplaceRecord(bool replace, TEdit edit)
{
    TPanelServices& panels = GetPanelServices();
    TCharFormat* format = panels.FindReplaceCharFormat(replace);
    // Without the window neither the edit nor the rearrangement happens.
    if (!format)
        return;
    edit(*format);
    panels.ArrangeFindReplaceControls();
}

// What a toggle command makes of the attribute's current value: on for a mixed selection,
// off where it is on and on where it is off; an underline command switches its own kind.
// The brush cycles unset, on, off, unset.
int32_t ToggledValue(int32_t current, std::optional<int32_t> underlineKind, bool brush)
{
    // A mixed value (NotSet) becomes on: the underline command's kind, or 1 for the other toggles.
    if (current == NotSet)
        return underlineKind.value_or(1);
    // With the brush an off value becomes unset, closing the cycle unset, on, off.
    if (brush && current == 0)
        return NotSet;
    if (underlineKind)
        return current == *underlineKind ? 0 : *underlineKind;
    // The low seven bits are kept and bit 0 flipped: 1 gives 0, 0 gives 1, and 0x81 gives 0.
    return (current & 0x7F) ^ 1;
}

// Superscript (1) and subscript (2): the value, or normal where it is there already.
int32_t VerticalPositionValue(int32_t current, int32_t value, bool brush)
{
    // Under the brush, 0 becomes unset; otherwise current 1 asked for 1 gives 0, and current 2
    // asked for 1 gives 1.
    if (brush && current == 0)
        return NotSet;
    return current == value ? 0 : value;
}

// One execution of one font command. m_current is the format the commands read. m_change collects
// the attributes to apply and starts unset, so untouched attributes are left alone. Under a brush
// command it instead starts from the carried format, so the edit is added to what the brush
// already carries.
class TFontCommandRun
{
public:
    TFontCommandRun(TCommandManager& manager, TDoc& doc, int32_t id)
        : m_manager(manager), m_doc(doc), m_id(id), m_brush(IsFormatBrushOn()),
          m_brushCommand(m_brush && IsFormatBrushCommand(id))
    {
        // A brush that carries no font format yet starts from nothing, not from zeros.
        const TFontFormatClipboard& copied = FontFormatClipboard();
        const TCharFormat& carried = copied.Present ? copied.Format : UnsetCharFormat();
        // With the brush on, the toggles read the carried format, not the document's.
        m_current = m_brush ? carried : doc.CurrentCharFormat;
        m_change = m_brushCommand ? carried : UnsetCharFormat();
    }

    void Run();

private:
    // False when the command ended at once.
    bool Prepare();
    void Apply();
    void Toggle(TCharAttr attr, std::optional<int32_t> underlineKind, int32_t sound);
    void StepAttribute(TCharAttr attr, int32_t step);
    void EditFindReplaceFormat(bool replace);
    void ChooseFindReplaceLanguage(bool replace);
    void ChooseSelectionLanguage();

    TCommandManager& m_manager;
    TDoc& m_doc;
    const int32_t m_id;
    const bool m_brush;
    const bool m_brushCommand;
    TCharFormat m_current;
    TCharFormat m_change;
    uint8_t m_flags { 0 };
};

void TFontCommandRun::Run()
{
    // Time is accounted and overtype ended before any command runs, including those that end in
    // Prepare.
    m_doc.AccountEditingTime();
    m_doc.EndMultiSelectionOvertype();
    if (Prepare())
        Apply();
}

bool TFontCommandRun::Prepare()
{
    for (const TToggle& toggle : Toggles) {
        if (toggle.Id != m_id)
            continue;
        Toggle(toggle.Attr, std::nullopt, toggle.Sound);
        // Opposites are cleared only when the toggle switches on: Strike going to 1 sets
        // DoubleStrike to 0.
        if (m_change[toggle.Attr] == 1) {
            for (const std::optional<TCharAttr>& opposite : toggle.Opposites)
                if (opposite)
                    m_change[*opposite] = 0;
        }
        return true;
    }
    // Ids outside 12160-12169 give an index out of range and fall through; 12150 gives a negative
    // index.
    const int32_t underline = m_id - FirstUnderlineCommand;
    if (underline >= 0 && underline < static_cast<int32_t>(UnderlineKinds.size())) {
        Toggle(TCharAttr::Underline, UnderlineKinds[static_cast<size_t>(underline)],
               UnderlineSound);
        return true;
    }
    for (const TStep& step : Steps) {
        if (step.Id == m_id) {
            StepAttribute(step.Attr, step.Step);
            // Steps are performed at once, so false keeps Apply from running.
            return false;
        }
    }
    const TInternalOptions& options = GetOptions().Internal;
    switch (m_id) {
    case 12000:
        // The dialog starts from the current format with the language unset; its result decides
        // whether Apply runs.
        m_change = m_current;
        m_change[TCharAttr::Language] = NotSet;
        return GetFormattingDialogServices().ShowFontFormatDialog(
            m_change, m_brush ? PartialFormatDialog : 0,
            m_brush ? BrushFontDialogHelpTopic : FontDialogHelpTopic);
    case 12001:
    case 12002:
        EditFindReplaceFormat(m_id == 12002);
        return false;
    case 12020: {
        // Copy takes the document's format even while the brush is on.
        StoreCopiedFontFormat(m_doc.CurrentCharFormat);
        RequestMainFormUpdate();
        m_manager.ValidateCopiedFormats();
        GetPanelServices().InvalidateFormatPaletteList();
        return false;
    }
    case 12040:
        // Paste takes the clipboard's format record as the whole change.
        m_change = FontFormatClipboard().Format;
        return true;
    case 12060:
    case 12080:
        // With no main form the command does nothing.
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->OpenBandValueControl(m_id == 12060 ? vcFontName : vcFontSize);
        return false;
    case 12180:
    case 12200: {
        const int32_t value = m_id == 12180 ? 1 : 2;
        m_change[TCharAttr::VertPosition] =
            VerticalPositionValue(m_current[TCharAttr::VertPosition], value, m_brush);
        return true;
    }
    case 12300: {
        int32_t percent = 100;
        // Cancel, a percent of 0 or below, and 100 all leave the text unchanged.
        if (GetFormattingDialogServices().AskFontScale(percent) && percent > 0 &&
            percent != 100)
            StepAttribute(TCharAttr::Size, ScaleStepBase + percent);
        return false;
    }
    case 12310:
        // Pages are shrunk in the main text: leave the header or footer first.
        if (m_doc.EditedHeaderFooter)
            m_manager.ExecuteCommand(cmHeaderFooter);
        m_doc.Perform(TShrinkPageCountRequest {});
        return false;
    case 12320:
        // Resets the character format of the selection to its style.
        m_doc.Perform(TResetToStyleRequest { .Fragment = m_doc.Selection.get(),
                                             .Range = nullptr,
                                             .Character = 1 });
        return false;
    case 12440:
        ChooseSelectionLanguage();
        return false;
    case 12441:
    case 12442:
        ChooseFindReplaceLanguage(m_id == 12442);
        return false;
    case 12445:
        GetLanguageDialogServices().ShowDefaultLanguageDialog();
        return false;
    case 12500: {
        const int32_t color = options.HighlightColor;
        // This reads the document's format even under the brush. A selection already in the
        // highlight colour goes back to ColorAuto, and the caret is always left alone.
        const bool again =
            m_doc.HasSelection() && m_doc.CurrentCharFormat[TCharAttr::Highlight] == color;
        m_change[TCharAttr::Highlight] = again ? ColorAuto : color;
        m_flags |= ffDropSelection;
        return true;
    }
    case 12520: {
        const int32_t color = options.FontColor;
        const bool selected = m_doc.HasSelection();
        // Only a selection already in the font colour goes back to ColorAuto; the selection is
        // dropped only when there is none.
        m_change[TCharAttr::Color] =
            selected && m_current[TCharAttr::Color] == color ? ColorAuto : color;
        if (!selected)
            m_flags |= ffDropSelection;
        return true;
    }
    case 12600:
        GetLangManager().ClearHistory();
        // True lets Apply run with an unchanged record, which makes the empty step the dispatcher
        // drops.
        return true;
    default:
        // 12150 (underline colour) has its palette on the command bar: nothing runs here.
        return false;
    }
}

void TFontCommandRun::Apply()
{
    // Brush commands store the change as the carried format, refresh and never touch the document.
    if (m_brushCommand) {
        StoreCopiedFontFormat(m_change);
        RequestMainFormUpdate();
        m_manager.RefreshToolbars();
        m_manager.ValidateCopiedFormats();
        return;
    }
    // Only attributes that differ from the document's format are applied; the language is always
    // left unset, so it changes only through 12440.
    StripEqualCharFormat(m_change, m_doc.CurrentCharFormat);
    m_change[TCharAttr::Language] = NotSet;
    // A change of nothing makes an empty step, which the dispatcher drops.
    m_doc.Perform(TFormatFontRequest { .Fragment = m_doc.Selection.get(),
                                       .Range = nullptr,
                                       .Format = m_change,
                                       .Flags = m_flags });
}

void TFontCommandRun::Toggle(TCharAttr attr, std::optional<int32_t> underlineKind,
                             int32_t sound)
{
    m_change[attr] = ToggledValue(m_current[attr], underlineKind, m_brush);
    if (sound != 0)
        PlayEventSound(sound);
}

void TFontCommandRun::StepAttribute(TCharAttr attr, int32_t step)
{
    // The attribute goes as its integer value, with the step code of the table or of Font Scale.
    m_doc.Perform(TStepCharAttributeRequest { .Attribute = static_cast<int32_t>(attr),
                                              .Step = step });
}

void TFontCommandRun::EditFindReplaceFormat(bool replace)
{
    EditFindReplaceRecord(replace, [replace](TCharFormat& format) {
        // The language is chosen by its own command; the font dialog leaves it alone.
        const int32_t language = format[TCharAttr::Language];
        // The dialog's answer is not read; the controls are rearranged either way.
        GetFormattingDialogServices().ShowFontFormatDialog(
            format, replace ? PartialFormatDialog : FindFormatDialog, FontDialogHelpTopic);
        format[TCharAttr::Language] = language;
    });
}

void TFontCommandRun::ChooseFindReplaceLanguage(bool replace)
{
    EditFindReplaceRecord(replace, [](TCharFormat& format) {
        // The language field is edited in place; the dialog's answer is ignored.
        GetLanguageDialogServices().ChooseLanguage(format[TCharAttr::Language],
                                                   ChooseLanguageFlags, "Language",
                                                   LanguageHelpTopic);
    });
}

void TFontCommandRun::ChooseSelectionLanguage()
{
    // The dialog starts from the document's language; on cancel nothing is changed.
    int32_t language = m_doc.CurrentCharFormat[TCharAttr::Language];
    if (!GetLanguageDialogServices().ChooseLanguage(language, ChooseLanguageFlags,
                                                    "Language", LanguageHelpTopic))
        return;
    m_change[TCharAttr::Language] = language;
    // Choosing the language already there empties the change.
    StripEqualCharFormat(m_change, m_doc.CurrentCharFormat);
    // Set before Perform so that the step is named as a change of language.
    m_doc.UndoNameOverride = unChangeLanguage;
    m_doc.Perform(TFormatFontRequest { .Fragment = m_doc.Selection.get(),
                                       .Range = nullptr,
                                       .Format = m_change,
                                       .Flags = m_flags });
    // Cleared even when the change was empty.
    m_doc.SetFlag(dfUntouched, false);
}

} // namespace

bool TFontCommands::Handles(int32_t commandId) const
{
    // Ids outside the list are never handled; the dialog commands only while their dialog, and the
    // Find and Replace window where needed, is there.
    if (std::find(FontCommandIds.begin(), FontCommandIds.end(), commandId) ==
        FontCommandIds.end())
        return false;
    const TFormattingDialogServices& dialogs = GetFormattingDialogServices();
    const TLanguageDialogServices& languages = GetLanguageDialogServices();
    switch (commandId) {
    case 12000:
        return dialogs.HasFontFormatDialog();
    case 12001:
    case 12002:
        return dialogs.HasFontFormatDialog() && HasFindReplaceWindow();
    case 12300:
        return dialogs.HasFontScaleDialog();
    case 12440:
        return languages.HasChooseLanguageDialog();
    case 12441:
    case 12442:
        return languages.HasChooseLanguageDialog() && HasFindReplaceWindow();
    case 12445:
        return languages.HasDefaultLanguageDialog();
    default:
        return true;
    }
}

void TFontCommands::Execute(TCommandManager& manager, int32_t commandId)
{
    ExecuteFontCommand(manager, commandId);
}

void ExecuteFontCommand(TCommandManager& manager, int32_t commandId)
{
    TDoc* doc = GetCommandTargetDocument();
    if (!doc) {
        // The language history is the program's, not a document's.
        if (commandId == 12600)
            GetLangManager().ClearHistory();
        return;
    }
    TFontCommandRun(manager, *doc, commandId).Run();
}
