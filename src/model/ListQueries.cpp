/*
 * Answers questions about the document's lists: which paragraphs a selection or a list covers,
 * which formats a list's levels use in practice, whether the selection covers a whole list, and
 * which nearby list the selection's paragraphs should continue. Selections become paragraph spans
 * clamped to the document, and these are compared with the List attribute in each paragraph's
 * format. GetListLevelFormats intersects the formats of all paragraphs at a level, and
 * TakeIndentsInUse copies the indents they agree on back into the list. FindNeighbourList walks
 * outward from the selection within its story and accepts an equal list that no style uses and,
 * for numbered body lists, whose paragraphs lie near.
 */
#include "foundation/MessageDialog.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/ListSupport.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

std::vector<TParagraphSpan> ParagraphSpansOf(const TDoc& doc, const TCompoundFragment& set)
{
    // Works on a pooled copy, so normalising leaves the caller's set as it was.
    TPooledFragment copy(NewFragment());
    copy->CopyRanges(set);
    copy->Normalize();
    std::vector<TParagraphSpan> spans;
    const int32_t last = doc.ParCount() - 1;
    for (int32_t i = 0; i < copy->Count(); ++i) {
        const TTextRange& range = copy->Item(i);
        // Both ends are clamped into 0..last, and the end never precedes the start: a range from
        // paragraph 7 to paragraph 3 in a 5-paragraph document gives the span 4..4.
        const int32_t first = std::clamp(range.Start.Paragraph, 0, last);
        spans.push_back({ first, std::clamp(range.End.Paragraph, first, last) });
    }
    return spans;
}

std::vector<TParagraphSpan> SelectedParagraphSpans(const TDoc& doc)
{
    // Without a selection, the only span is the caret's paragraph, clamped into the document.
    if (!doc.HasSelection()) {
        const int32_t caret = std::clamp(doc.Caret.Paragraph, 0, doc.ParCount() - 1);
        return { { caret, caret } };
    }
    return ParagraphSpansOf(doc, *doc.Selection);
}

int32_t FirstSelectedParagraph(const TDoc& doc)
{
    const std::vector<TParagraphSpan> spans = SelectedParagraphSpans(doc);
    // A set with no ranges gives no spans, so the answer falls back to the caret's paragraph,
    // unclamped.
    return spans.empty() ? doc.Caret.Paragraph : spans.front().First;
}

void SelectParagraphs(TDoc& doc, const std::vector<int32_t>& paragraphs, TCompoundFragment& set)
{
    // The set is emptied first, so an empty paragraph list leaves it with no ranges.
    set.Clear();
    if (paragraphs.empty())
        return;
    set.SetCount(static_cast<int32_t>(paragraphs.size()));
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const int32_t p = paragraphs[i];
        // Each range runs from offset 0 to the paragraph's full length, so it covers the whole
        // paragraph.
        MakeRange(p, 0, p, doc.Par(p)->Length(), set.Item(static_cast<int32_t>(i)));
    }
}

void TakeIndentsInUse(TDoc& doc, TAutoList& list)
{
    std::array<TParFormat, ListLevelCount> parFormats;
    std::array<TCharFormat, ListLevelCount> charFormats;
    // Formats are gathered for all levels, but only the levels below LevelsInUse are copied back.
    doc.GetListLevelFormats(list, parFormats, charFormats);
    for (int32_t level = 0; level < list.LevelsInUse(); ++level) {
        const TParFormat& inUse = parFormats[static_cast<size_t>(level)];
        // When either gathered indent is NotSet, the level keeps both of its own indents, so the
        // two indents are taken together or not at all.
        if (inUse[TParAttr::FirstIndent] == NotSet || inUse[TParAttr::LeftIndent] == NotSet)
            continue;
        TParFormat& format = list.Levels[static_cast<size_t>(level)].ParFormat;
        format[TParAttr::FirstIndent] = inUse[TParAttr::FirstIndent];
        format[TParAttr::LeftIndent] = inUse[TParAttr::LeftIndent];
    }
}

TPooledFragment TDoc::ParagraphsOfList(const TAutoList& list, int32_t scope)
{
    // plHeadersFooters searches from the header/footer story to the end, plBody searches up to
    // just before that story, and any other scope searches the whole document.
    int32_t first = 0;
    int32_t last = ParCount() - 1;
    if (scope == plHeadersFooters)
        first = StoryFirst(siHeadersFooters);
    else if (scope == plBody)
        last = StoryFirst(siHeadersFooters) - 1;
    std::vector<int32_t> paragraphs;
    for (int32_t p = first; p <= last; ++p) {
        // Id 0 matches no paragraph, so a list without an id gives an empty set.
        if (Par(p)->Format[TParAttr::List] == list.Id && list.Id != 0)
            paragraphs.push_back(p);
    }
    TPooledFragment set(NewFragment());
    SelectParagraphs(*this, paragraphs, *set);
    return set;
}

bool TDoc::ListUsedByStyle(const TAutoList& list) const
{
    // Without a style list, or for id 0, no style can use the list.
    if (!Styles || list.Id == 0)
        return false;
    for (int32_t s = 0; s < Styles->Count(); ++s) {
        if ((*Styles)[s].ParDiffs[TParAttr::List] == list.Id)
            return true;
    }
    return false;
}

bool TDoc::SelectionInList(const TAutoList& list, int32_t level)
{
    // Levels are compared only for a multi-level list with a given level; otherwise every
    // paragraph of the list counts.
    const bool byLevel = level != NotSet && !list.SingleLevel;
    const std::vector<TParagraphSpan> spans = SelectedParagraphSpans(*this);
    bool any = false;
    // The answer is true only when at least one paragraph of the list exists and each one lies in
    // a selected span; the first unselected paragraph ends the scan with false.
    for (int32_t p = 0; p < ParCount(); ++p) {
        const TPar& par = *Par(p);
        if (list.Id == 0 || par.Format[TParAttr::List] != list.Id)
            continue;
        if (byLevel && ListLevelOfParagraph(list, par) != level)
            continue;
        any = true;
        const bool selected = std::any_of(spans.begin(), spans.end(), [p](const TParagraphSpan& s) {
            return p >= s.First && p <= s.Last;
        });
        if (!selected)
            return false;
    }
    return any;
}

namespace {

// What the paragraph mark carries of its own: the format at the end of the paragraph
// without what the text shares or mixes.
TCharFormat MarkOwnCharFormat(TDoc& doc, int32_t paragraph)
{
    TCharFormat end;
    const int32_t length = doc.Par(paragraph)->Length();
    // The format at offset length is the format of the paragraph mark.
    doc.GetCharFormatInPar(paragraph, length, end);
    // With one character or none there is no text to compare, so the end format is returned whole.
    if (length <= 1)
        return end;
    TTextRange text;
    MakeRange(paragraph, 0, paragraph, length - 1, text);
    TCharFormat common;
    doc.GetCommonCharFormat(text, common);
    for (int a = 0; a < TCharFormat::Count; ++a) {
        // Attributes that the text mixes (NotSet) or shares with the mark are dropped. For
        // example, all-bold text with a bold mark gives bold unset.
        if (common[a] == NotSet || common[a] == end[a])
            end[a] = NotSet;
    }
    return end;
}

} // namespace

void TDoc::GetListLevelFormats(const TAutoList& list,
                               std::array<TParFormat, ListLevelCount>& parFormats,
                               std::array<TCharFormat, ListLevelCount>& charFormats)
{
    // Levels without paragraphs keep the unset formats; the first paragraph seen at a level seeds
    // it, and later paragraphs narrow it by intersection.
    parFormats.fill(UnsetParFormat());
    charFormats.fill(UnsetCharFormat());
    std::array<bool, ListLevelCount> seen {};
    for (int32_t p = 0; p < ParCount(); ++p) {
        const TPar& par = *Par(p);
        if (list.Id == 0 || par.Format[TParAttr::List] != list.Id)
            continue;
        const auto level = static_cast<size_t>(ListLevelOfParagraph(list, par));
        const TParFormat parFormat = WithoutListPlacement(par.Format);
        const TCharFormat charFormat = MarkOwnCharFormat(*this, p);
        if (!seen[level]) {
            seen[level] = true;
            parFormats[level] = parFormat;
            charFormats[level] = charFormat;
            continue;
        }
        IntersectParFormats(parFormats[level], parFormat);
        IntersectCharFormats(charFormats[level], charFormat);
    }
}

bool TDoc::CheckStyleControlledList()
{
    // Only the current paragraph format's style is checked; a style without a list lets the caller
    // go on, and the method returns true.
    const int32_t style = CurrentParFormat[TParAttr::Style];
    if (!StyleCarriesList(*this, style))
        return true;
    static const std::string question =
        "The list format of the selected paragraphs is style-controlled. Direct formatting "
        "cannot be used to override style-controlled list formatting.\r\rIf you want to "
        "change the list formatting characteristics of the selected paragraphs, please open "
        "the \"Format | Style...\" dialog, select the associated \"%s\" style, click \"Modify "
        "> List\", and adjust the list formatting characteristics of this style to your "
        "liking.\r\rWould you like to adjust the list formatting characteristics of the "
        "\"%s\" style right now?";
    // Both %s placeholders take the style's display name.
    const std::string text =
        FormatMessageText(question, { (*Styles)[style].DisplayName, (*Styles)[style].DisplayName });
    // Whatever the answer, false tells the caller not to apply direct list formatting; Yes first
    // opens the style's list format.
    if (MessageDialog(text, mtConfirm, ButtonSet({ mbYes, mbNo })) == mrYes)
        EditStyleListFormat(style);
    return false;
}

namespace {

// Whether the list's paragraphs lie close enough to the paragraphs concerned for
// those to continue its numbering.
bool ListLiesNear(const std::vector<TParagraphSpan>& list, const std::vector<TParagraphSpan>& set)
{
    // A list with no paragraphs to compare counts as near.
    if (list.empty())
        return true;
    for (const TParagraphSpan& g : list) {
        for (const TParagraphSpan& f : set) {
            // A list span qualifies when it ends inside a set span or right next to one: for the
            // set span 10..12, a list span ending anywhere from 9 to 13 passes.
            if (g.Last >= f.First - 1 && g.Last <= f.Last + 1)
                return true;
        }
    }
    // A single span is near when its first paragraph lies within 10 paragraphs of either end of a
    // set span: a first paragraph of 20 with the set span 12..15 gives |20-15| = 5.
    if (list.size() == 1) {
        const int32_t g = list.front().First;
        for (const TParagraphSpan& f : set) {
            if (std::abs(g - f.First) <= 10 || std::abs(g - f.Last) <= 10)
                return true;
        }
        return false;
    }
    bool gaps = false;
    double distance = 0;
    // gaps records whether any two spans are separated by other paragraphs; distance adds up the
    // steps between consecutive span ends.
    for (size_t i = 1; i < list.size(); ++i) {
        gaps = gaps || list[i].First - list[i - 1].Last > 1;
        distance += list[i].Last - list[i - 1].Last;
    }
    // Several spans that follow each other without gaps, and that did not touch the set above,
    // count as far.
    if (!gaps)
        return false;
    // reach is twice the mean step between span ends: spans ending at 3, 9 and 21 give (6+12)/2*2
    // = 18.
    const auto reach =
        static_cast<int32_t>(std::lround(distance / static_cast<double>(list.size() - 1) * 2));
    for (const TParagraphSpan& g : list) {
        for (const TParagraphSpan& f : set) {
            if (std::abs(g.Last - f.First) <= reach || std::abs(g.Last - f.Last) <= reach)
                return true;
        }
    }
    return false;
}

} // namespace

TAutoList* TDoc::FindNeighbourList(const TAutoList& list, const TCompoundFragment& set)
{
    // A caret-only set stands for the current selection, or the caret's paragraph; any other set
    // uses its own ranges.
    const std::vector<TParagraphSpan> spans =
        IsCaretOnly(set) ? SelectedParagraphSpans(*this) : ParagraphSpansOf(*this, set);
    if (spans.empty())
        return nullptr;
    const TParagraphSpan& lastSpan = spans.back();
    // The story is taken from the last span, and the search stays within it.
    const int32_t story = StoryOfParagraph(lastSpan.First);
    const bool inHeaderFooter = story == siHeadersFooters;
    int32_t storyFirst = StoryFirst(story);
    int32_t storyLast = StoryLast(story);
    // While a header or footer is being edited, only that header's or footer's paragraphs are
    // searched.
    if (inHeaderFooter && EditedHeaderFooter) {
        const TTextRange edited = GetHeaderFooterRange();
        storyFirst = edited.Start.Paragraph;
        storyLast = edited.End.Paragraph;
    }
    const auto inSet = [&spans](int32_t p) {
        return std::any_of(spans.begin(), spans.end(),
                           [p](const TParagraphSpan& s) { return p >= s.First && p <= s.Last; });
    };
    const auto qualifies = [&](TAutoList* candidate) {
        // A candidate must equal the list under compare mode 0 and must not be used by any style.
        if (!candidate || !AutoListsEqual(*candidate, list, 0) || ListUsedByStyle(*candidate))
            return false;
        // Bullet lists, and any list in headers and footers, qualify without the distance test.
        if (candidate->AllLevelsBullets() || inHeaderFooter)
            return true;
        const TPooledFragment others = ParagraphsOfList(*candidate, plBody);
        // A caret-only result is treated as no body paragraphs, which ListLiesNear accepts as
        // near.
        const std::vector<TParagraphSpan> near = IsCaretOnly(*others)
                                                     ? std::vector<TParagraphSpan> {}
                                                     : ParagraphSpansOf(*this, *others);
        return ListLiesNear(near, spans);
    };
    // The search runs backwards first, from just before the last span and skipping selected
    // paragraphs, so a qualifying list above wins over one below.
    for (int32_t p = lastSpan.First - 1; p >= storyFirst; --p) {
        if (inSet(p))
            continue;
        TAutoList* candidate = ListOfParagraph(*this, p);
        if (qualifies(candidate))
            return candidate;
    }
    // It then runs forwards, from after the last span to the end of the story.
    for (int32_t p = lastSpan.Last + 1; p <= storyLast; ++p) {
        if (inSet(p))
            continue;
        TAutoList* candidate = ListOfParagraph(*this, p);
        if (qualifies(candidate))
            return candidate;
    }
    return nullptr;
}
