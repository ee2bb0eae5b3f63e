#pragma once

#include <cstdint>
#include <vector>

class TCommandManager;
class TCompoundFragment;
class TDoc;
class TField;
struct TTextPosition;

// Steps the field, note and index commands share between their source files.

// The selection becomes the ranges of the fields, in document order; nothing happens for
// an empty list.
void SelectFieldList(TDoc& doc, const std::vector<TField*>& fields);
// Copies the fields' text to the clipboard and gives the selection back.
void CopyFieldList(TCommandManager& manager, TDoc& doc, const std::vector<TField*>& fields);
// Turns the fields into plain text and deletes it, as one undo step.
void DeleteFieldList(TDoc& doc, const std::vector<TField*>& fields);

// The selection becomes the set, normalised, with the current formats refreshed.
void SelectFragments(TDoc& doc, TCompoundFragment& set);
// Deletes the selection with the default deletion parameters.
void DeleteSelectedText(TDoc& doc);
// A step pushed since the stamp undoes together with the step before it.
void JoinNewStepToPrevious(TDoc& doc, int32_t stamp);
// The caret goes to the position without a selection.
void MoveCaretTo(TDoc& doc, const TTextPosition& position);
void RequestUpdateAfterFieldCommand();

// Notes (NoteCommands.cpp) and the index (IndexCommands.cpp).
bool IsNoteCommand(int32_t commandId);
void RunNoteCommand(TDoc& doc, int32_t commandId);
bool IsIndexCommand(int32_t commandId);
void RunIndexCommand(TCommandManager& manager, TDoc& doc, int32_t commandId);
