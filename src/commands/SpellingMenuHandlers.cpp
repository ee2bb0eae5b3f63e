/*
 * Handles the clicks of the spelling pop-up menu and builds the recent-languages menu. Every
 * spelling handler reads the spell-check manager's WordAtCaret, the word the pop-up was opened
 * for. A suggestion item is matched back to that word's list by its caption. A chosen suggestion
 * is applied by selecting the word's stored range again and running the replace check on it.
 * PopupWordRange checks the stored span against the document as it is now, so a span that no
 * longer fits is dropped rather than replaced. History items carry their language as a negated
 * tag, which LanguageHistoryClick turns back into a font format for the selection.
 */
#include "commands/CommandManager.h"
#include "commands/SpellingPopupWord.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "foundation/DisplayText.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuResources.h"
#include "language/AutocorrectManager.h"
#include "language/SpellcheckManager.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/LangManager.h"
#include "model/PushedFlags.h"

#include <iterator>
#include <optional>
#include <vector>

namespace {

// The suggestion the item shows, by its place in the pop-up word's list.
std::optional<int32_t> SuggestionOfItem(const TMisspeltWordAtCaretPos& word,
                                        const TMenuNode& item)
{
    // Each suggestion is converted to UTF-8 and escaped before the comparison, because that is the
    // form the caption is compared in. The first equal one wins, so a duplicate suggestion
    // resolves to its lower index.
    for (size_t i = 0; i < word.Suggestions.size(); ++i)
        if (EscapeAmpersands(WideToUtf8(word.Suggestions[i])) == item.Caption)
            return static_cast<int32_t>(i);
    // No matching caption: the callers then do nothing.
    return std::nullopt;
}

void ReplaceWithSuggestion(int32_t suggestion)
{
    TDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    TSpellcheckManager& spelling = SpellcheckManager();
    // Empty when the stored span no longer fits the document, and then nothing is selected or
    // replaced.
    const std::optional<TTextRange> range = PopupWordRange(*doc, spelling.WordAtCaret);
    if (!range)
        return;
    {
        // The flag is held only around setting the selection; the braces end its scope before the
        // check runs.
        TPushedFlags noPiecewiseRepaint(*doc, { dfNoPiecewiseSelectionRepaint });
        doc->SetSelection(range->Start.Paragraph, range->Start.Offset, range->End.Paragraph,
                          range->End.Offset, TDoc::ssNoInterfaceRefresh);
    }
    // The word is selected before the index is checked, so an out-of-range index leaves the word
    // selected and replaces nothing.
    if (suggestion < 0 ||
        suggestion >= static_cast<int32_t>(spelling.WordAtCaret.Suggestions.size()))
        return;
    // Kept in its own string rather than referring into WordAtCaret's list while the check runs.
    const std::u16string replacement =
        spelling.WordAtCaret.Suggestions[static_cast<size_t>(suggestion)];
    spelling.RunCheck(*doc, TSpellcheckManager::ckReplaceWithSuggestion, *range, replacement);
}

} // namespace

std::optional<TTextRange> PopupWordRange(const TDoc& doc,
                                         const TMisspeltWordAtCaretPos& word)
{
    const int32_t paragraph = word.Span.Start.Paragraph;
    // Rejects a bad paragraph, a negative offset or length, or an end that reaches the paragraph's
    // length. The sum is taken in 64 bits so it cannot overflow. With a paragraph length of 10,
    // start 4 and length 6 give 10 and are rejected, while length 5 gives 9 and passes.
    if (paragraph < 0 || paragraph >= doc.ParCount() || word.Span.Start.Offset < 0 ||
        word.Span.Length < 0 ||
        // A word ends before its paragraph's mark.
        word.Span.Start.Offset + static_cast<int64_t>(word.Span.Length) >=
            doc.Par(paragraph)->Length())
        return std::nullopt;
    // The range never leaves the word's paragraph: End copies Start and only its offset moves.
    TTextRange range;
    range.Start = word.Span.Start;
    range.End = word.Span.Start;
    range.End.Offset += word.Span.Length;
    return range;
}

void TCommandManager::AddWordToDictionaryClick(const TMenuNode& item)
{
    const TMisspeltWordAtCaretPos& word = SpellcheckManager().WordAtCaret;
    // Tag picks the dictionary. The word is passed as Text(), whereas EditDictionaryClick passes
    // Word.
    SpellcheckManager().AddWordToDictionary(word.Text(), item.Tag);
}

void TCommandManager::EditDictionaryClick(const TMenuNode& item)
{
    SpellcheckManager().EditDictionary(item.Tag, SpellcheckManager().WordAtCaret.Word);
}

void TCommandManager::SuggestionClick(const TMenuNode& item)
{
    if (const std::optional<int32_t> suggestion =
            SuggestionOfItem(SpellcheckManager().WordAtCaret, item))
        ReplaceWithSuggestion(*suggestion);
}

void TCommandManager::AutoCorrectSuggestionClick(const TMenuNode& item)
{
    const TMisspeltWordAtCaretPos& word = SpellcheckManager().WordAtCaret;
    const std::optional<int32_t> suggestion = SuggestionOfItem(word, item);
    if (!suggestion)
        return;
    // The pair is stored before the replacement, so it is kept even when ReplaceWithSuggestion
    // finds no range and changes nothing.
    TAutocorrectManager::SetReplacePair(word.Language, word.Word,
                                        word.Suggestions[static_cast<size_t>(*suggestion)]);
    ReplaceWithSuggestion(*suggestion);
}

void TCommandManager::LanguageHistoryClick(const TMenuNode& item, TLanguageMenuOwner owner)
{
    TDoc* doc = GetActiveDoc();
    // History items carry the negated language, so a positive tag is not one of them and is
    // ignored. A tag of 0 still passes and gives language 0.
    if (!doc || item.Tag > 0)
        return;
    const int32_t language = -item.Tag;
    // Only the language attribute is set in the format passed to the request.
    TCharFormat format = UnsetCharFormat();
    format[TCharAttr::Language] = language;
    doc->UndoNameOverride = unChangeLanguage;
    {
        // Only the word pop-up pushes dfWordFormatting, and only for the duration of Perform; the
        // toolbar's menu applies to the plain selection.
        std::optional<TPushedFlags> wholeWord;
        if (owner == TLanguageMenuOwner::WordPopup)
            wholeWord.emplace(*doc, std::initializer_list<TDocFlag> { dfWordFormatting });
        doc->Perform(TFormatFontRequest {
            .Fragment = doc->Selection.get(), .Range = nullptr, .Format = format, .Flags = 0 });
    }
    doc->SetFlag(dfUntouched, false);
    doc->SetFlag(dfWordFormatting, false);
    // The applied language is added to the history that BuildLanguageHistoryMenu lists.
    GetLangManager().AddToHistory(language);
}

void TCommandManager::BuildLanguageHistoryMenu(TMenuNode& menu, TLanguageMenuOwner owner)
{
    // Old items are cleared and the resource menu is loaded and prepared first. The history items
    // are then put in front of the resource items, in the order History() returns them.
    menu.Children.clear();
    LoadMenuFromResource(menu, "LNGHIST");
    PrepareMenu(menu);
    UpdateMenu(menu, TMenuKind::Other);
    TLangManager& languages = GetLangManager();
    std::vector<TMenuNode> recent;
    for (const int32_t language : languages.History()) {
        TMenuNode item;
        item.Caption = languages.GetLanguageName(language);
        // Negated so that LanguageHistoryClick can tell history items from others: language 5 is
        // stored as tag -5 and read back as 5.
        item.Tag = -language;
        // The lambda copies owner and looks the command manager up only at click time. A click
        // does nothing while no manager exists.
        item.OnClick = [owner](const TMenuNode& node) {
            if (TCommandManager* commands = GetCommandManager())
                commands->LanguageHistoryClick(node, owner);
        };
        recent.push_back(std::move(item));
    }
    menu.Children.insert(menu.Children.begin(), std::make_move_iterator(recent.begin()),
                         std::make_move_iterator(recent.end()));
}
