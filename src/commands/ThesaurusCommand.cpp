#include "commands/CommandManager.h"
#include "commands/ToolsCommandParts.h"
#include "editing/OperationRequests.h"
#include "foundation/Memory.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TextHelpers.h"
#include "language/Thesaurus.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Formats.h"
#include "model/UndoNames.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

// Words of 64 characters or more are not looked up.
constexpr int32_t MaxThesaurusWordLength = 63;

// Characters that write an apostrophe; the thesaurus knows only the plain one.
constexpr std::array<char16_t, 5> ApostropheChars { u'\u2019', u'\u2018', u'\u02BC', u'`',
                                                    u'\u00B4' };

bool IsApostropheChar(char16_t c)
{
    return std::ranges::find(ApostropheChars, c) != ApostropheChars.end();
}

// Whether the range covers whole words: it begins where the word at its start begins
// and ends where the word at its end ends.
bool CoversWholeWords(TDoc& doc, const TTextRange& range)
{
    const TTextSpan first = doc.WordAt(range.Start);
    TTextPosition last = range.End;
    last.Offset = std::max(range.Start.Offset, last.Offset - 1);
    const TTextSpan end = doc.WordAt(last);
    return first.Start.Offset == range.Start.Offset &&
           end.Start.Offset + end.Length == range.End.Offset;
}

std::optional<TTextRange> SelectedWordRange(TCommandManager& manager, TDoc& doc)
{
    const TCompoundFragment& selection = *doc.Selection;
    std::optional<TTextRange> range;
    if (selection.Count() == 1) {
        range = selection.Item(0);
    } else if (manager.Flags & TCommandManager::cfFromPopupMenu) {
        // The pop-up menu opens where the click placed the caret.
        for (int32_t i = 0; i < selection.Count() && !range; ++i) {
            const TTextRange& item = selection.Item(i);
            if (ComparePositions(item.Start, doc.Caret) <= 0 &&
                ComparePositions(doc.Caret, item.End) <= 0)
                range = item;
        }
    }
    if (!range || range->Start.Paragraph != range->End.Paragraph ||
        range->Start.Offset >= range->End.Offset ||
        range->End.Offset - range->Start.Offset > MaxThesaurusWordLength ||
        !CoversWholeWords(doc, *range))
        return std::nullopt;
    return range;
}

std::optional<TTextRange> ThesaurusWordRange(TCommandManager& manager, TDoc& doc)
{
    if (doc.HasSelection())
        return SelectedWordRange(manager, doc);
    // Stand-in until the spell checker reports the word it tracks at the caret: the
    // document's word there.
    const TTextSpan word = doc.WordAt(doc.Caret);
    if (word.Length <= 0 || word.Length > MaxThesaurusWordLength)
        return std::nullopt;
    TTextRange range;
    RangeFromPositionLength(word, range);
    return range;
}

// Whether the word is written in capitals: two capital letters at least and no small
// one. A single capital ("A", "I") is the first letter of a capitalised word.
bool IsWrittenInCapitals(const std::u16string& word, int32_t language)
{
    return std::ranges::count_if(word, IsUpperCaseW) >= 2 && ToUpperLocale(word, language) == word;
}

// The result as the word was written: all capitals stay all capitals, a capital first
// letter stays one. The plain apostrophes take the word's own apostrophe.
std::u16string MatchWordCase(const std::u16string& word, std::u16string result, char16_t apostrophe,
                             int32_t language)
{
    if (IsWrittenInCapitals(word, language)) {
        result = ToUpperLocale(result, language);
    } else if (!word.empty() && IsUpperCaseW(word[0]) &&
               std::ranges::none_of(result, IsUpperCaseW) && !result.empty()) {
        result = ToUpperLocale(result.substr(0, 1), language) + result.substr(1);
    }
    std::ranges::replace(result, u'\'', apostrophe);
    return result;
}

} // namespace

void RunThesaurus(TCommandManager& manager, TDoc& doc)
{
    TThesaurusProvider* provider = GetThesaurusProvider();
    const std::optional<TTextRange> range = ThesaurusWordRange(manager, doc);
    if (!provider || !range)
        return;
    std::u16string word = doc.GetRangeHeadTextW(*range, 0);
    char16_t apostrophe = u'\'';
    for (char16_t& c : word) {
        if (c == u'\r') {
            c = u'-';
        } else if (IsApostropheChar(c)) {
            apostrophe = c;
            c = u'\'';
        }
    }
    // The word is looked up in the thesaurus of its language.
    const int32_t wordLanguage = doc.CurrentCharFormat[TCharAttr::Language];
    // Stand-in until the provider's window is watched from the main window's timer: the
    // state only says that the provider runs.
    SetThesaurusRunning(true);
    const TScopeGuard stopped([] { SetThesaurusRunning(false); });
    std::u16string result;
    bool found = false;
    if (!provider->ShowModalWordWeb(word, wordLanguage, result, found) || !found)
        return;
    result = result.substr(0, std::min(result.find(u'\0'), TThesaurusProvider::MaxResultLength));
    result = TrimBlanks(result);
    if (result.empty())
        return;
    const int32_t language = wordLanguage == NotSet ? 0 : wordLanguage;
    result = MatchWordCase(word, std::move(result), apostrophe, language);
    doc.SetSelection(range->Start.Paragraph, range->Start.Offset, range->End.Paragraph,
                     range->End.Offset, 0);
    TMemory text;
    text.AppendWideString(result);
    const TScopeGuard forgetName([&doc] { doc.UndoNameOverride = NoUndoNameOverride; });
    doc.UndoNameOverride = unThesaurus;
    doc.Perform(TInsertAtCaretRequest { .Text = text, .Flags = inUtf16 });
}
