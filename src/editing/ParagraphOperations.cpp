#include "editing/InsertMemoryFormat.h"
#include "editing/TextSubOperations.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "layout/Line.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

bool SmartSpacingOn()
{
    return (GetOptions().Edit.Flags & TEditOptions::efWiseCutAndPaste) != 0;
}

uint8_t LastCode(const TPar& par)
{
    return par.Length() > 0 ? par.CodeAt(par.Length() - 1) : 0;
}

// A paragraph that holds nothing but spaces before its mark keeps its boundaries
// when paragraphs are joined, so that blank lines between blocks survive.
bool IsBlankParagraph(const TPar& par)
{
    for (int32_t i = 0; i + 1 < par.Length(); ++i) {
        const uint8_t c = par.CodeAt(i);
        if (c != ' ' && c != ccNoBreakSpace && c != ccEnSpace && c != ccEmSpace &&
            c != ccQuarterEmSpace)
            return false;
    }
    return true;
}

TTextPosition At(int32_t paragraph, int32_t offset)
{
    TTextPosition position;
    MakePosition(paragraph, offset, position);
    return position;
}

void SelectParagraphs(TDoc& doc, int32_t first, int32_t last)
{
    doc.GetPostActions().Selection->SetRange(first, 0, last, doc.Par(last)->Length());
}

// Deletes every single line break of the paragraph (code 7 with no other break beside
// it) so that its lines join; returns whether any went.
bool JoinLinesOfParagraph(TDoc& doc, int32_t paragraph, uint16_t smart)
{
    bool changed = false;
    // From the end back, so that the offsets still to visit stay valid.
    for (int32_t i = doc.Par(paragraph)->Length() - 2; i >= 0; --i) {
        const TPar& par = *doc.Par(paragraph);
        if (par.CodeAt(i) != ccLineBreak)
            continue;
        const bool lonely =
            (i == 0 || par.CodeAt(i - 1) != ccLineBreak) && par.CodeAt(i + 1) != ccLineBreak;
        if (!lonely) {
            while (i > 0 && doc.Par(paragraph)->CodeAt(i - 1) == ccLineBreak)
                --i;
            continue;
        }
        doc.DeleteRange(nullptr, At(paragraph, i), At(paragraph, i + 1), smart);
        changed = true;
    }
    return changed;
}

// Turns the line break at the offset into a paragraph break; with smart spacing the
// spaces that ended the line go with it.
void LineBreakToParagraph(TDoc& doc, int32_t paragraph, int32_t offset)
{
    int32_t start = offset;
    if (SmartSpacingOn()) {
        while (start > 0 && doc.Par(paragraph)->CodeAt(start - 1) == ' ')
            --start;
    }
    doc.DeleteRange(nullptr, At(paragraph, start), At(paragraph, offset + 1), 0);
    TMemory mark;
    mark.AppendByte('\r');
    doc.PrepareTypingFormat(At(paragraph, start), TDoc::TForceTyping::Yes);
    doc.InsertTextMemory(mark, At(paragraph, start), 0);
}

struct TSplitOff
{
    int32_t Added { 0 };    // paragraphs added
    int32_t Selected { 0 }; // the paragraph that holds the selected lines afterwards
};

// When the selection is one range of whole lines inside the paragraph, the line breaks
// around it become paragraph breaks, so that the lines form a paragraph of their own.
TSplitOff SplitOffSelectedLines(TDoc& doc, int32_t paragraph)
{
    TSplitOff result { 0, paragraph };
    if (doc.Selection->Count() != 1)
        return result;
    const TTextRange range = doc.Selection->Item(0);
    if (range.Start.Paragraph != paragraph || range.End.Paragraph != paragraph)
        return result;
    const TPar& par = *doc.Par(paragraph);
    const int32_t start = range.Start.Offset;
    const int32_t end = std::min(range.End.Offset, par.Length() - 1);
    if (start >= end)
        return result;
    const bool breakBefore = start > 0 && par.CodeAt(start - 1) == ccLineBreak;
    const bool breakAfter = end < par.Length() - 1 && par.CodeAt(end) == ccLineBreak;
    if ((start > 0 && !breakBefore) || (end < par.Length() - 1 && !breakAfter) ||
        (!breakBefore && !breakAfter))
        return result;
    const TCharFormat typing = doc.TypingFormat;
    const TScopeGuard restoreTyping([&] { doc.TypingFormat = typing; });
    TPushedFlags noKeyboardFormat(doc, { dfNoKeyboardTypingFormat });
    // The later break first, so that the earlier one's offset still holds.
    if (breakAfter)
        LineBreakToParagraph(doc, paragraph, end);
    if (breakBefore)
        LineBreakToParagraph(doc, paragraph, start - 1);
    result.Added = (breakBefore ? 1 : 0) + (breakAfter ? 1 : 0);
    result.Selected = paragraph + (breakBefore ? 1 : 0);
    return result;
}

} // namespace

// Joins the lines of each paragraph and then the paragraphs themselves, keeping blank
// paragraphs as separators.
void TDoc::JoinParagraphs(int32_t first, int32_t last)
{
    const int32_t story = StoryOfParagraph(std::clamp(first, 0, ParCount() - 1));
    first = std::max(first, StoryFirst(story));
    last = std::min(last, StoryLast(story));
    if (first > last)
        return;
    const uint16_t smart = SmartSpacingOn() ? dlSmartSpacing : 0;
    TPostActions& post = GetPostActions();

    const bool oneParagraph = first == last;
    bool linesChanged = false;
    if (HasSelection()) {
        for (int32_t p = first; p <= last; ++p) {
            // Whole lines selected inside the paragraph become a paragraph of their own
            // first; the lines before and after them stay where they are.
            const TSplitOff split = SplitOffSelectedLines(*this, p);
            const int32_t added = split.Added;
            if (added > 0) {
                linesChanged = true;
                last += added;
                p = split.Selected;
            }
            if (JoinLinesOfParagraph(*this, p, smart) || added > 0) {
                SelectParagraphs(*this, p, p);
                linesChanged = true;
            }
            if (added > 0)
                break;
        }
    }

    if (oneParagraph) {
        if (!linesChanged)
            ShowInformation(std::string("The \"") + UndoName(unJoinParagraphs) +
                            "\" operation can only be applied to a multiple selection of "
                            "paragraphs.\rMake a selection of paragraphs and try again.");
        return;
    }

    std::vector<int32_t> boundaries; // paragraphs whose marks go
    for (int32_t p = first; p < last; ++p) {
        if (!IsBlankParagraph(*Par(p)) && !IsBlankParagraph(*Par(p + 1)))
            boundaries.push_back(p);
    }
    if (boundaries.empty())
        return;
    TPushedFlags noRepaint(*this, { dfNoPiecewiseSelectionRepaint });
    if (!linesChanged)
        ClearSelection(0);
    // Long joins show their progress, unless a caller already does.
    TMainFormServices* mainForm = GetMainForm();
    const int32_t count = last - first + 1;
    const bool progress = mainForm && !mainForm->IsProgressShown() && count > 50;
    if (progress)
        mainForm->BeginProgress(static_cast<int32_t>(boundaries.size()) + count / 10,
                                std::string("Performing ") + UndoName(unJoinParagraphs) + " ...");
    const TScopeGuard endProgress([&] {
        if (progress)
            mainForm->EndProgress();
    });
    int32_t joined = 0;
    // From the last boundary back: joining never moves the paragraphs before it.
    for (auto p = boundaries.rbegin(); p != boundaries.rend(); ++p) {
        const int32_t length = Par(*p)->Length();
        DeleteRange(nullptr, At(*p, length - 1), At(*p, length), smart);
        if (progress)
            mainForm->SetProgressPosition(++joined);
    }
    SelectParagraphs(*this, first, last - static_cast<int32_t>(boundaries.size()));
    post.Caret = At(first, 0);
}

// Ends a paragraph at every displayed line end.
void TDoc::SplitParagraphsAtLines(int32_t first, int32_t last)
{
    if (ParCount() == 0)
        return;
    first = std::clamp(first, 0, ParCount() - 1);
    last = std::clamp(last, first, ParCount() - 1);
    const int32_t story = StoryOfParagraph(first);
    last = std::min(last, StoryLast(story));
    if (first == last && Par(first)->Lines.size() < 2) {
        EnsureParagraphLaidOut(first);
        if (Par(first)->Lines.size() < 2)
            return;
    }
    TPooledFragment saved(NewFragment());
    saved->Assign(*Selection);
    const TTextPosition savedCaret = Caret;
    {
        TPushedFlags noRepaint(*this, { dfNoPiecewiseSelectionRepaint });
        ClearSelection(0);
    }
    EnsureParagraphLaidOut(last);

    const uint16_t flags = SmartSpacingOn() ? imSmartSpacing : 0;
    TMemory mark;
    mark.AppendByte('\r');
    int32_t inserted = 0;
    const TCharFormat typing = TypingFormat;
    const TScopeGuard restoreTyping([&] { TypingFormat = typing; });
    for (int32_t p = last; p >= first; --p) {
        EnsureParagraphLaidOut(p);
        std::vector<int32_t> starts;
        for (const TLine* line : Par(p)->Lines) {
            if (line && line->IndexInParagraph > 0 && line->FirstPosition > 0 &&
                line->FirstPosition < Par(p)->Length())
                starts.push_back(line->FirstPosition);
        }
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        for (auto at = starts.rbegin(); at != starts.rend(); ++at) {
            // The new mark takes the format of the text where it goes.
            PrepareTypingFormat(At(p, *at), TForceTyping::Yes);
            InsertTextMemory(mark, At(p, *at), flags);
            ++inserted;
        }
    }
    TPostActions& post = GetPostActions();
    if (inserted == 0) {
        post.Selection->Assign(*saved);
        post.Caret = savedCaret;
        return;
    }
    const int32_t end = last + inserted;
    post.Caret = At(end, Par(end)->Length() - 1);
    SelectParagraphs(*this, first, end);
}

// Sorts the paragraphs in runs: table cells sort on their own, and the stretches of
// paragraphs before, between and after tables each on their own.
uint8_t TDoc::SortParagraphs(int32_t first, int32_t last, uint8_t order)
{
    if (ParCount() == 0)
        return 0;
    first = std::clamp(first, 0, ParCount() - 1);
    const int32_t story = StoryOfParagraph(first);
    last = std::min(last, StoryLast(story));
    if (first >= last)
        return 0;
    uint8_t foundEqual = 0;
    TPostActions& post = GetPostActions();
    const int32_t caretParagraph = Caret.Paragraph;
    for (int32_t p = first; p <= last;) {
        int32_t runEnd = p;
        if (IsRowMarkPar(p)) {
            ++p;
            continue;
        }
        if (Par(p)->IsTableParagraph()) {
            TTextRange cell;
            if (GetCellRange(p, cell))
                runEnd = std::min(cell.End.Paragraph, last);
        } else {
            while (runEnd < last && !Par(runEnd + 1)->IsTableParagraph())
                ++runEnd;
        }
        if (runEnd > p) {
            auto step = std::make_unique<TSortParsOperation>(*this, p, runEnd, order == 1);
            step->Redo();
            if (step->FoundEqual())
                foundEqual = 1;
            // A run already in order records nothing and leaves the selection alone.
            if (!step->Reordered()) {
                p = runEnd + 1;
                continue;
            }
            AddSubOperation(std::move(step));
            post.Caret = At(std::clamp(caretParagraph, 0, ParCount() - 1), 0);
            SelectParagraphs(*this, first, last);
        }
        p = runEnd + 1;
    }
    return foundEqual;
}

// Moves the selected paragraphs, or the selected table rows, past their neighbour.
void TDoc::MoveParagraphs(int32_t direction)
{
    if (direction == 0 || ParCount() == 0)
        return;
    const bool inTable = IsWithinOneTable();
    const bool selected = HasSelection();
    TPooledFragment block(NewFragment());
    if (selected)
        block->Assign(*Selection);
    else
        block->SetRange(Caret.Paragraph, 0, Caret.Paragraph, 0);
    NormalizeSelection(*block);
    if (block->Count() == 0)
        return;

    const int32_t story = StoryOfParagraph(block->Item(0).Start.Paragraph);
    if (story == siFootnotes || story == siEndnotes) {
        ShowInformation("This operation is not possible on footnotes/endnotes.");
        return;
    }
    if (block->Count() > 1) {
        ShowInformation(inTable ? "This operation is not possible on tables."
                                : "Currently, a number of non-contiguous fragments are selected "
                                  "in this document. This operation cannot be applied to such a "
                                  "multiple selection.\r\rPlease, select a single fragment and "
                                  "try again.");
        return;
    }

    const TTextRange& range = block->Item(0);
    int32_t first = range.Start.Paragraph;
    int32_t last = range.End.Paragraph;
    // A range that ends at the start of a paragraph does not take that paragraph along.
    if (last > first && range.End.Offset == 0)
        --last;
    if (inTable) {
        TTextRange row;
        if (GetRowRange(first, row))
            first = row.Start.Paragraph;
        if (GetRowRange(last, row))
            last = row.End.Paragraph;
    }
    const int32_t storyFirst = StoryFirst(story);
    const int32_t storyLast = StoryLast(story);
    if (first < storyFirst || last > storyLast)
        return;

    int32_t target = 0;
    if (direction < 0) {
        if (first == storyFirst)
            return;
        const TPar& above = *Par(first - 1);
        if (last == storyLast && (above.IsTableParagraph() || LastCode(above) == ccSectionBreak))
            return;
        target = first - 1;
        TTextRange row;
        if (above.IsTableParagraph() && GetRowRange(target, row))
            target = row.Start.Paragraph;
    } else {
        const int32_t needed = Par(last)->IsTableParagraph() ? 2 : 1;
        if (last + needed > storyLast)
            return;
        if (LastCode(*Par(last)) == ccSectionBreak && last + 1 == storyLast)
            return;
        int32_t below = last + 1;
        TTextRange row;
        if (Par(below)->IsTableParagraph() && GetRowRange(below, row))
            below = row.End.Paragraph;
        target = below + 1;
    }
    RecordMoveParagraphs(first, last, false, target);

    const int32_t count = last - first + 1;
    const int32_t newFirst = target < first ? target : target - count;
    const int32_t newLast = newFirst + count - 1;
    TPostActions& post = GetPostActions();
    if (inTable || selected) {
        SelectParagraphs(*this, newFirst, newLast);
        post.Caret = direction < 0 ? At(newFirst, 0) : At(newLast, Par(newLast)->Length());
    } else {
        post.Selection->Clear();
        const int32_t caretParagraph = newFirst + (Caret.Paragraph - first);
        post.Caret = At(caretParagraph, std::min(Caret.Offset, Par(caretParagraph)->Length() - 1));
    }
    for (int32_t p : { std::min(target, ParCount() - 1), newLast, newFirst }) {
        if (Par(p)->IsTableParagraph())
            FixUpTable(p);
    }
}

void TDoc::RecordMoveParagraphs(int32_t first, int32_t last, bool keepFieldMarkers, int32_t target)
{
    TMoveParsOperation::TMove move;
    move.First = first;
    move.Count = last - first + 1;
    move.Target = target;
    move.KeepFieldMarkers = keepFieldMarkers;
    move.FromStory = move.ToStory = StoryOfParagraph(std::clamp(first, 0, ParCount() - 1));
    if (move.Count <= 0 || first < 0 || last >= ParCount() || target < 0 || target > ParCount() ||
        (target >= first && target <= last + 1))
        return;
    auto step = std::make_unique<TMoveParsOperation>(*this, move);
    step->Redo();
    AddSubOperation(std::move(step));
}

void TDoc::RecordItemCodeChange(int32_t paragraph, int32_t offset, uint8_t code)
{
    if (paragraph < 0 || paragraph >= ParCount())
        return;
    const TPar& par = *Par(paragraph);
    if (offset < 0 || offset >= par.Length())
        return;
    const uint8_t old = par.CodeAt(offset);
    // A paragraph ends in its mark or a cell end, and holds breaks only before that:
    // an exchange across the two would leave a paragraph without an end.
    const bool last = offset == par.Length() - 1;
    const auto fits = [last](uint8_t c) {
        return last ? c == ccParagraphMark || c == ccCellEnd
                    : c == ccColumnBreak || c == ccLineBreak || c == ccPageBreak;
    };
    if (old == code || !fits(old) || !fits(code))
        return;
    auto step = std::make_unique<TFastReplaceTextOperation2>(*this, paragraph, offset, code);
    step->Redo();
    AddSubOperation(std::move(step));
}
