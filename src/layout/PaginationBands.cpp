/*
 * Fills each page with bands, horizontal strips of columns that each hold a footnote area, an
 * endnote area and the main text. FillPageBand takes a checkpoint and calls FillBand. FillBand
 * creates the band and its columns, places the carried footnotes and endnotes, and flows the main
 * text from after the last placed line, reacting to page and section breaks. When a continuous
 * section break ends a multi-column band, the band height is searched to balance the columns.
 * FinishBand then stretches the band and its columns and orders the note areas. Page checkpoints
 * are pushed, restored and dropped in pairs to undo failed attempts.
 */
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Flow.h"
#include "layout/Line.h"
#include "layout/NoteNumbers.h"
#include "layout/Page.h"
#include "layout/Pagination.h"
#include "layout/ParagraphQueries.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/TableCache.h"
#include "model/PushedFlags.h"

#include <algorithm>

namespace {

// Twips reserved at the top of an empty note area when notes first go into it, recorded in its top
// inset so they are reserved only once.
constexpr int32_t NoteSeparatorRoom = 270;
// Extra room granted under the last text area of each column once the band is filled.
constexpr int32_t ColumnExtraBottom = 48;

bool NotesPending(const TPage* page)
{
    return !IsCaretOnly(*page->FootnoteFragment) || !IsCaretOnly(*page->EndnoteFragment);
}

int32_t ColumnCountOf(const TDoc& doc, const TSection& section)
{
    if (doc.IsDraftView())
        return 1;
    // Counts of 0 or below give one column, and counts above MaxTextColumns are capped.
    return std::clamp(section.Format.ColumnCount, 1, MaxTextColumns);
}

TBox* LastBand(TPage* page)
{
    // Only children marked bfBand count; header and footer areas are skipped.
    for (auto it = page->Children.rbegin(); it != page->Children.rend(); ++it) {
        if ((*it)->Has(bfBand))
            return *it;
    }
    return nullptr;
}

TBox* NewBand(TPage* page, int32_t maxHeight)
{
    // A new band starts below the last band. The first band starts at the page's top inset or
    // below the header area, whichever is lower.
    int32_t top = page->Insets.Top;
    if (TBox* last = LastBand(page))
        top = last->Rect.Bottom;
    else if (page->HeaderBox)
        top = std::max(top, page->HeaderBox->Rect.Bottom);
    TBox* band = NewBox(page, bkBox);
    band->Flags = bfBand;
    band->Rect = { 0, top, page->Width(), top };
    band->MaxHeight = maxHeight;
    auto& children = page->Children;
    // The band is inserted before the footer area so that the footer stays the page's last child.
    if (!children.empty() && children.back() == page->FooterBox)
        children.insert(children.end() - 1, band);
    else
        children.push_back(band);
    return band;
}

TBox* NewColumn(TDoc& doc, TPage* page, TBox* band, const TSection& section, int32_t i,
                int32_t count)
{
    TBox* column = NewBox(band, bkBox);
    column->Flags = bfColumn;
    const int32_t pageWidth = band->Width();
    // Draft view uses a full-width column with the draft text area's left offset as both insets. A
    // single print column is full width, with the page's side margins as insets.
    if (doc.IsDraftView()) {
        int32_t left = 0;
        int32_t width = 0;
        doc.GetDraftTextArea(left, width);
        column->Rect = { 0, 0, pageWidth, 0 };
        column->Insets.Left = column->Insets.Right = left;
    } else {
        TPageParams params = page->Section->PageParams;
        ClampPageParams(params);
        const TSideMargins margins = GetPageSideMargins(params, page->PageIndex);
        if (count == 1) {
            column->Rect = { 0, 0, pageWidth, 0 };
            column->Insets.Left = margins.Left;
            column->Insets.Right = margins.Right;
        } else {
            // The columns tile the page: the gaps are split between neighbours.
            column->ColumnIndex = i;
            const TColumnInfo geometry = GetColumnGeometry(section.Format, params, i);
            const int32_t textLeft = margins.Left + geometry.Left;
            const int32_t left = i == 0 ? 0 : margins.Left + geometry.LeftBound;
            const int32_t right = i == count - 1 ? pageWidth : margins.Left + geometry.RightBound;
            // max keeps the width from going negative when the bounds cross.
            column->Rect = { left, 0, std::max(left, right), 0 };
            column->Insets.Left = std::max(0, textLeft - left);
            column->Insets.Right = std::max(0, column->Rect.Right - (textLeft + geometry.Width));
        }
    }
    band->Children.push_back(column);
    return column;
}

// The whole story as one range.
void SetWholeStory(TDoc& doc, TCompoundFragment& fragment, int32_t story)
{
    const int32_t first = doc.StoryFirst(story);
    const int32_t last = doc.StoryLast(story);
    // An empty story leaves the fragment as it was.
    if (last < first)
        return;
    fragment.SetRange(first, 0, last, doc.Par(last)->Length());
}

bool StoryHasText(const TDoc& doc, int32_t story)
{
    return doc.StoryCounts[static_cast<size_t>(story)] > 0;
}

// Adds the endnotes referenced in the section (and the directly preceding sections
// that keep theirs for later) to the page's endnote fragment.
void CollectSectionEndnotes(TDoc& doc, TPage* page, TSection& section)
{
    // A section with pfNoEndnotesHere gives none, unless it is the last section. Otherwise the
    // walk takes in the directly preceding sections that carry the flag, stopping if a section
    // does not start earlier.
    const bool lastSection = section.LastParagraph >= doc.StoryLast(siMainText);
    if (section.PageParams.Flag(TPageParams::pfNoEndnotesHere) && !lastSection)
        return;
    int32_t first = section.FirstParagraph;
    while (first > 0) {
        TSection* before = doc.SectionOfParagraph(first - 1);
        if (!before || before->FirstParagraph >= first ||
            !before->PageParams.Flag(TPageParams::pfNoEndnotesHere))
            break;
        first = before->FirstParagraph;
    }
    const int32_t last = std::min(section.LastParagraph, doc.StoryLast(siMainText));
    for (int32_t p = std::max(0, first); p <= last; ++p) {
        for (const TLine* line : doc.Par(p)->Lines) {
            if (line->EndnoteReference)
                CollectLineNoteRanges(line, TNoteKind::Endnotes, *page->EndnoteFragment);
        }
    }
}

// PageBreak and SectionBreak record what the main-text flow met, Stop ends the band's column loop,
// and Section is the section the band started in.
struct TBandState
{
    bool PageBreak { false };
    bool SectionBreak { false };
    bool Stop { false };
    TSection* Section { nullptr };
};

// The range of the main text still to place, after the last placed line.
TTextRange MainTextRest(TDoc& doc, const TLastMainText& last)
{
    TTextRange range;
    const int32_t lastMain = doc.StoryLast(siMainText);
    range.End.Paragraph = lastMain;
    range.End.Offset = doc.Par(lastMain)->Length();
    // When no main text has been placed yet, only the end of the range is set.
    if (!last.Line || !last.Line->Paragraph)
        return range;
    const TPar& par = *last.Line->Paragraph;
    range.Start.Paragraph = par.ParagraphIndex;
    range.Start.Offset = last.Line->FirstPosition + last.Line->Count;
    const bool paragraphDone = range.Start.Offset >= par.Length();
    if (par.IsTableParagraph()) {
        // A table goes on from its first paragraph: table layout finds the parts
        // already placed. Only a table whose end mark is placed is done.
        const int32_t p = par.ParagraphIndex;
        const auto table = doc.GetTableInfo(p);
        const int32_t tableLast = table ? table->Range.End.Paragraph : p;
        const bool tableDone = paragraphDone && p >= tableLast;
        if (!tableDone) {
            range.Start.Paragraph = table ? table->Range.Start.Paragraph : p;
            range.Start.Offset = 0;
            return range;
        }
    }
    // A finished paragraph makes the rest start at the next paragraph's beginning.
    if (paragraphDone) {
        range.Start.Paragraph += 1;
        range.Start.Offset = 0;
    }
    return range;
}

void FlowMainText(TDoc& doc, TPage* page, TBox* column, TBandState& band, bool& mainDone)
{
    const TLastMainText last = FindLastMainText(doc);
    TTextRange range = MainTextRest(doc, last);
    // Nothing is left when the range is empty, unless an empty final paragraph is still waiting to
    // be placed.
    if (ComparePositions(range.Start, range.End) >= 0 && !EmptyFinalParagraphPending(doc, range)) {
        mainDone = true;
        return;
    }
    PushPageCheckpoint(page);
    // A flow that places nothing is rolled back to the checkpoint, so the column is left as it was
    // before.
    const uint8_t r = FlowIntoBox(AreaBoxOf(column, siMainText), range);
    if (r & frNothingPlaced)
        RestoreLastCheckpoint(page);
    DropLastCheckpoint(page);

    const bool print = !doc.IsDraftView();
    if (r & frPageBreak) {
        band.PageBreak = true;
        if (!NotesPending(page))
            band.Stop = true;
    }
    // In print layout, ending a section with end-of-section endnotes places them in this column,
    // taking the section of the paragraph just before where this flow started.
    if (r & frSectionBreak) {
        band.SectionBreak = true;
        TSection* ended = doc.SectionOfParagraph(std::max(0, range.Start.Paragraph - 1));
        if (print && ended && ended->EndnoteSettings.Position == npEndOfSection) {
            CollectSectionEndnotes(doc, page, *ended);
            PlaceNotes(column, siEndnotes);
        }
        if (!NotesPending(page))
            band.Stop = true;
    }
    // Once the main text is complete, the draft views take the whole footnote and endnote stories.
    // In print layout, endnotes go at the document's end, or follow the band's section when they
    // are placed per section.
    if (r & frComplete) {
        mainDone = true;
        // The note stories follow the text in the draft views and, for endnotes at
        // the end of the document, in print layout.
        const int32_t position = doc.Sections.front()->EndnoteSettings.Position;
        if (!print && StoryHasText(doc, siFootnotes))
            SetWholeStory(doc, *page->FootnoteFragment, siFootnotes);
        if (StoryHasText(doc, siEndnotes)) {
            if (!print || position == npEndOfDocument) {
                SetWholeStory(doc, *page->EndnoteFragment, siEndnotes);
                if (print)
                    PlaceNotes(column, siEndnotes);
            } else if (position == npEndOfSection && band.Section) {
                CollectSectionEndnotes(doc, page, *band.Section);
                PlaceNotes(column, siEndnotes);
            }
        }
    }
    // The band stops when nothing was placed, or when the text is complete and no notes remain.
    if ((r & frNothingPlaced) || ((r & frComplete) && !NotesPending(page)))
        band.Stop = true;
}

// The section break that ends the last placed main text, or nullptr.
TSection* PendingSectionBreak(const TLastMainText& last)
{
    if (!last.Line || !last.Line->Paragraph)
        return nullptr;
    const TPar& par = *last.Line->Paragraph;
    // The section tag is read only when the last line reaches its paragraph's end.
    if (last.Line->FirstPosition + last.Line->Count < par.Length())
        return nullptr;
    return ParagraphSectionTag(par);
}

// The running note numbers of a page's band go on from the page of the last main text,
// or start again as the section's note settings ask.
void RestartNoteNumbers(TPage* page, const TLastMainText& last, bool sectionBreak,
                        const TSection& section)
{
    TDoc& doc = *page->Document;
    // On the first page the numbers start from the first section's settings.
    if (!last.Line) {
        const TSection& first = *doc.SectionOfParagraph(0);
        page->NextFootnoteNumber = first.FootnoteSettings.StartNumber;
        page->NextEndnoteNumber = first.EndnoteSettings.StartNumber;
        return;
    }
    // A band on a new page continues the numbers of the page that holds the last main text.
    if (last.Page && last.Page != page) {
        page->NextFootnoteNumber = last.Page->NextFootnoteNumber;
        page->NextEndnoteNumber = last.Page->NextEndnoteNumber;
    }
    if (doc.IsDraftView())
        return;
    // In the low byte of Restart, 1 restarts the numbers at a section break, and for footnotes 2
    // restarts them whenever the last main text lies on another page. The draft views never
    // restart.
    const int32_t footnoteRestart = section.FootnoteSettings.Restart & 0xFF;
    if ((footnoteRestart == 1 && sectionBreak) || (footnoteRestart == 2 && last.Page != page))
        page->NextFootnoteNumber = section.FootnoteSettings.StartNumber;
    if ((section.EndnoteSettings.Restart & 0xFF) == 1 && sectionBreak)
        page->NextEndnoteNumber = section.EndnoteSettings.StartNumber;
}

// One of the band's footnote areas holds a note whose reference lies in the section.
bool BandHoldsFootnoteOf(TDoc& doc, const TBox* band, const TSection& section)
{
    const TPar* seen = nullptr;
    for (const TLine* line : CollectBoxLines(band, AreaKindBit(siFootnotes))) {
        // Consecutive lines of the same note paragraph are checked once.
        if (!line->Paragraph || line->Paragraph == seen)
            continue;
        seen = line->Paragraph;
        const TField* reference = NoteReferenceOfParagraph(doc, seen->ParagraphIndex);
        if (!reference)
            continue;
        const int32_t p = reference->Range.Start.Paragraph;
        if (p >= section.FirstParagraph && p <= section.LastParagraph)
            return true;
    }
    return false;
}

bool FillBand(TPage* page, int32_t maxHeight)
{
    TDoc& doc = *page->Document;
    TBox* band = NewBand(page, maxHeight);
    TBandState state;
    bool mainDone = false;
    // The column count is known only after the first pass sets the band's section, so the loop
    // bound grows then. The draft views stop after one column.
    int32_t count = 1;
    for (int32_t i = 0; i < count; ++i) {
        const TLastMainText last = FindLastMainText(doc);
        TSection* pending = PendingSectionBreak(last);
        if (i == 0) {
            const int32_t p = last.Line ? last.NextParagraph : 0;
            state.Section = doc.SectionOfParagraph(p);
            count = ColumnCountOf(doc, *state.Section);
            RestartNoteNumbers(page, last, pending != nullptr, *state.Section);
        }
        TBox* column = NewColumn(doc, page, band, *state.Section, i, count);

        PlaceNotes(column, siFootnotes);
        const bool mainPlaced = ParagraphFullyPlaced(*doc.Par(doc.StoryLast(siMainText)));
        // Endnotes go in only when no footnotes remain to be placed and either the view is draft,
        // a section break is pending, or the main text's last paragraph is fully placed.
        if (IsCaretOnly(*page->FootnoteFragment) && (doc.IsDraftView() || pending || mainPlaced))
            PlaceNotes(column, siEndnotes);

        // When a pending odd- or even-page break lands on the wrong parity and no notes remain,
        // the band gets no text, which leaves a blank page.
        if (!doc.IsDraftView() && !NotesPending(page) && pending && i == 0) {
            const bool evenIndex = (page->PageIndex & 1) == 0;
            // Page index 0 is page 1: an even page has an odd index.
            if ((pending->Format.BreakKind == sbEvenPage && evenIndex) ||
                (pending->Format.BreakKind == sbOddPage && !evenIndex))
                break;
        }
        // While a section break is pending, the main text waits until all carried notes are
        // placed.
        if (!pending || !NotesPending(page))
            FlowMainText(doc, page, column, state, mainDone);
        if (state.Stop || state.PageBreak || doc.IsDraftView())
            break;
    }

    for (TBox* column : band->Children) {
        TBox* area = column->Children.empty() ? nullptr : column->Children.back();
        TBox* text = area && !area->Children.empty() ? area->Children.back() : nullptr;
        if (text && text->Has(bfText)) {
            int32_t granted = 0;
            FitHeight(area, text, ColumnExtraBottom, TForceFit::Yes, granted);
            column->ExtraBottom = granted;
        }
    }
    // Only a non-empty band that ended with a section break and has no notes pending can go on
    // with the next section on the same page.
    if (!state.SectionBreak || !state.Section || NotesPending(page) || BoxIsEmpty(band))
        return false;
    TLastMainText last = FindLastMainText(doc);
    TSection* ended = PendingSectionBreak(last);
    if (!ended || ended->Format.BreakKind != sbContinuous)
        return false;
    // Footnotes at the page bottom would stand between this band and the next section's
    // text: the page ends after the band instead.
    const bool endsPage = StoryHasText(doc, siFootnotes) &&
                          ended->FootnoteSettings.Position == npPageBottom &&
                          BandHoldsFootnoteOf(doc, band, *ended);
    // BandMark is 1 when footnotes of the ended section at the page bottom lie in this band, and
    // then the page ends after it.
    ended->BandMark = endsPage ? 1 : 0;
    return !endsPage;
}

// The section of the band's first main-text line; the final section for an empty band.
const TSection* BandSection(TDoc& doc, const TBox* band)
{
    const TLine* first = FirstLineInBoxTree(band, AreaKindBit(siMainText));
    if (!first || !first->Paragraph)
        return doc.Sections.back().get();
    return doc.SectionOfParagraph(first->Paragraph->ParagraphIndex);
}

void ArrangeColumnNotes(TBox* column, const TSection& section)
{
    auto& children = column->Children;
    TBox* footnotes = nullptr;
    TBox* endnotes = nullptr;
    for (TBox* child : children) {
        if (child->AreaKind == siFootnotes)
            footnotes = child;
        else if (child->AreaKind == siEndnotes)
            endnotes = child;
    }
    const bool atBottom = section.FootnoteSettings.Position == npPageBottom;
    // Both note areas are moved to the end of the column. At the page bottom the footnotes come
    // last; otherwise the endnotes do.
    std::erase_if(children, [&](TBox* child) { return child == footnotes || child == endnotes; });
    if (atBottom) {
        if (endnotes)
            children.push_back(endnotes);
        if (footnotes)
            children.push_back(footnotes);
    } else {
        if (footnotes)
            children.push_back(footnotes);
        if (endnotes)
            children.push_back(endnotes);
    }
    // A column holding only the footnotes stacks them against its bottom.
    if (atBottom && footnotes && children.size() == 1) {
        StackChildrenUp(column);
        return;
    }
    if (atBottom && footnotes && children.size() > 1) {
        // The footnotes sit at the column's bottom: the child above them takes the room.
        TBox* above = children[children.size() - 2];
        int64_t used = 0;
        for (const TBox* child : children)
            used += child->Height();
        // The child above the footnotes grows by the unused room: a 10000-high column using 6000
        // lets it grow by up to 4000, pushing the footnotes to the bottom.
        const int64_t room = column->Height() - column->Insets.Top - column->Insets.Bottom - used;
        if (room > 0) {
            int32_t granted = 0;
            FitHeight(column, above, ClampToInt32(room), TForceFit::Yes, granted);
        }
    }
    StackChildrenDown(column);
}

// With the white space hidden, a page ends with its text; print preview shows the
// paper as it is, and the last page keeps its paper to the bottom.
bool KeepsWhiteSpace(TDoc& doc)
{
    return !GetOptions().View.Has(TViewOptions::vfHideWhiteSpace) || doc.PrintPreview != 0 ||
           doc.PaginationComplete();
}

void FinishBand(TDoc& doc, TPage* page, TBox* band, bool continues)
{
    int32_t granted = 0;
    // A band after which the next section does not follow on the same page grows to the page
    // height in print layout when the white space is kept.
    if (!continues && !doc.IsDraftView() && KeepsWhiteSpace(doc))
        FitHeight(page, band, page->Height(), TForceFit::Yes, granted);
    // The band's current height caps it while the columns are stretched to match it, and the cap
    // is lifted afterwards.
    band->MaxHeight = band->Height();
    const TSection* section = page->Section;
    for (TBox* column : band->Children) {
        const int32_t missing = band->Height() - column->Height();
        if (missing > 0)
            FitHeight(band, column, missing, TForceFit::Yes, granted);
        if (!doc.IsDraftView() && section)
            ArrangeColumnNotes(column, *section);
        else
            StackChildrenDown(column);
        for (TBox* child : column->Children)
            StackChildrenDown(child);
    }
    band->MaxHeight = UnlimitedHeight;
    // The line between the columns reaches the lowest bottom of any column's last child, less that
    // column's extra bottom.
    if (band->Children.size() > 1 && BandSection(doc, band)->Format.LineBetween != 0) {
        int32_t height = 0;
        for (const TBox* column : band->Children) {
            if (!column->Children.empty())
                height =
                    std::max(height, column->Children.back()->Rect.Bottom - column->ExtraBottom);
        }
        band->LineBetweenHeight = height;
    }
}

} // namespace

uint8_t PlaceNotes(TBox* column, int32_t kind)
{
    TPage* page = column->Page;
    TDoc& doc = *column->Document;
    TCompoundFragment& fragment =
        kind == siFootnotes ? *page->FootnoteFragment : *page->EndnoteFragment;
    // An empty fragment reports frComplete without touching the column.
    if (IsCaretOnly(fragment))
        return frComplete;
    PushPageCheckpoint(page);
    TBox* area = AreaBoxOf(column, static_cast<uint8_t>(kind));
    uint8_t flags = 0;
    // An empty area first needs room for the separator. In the draft views this applies only when
    // the notes start at the story's first paragraph, and a column too full for the separator
    // places nothing.
    if (BoxIsEmpty(area) && area->Insets.Top < NoteSeparatorRoom &&
        (!doc.IsDraftView() || fragment.Item(0).Start.Paragraph == doc.StoryFirst(kind))) {
        int32_t granted = 0;
        if (FitHeight(column, area, NoteSeparatorRoom, TForceFit::No, granted))
            area->Insets.Top = NoteSeparatorRoom;
        else
            flags = frNothingPlaced;
    }
    if (flags == 0)
        flags = FlowNoteFragment(area, fragment);
    if (flags & frNothingPlaced)
        RestoreLastCheckpoint(page);
    DropLastCheckpoint(page);
    return flags;
}

bool FillPageBand(TPage* page)
{
    TDoc& doc = *page->Document;
    PushPageCheckpoint(page);
    bool continues = FillBand(page, UnlimitedHeight);
    TBox* band = LastBand(page);
    if (continues && band && !doc.IsDraftView() &&
        ColumnCountOf(doc, *BandSection(doc, band)) > 1) {
        // Balance the columns: the smallest height that still holds the section's text.
        int32_t high = band->Height();
        RestoreLastCheckpoint(page);
        {
            TPushedFlags balancing(doc, { dfBalancingColumns });
            int32_t low = 1;
            while (low < high) {
                const int32_t mid = static_cast<int32_t>((static_cast<int64_t>(high) + low) / 2);
                if (mid <= 0 || mid == high)
                    break;
                const bool fits = FillBand(page, mid);
                RestoreLastCheckpoint(page);
                if (fits)
                    high = mid;
                else
                    low = mid + 1;
            }
        }
        // The final fill at the balanced height is kept.
        continues = FillBand(page, high);
        band = LastBand(page);
    }
    // An empty band is undone, and the page ends.
    if (!band || BoxIsEmpty(band)) {
        RestoreLastCheckpoint(page);
        DropLastCheckpoint(page);
        return false;
    }
    FinishBand(doc, page, band, continues);
    DropLastCheckpoint(page);
    return continues;
}

void LayoutPageHeadersFooters(TPage* page, int32_t firstParagraph, const TPageParams& params)
{
    TDoc& doc = *page->Document;
    TSection* section = doc.SectionOfParagraph(firstParagraph);
    if (!section)
        return;
    const TPageParams& own = section->PageParams;
    // The section's first page: its first paragraph has not been placed yet.
    const bool firstPageOfSection =
        own.Flag(TPageParams::pfTitlePage) &&
        !ParagraphIsPlaced(*doc.Par(std::clamp(section->FirstParagraph, 0, doc.ParCount() - 1)));
    int header = hfHeader;
    int footer = hfFooter;
    if (firstPageOfSection) {
        header = hfFirstHeader;
        footer = hfFirstFooter;
    } else if (own.Flag(TPageParams::pfFacingPages) && (page->PageIndex & 1) != 0) {
        header = hfEvenHeader;
        footer = hfEvenFooter;
    }
    const int32_t height = params[TPageParams::ppHeight];
    // The distances are limited to half the page height.
    const int32_t headerDistance = std::clamp(params[TPageParams::ppHeaderDistance], 0, height / 2);
    const int32_t footerDistance = std::clamp(params[TPageParams::ppFooterDistance], 0, height / 2);
    const TSideMargins margins = GetPageSideMargins(params, page->PageIndex);

    for (const int slot : { header, footer }) {
        TField* field = doc.ResolveHeaderFooter(section, slot);
        if (!field)
            continue;
        TTextRange range = doc.GetFieldRange(field);
        {
            // The page's own numbers decide how tall the header or footer is.
            TPushedFlags notModifying(doc, { dfNotModifying });
            // The results are updated for this page under dfNotModifying, and the range is read
            // again afterwards because updating the results can change it.
            doc.UpdateFieldResultsForPage(field, page->PageIndex, range);
        }
        range = doc.GetFieldRange(field);
        TBox* area = NewBox(page, bkBox);
        area->Flags = bfArea;
        area->AreaKind = siHeadersFooters;
        area->Insets.Left = margins.Left;
        area->Insets.Right = margins.Right;
        area->Rect.Right = page->Width();
        // An area may grow to a third of the height between the two distances: 15840 with
        // distances of 720 gives 4800.
        area->MaxHeight = std::max(0, (height - headerDistance - footerDistance) / 3);
        page->Children.push_back(area);
        FlowIntoBox(area, range);
        const bool isHeader = slot == header;
        if (isHeader) {
            // The header is at least as tall as the space between its distance and the top margin,
            // and it is moved down by the header distance.
            area->Rect.Bottom =
                std::max(area->Rect.Bottom, params[TPageParams::ppTopMargin] - headerDistance);
            StackChildrenDown(area);
            area->Rect.Top += headerDistance;
            area->Rect.Bottom += headerDistance;
            page->HeaderField = field;
            page->HeaderBox = area;
            page->Insets.Top = headerDistance;
        } else {
            // The footer is at least as tall as the space between the bottom margin and its
            // distance, and it ends the footer distance above the page bottom.
            area->Rect.Bottom =
                std::max(area->Rect.Bottom, params[TPageParams::ppBottomMargin] - footerDistance);
            StackChildrenUp(area);
            const int32_t areaHeight = area->Height();
            area->Rect.Bottom = height - footerDistance;
            area->Rect.Top = area->Rect.Bottom - areaHeight;
            page->FooterField = field;
            page->FooterBox = area;
            page->Insets.Bottom = footerDistance;
        }
        // The same paragraphs serve every page and a line stands in one box only:
        // the area keeps its extent, painting lays the text out again.
        area->MaxHeight = area->Height();
        ClearChildBoxes(area);
    }
}
