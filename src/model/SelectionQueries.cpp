/*
 * Answers questions about the selection, the caret and given ranges. They cover whether these lie
 * in one table or whole cells, hold objects, note end marks, headings, control codes or whole
 * words, cut a field or table row, and which story they belong to. Most queries fall back to the
 * caret's paragraph when HasSelection is false and otherwise loop over every range of Selection.
 * The helpers clamp ranges to existing paragraphs and offsets, and scan the field table by id from
 * 1 to LastId for note containers.
 */
#include "foundation/CharClasses.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/ParagraphStream.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

bool IsObjectCode(uint8_t code)
{
    return code == ccPicture || code == ccOleObject;
}

bool IsNoteStory(int32_t story)
{
    return story == siFootnotes || story == siEndnotes;
}

// The offsets of a paragraph that a range covers, end exclusive.
struct TCoveredOffsets
{
    int32_t From { 0 };
    int32_t To { 0 };
};

// A paragraph wholly inside the range covers 0 to Length(); only the range's first and last
// paragraphs are cut by its offsets, e.g. range (2,3)-(4,1) gives paragraph 2 [3, Length), 3 [0,
// Length) and 4 [0, 1).
TCoveredOffsets CoveredOffsets(const TDoc& doc, const TTextRange& range, int32_t paragraph)
{
    const int32_t length = doc.Par(paragraph)->Length();
    TCoveredOffsets covered { 0, length };
    if (paragraph == range.Start.Paragraph)
        covered.From = std::clamp(range.Start.Offset, 0, length);
    if (paragraph == range.End.Paragraph)
        covered.To = std::clamp(range.End.Offset, 0, length);
    return covered;
}

// The paragraphs a range touches, kept inside the document.
struct TParagraphSpan
{
    int32_t First { 0 };
    // Last starts at -1 so a default span holds no paragraph.
    int32_t Last { -1 };
};

TParagraphSpan ParagraphsOf(const TDoc& doc, const TTextRange& range)
{
    // A range reaching past the last paragraph stops at ParCount() - 1 and one starting before 0
    // starts at 0; First above Last leaves loops over the span empty.
    return { std::max(range.Start.Paragraph, 0),
             std::min(range.End.Paragraph, doc.ParCount() - 1) };
}

bool ValidPosition(const TDoc& doc, const TTextPosition& position)
{
    // Offset must be below Length(), so the position after a paragraph's last code is not valid
    // here; a valid position names an existing code.
    return position.Paragraph >= 0 && position.Paragraph < doc.ParCount() && position.Offset >= 0 &&
           position.Offset < doc.Par(position.Paragraph)->Length();
}

// The end mark of a note's last paragraph: the position just before the container's
// end marker.
bool LastPositionOfField(const TDoc& doc, const TField& field, TTextPosition& position)
{
    // An empty container or one ending beyond the paragraphs has no last position.
    if (IsEmptyRange(field.Range) || field.Range.End.Paragraph >= doc.ParCount())
        return false;
    position = field.Range.End;
    return StepPositionBack(doc, position);
}

template <typename Visit>
void ForEachNoteContainer(const TDoc& doc, Visit visit)
{
    // Ids run upward and may be unused, in which case FieldById gives null; visit returning true
    // ends the scan.
    for (int32_t id = 1; id <= doc.FieldTable.LastId(); ++id) {
        const TField* field = doc.FieldById(id);
        if (field && field->Kind == fkNoteText && visit(*field))
            return;
    }
}

bool IsHeadingParagraph(const TDoc& doc, int32_t paragraph)
{
    // Without a style list, or for a paragraph outside the document, nothing is a heading.
    if (!doc.Styles || paragraph < 0 || paragraph >= doc.ParCount())
        return false;
    const TStyle* style = doc.Styles->Find(doc.Par(paragraph)->Format[TParAttr::Style]);
    return style && IsHeadingStyleType(*style);
}

} // namespace

bool TDoc::HasSelection() const
{
    // A null Selection counts as no selection.
    return Selection && !IsCaretOnly(*Selection);
}

bool TDoc::HasSingleSelection() const
{
    return Selection->Count() == 1 && !IsEmptyRange(Selection->Item(0));
}

bool TDoc::IsSingleRangeSelection()
{
    TPooledFragment copy(NewFragment());
    copy->Assign(*Selection);
    // The count is taken after NormalizeSelection on a copy, so the selection itself stays
    // unchanged.
    NormalizeSelection(*copy);
    return copy->Count() == 1;
}

bool TDoc::PositionInSelection(const TTextPosition& position) const
{
    return FragmentContainsPosition(position, *Selection);
}

bool TDoc::IsWithinOneTable()
{
    // The current paragraph format must mark a table; with only a caret that suffices, otherwise
    // the first range's start and the last range's end must give the same table range.
    if (CurrentParFormat[TParAttr::InTable] <= 0)
        return false;
    if (!HasSelection())
        return true;
    TTextRange first;
    TTextRange last;
    return GetTableRange(Selection->Item(0).Start.Paragraph, first) &&
           GetTableRange(Selection->Last().End.Paragraph, last) && RangesEqual(first, last);
}

bool TDoc::IsWholeCellsSelection(const TCompoundFragment& set)
{
    if (IsCaretOnly(set))
        return false;
    TTextRange firstTable;
    TTextRange lastTable;
    if (!GetTableRange(set.Item(0).Start.Paragraph, firstTable) ||
        !GetTableRange(set.Last().End.Paragraph, lastTable) || !RangesEqual(firstTable, lastTable))
        return false;
    // A range that starts and ends in one cell fails unless it ends exactly at that cell's end;
    // ranges over several cells, or outside any cell, pass.
    for (int32_t i = 0; i < set.Count(); ++i) {
        const TTextRange& range = set.Item(i);
        TTextRange startCell;
        TTextRange endCell;
        if (GetCellRange(range.Start.Paragraph, startCell) &&
            GetCellRange(range.End.Paragraph, endCell) &&
            startCell.Start.Paragraph == endCell.Start.Paragraph &&
            ComparePositions(range.End, endCell.End) != 0)
            return false;
    }
    return true;
}

bool TDoc::SelectionHasOnlyRowMarks()
{
    if (!HasSelection())
        return false;
    const int32_t first = GetSelectionStartPar();
    if (first < 0 || first >= ParCount() || !Par(first)->IsTableParagraph())
        return false;
    // The selection counts as only row marks when SplitAtRowMarks leaves nothing but a caret.
    return IsCaretOnly(*SplitAtRowMarks(*Selection));
}

bool TDoc::IsOnRowMarksOnly()
{
    if (HasSelection())
        return SelectionHasOnlyRowMarks();
    return IsRowMarkPar(Caret.Paragraph);
}

bool TDoc::RangeCutsTableRow(const TTextRange& range)
{
    TTextRange startCell;
    TTextRange endCell;
    const bool startInTable = GetCellRange(range.Start.Paragraph, startCell);
    const bool endInTable = GetCellRange(range.End.Paragraph, endCell);
    // A range kept within one cell and ending before that cell's end cuts no row.
    if (startInTable && endInTable && startCell.Start.Paragraph == endCell.Start.Paragraph &&
        ComparePositions(range.End, endCell.End) < 0)
        return false;
    TTextRange row;
    // Otherwise it cuts one when it starts after its row's start or ends before its row's end;
    // e.g. a range starting in a row's second cell cuts that row.
    if (startInTable && GetRowRange(range.Start.Paragraph, row) &&
        ComparePositions(range.Start, row.Start) > 0)
        return true;
    return endInTable && GetRowRange(range.End.Paragraph, row) &&
           ComparePositions(range.End, row.End) < 0;
}

bool TDoc::IsObjectRange(const TTextRange& range) const
{
    // An object range covers exactly one code in one paragraph, and that code is a picture or OLE
    // object.
    return range.Start.Paragraph == range.End.Paragraph &&
           range.End.Offset == range.Start.Offset + 1 && ValidPosition(*this, range.Start) &&
           IsObjectCode(Par(range.Start.Paragraph)->CodeAt(range.Start.Offset));
}

bool TDoc::IsObjectSelected() const
{
    return HasSingleSelection() && IsObjectRange(Selection->Item(0));
}

TDocObject* TDoc::GetObjectAt(const TTextPosition& position) const
{
    if (!ValidPosition(*this, position))
        return nullptr;
    const TPar& par = *Par(position.Paragraph);
    if (!IsObjectCode(par.CodeAt(position.Offset)))
        return nullptr;
    // The code only says an object sits here; which one comes from the picture or OLE tag at the
    // matching offset in the paragraph's stream, whose value is the object id.
    const auto tag = StreamTagAt(par.Stream, ParagraphStreamOffset(par, position.Offset));
    if (!tag || (tag->Kind != tkPicture && tag->Kind != tkOleObject))
        return nullptr;
    return ObjectById(tag->Value);
}

int32_t TDoc::CollectSelectionObjects(std::vector<TDocObject*>& list, TCompoundFragment& set,
                                      int32_t kinds)
{
    if (!HasSelection())
        return 0;
    const bool wasEmpty = IsCaretOnly(set);
    int32_t count = 0;
    for (int32_t i = 0; i < Selection->Count(); ++i) {
        const TTextRange& range = Selection->Item(i);
        const TParagraphSpan paragraphs = ParagraphsOf(*this, range);
        for (int32_t p = paragraphs.First; p <= paragraphs.Last; ++p) {
            const TPar& par = *Par(p);
            // The paragraph flags say which kinds of objects a paragraph holds at all.
            const bool maybe = ((kinds & coPictures) != 0 && (par.Flags & TPar::pfHasObject)) ||
                               ((kinds & coHorzRules) != 0 && (par.Flags & TPar::pfHasHorzRule));
            if (!maybe)
                continue;
            const TCoveredOffsets covered = CoveredOffsets(*this, range, p);
            for (int32_t offset = covered.From; offset < covered.To; ++offset) {
                TTextPosition position;
                MakePosition(p, offset, position);
                TDocObject* object = GetObjectAt(position);
                if (!object)
                    continue;
                // Horizontal rules are objects too; IsHorizontalRule decides which kind each found
                // object counts as.
                const int32_t kind = object->IsHorizontalRule() ? coHorzRules : coPictures;
                if ((kinds & kind) == 0)
                    continue;
                // ParagraphIndex of each collected object is set to the paragraph it was found in.
                object->ParagraphIndex = p;
                list.push_back(object);
                set.Insert(set.Count(), { position, { p, offset + 1 } });
                ++count;
            }
        }
    }
    // A set that was only a caret loses that first item once objects were added, so it holds just
    // the object ranges; a set with ranges keeps them ahead of the new ones.
    if (wasEmpty && count > 0)
        set.Delete(0);
    return count;
}

int32_t TDoc::GetSelectionStory() const
{
    if (!HasSelection())
        return StoryOfParagraph(Caret.Paragraph);
    const int32_t story = StoryOfParagraph(Selection->Item(0).Start.Paragraph);
    for (int32_t i = 1; i < Selection->Count(); ++i) {
        if (StoryOfParagraph(Selection->Item(i).Start.Paragraph) != story)
            return 255;
    }
    return story;
}

bool TDoc::IsInNotes() const
{
    // The caret counts even when a selection exists elsewhere; for ranges only each start
    // paragraph is checked.
    if (IsNoteStory(StoryOfParagraph(Caret.Paragraph)))
        return true;
    if (!HasSelection())
        return false;
    for (int32_t i = 0; i < Selection->Count(); ++i) {
        if (IsNoteStory(StoryOfParagraph(Selection->Item(i).Start.Paragraph)))
            return true;
    }
    return false;
}

bool TDoc::IsNoteEndMark(const TTextPosition& position) const
{
    // Only a position in a note story can be a note's end mark; each note container is then
    // checked until one's last position equals it.
    if (!IsNoteStory(StoryOfParagraph(position.Paragraph)))
        return false;
    bool found = false;
    ForEachNoteContainer(*this, [&](const TField& container) {
        TTextPosition last;
        found =
            LastPositionOfField(*this, container, last) && ComparePositions(last, position) == 0;
        return found;
    });
    return found;
}

bool TDoc::RangeHasNoteEndMark(const TTextRange& range) const
{
    // The note stories lie between the main text and the headers and footers.
    if (StoryOfParagraph(range.Start.Paragraph) > siEndnotes ||
        StoryOfParagraph(range.End.Paragraph) < siFootnotes)
        return false;
    bool found = false;
    // Any note container whose last position lies in the range makes the answer true.
    ForEachNoteContainer(*this, [&](const TField& container) {
        TTextPosition last;
        found = LastPositionOfField(*this, container, last) && PositionInRange(last, range);
        return found;
    });
    return found;
}

bool TDoc::SelectionHasNoteEndMark() const
{
    if (!HasSelection())
        return false;
    for (int32_t i = 0; i < Selection->Count(); ++i) {
        if (RangeHasNoteEndMark(Selection->Item(i)))
            return true;
    }
    return false;
}

void TDoc::CollectStoryFields(std::vector<TField*>& list, int32_t story) const
{
    list.clear();
    // The list stays empty for other stories and for a note story whose StoryCounts entry is zero.
    if (!IsNoteStory(story) || StoryCounts[static_cast<size_t>(story)] == 0)
        return;
    // Containers are indexed by the paragraph they start at, at offset 0 only; emplace keeps the
    // first id seen for a duplicate start.
    std::unordered_map<int32_t, TField*> byFirstParagraph;
    for (int32_t id = 1; id <= FieldTable.LastId(); ++id) {
        TField* field = FieldById(id);
        if (field && field->Kind == fkNoteText && field->Range.Start.Offset == 0)
            byFirstParagraph.emplace(field->Range.Start.Paragraph, field);
    }
    const int32_t last = StoryLast(story);
    for (int32_t p = StoryFirst(story); p <= last;) {
        const auto found = byFirstParagraph.find(p);
        // The walk stops at the first paragraph that starts no container, keeping the notes found
        // so far.
        if (found == byFirstParagraph.end())
            return;
        TField* container = found->second;
        list.push_back(container);
        // An end marker at the start of a paragraph leaves that paragraph to the next
        // note.
        const TTextPosition& end = container->Range.End;
        const int32_t endParagraph =
            end.Offset == 0 && end.Paragraph > p ? end.Paragraph - 1 : end.Paragraph;
        // max keeps p moving forward even for a container ending before p; e.g. one from paragraph
        // 10 ending at (13,0) gives endParagraph 12, so the next note is sought at 13.
        p = std::max(endParagraph, p) + 1;
    }
}

bool TDoc::FragmentHasHeading(const TCompoundFragment& set) const
{
    for (int32_t i = 0; i < set.Count(); ++i) {
        const TTextRange& range = set.Item(i);
        TParagraphSpan paragraphs = ParagraphsOf(*this, range);
        // Nothing of a paragraph whose first position the range ends before.
        if (range.End.Offset == 0 && paragraphs.Last == range.End.Paragraph &&
            paragraphs.Last > paragraphs.First)
            --paragraphs.Last;
        // E.g. range (4,2)-(6,0) checks only paragraphs 4 and 5.
        for (int32_t p = paragraphs.First; p <= paragraphs.Last; ++p) {
            if (IsHeadingParagraph(*this, p))
                return true;
        }
    }
    return false;
}

bool TDoc::SelectionHasHeading() const
{
    return HasSelection() ? FragmentHasHeading(*Selection)
                          : IsHeadingParagraph(*this, Caret.Paragraph);
}

bool TDoc::RangeCutsField(const TTextRange& range) const
{
    for (int32_t id = 1; id <= FieldTable.LastId(); ++id) {
        const TField* field = FieldById(id);
        // Missing ids, fields within one paragraph and fields that do not meet the range are
        // skipped.
        if (!field || field->Range.Start.Paragraph == field->Range.End.Paragraph ||
            !IntersectRanges(nullptr, range, field->Range))
            continue;
        // A field meeting the range counts as cut unless it starts in an earlier paragraph and
        // ends in a later one than the range.
        if (field->Range.Start.Paragraph >= range.Start.Paragraph ||
            field->Range.End.Paragraph <= range.End.Paragraph)
            return true;
    }
    return false;
}

bool TDoc::IsWholeWordsRange(const TTextRange& range) const
{
    // Empty or reversed ranges and ranges outside the paragraphs are not whole words.
    if (ComparePositions(range.Start, range.End) >= 0 || range.Start.Paragraph < 0 ||
        range.End.Paragraph >= ParCount())
        return false;
    // An end inside its paragraph must stand next to a separator on one side or the
    // other; the paragraph's start and its end need nothing.
    const auto atWordEdge = [&](const TTextPosition& end) {
        const TPar& par = *Par(end.Paragraph);
        if (end.Offset <= 0 || end.Offset >= par.Length())
            return true;
        return IsWordSeparator(par.CodeAt(end.Offset - 1)) ||
               IsWordSeparator(par.CodeAt(end.Offset));
    };
    // A range over exactly one object does not count as whole words.
    return atWordEdge(range.Start) && atWordEdge(range.End) && !IsObjectRange(range);
}

bool TDoc::IsWholeWordsSelection(const TCompoundFragment& set) const
{
    for (int32_t i = 0; i < set.Count(); ++i) {
        if (!IsWholeWordsRange(set.Item(i)))
            return false;
    }
    return true;
}

bool TDoc::RangeHasControlCodes(const TTextRange& range) const
{
    const TParagraphSpan paragraphs = ParagraphsOf(*this, range);
    for (int32_t p = paragraphs.First; p <= paragraphs.Last; ++p) {
        const TCoveredOffsets covered = CoveredOffsets(*this, range, p);
        const uint8_t* codes = Par(p)->Codes.Data();
        // Codes below 32 count as control codes; max keeps the end from falling before the start
        // when the clamped offsets cross.
        if (std::any_of(codes + covered.From, codes + std::max(covered.From, covered.To),
                        [](uint8_t code) { return code < 32; }))
            return true;
    }
    return false;
}

bool TDoc::HasLockedFragments() const
{
    // Locked fragments count only when present and not just a caret, with direct output off and no
    // print preview.
    return LockedFragments && !IsCaretOnly(*LockedFragments) && !Flag(dfDirectOutput) &&
           PrintPreview == 0;
}

bool TDoc::IsSelectionOffScreen()
{
    // Nothing selected is nowhere, not off screen.
    if (!HasSelection())
        return false;
    // Pagination is brought up to date first so visibility is judged on the current layout; one
    // visible range is enough to answer false.
    PaginateAll();
    for (int32_t i = 0; i < Selection->Count(); ++i) {
        if (IsRangeVisible(Selection->Item(i)))
            return false;
    }
    return true;
}

int32_t TDoc::GetSelectionStartPar() const
{
    return HasSelection() ? Selection->Item(0).Start.Paragraph : Caret.Paragraph;
}

void TDoc::SwapSelectionSlots()
{
    // The pointers trade places, so the locked fragments become the selection and back; the flag
    // records which slot is active, and a second call restores the start.
    std::swap(Selection, LockedFragments);
    std::swap(SelectionRegion, LockedFragmentRegion);
    SetFlag(dfLockedSlotActive, !Flag(dfLockedSlotActive));
}
