#include "editing/InsDelOperation.h"
#include "editing/SelfShowingLinks.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Field.h"
#include "model/HeaderFooters.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "model/TableRow.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

uint8_t LastCode(const TPar& par)
{
    return par.Length() > 0 ? par.CodeAt(par.Length() - 1) : 0;
}

bool InTable(const TDoc& doc, int32_t paragraph)
{
    return paragraph >= 0 && paragraph < doc.ParCount() && doc.Par(paragraph)->IsTableParagraph();
}

TTextPosition At(int32_t paragraph, int32_t offset)
{
    TTextPosition position;
    MakePosition(paragraph, offset, position);
    return position;
}

// The page layout of the first section, kept when a deletion to the end of the text
// takes the first section's break away: the text left over keeps the first page's look.
struct TFirstSectionLayout
{
    bool Apply { false };
    TSectionFormat Format;
    TPageParams PageParams;
};

TFirstSectionLayout FirstSectionLayout(TDoc& doc, const TTextPosition& start, uint16_t flags)
{
    TFirstSectionLayout layout;
    if ((flags & dlKeepSections) || doc.Sections.size() < 2)
        return layout;
    doc.UpdateSectionBounds();
    const TSection& first = *doc.SortedSections.front();
    layout.Apply = first.LastParagraph >= start.Paragraph;
    layout.Format = first.Format;
    layout.PageParams = first.PageParams;
    return layout;
}

void ApplyFirstSectionLayout(TDoc& doc, const TFirstSectionLayout& layout)
{
    if (!layout.Apply)
        return;
    const TTextRange whole = doc.GetMainTextRange();
    const TSection& left = *doc.SectionOfParagraph(doc.StoryLast(siMainText));
    if (!(left.Format == layout.Format))
        doc.ChangeSectionFormat(whole, layout.Format);
    if (!(left.PageParams == layout.PageParams))
        doc.ChangePageSettings(layout.PageParams, whole);
}

// What one DeleteRange call gathers over its ranges.
struct TDeletion
{
    uint16_t Flags { 0 };
    bool Deleted { false };
    // Paragraphs of tables that a deletion ran into or out of: they need repair.
    std::vector<int32_t> DamagedTables;
};

class TDeleteCore
{
public:
    TDeleteCore(TDoc& doc, TDeletion& deletion) : m_doc(doc), m_deletion(deletion) {}

    void Run(TTextPosition start, TTextPosition end, uint16_t flags);

private:
    bool DeleteWholeCells(const TTextPosition& start, const TTextPosition& end, uint16_t flags);
    // Where the end goes when it stands after a paragraph's mark; false refuses the range.
    bool PlaceEndAfterMark(const TTextPosition& start, TTextPosition& end, uint16_t flags);
    bool CutsCellsApart(const TTextPosition& start, const TTextPosition& end);
    static bool StartsRow(const TTextPosition& start, const TTextRange& row);
    bool EndsAfterRowMark(const TTextPosition& end);
    void Remove(const TTextPosition& start, const TTextPosition& end, uint16_t flags);
    void JoinFormats(const TTextPosition& start, const TTextPosition& end, uint16_t flags);
    std::vector<TField*> NotesWhollyIn(const TTextRange& range);
    std::vector<TField*> MoveSectionContainers(const TTextPosition& start, const TTextPosition& end,
                                               uint16_t flags);
    void DeleteContainers(const std::vector<TField*>& containers);
    void AdjustSpacingAtSeam(const TTextPosition& start);
    bool CrossesTableBoundary(const TTextPosition& start, const TTextPosition& end);
    void NoteDamagedTable();
    bool KeepsFinalMark(const TTextPosition& start, const TTextPosition& end);

    TDoc& m_doc;
    TDeletion& m_deletion;
};

void TDeleteCore::Run(TTextPosition start, TTextPosition end, uint16_t flags)
{
    const int32_t story = m_doc.StoryOfParagraph(start.Paragraph);
    const int32_t storyLast = m_doc.StoryLast(story);
    if (storyLast < start.Paragraph)
        return;
    if (end.Paragraph > storyLast)
        end = At(storyLast, m_doc.Par(storyLast)->Length());
    // Text before a table cannot take in part of the table's first cell.
    if (!InTable(m_doc, start.Paragraph) && start.Offset > 0 && InTable(m_doc, end.Paragraph))
        return;
    if (m_doc.Flag(dfWholeCellsDeletion) && DeleteWholeCells(start, end, flags))
        return;
    if (!PlaceEndAfterMark(start, end, flags) || CutsCellsApart(start, end))
        return;
    if (ComparePositions(start, end) >= 0) {
        m_doc.GetCharFormatAt(start, m_doc.SeamStartFormat);
        m_doc.SeamEndFormat = m_doc.SeamStartFormat;
        return;
    }
    const bool crossesTable = CrossesTableBoundary(start, end);
    JoinFormats(start, end, flags);
    Remove(start, end, flags);
    if (crossesTable)
        NoteDamagedTable();
}

bool TDeleteCore::DeleteWholeCells(const TTextPosition& start, const TTextPosition& end,
                                   uint16_t flags)
{
    TTextRange startTable;
    TTextRange endTable;
    TTextRange startCell;
    TTextRange endCell;
    if (!m_doc.GetTableRange(start.Paragraph, startTable) ||
        !m_doc.GetTableRange(std::min(end.Paragraph, m_doc.ParCount() - 1), endTable) ||
        !RangesEqual(startTable, endTable) || !m_doc.GetCellRange(start.Paragraph, startCell) ||
        !m_doc.GetCellRange(end.Paragraph, endCell) ||
        ComparePositions(start, startCell.Start) != 0 || ComparePositions(end, endCell.End) != 0)
        return false;
    std::vector<TTextRange> cells;
    for (int32_t p = start.Paragraph; p <= end.Paragraph;) {
        TTextRange cell;
        m_doc.GetCellRange(p, cell);
        if (!m_doc.IsRowMarkPar(p))
            cells.push_back(cell);
        p = cell.End.Paragraph + 1;
    }
    // Emptying from the last cell keeps the positions of the earlier ones valid.
    TPushedFlags content(m_doc, { dfWholeCellsDeletion }, TPushedFlags::TValue::Off);
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        const TTextPosition contentEnd = At(cell->End.Paragraph, cell->End.Offset - 1);
        if (ComparePositions(cell->Start, contentEnd) < 0)
            Run(cell->Start, contentEnd, flags);
    }
    return true;
}

bool TDeleteCore::PlaceEndAfterMark(const TTextPosition& start, TTextPosition& end, uint16_t flags)
{
    const TPar& endPar = *m_doc.Par(end.Paragraph);
    if (end.Offset < endPar.Length() || (flags & dlKeepEndAfterMark) || endPar.Length() == 0)
        return true;
    const TTextPosition beforeMark = At(end.Paragraph, endPar.Length() - 1);
    if (LastCode(endPar) == ccCellEnd && !m_doc.Flag(dfDeleteLastCellParagraph)) {
        // A cell mark only goes with its whole row: a cell's own paragraph is not
        // deleted, and a deletion that reaches the mark stops before it.
        if (start.Paragraph == end.Paragraph && start.Offset == 0)
            return false;
        end = beforeMark;
        return true;
    }
    const int32_t story = m_doc.StoryOfParagraph(end.Paragraph);
    const int32_t storyFirst = m_doc.StoryFirst(story);
    const int32_t storyLast = m_doc.StoryLast(story);
    if (start.Offset > 0 && !endPar.IsTableParagraph() && InTable(m_doc, end.Paragraph + 1)) {
        end = beforeMark;
    } else if (end.Paragraph < storyLast) {
        end = At(end.Paragraph + 1, 0);
    } else if ((flags & dlFinalMark) && story == siMainText && start.Offset == 0 &&
               start.Paragraph > storyFirst && !KeepsFinalMark(start, end)) {
        end = At(end.Paragraph + 1, 0);
    } else {
        end = beforeMark;
    }
    return true;
}

bool TDeleteCore::CutsCellsApart(const TTextPosition& start, const TTextPosition& end)
{
    // Within one table a range either stays inside one cell or takes whole rows;
    // anything else would merge cells and leave rows with too few marks.
    TTextRange startTable;
    TTextRange endTable;
    const int32_t endParagraph = end.Offset == 0 ? end.Paragraph - 1 : end.Paragraph;
    if (m_doc.Flag(dfDeleteLastCellParagraph) || endParagraph < start.Paragraph)
        return false;
    const bool startInTable = m_doc.GetTableRange(start.Paragraph, startTable);
    const bool endInTable = m_doc.GetTableRange(endParagraph, endTable);
    if (!startInTable && !endInTable)
        return false;
    TTextRange row;
    if (startInTable && endInTable && RangesEqual(startTable, endTable)) {
        TTextRange cell;
        m_doc.GetCellRange(start.Paragraph, cell);
        if (endParagraph <= cell.End.Paragraph && ComparePositions(end, cell.End) < 0)
            return false;
        m_doc.GetRowRange(start.Paragraph, row);
        return !StartsRow(start, row) || !EndsAfterRowMark(end);
    }
    // Text around a table goes only with whole rows of it: a range that enters or
    // leaves a table inside a row would leave that row without its cells or its end.
    if (startInTable && (!m_doc.GetRowRange(start.Paragraph, row) || !StartsRow(start, row)))
        return true;
    return endInTable && !EndsAfterRowMark(end);
}

bool TDeleteCore::StartsRow(const TTextPosition& start, const TTextRange& row)
{
    return ComparePositions(start, row.Start) == 0;
}

bool TDeleteCore::EndsAfterRowMark(const TTextPosition& end)
{
    return end.Offset == 0 && m_doc.IsRowMarkPar(end.Paragraph - 1);
}

void TDeleteCore::JoinFormats(const TTextPosition& start, const TTextPosition& end, uint16_t flags)
{
    if ((flags & dlKeepEndFormat) || start.Paragraph == end.Paragraph || end.Offset == 0)
        return;
    const TPar& first = *m_doc.Par(start.Paragraph);
    const bool list = first.Format[TParAttr::List] != 0;
    if (start.Offset == 0 && !((flags & dlFormatFromListStart) && list))
        return;
    // The joined paragraph keeps the end paragraph's mark, so the mark takes the
    // first paragraph's look first.
    const int32_t endLength = m_doc.Par(end.Paragraph)->Length();
    TTextRange endRange;
    MakeRange(end.Paragraph, 0, end.Paragraph, endLength, endRange);
    const TParFormat format = first.Format;
    m_doc.FormatParagraphs(nullptr, &endRange, format);
    if (!list)
        return;
    TCharFormat markFormat;
    m_doc.GetCharFormatInPar(start.Paragraph, first.Length(), markFormat);
    TTextRange markRange;
    MakeRange(end.Paragraph, endLength - 1, end.Paragraph, endLength, markRange);
    m_doc.FormatFont(nullptr, &markRange, markFormat, 0);
}

std::vector<TField*> TDeleteCore::NotesWhollyIn(const TTextRange& range)
{
    std::vector<TField*> notes;
    TPooledFragment set(NewFragment());
    set->Item(0) = range;
    m_doc.CollectFieldsInFragment(*set, fkNoteReference, notes, -1);
    std::erase_if(notes, [&](const TField* note) {
        return !note->NoteContainer || ComparePositions(note->Range.Start, range.Start) < 0 ||
               ComparePositions(note->Range.End, range.End) > 0;
    });
    return notes;
}

void TDeleteCore::Remove(const TTextPosition& start, const TTextPosition& end, uint16_t flags)
{
    const int32_t story = m_doc.StoryOfParagraph(start.Paragraph);
    TTextRange range;
    range.Start = start;
    range.End = end;
    const bool mainText = story == siMainText;
    const std::vector<TSelfShowingLink> links = CollectSelfShowingLinks(m_doc, range);
    // The texts that go with the range: those of the notes whose references it holds and
    // the headers and footers of the sections whose breaks it holds. Their containers lie
    // in later stories and stay when the references and breaks go.
    std::vector<TField*> containers;
    if (!(flags & dlKeepNotesAndHeaders) && mainText) {
        for (TField* note : NotesWhollyIn(range))
            containers.push_back(note->NoteContainer);
    }
    std::vector<TField*> sectionContainers;
    if (mainText)
        sectionContainers = MoveSectionContainers(start, end, flags);
    if (!(flags & dlKeepNotesAndHeaders))
        containers.insert(containers.end(), sectionContainers.begin(), sectionContainers.end());
    const int32_t lastBefore = m_doc.StoryLast(story);
    const bool toStoryEnd =
        end.Paragraph > lastBefore ||
        (end.Paragraph == lastBefore && end.Offset >= m_doc.Par(lastBefore)->Length() - 1);
    const TFirstSectionLayout firstLayout =
        mainText && toStoryEnd ? FirstSectionLayout(m_doc, start, flags) : TFirstSectionLayout {};

    if (end.Paragraph < m_doc.ParCount())
        m_doc.SaveSeamFormats(range);
    else
        m_doc.GetCharFormatAt(start, m_doc.SeamStartFormat);
    // Fields cut by the range keep their markers, moved to the start; fields wholly
    // inside it go with the text.
    const bool liftMarkers = !m_doc.Flag(dfCallerLiftsMarkers);
    if (liftMarkers)
        m_doc.SaveFieldMarkersInRange(start, end, false);
    const int32_t parCount = m_doc.ParCount();
    auto step = TInsDelOperation::ForDeletion(m_doc, start, end, parCount,
                                              static_cast<uint8_t>(story), !(flags & dlNotOwned));
    step->Undo();
    m_doc.AddSubOperation(std::move(step));
    m_doc.ClearTableCache();
    m_deletion.Deleted = true;

    TTextPosition caret = start;
    const int32_t storyLast = m_doc.StoryLast(story);
    if (storyLast < start.Paragraph)
        caret = At(storyLast, std::max(0, m_doc.Par(storyLast)->Length() - 1));
    m_doc.Caret = caret;
    if (liftMarkers)
        m_doc.RestoreFieldMarkers(start, caret);
    TTextRange inserted;
    inserted.Start = start;
    inserted.End = start;
    m_doc.Selection->AdjustForReplace(range, inserted);
    m_doc.GetPostActions().Caret = caret;
    ApplyFirstSectionLayout(m_doc, firstLayout);
    const bool wholeParagraphs = start.Offset == 0 && end.Offset == 0;
    if ((flags & dlSmartSpacing) && storyLast >= start.Paragraph && !wholeParagraphs)
        AdjustSpacingAtSeam(start);
    DeleteContainers(containers);
    RetargetSelfShowingLinks(m_doc, links);
}

std::vector<TField*> TDeleteCore::MoveSectionContainers(const TTextPosition& start,
                                                        const TTextPosition& end, uint16_t flags)
{
    std::vector<TField*> vanishing;
    if (m_doc.Sections.size() < 2)
        return vanishing;
    m_doc.UpdateSectionBounds();
    TSection* first = m_doc.SectionOfParagraph(start.Paragraph);
    TSection* last = m_doc.SectionOfParagraph(std::min(end.Paragraph, m_doc.StoryLast(siMainText)));
    if (!first || !last || first == last)
        return vanishing;
    // The section after the range inherits the headers and footers it lacks from the
    // section whose break goes, as it did through "same as previous" before.
    if (!(flags & dlKeepSections)) {
        std::array<TField*, HeaderFooterSlotCount> firstSlots = first->HeadersFooters;
        std::array<TField*, HeaderFooterSlotCount> lastSlots = last->HeadersFooters;
        bool moved = false;
        for (int slot = 0; slot < HeaderFooterSlotCount; ++slot) {
            if (!firstSlots[slot] || lastSlots[slot])
                continue;
            lastSlots[slot] = firstSlots[slot];
            firstSlots[slot] = nullptr;
            moved = true;
        }
        if (moved) {
            m_doc.ChangeSectionHeaders(*last, lastSlots);
            m_doc.ChangeSectionHeaders(*first, firstSlots);
        }
    }
    for (TSection* section : m_doc.SortedSections) {
        // A section vanishes with its break; the final section has none.
        if (section == m_doc.Sections.back().get() || section->LastParagraph < start.Paragraph ||
            section->LastParagraph >= end.Paragraph)
            continue;
        for (TField* container : section->HeadersFooters) {
            if (container)
                vanishing.push_back(container);
        }
    }
    return vanishing;
}

void TDeleteCore::DeleteContainers(const std::vector<TField*>& containers)
{
    // The containers lie in later stories: deleting them leaves the positions here alone.
    // Their ranges are read now, after the paragraphs before them may have gone.
    if (containers.empty())
        return;
    const TTextPosition kept = m_doc.Caret;
    TPushedFlags lifting(m_doc, { dfCallerLiftsMarkers }, TPushedFlags::TValue::Off);
    for (auto container = containers.rbegin(); container != containers.rend(); ++container) {
        if (m_doc.FieldById((*container)->Id) != *container)
            continue;
        if ((*container)->Kind == fkHeaderFooter) {
            DeleteHeaderFooterContainer(m_doc, *container);
        } else {
            const TTextRange text = m_doc.GetFieldRange(*container);
            m_doc.DeleteRange(nullptr, text.Start, text.End,
                              static_cast<uint16_t>(dlKeepNotesAndHeaders | dlFinalMark));
        }
        m_doc.Caret = kept;
        m_doc.GetPostActions().Caret = kept;
    }
}

void TDeleteCore::AdjustSpacingAtSeam(const TTextPosition& start)
{
    // The words on either side of the cut meet with one space between them; the caret
    // follows the spaces taken away before it or put in.
    // A space put in continues the text at the cut, not what was last typed.
    m_doc.PrepareTypingFormat(start, TDoc::TForceTyping::Yes);
    TDoc::TSpacingResult spacing;
    m_doc.AdjustSpacingAt(start, spacing);
    TTextPosition caret = start;
    caret.Offset = std::max(0, caret.Offset - spacing.RemovedBefore + spacing.Inserted);
    m_doc.Caret = caret;
    m_doc.GetPostActions().Caret = caret;
}

bool TDeleteCore::CrossesTableBoundary(const TTextPosition& start, const TTextPosition& end)
{
    // The last paragraph that loses text: an end at offset 0 takes nothing of its own.
    const int32_t last = end.Offset == 0 ? end.Paragraph - 1 : end.Paragraph;
    TTextRange startTable = EmptyRange;
    TTextRange endTable = EmptyRange;
    const bool startInTable = m_doc.GetTableRange(start.Paragraph, startTable);
    const bool endInTable = last < m_doc.ParCount() && m_doc.GetTableRange(last, endTable);
    return startInTable != endInTable || !RangesEqual(startTable, endTable);
}

void TDeleteCore::NoteDamagedTable()
{
    // After the deletion the table lies at the caret, or ends just before it.
    const int32_t at = m_doc.Caret.Paragraph;
    if (InTable(m_doc, at))
        m_deletion.DamagedTables.push_back(at);
    else if (InTable(m_doc, at - 1))
        m_deletion.DamagedTables.push_back(at - 1);
}

bool TDeleteCore::KeepsFinalMark(const TTextPosition& start, const TTextPosition& end)
{
    // The final mark stays when the paragraphs left before the deletion would end a
    // table or a section without their own end.
    const bool afterTable =
        InTable(m_doc, start.Paragraph - 1) || (InTable(m_doc, start.Paragraph) && [&] {
            TTextRange table;
            m_doc.GetTableRange(start.Paragraph, table);
            return table.Start.Paragraph < start.Paragraph;
        }());
    if (!InTable(m_doc, end.Paragraph) && afterTable)
        return true;
    if (m_doc.Sections.size() < 2)
        return false;
    const TSection* section = m_doc.SectionOfParagraph(start.Paragraph);
    return section && section->FirstParagraph == start.Paragraph;
}

void ResetParagraphToStyle(TDoc& doc, int32_t paragraph)
{
    TTextRange range;
    MakeRange(paragraph, 0, paragraph, doc.Par(paragraph)->Length(), range);
    const int32_t style = doc.Par(paragraph)->Format[TParAttr::Style];
    if (doc.StoryOfParagraph(paragraph) != siMainText || style == 0)
        doc.ResetToStyle(nullptr, &range, 0);
    else
        doc.ApplyStyle(nullptr, &range, style, 0, nullptr, nullptr);
}

} // namespace

void TDoc::DeleteRange(TCompoundFragment* fragment, const TTextPosition& start,
                       const TTextPosition& end, uint16_t flags)
{
    TDeletion deletion;
    deletion.Flags = flags;
    {
        TPushedFlags deleting(*this, { dfDeleting });
        TDeleteCore core(*this, deletion);
        if (!fragment) {
            core.Run(start, end, flags);
        } else {
            TPooledFragment ranges(NewFragment());
            ranges->CopyRanges(*fragment);
            ranges->Normalize();
            for (int32_t i = ranges->Count() - 1; i >= 0; --i) {
                TTextRange range = ranges->Item(i);
                if (i < ranges->Count() - 1 && ComparePositions(range.End, Caret) > 0)
                    range.End = Caret;
                if (ComparePositions(range.Start, range.End) >= 0)
                    continue;
                uint16_t rangeFlags = flags;
                if (flags & dlSmartSpacingWholeWords)
                    rangeFlags = IsWholeWordsRange(range)
                                     ? static_cast<uint16_t>(rangeFlags | dlSmartSpacing)
                                     : static_cast<uint16_t>(rangeFlags & ~dlSmartSpacing);
                core.Run(range.Start, range.End, rangeFlags);
            }
        }
    }
    for (auto paragraph = deletion.DamagedTables.rbegin();
         paragraph != deletion.DamagedTables.rend(); ++paragraph) {
        FixUpTable(*paragraph);
    }
    if ((deletion.Deleted || Flag(dfResetCaretParagraph)) && !Flag(dfSmartSpacing)) {
        if (Flag(dfResetCaretParagraph))
            ResetParagraphToStyle(*this, Caret.Paragraph);
        GetPostActions().Selection->Clear();
    }
}
