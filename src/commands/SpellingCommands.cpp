/*
 * Carries out the spelling commands: the full spell check, the one-word check from the popup menu,
 * ignore, dictionary and autocorrect actions, the misspelling marks and moving to the next
 * misspelling. The popup commands act on the word the spell check manager recorded at the caret.
 * Switching checking as you type on and off is tied to Roduz Idod, which depends on it, through
 * the efWordCompletion and efWordCompletionAutoOff flags.
 */
#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/HotKeys.h"
#include "commands/SpellingPopupWord.h"
#include "commands/ToolsCommandParts.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "language/DictionaryActions.h"
#include "language/LanguageDialogServices.h"
#include "language/SpellcheckManager.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int32_t AskDisableRoduzIdodMessage = 40;
constexpr int32_t AskEnableRoduzIdodMessage = 41;

const TMisspeltWordAtCaretPos& PopupWord()
{
    return SpellcheckManager().WordAtCaret;
}

void SelectRange(TDoc& doc, const TTextRange& range)
{
    doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                     range.End.Offset, TDoc::ssNoInterfaceRefresh);
}

void SetEditFlag(uint16_t flag, bool on)
{
    uint16_t& flags = GetOptions().Edit.Flags;
    flags = static_cast<uint16_t>(on ? flags | flag : flags & ~flag);
}

bool EditFlag(uint16_t flag)
{
    return GetOptions().Edit.Has(flag);
}

void RunSpellcheck(TCommandManager& manager, TDoc& doc)
{
    doc.CheckTrackedWord(true);
    TSpellcheckManager& spelling = SpellcheckManager();
    // The one-word mode comes from the command manager flag that RunOneWordSpellcheck sets; the
    // guard clears it again when RunCheck returns or throws.
    spelling.OneWordCheck = (manager.Flags & TCommandManager::cfOneWordSpellcheck) != 0;
    const TScopeGuard done([&spelling] { spelling.OneWordCheck = false; });
    spelling.RunCheck(doc, TSpellcheckManager::ckInteractive, doc.GetMainTextRange());
}

// The user dictionary exists or the user has just made one.
bool EnsureUserDictionary()
{
    TSpellcheckManager& spelling = SpellcheckManager();
    // Without a spellchecker there is nothing to add a dictionary to.
    TSpellchecker* spellchecker = spelling.WordAtCaret.Spellchecker;
    // The call resolves to the three-argument EnsureUserDictionary, not to this wrapper; without a
    // spellchecker for the popup word the answer is false.
    return spellchecker && EnsureUserDictionary(spelling, *spellchecker, PopupWord().Language);
}

void RunOneWordSpellcheck(TCommandManager& manager, TDoc& doc)
{
    // With no range for the popup word the command does nothing.
    const std::optional<TTextRange> range = PopupWordRange(doc, PopupWord());
    if (!range)
        return;
    SelectRange(doc, *range);
    {
        // The flag is set only around this one command, so RunSpellcheck checks just the selected
        // word; the guard clears it before any restart below.
        manager.Flags |= TCommandManager::cfOneWordSpellcheck;
        const TScopeGuard done(
            [&manager] { manager.Flags &= ~TCommandManager::cfOneWordSpellcheck; });
        manager.ExecuteCommand(cmSpellcheck);
    }
    TSpellcheckManager& spelling = SpellcheckManager();
    // The request bit is cleared first and the caret moves to the word's start with the selection
    // removed, so the second cmSpellcheck runs without the one-word flag as a full check.
    if (spelling.Flags & TSpellcheckManager::smRestartRequest) {
        // Change All asked for the whole document.
        spelling.Flags &= static_cast<uint8_t>(~TSpellcheckManager::smRestartRequest);
        doc.SetCursorPos(range->Start.Paragraph, range->Start.Offset, 0, TDoc::scRemoveSelection);
        manager.ExecuteCommand(cmSpellcheck);
    }
}

void ShowNextMisspelling()
{
    TMainFormServices* mainForm = GetMainForm();
    // While a request is still pending nothing is done, so repeated commands do not pile up.
    if (!mainForm || mainForm->IsNextMisspellingRequested())
        return;
    mainForm->CloseActivePopupMenu();
    mainForm->RequestNextMisspelling();
    THotKeyManager& hotKeys = GetHotKeyManager();
    // A copy: registering anew empties the list first.
    const std::vector<int32_t> registered = hotKeys.RegisteredSystemHotKeys();
    hotKeys.RegisterSystemHotKeys(registered);
}

} // namespace

// Switching checking off also switches Roduz Idod off, which relies on it; switching it
// on again offers Roduz Idod back when it was switched off that way. False when the user
// kept it on.
bool ToggleSpellcheckAsYouType()
{
    TSpellCheckOptions& spelling = GetOptions().SpellCheck;
    // Turning checking off while Roduz Idod is on needs confirmation; a refusal returns false with
    // nothing changed.
    if ((spelling.Flags2 & TSpellCheckOptions::scCheckAsYouType) &&
        EditFlag(TEditOptions::efWordCompletion)) {
        const int32_t answer = MessageDialogOptional(
            "Spellcheck-As-You-Type is required by the Pelorind Roduz Idod feature (Tools | "
            "Roduz Idod). Disabling Spellcheck-As-You-Type will also disable Roduz Idod.\r\rDo "
            "you still want to disable Spellcheck-As-You-Type?",
            mtConfirm, AskDisableRoduzIdodMessage);
        if (answer != mrYes)
            return false;
        SetEditFlag(TEditOptions::efWordCompletion, false);
        // The automatic-off mark records that Roduz Idod went off only because checking did, so it
        // can be offered back later.
        SetEditFlag(TEditOptions::efWordCompletionAutoOff, true);
    }
    // The bit is flipped, not set, so the same function switches both ways.
    spelling.Flags2 ^= TSpellCheckOptions::scCheckAsYouType;
    SpellcheckManager().ResetAll();
    GetDocDispatcher().RefreshAllViews();
    // Example: checking was switched off and Roduz Idod with it; this call turns checking on,
    // finds completion off and the mark set, and offers Roduz Idod back. A No keeps the mark, so
    // the offer comes again at the next switch-on.
    if ((spelling.Flags2 & TSpellCheckOptions::scCheckAsYouType) &&
        !EditFlag(TEditOptions::efWordCompletion) &&
        EditFlag(TEditOptions::efWordCompletionAutoOff)) {
        const int32_t answer = MessageDialogOptional(
            "Spellcheck-As-You-Type is now enabled. Would you like to also enable the Pelorind "
            "Roduz Idod feature (Tools | Roduz Idod)?",
            mtConfirm, AskEnableRoduzIdodMessage);
        if (answer == mrYes) {
            SetEditFlag(TEditOptions::efWordCompletion, true);
            SetEditFlag(TEditOptions::efWordCompletionAutoOff, false);
        }
    }
    return true;
}

bool IsSpellingCommand(int32_t commandId)
{
    // The autocorrect and dictionary editor commands count as spelling commands only when their
    // dialogs exist.
    switch (commandId) {
    case cmSpellcheck:
    case cmIgnoreAll:
    case cmClearIgnoredWords:
    case cmAddToDictionary:
    case cmSpellcheckDialog:
    case cmSpellcheckAsYouType:
    case cmUnderlineMisspellings:
    case cmDeleteDoubledWord:
    case cmNextMisspelling:
        return true;
    case cmAddToAutocorrect:
        return GetLanguageDialogServices().HasAutocorrectOptions();
    case cmEditDictionary:
        return GetLanguageDialogServices().HasDictionaryEditor();
    default:
        return false;
    }
}

void RunSpellingCommand(TCommandManager& manager, TDoc* doc, int32_t commandId)
{
    TSpellcheckManager& spelling = SpellcheckManager();
    // The cases in this switch work without a document; the rest need one and return when doc is
    // null.
    switch (commandId) {
    case cmIgnoreAll:
        spelling.IgnoreAll(PopupWord().Text());
        return;
    case cmClearIgnoredWords:
        spelling.ClearIgnoredWords();
        if (doc)
            doc->Repaint();
        return;
    case cmAddToDictionary:
    case cmEditDictionary:
        // Both dictionary commands first make sure a user dictionary exists, and do nothing when
        // there is none and none was made.
        if (!EnsureUserDictionary())
            return;
        if (commandId == cmAddToDictionary)
            spelling.AddWordToDictionary(PopupWord().Text(), 0);
        else
            spelling.EditDictionary(0, PopupWord().Word);
        return;
    case cmAddToAutocorrect:
        GetLanguageDialogServices().ShowAutocorrectOptions(PopupWord().Language, PopupWord().Word);
        return;
    case cmUnderlineMisspellings:
        // Toggles whether misspellings are underlined and redraws every view.
        GetOptions().SpellCheck.Flags2 ^= TSpellCheckOptions::scShowMarks;
        GetDocDispatcher().RefreshAllViews();
        return;
    case cmNextMisspelling:
        ShowNextMisspelling();
        return;
    default:
        break;
    }
    if (!doc)
        return;
    if (commandId == cmSpellcheck) {
        RunSpellcheck(manager, *doc);
    } else if (commandId == cmSpellcheckDialog) {
        RunOneWordSpellcheck(manager, *doc);
    } else if (commandId == cmDeleteDoubledWord) {
        // The doubled word is selected and then deleted through DeleteSelectionGuarded; without a
        // range for the popup word nothing happens.
        if (const std::optional<TTextRange> range = PopupWordRange(*doc, PopupWord())) {
            SelectRange(*doc, *range);
            DeleteSelectionGuarded(manager, *doc);
        }
    }
}
