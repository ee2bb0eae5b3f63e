#pragma once

#include "model/CompoundFragment.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <vector>

class TCommandManager;
class TDoc;
class TField;

// Steps the field, note and index commands share between their source files.

// The selection and caret as they were, put back (with the current formats) when the
// scope ends unless dismissed.
class TSavedSelection
{
public:
    explicit TSavedSelection(TDoc& doc);
    TSavedSelection(const TSavedSelection&) = delete;
    TSavedSelection& operator=(const TSavedSelection&) = delete;
    ~TSavedSelection();
    void Dismiss() { m_dismissed = true; }

private:
    TDoc& m_doc;
    TTextPosition m_caret;
    TPooledFragment m_selection;
    bool m_dismissed { false };
};

// The selection becomes the ranges of the fields, in document order; nothing happens for
// an empty list.
void SelectFieldList(TDoc& doc, const std::vector<TField*>& fields);
// After a new selection: the caret goes into it when it lies outside, the selection is
// scrolled into view, and the view repainted unless view updates are suppressed.
void RevealSelection(TDoc& doc);
// Copies the fields' text to the clipboard and gives the selection back.
void CopyFieldList(TCommandManager& manager, TDoc& doc, const std::vector<TField*>& fields);
// Turns the fields into plain text and deletes it, as one undo step.
void DeleteFieldList(TDoc& doc, const std::vector<TField*>& fields);

// The ranges of the fields, in the order of the list.
TPooledFragment FieldRanges(TDoc& doc, const std::vector<TField*>& fields);
// The selection becomes the set, normalised, with the current formats refreshed.
void SelectFragments(TDoc& doc, TCompoundFragment& set);
// Deletes the selection with the default deletion parameters.
void DeleteSelectedText(TDoc& doc);
// A step pushed since the stamp undoes together with the step before it.
void JoinNewStepToPrevious(TDoc& doc, int32_t stamp);
// The caret goes to the position without a selection.
void MoveCaretTo(TDoc& doc, const TTextPosition& position);
void RequestUpdateAfterFieldCommand();

// Bookmarks and hyperlinks (LinkCommands.cpp), notes (NoteCommands.cpp) and the index
// (IndexCommands.cpp).
bool IsLinkCommand(int32_t commandId);
void RunLinkCommand(TCommandManager& manager, TDoc& doc, int32_t commandId);
bool IsNoteCommand(int32_t commandId);
void RunNoteCommand(TDoc& doc, int32_t commandId);
bool IsIndexCommand(int32_t commandId);
void RunIndexCommand(TCommandManager& manager, TDoc& doc, int32_t commandId);
