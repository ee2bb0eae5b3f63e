/*
 * Drives the placement of a text range into a layout box paragraph by paragraph. Table paragraphs
 * go to table layout, and text paragraphs go through FlowTextParagraph to PlaceParagraphLines. A
 * TFlowState carries the box, the page, the remaining range, the gathered break flags and a stack
 * of placement marks. Each mark is tied to a page checkpoint, so a new text box or a
 * keep-with-next chain can be taken back. Marks are found from the top of the stack, restoring one
 * discards every later mark and checkpoint, and FlowIntoBox drops all marks before it returns.
 */
#include "layout/Flow.h"

#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "layout/TableLayout.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"

#include <algorithm>

namespace {

// A range counts as empty once its start has reached or passed its end, so a reversed range reads
// as empty too.
bool RangeIsEmpty(const TTextRange& range)
{
    return ComparePositions(range.Start, range.End) >= 0;
}

// Searches from the top of the stack, so the mark of the kind pushed last wins; returns -1 when
// there is none.
int32_t FindMark(const TFlowState& state, TPlacementMarkKind kind)
{
    for (auto i = static_cast<int32_t>(state.Marks.size()) - 1; i >= 0; --i) {
        if (state.Marks[static_cast<size_t>(i)].Kind == kind)
            return i;
    }
    return -1;
}

// Drops the marks from index on, the last first, with their page checkpoints.
void DropMarksFrom(TFlowState& state, int32_t index)
{
    // Popping from the back drops the checkpoints in reverse push order; an index at or beyond the
    // size drops nothing.
    while (static_cast<int32_t>(state.Marks.size()) > index) {
        DropCheckpoint(state.Page, state.Marks.back().Checkpoint);
        state.Marks.pop_back();
    }
}

// Reuses the box's last child when it is already a text box, so neighbouring paragraphs share one
// text box. Otherwise a pmTextBox mark is pushed before the new box is made, so the box can be
// taken back if nothing fits; created tells the caller which case happened.
TBox* TextBoxFor(TFlowState& state, bool& created)
{
    TBox* box = state.Box;
    created = false;
    if (!box->Children.empty() && box->Children.back()->Has(bfText))
        return box->Children.back();
    PushFlowMark(state, pmTextBox);
    TBox* text = NewBox(box, bkBox);
    text->Flags = bfText;
    text->AreaKind = box->AreaKind;
    // The new text box spans the parent's width and takes over its horizontal insets and its area
    // kind.
    text->Rect.Right = box->Width();
    text->Insets.Left = box->Insets.Left;
    text->Insets.Right = box->Insets.Right;
    box->Children.push_back(text);
    created = true;
    return text;
}

// The rest of the range's first paragraph.
TTextRange ParagraphRest(const TDoc& doc, const TTextRange& range)
{
    TTextRange rest = range;
    const int32_t p = range.Start.Paragraph;
    // Example: a range from 4:10 to 7:3 becomes 4:10 up to the length of paragraph 4; a range
    // inside one paragraph is returned unchanged.
    if (range.End.Paragraph != p) {
        rest.End = {};
        rest.End.Paragraph = p;
        rest.End.Offset = doc.Par(p)->Length();
    }
    return rest;
}

// After a paragraph's lines: a start at its end moves on to the next paragraph.
void AdvancePastParagraphEnd(const TDoc& doc, TTextRange& range, const TTextPosition& reached)
{
    range.Start = reached;
    const int32_t p = reached.Paragraph;
    // A start at or past its paragraph's length moves to offset 0 of the next paragraph only while
    // it is still before the range end; a start that has reached the end stays, so the range reads
    // as empty.
    if (p >= 0 && p < doc.ParCount() && reached.Offset >= doc.Par(p)->Length() &&
        ComparePositions(reached, range.End) < 0) {
        range.Start.Paragraph = p + 1;
        range.Start.Offset = 0;
    }
}

bool KeepChainComplete(const TFlowState& state, int32_t placedParagraph)
{
    // The chain is done once the range is used up or the paragraph just placed lies after the
    // chain's last paragraph.
    return RangeIsEmpty(state.Range) || placedParagraph > state.KeepChainLast;
}

} // namespace

void PushFlowMark(TFlowState& state, TPlacementMarkKind kind)
{
    // The checkpoint is pushed first and its address is stored with the current flags, so a later
    // restore can find it by pointer.
    PushPageCheckpoint(state.Page);
    state.Marks.push_back({ state.Page->Checkpoints.back().get(), kind, state.Flags });
}

void RestoreToFlowMark(TFlowState& state, TPlacementMarkKind kind)
{
    const int32_t index = FindMark(state, kind);
    if (index < 0)
        return;
    // Marks pushed after the found one are dropped with their checkpoints; the found mark itself
    // stays.
    DropMarksFrom(state, index + 1);
    // Checkpoints of the mark's own making sit below it; anything above is stale.
    TPageCheckpoint* checkpoint = state.Marks[static_cast<size_t>(index)].Checkpoint;
    while (!state.Page->Checkpoints.empty() && state.Page->Checkpoints.back().get() != checkpoint)
        DropLastCheckpoint(state.Page);
    // Restores the page without removing the checkpoint, so the mark can be restored again or
    // dropped later.
    RestoreLastCheckpoint(state.Page);
}

void DropFlowMark(TFlowState& state, TPlacementMarkKind kind)
{
    const int32_t index = FindMark(state, kind);
    if (index >= 0)
        DropMarksFrom(state, index);
}

bool HasFlowMark(const TFlowState& state, TPlacementMarkKind kind)
{
    return FindMark(state, kind) >= 0;
}

bool KeepsWithNext(TBox* box, int32_t paragraph)
{
    TDoc* doc = box->Document;
    // Boxes without a document and paragraphs out of range never keep with next. A table paragraph
    // with the attribute always keeps; a text paragraph keeps only when it holds no pagination
    // break codes.
    if (!doc || paragraph < 0 || paragraph >= doc->ParCount())
        return false;
    const TPar& par = *doc->Par(paragraph);
    if (par.Format[TParAttr::KeepWithNext] == 0)
        return false;
    if (par.IsTableParagraph())
        return true;
    return !HasPaginationBreakCodes(par.Codes.Data(), par.Length());
}

void StartKeepChain(TFlowState& state)
{
    const int32_t p = state.Range.Start.Paragraph;
    // A chain starts only at the beginning of a paragraph and only when none is active, so a
    // nested start is ignored.
    if (state.Range.Start.Offset != 0 || state.KeepChainLast >= 0)
        return;
    // Area kinds after siEndnotes take no chains.
    if (state.Box->AreaKind > siEndnotes || !KeepsWithNext(state.Box, p))
        return;
    // Recorded so that a chain which began at the page top, and so could fit on no page, is kept
    // as placed.
    state.KeepChainAtTop = BoxIsAtPageTop(state.Box);
    // Example: if paragraphs 5 to 7 keep with next, 8 does not, and the range reaches paragraph 9,
    // the loop stops with last = 7.
    int32_t last = p;
    // The chain is bounded by the range: what lies beyond is not placed here.
    while (last + 1 <= state.Range.End.Paragraph && last + 1 < state.Box->Document->ParCount() &&
           KeepsWithNext(state.Box, last + 1))
        ++last;
    state.KeepChainLast = last;
    state.KeepChainStart = state.Range.Start;
    // The mark is pushed only after the chain fields are set.
    PushFlowMark(state, pmKeepChain);
}

void DropKeepChain(TFlowState& state)
{
    // Keeps what the chain placed; clearing KeepChainLast lets a new chain start.
    DropFlowMark(state, pmKeepChain);
    state.KeepChainLast = -1;
}

void RestoreKeepChain(TFlowState& state)
{
    // Without a mark there is nothing to undo, but the chain is still cleared.
    if (!HasFlowMark(state, pmKeepChain)) {
        state.KeepChainLast = -1;
        return;
    }
    // The page is restored before the mark is dropped. The range start then rewinds to where the
    // chain began, so the chain's paragraphs are placed again in the next box.
    RestoreToFlowMark(state, pmKeepChain);
    DropKeepChain(state);
    state.Range.Start = state.KeepChainStart;
}

bool FlowTextParagraph(TFlowState& state)
{
    const TDoc& doc = *state.Box->Document;
    const int32_t p = state.Range.Start.Paragraph;
    // The chain starts before the text box is chosen, so its mark lies below any pmTextBox mark
    // and restoring it also undoes the text box.
    StartKeepChain(state);

    bool created = false;
    TBox* text = TextBoxFor(state, created);
    TTextRange rest = ParagraphRest(doc, state.Range);
    const uint8_t r = PlaceParagraphLines(text, rest);
    // Only the break bits of the line result go into the state; the placement bits are judged
    // here.
    state.Flags |= r & FlowBreakBits;

    if (r & frNothingPlaced) {
        // A text box made just for this paragraph is taken back, leaving the page as it was.
        if (created) {
            RestoreToFlowMark(state, pmTextBox);
            DropFlowMark(state, pmTextBox);
        }
        if (state.KeepChainLast >= 0) {
            // A chain that began at the page top could never fit, and a hard break
            // ends the page anyway: keep what is placed.
            if (state.KeepChainAtTop || (r & frPageBreak))
                DropKeepChain(state);
            else
                RestoreKeepChain(state);
        }
        return false;
    }
    if (created)
        DropFlowMark(state, pmTextBox);
    // PlaceParagraphLines advanced rest.Start to the first position not placed.
    AdvancePastParagraphEnd(doc, state.Range, rest.Start);
    if (state.KeepChainLast >= 0 && KeepChainComplete(state, p))
        DropKeepChain(state);

    // The paragraph was cut off at the box end. An open chain that did not start at the page top
    // is undone so that it moves as a whole; otherwise it is kept.
    if (r & frPartial) {
        if (state.KeepChainLast >= 0 && !state.KeepChainAtTop)
            RestoreKeepChain(state);
        else
            DropKeepChain(state);
        return false;
    }
    // The flow goes on to the next paragraph only while no page, column or section break has been
    // met.
    return (state.Flags & FlowBreakBits) == 0;
}

bool EmptyFinalParagraphPending(const TDoc& doc, const TTextRange& range)
{
    const int32_t p = range.Start.Paragraph;
    // Only a start at offset 0 of the main text's last paragraph, with the range collapsed onto
    // it, qualifies.
    if (p < 0 || p != doc.StoryLast(siMainText) || range.Start.Offset != 0 ||
        ComparePositions(range.Start, range.End) != 0)
        return false;
    const TPar& par = *doc.Par(p);
    // The paragraph must be empty, and its line must not stand in a box yet.
    return par.Length() == 0 && (par.Lines.empty() || !par.Lines.front()->Box);
}

uint8_t FlowIntoBox(TBox* box, TTextRange& range)
{
    TDoc* doc = box->Document;
    // A page box is its own page; any other box takes the page it belongs to.
    TPage* page = box->Kind == bkPage ? static_cast<TPage*>(box) : box->Page;
    if (!doc || !page)
        return frNothingPlaced;
    TFlowState state;
    state.Box = box;
    state.Page = page;
    state.Range = range;
    // Kept to tell afterwards whether the start moved.
    const TTextPosition initial = range.Start;

    // Every round places something or leaves the loop: the range start only advances.
    while (!RangeIsEmpty(state.Range) || EmptyFinalParagraphPending(*doc, state.Range)) {
        const int32_t p = state.Range.Start.Paragraph;
        if (p < 0 || p >= doc->ParCount())
            break;
        const TTextPosition before = state.Range.Start;
        // Table paragraphs go to table layout unless the box is itself a cell, where they are
        // flowed as text.
        const bool more = doc->Par(p)->IsTableParagraph() && !box->Has(bfCell)
                              ? LayoutTablePart(box, state)
                              : FlowTextParagraph(state);
        // The loop also stops when the start did not move forward, so a round that places nothing
        // cannot repeat.
        if (!more || ComparePositions(state.Range.Start, before) <= 0)
            break;
    }
    // Any open chain is kept as placed, and every remaining mark is dropped with its page
    // checkpoint.
    DropKeepChain(state);
    DropMarksFrom(state, 0);

    // The outcome is judged by where the range start ended: undoing a chain can take
    // back more than the last paragraph placed.
    uint8_t flags = state.Flags & FlowBreakBits;
    if (ComparePositions(state.Range.Start, initial) <= 0 && !RangeIsEmpty(state.Range))
        flags |= frNothingPlaced;
    else if (RangeIsEmpty(state.Range))
        flags |= frComplete;
    else
        flags |= frPartial;
    // A placed range ends empty, start on its end, whatever paragraph start the last
    // line reached.
    range.Start = flags & frComplete ? range.End : state.Range.Start;
    return flags;
}

void CollectLineNoteRanges(const TLine* line, TNoteKind kind, TCompoundFragment& fragment)
{
    const TPar* par = line->Paragraph;
    TDoc* doc = par ? par->Owner : nullptr;
    if (!doc)
        return;
    // The notes' ranges hold only while the field list is fresh, and a document just
    // read has never had it refreshed. Before the walk: a refresh may rewrite streams.
    doc->UpdateFieldList();
    // The walk is bounded by the stream size and by the line's own span, from its start offset
    // clamped at 0.
    const int32_t end = std::min(par->Stream.Size(), line->StreamOffset + line->StreamLength);
    const uint8_t wanted = kind == TNoteKind::Endnotes ? 1 : 0;
    for (const TStreamItem& item :
         TStreamItems(par->Stream.Data(), end, std::max(0, line->StreamOffset))) {
        // Only field-end tags count, so a reference belongs to the line on which it ends.
        if (!item.IsTag() || item.Tag.Kind != tkFieldEnd)
            continue;
        const TField* reference = doc->FieldById(item.Tag.Value);
        if (!reference || reference->Kind != fkNoteReference || !reference->NoteContainer)
            continue;
        const TField* note = reference->NoteContainer;
        // Endnote is compared with 1 for endnotes and with 0 for footnotes.
        if (note->Endnote != wanted)
            continue;
        const TTextRange& range = note->Range;
        // A fragment holding one empty range counts as empty and is filled in place instead of
        // appended to.
        const bool empty = fragment.Count() == 1 && IsEmptyRange(fragment.Item(0));
        if (empty) {
            fragment.Item(0) = range;
            continue;
        }
        TTextRange& last = fragment.Last();
        // Example: if the last range ends in paragraph 12, a note starting in paragraph 13, or
        // exactly at that end, extends it; a note starting in paragraph 15 is appended as a new
        // range.
        if (range.Start.Paragraph == last.End.Paragraph + 1 ||
            ComparePositions(range.Start, last.End) == 0)
            last.End = range.End;
        else
            fragment.Insert(fragment.Count(), range);
    }
}

bool LineForcesPageBreak(const TLine* line, const TBox* box)
{
    // Only a line holding a fitted object, in a main-text paragraph outside tables, forces a
    // break, and only when the box has no column or its column index is -1.
    if (!(line->Flags & lfFittedObject) || !line->Paragraph || !line->Paragraph->Owner)
        return false;
    const TPar& par = *line->Paragraph;
    if (par.IsTableParagraph() || par.Owner->StoryOfParagraph(par.ParagraphIndex) != siMainText)
        return false;
    const TBox* column = ColumnBoxOf(const_cast<TBox*>(box));
    return !column || column->ColumnIndex == -1;
}

bool BoxIsAtPageBottom(const TBox* textBox)
{
    // Walks up from the text box through area, column and band, and each must be its parent's last
    // child; the band may also be followed only by the page's footer box.
    const TBox* area = textBox->Parent;
    if (!area || area->Children.back() != textBox)
        return false;
    const TBox* column = area->Parent;
    if (!column || column->Children.back() != area)
        return false;
    const TBox* band = column->Parent;
    const TBox* page = band ? band->Parent : nullptr;
    if (!page || page->Kind != bkPage || !band->Has(bfBand))
        return false;
    const auto& children = page->Children;
    if (children.back() == band)
        return true;
    return children.size() >= 2 && children[children.size() - 2] == band &&
           children.back() == static_cast<const TPage*>(page)->FooterBox;
}
