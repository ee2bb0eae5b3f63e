/*
 * Holds the spellcheck dialog's state and rules apart from any widget. The constructor derives
 * caption, labels, list items, initial selection and enabled flags from the request. After that
 * the form feeds edits through SetReplacement, ChooseSuggestion, SteerList and the Dictionary
 * field, and button tags through Click. Click carries out the change-all, ignore-all and
 * dictionary actions on the manager and spellchecker, records the answer and says whether to
 * close. After a closing outcome, Finish stores the chosen dictionary back on the spellchecker.
 */
#include "dialogs/SpellcheckFormCore.h"

#include "foundation/CodePages.h"
#include "foundation/InputState.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "language/AutocorrectManager.h"
#include "language/DictionaryActions.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/WordCheck.h"
#include "model/LangManager.h"

#include <algorithm>

namespace {

constexpr std::u16string_view NoSuggestions = u"(no suggestions)";

} // namespace

TSpellcheckFormCore::TSpellcheckFormCore(TSpellcheckManager& manager,
                                         const TSpellcheckDialogRequest& request)
    : m_manager(manager), m_request(request)
{
    Caption = FormatMessageText("Spellcheck - %s",
                                { GetLangManager().GetLanguageName(request.Language) });
    WordLabel = request.Doubled ? "&Doubled words:" : "&Missing from the dictionary:";
    Word = request.Word;
    // Cut to MaxTextLength, like every later replacement.
    Replacement = request.Replacement.substr(0, MaxTextLength);
    // A doubled word offers only the request's replacement as its suggestion.
    if (request.Doubled)
        ListItems = { request.Replacement };
    else
        ListItems = request.Suggestions;
    // Empty items are dropped. If nothing is left, the list becomes a disabled placeholder.
    // Otherwise the first item equal to the replacement is selected: suggestions {"the", "then"}
    // with replacement "then" give Selected 1, and no match leaves Selected as initialised.
    std::erase_if(ListItems, [](const std::u16string& item) { return item.empty(); });
    ListEnabled = !ListItems.empty();
    if (ListEnabled) {
        const auto found = std::ranges::find(ListItems, Replacement);
        if (found != ListItems.end())
            Selected = static_cast<int32_t>(found - ListItems.begin());
    } else {
        ListItems = { std::u16string(NoSuggestions) };
    }
    IgnoreEnabled = !request.OneWord;
    RefreshDictionaries();
}

// Dictionary -1 means no user dictionary is available. The spellchecker's current index is clamped
// into range: 5 with three dictionaries gives 2, and a negative one gives 0.
void TSpellcheckFormCore::RefreshDictionaries()
{
    Dictionaries.clear();
    Dictionary = -1;
    const TSpellchecker* spellchecker = m_request.Spellchecker;
    if (!spellchecker)
        return;
    for (const TSpellchecker::TLexiconEntry& entry : spellchecker->EditableLexicons)
        Dictionaries.push_back(UserDictionaryDisplayName(entry.FileName));
    if (!Dictionaries.empty())
        Dictionary = std::clamp(spellchecker->CurrentUserDictionary, 0,
                                static_cast<int32_t>(Dictionaries.size()) - 1);
}

// The add hints exist only with a chosen dictionary, and the replacement hint only for a non-empty
// replacement; the form turns their "\r" into line breaks.
TSpellcheckFormCore::THints TSpellcheckFormCore::Hints() const
{
    const std::string word = WideToUtf8(Word);
    const std::string replacement = WideToUtf8(Replacement);
    THints hints;
    hints.Change = FormatMessageText("Replace current document occurrence of \"%s\" with \"%s\"",
                                     { word, replacement });
    hints.ChangeAll = FormatMessageText("Replace all document occurrences of \"%s\" with \"%s\"",
                                        { word, replacement });
    hints.Ignore = FormatMessageText("Ignore current document occurrence of \"%s\"", { word });
    hints.IgnoreAll = FormatMessageText("Ignore all document occurrences of \"%s\"", { word });
    if (Dictionary >= 0) {
        hints.AddWord =
            FormatMessageText("Add document word \"%s\" to current user dictionary", { word });
        if (!Replacement.empty())
            hints.AddReplacement = FormatMessageText(
                "Suggested replacement \"%s\"\ris added to the current user dictionary\rand "
                "substitutes for the document word",
                { replacement });
    }
    return hints;
}

void TSpellcheckFormCore::SetReplacement(const std::u16string& text)
{
    Replacement = text.substr(0, MaxTextLength);
}

void TSpellcheckFormCore::ChooseSuggestion(int32_t index)
{
    // Out-of-range indices and the placeholder list are ignored.
    if (!ListEnabled || index < 0 || index >= static_cast<int32_t>(ListItems.size()))
        return;
    Selected = index;
    SetReplacement(ListItems[static_cast<size_t>(index)]);
}

// Returns false for keys it does not steer, and for a disabled list, so the caller lets the field
// handle them. With no selection, Up, Down and Home go to row 0 and Next to page - 1. Targets are
// clamped to the list: with 4 items, Selected 2 and a page of 5, Next aims at 7 and lands on 3.
bool TSpellcheckFormCore::SteerList(int32_t virtualKey, int32_t pageRows)
{
    const auto last = static_cast<int32_t>(ListItems.size()) - 1;
    const int32_t page = std::max(1, pageRows);
    int32_t target = Selected;
    switch (virtualKey) {
    case vk::Up:
        target = Selected < 0 ? 0 : Selected - 1;
        break;
    case vk::Down:
        target = Selected + 1;
        break;
    case vk::Prior:
        target = Selected < 0 ? 0 : Selected - page;
        break;
    case vk::Next:
        target = Selected < 0 ? page - 1 : Selected + page;
        break;
    case vk::Home:
        target = 0;
        break;
    case vk::End:
        target = last;
        break;
    default:
        return false;
    }
    if (!ListEnabled)
        return false;
    ChooseSuggestion(std::clamp(target, 0, last));
    return true;
}

// EnsureUserDictionary may create a dictionary, so an empty Dictionaries is rebuilt afterwards.
// The result is true only when a dictionary index is chosen.
bool TSpellcheckFormCore::EnsureDictionary()
{
    TSpellchecker* spellchecker = m_request.Spellchecker;
    if (!spellchecker)
        return false;
    if (!EnsureUserDictionary(m_manager, *spellchecker, m_request.Language))
        return false;
    if (Dictionaries.empty())
        RefreshDictionaries();
    return Dictionary >= 0;
}

void TSpellcheckFormCore::AddChangeAllPair()
{
    TSpellchecker* spellchecker = m_request.Spellchecker;
    if (!spellchecker || !spellchecker->ChangeAllLexicon)
        return;
    // Later occurrences are looked up as the check reads words: ligatures undone.
    const std::string word = NormalizeWordForCheck(spellchecker->ToAnsi(Word),
                                                   spellchecker->Language, false);
    const std::string replacement = spellchecker->ToAnsi(Replacement);
    TSpellcheckLexicon& pairs = *spellchecker->ChangeAllLexicon;
    // A word changed again takes the newer replacement.
    const TLangStringList::TRun run = pairs.Words.FindEqualRun(word);
    // Walks the run backwards so each Delete leaves the lower indices still valid.
    for (int32_t i = run.End - 1; i >= run.First; --i)
        if (pairs.Words[i] == word)
            pairs.Words.Delete(i);
    pairs.Replacements.Add(replacement);
    // The word is added pointing at the index of the replacement just appended.
    pairs.Words.Add(word, pairs.Replacements.Count() - 1);
    if (GetOptions().Autocorrect.Flags & TAutocorrectOptions::acSpellCheckerAdditions)
        TAutocorrectManager::SetReplacePair(m_request.Language, Word, Replacement);
}

// Change All on a one-word check asks to start a whole-document check: Yes sets the restart flag
// and closes as cancel, and No keeps the dialog open. The add buttons stay open when no dictionary
// can be had or the add fails. Edit Dictionary and unknown tags never close.
TSpellcheckFormCore::TOutcome TSpellcheckFormCore::Click(int32_t button)
{
    TSpellchecker* spellchecker = m_request.Spellchecker;
    switch (button) {
    case btChange:
        m_answer = sdReplace;
        return ocCloseOk;
    case btChangeAll:
        if (m_request.OneWord) {
            const int32_t answer =
                MessageDialog("This function requires spellchecking of the entire document.\r\r"
                              "Do you want Pelorind to start spellchecking the whole document?",
                              mtConfirm, ButtonSet({ mbYes, mbNo }));
            if (answer != mrYes)
                return ocStay;
            m_manager.Flags |= TSpellcheckManager::smRestartRequest;
            return ocCloseCancel;
        }
        AddChangeAllPair();
        m_answer = sdReplace;
        return ocCloseOk;
    case btIgnore:
        if (!IgnoreEnabled)
            return ocStay;
        m_answer = sdLeave;
        return ocCloseOk;
    case btIgnoreAll:
        if (spellchecker)
            m_manager.IgnoreAll(*spellchecker, Word);
        m_answer = sdLeave;
        return ocCloseOk;
    case btAddWord:
        if (!EnsureDictionary() ||
            !m_manager.AddWordToDictionary(*spellchecker, Word, Dictionary))
            return ocStay;
        m_answer = sdLeave;
        return ocCloseOk;
    case btAddReplacement:
        // Sets FocusReplacement so the form moves focus to the empty field after the message.
        if (Replacement.empty()) {
            FocusReplacement = true;
            ShowInformation("Please specify the word you want added to the dictionary.");
            return ocStay;
        }
        if (!EnsureDictionary() ||
            !m_manager.AddWordToDictionary(*spellchecker, Replacement, Dictionary))
            return ocStay;
        m_answer = sdReplace;
        return ocCloseOk;
    case btEditDictionary:
        if (spellchecker && Dictionary >= 0)
            m_manager.EditDictionary(*spellchecker, Dictionary, Word);
        return ocStay;
    case btCancel:
        return ocCloseCancel;
    default:
        return ocStay;
    }
}

void TSpellcheckFormCore::Finish()
{
    // Only runs with a spellchecker and a chosen dictionary; the dictionary picked in the combo
    // then becomes the spellchecker's current one.
    if (m_request.Spellchecker && Dictionary >= 0)
        m_request.Spellchecker->CurrentUserDictionary = Dictionary;
}
