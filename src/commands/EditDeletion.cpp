#include "commands/CommandManager.h"
#include "commands/EditCommandSteps.h"
#include "commands/EditCommands.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/CharClasses.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "layout/Line.h"
#include "layout/LineQueries.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Par.h"
#include "services/KeySounds.h"
#include "services/SoundManager.h"

#include <algorithm>

namespace {

constexpr int32_t seDeletion = 2300;

bool WiseCutAndPaste()
{
    return (GetOptions().Edit.Flags & TEditOptions::efWiseCutAndPaste) != 0;
}

void ShowNoteEndMarkMessage()
{
    ShowInformation(NoteEndMarkMessage);
}

bool SamePosition(const TTextPosition& a, const TTextPosition& b)
{
    return a.Paragraph == b.Paragraph && a.Offset == b.Offset;
}

bool InTable(const TDoc& doc, int32_t paragraph)
{
    return paragraph >= 0 && paragraph < doc.ParCount() && doc.Par(paragraph)->IsTableParagraph();
}

bool IsLastOfStory(const TDoc& doc, int32_t paragraph)
{
    return paragraph >= doc.StoryLast(doc.StoryOfParagraph(paragraph));
}

bool IsFirstOfStory(const TDoc& doc, int32_t paragraph)
{
    return paragraph <= doc.StoryFirst(doc.StoryOfParagraph(paragraph));
}

// Word characters only, within one paragraph.
bool HoldsOnlyWordCharacters(const TDoc& doc, const TTextRange& range)
{
    const TPar& par = *doc.Par(range.Start.Paragraph);
    const int32_t end = std::min(range.End.Offset, par.Length());
    for (int32_t at = std::max(0, range.Start.Offset); at < end; ++at) {
        if (IsWordSeparator(par.CodeAt(at)))
            return false;
    }
    return true;
}

// Whether the selection is made of word characters: from the last range to the first,
// skipping ranges over several paragraphs, up to the first range that holds another
// character; true when a range examined before that held word characters only.
bool SelectionOfWordCharacters(const TDoc& doc)
{
    bool wordsFound = false;
    for (int32_t i = doc.Selection->Count() - 1; i >= 0; --i) {
        const TTextRange& range = doc.Selection->Item(i);
        if (range.Start.Paragraph != range.End.Paragraph)
            continue;
        if (!HoldsOnlyWordCharacters(doc, range))
            break;
        wordsFound = true;
    }
    return wordsFound;
}

// Whether deleting the one range leaves two different tables meeting.
bool DeletionJoinsTables(TDoc& doc, const TTextRange& range)
{
    const int32_t first = range.Start.Paragraph;
    const int32_t last = range.End.Paragraph;
    if (range.Start.Offset != 0 || IsFirstOfStory(doc, first) || IsLastOfStory(doc, last) ||
        range.End.Offset < doc.Par(last)->Length() - 1 || !InTable(doc, first - 1) ||
        !InTable(doc, last + 1))
        return false;
    TTextRange before;
    TTextRange after;
    return doc.GetTableRange(first - 1, before) && doc.GetTableRange(last + 1, after) &&
           before.Start.Paragraph != after.Start.Paragraph;
}

// The single-character deletion of Delete and Backspace: the step joins the run of
// typed and deleted characters that undo takes back at once. A word that lost a letter is
// being typed again: spelling as you type judges it only once it is finished.
void DeleteCharacterRange(TDoc& doc, const TTextPosition& start, const TTextPosition& end,
                          uint16_t flags, uint8_t code)
{
    // Stand-in until deletion reads the editing-a-word and backspace bytes: none is set.
    doc.Perform(
        TDeleteRangeRequest { .Fragment = nullptr, .Start = start, .End = end, .Flags = flags });
    if (doc.Flag(dfStepRecorded) && doc.LastStep()) {
        TOperation& step = *doc.LastStep();
        if (code == 12 || code == ' ')
            step.Space = 1;
        else if (code > ' ')
            step.Typing = 1;
        step.Deletion = 1;
    }
    // A paragraph mark joins two paragraphs: no word goes on there.
    if (start.Paragraph == end.Paragraph && !IsWordSeparator(code))
        doc.TrackWordAtCaret(true);
    PlayEventSound(seDeletion);
}

// Deletes the range the word and line commands found, after the note-mark check.
void DeleteFoundRange(TDoc& doc, TTextRange range, uint16_t flags)
{
    if (SamePosition(range.Start, range.End))
        return;
    if (doc.RangeHasNoteEndMark(range)) {
        ShowNoteEndMarkMessage();
        return;
    }
    if (doc.HasSelection())
        doc.CollapseSelectionToStart();
    doc.Perform(TDeleteRangeRequest {
        .Fragment = nullptr, .Start = range.Start, .End = range.End, .Flags = flags });
    PlayEventSound(seDeletion);
}

TTextRange Ordered(const TTextPosition& a, const TTextPosition& b)
{
    const bool aFirst =
        a.Paragraph < b.Paragraph || (a.Paragraph == b.Paragraph && a.Offset <= b.Offset);
    return aFirst ? TTextRange { a, b } : TTextRange { b, a };
}

} // namespace

bool DeleteSelectionGuarded(TCommandManager& manager, TDoc& doc)
{
    if (doc.SelectionHasNoteEndMark()) {
        ShowNoteEndMarkMessage();
        return false;
    }
    const int32_t count = doc.HasSelection() ? doc.Selection->Count() : 0;
    if (count == 0)
        return false;
    const TTextRange first = doc.Selection->Item(0);
    if (doc.Flag(dfIsDuvaveZidu) && count == 1) {
        const TTextRange main = doc.GetMainTextRange();
        if (SamePosition(first.Start, main.Start) && SamePosition(first.End, main.End)) {
            TKeySounds& sounds = GetKeySounds();
            sounds.SetMuted(true);
            {
                TScopeGuard unmute([&sounds] { sounds.SetMuted(false); });
                manager.ExecuteCommand(cmEmptyDuvaveZidu);
            }
            PlayEventSound(seDeletion);
            return false;
        }
    }
    const bool joinTables = count == 1 && DeletionJoinsTables(doc, first);
    uint16_t flags = dlFinalMark;
    if (WiseCutAndPaste() && !SelectionOfWordCharacters(doc))
        flags |= dlSmartSpacingWholeWords;
    // Stand-in until deletion reads a whole-story byte: none is set.
    const TPooledFragment ranges = doc.CopySelection();
    doc.Perform(TDeleteRangeRequest {
        .Fragment = ranges.get(), .Start = first.Start, .End = first.End, .Flags = flags });
    PlayEventSound(seDeletion);
    return joinTables;
}

void TEditCommands::DeleteForward(TDoc& doc)
{
    const TTextPosition caret = doc.Caret;
    if (doc.IsNoteEndMark(caret)) {
        ShowNoteEndMarkMessage();
        return;
    }
    const int32_t paragraph = caret.Paragraph;
    const TPar& par = *doc.Par(paragraph);
    // An empty paragraph between two tables: once it is gone the tables meet.
    m_joinTables = caret.Offset == 0 && !IsFirstOfStory(doc, paragraph) &&
                   !IsLastOfStory(doc, paragraph) && par.Length() == 1 && !par.IsTableParagraph() &&
                   InTable(doc, paragraph - 1) && InTable(doc, paragraph + 1);
    if (caret.Offset >= par.Length())
        return;
    const uint8_t code = par.CodeAt(caret.Offset);
    TTextPosition end = caret;
    if (caret.Offset + 1 >= par.Length()) {
        if (IsLastOfStory(doc, paragraph))
            return;
        MakePosition(paragraph + 1, 0, end);
    } else {
        ++end.Offset;
    }
    DeleteCharacterRange(doc, caret, end, dlFinalMark, code);
}

void TEditCommands::DeleteBackward(TCommandManager& manager, TDoc& doc)
{
    if (doc.HasSelection()) {
        if (doc.IsWholeCellsSelection(*doc.Selection))
            manager.ExecuteCommand(cmDeleteCells);
        else
            m_joinTables = DeleteSelectionGuarded(manager, doc);
        return;
    }
    const TTextPosition caret = doc.Caret;
    const int32_t paragraph = caret.Paragraph;
    if (caret.Offset == 0 && IsFirstOfStory(doc, paragraph))
        return;
    TTextPosition start = caret;
    if (caret.Offset > 0)
        --start.Offset;
    else
        MakePosition(paragraph - 1, doc.Par(paragraph - 1)->Length() - 1, start);
    if (doc.IsNoteEndMark(start)) {
        ShowNoteEndMarkMessage();
        return;
    }
    // A table row after an empty paragraph that follows another table: removing that
    // paragraph lets the tables meet.
    m_joinTables = caret.Offset == 0 && doc.Par(paragraph)->IsTableParagraph() &&
                   paragraph >= doc.StoryFirst(doc.StoryOfParagraph(paragraph)) + 2 &&
                   doc.Par(paragraph - 1)->Length() == 1 && !InTable(doc, paragraph - 1) &&
                   InTable(doc, paragraph - 2);
    const uint8_t code = doc.Par(start.Paragraph)->CodeAt(start.Offset);
    DeleteCharacterRange(doc, start, caret, dlFormatFromListStart, code);
}

void TEditCommands::DeleteWord(TDoc& doc, int32_t commandId)
{
    const TTextPosition position = SelectionStart(doc);
    const TTextPosition boundary =
        commandId == cmDeleteNextWord ? doc.WordRight(position) : doc.WordLeft(position);
    uint16_t flags = WiseCutAndPaste() ? dlSmartSpacing : 0;
    if (commandId == cmDeleteNextWord)
        flags |= dlFinalMark;
    DeleteFoundRange(doc, Ordered(position, boundary), flags);
}

void TEditCommands::DeleteLinePart(TDoc& doc, int32_t commandId)
{
    const TTextPosition startCaret = doc.Caret;
    const TTextPosition position = SelectionStart(doc);
    const TPar& par = *doc.Par(position.Paragraph);
    const TLine* found = LineAt(doc, position);
    if (!found)
        return;
    const TLine& line = *found;
    TTextPosition lineStart = position;
    lineStart.Offset = line.FirstPosition;
    TTextPosition lineEnd = position;
    lineEnd.Offset = line.FirstPosition + line.Count;
    TTextRange range { lineStart, lineEnd };
    if (commandId == cmDeleteToLineStart) {
        range.End = position;
    } else if (commandId == cmDeleteToLineEnd) {
        // The paragraph mark or the break that ends the line stays.
        if (&line == par.Lines.back() || LineEndsWithBreak(line))
            --lineEnd.Offset;
        range = { position, lineEnd };
    }
    DeleteFoundRange(doc, range,
                     static_cast<uint16_t>(dlFinalMark | (WiseCutAndPaste() ? dlSmartSpacing : 0)));
    if (commandId == cmDeleteToLineEnd)
        return;
    const int32_t back = std::min(startCaret.Paragraph, doc.ParCount() - 1);
    doc.SetCursorPos(back, std::min(startCaret.Offset, doc.Par(back)->Length() - 1), 0, 0);
}
