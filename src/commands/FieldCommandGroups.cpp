/*
 * Helpers for commands that act on a list of fields: they select all the fields' ranges as one
 * compound selection, scroll it into view, copy it, or delete the fields together with their text.
 * TSavedSelection records the caret and the selection when built and puts them back when destroyed
 * unless dismissed, which lets CopyFieldList return the user's selection after copying. Every
 * change of selection passes through SelectFragments, which marks the selection's field lists
 * invalid.
 */
#include "commands/FieldCommandGroups.h"

#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/MessageDialog.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "model/UndoNames.h"

TSavedSelection::TSavedSelection(TDoc& doc)
    : m_doc(doc), m_caret(doc.Caret), m_selection(NewFragment())
{
    m_selection->Assign(*doc.Selection);
}

TSavedSelection::~TSavedSelection()
{
    if (m_dismissed)
        return;
    {
        // The no-scroll flag is pushed only around the caret move and popped before the selection
        // is put back.
        TPushedFlags inPlace(m_doc, { dfNoCaretScroll });
        m_doc.SetCursorPos(m_caret.Paragraph, m_caret.Offset, m_caret.Line, 0);
    }
    SelectFragments(m_doc, *m_selection);
    RequestUpdateAfterFieldCommand();
}

void RequestUpdateAfterFieldCommand()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

TPooledFragment FieldRanges(TDoc& doc, const std::vector<TField*>& fields)
{
    TPooledFragment set(NewFragment());
    // One range per field, kept in the order of the list.
    set->SetCount(static_cast<int32_t>(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i)
        set->Item(static_cast<int32_t>(i)) = doc.GetFieldRange(fields[i]);
    return set;
}

void SelectFragments(TDoc& doc, TCompoundFragment& set)
{
    set.Normalize();
    doc.Selection->Assign(set);
    // The lists of fields touching the selection describe the old one.
    doc.SetFlag(dfSelectionFieldsValid, false);
    doc.UpdateCurrentFormat();
}

void SelectFieldList(TDoc& doc, const std::vector<TField*>& fields)
{
    if (fields.empty())
        return;
    SelectFragments(doc, *FieldRanges(doc, fields));
    RevealSelection(doc);
    RequestUpdateAfterFieldCommand();
}

void RevealSelection(TDoc& doc)
{
    {
        TPushedFlags noPaint(doc, { dfScrollWithoutPaint });
        // The caret moves to the first range's start only when it lies outside the selection.
        if (!doc.PositionInSelection(doc.Caret)) {
            const TTextPosition& start = doc.Selection->Item(0).Start;
            doc.SetCursorPos(start.Paragraph, start.Offset, 0, 0);
        }
        if (doc.IsSelectionOffScreen())
            doc.ScrollSelectionIntoView();
    }
    if (!doc.Flag(dfSuppressViewUpdates))
        doc.Repaint();
}

void CopyFieldList(TCommandManager& manager, TDoc& doc, const std::vector<TField*>& fields)
{
    TPushedFlags noPiecewise(doc, { dfNoPiecewiseSelectionRepaint });
    // Declared after the flag guard, so it is destroyed first: the old selection is restored while
    // piecewise repainting is still off.
    const TSavedSelection saved(doc);
    SelectFieldList(doc, fields);
    manager.ExecuteCommand(cmEditCopy);
}

void DeleteSelectedText(TDoc& doc)
{
    const TPooledFragment ranges = doc.CopySelection();
    // Item(0) is read unconditionally, so the selection must not be empty.
    const TTextRange first = ranges->Item(0);
    doc.Perform(TDeleteRangeRequest {
        .Fragment = ranges.get(), .Start = first.Start, .End = first.End, .Flags = 0 });
}

void JoinNewStepToPrevious(TDoc& doc, int32_t stamp)
{
    // Joins only when a step has been recorded since the stamp was taken.
    if (doc.GetUndoStamp() != stamp && doc.LastStep())
        doc.LastStep()->Join = 1;
}

void DeleteFieldList(TDoc& doc, const std::vector<TField*>& fields)
{
    TPushedFlags noPiecewise(doc, { dfNoPiecewiseSelectionRepaint });
    SelectFieldList(doc, fields);
    // The function stops before any change when the selection holds a note end mark.
    if (doc.SelectionHasNoteEndMark()) {
        ShowInformation(NoteEndMarkMessage);
        return;
    }
    doc.UndoNameOverride = unDeleteText;
    // The stamps taken before and after removing the fields show whether that removal recorded a
    // step.
    const int32_t before = doc.GetUndoStamp();
    doc.Perform(TDeleteFieldsRequest { .Fields = fields });
    const int32_t removed = doc.GetUndoStamp();
    DeleteSelectedText(doc);
    doc.UndoNameOverride = NoUndoNameOverride;
    // Only a deletion that follows the fields' removal joins it; never an older step.
    if (removed != before)
        JoinNewStepToPrevious(doc, removed);
}

void MoveCaretTo(TDoc& doc, const TTextPosition& position)
{
    doc.SetCursorPos(position.Paragraph, position.Offset, 0, TDoc::scRemoveSelection);
}
