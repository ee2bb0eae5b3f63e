#include "documents/ClipboardManager.h"
#include "editing/OperationRequests.h"
#include "editing/OwnedOperation.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TextHelpers.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "panels/DocMapCore.h"
#include "panels/PanelRules.h"
#include "services/SoundEvents.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <unordered_map>

// The document's side of the map: its heading list, and the changes the map's drags and
// commands make to the document.

namespace {

constexpr int32_t BodyTextLevel = 9;
constexpr int32_t AnyFieldType = 255;
// The clipboard waits this long for a user's command, milliseconds.
constexpr int32_t UserCommandTimeoutMs = 10000;

// --- Building the list -------------------------------------------------------------------

std::string CharacterCodes(const TPar& par)
{
    return { reinterpret_cast<const char*>(par.Codes.Data()), static_cast<size_t>(par.Length()) };
}

std::u16string HeadingText(TDoc& doc, int32_t paragraph)
{
    std::u16string text = doc.GetParagraphTextW(paragraph);
    if (text.size() > static_cast<size_t>(TDocMapItems::MaxTextLength))
        text = TrimBlanks(CutOnWholeCharacters(text, TDocMapItems::MaxTextLength));
    if (text.empty())
        text = TextlessHeadingText;
    return text;
}

bool IsHeadingLevel(int32_t level)
{
    return level >= 0 && level <= TDocMapItems::DeepestLevel;
}

std::unique_ptr<TDocMapItems> CollectHeadings(TDoc& doc)
{
    auto list = std::make_unique<TDocMapItems>();
    const int32_t last = doc.StoryLast(siMainText);
    for (int32_t p = doc.StoryFirst(siMainText); p <= last; ++p) {
        const TPar& par = *doc.Par(p);
        const int32_t level = par.Format[TParAttr::OutlineLevel];
        if (!IsHeadingLevel(level))
            continue;
        TDocMapItem& item = list->Items.emplace_back();
        item.Text = HeadingText(doc, p);
        item.Paragraph = p;
        item.ParagraphObject = &par;
        item.Codes = CharacterCodes(par);
        item.Level = level;
        item.PendingLevel = level;
    }
    return list;
}

bool SameHeadings(const TDocMapItems& a, const TDocMapItems& b)
{
    if (a.Count() != b.Count())
        return false;
    for (int32_t i = 0; i < a.Count(); ++i) {
        if (a.At(i).Paragraph != b.At(i).Paragraph || a.At(i).Level != b.At(i).Level)
            return false;
    }
    for (int32_t i = 0; i < a.Count(); ++i) {
        if (a.At(i).Text != b.At(i).Text)
            return false;
    }
    return true;
}

// A heading of the same paragraph with the same characters is the same heading: it keeps
// its marks. Paragraph objects are only compared: the old ones may be gone.
void CarryOverMarks(const TDocMapItems& old, TDocMapItems& fresh)
{
    std::unordered_map<const TPar*, int32_t> lastOfParagraph;
    lastOfParagraph.reserve(old.Items.size());
    for (int32_t i = 0; i < old.Count(); ++i)
        lastOfParagraph[old.At(i).ParagraphObject] = i;
    for (TDocMapItem& item : fresh.Items) {
        const auto found = lastOfParagraph.find(item.ParagraphObject);
        if (found == lastOfParagraph.end())
            continue;
        const TDocMapItem& before = old.At(found->second);
        // The same text needs no measuring again.
        if (before.Text == item.Text)
            item.TextWidth = before.TextWidth;
        if (before.Codes != item.Codes)
            continue;
        item.Collapsed = before.Collapsed;
        item.Selected = before.Selected;
    }
    fresh.FirstVisibleRow = old.FirstVisibleRow;
    fresh.HorizontalScroll = old.HorizontalScroll;
    fresh.MeasuredFontSize = old.MeasuredFontSize;
}

// --- Blocks ------------------------------------------------------------------------------

// The heading level of the paragraph's style (Heading 1 is 0); -1 for another style.
int32_t HeadingStyleLevel(const TDoc& doc, int32_t paragraph)
{
    if (!doc.Styles)
        return -1;
    const TStyle* style = doc.Styles->Find(doc.Par(paragraph)->Format[TParAttr::Style]);
    return style && IsHeadingStyleType(*style) ? style->BuiltInType - 1 : -1;
}

int32_t OutlineLevelOf(const TDoc& doc, int32_t paragraph)
{
    return doc.Par(paragraph)->Format[TParAttr::OutlineLevel];
}

// Where a heading's text ends when it moves with it: at any heading style, or at a
// paragraph of a level above the deepest shown.
bool EndsMovedText(const TDoc& doc, int32_t paragraph, int32_t shownLevels)
{
    return HeadingStyleLevel(doc, paragraph) >= 0 || OutlineLevelOf(doc, paragraph) < shownLevels;
}

// Where it ends when it is selected or deleted with it: at a heading style of a shown level.
bool EndsSelectedText(const TDoc& doc, int32_t paragraph, int32_t shownLevels)
{
    const int32_t styleLevel = HeadingStyleLevel(doc, paragraph);
    return (styleLevel >= 0 && styleLevel <= shownLevels) ||
           OutlineLevelOf(doc, paragraph) < shownLevels;
}

// The first paragraph after the heading that no longer belongs to its text.
template <class TEnds>
int32_t TextEnd(const TDoc& doc, int32_t heading, TEnds ends)
{
    const int32_t last = doc.StoryLast(siMainText);
    int32_t p = heading + 1;
    while (p <= last && !ends(p))
        ++p;
    return p;
}

// Paragraphs a drag moves: none of a table may be left behind or receive others, so a
// moved text stops where a table it would cut begins, and a drop inside a table goes
// before it.
int32_t TableStartOf(TDoc& doc, int32_t paragraph)
{
    TTextRange table;
    if (paragraph <= doc.StoryLast(siMainText) && doc.Par(paragraph)->IsTableParagraph() &&
        doc.GetTableRange(paragraph, table))
        return table.Start.Paragraph;
    return paragraph;
}

struct TBlock
{
    int32_t Start { 0 };
    int32_t Count { 0 };
    int32_t End() const { return Start + Count; }
    bool Holds(int32_t paragraph) const { return paragraph >= Start && paragraph <= End(); }
};

std::vector<TBlock> MovedBlocks(TDoc& doc, const TDocMapItems& items,
                                const std::vector<int32_t>& dragged, int32_t shownLevels)
{
    std::vector<TBlock> blocks;
    for (int32_t index : dragged) {
        const int32_t start = items.At(index).Paragraph;
        if (!HeadsItsParagraph(doc, items.At(index)) || doc.Par(start)->IsTableParagraph())
            continue;
        // A heading inside the text of one moved before goes along with that.
        if (!blocks.empty() && start < blocks.back().End())
            continue;
        int32_t end =
            TextEnd(doc, start, [&](int32_t p) { return EndsMovedText(doc, p, shownLevels); });
        end = std::max(start + 1, TableStartOf(doc, end));
        blocks.push_back({ start, end - start });
    }
    return blocks;
}

// Where a paragraph stands after the block moved before target.
int32_t AfterMove(int32_t paragraph, const TBlock& moved, int32_t target)
{
    if (target < moved.Start && paragraph >= target && paragraph < moved.Start)
        return paragraph + moved.Count;
    if (target > moved.End() && paragraph >= moved.End() && paragraph < target)
        return paragraph - moved.Count;
    return paragraph;
}

// The main text may not end in a section break: an empty paragraph follows it.
void KeepFinalParagraphWithoutBreak(TDoc& doc)
{
    const int32_t last = doc.StoryLast(siMainText);
    if (last < 0 || !EndsWithSectionBreak(doc, last))
        return;
    const TTextPosition start = PositionAt(last, 0);
    doc.PrepareTypingFormat(start, TDoc::TForceTyping::Yes);
    TMemory mark;
    mark.AppendByte('\r');
    doc.InsertTextMemory(mark, start, 0);
    doc.RecordMoveParagraphs(last + 1, last + 1, false, last);
}

} // namespace

// --- The heading list --------------------------------------------------------------------

bool HeadsItsParagraph(const TDoc& doc, const TDocMapItem& item)
{
    return item.Paragraph >= 0 && item.Paragraph <= doc.StoryLast(siMainText) &&
           doc.Par(item.Paragraph) == item.ParagraphObject;
}

bool BuildHeadingList(TDoc& doc)
{
    std::unique_ptr<TDocMapItems>& current = doc.Panels.Headings;
    if (current && !doc.Flag(dfOutlineChanged))
        return false;
    doc.SetFlag(dfOutlineChanged, false);
    std::unique_ptr<TDocMapItems> fresh = CollectHeadings(doc);
    if (current && SameHeadings(*current, *fresh))
        return false;
    if (current)
        CarryOverMarks(*current, *fresh);
    current = std::move(fresh);
    return true;
}

int32_t HeadingsReferenceParagraph(TDoc& doc)
{
    int32_t paragraph = doc.Caret.Paragraph;
    if (doc.EditedHeaderFooter && doc.PageCount() > 0) {
        const int32_t page = std::clamp(doc.Caret.Page, 0, doc.PageCount() - 1);
        const TAreaKinds kinds = static_cast<TAreaKinds>(
            AreaKindBit(siMainText) | AreaKindBit(siFootnotes) | AreaKindBit(siEndnotes));
        const TLine* line = FirstLineInBoxTree(doc.Pages[static_cast<size_t>(page)], kinds);
        if (line && line->Paragraph)
            paragraph = line->Paragraph->ParagraphIndex;
    }
    const int32_t story = doc.StoryOfParagraph(paragraph);
    if (story != siFootnotes && story != siEndnotes)
        return paragraph;
    const TField* note =
        doc.FindFieldAt(PositionAt(paragraph, 0), nullptr, AnyFieldType, fkNoteText);
    // A note whose container is not found has no reference to follow: the caret's own
    // paragraph stands in.
    if (!note || !note->ReferenceMark)
        return doc.Caret.Paragraph;
    return note->ReferenceMark->Range.Start.Paragraph;
}

// --- Operations --------------------------------------------------------------------------

void DropHeadingLevels(TDoc& doc, const TDocMapItems& items, const std::vector<int32_t>& dragged)
{
    const TSelectionSnapshot saved(doc);
    TOwnedOperation operation(doc, unDragAndDrop);
    {
        TPushedFlags running(doc, { dfOperationRunning, dfPaintDeferred });
        for (int32_t index : dragged) {
            const TDocMapItem& item = items.At(index);
            if (item.PendingLevel != item.Level && HeadsItsParagraph(doc, item))
                doc.SetOutlineLevel(item.Paragraph, item.Paragraph, item.PendingLevel);
        }
    }
    if (operation.Step().IsEmpty()) {
        operation.Discard();
        return;
    }
    operation.Push(saved.Caret, *saved.Selection);
}

void MoveHeadingBlocks(TDoc& doc, const TDocMapItems& items, const std::vector<int32_t>& dragged,
                       int32_t targetParagraph, int32_t shownLevels)
{
    std::vector<TBlock> blocks = MovedBlocks(doc, items, dragged, shownLevels);
    if (blocks.empty())
        return;
    int32_t target = TableStartOf(doc, std::clamp(targetParagraph, 0, doc.StoryCounts[siMainText]));
    // A drop inside a moved heading's text is a drop before that heading.
    for (const TBlock& block : blocks) {
        if (target > block.Start && target < block.End())
            target = block.Start;
    }
    TOwnedOperation operation(doc, unDragAndDrop);
    int32_t firstMoved = -1;
    {
        TPushedFlags running(doc, { dfOperationRunning, dfPaintDeferred });
        for (size_t b = 0; b < blocks.size(); ++b) {
            const TBlock block = blocks[b];
            if (block.Holds(target)) {
                target = block.End();
                continue;
            }
            doc.RecordMoveParagraphs(block.Start, block.End() - 1, false, target);
            const int32_t newStart = target < block.Start ? target : target - block.Count;
            for (TBlock& other : blocks)
                other.Start = AfterMove(other.Start, block, target);
            blocks[b].Start = newStart;
            if (firstMoved < 0)
                firstMoved = static_cast<int32_t>(b);
            target = newStart + block.Count;
        }
        if (firstMoved >= 0)
            KeepFinalParagraphWithoutBreak(doc);
    }
    if (firstMoved < 0 || operation.Step().IsEmpty()) {
        operation.Discard();
        return;
    }
    CollapseAt(doc, PositionAt(blocks[static_cast<size_t>(firstMoved)].Start, 0));
    operation.Finish();
}

TPooledFragment HeadingRanges(TDoc& doc, const TDocMapItems& items,
                              const std::vector<int32_t>& workingSet, bool withText,
                              int32_t shownLevels)
{
    TPooledFragment set(NewFragment());
    int32_t count = 0;
    const auto add = [&](int32_t paragraph) {
        set->SetCount(count + 1);
        MakeRange(paragraph, 0, paragraph, doc.Par(paragraph)->Length(), set->Item(count++));
    };
    for (int32_t index : workingSet) {
        if (!HeadsItsParagraph(doc, items.At(index)))
            continue;
        const int32_t heading = items.At(index).Paragraph;
        add(heading);
        if (!withText)
            continue;
        const int32_t end =
            TextEnd(doc, heading, [&](int32_t p) { return EndsSelectedText(doc, p, shownLevels); });
        for (int32_t p = heading + 1; p < end; ++p)
            add(p);
    }
    return set;
}

void SelectHeadingRanges(TDoc& doc, TCompoundFragment& set)
{
    if (IsCaretOnly(set))
        return;
    doc.NormalizeSelection(set);
    doc.RepaintRanges(*doc.Selection);
    doc.Selection->CopyRanges(set);
    doc.Selection->Block = false;
    doc.SetFlag(dfSelectionFieldsValid, false);
    doc.UpdateCurrentFormat();
    // The caret and the anchor go to the selection's start; the selection stays.
    const TTextPosition start = set.Item(0).Start;
    doc.SetCursorPos(start.Paragraph, start.Offset, 0, 0);
    MakePosition(start.Paragraph, start.Offset, doc.Anchor);
    doc.Repaint();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

void DeleteHeadingRanges(TDoc& doc, TCompoundFragment& set)
{
    if (IsCaretOnly(set))
        return;
    set.Normalize();
    const TTextRange first = set.Item(0);
    doc.Perform(TDeleteRangeRequest {
        .Fragment = &set, .Start = first.Start, .End = first.End, .Flags = dlFinalMark });
}

namespace {

// One step "format paragraph" that gives each heading of the working set a level.
template <class TLevelOf>
void FormatHeadingLevels(TDoc& doc, const TDocMapItems& items,
                         const std::vector<int32_t>& workingSet, TLevelOf levelOf)
{
    const TSelectionSnapshot saved(doc);
    TOwnedOperation operation(doc, unFormatParagraph);
    {
        TPushedFlags running(doc, { dfOperationRunning, dfPaintDeferred });
        for (int32_t index : workingSet) {
            const TDocMapItem& item = items.At(index);
            if (HeadsItsParagraph(doc, item))
                doc.SetOutlineLevel(item.Paragraph, item.Paragraph, levelOf(item));
        }
    }
    if (operation.Step().IsEmpty()) {
        operation.Discard();
        return;
    }
    operation.Push(saved.Caret, *saved.Selection);
}

} // namespace

void ConvertHeadingsToBodyText(TDoc& doc, const TDocMapItems& items,
                               const std::vector<int32_t>& workingSet)
{
    FormatHeadingLevels(doc, items, workingSet, [](const TDocMapItem&) { return BodyTextLevel; });
}

bool PrepareLevelShift(TDocMapItems& items, const std::vector<int32_t>& workingSet, int32_t delta,
                       int32_t shownLevels)
{
    bool allFit = !workingSet.empty();
    for (int32_t index : workingSet) {
        TDocMapItem& item = items.At(index);
        item.PendingLevel = item.Level + delta;
        allFit = allFit && item.PendingLevel >= 0 && item.PendingLevel <= shownLevels;
    }
    return allFit;
}

void ApplyPendingLevels(TDoc& doc, const TDocMapItems& items,
                        const std::vector<int32_t>& workingSet)
{
    FormatHeadingLevels(doc, items, workingSet,
                        [](const TDocMapItem& item) { return item.PendingLevel; });
}

void CopyOutlineToClipboard(const std::u16string& text)
{
    TClipboardManager& clipboard = GetClipboardManager();
    if (!clipboard.Open(UserCommandTimeoutMs))
        return;
    const TScopeGuard close([&clipboard] { clipboard.Close(); });
    // The desktop's one text format serves Unicode and 8-bit readers alike.
    clipboard.SetUnicodeText(text, false);
    PlayEventSound(se::Copy);
}
