#include "editing/InsertMemoryFormat.h"
#include "editing/Operation.h"
#include "editing/OwnedOperation.h"
#include "foundation/Memory.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/EditingHelpers.h"
#include "model/EngineUtils.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/SectionSettings.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

uint8_t LastCode(const TDoc& doc, int32_t paragraph)
{
    const TPar& par = *doc.Par(paragraph);
    return par.Length() > 0 ? par.CodeAt(par.Length() - 1) : 0;
}

bool InMainText(const TDoc& doc, int32_t paragraph)
{
    return paragraph >= 0 && paragraph <= doc.StoryLast(siMainText);
}

// --- Offered scopes ---------------------------------------------------------------------

bool IsWholeMainText(const TDoc& doc, const TTextRange& range)
{
    const int32_t last = doc.StoryLast(siMainText);
    // A selection of the whole text may or may not take in the final mark.
    return range.Start.Paragraph == 0 && range.Start.Offset == 0 && range.End.Paragraph == last &&
           range.End.Offset >= doc.Par(last)->Length() - 1;
}

void AddTextScopes(TDoc& doc, int32_t kind, std::vector<TScopeListEntry>& list)
{
    const TCompoundFragment& selection = *doc.Selection;
    const bool inNotes = doc.IsInNotes();
    const bool severalSections = doc.Sections.size() > 1;
    const auto add = [&](int32_t code, bool when) {
        if (when)
            AddScopeListEntry(list, code);
    };
    if (selection.Count() > 1) {
        // Page setup cannot follow several separate pieces of text.
        if (kind == skPageSetup)
            return;
        add(atSelectedSections, severalSections && !inNotes);
        add(atSelectedText, !inNotes);
        return;
    }
    const TTextRange& range = selection.Item(0);
    const bool notAll = !IsWholeMainText(doc, range);
    if (!severalSections) {
        add(atSelectedText, notAll && !inNotes);
        return;
    }
    const bool oneSection = doc.SectionOfParagraph(range.Start.Paragraph) ==
                            doc.SectionOfParagraph(range.End.Paragraph);
    if (oneSection) {
        add(atSelectedText, notAll && !inNotes);
        add(atThisSection, true);
        return;
    }
    add(atSelectedSections, !inNotes);
    add(atSelectedText, notAll && !inNotes);
}

bool CaretInsideMainText(const TDoc& doc)
{
    const TTextPosition& caret = doc.Caret;
    if (caret.Paragraph == 0 && caret.Offset == 0)
        return false;
    const int32_t last = doc.StoryLast(siMainText);
    if (caret.Paragraph > last)
        return false;
    return caret.Paragraph < last || caret.Offset < doc.Par(last)->Length() - 1;
}

// --- Cutting section breaks into the text -------------------------------------------------

class TSectionCutter
{
public:
    explicit TSectionCutter(TDoc& doc) : m_doc(doc) {}

    // Makes a section start at the range's start and end at its end, adjusting the
    // range to the text as it is afterwards.
    void CutAround(TTextRange& range);
    // A section starts at the position unless one does already; returns the first
    // paragraph of the section that starts there.
    int32_t CutBefore(const TTextPosition& position);

private:
    bool StartsSection(const TTextPosition& position);
    bool EndsSection(const TTextPosition& position);
    // Inserts a break at the position; the paragraph that then ends with it, or
    // NoParagraph when no break could go there.
    int32_t InsertBreak(TTextPosition position);
    void SplitTableAt(const TTextPosition& position);

    TDoc& m_doc;
};

bool TSectionCutter::StartsSection(const TTextPosition& position)
{
    return position.Offset == 0 &&
           m_doc.SectionOfParagraph(position.Paragraph)->FirstParagraph == position.Paragraph;
}

bool TSectionCutter::EndsSection(const TTextPosition& position)
{
    const TSection* section = m_doc.SectionOfParagraph(position.Paragraph);
    const int32_t last = std::min(section->LastParagraph, m_doc.StoryLast(siMainText));
    return position.Paragraph == last && position.Offset >= m_doc.Par(last)->Length() - 1;
}

void TSectionCutter::SplitTableAt(const TTextPosition& position)
{
    m_doc.Caret = position;
    m_doc.SplitTable();
}

int32_t TSectionCutter::InsertBreak(TTextPosition position)
{
    // A break at a paragraph start goes in front of the mark of the paragraph before,
    // which is then deleted: that paragraph ends with the break, and the paragraph at
    // the position keeps its own format.
    if (position.Offset == 0 && position.Paragraph > 0 &&
        LastCode(m_doc, position.Paragraph - 1) == ccParagraphMark)
        position =
            PositionAt(position.Paragraph - 1, m_doc.Par(position.Paragraph - 1)->Length() - 1);
    // A section break cannot cut a table: where splitting it did not free the position,
    // no break goes in.
    if (!InMainText(m_doc, position.Paragraph) || m_doc.Par(position.Paragraph)->IsTableParagraph())
        return NoParagraph;

    const int32_t paragraph = position.Paragraph;
    const uint8_t kind = m_doc.SectionOfParagraph(paragraph)->Format.BreakKind;
    {
        // The break takes the format of the text it goes into, not a keyboard's.
        TPushedFlags typing(m_doc, { dfNoKeyboardTypingFormat });
        m_doc.PrepareTypingFormat(position, TDoc::TForceTyping::Yes);
        TMemory text;
        text.AppendByte(12);
        text.AppendByte(0);
        text.AppendByte(kind);
        m_doc.InsertTextMemory(text, position, imKeepBreaksInTable);
    }
    if (!InMainText(m_doc, paragraph + 1) || LastCode(m_doc, paragraph) != ccSectionBreak)
        return NoParagraph;
    // A break right before a paragraph mark leaves that mark alone in the paragraph
    // after it; it goes, unless it is the text's last.
    const int32_t next = paragraph + 1;
    if (m_doc.Par(next)->Length() == 1 && LastCode(m_doc, next) == ccParagraphMark &&
        next < m_doc.StoryLast(siMainText))
        m_doc.DeleteRange(nullptr, PositionAt(next, 0), PositionAt(next, 1), 0);
    return paragraph;
}

int32_t TSectionCutter::CutBefore(const TTextPosition& position)
{
    if (StartsSection(position))
        return position.Paragraph;
    const int32_t ended = InsertBreak(position);
    return ended == NoParagraph ? position.Paragraph : ended + 1;
}

void TSectionCutter::CutAround(TTextRange& range)
{
    if (!InMainText(m_doc, range.Start.Paragraph) || !InMainText(m_doc, range.End.Paragraph))
        return;
    TTextRange table;
    if (m_doc.GetTableRange(range.End.Paragraph, table) &&
        table.End.Paragraph > range.End.Paragraph)
        SplitTableAt(PositionAt(range.End.Paragraph + 1, 0));
    if (m_doc.GetTableRange(range.Start.Paragraph, table) &&
        table.Start.Paragraph < range.Start.Paragraph) {
        const int32_t count = m_doc.ParCount();
        SplitTableAt(range.Start);
        range.End.Paragraph += m_doc.ParCount() - count;
    }

    if (!StartsSection(range.Start)) {
        const int32_t count = m_doc.ParCount();
        const TTextPosition start = range.Start;
        const int32_t ended = InsertBreak(start);
        if (ended != NoParagraph) {
            const int32_t added = m_doc.ParCount() - count;
            if (range.End.Paragraph == start.Paragraph && start.Offset > 0)
                range.End.Offset -= start.Offset;
            range.End.Paragraph += added;
            range.Start = PositionAt(ended + 1, 0);
        }
    }

    // A range that ends at the start of a paragraph ends with the mark before it.
    if (range.End.Offset == 0 && range.End.Paragraph > range.Start.Paragraph)
        range.End =
            PositionAt(range.End.Paragraph - 1, m_doc.Par(range.End.Paragraph - 1)->Length());
    if (!EndsSection(range.End)) {
        const int32_t length = m_doc.Par(range.End.Paragraph)->Length();
        const int32_t ended =
            InsertBreak(PositionAt(range.End.Paragraph, std::min(range.End.Offset, length - 1)));
        if (ended != NoParagraph)
            range.End =
                PositionAt(ended, std::min(range.End.Offset, m_doc.Par(ended)->Length() - 1));
    }
    m_doc.Caret = range.Start;
}

// --- The target ranges of a scope -----------------------------------------------------------

// The selected ranges, those that touch a table widened to its whole rows.
void WidenToTableRows(TDoc& doc, TCompoundFragment& set)
{
    for (int32_t i = 0; i < set.Count(); ++i) {
        TTextRange& range = set.Item(i);
        TTextRange row;
        if (doc.GetRowRange(range.Start.Paragraph, row))
            range.Start = row.Start;
        if (doc.GetRowRange(range.End.Paragraph, row))
            range.End = row.End;
    }
}

std::vector<TTextRange> ThisPointForward(TDoc& doc, TSectionCutter& cutter)
{
    TTextPosition start = doc.Caret;
    TTextRange row;
    if (doc.GetRowRange(start.Paragraph, row)) {
        start = row.Start;
        doc.Caret = start;
        TTextRange table;
        if (doc.GetTableRange(start.Paragraph, table) && table.Start.Paragraph < start.Paragraph)
            doc.SplitTable();
    }
    TTextRange range = doc.GetMainTextRange();
    // A caret outside the main text (in a note) starts no section of its own: the
    // section it belongs to is taken from its start.
    if (!InMainText(doc, start.Paragraph))
        range.Start = PositionAt(doc.SectionOfParagraph(start.Paragraph)->FirstParagraph, 0);
    else
        range.Start = PositionAt(cutter.CutBefore(start), 0);
    range.End = doc.GetMainTextRange().End;
    return { range };
}

std::vector<TTextRange> SelectedText(TDoc& doc, TSectionCutter& cutter,
                                     const TCompoundFragment& selection)
{
    std::vector<TTextRange> ranges;
    // From the last range back, so that the breaks cut in leave earlier ranges in place.
    for (int32_t i = selection.Count() - 1; i >= 0; --i) {
        TTextRange range = selection.Item(i);
        cutter.CutAround(range);
        ranges.insert(ranges.begin(), range);
    }
    return ranges;
}

std::vector<TTextRange> TargetRanges(TDoc& doc, int32_t scope, TCompoundFragment& selection)
{
    TSectionCutter cutter(doc);
    switch (scope) {
    case atWholeDocument:
        return { doc.GetMainTextRange() };
    case atThisPointForward:
        return ThisPointForward(doc, cutter);
    case atSelectedText:
        return SelectedText(doc, cutter, selection);
    case atThisSection: {
        const int32_t first = doc.SectionOfParagraph(doc.Caret.Paragraph)->FirstParagraph;
        TTextRange range;
        MakeRange(first, 0, first, 1, range);
        return { range };
    }
    case atSelectedSections: {
        std::vector<TTextRange> ranges;
        for (int32_t i = 0; i < selection.Count(); ++i)
            ranges.push_back(selection.Item(i));
        return ranges;
    }
    default:
        return {};
    }
}

// Settings that differ from a neighbour's page setup need their own pages: continuous
// breaks at either end of the range's sections start a new page.
void StartNewPagesAround(TDoc& doc, const TTextRange& range)
{
    const TSection* first = doc.SectionOfParagraph(range.Start.Paragraph);
    if (first->FirstParagraph > 0) {
        const TSection* before = doc.SectionOfParagraph(first->FirstParagraph - 1);
        if (before != first && before->Format.BreakKind == sbContinuous)
            doc.ChangeSectionBreak(before->LastParagraph, sbNextPage);
    }
    const TSection* last = doc.SectionOfParagraph(range.End.Paragraph);
    if (last != doc.Sections.back().get() && last->Format.BreakKind == sbContinuous)
        doc.ChangeSectionBreak(last->LastParagraph, sbNextPage);
}

void ApplyToRange(TDoc& doc, TOperation& operation, const TTextRange& range,
                  const TSectionSettings& settings, int32_t kind)
{
    TPushedFlags typing(doc, { dfTypingFormatSet }, TPushedFlags::TValue::Off);
    switch (kind) {
    case skSectionFormat:
        operation.UndoName = unFormatSections;
        doc.ChangeSectionFormat(range, settings.Format);
        break;
    case skNotes:
        operation.UndoName = unNotes;
        doc.FormatNotes(range, settings.Footnotes, settings.NoteMarkFormats, settings.Endnotes);
        break;
    case skPageSetup:
        operation.UndoName = unChangePageSettings;
        doc.ChangePageSettings(settings.PageParams, range);
        break;
    default:
        return;
    }
    StartNewPagesAround(doc, range);
}

} // namespace

void TDoc::ListApplyToScopes(int32_t kind, std::vector<TScopeListEntry>& list, int32_t& chosen)
{
    list.clear();
    const bool severalSections = Sections.size() > 1;
    if (HasSelection()) {
        if (EditedHeaderFooter)
            AddScopeListEntry(list, atThisSection);
        else
            AddTextScopes(*this, kind, list);
        AddScopeListEntry(list, atWholeDocument);
    } else {
        if (severalSections)
            AddScopeListEntry(list, atThisSection);
        AddScopeListEntry(list, atWholeDocument);
        if (!EditedHeaderFooter && CaretInsideMainText(*this))
            AddScopeListEntry(list, atThisPointForward);
    }
    const bool offered = std::any_of(list.begin(), list.end(), [&](const TScopeListEntry& entry) {
        return entry.Code == chosen;
    });
    // A remembered choice that the selection does not offer cannot stay chosen.
    if (chosen == NoApplyToScope || !offered ||
        (chosen == atWholeDocument && (HasSelection() || severalSections)))
        chosen = list.front().Code;
}

TTextRange ExtendRangeToSections(TDoc& doc, const TTextRange& range)
{
    TTextRange result = range;
    result.Start.Paragraph = doc.SectionAt(range.Start.Paragraph)->FirstParagraph;
    const TSection* section = doc.SectionOfParagraph(range.End.Paragraph);
    const int32_t lastMain = doc.StoryLast(siMainText);
    // Sections joined by continuous breaks share their pages.
    while (section->LastParagraph < lastMain && section->Format.BreakKind == sbContinuous) {
        const TSection* next = doc.SectionOfParagraph(section->LastParagraph + 1);
        if (next == section)
            break;
        section = next;
    }
    result.End.Paragraph = std::min(section->LastParagraph, lastMain);
    // The offsets stay, within the paragraphs they now stand in.
    result.Start.Offset = std::min(result.Start.Offset, doc.Par(result.Start.Paragraph)->Length());
    result.End.Offset = std::min(result.End.Offset, doc.Par(result.End.Paragraph)->Length());
    return result;
}

bool TDoc::ApplySectionSettings(int32_t scope, const TTextRange* range,
                                const TSectionSettings& settings, int32_t kind)
{
    TOwnedOperation open(*this, unFormatSections);
    TPooledFragment selection(NewFragment());
    selection->CopyRanges(*Selection);
    if (scope == atSelectedText && !range) {
        WidenToTableRows(*this, *selection);
        Selection->CopyRanges(*selection);
        ClearSelection(0);
    }
    const std::vector<TTextRange> targets =
        range ? std::vector<TTextRange> { *range } : TargetRanges(*this, scope, *selection);
    GetPostActions().Caret = Caret;
    for (const TTextRange& target : targets)
        ApplyToRange(*this, open.Step(), target, settings, kind);
    open.Close();
    if (open.Step().IsEmpty()) {
        open.Discard();
        return false;
    }
    // A hidden document keeps no history: the change stays without its step.
    if (Flag(dfHidden))
        open.Discard();
    else
        open.Finish();
    return true;
}
