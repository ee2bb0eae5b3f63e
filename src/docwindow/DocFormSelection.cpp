/*
 * Moves the caret without scrolling and builds three kinds of selection. Character or word
 * extension: ExtendSelectionTo normalizes the ends, widens each to its word with WordTowards,
 * merges them, and lets KeepPointerInsideWord cut into a word the pointer moves back through.
 * WordExtension carries the unit, the double-clicked word and the previous pointer between calls.
 * Block selection: SelectBlock keeps the Block anchor, end and ordered First/Last, then rebuilds a
 * compound selection with one range per line inside the column. List labels: SelectListParagraphs
 * gathers paragraphs from the current selection, a toggle or list mates, then writes one range per
 * paragraph.
 */
#include "docwindow/DocFormCore.h"
#include "foundation/Options.h"
#include "layout/Line.h"
#include "layout/LineZoom.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/ListSupport.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"

#include <algorithm>

namespace {

TTextPosition MinPosition(const TTextPosition& a, const TTextPosition& b)
{
    return ComparePositions(a, b) <= 0 ? a : b;
}

TTextPosition MaxPosition(const TTextPosition& a, const TTextPosition& b)
{
    return ComparePositions(a, b) >= 0 ? a : b;
}

bool IsParagraphOf(const TDoc& doc, int32_t paragraph)
{
    return paragraph >= 0 && paragraph < doc.ParCount();
}

// The index is not checked, so callers pass a paragraph of the document.
bool InTable(const TDoc& doc, int32_t paragraph)
{
    return doc.Par(paragraph)->IsTableParagraph();
}

// A position strictly between the range's ends.
bool StrictlyInside(const TTextPosition& position, const TTextRange& range)
{
    // A position equal to either end is not inside.
    return ComparePositions(range.Start, position) < 0 && ComparePositions(position, range.End) < 0;
}

// Word-wise extension works on ends that do not stand on a paragraph seam: the earlier
// end after its paragraph's mark moves on to the next paragraph's start, the later end
// at a paragraph's start moves back after the previous paragraph's mark. Table cells
// keep their seams.
void NormalizeExtensionEnds(const TDoc& doc, TTextPosition& a, TTextPosition& b)
{
    // For example, if paragraph 2 has length 10 and the earlier end is at offset 10, it moves to
    // paragraph 3, offset 0. A later end at paragraph 5, offset 0 moves back to paragraph 4 at
    // that paragraph's length. The second test uses the earlier end as already moved.
    const bool aFirst = ComparePositions(a, b) <= 0;
    TTextPosition& earlier = aFirst ? a : b;
    TTextPosition& later = aFirst ? b : a;
    const int32_t next = earlier.Paragraph + 1;
    if (earlier.Offset > doc.Par(earlier.Paragraph)->Length() - 1 &&
        later.Paragraph > earlier.Paragraph && next < doc.ParCount() &&
        !InTable(doc, earlier.Paragraph) && !InTable(doc, next))
        MakePosition(next, 0, earlier);
    const int32_t previous = later.Paragraph - 1;
    if (later.Offset == 0 && ComparePositions(later, earlier) > 0 && previous >= 0 &&
        !InTable(doc, later.Paragraph) && !InTable(doc, previous))
        MakePosition(previous, doc.Par(previous)->Length(), later);
}

// The paragraphs a selected range touches; a range that ends at a paragraph's start
// leaves that paragraph out.
void RangeParagraphs(const TTextRange& range, int32_t& first, int32_t& last)
{
    first = range.Start.Paragraph;
    last = range.End.Paragraph;
    // A range from paragraph 2 offset 4 to paragraph 5 offset 0 touches paragraphs 2 to 4.
    if (last > first && range.End.Offset == 0)
        --last;
}

} // namespace

void TDocFormCore::MoveCaretTo(TTextPosition position)
{
    const TPushedFlags noScroll(m_doc, { dfNoCaretScroll });
    m_doc.LocatePosition(position);
    m_doc.SetCursor(position, 0);
}

// --- Extending a selection --------------------------------------------------------------

void TDocFormCore::ExtendSelectionTo(TTextPosition position, TAddRange add)
{
    const TTextPosition anchor = m_doc.Anchor;
    // An end outside the document, at either the pointer or the anchor, leaves the selection as it
    // is.
    if (!IsParagraphOf(m_doc, position.Paragraph) || !IsParagraphOf(m_doc, anchor.Paragraph))
        return;
    int32_t flags = 0;
    if (add == TAddRange::Yes) {
        if (!m_doc.HasSelection())
            m_doc.SaveSelection();
        flags = TDoc::ssAddRange;
    }
    const bool wordUnit = WordExtension.Unit == suWords;
    // This is plain character extension: neither the whole-word option is set nor a double-click
    // word unit is active.
    if (!GetOptions().Edit.Has(TEditOptions::efSelWholeWords) && !wordUnit) {
        m_doc.SetSelection(anchor.Paragraph, anchor.Offset, position.Paragraph, position.Offset,
                           flags);
        // An empty result (the pointer back on the anchor) puts the caret on the anchor.
        MoveCaretTo(m_doc.HasSelection() ? position : anchor);
        return;
    }

    TTextPosition a = anchor;
    TTextPosition p = position;
    NormalizeExtensionEnds(m_doc, a, p);
    TTextRange anchorWord;
    // With a double-click unit, the anchor's word is the double-clicked word, so the merged range
    // always covers it whole.
    if (wordUnit)
        RangeFromPositionLength(WordExtension.DoubleClickWord, anchorWord);
    else
        anchorWord = WordTowards(a, p);
    const TTextRange pointerWord = WordTowards(p, a);
    TTextRange range { MinPosition(anchorWord.Start, pointerWord.Start),
                       MaxPosition(anchorWord.End, pointerWord.End) };
    if (!wordUnit) {
        // While both ends lie in the same word, the selection runs character by character between
        // them. Whole words begin only once the pointer leaves that word.
        if (RangesEqual(anchorWord, pointerWord))
            range = { MinPosition(a, p), MaxPosition(a, p) };
        else
            KeepPointerInsideWord(range, p, a, pointerWord);
    }
    // The pointer is stored only after KeepPointerInsideWord has compared against the previous
    // one.
    WordExtension.PreviousPointer = p;

    const TCompoundFragment& selection = *m_doc.Selection;
    // An unchanged single range is not set again; several ranges, or an added range, always are.
    if (selection.Count() > 1 || add == TAddRange::Yes || !RangesEqual(range, selection.Item(0)))
        m_doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                           range.End.Offset, flags);
    if (!m_doc.HasSelection())
        MoveCaretTo(anchor);
    else
        MoveCaretTo(ComparePositions(p, a) < 0 ? range.Start : range.End);
    // Writing the anchor back keeps the next extension measured from the same anchor.
    m_doc.Anchor = anchor;
}

TTextRange TDocFormCore::WordTowards(const TTextPosition& position, const TTextPosition& toward)
{
    TTextRange word;
    RangeFromPositionLength(m_doc.WordAt(position), word);
    // For example, a pointer at the start of a word spanning 10 to 15, moving toward offset 3,
    // gets the empty range 10 to 10. The word lies away from the direction, so it is not taken.
    // Equal positions keep the word.
    const int order = ComparePositions(toward, position);
    const bool startsAtOrAfter = ComparePositions(word.Start, position) >= 0;
    const bool endsAtOrBefore = ComparePositions(word.End, position) <= 0;
    if ((order < 0 && startsAtOrAfter) || (order > 0 && endsAtOrBefore))
        return { position, position };
    return word;
}

void TDocFormCore::KeepPointerInsideWord(TTextRange& range, const TTextPosition& pointer,
                                         const TTextPosition& anchor,
                                         const TTextRange& pointerWord) const
{
    const TTextPosition& previous = WordExtension.PreviousPointer;
    // This applies only while the pointer stays in its paragraph and the previous pointer lay
    // within the pointer's word.
    if (!m_doc.HasSelection() || IsEmptyRange(pointerWord) ||
        previous.Paragraph != pointer.Paragraph || !PositionInRangeInclusive(previous, pointerWord))
        return;
    const TCompoundFragment& selection = *m_doc.Selection;
    // The search runs from the newest range back to find the held range that holds the previous
    // pointer.
    int32_t i = selection.Count() - 1;
    while (i >= 0 && !PositionInRangeInclusive(previous, selection.Item(i)))
        --i;
    if (i < 0)
        return;
    const TTextRange& held = selection.Item(i);
    const int order = ComparePositions(pointer, previous);
    // Past the anchor, the end becomes the pointer itself when the pointer moved back, or stayed
    // on the held end. It also does so when the pointer moved forward from a held end strictly
    // inside the word. For example, with a held end at 12 in a word from 10 to 15, a move to 13
    // ends the range at 13, not 15.
    if (ComparePositions(pointer, anchor) > 0) {
        const bool backwards = order < 0;
        const bool stays = order == 0 && ComparePositions(held.End, previous) == 0;
        const bool cutInside = order > 0 && StrictlyInside(held.End, pointerWord);
        if (backwards || stays || cutInside)
            range.End = pointer;
        return;
    }
    // Before the anchor, the same tests run mirrored on the range's start.
    const bool backwards = order > 0;
    const bool stays = order == 0 && ComparePositions(held.Start, previous) == 0;
    const bool cutInside = order < 0 && StrictlyInside(held.Start, pointerWord);
    if (backwards || stays || cutInside)
        range.Start = pointer;
}

// --- Block selection ------------------------------------------------------------------------

bool TDocFormCore::BlockSameTableCell(int32_t paragraph)
{
    const int32_t anchor = Block.Anchor.Position.Paragraph;
    if (paragraph < 0 || paragraph >= m_doc.ParCount() || anchor < 0 || anchor >= m_doc.ParCount())
        return false;
    const bool inTable = InTable(m_doc, paragraph);
    if (inTable != InTable(m_doc, anchor))
        return false;
    // Outside tables every paragraph joins the block. In a table, only paragraphs whose cell
    // starts where the anchor's cell does join it.
    if (!inTable)
        return true;
    TTextRange cell;
    TTextRange anchorCell;
    return m_doc.GetCellRange(paragraph, cell) && m_doc.GetCellRange(anchor, anchorCell) &&
           cell.Start.Paragraph == anchorCell.Start.Paragraph;
}

void TDocFormCore::SelectBlock(const TBlockEnd& end)
{
    if (!IsParagraphOf(m_doc, end.Position.Paragraph) ||
        !IsParagraphOf(m_doc, Block.Anchor.Position.Paragraph))
        return;
    // The same end at the same X needs no rebuild.
    if (ComparePositions(end.Position, Block.End.Position) == 0 && end.X == Block.End.X)
        return;
    TPooledFragment repaint(NewFragment());
    // The repaint covers the old First..Last together with the new end, so lines dropped from the
    // block are redrawn too.
    repaint->Item(0) = { MinPosition(Block.First, end.Position),
                         MaxPosition(Block.Last, end.Position) };

    Block.End = end;
    const bool anchorFirst = ComparePositions(Block.Anchor.Position, end.Position) <= 0;
    Block.First = anchorFirst ? Block.Anchor.Position : end.Position;
    Block.Last = anchorFirst ? end.Position : Block.Anchor.Position;
    // Copying the block puts its lines without selected text back between the ranges.
    m_doc.BlankBlockLines.clear();

    TPooledFragment selection(NewFragment());
    for (int32_t p = Block.First.Paragraph; p <= Block.Last.Paragraph; ++p) {
        if (!BlockSameTableCell(p))
            continue;
        // Lines exist only after layout, so the paragraph is laid out before they are read.
        m_doc.EnsureParagraphLaidOut(p);
        const std::vector<TLine*>& lines = m_doc.Par(p)->Lines;
        const auto count = static_cast<int32_t>(lines.size());
        if (count == 0)
            continue;
        const int32_t first =
            p == Block.First.Paragraph ? std::clamp(Block.First.Line, 0, count - 1) : 0;
        const int32_t last =
            p == Block.Last.Paragraph ? std::clamp(Block.Last.Line, first, count - 1) : count - 1;
        if (p == Block.First.Paragraph)
            Block.FirstLineStart = lines[static_cast<size_t>(first)]->FirstPosition;
        if (p == Block.Last.Paragraph) {
            const TLine& line = *lines[static_cast<size_t>(last)];
            Block.LastLineEnd = line.FirstPosition + line.Count;
        }
        for (int32_t l = first; l <= last; ++l) {
            TLine& line = *lines[static_cast<size_t>(l)];
            const TLinePositionRange span = LinePositionRangeForX(line, Block.Anchor.X, end.X);
            if (span.From >= span.To) {
                // Count() - 1 still counts the fragment's initial item. So once that item is
                // dropped, the stored number equals the ranges collected before the blank line.
                // For example, a blank line after two ranges stores 2.
                m_doc.BlankBlockLines.push_back(selection->Count() - 1);
                continue;
            }
            TTextRange range;
            MakeRange(p, line.FirstPosition + span.From, p, line.FirstPosition + span.To, range);
            selection->Insert(selection->Count(), range);
        }
    }
    // With no line range collected, the initial item stays as the selection and Block stays unset.
    if (selection->Count() > 1) {
        selection->Delete(0);
        selection->Block = true;
    }
    // After the swap, the holder keeps the previous selection, so the new one replaces it whole.
    m_doc.Selection.swap(selection);
    m_doc.UpdateCurrentFormat();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    m_doc.RepaintRanges(*repaint);
}

// --- List labels ------------------------------------------------------------------------------

std::vector<int32_t> TDocFormCore::SelectedListParagraphs() const
{
    std::vector<int32_t> paragraphs;
    const TCompoundFragment& selection = *m_doc.Selection;
    for (int32_t i = 0; i < selection.Count(); ++i) {
        int32_t first = 0;
        int32_t last = 0;
        RangeParagraphs(selection.Item(i), first, last);
        first = std::max(first, 0);
        // The clamp keeps a selection that reaches past the document within its paragraphs.
        last = std::min(last, m_doc.ParCount() - 1);
        for (int32_t p = first; p <= last; ++p) {
            // Each paragraph is listed once, in the order the ranges first reach it.
            if (ListOfParagraph(m_doc, p) &&
                std::find(paragraphs.begin(), paragraphs.end(), p) == paragraphs.end())
                paragraphs.push_back(p);
        }
    }
    return paragraphs;
}

void TDocFormCore::CollectListMates(std::vector<int32_t>& paragraphs, int32_t paragraph,
                                    int32_t granularity) const
{
    const TAutoList* list = ListOfParagraph(m_doc, paragraph);
    if (!list)
        return;
    // Granularity 3, or a single-level list, takes every paragraph of the list. Granularity 2
    // takes only those on the clicked paragraph's level.
    const bool wholeList = granularity == 3 || list->SingleLevel;
    const int32_t level = ListLevelOfParagraph(*list, *m_doc.Par(paragraph));
    // While a header or footer is edited, only its story is searched; otherwise the main text is.
    const TTextRange story =
        m_doc.EditedHeaderFooter ? m_doc.GetStoryRange() : m_doc.GetMainTextRange();
    for (int32_t p = story.Start.Paragraph; p <= story.End.Paragraph; ++p) {
        if (ListOfParagraph(m_doc, p) != list)
            continue;
        if (!wholeList && ListLevelOfParagraph(*list, *m_doc.Par(p)) != level)
            continue;
        if (std::find(paragraphs.begin(), paragraphs.end(), p) == paragraphs.end())
            paragraphs.push_back(p);
    }
}

void TDocFormCore::SelectListParagraphs(TTextPosition position, int32_t granularity, int32_t toggle)
{
    if (!IsParagraphOf(m_doc, position.Paragraph))
        return;
    // Caret and selection changes would otherwise clear the label selection's mark.
    const TPushedFlags keepLabels(m_doc, { dfKeepLabelSelection });
    const bool toggling = toggle != NoParagraph;
    std::vector<int32_t> paragraphs;
    // An ordinary selection, or any selection when toggling, contributes its list paragraphs. A
    // label selection being clicked again without a toggle starts empty.
    if (m_doc.HasSelection() && (toggling || !m_doc.Flag(dfSelectionCoversLabels)))
        paragraphs = SelectedListParagraphs();
    MoveCaretTo(position);
    if (toggling) {
        // Toggling removes a listed paragraph, or adds a valid one and sorts the list back into
        // document order.
        const auto at = std::find(paragraphs.begin(), paragraphs.end(), toggle);
        if (at != paragraphs.end()) {
            paragraphs.erase(at);
        } else if (toggle >= 0 && toggle < m_doc.ParCount()) {
            paragraphs.push_back(toggle);
            std::sort(paragraphs.begin(), paragraphs.end());
        }
        MoveCaretTo(position);
    } else if (granularity == 2 || granularity == 3) {
        CollectListMates(paragraphs, position.Paragraph, granularity);
    } else if (m_doc.Flag(dfSelectionCoversLabels) || paragraphs.empty()) {
        if (std::find(paragraphs.begin(), paragraphs.end(), position.Paragraph) == paragraphs.end())
            paragraphs.push_back(position.Paragraph);
    }

    // Nothing to select clears both the selection and the label mark.
    if (paragraphs.empty()) {
        m_doc.ClearSelection(0);
        m_doc.SetFlag(dfSelectionCoversLabels, false);
    } else {
        // Up to the paragraph's last position: the label and text, not the mark.
        TCompoundFragment& selection = *m_doc.Selection;
        selection.SetCount(static_cast<int32_t>(paragraphs.size()));
        selection.Block = false;
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            const int32_t p = paragraphs[i];
            MakeRange(p, 0, p, m_doc.Par(p)->Length() - 1, selection.Item(static_cast<int32_t>(i)));
        }
        m_doc.SetFlag(dfSelectionCoversLabels, true);
    }
    m_doc.UpdateCurrentFormat();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    m_doc.Repaint();
}
