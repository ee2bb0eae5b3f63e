/*
 * Sets, orders, inverts and repaints the document's selection. SetSelection clamps the requested
 * ends into the text and moves Anchor when it falls outside them. It orders the ends through
 * OrderRangeEnds and then either replaces the selection with the one range or adds it before
 * BaseSelection. After that it adjusts the selection to tables, refreshes the current format and
 * repaints only what changed through RepaintChangedSelection and the RepaintRanges family. Unless
 * flags say otherwise, the old selection is copied first so the repaint can compare it with the
 * new one.
 */
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// Keeps a paragraph and offset inside the text, whatever a caller computed.
void ClampToText(const TDoc& doc, int32_t& paragraph, int32_t& offset)
{
    // The paragraph is clamped first because the offset's upper bound is that paragraph's
    // Length(), so the offset may reach the position after its last code.
    paragraph = std::clamp(paragraph, 0, doc.ParCount() - 1);
    offset = std::clamp(offset, 0, doc.Par(paragraph)->Length());
}

const TTextPosition& Earlier(const TTextPosition& a, const TTextPosition& b)
{
    // Ties return a, the first argument; Later below does the same.
    return ComparePositions(a, b) <= 0 ? a : b;
}

const TTextPosition& Later(const TTextPosition& a, const TTextPosition& b)
{
    return ComparePositions(a, b) >= 0 ? a : b;
}

// A paragraph of a table cell continues in the same cell unless it ends the cell or the
// row.
bool NextParagraphInSameCell(const TDoc& doc, int32_t paragraph)
{
    const TPar& par = *doc.Par(paragraph);
    // An empty paragraph has no mark to read, so it is treated as not continuing in its cell.
    if (par.Length() == 0)
        return false;
    const uint8_t mark = par.CodeAt(par.Length() - 1);
    // The caller in OrderRangeEnds asks only for a paragraph before the last, so paragraph + 1
    // exists there.
    return mark != ccCellEnd && mark != ccRowEnd && doc.Par(paragraph + 1)->IsTableParagraph();
}

// Whether the set covers the end mark of a table cell or row: repainting such a range
// changes the shading of whole cells.
bool CoversTableMarks(const TDoc& doc, const TCompoundFragment& set)
{
    for (int32_t i = 0; i < set.Count(); ++i) {
        const TTextRange& range = set.Item(i);
        const int32_t last = std::min(range.End.Paragraph, doc.ParCount() - 1);
        for (int32_t p = std::max(range.Start.Paragraph, 0); p <= last; ++p) {
            const TPar& par = *doc.Par(p);
            const int32_t markAt = par.Length() - 1;
            // Only a paragraph's last code can be a cell or row end, and it counts when its offset
            // lies in [from, to); e.g. with length 5 the mark is at 4, so a range ending at offset
            // 4 leaves it out and one ending at 5 takes it in.
            const int32_t from = p == range.Start.Paragraph ? range.Start.Offset : 0;
            const int32_t to = p == range.End.Paragraph ? range.End.Offset : par.Length();
            if (markAt < from || markAt >= to)
                continue;
            const uint8_t mark = par.CodeAt(markAt);
            if (mark == ccCellEnd || mark == ccRowEnd)
                return true;
        }
    }
    return false;
}

// Repaints what a change of the selection from old (nullptr: not kept) altered.
void RepaintChangedSelection(TDoc& doc, const TCompoundFragment* old)
{
    const TCompoundFragment& now = *doc.Selection;
    // With no old copy, because the flags skipped it, or with an old caret, everything now
    // selected is repainted.
    if (!old || IsCaretOnly(*old)) {
        doc.RepaintRanges(now);
        return;
    }
    if (old->Count() == 1 && now.Count() == 1) {
        // An object picked inside the selection: the view keeps showing the selection,
        // which a drag may still take along.
        if (doc.IsObjectRange(now.Item(0)) && old->IndexOfContainingRange(now.Item(0)) >= 0)
            return;
        // One range before and one after: only the parts that changed between the old range and
        // the new bounds are repainted.
        doc.RepaintSelectionChange(old->Item(0));
        return;
    }
    if (IsCaretOnly(now)) {
        // The selection collapsed to a caret, so only the old ranges need repainting.
        doc.RepaintRanges(*old);
        return;
    }
    // Several ranges on either side: one span from the earliest start to the latest end of both is
    // repainted.
    TTextRange oldBounds;
    TTextRange newBounds;
    FragmentBounds(*old, oldBounds);
    FragmentBounds(now, newBounds);
    doc.RepaintRange(
        { Earlier(oldBounds.Start, newBounds.Start), Later(oldBounds.End, newBounds.End) });
}

} // namespace

void TDoc::SetSelection(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                        int32_t endOffset, int32_t flags)
{
    if (!Flag(dfKeepLabelSelection))
        SetFlag(dfSelectionCoversLabels, false);
    // The lists of fields touching the selection describe the old one.
    SetFlag(dfSelectionFieldsValid, false);
    TPooledFragment old;
    // The copy of the old selection is skipped when either flag is set, which makes
    // RepaintChangedSelection repaint all of the new one.
    if ((flags & (ssNoRepaintOfOld | ssNoFormatRefresh)) == 0) {
        old.reset(NewFragment());
        old->Assign(*Selection);
    }
    ClampToText(*this, startParagraph, startOffset);
    ClampToText(*this, endParagraph, endOffset);

    TTextPosition start;
    TTextPosition end;
    MakePosition(startParagraph, startOffset, start);
    MakePosition(endParagraph, endOffset, end);
    // The anchor stays only when a selection exists and the anchor lies between start and end as
    // given; otherwise it moves to the requested start, taken before ordering, so a backward
    // selection anchors where it was asked to begin.
    if (!HasSelection() || ComparePositions(Anchor, start) < 0 || ComparePositions(Anchor, end) > 0)
        MakePosition(startParagraph, startOffset, Anchor);

    OrderRangeEnds(startParagraph, startOffset, endOffset, endParagraph);
    TTextRange range;
    MakeRange(startParagraph, startOffset, endParagraph, endOffset, range);
    // The hints place a start at a wrapped line's start on the lower line and an end
    // there on the upper one.
    range.Start.Line = INT32_MAX;
    range.End.Line = 0;
    // Adding keeps BaseSelection's ranges and puts the new range first; with ssNoRepaintOfOld set,
    // the add flag is ignored and the selection becomes just this range.
    if ((flags & ssAddRange) != 0 && (flags & ssNoRepaintOfOld) == 0) {
        Selection->Assign(*BaseSelection);
        Selection->Insert(0, range);
    } else {
        Selection->Item(0) = range;
        Selection->SetCount(1);
        BaseSelection->Clear();
    }
    Selection->Block = false;

    AdjustSelectionToTables();
    // A selection that ends up as only a caret is stored cleared, which HasSelection reads as no
    // selection.
    if (IsCaretOnly(*Selection))
        Selection->Clear();
    if ((flags & ssNoFormatRefresh) == 0)
        UpdateCurrentFormat();
    if (!Flag(dfNoPiecewiseSelectionRepaint))
        RepaintChangedSelection(*this, old.get());

    TMainFormServices* mainForm = GetMainForm();
    if (mainForm && (flags & ssNoInterfaceRefresh) == 0)
        mainForm->RequestUpdate();
    // The view is marked changed and typing popups are hidden whenever a main form exists, even
    // when ssNoInterfaceRefresh skipped the update request.
    if (mainForm) {
        mainForm->MarkViewChanged();
        mainForm->HideTypingPopups();
    }
    if (!Flag(dfKeepTypingAssist))
        ResetTypingAssist();
}

void TDoc::OrderRangeEnds(int32_t& startParagraph, int32_t& startOffset, int32_t& endOffset,
                          int32_t& endParagraph) const
{
    ClampToText(*this, startParagraph, startOffset);
    ClampToText(*this, endParagraph, endOffset);
    // Ends given backwards are swapped so the start is never after the end.
    if (endParagraph < startParagraph ||
        (endParagraph == startParagraph && endOffset < startOffset)) {
        std::swap(startParagraph, endParagraph);
        std::swap(startOffset, endOffset);
    }
    // A start past a paragraph's end mark selects from the next paragraph; in a table
    // only while that paragraph is in the same cell.
    if (startOffset == Par(startParagraph)->Length() && startParagraph < ParCount() - 1 &&
        (!Par(startParagraph)->IsTableParagraph() ||
         NextParagraphInSameCell(*this, startParagraph))) {
        ++startParagraph;
        startOffset = 0;
    }
    // An end before a paragraph's first position selects up to the previous end mark.
    if (endOffset == 0 && endParagraph > 0 && !Par(endParagraph)->IsTableParagraph()) {
        --endParagraph;
        endOffset = Par(endParagraph)->Length();
    }
    // The two moves can cross on a range that held only an end mark: start (3, Length of 3) moves
    // to (4,0) and end (4,0) moves back to (3, Length of 3), so the range collapses to (4,0).
    if (endParagraph < startParagraph ||
        (endParagraph == startParagraph && endOffset < startOffset)) {
        endParagraph = startParagraph;
        endOffset = startOffset;
    }
}

void TDoc::ClearSelection(int32_t flags)
{
    // Clears by setting an empty range at the document's start, passing the caller's flags on.
    if (HasSelection())
        SetSelection(0, 0, 0, 0, flags);
}

bool TDoc::SameSelection(const TCompoundFragment& a, const TCompoundFragment& b)
{
    // Both sides are normalized on copies, so the arguments stay untouched and sets that differ
    // only in what NormalizeSelection evens out compare equal.
    TPooledFragment first(NewFragment());
    TPooledFragment second(NewFragment());
    first->Assign(a);
    second->Assign(b);
    NormalizeSelection(*first);
    NormalizeSelection(*second);
    return first->Equals(*second);
}

void TDoc::AdjustAnchorToSelection()
{
    if (!HasSelection())
        return;
    // Ranges are searched from last to first; the first one containing the anchor decides, and an
    // anchor already on one of its ends stays.
    for (int32_t i = Selection->Count() - 1; i >= 0; --i) {
        const TTextRange& range = Selection->Item(i);
        if (!PositionInRangeInclusive(Anchor, range))
            continue;
        if (ComparePositions(Anchor, range.Start) == 0 || ComparePositions(Anchor, range.End) == 0)
            return;
        // The anchor moves to the nearer end, measured in offsets within one paragraph and in
        // paragraphs otherwise, with ties going to the start; e.g. in (2,0)-(2,10) an anchor at
        // offset 7 is 7 from the start and 3 from the end, so it moves to (2,10).
        const bool onePar = range.Start.Paragraph == range.End.Paragraph;
        const int32_t toStart =
            onePar ? Anchor.Offset - range.Start.Offset : Anchor.Paragraph - range.Start.Paragraph;
        const int32_t toEnd =
            onePar ? range.End.Offset - Anchor.Offset : range.End.Paragraph - Anchor.Paragraph;
        const TTextPosition& to = toEnd < toStart ? range.End : range.Start;
        MakePosition(to.Paragraph, to.Offset, Anchor);
        return;
    }
    // An anchor in no range moves to the start of the first range.
    const TTextPosition& first = Selection->Item(0).Start;
    MakePosition(first.Paragraph, first.Offset, Anchor);
}

void TDoc::SelectStory()
{
    const TTextRange story = GetStoryRange();
    const int32_t last = story.End.Paragraph;
    // A story whose end paragraph lies outside the document selects nothing.
    if (last < 0 || last >= ParCount())
        return;
    SetSelection(story.Start.Paragraph, 0, last, Par(last)->Length(), 0);
}

void TDoc::InvertSelection()
{
    InvertFragments(*Selection, GetStoryRange());
    if (IsCaretOnly(*Selection))
        Selection->Clear();
    UpdateCurrentFormat();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    Repaint();
}

void TDoc::InvertFragments(TCompoundFragment& set, const TTextRange& range) const
{
    TPooledFragment covered(NewFragment());
    covered->Assign(set);
    // Normalized so the loop below can take the gaps between consecutive covered ranges in order.
    covered->Normalize();
    // The gaps between the covered ranges, kept inside the range.
    const auto gap = [&](const TTextPosition& from, const TTextPosition& to) {
        TTextRange piece { Later(from, range.Start), Earlier(to, range.End) };
        TTextPosition& start = piece.Start;
        TTextPosition& end = piece.End;
        // A gap starting past a paragraph's end mark starts at the next paragraph, and one ending
        // at a paragraph's first position ends at the previous end mark, except in the range's own
        // last and first paragraphs respectively.
        if (start.Paragraph != range.End.Paragraph && start.Paragraph < ParCount() &&
            start.Offset == Par(start.Paragraph)->Length())
            MakePosition(start.Paragraph + 1, 0, start);
        if (end.Offset == 0 && end.Paragraph != range.Start.Paragraph && end.Paragraph > 0)
            MakePosition(end.Paragraph - 1, Par(end.Paragraph - 1)->Length(), end);
        // Gaps left reversed by those moves collapse to their start.
        if (ComparePositions(end, start) < 0)
            end = start;
        return piece;
    };
    set.Clear();
    TTextPosition from = range.Start;
    // A caret-only set covers nothing, so the whole range becomes one gap.
    if (!IsCaretOnly(*covered)) {
        for (int32_t i = 0; i < covered->Count(); ++i) {
            set.Insert(set.Count(), gap(from, covered->Item(i).Start));
            // Later keeps from from stepping back when a range ends before an earlier one did.
            from = Later(from, covered->Item(i).End);
        }
    }
    set.Insert(set.Count(), gap(from, range.End));
    // Drops the item at index 0, which precedes the inserted gaps, so only gaps remain.
    set.Delete(0);
    // Empty gaps are removed from the back while more than one item is left, so a fully covered
    // range still leaves one empty gap.
    for (int32_t i = set.Count() - 1; i >= 0 && set.Count() > 1; --i) {
        if (IsEmptyRange(set.Item(i)))
            set.Delete(i);
    }
}

void TDoc::CollapseSelectionToStart()
{
    // Without a selection the caret already stands where it belongs.
    if (!HasSelection())
        return;
    // Copied, not referenced, since the call below may change the selection it is read from.
    const TTextPosition start = Selection->Item(0).Start;
    SetCursorPos(start.Paragraph, start.Offset, INT32_MAX, scRemoveSelection);
    // After the caret: ending the selection on the way moves the anchor off.
    MakePosition(start.Paragraph, start.Offset, Anchor);
}

TPooledFragment TDoc::CopySelection() const
{
    TPooledFragment copy(NewFragment());
    // Without a selection the copy is an empty range at offset 0 of the caret's paragraph, not at
    // the caret's offset.
    if (HasSelection())
        copy->Assign(*Selection);
    else
        copy->SetRange(Caret.Paragraph, 0, Caret.Paragraph, 0);
    return copy;
}

void TDoc::RepaintRanges(const TCompoundFragment& set)
{
    if (IsCaretOnly(set))
        return;
    // A spotlight whose cut flag is set or whose focus range differs from FocusRange, or cached
    // tables with a cell or row end in the set, make the whole view repaint instead of just the
    // set.
    const bool spotlightMoved =
        IsSpotlightOn() && (Flag(dfSpotlightCut) || !RangesEqual(GetFocusRange(), FocusRange));
    if (spotlightMoved || (TableCacheHoldsTables() && CoversTableMarks(*this, set))) {
        Repaint();
        return;
    }
    Paint(nullptr, &set);
}

void TDoc::RepaintRange(const TTextRange& range)
{
    TPooledFragment set(NewFragment());
    set->Item(0) = range;
    RepaintRanges(*set);
}

void TDoc::RepaintSelectionChange(const TTextRange& range)
{
    TTextRange bounds;
    FragmentBounds(*Selection, bounds);
    TTextRange first;
    TTextRange second;
    // count tells how many of first and second hold a part to repaint; zero means the old range
    // and the new bounds give nothing to repaint.
    const int count = RangesSymmetricDifference(first, second, range, bounds);
    if (count == 0)
        return;
    TPooledFragment parts(NewFragment());
    parts->Item(0) = first;
    if (count == 2)
        parts->Insert(1, second);
    RepaintRanges(*parts);
}

void TDoc::ResetSearchOrigin()
{
    // NoParagraph in the start marks the origin unset; only the start paragraph is written.
    SearchOrigin->Item(0).Start.Paragraph = NoParagraph;
}

void TDoc::MarkSearchOrigin()
{
    TTextRange& origin = SearchOrigin->Item(0);
    // An origin already set is kept, so repeated calls keep the first caret position until
    // ResetSearchOrigin.
    if (origin.Start.Paragraph != NoParagraph)
        return;
    origin.Start = Caret;
    origin.End = Caret;
}
