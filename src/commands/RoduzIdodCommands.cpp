/*
 * Implements the Roduz Idod commands: the dialog that edits a language's word list and the command
 * that adds the selected texts to it. Both find the spell checker for the language, report when
 * there is none, and wait for its list to load before touching it; the add command and an accepted
 * dialog mark the list changed. AddToRoduzIdodList decides, under the language's case rules,
 * whether a text raises an existing entry's count or becomes a new entry, and in which
 * capitalisation.
 */
#include "commands/RoduzIdodCommands.h"

#include "commands/ToolsCommandParts.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/LangManager.h"
#include "platform/Locale.h"

#include <algorithm>
#include <string>

namespace {

// Texts of 64 characters or more do not fit a Roduz Idod entry.
constexpr int32_t MaxRoduzIdodEntryLength = 63;
// The language of text that is not to be proofed.
constexpr int32_t NoProofingLanguage = 1024;
constexpr int32_t RoduzIdodHelpTopic = 20010;

// Used to prefer, of two spellings of the same word, the one with fewer capitals.
int32_t CapitalCount(const std::u16string& text)
{
    return static_cast<int32_t>(std::ranges::count_if(text, IsUpperCaseW));
}

void ReportNoSpellchecker(int32_t language)
{
    const std::string name = GetLangManager().GetLanguageName(language);
    // Text marked with no proofing language gets its own message without a language name.
    if (language == NoProofingLanguage) {
        ShowInformation("Roduz Idod is not available for text fragments marked with the "
                        "\"<none>\" language.");
        return;
    }
    ShowInformation(FormatMessageText(
        "Roduz Idod is not available for the \"%s\" language because you do not have a "
        "spellchecker for this language. Please install a spellchecker for \"%s\" first.",
        { name, name }));
}

// The language of the current character format; when that is mixed, the language just
// inside the first selected range.
int32_t SelectionLanguage(TDoc& doc)
{
    const int32_t language = doc.CurrentCharFormat[TCharAttr::Language];
    // Without a selection the NotSet language is returned as it is.
    if (language != NotSet || !doc.Selection)
        return language;
    const TTextPosition& start = doc.Selection->Item(0).Start;
    return doc.GetLanguageAt(start.Paragraph, start.Offset + 1);
}

std::u16string WithoutLeadingBlanks(std::u16string text)
{
    // Only spaces and tabs are removed, and only at the front; a text of blanks alone becomes
    // empty.
    const auto first =
        std::ranges::find_if_not(text, [](char16_t c) { return c == u' ' || c == u'\t'; });
    return std::u16string(first, text.end());
}

// The options the Roduz Idod dialog changes at once, to put back when it is cancelled.
struct TSavedRoduzIdodOptions
{
    // Constructed before the dialog opens, so it holds the values the dialog may change at once.
    TSavedRoduzIdodOptions()
        : Flags(GetOptions().Edit.Flags), SuggestionLength(GetOptions().Edit.SuggestionAddedLength),
          Collecting(SpellcheckManager().CollectsTypedWords)
    {}

    void Restore() const
    {
        TEditOptions& edit = GetOptions().Edit;
        constexpr uint16_t restored =
            TEditOptions::efWordCompletion | TEditOptions::efNoCompletionFromEncrypted;
        // Only the two word-completion bits are put back; every other bit keeps its current value.
        edit.Flags = static_cast<uint16_t>((edit.Flags & ~restored) | (Flags & restored));
        edit.SuggestionAddedLength = SuggestionLength;
        SpellcheckManager().CollectsTypedWords = Collecting;
    }

    uint16_t Flags;
    int32_t SuggestionLength;
    bool Collecting;
};

} // namespace

void AddToRoduzIdodList(TRoduzIdodSpellchecker& checker, const std::u16string& text,
                        int32_t language)
{
    std::vector<TStringListEntry>& list = checker.RoduzIdodList();
    const std::u16string lower = ToLowerLocale(text, language);
    // Entries are compared after lowering both sides with the language's rules, so "PARIS" and
    // "Paris" are the same entry.
    const auto stored = std::ranges::find_if(list, [&](const TStringListEntry& entry) {
        return ToLowerLocale(entry.Text, language) == lower;
    });
    if (stored != list.end()) {
        // Example: the list holds "PARIS" and "Paris" is added; 1 capital is fewer than 5, so the
        // entry becomes "Paris" and its count rises by one.
        if (CapitalCount(stored->Text) > CapitalCount(text))
            stored->Text = text;
        ++stored->Number;
        return;
    }
    // A text already in lower case is stored as typed, without asking the spell checker.
    if (lower == text) {
        list.push_back({ text, 0 });
        return;
    }
    std::vector<std::u16string> suggestions;
    // A known lower-case form is stored in lower case: "Table" is stored as "table" when the
    // checker accepts "table".
    if (checker.CheckWord(lower, suggestions)) {
        list.push_back({ lower, 0 });
        return;
    }
    // The first suggestion may be the word's proper capitalisation ("paris" → "Paris").
    const bool properForm =
        !suggestions.empty() && ToLowerLocale(suggestions.front(), language) == lower;
    list.push_back({ properForm ? suggestions.front() : text, 0 });
}

void ShowRoduzIdodDialog(TCommandManager&, TDoc& doc)
{
    const int32_t language = SelectionLanguage(doc);
    TRoduzIdodSpellchecker* checker = GetSpellcheckerServices().FindSpellchecker(language);
    if (!checker) {
        ReportNoSpellchecker(language);
        return;
    }
    // The dialog edits the spell checker's list in place, so the list must be complete before the
    // dialog opens.
    checker->WaitForRoduzIdodLoad();
    const TSavedRoduzIdodOptions saved;
    TStringListEdit edit { .Caption = FormatMessageText(
                               "Roduz Idod - %s", { GetLangManager().GetLanguageName(language) }),
                           .Label = "Typed &words and phrases:",
                           .HelpTopic = RoduzIdodHelpTopic,
                           .WithRoduzIdodControls = true,
                           .List = &checker->RoduzIdodList() };
    // On Cancel only the options are put back here; the list itself is left to the editor.
    if (!GetPreferencesDialogServices().EditStringList(edit)) {
        saved.Restore();
        return;
    }
    // Accepting the dialog clears the automatic-off mark that ToggleSpellcheckAsYouType sets, so
    // switching checking on later does not offer Roduz Idod again.
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efWordCompletionAutoOff);
    checker->MarkRoduzIdodListChanged();
}

void AddSelectionToRoduzIdod(TDoc& doc)
{
    // Unlike the dialog, this reads the current character language with no fallback to the text
    // inside the selection.
    const int32_t language = doc.CurrentCharFormat[TCharAttr::Language];
    TRoduzIdodSpellchecker* checker = GetSpellcheckerServices().FindSpellchecker(language);
    if (!checker) {
        ReportNoSpellchecker(language);
        return;
    }
    checker->WaitForRoduzIdodLoad();
    // The command requires a selection.
    const TCompoundFragment& selection = *doc.Selection;
    // Ranges are taken from the last to the first; an overlong text stops the loop, so the ranges
    // after it have been added and those before it are not.
    for (int32_t i = selection.Count() - 1; i >= 0; --i) {
        const std::u16string text =
            WithoutLeadingBlanks(doc.GetRangeHeadTextW(selection.Item(i), 0));
        // 63 characters are accepted; 64 or more show the warning once and stop.
        if (static_cast<int32_t>(text.size()) > MaxRoduzIdodEntryLength) {
            ShowWarning(FillPlaceholder("The string that you want to add to Roduz Idod is "
                                        "overlong. The maximum allowed is %d characters.",
                                        "%d", std::to_string(MaxRoduzIdodEntryLength)));
            break;
        }
        if (!text.empty())
            AddToRoduzIdodList(*checker, text, language);
    }
    // Marked once after the loop, however many texts were added.
    checker->MarkRoduzIdodListChanged();
}
