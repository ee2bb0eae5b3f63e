#include "editing/Operation.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"

#include <cstdlib>

namespace {

enum class TTravel
{
    Undo,
    Redo,
};

bool GroupUndoOn()
{
    return GetOptions().Edit.Has(TEditOptions::efGroupUndo);
}

// Whether a run of undone (redone) steps goes on from a, just processed, to b.
bool RunContinues(const TOperation& a, const TOperation* b, TTravel travel, int32_t steps,
                  int32_t spaces)
{
    if (!b)
        return false;
    if (GroupUndoOn() && a.Deletion == b->Deletion &&
        a.CaretAfter.Paragraph == b->CaretAfter.Paragraph &&
        std::abs(a.CaretAfter.Offset - b->CaretAfter.Offset) <= 1) {
        const bool typing = (a.Typing && b->Typing) || (a.Typing && b->Space && spaces == 0) ||
                            (a.Space && b->Typing && steps == 1 && spaces == 1);
        if (typing)
            return true;
    }
    const TOperation& later = travel == TTravel::Undo ? a : *b;
    return later.Join != 0;
}

// Marks at and before the undo position keep their meaning; those after it name steps
// that a push drops.
void ForgetMarkersAfter(int32_t position, std::initializer_list<int32_t*> markers)
{
    for (int32_t* marker : markers) {
        if (*marker != TDoc::NoMarker && *marker > position)
            *marker = TDoc::NoMarker;
    }
}

void RequestUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

} // namespace

void TDoc::BeginOperation(TOperation* operation)
{
    OpenOperations.push_back(operation);
    OpenOperation = operation;
}

void TDoc::EndOperation()
{
    // Whatever the step changed, the formatting index no longer describes the text; it is
    // read only once the outermost operation is done.
    if (OpenOperations.size() <= 1)
        ClearFormatIndex();
    if (!OpenOperations.empty())
        OpenOperations.pop_back();
    OpenOperation = OpenOperations.empty() ? nullptr : OpenOperations.back();
}

void TDoc::AddSubOperation(std::unique_ptr<TSubOperation> subOperation)
{
    // Without an operation that records, the change stays and its record goes.
    if (OpenOperation && subOperation)
        OpenOperation->SubOperations.push_back(std::move(subOperation));
}

void TDoc::SetOpenStepSelectionBefore(const TTextRange& range, const TTextPosition& caret)
{
    if (!OpenOperation)
        return;
    OpenOperation->SelectionBefore->SetRange(range.Start.Paragraph, range.Start.Offset,
                                             range.End.Paragraph, range.End.Offset);
    OpenOperation->CaretBefore = caret;
}

void TDoc::PushOperation(std::unique_ptr<TOperation> operation)
{
    if (!operation || operation->IsEmpty())
        return;
    SetModified(true);
    operation->SelectionAfter->CopyRanges(*Selection);
    operation->SelectionAfter->Block = Selection->Block;
    operation->CaretAfter = Caret;
    operation->ScrollFlag = Flag(dfNoCaretScroll) ? 0 : 1;
    ForgetMarkersAfter(UndoPosition, { &SaveMarker, &SafeCopyMarker, &BackupMarker });
    History.resize(static_cast<size_t>(UndoPosition + 1));
    History.push_back(std::move(operation));
    ++UndoPosition;
    SetFlag(dfChangedSinceSafeCopy, true);
    SetFlag(dfUntouched, false);
    RequestUpdate();
}

TOperation* TDoc::LastStep() const
{
    return History.empty() ? nullptr : History.back().get();
}

bool TDoc::IsCurrentUndoStep(const TOperation& step) const
{
    return UndoPosition >= 0 && History[static_cast<size_t>(UndoPosition)].get() == &step;
}

bool TDoc::IsCurrentRedoStep(const TOperation& step) const
{
    return CanRedo() && History[static_cast<size_t>(UndoPosition + 1)].get() == &step;
}

int32_t TDoc::GetUndoStamp() const
{
    return History.empty() ? 0 : History.back()->SerialNumber;
}

int32_t TDoc::GetRedoStamp() const
{
    return CanRedo() ? History[static_cast<size_t>(UndoPosition + 1)]->SerialNumber : 0;
}

bool TDoc::CanUndo() const
{
    return UndoPosition >= 0;
}

bool TDoc::CanRedo() const
{
    return UndoPosition < static_cast<int32_t>(History.size()) - 1;
}

void TDoc::FinishHistoryRun(const TOperation* last, bool updateNow)
{
    ClearFormatIndex();
    const bool keepCaretInPlace = last && last->ScrollFlag != 1;
    if (keepCaretInPlace) {
        TPushedFlags noScroll(*this, { dfNoCaretScroll });
        FinishOperation();
    } else {
        FinishOperation();
    }
    SetFlag(dfUndoRunning, false);
    SetFlag(dfUndoOrRedoRunning, false);
    SetFlag(dfCaretByKey, false);
    SetModified(UndoPosition != SaveMarker);
    if (TMainFormServices* mainForm = GetMainForm(); mainForm && updateNow)
        mainForm->UpdateUI();
    SetFlag(dfChangedSinceSafeCopy, UndoPosition != SafeCopyMarker);
    SetFlag(dfUntouched, false);
    InvalidateSpellState();
}

void TDoc::Undo(bool finish)
{
    BeginSensitiveOperation(this);
    TScopeGuard endSensitive([] { EndSensitiveOperation(); });
    SetFlag(dfUndoRunning, true);
    SetFlag(dfUndoOrRedoRunning, true);
    int32_t steps = 0;
    int32_t spaces = 0;
    const TOperation* last = nullptr;
    while (UndoPosition >= 0) {
        TOperation& step = *History[static_cast<size_t>(UndoPosition)];
        step.Undo();
        last = &step;
        --UndoPosition;
        ++steps;
        spaces += step.Space ? 1 : 0;
        const TOperation* next =
            UndoPosition >= 0 ? History[static_cast<size_t>(UndoPosition)].get() : nullptr;
        if (!RunContinues(step, next, TTravel::Undo, steps, spaces))
            break;
    }
    if (steps == 1 && (last->Typing || last->Space))
        SetFlag(dfCaretByKey, true);
    if (!finish) {
        ClearFormatIndex();
        SetFlag(dfUndoRunning, false);
        SetFlag(dfUndoOrRedoRunning, false);
        SetFlag(dfCaretByKey, false);
        SetFlag(dfChangedSinceSafeCopy, UndoPosition != SafeCopyMarker);
        SetFlag(dfUntouched, false);
        InvalidateSpellState();
        return;
    }
    FinishHistoryRun(last, !Flag(dfLinkedStepRunning));
}

void TDoc::Redo()
{
    BeginSensitiveOperation(this);
    TScopeGuard endSensitive([] { EndSensitiveOperation(); });
    SetFlag(dfUndoOrRedoRunning, true);
    int32_t steps = 0;
    int32_t spaces = 0;
    const TOperation* last = nullptr;
    while (CanRedo()) {
        TOperation& step = *History[static_cast<size_t>(UndoPosition + 1)];
        step.Redo();
        last = &step;
        ++UndoPosition;
        ++steps;
        spaces += step.Space ? 1 : 0;
        const TOperation* next =
            CanRedo() ? History[static_cast<size_t>(UndoPosition + 1)].get() : nullptr;
        if (!RunContinues(step, next, TTravel::Redo, steps, spaces))
            break;
    }
    if (steps == 1 && (last->Typing || last->Space))
        SetFlag(dfCaretByKey, true);
    FinishHistoryRun(last, !Flag(dfLinkedStepRunning));
}

void TDoc::UndoAll()
{
    BeginSensitiveOperation(this);
    TScopeGuard endSensitive([] { EndSensitiveOperation(); });
    SetFlag(dfUndoRunning, true);
    SetFlag(dfUndoOrRedoRunning, true);
    const TOperation* last = nullptr;
    while (UndoPosition >= 0) {
        TOperation& step = *History[static_cast<size_t>(UndoPosition)];
        step.Undo();
        last = &step;
        --UndoPosition;
    }
    FinishHistoryRun(last, true);
}

void TDoc::RedoAll()
{
    BeginSensitiveOperation(this);
    TScopeGuard endSensitive([] { EndSensitiveOperation(); });
    SetFlag(dfUndoOrRedoRunning, true);
    const TOperation* last = nullptr;
    while (CanRedo()) {
        TOperation& step = *History[static_cast<size_t>(UndoPosition + 1)];
        step.Redo();
        last = &step;
        ++UndoPosition;
    }
    FinishHistoryRun(last, true);
}

void TDoc::ClearUndo()
{
    // A marker at the undo position marks the state the document is in, which the
    // emptied history starts from.
    for (int32_t* marker : { &SaveMarker, &SafeCopyMarker, &BackupMarker }) {
        if (*marker != NoMarker && *marker >= UndoPosition)
            *marker = *marker - UndoPosition - 1;
        else
            *marker = NoMarker;
    }
    History.erase(History.begin(), History.begin() + (UndoPosition + 1));
    UndoPosition = -1;
    RequestUpdate();
}

void TDoc::ClearRedo()
{
    ForgetMarkersAfter(UndoPosition, { &SaveMarker, &SafeCopyMarker, &BackupMarker });
    History.resize(static_cast<size_t>(UndoPosition + 1));
    RequestUpdate();
}

void TDoc::FreeHistory()
{
    // The newest first, so that no step outlives one it was recorded after.
    while (!History.empty())
        History.pop_back();
    UndoPosition = -1;
}

void TDoc::GoToLastEdit()
{
    constexpr int32_t flags = scLimitedRefresh | scRemoveSelection;
    if (History.empty()) {
        SetCursor(Caret, flags);
        return;
    }
    const TTextPosition target = UndoPosition >= 0
                                     ? History[static_cast<size_t>(UndoPosition)]->CaretAfter
                                     : History.front()->CaretBefore;
    const TTextRange story = GetStoryRange();
    if (target.Paragraph >= story.Start.Paragraph && target.Paragraph <= story.End.Paragraph)
        SetCursorPos(target.Paragraph, target.Offset, target.Line, flags);
}
