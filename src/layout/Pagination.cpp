/*
 * Builds the document's pages one at a time until the main text and all carried notes are placed.
 * Paginate releases the pages from a given index on and then calls BuildPage in a loop. BuildPage
 * inherits the previous page's note fragments and numbers, takes the section of the next
 * paragraph, sets print or draft geometry and lays out headers and footers, then fills bands
 * through FillPageBand. After each page a progress snapshot is compared with the previous one, and
 * repeated stalls end the run. The edited header or footer has its paragraph layouts saved before
 * the run and restored after it.
 */
#include "layout/Pagination.h"

#include "foundation/MulDiv.h"
#include "foundation/ScopeGuard.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Flow.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "layout/ParagraphLayout.h"
#include "layout/ParagraphQueries.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A page that moves nothing forward is allowed this often in a row (a blank page
// before an odd- or even-page section); more means the document cannot be placed.
constexpr int32_t MaxStalledPages = 3;
// Caps the bands on one page in case FillPageBand keeps reporting that the next section continues
// on the same page.
constexpr int32_t MaxBandsPerPage = 256;

// What pagination has reached: the last main-text line with its extent, and the notes
// still to place. A page that leaves it unchanged made no progress.
struct TProgress
{
    const TLine* Line { nullptr };
    int32_t End { 0 };
    int32_t Footnotes { 0 };
    int32_t Endnotes { 0 };

    // Defaulted comparison: all four fields must match for a page to count as making no progress.
    bool operator==(const TProgress&) const = default;
};

// A number built from the fragment's first range and its item count, used only to compare progress
// between successive pages. A caret-only fragment gives 0.
int32_t FragmentKey(const TCompoundFragment& fragment)
{
    if (IsCaretOnly(fragment))
        return 0;
    const TTextPosition& start = fragment.Item(0).Start;
    return start.Paragraph * 4099 + start.Offset + fragment.Count();
}

TProgress ProgressOf(TDoc& doc)
{
    TProgress progress;
    const TLastMainText last = FindLastMainText(doc);
    if (last.Line) {
        progress.Line = last.Line;
        progress.End = last.Line->FirstPosition + last.Line->Count;
    }
    // Notes are read from the last page only, since each new page starts from the note fragments
    // of the page before.
    if (!doc.Pages.empty()) {
        progress.Footnotes = FragmentKey(*doc.Pages.back()->FootnoteFragment);
        progress.Endnotes = FragmentKey(*doc.Pages.back()->EndnoteFragment);
    }
    return progress;
}

// Note ranges that name paragraphs outside their story can never be placed.
void DropUnplaceableNotes(TDoc& doc, TCompoundFragment& fragment, int32_t story)
{
    const int32_t first = doc.StoryFirst(story);
    const int32_t last = doc.StoryLast(story);
    // Walks from the end so that Delete does not shift the items still to be checked. Empty ranges
    // are kept, and reversed ranges are removed as well.
    for (int32_t i = fragment.Count() - 1; i >= 0; --i) {
        const TTextRange& range = fragment.Item(i);
        if (IsEmptyRange(range))
            continue;
        if (range.Start.Paragraph < first || range.End.Paragraph > last ||
            range.Start.Paragraph > range.End.Paragraph)
            fragment.Delete(i);
    }
}

TPageParams ClampedParams(const TSection& section)
{
    // A copy, so the section's own PageParams are left unclamped.
    TPageParams params = section.PageParams;
    ClampPageParams(params);
    return params;
}

bool PageHoldsOnlyHeadersFooters(const TPage* page)
{
    // all_of is true for a page with no children, which is why BuildPage also checks that the list
    // is not empty.
    return std::all_of(page->Children.begin(), page->Children.end(), [page](const TBox* child) {
        return child == page->HeaderBox || child == page->FooterBox;
    });
}

void BuildPage(TDoc& doc)
{
    TPage* page = NewPage(&doc);
    // Set from the page count before the page is appended to Pages.
    page->PageIndex = doc.PageCount();
    if (!doc.Pages.empty()) {
        const TPage* previous = doc.Pages.back();
        // Notes that did not fit on the previous page, and the running note numbers, carry over to
        // this one.
        page->FootnoteFragment->Assign(*previous->FootnoteFragment);
        page->EndnoteFragment->Assign(*previous->EndnoteFragment);
        page->NextFootnoteNumber = previous->NextFootnoteNumber;
        page->NextEndnoteNumber = previous->NextEndnoteNumber;
    }
    DropUnplaceableNotes(doc, *page->FootnoteFragment, siFootnotes);
    DropUnplaceableNotes(doc, *page->EndnoteFragment, siEndnotes);
    doc.Pages.push_back(page);

    // The new page has no lines yet, so this finds the last text of the earlier pages and the
    // paragraph the new page starts with.
    const TLastMainText last = FindLastMainText(doc);
    page->Section = doc.SectionAt(last.NextParagraph);
    const TPageParams params = ClampedParams(*page->Section);

    int64_t started = 0;
    // View mode 0 takes the size from the section's page setup. The other views use a virtual page
    // whose width is the draft text area plus its left offset on both sides, and whose height is
    // DraftPageHeight, at least one DraftPageStep.
    if (doc.ViewMode == 0) {
        page->Rect = { 0, 0, params[TPageParams::ppWidth], params[TPageParams::ppHeight] };
        page->Insets.Top = params[TPageParams::ppTopMargin];
        page->Insets.Bottom = params[TPageParams::ppBottomMargin];
        if (!doc.Flag(dfNoHeaderFooterLayout))
            LayoutPageHeadersFooters(page, last.NextParagraph, params);
    } else {
        started = TickCount();
        int32_t left = 0;
        int32_t width = 0;
        doc.GetDraftTextArea(left, width);
        doc.DraftPageHeight = std::max(doc.DraftPageHeight, DraftPageStep);
        page->Rect = { 0, 0, ClampToInt32(2LL * left + width), doc.DraftPageHeight };
    }

    // The loop has an empty body: FillPageBand adds a band and returns true while a continuous
    // section break lets another band follow.
    for (int32_t band = 0; band < MaxBandsPerPage && FillPageBand(page); ++band) {
    }

    // In the draft views a page that took more than 25 ms makes the next virtual page one step
    // shorter, so 47520 becomes 31680, but never less than one step.
    if (doc.ViewMode != 0 && doc.DraftPageHeight > DraftPageStep && TickCount() - started > 25)
        doc.DraftPageHeight = std::max(DraftPageStep, doc.DraftPageHeight - DraftPageStep);

    if (!page->Children.empty() && PageHoldsOnlyHeadersFooters(page)) {
        // Nothing of the text belongs here (the blank page before an odd- or even-page
        // section): the page stays, empty.
        ClearChildBoxes(page);
        page->HeaderBox = page->FooterBox = nullptr;
        page->HeaderField = page->FooterField = nullptr;
    }
}

} // namespace

bool ParagraphFullyPlaced(const TPar& paragraph)
{
    // A paragraph that is not laid out, or that has no lines, counts as not placed. Otherwise its
    // last line must sit in a box and reach the paragraph's length.
    if (!(paragraph.Flags & TPar::pfLaidOut) || paragraph.Lines.empty())
        return false;
    const TLine& last = *paragraph.Lines.back();
    return last.Box && last.FirstPosition + last.Count >= paragraph.Length();
}

TLastMainText FindLastMainText(TDoc& doc)
{
    TLastMainText result;
    // Searches from the newest page back; the first page holding a main-text line with a paragraph
    // gives the result. The next page moves to the following paragraph only after a fully placed
    // section-break paragraph whose page carries no notes, capped at the last main-text paragraph.
    for (auto it = doc.Pages.rbegin(); it != doc.Pages.rend(); ++it) {
        TLine* line = LastLineInBoxTree(*it, AreaKindBit(siMainText));
        if (!line || !line->Paragraph)
            continue;
        result.Line = line;
        result.Page = *it;
        const TPar& par = *line->Paragraph;
        const int32_t p = par.ParagraphIndex;
        result.NextParagraph = p;
        const bool endsParagraph = line->FirstPosition + line->Count >= par.Length();
        if (endsParagraph && par.Length() > 0 && par.CodeAt(par.Length() - 1) == ccSectionBreak &&
            IsCaretOnly(*result.Page->FootnoteFragment) &&
            IsCaretOnly(*result.Page->EndnoteFragment))
            result.NextParagraph = std::min(p + 1, doc.StoryLast(siMainText));
        return result;
    }
    return result;
}

TSideMargins GetPageSideMargins(const TPageParams& params, int32_t pageIndex)
{
    TSideMargins margins { params[TPageParams::ppLeftMargin], params[TPageParams::ppRightMargin] };
    if (params.Flag(TPageParams::pfMirrorMargins) && (pageIndex & 1) != 0)
        std::swap(margins.Left, margins.Right);
    return margins;
}

bool TDoc::PaginationComplete()
{
    const int32_t last = StoryLast(siMainText);
    // An empty main story counts as complete. Otherwise the last paragraph must be fully placed
    // and the last page must carry no notes.
    if (last < 0)
        return true;
    if (!ParagraphFullyPlaced(*Par(last)))
        return false;
    if (Pages.empty())
        return true;
    const TPage* page = Pages.back();
    return IsCaretOnly(*page->FootnoteFragment) && IsCaretOnly(*page->EndnoteFragment);
}

void TDoc::ClearPages()
{
    while (!Pages.empty()) {
        TPage* page = Pages.back();
        Pages.pop_back();
        ReleaseBox(page);
    }
    // Clearing dfPaginated makes the next PaginateAll call run again.
    SetFlag(dfPaginated, false);
}

void TDoc::Paginate(int32_t from, int32_t limit)
{
    BeginSensitiveOperation(this);
    // The guard ends the sensitive operation on every path out of Paginate.
    TScopeGuard endSensitive([] { EndSensitiveOperation(); });
    // Every page asks which headers, footers and page setup its section inherits.
    const TSectionPass sectionPass(*this);

    // The header or footer being edited keeps its layout through pagination.
    TField* edited = Flag(dfKeepEditedHeaderFooter) ? nullptr : EditedHeaderFooter;
    // One saved layout per paragraph of the edited field's range, starting at firstSaved and
    // stopping at the document's last paragraph. They are restored in the same order by index
    // after pagination.
    std::vector<std::unique_ptr<TSavedParagraphLayout>> saved;
    const int32_t firstSaved = edited ? std::max(0, edited->Range.Start.Paragraph) : 0;
    if (edited) {
        for (int32_t p = firstSaved; p <= edited->Range.End.Paragraph && p < ParCount(); ++p) {
            saved.push_back(std::make_unique<TSavedParagraphLayout>());
            SaveParagraphLayout(*Par(p), *saved.back());
        }
        EditedHeaderFooter = nullptr;
    }

    // Pages at index from and above are released, so Paginate(0, ...) rebuilds every page.
    from = std::clamp(from, 0, PageCount());
    while (PageCount() > from) {
        TPage* page = Pages.back();
        Pages.pop_back();
        ReleaseBox(page);
    }
    SetFlag(dfPaginated, false);
    UpdateSectionBounds();

    int32_t stalled = 0;
    TProgress progress = ProgressOf(*this);
    for (;;) {
        if (PaginationComplete()) {
            SetFlag(dfPaginated, true);
            SetFlag(dfPaginationDone, false);
            break;
        }
        // The limit is a page count: with a limit of 10 the loop stops once 11 pages exist.
        // dfPaginated stays false, so a later call can continue.
        if (PageCount() > limit)
            break;
        BuildPage(*this);
        const TProgress now = ProgressOf(*this);
        // Three pages in a row with identical progress end the run, with the document marked as
        // paginated.
        stalled = now == progress ? stalled + 1 : 0;
        progress = now;
        if (stalled >= MaxStalledPages) {
            // A damaged document (notes that never fit, text that never places): give
            // up rather than add empty pages for ever.
            SetFlag(dfPaginated, true);
            break;
        }
    }

    if (edited) {
        const auto count = static_cast<int32_t>(saved.size());
        for (int32_t i = 0; i < count; ++i)
            RestoreParagraphLayout(*Par(firstSaved + i), *saved[static_cast<size_t>(i)]);
        EditedHeaderFooter = edited;
        // The restored streams show the edited page's field results again, so the
        // fields' ranges there no longer match the last page's: read them anew.
        if (count > 0)
            MarkFieldListParagraphs(firstSaved, firstSaved + count - 1);
        UpdateFieldList();
    }
    ArrangePages();
    // Only a finished or abandoned run records the page count. Statistics are flagged as pending
    // when pages were added beyond from.
    if (Flag(dfPaginated)) {
        PaginatedPageCount = PageCount();
        SetFlag(dfStatisticsPending, from < PageCount());
    }
}

void TDoc::PaginateAll()
{
    // Continues from the current page count, keeping the existing pages, with a limit that the
    // page count never exceeds.
    if (!Flag(dfPaginated))
        Paginate(PageCount(), INT32_MAX - 1);
}
