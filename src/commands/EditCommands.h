#pragma once

#include "commands/CommandExecutors.h"

#include <cstdint>

class TDoc;

// The Edit and Insert commands (3000-5999) that edit the text directly: special
// characters and breaks, section breaks, deleting, selecting, undo and redo, the
// paragraph commands, case conversion, copying formats and Duplicate Selection; and the
// clipboard, Duvave Zidu and clip commands (ClipboardCommands.h), the field commands
// (FieldCommands.h), the insert, find and browse commands (InsertCommands.h) and Calculate
// in the same frame.
// Every command works on the command-target document; after each one an empty paragraph
// removed from between two tables lets the two tables join (AutoCorrect "CorrectTables").
// Stand-in until toolbar drop-downs are built: 4040 stays unhandled.
class TEditCommands : public TCommandExecutor
{
public:
    bool Handles(int32_t commandId) const override;
    void Execute(TCommandManager& manager, int32_t commandId) override;

private:
    void Run(TCommandManager& manager, TDoc& doc, int32_t commandId);
    void InsertSpecialCharacter(TCommandManager& manager, TDoc& doc, int32_t commandId);
    void InsertSectionBreak(TCommandManager& manager, TDoc& doc, int32_t commandId);
    void DeleteForward(TDoc& doc);
    void DeleteBackward(TCommandManager& manager, TDoc& doc);
    void DeleteWord(TDoc& doc, int32_t commandId);
    void DeleteLinePart(TDoc& doc, int32_t commandId);
    void Select(TCommandManager& manager, TDoc& doc, int32_t commandId);
    void RunParagraphCommand(TDoc& doc, int32_t commandId);
    void DuplicateSelection(TCommandManager& manager, TDoc& doc);
    // Joins the caret's table with the one before it when this command's deletion left
    // them meeting.
    void JoinTablesAfterDeletion(TDoc& doc) const;

    // Set when the running command's deletion leaves two tables meeting.
    bool m_joinTables { false };
};

// The code a command of 3000-3027 types or inserts: a control code (13, 11, 12, 15), an
// 8-bit code of code page 1252 or a UTF-16 space; 0 for any other identifier.
char16_t SpecialCharacterCode(int32_t commandId);

// Deletes the document's selection unless it holds a note's last paragraph mark (then the
// user is told why nothing happens); all of the Duvave Zidu's text empties it instead.
// Returns whether the deletion leaves two different tables meeting.
bool DeleteSelectionGuarded(TCommandManager& manager, TDoc& doc);

// After a new selection: the main window's Format Brush, Highlight or Font colour tool
// applies to it at once.
void ApplyMouseToolToSelection(TCommandManager& manager, TDoc& doc);

// The message shown instead of deleting a note's last paragraph mark.
extern const char* const NoteEndMarkMessage;
