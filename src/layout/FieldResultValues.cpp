/*
 * Computes the text of fields whose result comes from the document: ComputeFieldResult sends each
 * field by type code through TypedResult to a helper that reads document properties, laid-out
 * lines and pages, sections, styles or statistics. The result then gets the field's case switch
 * and is cut to MaxFieldResultLength. TFieldUpdateState carries the text statistics between the
 * fields of one update. While headers and footers are updated (dfHeaderFooterPageUpdate),
 * doc.FieldContextSection and FieldContextPageNumber stand in for the field's position. Page
 * lookups fall back to the last page when a position is not laid out yet.
 */
#include "foundation/CodePages.h"
#include "foundation/DateFormatting.h"
#include "foundation/MessageDialog.h"
#include "foundation/NumberTexts.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "layout/Box.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "layout/ParagraphQueries.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FieldResults.h"
#include "model/Notes.h"
#include "model/PushedFlags.h"
#include "model/StyleList.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>

namespace {

// Only the arguments of \* switches count: a bookmark or file name that happens to
// contain "Upper" must not change the result's case.
TCaseSwitch CaseSwitchOf(const TField& field)
{
    // The order of this table decides: Upper is checked before Lower whatever order the
    // instruction gives them. An argument must match a name exactly, including case.
    static constexpr std::array<std::pair<std::u16string_view, TCaseSwitch>, 4> names { {
        { u"Upper", TCaseSwitch::Upper },
        { u"Lower", TCaseSwitch::Lower },
        { u"FirstCap", TCaseSwitch::FirstCap },
        { u"Caps", TCaseSwitch::Caps },
    } };
    const std::vector<std::u16string> arguments = FieldFormatSwitchArguments(field.Instruction);
    for (const auto& [name, which] : names) {
        if (std::ranges::find(arguments, name) != arguments.end())
            return which;
    }
    return TCaseSwitch::None;
}

std::u16string Widen(std::string_view ascii)
{
    // Each byte becomes one code unit. This is used for the number texts built here.
    return std::u16string(ascii.begin(), ascii.end());
}

std::string Narrow(std::u16string_view text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text)
        narrow.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    return narrow;
}

// The page that holds the line showing the position, or -1 while it is not placed.
int32_t PageIndexAt(const TDoc& doc, const TTextPosition& position)
{
    if (position.Paragraph < 0 || position.Paragraph >= doc.ParCount())
        return -1;
    const TLine* holder = nullptr;
    // Takes the last line starting at or before the offset, or the first line when the offset
    // precedes them all.
    for (const TLine* line : doc.Par(position.Paragraph)->Lines) {
        if (line->FirstPosition > position.Offset && holder)
            break;
        holder = line;
    }
    // The result is also -1 when the paragraph has no lines or its line is in no box on a page.
    if (!holder || !holder->Box || !holder->Box->Page)
        return -1;
    return holder->Box->Page->PageIndex;
}

const TLine* LineAt(const TDoc& doc, const TTextPosition& position)
{
    const TLine* holder = nullptr;
    for (const TLine* line : doc.Par(position.Paragraph)->Lines) {
        if (line->FirstPosition > position.Offset && holder)
            break;
        holder = line;
    }
    // Null when the paragraph has no lines.
    return holder;
}

// The page being built while pagination places the text.
int32_t PageBeingBuilt(const TDoc& doc)
{
    // Pages are appended as pagination runs, so the last one is the page being built; with no
    // pages the result is 0.
    return std::max(0, doc.PageCount() - 1);
}

// A section that continues the numbering of the one before hands the question to it;
// the first with a start value of its own renumbers from its first page. Returns the
// 1-based number and leaves in section the section whose start decided it.
int32_t AdjustForPageNumberStart(TDoc& doc, int32_t pageIndex, TSection*& section)
{
    // The walk stops at a section with a start of its own, or at the one that begins at paragraph
    // 0.
    while (section && section->PageNumberStart == -1 && section->FirstParagraph > 0)
        section = doc.SectionOfParagraph(section->FirstParagraph - 1);
    if (!section || section->PageNumberStart == -1)
        return pageIndex + 1;
    // Example: a start of 1 on a section whose first paragraph lies on page index 4 numbers page
    // index 6 as 1 + (6 - 4) = 3.
    int32_t first = PageIndexAt(doc, TTextPosition { section->FirstParagraph, 0 });
    if (first < 0)
        first = PageBeingBuilt(doc);
    return section->PageNumberStart + (pageIndex - first);
}

TSection* ContextSection(TDoc& doc, const TField& field)
{
    return doc.FieldContextSection ? doc.FieldContextSection
                                   : doc.SectionOfParagraph(field.Range.Start.Paragraph);
}

std::u16string PageNumberResult(TDoc& doc, const TField& field)
{
    int32_t pageIndex = 0;
    if (doc.Flag(dfHeaderFooterPageUpdate)) {
        // FieldContextPageNumber is 1-based, and subtracting one gives the page index the helpers
        // use.
        pageIndex = doc.FieldContextPageNumber - 1;
    } else {
        pageIndex = PageIndexAt(doc, field.Range.End);
        if (pageIndex < 0)
            pageIndex = PageBeingBuilt(doc);
    }
    TSection* context = ContextSection(doc, field);
    TSection* walked = context;
    const int32_t number = AdjustForPageNumberStart(doc, pageIndex, walked);
    // The number comes from the walked section's start, but the style comes from the field's own
    // section.
    const int32_t style = context ? context->PageNumberFormat : int32_t { pnDecimal };
    return Widen(FormatFieldNumber(field, number, style));
}

bool InHeadersFooters(const TDoc& doc, const TTextPosition& position)
{
    return doc.StoryOfParagraph(position.Paragraph) == siHeadersFooters;
}

// The top of a line on its page, twips.
int32_t TopOnPage(const TLine& line)
{
    int32_t top = line.Top;
    // Each enclosing box's top is added, up to the outermost box.
    for (const TBox* box = line.Box; box; box = box->Parent)
        top += box->Rect.Top;
    return top;
}

// Whether the line of a lies higher on their shared page than the line of b; lines at
// one height are ordered by position.
bool StandsAbove(const TDoc& doc, const TTextPosition& a, const TTextPosition& b)
{
    const int32_t topA = TopOnPage(*LineAt(doc, a));
    const int32_t topB = TopOnPage(*LineAt(doc, b));
    if (topA != topB)
        return topA < topB;
    return ComparePositions(a, b) < 0;
}

std::u16string PageRefResult(TDoc& doc, const TField& field)
{
    const TReferenceParts parts = ParsePageRefInstruction(field.Instruction);
    TField* bookmark = doc.FindBookmark(Utf8ToWide(parts.Bookmark));
    if (!bookmark)
        return u"?";
    const TTextPosition target = bookmark->Range.Start;
    const int32_t page = PageIndexAt(doc, target);
    if (page < 0) {
        doc.SetFlag(dfStatisticsPending, true);
        return u"?";
    }
    TSection* walked = doc.SectionOfParagraph(target.Paragraph);
    const int32_t number = AdjustForPageNumberStart(doc, page, walked);
    const std::u16string text = Widen(FormatFieldNumber(
        field, number, walked ? walked->PageNumberFormat : int32_t { pnDecimal }));
    // Relative wording is used only outside headers and footers: on the same page it is above or
    // below, elsewhere "on page N".
    if (!parts.Relative || InHeadersFooters(doc, field.Range.Start))
        return text;
    if (PageIndexAt(doc, field.Range.Start) == page)
        return StandsAbove(doc, target, field.Range.Start) ? u"above" : u"below";
    return u"on page " + text;
}

// With \f the result looks like the note's mark, else like the text the field stands in.
std::u16string NoteRefResult(TDoc& doc, const TField& field, TField_UpdatedValue_Info& info)
{
    const TField* mark = FindNoteRefTarget(field, doc);
    if (!mark)
        return u"Note reference not found!";
    {
        // dfPlainStreamFormat holds only for these two lookups and is restored when plainFormat
        // leaves the block.
        TPushedFlags plainFormat(doc, { dfPlainStreamFormat });
        if (ParseNoteRefInstruction(WideToUtf8(field.Instruction)).NoteFormat)
            doc.GetCharFormatInPar(mark->Range.Start.Paragraph, mark->Range.Start.Offset + 1,
                                   info.Format);
        else
            doc.GetCharFormatAt(field.Range.Start, info.Format);
    }
    if (mark->Flags & TField::ffAutoNumbered)
        return Widen(mark->NoteNumberText);
    const TTextPosition first = mark->Range.Start;
    // An empty mark range gives an empty result; otherwise the mark's first character stands for
    // the note.
    if (mark->Range.End.Paragraph == first.Paragraph && mark->Range.End.Offset <= first.Offset)
        return std::u16string();
    return std::u16string(1, doc.WideCharAt(first.Paragraph, first.Offset));
}

// The first and last main-text paragraphs with lines on a page; -1 for none.
struct TPageParagraphs
{
    int32_t Page { -1 };
    int32_t First { -1 };
    int32_t Last { -1 };
};

// The nearest page at or before pageIndex that shows main text, with its paragraphs.
TPageParagraphs MainTextOnPageOrBefore(TDoc& doc, int32_t pageIndex)
{
    TPageParagraphs found;
    const int32_t last = doc.StoryLast(siMainText);
    // Paragraphs are read in order, and the scan returns at the first line on a later page.
    // Example: with pageIndex 3 and paragraphs 10 to 14 on page 3, the result is {3, 10, 14}. If
    // page 3 has no main text, the result is the last earlier page that has some.
    for (int32_t p = doc.StoryFirst(siMainText); p <= last; ++p) {
        for (const TLine* line : doc.Par(p)->Lines) {
            if (!line->Box || !line->Box->Page)
                continue;
            const int32_t page = line->Box->Page->PageIndex;
            if (page > pageIndex)
                return found;
            if (page > found.Page)
                found = { page, p, p };
            else if (page == found.Page)
                found.Last = p;
        }
    }
    return found;
}

// A paragraph a STYLEREF field can show: main text in the style that holds text, or
// with the number flag a list label.
bool ShowsStyle(TDoc& doc, int32_t p, const TStyleRefParts& parts)
{
    if (p < doc.StoryFirst(siMainText) || p > doc.StoryLast(siMainText))
        return false;
    const TPar& par = *doc.Par(p);
    if (par.Format[TParAttr::Style] != parts.StyleIndex)
        return false;
    if (parts.NumberFlag)
        return par.ListLabel && par.ListLabel->Length() > 0;
    // Without the number flag, the paragraph must be longer than one character.
    return par.Length() > 1;
}

// The first paragraph from `from` towards `to` (step +1 or -1) that shows the style.
int32_t FirstShowingStyle(TDoc& doc, const TStyleRefParts& parts, int32_t from, int32_t to,
                          int32_t step)
{
    // When from already lies past to, the walk is empty and the result is -1, as for a field in
    // the first paragraph.
    for (int32_t p = from; step > 0 ? p <= to : p >= to; p += step) {
        if (ShowsStyle(doc, p, parts))
            return p;
    }
    return -1;
}

// A header or footer looks on its own page first (from its bottom with \l), then
// back, then ahead; a field in the text looks back from itself, then ahead.
int32_t FindStyledParagraph(TDoc& doc, const TField& field, const TStyleRefParts& parts)
{
    const int32_t first = doc.StoryFirst(siMainText);
    const int32_t last = doc.StoryLast(siMainText);
    if (doc.Flag(dfHeaderFooterPageUpdate)) {
        const TPageParagraphs page = MainTextOnPageOrBefore(doc, doc.FieldContextPageNumber - 1);
        // With no laid-out main text at or before the page, the whole main text is searched from
        // its start.
        if (page.Page < 0)
            return FirstShowingStyle(doc, parts, first, last, 1);
        int32_t found = parts.FromBottom ? FirstShowingStyle(doc, parts, page.Last, page.First, -1)
                                         : FirstShowingStyle(doc, parts, page.First, page.Last, 1);
        if (found < 0)
            found = FirstShowingStyle(doc, parts, page.First - 1, first, -1);
        if (found < 0)
            found = FirstShowingStyle(doc, parts, page.Last + 1, last, 1);
        return found;
    }
    const int32_t found =
        FirstShowingStyle(doc, parts, std::min(field.Range.Start.Paragraph - 1, last), first, -1);
    if (found >= 0)
        return found;
    return FirstShowingStyle(doc, parts, field.Range.End.Paragraph + 1, last, 1);
}

std::u16string StyleRefMessage(std::string_view text, const std::string& styleName)
{
    return AnsiToWide(FormatMessageText(text, { styleName }), GetDefaultCodePage());
}

std::u16string StyleRefResult(TDoc& doc, const TField& field, TField_UpdatedValue_Info& info)
{
    const TStyleRefParts parts = ParseStyleRefInstruction(*doc.Styles, field.Instruction);
    const int32_t p = parts.StyleIndex < 0 ? -1 : FindStyledParagraph(doc, field, parts);
    if (p < 0)
        return StyleRefMessage("No paragraph with style \"%s\" could be found!", parts.StyleName);
    info.Format[TCharAttr::Language] = doc.GetLanguageAt(p, 0);
    TPar& par = *doc.Par(p);
    // Breaks, tabs and objects become blanks: the result is text, also in a header.
    if (!parts.NumberFlag)
        return doc.GetRangeHeadTextW({ { p, 0 }, { p, par.Length() - 1 } }, TDoc::stBlanks);
    std::u16string label = ParagraphListLabel(par, TLabelFollower::Omitted);
    // Trailing control characters and periods are dropped: "1.2." becomes "1.2", and "." alone
    // becomes empty, which gives the message.
    while (!label.empty() && (label.back() < u' ' || label.back() == u'.'))
        label.pop_back();
    if (label.empty())
        return StyleRefMessage(
            "The closest paragraph with style \"%s\" does not include numbering!", parts.StyleName);
    return label;
}

// The text's statistics are counted once per update: they take the whole text only
// while nothing is selected.
const TDocStatistics& WholeTextStatistics(TDoc& doc, TFieldUpdateState& state)
{
    // A caret-only range at the caret measures the whole text. The result is kept in state for the
    // rest of the update.
    if (!state.Statistics)
        state.Statistics = StatisticsOfRange(doc, { doc.Caret, doc.Caret });
    return *state.Statistics;
}

std::u16string TextCountResult(TDoc& doc, const TField& field, TFieldUpdateState& state)
{
    const bool words = field.TypeCode == ftNumWords;
    int32_t count = 0;
    if (InHeadersFooters(doc, field.Range.Start)) {
        // Headers and footers show the stored counts instead of counting.
        count = words ? doc.StoredWordCount : doc.StoredCharCount;
    } else {
        const TDocStatistics& statistics = WholeTextStatistics(doc, state);
        count = words ? statistics.Words : statistics.CharsWithoutSpaces;
    }
    return Widen(FormatFieldNumber(field, count, 255));
}

std::u16string SectionPagesResult(TDoc& doc, const TField& field)
{
    TSection* section = ContextSection(doc, field);
    if (!section)
        return std::u16string();
    int32_t count = section->PageCount;
    // The stored count is used when statistics are stored or the field is in a header or footer.
    // Otherwise the section's page range is recomputed and counted inclusively: pages 2 to 4 give
    // 3.
    if (!doc.Flag(dfStatisticsStored) && !InHeadersFooters(doc, field.Range.Start)) {
        doc.UpdateSectionPageRanges(section);
        count = section->HighestPage - section->LowestPage + 1;
    }
    return Widen(FormatFieldNumber(field, count, 255));
}

std::u16string FileNameResult(const TDoc& doc, const TField& field)
{
    const std::u16string full = Utf8ToWide(doc.FileName);
    // \p anywhere in the instruction keeps the full path; otherwise the result is the text after
    // the last slash or backslash.
    if (field.Instruction.find(u"\\p") != std::u16string::npos)
        return full;
    const size_t slash = full.find_last_of(u"/\\");
    return slash == std::u16string::npos ? full : full.substr(slash + 1);
}

std::u16string FileSizeResult(const TDoc& doc, const TField& field)
{
    int64_t size = doc.FileSize;
    const std::vector<std::u16string> tokens = SplitFieldInstruction(field.Instruction);
    // Integer division rounds down, so 5000 bytes with \k give 4. \k is checked first and wins
    // when both switches are present.
    if (std::ranges::find(tokens, u"\\k") != tokens.end())
        size /= 1024;
    else if (std::ranges::find(tokens, u"\\m") != tokens.end())
        size /= 1048576;
    return Widen(std::to_string(size));
}

std::u16string UserName()
{
    return Utf8ToWide(GetOptions().General.UserName);
}

std::u16string LastSavedByResult(const TDoc& doc)
{
    if (doc.Flag(dfNewDocumentAuthor))
        return UserName();
    // An untitled document shows its last author even when that is empty.
    if (!doc.LastAuthor.empty() || doc.Flag(dfUntitled))
        return doc.LastAuthor;
    return doc.Author;
}

std::u16string DateResult(TDoc& doc, const TField& field, TDateTime value)
{
    const TTextPosition at = field.Range.Start;
    return FormatFieldDate(field, doc.GetLanguageAt(at.Paragraph, at.Offset), value);
}

std::u16string TypedResult(TDoc& doc, TField& field, TField_UpdatedValue_Info& info,
                           TFieldUpdateState& state)
{
    // Only the page-count case reads this flag.
    const bool stored = doc.Flag(dfStatisticsStored) || InHeadersFooters(doc, field.Range.Start);
    switch (field.TypeCode) {
    case ftStyleRef:
        return StyleRefResult(doc, field, info);
    case ftTitle:
        return doc.Title;
    case ftSubject:
        return doc.Subject;
    case ftKeywords:
        return doc.Keywords;
    case ftComments:
        return doc.Comments;
    case ftAuthor:
        return doc.Flag(dfNewDocumentAuthor) ? UserName() : doc.Author;
    case ftLastSavedBy:
        return LastSavedByResult(doc);
    case ftCreateDate:
        return DateResult(doc, field, doc.CreationTime);
    case ftSaveDate:
        return DateResult(doc, field, doc.ModificationTime);
    case ftPrintDate:
        return DateResult(doc, field, doc.PrintTime);
    case ftNumPages:
        return Widen(FormatFieldNumber(field, stored ? doc.StoredPageCount : doc.PageCount(), 255));
    case ftNumWords:
    case ftNumChars:
        return TextCountResult(doc, field, state);
    case ftFileName:
        return FileNameResult(doc, field);
    case ftDate:
    case ftTime:
        // Date and time both take the current moment; FormatFieldDate picks the default picture by
        // type.
        return DateResult(doc, field, Now());
    case ftPage:
        return PageNumberResult(doc, field);
    case ftPageRef:
        return PageRefResult(doc, field);
    case ftSection: {
        const TSection* section = ContextSection(doc, field);
        // The section number is shown one higher than stored; with no section the result is 1.
        return Widen(FormatFieldNumber(field, section ? section->Number + 1 : 1, 255));
    }
    case ftSectionPages:
        return SectionPagesResult(doc, field);
    case ftFileSize:
        return FileSizeResult(doc, field);
    case ftNoteRef:
        return NoteRefResult(doc, field, info);
    default:
        return std::u16string();
    }
}

} // namespace

std::u16string ApplyFieldCaseSwitch(const TField& field, std::u16string_view text)
{
    return ApplyCaseSwitch(CaseSwitchOf(field), text);
}

std::u16string ApplyCaseSwitch(TCaseSwitch which, std::u16string_view text)
{
    if (which == TCaseSwitch::None)
        return std::u16string(text);
    // Upper goes straight from the text, and the other switches start from its lower-case form.
    if (which == TCaseSwitch::Upper)
        return ToUpperLocale(text, LangUserDefault);
    std::u16string lower = ToLowerLocale(text, LangUserDefault);
    if (which == TCaseSwitch::Lower || lower.empty())
        return lower;
    // FirstCap upper-cases only the first code unit, even when it is not a letter, so "1st place"
    // stays as it is.
    if (which == TCaseSwitch::FirstCap)
        return ToUpperLocale(lower.substr(0, 1), LangUserDefault) + lower.substr(1);
    std::u16string capitalised;
    bool inWord = false;
    // Caps upper-cases the first code unit of each alphanumeric run: "hello world-2x" becomes
    // "Hello World-2x".
    for (char16_t c : lower) {
        const bool alphaNumeric = IsAlphaNumericW(c);
        if (alphaNumeric && !inWord)
            capitalised += ToUpperLocale(std::u16string_view(&c, 1), LangUserDefault);
        else
            capitalised += c;
        inWord = alphaNumeric;
    }
    return capitalised;
}

std::string FormatFieldNumber(const TField& field, int32_t n, int32_t defaultStyle)
{
    const int32_t style = FieldNumberStyleSwitch(field.Instruction, defaultStyle);
    // The case switch is applied to the formatted number text, and Narrow then turns it back into
    // bytes.
    return Narrow(ApplyFieldCaseSwitch(field, Widen(FormatNumberInStyle(n, style))));
}

std::u16string FormatFieldDate(const TField& field, int32_t langId, TDateTime value)
{
    // A zero time gives an empty result.
    if (value == 0)
        return std::u16string();
    std::u16string picture = FieldDatePicture(field.Instruction);
    // The language's own date and time format lists are not kept yet: its short date
    // and its time stand for their first entries.
    if (picture.empty())
        picture = field.TypeCode == ftTime ? u"ttttt" : u"ddddd";
    return ApplyFieldCaseSwitch(field, FormatDateTimeForLanguage(picture, langId, value));
}

bool IsComputedFieldType(int32_t typeCode)
{
    // This is the same set of type codes that TypedResult handles.
    switch (typeCode) {
    case ftStyleRef:
    case ftTitle:
    case ftSubject:
    case ftAuthor:
    case ftKeywords:
    case ftComments:
    case ftLastSavedBy:
    case ftCreateDate:
    case ftSaveDate:
    case ftPrintDate:
    case ftNumPages:
    case ftNumWords:
    case ftNumChars:
    case ftFileName:
    case ftDate:
    case ftTime:
    case ftPage:
    case ftPageRef:
    case ftSection:
    case ftSectionPages:
    case ftFileSize:
    case ftNoteRef:
        return true;
    default:
        return false;
    }
}

TDocStatistics StatisticsOfRange(TDoc& doc, const TTextRange& range)
{
    // The current selection is set aside, because the statistics are taken from the selection.
    TPooledFragment saved(NewFragment());
    saved->CopyRanges(*doc.Selection);
    // The guard restores the ranges and the block flag on every exit, including an exception from
    // GetStatistics.
    TScopeGuard restore([&doc, &saved, block = doc.Selection->Block] {
        doc.Selection->CopyRanges(*saved);
        doc.Selection->Block = block;
    });
    doc.Selection->SetRange(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                            range.End.Offset);
    doc.Selection->Block = false;
    TDocStatistics statistics;
    doc.GetStatistics(TStatisticsMode::Fields, TStatisticsProgress::Hidden, statistics);
    return statistics;
}

void ComputeFieldResult(TDoc& doc, TField& field, TField_UpdatedValue_Info& info,
                        TFieldUpdateState& state)
{
    info.Field = &field;
    info.Range = field.Range;
    // With saved results, the stored text is used as it is, without case switch or truncation.
    if (doc.Flag(dfSavedFieldResults)) {
        info.Result = field.SavedResult;
        return;
    }
    std::u16string result = TypedResult(doc, field, info, state);
    // Number texts carry the case switch already; applying it twice changes nothing.
    result = ApplyFieldCaseSwitch(field, result);
    // Longer results are cut to MaxFieldResultLength code units.
    if (result.size() > MaxFieldResultLength)
        result.resize(MaxFieldResultLength);
    info.Result = std::move(result);
}
