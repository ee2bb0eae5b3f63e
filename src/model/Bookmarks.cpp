/*
 * Creates, names, finds and moves between bookmarks, and inserts index-entry fields, all as fields
 * the document keeps. Names pass through the default code page: they are built as 8-bit text,
 * widened and compared case-insensitively in the locale, and a bookmark field keeps its name in
 * its instruction. Insertion acts on each selected range or on the caret, then keeps the caret and
 * selection. Navigation refreshes the field list first and moves the caret through GoToBookmark.
 */
#include "model/Bookmarks.h"

#include "foundation/CharClasses.h"
#include "foundation/CodePages.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/LinkNavigation.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "platform/Locale.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

bool IsNameDelimiter(uint8_t code)
{
    // Control codes 2 to 15, 17 and 19 to 21, the space, and ASCII punctuation other than '_' are
    // delimiters; bytes from 0x80 defer to IsWordSeparator. Example: '-' is a delimiter, while 'a'
    // and '_' are not.
    if ((code >= 2 && code <= 15) || code == 17 || (code >= 19 && code <= 21) || code == ' ')
        return true;
    if (code < 0x80)
        return code != '_' && ((code >= '!' && code <= '/') || (code >= ':' && code <= '@') ||
                               (code >= '[' && code <= '`') || (code >= '{' && code <= '~'));
    return IsWordSeparator(code);
}

bool IsQuote(uint8_t code)
{
    // Besides the ASCII quotes, bytes 0x84, 0x91 to 0x94, 0xAB and 0xBB of the 8-bit name count as
    // quotes.
    return code == '"' || code == '\'' || code == '`' || code == 0x84 ||
           (code >= 0x91 && code <= 0x94) || code == 0xAB || code == 0xBB;
}

void TrimTrailingUnderscores(std::string& name)
{
    while (!name.empty() && name.back() == '_')
        name.pop_back();
}

// The name with "_" and the number, the name shortened where both would exceed the
// length limit.
std::string NumberedName(const std::string& name, int32_t number)
{
    const std::string suffix = "_" + std::to_string(number);
    // Example: a 40-character name with number 3 keeps 38 characters plus "_3"; a suffix as long
    // as the limit leaves no room for the name.
    const size_t room =
        MaxBookmarkNameLength > suffix.size() ? MaxBookmarkNameLength - suffix.size() : 0;
    return name.substr(0, room) + suffix;
}

// An empty field at the position, inside the fields that start or end there.
void InsertEmptyField(TDoc& doc, TField* field, const TTextPosition& at)
{
    // The start and the end are the same position, so the field encloses no text.
    doc.AddFieldMarkers(field, at.Paragraph, at.Offset, at.Paragraph, at.Offset);
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    const int32_t codePage = GetDefaultCodePage();
    return CompareTextLocale(AnsiToWide(a, codePage), AnsiToWide(b, codePage),
                             TLetterCase::Ignore) == 0;
}

// An index entry with the instruction already stands at the position.
bool HasEqualIndexEntryAt(TDoc& doc, const TTextPosition& at, const std::u16string& instruction)
{
    // The flag is pushed only for this scope, around gathering the fields at an empty range; the
    // lambda then also requires the position to lie in the field's range, ends included.
    TPushedFlags endInclusive(doc, { dfFieldEndInclusive });
    std::vector<TField*> fields;
    doc.GetFieldsInRange({ at, at }, fields);
    return std::any_of(fields.begin(), fields.end(), [&](const TField* field) {
        return field->Kind == fkField && field->TypeCode == ftIndexEntry &&
               field->Instruction == instruction && PositionInRangeInclusive(at, field->Range);
    });
}

bool InsideTocOrIndex(TDoc& doc, const TTextPosition& at)
{
    return doc.FindFieldAt(at, nullptr, ftToc, fkField) ||
           doc.FindFieldAt(at, nullptr, ftIndex, fkField);
}

// The first match of the word in the text that stands as a whole word where the word
// itself begins or ends with a letter or digit; npos when none does.
size_t FindWholeWord(std::u16string_view text, std::u16string_view word)
{
    // The word must not be empty, since its first and last units are read. A side is checked only
    // where the word has a letter or digit there. Example: "cat" in "concat cat" skips the match
    // at 3, which follows 'n', and returns 7.
    const bool checkBefore = IsAlphaNumericW(word.front());
    const bool checkAfter = IsAlphaNumericW(word.back());
    for (size_t at = text.find(word); at != std::u16string_view::npos;
         at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if (checkBefore && at > 0 && IsAlphaNumericW(text[at - 1]))
            continue;
        if (checkAfter && end < text.size() && IsAlphaNumericW(text[end]))
            continue;
        return at;
    }
    return std::u16string_view::npos;
}

std::u16string_view ParagraphWideText(TPar& par)
{
    // The view points into the paragraph's WideText buffer that BuildParagraphWideText fills,
    // covers Length units, and stays valid only while that buffer does.
    BuildParagraphWideText(par);
    return { reinterpret_cast<const char16_t*>(par.WideText->Data()),
             static_cast<size_t>(par.Length()) };
}

// The bookmarks in the order of their start markers.
std::vector<TField*> BookmarksInOrder(TDoc& doc)
{
    // BookmarkNames is read only after the field list has been refreshed.
    doc.UpdateFieldList();
    std::vector<TField*> bookmarks;
    for (const TBookmarkName& name : doc.BookmarkNames)
        bookmarks.push_back(name.Field);
    return bookmarks;
}

std::string NameOf(const TField& bookmark)
{
    // The name is the instruction narrowed to the default code page.
    return WideToAnsi(bookmark.Instruction, GetDefaultCodePage());
}

} // namespace

std::string BookmarkNameFromText(std::u16string_view text)
{
    std::u16string narrow;
    // Units above 0xFF are dropped before narrowing: "Ωab" keeps "ab".
    for (char16_t c : text) {
        if (c <= 0xFF)
            narrow += c;
    }
    std::string name = WideToAnsi(narrow, GetDefaultCodePage());
    // A leading digit can add a '_' after this cut, making 41 characters, which the second resize
    // takes back to 40.
    name.resize(std::min(name.size(), MaxBookmarkNameLength));
    for (char& c : name) {
        const auto code = static_cast<uint8_t>(c);
        if (IsNameDelimiter(code) || IsQuote(code))
            c = '_';
    }
    // Example: "1st point" becomes "1st_point" and then "_1st_point".
    if (!name.empty() && name.front() >= '0' && name.front() <= '9')
        name.insert(name.begin(), '_');
    name.resize(std::min(name.size(), MaxBookmarkNameLength));
    // Trimming after the last resize can leave nothing: "!!!" becomes "___" and then "".
    TrimTrailingUnderscores(name);
    return name;
}

TField* TDoc::InsertBookmark(const std::u16string& name)
{
    // The refresh lets FindBookmark see the existing bookmarks when numbered names are picked.
    UpdateFieldList();
    TField* first = nullptr;
    // The numbers run on across ranges starting at 2: with three ranges and no clashes, the names
    // are name, name_2 and name_3.
    int32_t number = 2;
    for (const TTextRange& range : SelectedRangesOrCaret(*this)) {
        std::u16string fieldName = name;
        if (first) {
            // Every further range gets the first free numbered name.
            do {
                fieldName =
                    name + u"_" + AnsiToWide(std::to_string(number++), GetDefaultCodePage());
            } while (FindBookmark(fieldName));
        }
        TField* bookmark = NewField(*this, fkBookmark, 0, fieldName);
        AddFieldMarkers(bookmark, range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                        range.End.Offset);
        if (!first)
            first = bookmark;
    }
    KeepCaretAndSelection(*this);
    // The bookmark of the first range is returned; nullptr when there were no ranges.
    return first;
}

bool TDoc::BookmarkExists(const std::string& name, const std::vector<std::string>* extra)
{
    // With dfKeepFieldList set, the stored list is used without a refresh.
    if (!Flag(dfKeepFieldList))
        UpdateFieldList();
    const auto same = [&](const std::string& other) { return SameNameIgnoringCase(name, other); };
    if (std::any_of(SortedBookmarkNames.begin(), SortedBookmarkNames.end(),
                    [&](const TBookmarkName& entry) { return same(entry.Name); }))
        return true;
    // Names in extra count as taken too, compared the same way; a null extra adds none.
    return extra && std::any_of(extra->begin(), extra->end(), same);
}

std::string TDoc::SuggestBookmarkName(const TTextRange& requested)
{
    TTextRange range = requested;
    // An empty range asks for a name made of the text of the caret's sentence from the caret on.
    if (ComparePositions(range.Start, range.End) == 0) {
        // The rest of the sentence from the caret on.
        range = SentenceAt(Caret);
        // The start is clamped between the caret's offset and the sentence end: for a sentence at
        // 10 to 50, a caret at 25 gives 25 and a caret at 60 gives 50.
        range.Start.Offset = std::min(std::max(range.Start.Offset, Caret.Offset), range.End.Offset);
    }
    std::u16string text = GetRangeHeadTextW(range, 0).substr(0, MaxBookmarkNameLength);
    // With no text there, the range's first paragraph without its last unit is used instead; max
    // keeps the length from going below 0.
    if (text.empty() && range.Start.Paragraph >= 0 && range.Start.Paragraph < ParCount()) {
        TTextSpan whole;
        MakePosition(range.Start.Paragraph, 0, whole.Start);
        whole.Length = std::max(0, Par(range.Start.Paragraph)->Length() - 1);
        text = GetSpanTextW(whole, 0);
    }
    const std::string name = BookmarkNameFromText(text);
    // With nothing usable, the first name not taken among Bookmark_1, Bookmark_2 and so on is
    // returned.
    if (name.empty()) {
        for (int32_t n = 1;; ++n) {
            const std::string candidate = "Bookmark_" + std::to_string(n);
            if (!BookmarkExists(candidate, nullptr))
                return candidate;
        }
    }
    if (!BookmarkExists(name, nullptr))
        return name;
    // A taken name gets the first free number: if "Intro" exists, "Intro_1" is tried, then
    // "Intro_2", each shortened by NumberedName to fit.
    for (int32_t n = 1;; ++n) {
        const std::string candidate = NumberedName(name, n);
        if (!BookmarkExists(candidate, nullptr))
            return candidate;
    }
}

void TDoc::GoToBookmark(const std::string& name, bool select, TField* via)
{
    UpdateFieldList();
    TField* bookmark = FindBookmark(AnsiToWide(name, GetDefaultCodePage()));
    // An unknown name returns at once, leaving the caret, the view and LastBookmark unchanged.
    if (!bookmark)
        return;
    // Header or footer editing ends before the caret moves into the bookmark.
    EndHeaderFooterEditing(*this);
    const TTextRange range = GetFieldRange(bookmark);
    {
        // The end first, so that centring the view shows as much of the bookmark as fits.
        TPushedFlags noScroll(*this, { dfNoCaretScroll });
        constexpr int32_t LineHintEnd = 4;
        SetCursorPos(range.End.Paragraph, range.End.Offset, LineHintEnd,
                     select ? 0 : scRemoveSelection);
        if (select)
            SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                         range.End.Offset, 0);
    }
    // The view is scrolled while the caret stands at the end; only afterwards does the caret move
    // to the bookmark's start.
    ScrollCaretIntoView(svCentre);
    InvalidateSpotlight();
    SetCursorPos(range.Start.Paragraph, range.Start.Offset, 0, 0);
    if (via)
        PushNavigationPoint(via);
    LastBookmark = bookmark;
}

void TDoc::GoToPreviousBookmark()
{
    const std::vector<TField*> bookmarks = BookmarksInOrder(*this);
    if (bookmarks.empty())
        return;
    // With a selection, the start of its first range is the reference; otherwise the caret.
    const TTextPosition reference = HasSelection() ? Selection->Item(0).Start : Caret;
    TField* target = bookmarks.back();
    // The target is the bookmark before the first one ending at or after the reference; when even
    // the first does, the target stays the last one, so the search wraps. Example: ends at 5, 20
    // and 40 with the reference at 25 give the bookmark ending at 20.
    for (size_t i = 0; i < bookmarks.size(); ++i) {
        if (ComparePositions(bookmarks[i]->Range.End, reference) >= 0) {
            if (i > 0)
                target = bookmarks[i - 1];
            break;
        }
        target = bookmarks[i];
    }
    GoToBookmark(NameOf(*target), false, nullptr);
}

void TDoc::GoToNextBookmark()
{
    const std::vector<TField*> bookmarks = BookmarksInOrder(*this);
    if (bookmarks.empty())
        return;
    const TTextPosition reference = HasSelection() ? Selection->Item(0).End : Caret;
    // The first bookmark starting strictly after the reference is chosen; when there is none, the
    // first bookmark, so the search wraps.
    const auto next = std::find_if(bookmarks.begin(), bookmarks.end(), [&](const TField* field) {
        return ComparePositions(field->Range.Start, reference) > 0;
    });
    GoToBookmark(NameOf(next != bookmarks.end() ? **next : *bookmarks.front()), false, nullptr);
}

void TDoc::InsertIndexEntries(const std::u16string& instruction)
{
    // Each range gets one empty index entry at its start.
    for (const TTextRange& range : SelectedRangesOrCaret(*this))
        InsertEmptyField(*this, NewField(*this, fkField, ftIndexEntry, instruction), range.Start);
    KeepCaretAndSelection(*this);
}

void TDoc::AutoMarkIndexEntries(const std::vector<std::u16string>& words,
                                const std::vector<std::u16string>& entries)
{
    // Words and entries pair by index; the extra items of a longer list are ignored.
    const size_t count = std::min(words.size(), entries.size());
    for (size_t k = 0; k < count; ++k) {
        const std::u16string& word = words[k];
        if (word.empty())
            continue;
        // Only main-text paragraphs are searched, and only the first whole-word match of a
        // paragraph gets an entry.
        for (int32_t p = 0; p <= StoryLast(siMainText); ++p) {
            TPar& par = *Par(p);
            // A paragraph must be longer than the word: a 3-unit word needs a length of at least
            // 4.
            if (par.Length() <= static_cast<int32_t>(word.size()))
                continue;
            const size_t at = FindWholeWord(ParagraphWideText(par), word);
            if (at == std::u16string_view::npos)
                continue;
            TTextPosition position;
            MakePosition(p, static_cast<int32_t>(at), position);
            // No entry is added where the same entry already stands, or inside a table of contents
            // or index field.
            if (HasEqualIndexEntryAt(*this, position, entries[k]) ||
                InsideTocOrIndex(*this, position))
                continue;
            InsertEmptyField(*this, NewField(*this, fkField, ftIndexEntry, entries[k]), position);
        }
    }
    KeepCaretAndSelection(*this);
}
