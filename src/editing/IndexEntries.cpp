/*
 * Reads index-entry fields into entries, sorts them in index order, and turns each run of equal
 * texts into one index line with its page text. ReadIndexEntries parses and normalizes the field
 * instructions. GroupIndexEntries stable-sorts the entries with CompareIndexTexts and passes each
 * run of equal texts to MakeGroup. MakeGroup splits the run into page records and
 * cross-references; PageText then renders them, numbering pages through IndexPageNumber in the
 * numbering of their section.
 */
#include "editing/IndexBuilder.h"
#include "foundation/CodePages.h"
#include "foundation/NumberTexts.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Section.h"
#include "platform/Locale.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <string>

namespace {

constexpr char16_t LevelSeparator = u':';
// Values that IndexLanguageOf compares against the result of PrimaryLanguage.
constexpr int32_t PrimaryEnglish = 9;
constexpr int32_t PrimaryFrench = 12;

// One page reference of an entry.
struct TPageRecord
{
    // Page indexes; they are equal for a plain entry, and a bookmark entry gets its bookmark's
    // span with End never before Start. Position only breaks ties between equal spans.
    int32_t Start { 0 };
    int32_t End { 0 };
    TTextPosition Position;
    bool Bold { false };
    bool Italic { false };
};

struct TCrossReference
{
    // The plain text that duplicates are detected by and that references are sorted on; Runs is
    // how it is shown.
    std::u16string Text;
    TIndexRuns Runs;
};

// The case-blind order decides first, and letter case only decides a tie: "apple" and "Banana" are
// settled by the first call, "apple" and "Apple" only by the second.
int32_t CompareTexts(std::u16string_view a, std::u16string_view b)
{
    const int32_t order = CompareTextLocale(a, b, TLetterCase::Ignore);
    return order != 0 ? order : CompareTextLocale(a, b, TLetterCase::Distinguish);
}

// The word that introduces a cross-reference in the index's language, set in italics.
std::u16string_view CrossReferenceWord(int32_t language)
{
    switch (IndexLanguageOf(language)) {
    case TIndexLanguage::English:
        return u"See";
    case TIndexLanguage::French:
        return u"Voir";
    default:
        return {};
    }
}

TCrossReference CrossReference(std::u16string_view text, int32_t language)
{
    TCrossReference reference { std::u16string(text), {} };
    const std::u16string_view word = CrossReferenceWord(language);
    // The word must be followed by a space and more text: in English "See Fruit" gives an italic
    // "See" and a run " Fruit", which keeps the space, while "Seeds" stays one run. With no
    // language word the whole text is one run.
    const bool introduced = !word.empty() && text.size() > word.size() &&
                            text.substr(0, word.size()) == word && text[word.size()] == u' ';
    if (!introduced) {
        reference.Runs.push_back({ .Text = std::u16string(text) });
        return reference;
    }
    reference.Runs.push_back({ .Text = std::u16string(word), .Italic = true });
    reference.Runs.push_back({ .Text = std::u16string(text.substr(word.size())) });
    return reference;
}

TCrossReference InvalidBookmark(const std::string& bookmark, int32_t page)
{
    const std::u16string name = AnsiToWide(bookmark, GetDefaultCodePage());
    // The page is shown one-based: page index 0 reads "on page 1".
    const std::u16string text = u"Error: invalid bookmark \"" + name + u"\" in entry on page " +
                                Utf8ToWide(std::to_string(page + 1)) + u"!";
    return { text, { { .Text = text, .Bold = true, .Alert = true } } };
}

void AddCrossReference(std::vector<TCrossReference>& references, TCrossReference reference)
{
    // Duplicates are judged by Text alone; the first one added stays.
    const auto same = [&](const TCrossReference& held) { return held.Text == reference.Text; };
    if (std::none_of(references.begin(), references.end(), same))
        references.push_back(std::move(reference));
}

// The pages of the bookmark's start and end; false when there is no such bookmark.
bool BookmarkPages(TDoc& doc, const std::string& name, TPageRecord& record)
{
    TField* bookmark = doc.FindBookmark(AnsiToWide(name, GetDefaultCodePage()));
    if (!bookmark)
        return false;
    const TTextRange range = doc.GetFieldRange(bookmark);
    TTextPosition start = range.Start;
    TTextPosition end = range.End;
    // LocatePosition fills in the Page of each position.
    doc.LocatePosition(start);
    doc.LocatePosition(end);
    record.Start = start.Page;
    // The end is clamped so that the span never runs backwards.
    record.End = std::max(start.Page, end.Page);
    return true;
}

// Sorted by pages, then by place; of equal page spans the first in the text stays.
void SortPageRecords(std::vector<TPageRecord>& records)
{
    std::sort(records.begin(), records.end(), [](const TPageRecord& a, const TPageRecord& b) {
        if (a.Start != b.Start)
            return a.Start < b.Start;
        if (a.End != b.End)
            return a.End < b.End;
        return ComparePositions(a.Position, b.Position) < 0;
    });
    const auto samePages = [](const TPageRecord& a, const TPageRecord& b) {
        return a.Start == b.Start && a.End == b.End;
    };
    // std::unique keeps the first of each run of equal spans. Because ties were sorted by
    // position, that is the one earliest in the text, and its bold and italic win.
    records.erase(std::unique(records.begin(), records.end(), samePages), records.end());
}

TIndexRuns PageText(TDoc& doc, const std::vector<TPageRecord>& records,
                    std::vector<TCrossReference> references)
{
    TIndexRuns runs;
    // Pages are joined by ", " and a span is shown as "3-5".
    for (const TPageRecord& record : records) {
        if (!runs.empty())
            runs.push_back({ .Text = u", " });
        std::u16string numbers = IndexPageNumber(doc, record.Start);
        if (record.End != record.Start)
            numbers += u"-" + IndexPageNumber(doc, record.End);
        runs.push_back({ .Text = numbers, .Bold = record.Bold, .Italic = record.Italic });
    }
    // Cross-references follow the pages, each introduced by ". " unless nothing came before it,
    // e.g. "3, 7. See Fruit". The stable sort keeps equal texts in the order they were added.
    std::stable_sort(references.begin(), references.end(),
                     [](const TCrossReference& a, const TCrossReference& b) {
                         return CompareTexts(a.Text, b.Text) < 0;
                     });
    for (TCrossReference& reference : references) {
        if (!runs.empty())
            runs.push_back({ .Text = u". " });
        runs.insert(runs.end(), reference.Runs.begin(), reference.Runs.end());
    }
    return runs;
}

// The range [first, last) is never empty, as GroupIndexEntries passes at least one entry.
// Cross-reference entries add no page. A bookmark entry whose bookmark is missing becomes an alert
// reference in place of a page.
TIndexGroup MakeGroup(TDoc& doc, const TIndexSource* first, const TIndexSource* last,
                      int32_t language)
{
    std::vector<TPageRecord> records;
    std::vector<TCrossReference> references;
    for (const TIndexSource* entry = first; entry != last; ++entry) {
        const TXEOptions& options = entry->Options;
        if (!options.CrossReference.empty()) {
            AddCrossReference(references, CrossReference(options.CrossReference, language));
            continue;
        }
        TPageRecord record { .Start = entry->Page,
                             .End = entry->Page,
                             .Position = entry->Position,
                             .Bold = options.Bold != 0,
                             .Italic = options.Italic != 0 };
        if (!options.Bookmark.empty() && !BookmarkPages(doc, options.Bookmark, record)) {
            AddCrossReference(references, InvalidBookmark(options.Bookmark, entry->Page));
            continue;
        }
        records.push_back(record);
    }
    SortPageRecords(records);
    // Every entry in the range has the same Text, so the first one names the group.
    return { first->Text, PageText(doc, records, std::move(references)) };
}

} // namespace

TIndexLanguage IndexLanguageOf(int32_t language)
{
    switch (PrimaryLanguage(language)) {
    case PrimaryEnglish:
        return TIndexLanguage::English;
    case PrimaryFrench:
        return TIndexLanguage::French;
    default:
        return TIndexLanguage::Other;
    }
}

// Doubled colons collapse before the ends are trimmed. "a::b" gives "a:b", and "::a" gives ":a"
// and then "a". ":::" gives "::", which is all colons, so it returns empty.
std::u16string NormalizeIndexEntryText(std::u16string_view text)
{
    std::u16string normalized;
    for (size_t i = 0; i < text.size(); ++i) {
        normalized += text[i];
        if (text[i] == LevelSeparator && i + 1 < text.size() && text[i + 1] == LevelSeparator)
            ++i;
    }
    const size_t first = normalized.find_first_not_of(LevelSeparator);
    if (first == std::u16string::npos)
        return {};
    const size_t last = normalized.find_last_not_of(LevelSeparator);
    return normalized.substr(first, last - first + 1);
}

// There is always at least one level: "" gives one empty level, and "a:b" gives "a" and "b". A
// substr length of npos takes the rest of the text.
std::vector<std::u16string_view> IndexLevels(std::u16string_view text)
{
    std::vector<std::u16string_view> levels;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(LevelSeparator, start);
        levels.push_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos)
            return levels;
        start = end + 1;
    }
}

// Each level is settled, case-blind and then by case, before the next one is looked at. "a"
// against "a:b" shares one equal level, so the shorter text comes first (-1).
int32_t CompareIndexTexts(std::u16string_view a, std::u16string_view b)
{
    const std::vector<std::u16string_view> levelsA = IndexLevels(a);
    const std::vector<std::u16string_view> levelsB = IndexLevels(b);
    const size_t shared = std::min(levelsA.size(), levelsB.size());
    for (size_t i = 0; i < shared; ++i) {
        if (const int32_t order = CompareTexts(levelsA[i], levelsB[i]); order != 0)
            return order;
    }
    return levelsA.size() < levelsB.size() ? -1 : levelsA.size() > levelsB.size() ? 1 : 0;
}

std::vector<TIndexSource> ReadIndexEntries(const std::vector<TIndexEntryPage>& entries)
{
    std::vector<TIndexSource> sources;
    // Going backwards makes the last field come first. Together with the stable sort, equal texts
    // keep this reversed order. Items without a field, and texts that normalize to empty, are
    // dropped.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (!entry->Entry)
            continue;
        TIndexSource source;
        ParseIndexEntryInstruction(entry->Entry->Instruction, source.Options);
        source.Text = NormalizeIndexEntryText(source.Options.EntryText);
        if (source.Text.empty())
            continue;
        source.Page = entry->Page;
        source.Position = entry->Entry->Range.Start;
        sources.push_back(std::move(source));
    }
    return sources;
}

std::vector<TIndexGroup> GroupIndexEntries(TDoc& doc, std::vector<TIndexSource> entries,
                                           int32_t language)
{
    // Stable, so entries of equal text stay in the order they were read.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TIndexSource& a, const TIndexSource& b) {
                         return CompareIndexTexts(a.Text, b.Text) < 0;
                     });
    std::vector<TIndexGroup> groups;
    for (size_t first = 0; first < entries.size();) {
        size_t last = first + 1;
        // A run ends at the first entry whose text differs by exact comparison.
        while (last < entries.size() && entries[last].Text == entries[first].Text)
            ++last;
        groups.push_back(MakeGroup(doc, entries.data() + first, entries.data() + last, language));
        first = last;
    }
    return groups;
}

// The nearest section at or before the page's own that starts its numbering anew
// counts from its first page; without one the pages count from the document's start.
std::u16string IndexPageNumber(TDoc& doc, int32_t pageIndex)
{
    // Walks back from the page's section to the nearest section that restarts its numbering, i.e.
    // one whose PageNumberStart is not negative.
    for (TSection* section = doc.SectionOfPage(pageIndex); section;
         section = doc.SectionBefore(*section)) {
        if (section->PageNumberStart < 0)
            continue;
        int32_t firstPage = doc.PageOfParagraph(section->FirstParagraph);
        // If the section's first paragraph has no page yet, the section is counted as starting on
        // this page.
        if (firstPage < 0)
            firstPage = pageIndex;
        // For example, a section that restarts at 5 and begins on page index 10 shows page index
        // 12 as 12 - 10 + 5 = 7.
        const int32_t number = pageIndex - firstPage + section->PageNumberStart;
        return Utf8ToWide(FormatNumberInStyle(number, section->PageNumberFormat));
    }
    // No restart is found: the count runs from the document's start in the first section's number
    // format, so page index 0 shows as 1.
    return Utf8ToWide(
        FormatNumberInStyle(pageIndex + 1, doc.SectionOfParagraph(0)->PageNumberFormat));
}
