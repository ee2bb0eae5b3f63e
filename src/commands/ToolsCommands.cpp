/*
 * Decides which Tools commands are handled and runs them. IsToolsCommand answers for each command,
 * and a command counts only while its dialog or provider is present, except for a few that need
 * nothing. RunToolsCommand tries the families in a fixed order: the spellcheck-as-you-type switch,
 * the mouse tools, the spelling commands, File Associations, the commands that only open a dialog,
 * and last the document commands, which run only when a document is given. The helpers reach the
 * dialogs through the service tables, and they change documents through doc.Perform requests.
 */
#include "commands/ToolsCommands.h"

#include "commands/CommandManager.h"
#include "commands/PreferencesDialogServices.h"
#include "commands/ToolsCommandParts.h"
#include "commands/ToolsDialogServices.h"
#include "editing/ManualHyphenation.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramPaths.h"
#include "language/LanguageDialogServices.h"
#include "language/Thesaurus.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/HyphenationOptions.h"

namespace {

// The mouse tools are cmFirstMouseMode through cmFirstMouseMode + 6, both ends included: seven
// commands.
constexpr int32_t LastMouseToolCommand = cmFirstMouseMode + 6;
// The Options dialog's spelling page.
constexpr int32_t SpellingOptionsPage = 5;

bool IsMouseToolCommand(int32_t commandId)
{
    return commandId >= cmFirstMouseMode && commandId <= LastMouseToolCommand;
}

// The language of the current character format; when that is mixed, the one at the caret.
int32_t CurrentLanguage(TDoc& doc)
{
    // NotSet means the selection mixes languages; the caret's paragraph and offset then decide the
    // language.
    const int32_t language = doc.CurrentCharFormat[TCharAttr::Language];
    return language != NotSet ? language : doc.GetLanguageAt(doc.Caret.Paragraph, doc.Caret.Offset);
}

void EditHyphenation(TDoc& doc)
{
    TLanguageDialogServices& dialogs = GetLanguageDialogServices();
    THyphenationOptions options = GetHyphenationOptions(doc);
    // The dialog edits the local copy. hrOk stores it through a request, while hrManual only hands
    // it to manual hyphenation and leaves the stored options unchanged. Any other answer changes
    // nothing.
    switch (dialogs.ShowHyphenationOptions(options, CurrentLanguage(doc))) {
    case TLanguageDialogServices::hrOk:
        doc.Perform(TSetHyphenationOptionsRequest { .Options = options });
        break;
    case TLanguageDialogServices::hrManual:
        RunManualHyphenation(doc, options);
        break;
    default:
        break;
    }
}

void ToggleAutomaticHyphenation(TDoc& doc)
{
    THyphenationOptions options = GetHyphenationOptions(doc);
    // XOR flips the automatic flag alone, so the other hyphenation settings stay as they are; the
    // change goes through the same request as the dialog's.
    options.Flags ^= THyphenationOptions::hoAutomatic;
    doc.Perform(TSetHyphenationOptionsRequest { .Options = options });
}

// Registering file types belongs to the installed program: a copy on a removable drive
// leaves the computer's settings alone.
void EditFileAssociations(TCommandManager& manager)
{
    // On a removable drive the command shows a message that names it by its hint text, and the
    // dialog never opens.
    if (PortableMode()) {
        ShowInformation(FormatMessageText(
            "The \"%s\" operation is not possible when Pelorind is used on a removable drive.",
            { manager.GetCommandHint(cmFileAssociations, false, false, true) }));
        return;
    }
    // The desktop's file associations need no administrator rights: the dialog's request
    // for an elevated restart never comes.
    GetPreferencesDialogServices().ShowFileAssociationsDialog();
}

// The commands that open a dialog alone, and nothing else: handled while their dialog
// exists.
bool IsDialogCommand(int32_t commandId)
{
    // Each case only asks whether the dialog exists. Options and More Spelling Options share the
    // Options dialog, and both toolbar commands share the customisation dialog. The default is
    // false, so other commands go on to the remaining checks.
    const TPreferencesDialogServices& preferences = GetPreferencesDialogServices();
    const TToolsDialogServices& tools = GetToolsDialogServices();
    switch (commandId) {
    case cmQuickPersonalization:
        return tools.HasQuickPersonalization();
    case cmOptions:
    case cmMoreSpellingOptions:
        return preferences.HasOptionsDialog();
    case cmSounds:
        return preferences.HasSoundsDialog();
    case cmHotKeys:
        return preferences.HasHotKeysDialog();
    case cmStatusBarSettings:
        return preferences.HasStatusBarDialog();
    case cmToolbars:
    case cmCustomizeToolbars:
        return tools.HasToolbarCustomization();
    case cmInstall:
        return preferences.HasInstallDialog();
    case cmOverusedWords:
        return GetLanguageDialogServices().HasOverusedWords();
    case cmEnvelopes:
        return tools.HasEnvelopes();
    default:
        return false;
    }
}

void ShowDialog(int32_t commandId)
{
    TPreferencesDialogServices& preferences = GetPreferencesDialogServices();
    TToolsDialogServices& tools = GetToolsDialogServices();
    switch (commandId) {
    case cmQuickPersonalization:
        tools.ShowQuickPersonalization();
        break;
    case cmOptions:
        // Options reopens the page that was shown last, while More Spelling Options always opens
        // the spelling page.
        preferences.ShowOptionsDialog(TPreferencesDialogServices::LastShownOptionsPage);
        break;
    case cmMoreSpellingOptions:
        preferences.ShowOptionsDialog(SpellingOptionsPage);
        break;
    case cmSounds:
        preferences.ShowSoundsDialog();
        break;
    case cmHotKeys:
        preferences.ShowHotKeysDialog();
        break;
    case cmStatusBarSettings:
        preferences.ShowStatusBarDialog();
        break;
    case cmToolbars:
    case cmCustomizeToolbars:
        tools.ShowToolbarCustomization();
        break;
    case cmInstall:
        // The copy on a removable drive installs without administrator rights on this
        // desktop, so the install dialog runs in every case.
        preferences.ShowInstallDialog();
        break;
    case cmOverusedWords:
        GetLanguageDialogServices().ShowOverusedWords(0, 0);
        break;
    case cmEnvelopes:
        tools.ShowEnvelopes();
        break;
    default:
        break;
    }
}

// The AutoCorrect command asks about spaces and tabs: the pass shows the special symbols
// and hides them again when the user had them hidden.
void RunAutocorrectShowingSymbols(TCommandManager& manager, TDoc& doc)
{
    // The state is read before the pass, because only a state that was hidden before is put back
    // afterwards.
    const bool hidden = !GetOptions().View.Has(TViewOptions::vfSpecialSymbols);
    if (hidden)
        manager.ExecuteCommand(cmSpecialSymbols);
    GetLanguageDialogServices().RunAutocorrect(doc);
    // The state is checked again after the dialog: when the user already hid the symbols during
    // the pass, a second toggle would show them again.
    if (hidden && GetOptions().View.Has(TViewOptions::vfSpecialSymbols))
        manager.ExecuteCommand(cmSpecialSymbols);
}

// The commands that work on the document.
void RunDocumentCommand(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    TLanguageDialogServices& language = GetLanguageDialogServices();
    switch (commandId) {
    case cmAutocorrect:
        RunAutocorrectShowingSymbols(manager, doc);
        break;
    case cmAutocorrectOptions:
        language.ShowAutocorrectOptions(CurrentLanguage(doc), {});
        break;
    case cmRoduzIdod:
        ShowRoduzIdodDialog(manager, doc);
        break;
    case cmAddToRoduzIdod:
        AddSelectionToRoduzIdod(doc);
        break;
    case cmHyphenation:
        EditHyphenation(doc);
        break;
    case cmToggleAutoHyphenation:
        ToggleAutomaticHyphenation(doc);
        break;
    case cmThesaurus:
        RunThesaurus(manager, doc);
        break;
    default:
        break;
    }
}

} // namespace

bool IsToolsCommand(int32_t commandId)
{
    const TLanguageDialogServices& language = GetLanguageDialogServices();
    switch (commandId) {
    case cmFileAssociations:
        // In portable mode the command counts even without the dialog, so that it stays enabled
        // and can show its message.
        return PortableMode() || GetPreferencesDialogServices().HasFileAssociationsDialog();
    case cmAutocorrect:
        return language.HasRunAutocorrect();
    case cmAutocorrectOptions:
        return language.HasAutocorrectOptions();
    case cmRoduzIdod:
        return GetPreferencesDialogServices().HasStringListEditor();
    case cmAddToRoduzIdod:
    // Both work on the document directly and need no dialog, so they are always handled.
    case cmToggleAutoHyphenation:
        return true;
    case cmHyphenation:
        return language.HasHyphenationOptions();
    case cmThesaurus:
        return IsThesaurusLoaded();
    default:
        // A command outside every family ends here as false.
        return IsMouseToolCommand(commandId) || IsSpellingCommand(commandId) ||
               IsDialogCommand(commandId);
    }
}

bool RunToolsCommand(TCommandManager& manager, TDoc* doc, int32_t commandId)
{
    // This runs first and its result is returned as it is; it is the only way RunToolsCommand
    // gives false.
    if (commandId == cmSpellcheckAsYouType)
        return ToggleSpellcheckAsYouType();
    // The mouse tools and the spelling commands get doc even when it is nullptr. The document
    // commands are skipped without a document, yet the call still returns true.
    if (IsMouseToolCommand(commandId))
        SetMouseTool(manager, doc, commandId);
    else if (IsSpellingCommand(commandId))
        RunSpellingCommand(manager, doc, commandId);
    else if (commandId == cmFileAssociations)
        EditFileAssociations(manager);
    else if (IsDialogCommand(commandId))
        ShowDialog(commandId);
    else if (doc)
        RunDocumentCommand(manager, *doc, commandId);
    return true;
}
