/*
 * Works out which section a paragraph, page or text range belongs to. Section bounds come from the
 * section-break characters that end main-text paragraphs: UpdateSectionBounds recomputes them only
 * when dfSectionBoundsDirty is set, and rebuilds SortedSections in first-paragraph order so that
 * SectionContaining can binary-search it. Most lookups go through SectionOfParagraph, which
 * refreshes the bounds and refits column widths first. SectionAt then steps back over continuous
 * breaks to the section that owns the page setup. Page ranges are read from the first lines of the
 * laid-out main-text boxes.
 */
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/Doc.h"

#include <algorithm>

namespace {

// With unequal widths, each column's own width and spacing must also agree.
bool SameColumnLayout(const TSectionFormat& a, const TSectionFormat& b)
{
    if (a.ColumnCount != b.ColumnCount || a.EqualWidths != b.EqualWidths || a.Spacing != b.Spacing)
        return false;
    if (a.EqualWidths != 0)
        return true;
    // The clamp keeps a negative or oversized count from indexing past MaxTextColumns entries.
    const int32_t count = std::clamp(a.ColumnCount, 0, MaxTextColumns);
    for (int32_t i = 0; i < count; ++i) {
        const TColumnInfo& x = a.Columns[static_cast<size_t>(i)];
        const TColumnInfo& y = b.Columns[static_cast<size_t>(i)];
        if (x.Width != y.Width || x.Spacing != y.Spacing)
            return false;
    }
    return true;
}

// Any property that differs becomes NotSet, which marks it as mixed across the merged sections;
// once ColumnCount is NotSet it stays so.
void MergeSectionFormat(TSectionFormat& merged, const TSectionFormat& other)
{
    if (merged.ColumnCount != NotSet && !SameColumnLayout(merged, other))
        merged.ColumnCount = NotSet;
    if (merged.LineBetween != other.LineBetween)
        merged.LineBetween = NotSet;
    if (merged.EqualWidths != other.EqualWidths)
        merged.EqualWidths = NotSet;
}

} // namespace

TSection* TDoc::NewSection()
{
    auto section = std::make_unique<TSection>(this);
    section->Id = m_nextSectionId++;
    section->SetDefaults();
    // The new section goes before the last one, so the final section stays last and keeps the text
    // after the last break; into an empty list it is simply appended.
    const auto place = Sections.empty() ? Sections.end() : Sections.end() - 1;
    return Sections.insert(place, std::move(section))->get();
}

TSection* TDoc::SectionById(int32_t id) const
{
    for (const auto& section : Sections) {
        if (section->Id == id)
            return section.get();
    }
    return nullptr;
}

void TDoc::UpdateSectionBounds()
{
    if (!Flag(dfSectionBoundsDirty))
        return;
    // The flag is cleared first, so calls made from here (UpdatePageMaxima) do not recompute the
    // bounds again.
    SetFlag(dfSectionBoundsDirty, false);

    const int32_t lastMain = StoryLast(siMainText);
    int32_t number = 0;
    int32_t first = 0;
    // With a single section the loop is skipped, and the final section takes the whole main text
    // as number 0.
    if (Sections.size() > 1) {
        for (int32_t p = 0; p <= lastMain; ++p) {
            const TPar* par = Par(p);
            if (par->Length() == 0 || par->CodeAt(par->Length() - 1) != ccSectionBreak)
                continue;
            // Every break advances first and number, even one whose tag names no section or names
            // the final section, whose bounds are set after the loop. Example: breaks ending
            // paragraphs 3 and 7 with main text ending at 10 give 0–3 (#0), 4–7 (#1) and the final
            // 8–10 (#2).
            TSection* section = SectionOfBreak(p);
            if (section && section != Sections.back().get()) {
                section->FirstParagraph = first;
                section->LastParagraph = p;
                section->Number = number;
            }
            first = p + 1;
            ++number;
        }
    }
    TSection* final = Sections.back().get();
    final->FirstParagraph = first;
    final->LastParagraph = lastMain;
    final->Number = number;

    SortedSections.clear();
    for (const auto& section : Sections)
        SortedSections.push_back(section.get());
    // Sections given no bounds by a break keep their earlier ones; stable_sort keeps list order
    // between equal first paragraphs.
    std::stable_sort(
        SortedSections.begin(), SortedSections.end(),
        [](const TSection* a, const TSection* b) { return a->FirstParagraph < b->FirstParagraph; });
    UpdatePageMaxima();
}

TSection* TDoc::SectionOfParagraph(int32_t paragraph)
{
    UpdateSectionBounds();
    if (Flag(dfColumnWidthsDirty)) {
        // FitAllColumnWidths calls SectionAt, which comes back here, so the flag is cleared before
        // the refit to stop the recursion.
        SetFlag(dfColumnWidthsDirty, false);
        FitAllColumnWidths();
    }

    const bool continuousView = IsDraftView();
    const int32_t story = StoryOfParagraph(paragraph);
    if (story == siFootnotes && continuousView)
        paragraph = StoryLast(siMainText);
    if (story == siEndnotes &&
        (continuousView || Sections.front()->EndnoteSettings.Position == npEndOfDocument))
        paragraph = StoryLast(siMainText);
    // In the page view a note's text belongs to the section of its reference; the
    // note containers that say where that is come with the field list.

    if (TSection* section = SectionContaining(paragraph))
        return section;
    // A paragraph outside every section's bounds, such as one in another story, falls to the final
    // section.
    return Sections.back().get();
}

TSection* TDoc::SectionAt(int32_t paragraph)
{
    TSection* section = SectionOfParagraph(paragraph);
    // A continuous break starts no new page setup: the page belongs to the section
    // before it. Each step moves to an earlier first paragraph, so the walk ends.
    while (section->FirstParagraph > 0) {
        TSection* before = SectionOfParagraph(section->FirstParagraph - 1);
        if (before == section || before->Format.BreakKind != sbContinuous ||
            before->FirstParagraph >= section->FirstParagraph)
            break;
        section = before;
    }
    return section;
}

TSection* TDoc::SectionOfPage(int32_t page)
{
    // Without laid-out pages every page is taken to be the first section's.
    if (Pages.empty())
        return Sections.front().get();
    // Out-of-range page numbers are clamped to the laid-out pages, and a page with no section
    // falls back to the first section.
    const TPage* held = Pages[static_cast<size_t>(std::clamp(page, 0, PageCount() - 1))];
    return held->Section ? held->Section : Sections.front().get();
}

namespace {

// Widens the page range of every section that holds the first line of a main-text box.
void WidenSectionPageRanges(const TBox& box, const TPage& page,
                            const std::vector<TSection*>& sections)
{
    // Only the first line's paragraph counts, and a box that matches is not searched further; any
    // other box is searched through its children.
    if (box.AreaKind == siMainText && !box.Lines.empty() && box.Lines.front()->Paragraph) {
        const int32_t p = box.Lines.front()->Paragraph->ParagraphIndex;
        for (TSection* section : sections) {
            if (p < section->FirstParagraph || p > section->LastParagraph)
                continue;
            section->LowestPage = std::min(section->LowestPage, page.PageIndex);
            section->HighestPage = std::max(section->HighestPage, page.PageIndex);
        }
        return;
    }
    for (const TBox* child : box.Children)
        WidenSectionPageRanges(*child, page, sections);
}

} // namespace

void TDoc::UpdateSectionPageRanges(TSection* section)
{
    UpdateSectionBounds();
    // Given a section, only its range is reset and widened; null does all of them. A section found
    // on no page is left with LowestPage above HighestPage.
    std::vector<TSection*> sections;
    for (const auto& held : Sections) {
        if (section && held.get() != section)
            continue;
        held->LowestPage = INT32_MAX;
        held->HighestPage = INT32_MIN;
        sections.push_back(held.get());
    }
    for (const TPage* page : Pages)
        WidenSectionPageRanges(*page, *page, sections);
}

std::vector<TSection*> TDoc::SectionsOfRange(const TTextRange& range)
{
    std::vector<TSection*> result;
    int32_t p = range.Start.Paragraph;
    // Each step jumps past the found section. Example: range 2..9 over sections 0–3, 4–7 and 8–10
    // looks up paragraphs 2, 4 and 8.
    while (p <= range.End.Paragraph) {
        TSection* section = SectionOfParagraph(p);
        if (std::find(result.begin(), result.end(), section) == result.end())
            result.push_back(section);
        if (section->LastParagraph < p)
            break; // a paragraph outside every section: the final section takes the rest
        p = section->LastParagraph + 1;
    }
    return result;
}

std::vector<TSection*> TDoc::SectionsOfFragment(const TCompoundFragment& set)
{
    std::vector<TSection*> result;
    for (int32_t i = 0; i < set.Count(); ++i) {
        // This is the union of all ranges' sections, in first-seen order and without duplicates.
        for (TSection* section : SectionsOfRange(set.Item(i))) {
            if (std::find(result.begin(), result.end(), section) == result.end())
                result.push_back(section);
        }
    }
    return result;
}

TPageParams TDoc::GetPageParams()
{
    // SectionAt is used here so that text after a continuous break reports the page setup of the
    // section before it.
    return SectionAt(Caret.Paragraph)->PageParams;
}

TSectionFormat TDoc::GetSelectionSectionFormat()
{
    if (IsCaretOnly(*Selection))
        return SectionOfParagraph(Caret.Paragraph)->Format;

    // The start section of each range is merged, then every following section up to the range end;
    // ranges that start after the main text contribute only their start section.
    TSectionFormat merged = SectionOfParagraph(Selection->Item(0).Start.Paragraph)->Format;
    const int32_t lastMain = StoryLast(siMainText);
    for (int32_t i = 0; i < Selection->Count(); ++i) {
        const TTextRange& range = Selection->Item(i);
        TSection* section = SectionOfParagraph(range.Start.Paragraph);
        MergeSectionFormat(merged, section->Format);
        if (range.Start.Paragraph > lastMain)
            continue;
        while (section->LastParagraph < range.End.Paragraph && section != Sections.back().get()) {
            TSection* next = SectionOfParagraph(section->LastParagraph + 1);
            // This stops when the next lookup maps back to the same section, so stale bounds
            // cannot loop forever.
            if (next == section)
                break;
            section = next;
            MergeSectionFormat(merged, section->Format);
        }
    }
    return merged;
}

void TDoc::FitAllColumnWidths()
{
    for (const auto& section : Sections)
        FitColumnWidths(section->Format, SectionAt(section->FirstParagraph)->PageParams);
}

TSection* TDoc::SectionContaining(int32_t paragraph) const
{
    // upper_bound finds the first section starting after the paragraph; the one before it must
    // still reach the paragraph, since bounds can leave gaps. SortedSections must already be
    // current.
    const auto after =
        std::upper_bound(SortedSections.begin(), SortedSections.end(), paragraph,
                         [](int32_t p, const TSection* s) { return p < s->FirstParagraph; });
    if (after == SortedSections.begin())
        return nullptr;
    TSection* section = *(after - 1);
    return paragraph <= section->LastParagraph ? section : nullptr;
}

TSection* TDoc::SectionOfBreak(int32_t paragraph) const
{
    // The break is the paragraph's last positional item: its tag names the section.
    const TMemory& stream = Par(paragraph)->Stream;
    // The first section-break tag found gives the section id; the result is null when there is no
    // such tag or no section has that id.
    for (const TStreamItem& item : TStreamTagsBefore(stream.Data(), stream.Size())) {
        if (item.Tag.Kind == tkSectionBreak)
            return SectionById(item.Tag.Value);
    }
    return nullptr;
}

bool SectionEndsInRange(const TSection& section, const TTextRange& range)
{
    // A range ending in the section's last paragraph counts only if it reaches that paragraph's
    // end; a section without an owner never counts.
    if (range.End.Paragraph != section.LastParagraph)
        return range.End.Paragraph > section.LastParagraph;
    const TDoc* doc = section.Owner;
    return doc && range.End.Offset == doc->Par(section.LastParagraph)->Length();
}
