/*
 * Supplies the case choice and word-list actions behind adding words to spellchecker dictionaries.
 * CapitalizedForm builds the capitalised spelling, and WordCaseQuestion offers it alongside the
 * lower and upper forms. AskWordCase then rewrites the word to whatever the dialog chooses.
 * AddWordToDictionary normalises the word and asks for its case before anything else; it makes a
 * new user dictionary when given index -1, then adds the entry only if no identical spelling is
 * present. IgnoreAll and EditDictionary write the ignore list and an editable dictionary the same
 * way, and every word kept is passed to NotePhraseLength.
 */
#include "language/DictionaryActions.h"

#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramPaths.h"
#include "language/LanguageCollation.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/SpellcheckerDescription.h"
#include "language/WordCheck.h"
#include "model/LangManager.h"
#include "platform/Locale.h"

#include <utility>

namespace {

constexpr int32_t PrimaryEnglish = 9;
constexpr int32_t PrimaryFrench = 12;
constexpr int32_t PrimaryItalian = 16;

// The straight apostrophe, the grave accent and the two byte codes of the typographic single
// quotes.
bool IsApostrophe(uint8_t c)
{
    return c == '\'' || c == '`' || c == 0x91 || c == 0x92;
}

// Adds the entry to the word list unless it holds it spelt exactly so.
void AddDistinct(TSpellcheckLexicon& lexicon, const std::string& entry)
{
    // The run may hold more than one entry; only a byte-for-byte match stops the add, so a
    // spelling differing only in case is still added.
    const TLangStringList::TRun run = lexicon.FindEqualRun(entry);
    for (int32_t i = run.First; i < run.End; ++i)
        if (lexicon.Words[i] == entry)
            return;
    lexicon.AddWord(entry);
}

} // namespace

// Lower-cases the word, then raises its first letter and every letter after a hyphen, and in
// English, French and Italian also every letter after an apostrophe: "JEAN-PAUL" gives
// "Jean-Paul", and English "O'NEIL" gives "O'Neil".
std::string CapitalizedForm(std::string_view word, int32_t langId)
{
    const TLocaleCollator& collator = LanguageCollator(langId);
    const int32_t primary = PrimaryLanguage(langId);
    const bool afterApostrophe =
        primary == PrimaryEnglish || primary == PrimaryFrench || primary == PrimaryItalian;
    std::string result = LowerCaseOf(collator, word);
    for (size_t i = 0; i < result.size(); ++i) {
        // The first character is treated as if it followed a hyphen, so it is always raised.
        const auto before = i == 0 ? uint8_t { '-' } : static_cast<uint8_t>(result[i - 1]);
        if (before == '-' || (afterApostrophe && IsApostrophe(before)))
            result[i] = static_cast<char>(collator.ToUpper(static_cast<uint8_t>(result[i])));
    }
    return result;
}

// No question for a single character, an all-lower word or one with a mixed-case part. Otherwise
// all three forms are offered, upper-case preselected for an all-capitals word and capitalised for
// any other.
std::optional<TWordCaseQuestion> WordCaseQuestion(std::string_view word, int32_t langId)
{
    const TLocaleCollator& collator = LanguageCollator(langId);
    if (word.size() <= 1 || IsAllLowerCase(collator, word) || HasMixedCasePart(collator, word))
        return std::nullopt;
    const int32_t codePage = GetLanguageCodePage(langId);
    TWordCaseQuestion question;
    question.Language = langId;
    question.Lower = AnsiToWide(LowerCaseOf(collator, word), codePage);
    question.Capitalized = AnsiToWide(CapitalizedForm(word, langId), codePage);
    question.Upper = AnsiToWide(UpperCaseOf(collator, word), codePage);
    question.Choice = IsAllUpperCase(collator, word) ? TWordCaseQuestion::wcUpper
                                                     : TWordCaseQuestion::wcCapitalized;
    return question;
}

// Without a question or a dialog the word stays as it is and the answer is true. Cancelling gives
// false; otherwise the word is rewritten to the form the dialog left in Choice.
bool AskWordCase(std::string& word, int32_t langId)
{
    std::optional<TWordCaseQuestion> question = WordCaseQuestion(word, langId);
    TLanguageDialogServices& dialogs = GetLanguageDialogServices();
    if (!question || !dialogs.HasWordCaseQuestion())
        return true;
    if (!dialogs.AskWordCase(*question))
        return false;
    const TLocaleCollator& collator = LanguageCollator(langId);
    switch (question->Choice) {
    case TWordCaseQuestion::wcLower:
        word = LowerCaseOf(collator, word);
        break;
    case TWordCaseQuestion::wcUpper:
        word = UpperCaseOf(collator, word);
        break;
    default:
        word = CapitalizedForm(word, langId);
        break;
    }
    return true;
}

// True at once when an editable dictionary exists; otherwise true only when the user agrees and
// the manager returns a non-negative index.
bool EnsureUserDictionary(TSpellcheckManager& manager, TSpellchecker& spellchecker,
                          int32_t language)
{
    if (!spellchecker.EditableLexicons.empty())
        return true;
    const int32_t answer = MessageDialog(
        FormatMessageText("No custom dictionary is currently available for this language "
                          "(%s). Would you like to create one?",
                          { GetLangManager().GetLanguageName(language) }),
        mtConfirm, ButtonSet({ mbYes, mbNo }));
    return answer == mrYes && manager.NewUserDictionary(spellchecker) >= 0;
}

// The file name without its folder or extension.
std::string UserDictionaryDisplayName(const std::string& fileName)
{
    return ChangeFileExt(ExtractFileName(fileName), "");
}

void TSpellchecker::IgnoreAll(std::string_view word)
{
    if (!IgnoreAllLexicon)
        return;
    // The entry is normalised as AddWordToDictionary normalises it; an entry that is empty after
    // this is not added.
    const std::string entry = NormalizeWordForCheck(word, Language, true);
    if (!entry.empty())
        AddDistinct(*IgnoreAllLexicon, entry);
}

// A failed creation shows as an unchanged count and gives -1; a new dictionary is last in the list
// and becomes the current one.
int32_t TSpellchecker::NewUserDictionary()
{
    const size_t before = EditableLexicons.size();
    AddDictionary(NewUserDictionaryName(Folder), dkEditableCreated);
    if (EditableLexicons.size() == before)
        return -1;
    CurrentUserDictionary = static_cast<int32_t>(EditableLexicons.size()) - 1;
    return CurrentUserDictionary;
}

bool TSpellchecker::AddWordToDictionary(std::string_view word, int32_t index)
{
    std::string entry = NormalizeWordForCheck(word, Language, true);
    if (entry.empty() || !AskWordCase(entry, Language))
        return false;
    // Asked before a new dictionary is made, so that a cancelled question leaves none
    // behind; and the word goes into the new dictionary, not into the first one.
    if (index == -1)
        index = NewUserDictionary();
    // An index still out of range, including -1 from a failed creation, adds nothing.
    if (index < 0 || index >= static_cast<int32_t>(EditableLexicons.size()))
        return false;
    TSpellcheckLexicon* lexicon = EditableLexicons[static_cast<size_t>(index)].Lexicon;
    if (!lexicon)
        return false;
    AddDistinct(*lexicon, entry);
    // Every word kept, here and in EditDictionary, is passed to NotePhraseLength.
    NotePhraseLength(entry);
    return true;
}

// False when there is no editor, the index is out of range, the entry has no word list, or the
// dialog is cancelled; index -1 first makes a new dictionary.
bool TSpellchecker::EditDictionary(int32_t index, const std::u16string& initialWord)
{
    TLanguageDialogServices& dialogs = GetLanguageDialogServices();
    if (!dialogs.HasDictionaryEditor())
        return false;
    if (index == -1)
        index = NewUserDictionary();
    if (index < 0 || index >= static_cast<int32_t>(EditableLexicons.size()))
        return false;
    const TLexiconEntry& entry = EditableLexicons[static_cast<size_t>(index)];
    TSpellcheckLexicon* lexicon = entry.Lexicon;
    if (!lexicon)
        return false;
    TDictionaryWordsEdit edit;
    edit.Caption = FormatMessageText("Dictionary \"%s\"", { ExtractFileName(entry.FileName) });
    edit.Label = "&Words:";
    edit.Language = Language;
    edit.InitialWord = initialWord;
    for (int32_t i = 0; i < lexicon->Words.Count(); ++i)
        edit.Words.push_back(ToWide(lexicon->Words[i]));
    if (!dialogs.EditDictionaryWords(edit))
        return false;
    // The dialog's list replaces the dictionary's words wholesale; entries that convert to empty
    // text are dropped, and the dictionary is marked changed.
    lexicon->Words.Clear();
    for (const std::u16string& word : edit.Words) {
        const std::string text = ToAnsi(word);
        if (text.empty())
            continue;
        lexicon->Words.Add(text);
        NotePhraseLength(text);
    }
    lexicon->Changed = true;
    return true;
}
