/*
 * Keeps the document's sections in three views. Sections owns them in creation order, with the
 * final section kept last by PutBackSection and TakeOutSections. m_sectionsById finds them by id,
 * and SortedSections orders them by first paragraph for binary searches. Paragraph bounds are
 * recomputed lazily from the main text's section-break paragraphs while dfSectionBoundsDirty is
 * set, so queries call UpdateSectionBounds, directly or through SectionOfParagraph, before they
 * read bounds. The other functions map paragraphs, ranges, pages and selections to sections and
 * merge their formats.
 */
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/ColumnLayouts.h"
#include "model/Doc.h"

#include <algorithm>
#include <unordered_set>

namespace {

void MergeSectionFormat(TSectionFormat& merged, const TSectionFormat& other)
{
    // Once the column count is NotSet it stays so; otherwise any difference in column layout
    // clears it. The other attributes become NotSet when they differ.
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
    // Ids come from a per-document counter, so each new section gets a fresh one.
    section->Id = m_nextSectionId++;
    section->SetDefaults();
    return PutBackSection(std::move(section));
}

TSection* TDoc::PutBackSection(std::unique_ptr<TSection> section)
{
    TSection* placed = section.get();
    m_sectionsById[placed->Id] = placed;
    // A new section goes before the last one, so the final section, which takes the paragraphs
    // after the last break, stays at the end. Into an empty list the section becomes the only one.
    const auto place = Sections.empty() ? Sections.end() : Sections.end() - 1;
    Sections.insert(place, std::move(section));
    return placed;
}

void TDoc::TakeOutSections(const std::unordered_set<int32_t>& ids,
                           std::vector<std::unique_ptr<TSection>>& removed)
{
    // The final section is never taken out, so with fewer than two sections there is nothing to
    // do.
    if (ids.empty() || Sections.size() < 2)
        return;
    std::unordered_set<const TSection*> leaving;
    const auto final = Sections.end() - 1;
    // The stable partition moves leaving sections behind the kept ones without reordering either
    // group. The final section lies outside the partitioned span.
    const auto kept = std::stable_partition(
        Sections.begin(), final, [&](const auto& section) { return !ids.contains(section->Id); });
    for (auto it = kept; it != final; ++it) {
        // The raw pointer is recorded before ownership moves into removed, so SortedSections can
        // still be matched against it.
        leaving.insert(it->get());
        m_sectionsById.erase((*it)->Id);
        removed.push_back(std::move(*it));
    }
    Sections.erase(kept, final);
    std::erase_if(SortedSections,
                  [&leaving](const TSection* section) { return leaving.contains(section); });
}

TSection* TDoc::SectionById(int32_t id) const
{
    const auto found = m_sectionsById.find(id);
    return found == m_sectionsById.end() ? nullptr : found->second;
}

void TDoc::UpdateSectionBounds()
{
    if (!Flag(dfSectionBoundsDirty))
        return;
    SetFlag(dfSectionBoundsDirty, false);
    // Cached governing chains depend on the bounds, so they are dropped with them.
    m_sectionChains.Forget();

    const int32_t lastMain = StoryLast(siMainText);
    int32_t number = 0;
    int32_t first = 0;
    if (Sections.size() > 1) {
        // Each main-text paragraph that ends in a section break closes the section its tag names.
        // Example: breaks ending paragraphs 3 and 7, with main text ending at 10, give 0–3 as
        // number 0, 4–7 as number 1 and the final section 8–10 as number 2. The counter also
        // advances for an unknown section.
        for (int32_t p = 0; p <= lastMain; ++p) {
            const TPar* par = Par(p);
            if (par->Length() == 0 || par->CodeAt(par->Length() - 1) != ccSectionBreak)
                continue;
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
    // With a single section, or after the last break, the final section takes everything up to the
    // end of the main text.
    TSection* final = Sections.back().get();
    final->FirstParagraph = first;
    final->LastParagraph = lastMain;
    final->Number = number;

    SortedSections.clear();
    for (const auto& section : Sections)
        SortedSections.push_back(section.get());
    // The stable sort keeps creation order among sections with the same first paragraph.
    // SectionContaining and SectionAfter binary-search this order.
    std::stable_sort(
        SortedSections.begin(), SortedSections.end(),
        [](const TSection* a, const TSection* b) { return a->FirstParagraph < b->FirstParagraph; });
    UpdatePageMaxima();
}

TSection* TDoc::SectionOfParagraph(int32_t paragraph)
{
    UpdateSectionBounds();
    // Column widths are refitted here, once per setting of the dirty flag, before any section is
    // returned.
    if (Flag(dfColumnWidthsDirty)) {
        SetFlag(dfColumnWidthsDirty, false);
        FitAllColumnWidths();
    }

    const bool continuousView = IsDraftView();
    const int32_t story = StoryOfParagraph(paragraph);
    // In draft view, notes count as the end of the main text. Endnotes also do when the first
    // section places them at the end of the document.
    if (story == siFootnotes && continuousView)
        paragraph = StoryLast(siMainText);
    if (story == siEndnotes &&
        (continuousView || Sections.front()->EndnoteSettings.Position == npEndOfDocument))
        paragraph = StoryLast(siMainText);
    // In the page view a note's text belongs to the section of its reference; the
    // note containers that say where that is come with the field list.

    if (TSection* section = SectionContaining(paragraph))
        return section;
    // A paragraph outside every section, such as one after the main text, falls to the final
    // section.
    return Sections.back().get();
}

TSection* TDoc::SectionAt(int32_t paragraph)
{
    return m_sectionChains.GoverningSection(*this, *SectionOfParagraph(paragraph));
}

TSection* TDoc::SectionBefore(const TSection& section)
{
    // Each step moves to an earlier first paragraph, so walks over it end.
    if (section.FirstParagraph <= 0)
        return nullptr;
    TSection* before = SectionOfParagraph(section.FirstParagraph - 1);
    // Same section or no earlier start gives null, so the first paragraph strictly decreases along
    // a walk.
    if (before == &section || before->FirstParagraph >= section.FirstParagraph)
        return nullptr;
    return before;
}

TSection* TDoc::SectionAfter(const TSection& section)
{
    UpdateSectionBounds();
    const auto byFirst = [](const TSection* a, const TSection* b) {
        return a->FirstParagraph < b->FirstParagraph;
    };
    // equal_range narrows the search to the sections that share this first paragraph, and the
    // exact pointer is looked for among them.
    const auto [from, to] =
        std::equal_range(SortedSections.begin(), SortedSections.end(), &section, byFirst);
    auto at = std::find(from, to, &section);
    if (at == to) // not where its first paragraph says: look everywhere
        at = std::find(SortedSections.begin(), SortedSections.end(), &section);
    if (at == SortedSections.end() || at + 1 == SortedSections.end())
        return nullptr;
    return *(at + 1);
}

TSection* TDoc::SectionOfPage(int32_t page)
{
    // Without laid-out pages every page is taken to be the first section's.
    if (Pages.empty())
        return Sections.front().get();
    // Out-of-range page numbers are clamped: with five pages, page 99 reads page 4 and -1 reads
    // page 0.
    const TPage* held = Pages[static_cast<size_t>(std::clamp(page, 0, PageCount() - 1))];
    return held->Section ? held->Section : Sections.front().get();
}

namespace {

// Calls `widen` with the page of every main-text box and the paragraph of its first line.
template <typename Widen>
void ForEachMainTextStart(const TBox& box, const TPage& page, Widen& widen)
{
    // Descent stops at the first main-text box whose first line belongs to a paragraph; that box's
    // children are not visited.
    if (box.AreaKind == siMainText && !box.Lines.empty() && box.Lines.front()->Paragraph) {
        widen(page, box.Lines.front()->Paragraph->ParagraphIndex);
        return;
    }
    for (const TBox* child : box.Children)
        ForEachMainTextStart(*child, page, widen);
}

} // namespace

void TDoc::UpdateSectionPageRanges(TSection* section)
{
    UpdateSectionBounds();
    for (const auto& held : Sections) {
        if (section && held.get() != section)
            continue;
        // Ranges start empty, with lowest above highest, so a section that begins no main-text box
        // on any page keeps an empty range.
        held->LowestPage = INT32_MAX;
        held->HighestPage = INT32_MIN;
    }
    // Each page is asked for the one section that holds its text, not every section
    // whether it does.
    auto widen = [this, section](const TPage& page, int32_t paragraph) {
        TSection* holder = section;
        if (!holder)
            holder = SectionContaining(paragraph);
        // With a given section, only paragraphs inside its bounds widen it. Example: boxes on
        // pages 2, 3 and 4 give 2 and 4.
        if (!holder || paragraph < holder->FirstParagraph || paragraph > holder->LastParagraph)
            return;
        holder->LowestPage = std::min(holder->LowestPage, page.PageIndex);
        holder->HighestPage = std::max(holder->HighestPage, page.PageIndex);
    };
    for (const TPage* page : Pages)
        ForEachMainTextStart(*page, *page, widen);
}

std::vector<TSection*> TDoc::SectionsOfRange(const TTextRange& range)
{
    std::vector<TSection*> result;
    std::unordered_set<const TSection*> listed; // a whole document's sections may come
    int32_t p = range.Start.Paragraph;
    // Each step jumps past the section's last paragraph. Example: the range 2–9 over sections 0–3,
    // 4–7 and 8–10 visits paragraphs 2, 4 and 8.
    while (p <= range.End.Paragraph) {
        TSection* section = SectionOfParagraph(p);
        if (listed.insert(section).second)
            result.push_back(section);
        // The fallback final section need not contain p, and without this break the loop would not
        // advance.
        if (section->LastParagraph < p)
            break; // a paragraph outside every section: the final section takes the rest
        p = section->LastParagraph + 1;
    }
    return result;
}

std::vector<TSection*> TDoc::SectionsOfFragment(const TCompoundFragment& set)
{
    std::vector<TSection*> result;
    // Each section appears once, in the order it is first seen across the fragment's ranges.
    std::unordered_set<const TSection*> listed;
    for (int32_t i = 0; i < set.Count(); ++i) {
        for (TSection* section : SectionsOfRange(set.Item(i))) {
            if (listed.insert(section).second)
                result.push_back(section);
        }
    }
    return result;
}

TPageParams TDoc::GetPageParams()
{
    return SectionAt(Caret.Paragraph)->PageParams;
}

TSectionFormat TDoc::GetSelectionSectionFormat()
{
    if (IsCaretOnly(*Selection))
        return SectionOfParagraph(Caret.Paragraph)->Format;

    TSectionFormat merged = SectionOfParagraph(Selection->Item(0).Start.Paragraph)->Format;
    const int32_t lastMain = StoryLast(siMainText);
    for (int32_t i = 0; i < Selection->Count(); ++i) {
        const TTextRange& range = Selection->Item(i);
        TSection* section = SectionOfParagraph(range.Start.Paragraph);
        MergeSectionFormat(merged, section->Format);
        // A range starting outside the main text merges only the section of its start.
        if (range.Start.Paragraph > lastMain)
            continue;
        // Consecutive sections up to the one holding the range's end are merged in turn, and a
        // step that does not move stops the walk.
        while (section->LastParagraph < range.End.Paragraph && section != Sections.back().get()) {
            TSection* next = SectionOfParagraph(section->LastParagraph + 1);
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
    const TSectionPass pass(*this);
    // Each section's columns are fitted to the page parameters of the section that governs its
    // first paragraph.
    for (const auto& section : Sections)
        FitColumnWidths(section->Format, SectionAt(section->FirstParagraph)->PageParams);
}

TSection* TDoc::SectionContaining(int32_t paragraph) const
{
    // Finds the last section starting at or before the paragraph. It relies on SortedSections
    // being current and does not update it.
    const auto after =
        std::upper_bound(SortedSections.begin(), SortedSections.end(), paragraph,
                         [](int32_t p, const TSection* s) { return p < s->FirstParagraph; });
    if (after == SortedSections.begin())
        return nullptr;
    TSection* section = *(after - 1);
    // Null also when the paragraph lies past that section's last paragraph.
    return paragraph <= section->LastParagraph ? section : nullptr;
}

TSection* TDoc::SectionOfBreak(int32_t paragraph) const
{
    // The break is the paragraph's last positional item: its tag names the section.
    const TMemory& stream = Par(paragraph)->Stream;
    for (const TStreamItem& item : TStreamTagsBefore(stream.Data(), stream.Size())) {
        if (item.Tag.Kind == tkSectionBreak)
            return SectionById(item.Tag.Value);
    }
    return nullptr;
}

bool SectionEndsInRange(const TSection& section, const TTextRange& range)
{
    // A range ending in a later paragraph covers the section's end; one ending in the last
    // paragraph does so only at its very end. Example: with a last paragraph of length 12, an end
    // offset of 12 counts and 11 does not. Without an owner the result is false.
    if (range.End.Paragraph != section.LastParagraph)
        return range.End.Paragraph > section.LastParagraph;
    const TDoc* doc = section.Owner;
    return doc && range.End.Offset == doc->Par(section.LastParagraph)->Length();
}
