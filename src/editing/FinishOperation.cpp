#include "foundation/ScopeGuard.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"

#include <algorithm>

namespace {

// Pages past the last one in view that are laid out at once; the background
// pagination does the rest.
constexpr int32_t PagesPastView = 5;

// The first page that shows the header or footer container as its header or footer.
int32_t FirstPageShowing(const TDoc& doc, int32_t paragraph)
{
    for (const TPage* page : doc.Pages) {
        for (const TField* field : { page->HeaderField, page->FooterField }) {
            if (field && paragraph >= field->Range.Start.Paragraph &&
                paragraph <= field->Range.End.Paragraph)
                return page->PageIndex;
        }
    }
    return -1;
}

// The paragraph whose page the re-pagination must start from: a change may pull the
// keep-with-next chain before it along, and a table row is placed as a whole.
int32_t ParagraphToRepaginateFrom(TDoc& doc, int32_t p)
{
    const int32_t story = doc.StoryOfParagraph(p);
    while (p > 0 && doc.StoryOfParagraph(p - 1) == story &&
           doc.Par(p - 1)->Format[TParAttr::KeepWithNext] > 0)
        --p;
    TTextRange row;
    if (!doc.GetRowRange(p, row))
        return p;
    TTextRange before;
    if (row.Start.Paragraph > doc.StoryFirst(story) &&
        doc.GetRowRange(row.Start.Paragraph - 1, before))
        return before.End.Paragraph;
    const int32_t last = row.End.Paragraph;
    return doc.PageOfParagraph(last) >= 0 ? last : row.Start.Paragraph;
}

// The page of the first placed paragraph at or before p. A paragraph whose lines an
// edit dropped (a new paragraph, a split one) has no page of its own; the pages from
// the nearest placed paragraph before it no longer match the text either.
int32_t PageAtOrBefore(const TDoc& doc, int32_t p)
{
    const int32_t first = doc.StoryFirst(doc.StoryOfParagraph(p));
    for (; p >= first; --p) {
        const int32_t page = doc.PageOfParagraph(p);
        if (page >= 0)
            return page;
    }
    return -1;
}

bool CarriesNotes(const TPage& page)
{
    const auto holds = [](const TCompoundFragment* set) { return set && !IsCaretOnly(*set); };
    return holds(page.FootnoteFragment) || holds(page.EndnoteFragment);
}

bool InHeaderFooterStory(const TDoc& doc, int32_t paragraph)
{
    return doc.StoryOfParagraph(paragraph) == siHeadersFooters;
}

// A caret that cannot stay in a header or footer story: the first line of the main
// text or note areas of its page, else its own paragraph clamped.
void MoveCaretOutOfHeaderFooter(TDoc& doc)
{
    if (!InHeaderFooterStory(doc, doc.Caret.Paragraph) || doc.PageCount() == 0)
        return;
    const int32_t pageIndex = std::clamp(doc.Caret.Page, 0, doc.PageCount() - 1);
    const TAreaKinds kinds = static_cast<TAreaKinds>(
        AreaKindBit(siMainText) | AreaKindBit(siFootnotes) | AreaKindBit(siEndnotes));
    const TLine* line = FirstLineInBoxTree(doc.Pages[static_cast<size_t>(pageIndex)], kinds);
    if (line && line->Paragraph) {
        doc.Caret.Paragraph = line->Paragraph->ParagraphIndex;
        doc.Caret.Offset = line->FirstPosition;
        doc.Caret.Line = line->IndexInParagraph;
        return;
    }
    doc.Caret.Offset =
        std::clamp(doc.Caret.Offset, 0, std::max(0, doc.Par(doc.Caret.Paragraph)->Length() - 1));
}

void PlaceCaretAfterOperation(TDoc& doc, TPostActions& post)
{
    const bool postCaretInHeaderFooter = InHeaderFooterStory(doc, post.Caret.Paragraph);
    if (!doc.EditedHeaderFooter) {
        if (!postCaretInHeaderFooter) {
            doc.Caret = post.Caret;
            return;
        }
        MoveCaretOutOfHeaderFooter(doc);
        post.Selection->Clear();
        return;
    }
    const TTextRange range = doc.GetHeaderFooterRange();
    if (PositionInRangeInclusive(post.Caret, range)) {
        doc.Caret = post.Caret;
        return;
    }
    // An undo that puts back another container of the edited page (Same as Previous
    // undone) goes on editing there.
    if (doc.EditedPage >= 0 && doc.EditedPage < doc.PageCount()) {
        const TPage& page = *doc.Pages[static_cast<size_t>(doc.EditedPage)];
        for (TField* field : { page.HeaderField, page.FooterField }) {
            if (field && PositionInRangeInclusive(post.Caret, field->Range)) {
                doc.EditedHeaderFooter = field;
                doc.Caret = post.Caret;
                return;
            }
        }
    }
    // The operation left the header or footer: its editing ends.
    if (postCaretInHeaderFooter) {
        MoveCaretOutOfHeaderFooter(doc);
    } else {
        doc.Caret.Paragraph = post.Caret.Paragraph;
        doc.Caret.Offset = post.Caret.Offset;
    }
    post.Selection->Clear();
    if (doc.EditedPage >= 0 && doc.EditedPage < doc.PageCount())
        doc.Pages[static_cast<size_t>(doc.EditedPage)]->ClearEditedHeaderFooterBox();
    doc.EditedHeaderFooter = nullptr;
    doc.EditedPage = -1;
    doc.InvalidateSpellState();
    post.RepaintRange = EmptyRange;
}

// Scrolls so that the 50 x 50 pixel square whose lower right corner is the scroll
// point can be seen.
void ScrollToScrollPoint(TDoc& doc, const TPostActions& post)
{
    if (post.AnchorParagraph < 0 || post.AnchorParagraph >= doc.ParCount())
        return;
    const TPar& par = *doc.Par(post.AnchorParagraph);
    const TLine* line = nullptr;
    for (const TLine* candidate : par.Lines) {
        if (candidate->FirstPosition <= post.AnchorOffset)
            line = candidate;
    }
    if (!line || !line->Box)
        return;
    const int32_t x = line->Box->PixelRect.Left + doc.TwipsToPixelsHorz(post.AnchorX);
    const int32_t y = line->Box->PixelRect.Top + doc.TwipsToPixelsVert(post.AnchorY);
    TPixelPoint origin;
    doc.ComputeScrollForCaret(TPixelRect { x - 50, y - 50, x, y }, TDoc::svPlain, origin, true);
    doc.SetScrollPos(origin);
}

} // namespace

void TDoc::MarkChanged(int32_t paragraph)
{
    // Caches of what the text holds (tables, counts) compare this stamp.
    ++ChangeCounter;
    if (Flag(dfNotModifying))
        return;
    TPostActions& post = GetPostActions();
    if (paragraph == NoParagraph || paragraph < 0 || ParCount() == 0) {
        post.RelayoutFrom = 0;
        post.PageMark = 0;
        post.RepaintRange = EmptyRange;
        return;
    }
    const int32_t p = std::min(paragraph, ParCount() - 1);
    post.RelayoutFrom = post.RelayoutFrom == NoParagraph ? p : std::min(post.RelayoutFrom, p);

    const bool inHeaderFooter = InHeaderFooterStory(*this, p);
    int32_t page = inHeaderFooter ? FirstPageShowing(*this, p)
                                  : PageAtOrBefore(*this, ParagraphToRepaginateFrom(*this, p));
    if (page >= 0) {
        // The page before may end with a keep chain or a paragraph that the change
        // pulls over.
        if (page > 0)
            --page;
        if (post.PageMark == TPostActions::NoPage || post.PageMark > page) {
            while (page > 0 && CarriesNotes(*Pages[static_cast<size_t>(page - 1)]))
                --page;
            post.PageMark = page;
        }
    }
    post.RepaintRange = EmptyRange;
    if (!OpenOperations.empty()) {
        SetFlag(dfStatisticsPending, true);
        if (inHeaderFooter)
            SetFlag(dfHeaderFooterChanged, true);
    }
}

void TDoc::FinishOperation()
{
    TPostActions& post = *m_postActions;
    SetFlag(dfFinishingOperation, true);
    TScopeGuard finished([this] { SetFlag(dfFinishingOperation, false); });
    if (Flag(dfRenumberLists))
        RenumberLists();
    SetFlag(dfPaginationDone, true);
    SetFlag(dfDraftAreaValid, false);
    bool scroll = true;
    {
        TPushedFlags quiet(*this, { dfWindowFeedback }, TPushedFlags::TValue::Off);
        TPushedFlags steady(*this, { dfScrollWithoutPaint, dfKeepCaretShape, dfArrangingControls });

        if (post.HasPageMark()) {
            int32_t last = std::max(post.PageMark, LastVisiblePage());
            if (EditedHeaderFooter)
                last = std::max(last, EditedPage);
            const TTextPosition caret = Caret;
            TScopeGuard restoreCaret([this, caret] { Caret = caret; });
            Caret = post.Caret;
            TPushedFlags paginating(*this, { dfPaginatingForFinish });
            Paginate(post.PageMark, last + PagesPastView);
        }
        post.RelayoutFrom = NoParagraph;

        PlaceCaretAfterOperation(*this, post);
        if (!SameSelection(*Selection, *post.Selection))
            post.RepaintRange = EmptyRange;

        scroll = !Flag(dfNoCaretScroll);
        if (scroll && !IsCaretOnly(*post.Selection)) {
            TTextRange bounds;
            FragmentBounds(*post.Selection, bounds);
            if (IsRangeVisible(bounds)) {
                scroll = false;
            } else if (!Flag(dfKeepCaretOffScreen)) {
                Caret.Paragraph = post.Selection->Item(0).Start.Paragraph;
                Caret.Offset = post.Selection->Item(0).Start.Offset;
            }
        }

        RefreshHeaderFooterEdit();
        if (Caret.Paragraph >= 0 && Caret.Paragraph < ParCount() &&
            IsCellMergedAway(Caret.Paragraph)) {
            Caret.Paragraph = GetMergeOrigin(Caret.Paragraph);
            Caret.Offset = 0;
        }
        Caret.Paragraph = std::clamp(Caret.Paragraph, 0, ParCount() - 1);
        Caret.Offset = std::clamp(Caret.Offset, 0, std::max(0, Par(Caret.Paragraph)->Length() - 1));
        LocatePosition(Caret);

        Selection->CopyRanges(*post.Selection);
        Selection->Block = post.Selection->Block;
        if (!IsCaretOnly(*Selection)) {
            AdjustSelectionToTables();
            Anchor.Paragraph = Selection->Item(0).Start.Paragraph;
            Anchor.Offset = Selection->Item(0).Start.Offset;
        }
        UpdateCurrentFormat();
        if (DocForm && DocForm->HasFocus()) {
            DocForm->HideCaret();
            DocForm->DestroyCaret();
        }
        UpdateCaretShape();
        UpdateCaretCoordinates();

        const TPixelPoint originBefore = ScrollOrigin;
        if (Flag(dfScrollTwoLines)) {
            SetFlag(dfScrollTwoLines, false);
            ScrollCaretIntoView(svTwoLines);
        } else if (scroll) {
            if (post.AnchorX != NoAnchor)
                ScrollToScrollPoint(*this, post);
            else
                ScrollCaretIntoView(Flag(dfUndoneTypingRun) ? svHorzMargin : svPlain);
        }

        if (!Flag(dfSuppressViewUpdates) && DocForm) {
            const bool partial = !RangesEqual(post.RepaintRange, EmptyRange) &&
                                 originBefore.X == ScrollOrigin.X &&
                                 originBefore.Y == ScrollOrigin.Y &&
                                 (!IsSpotlightOn() || RangesEqual(GetFocusRange(), FocusRange));
            if (partial) {
                TPooledFragment set(NewFragment());
                set->SetRange(post.RepaintRange.Start.Paragraph, post.RepaintRange.Start.Offset,
                              post.RepaintRange.End.Paragraph, post.RepaintRange.End.Offset);
                Paint(nullptr, set.get());
            } else {
                Paint(nullptr, nullptr);
            }
        }

        post.Reset();
    }
    // The text changed: the background spell check starts over, and the word being typed
    // is forgotten before the caret is placed (the typing goes on to track it anew).
    InvalidateSpellState();
    if (scroll) {
        SetCursor(Caret, 0);
    } else {
        TPushedFlags noScroll(*this, { dfNoCaretScroll });
        SetCursor(Caret, 0);
    }
    SetFlag(dfSpotlightRepaint, false);
    SetFlag(dfTypingFormatSet, false);
    if (TMainFormServices* mainForm = GetMainForm()) {
        mainForm->RequestUpdate();
        mainForm->RequestDeferredRepaint();
    }
    SetFlag(dfKeepCaretOffScreen, false);
}
