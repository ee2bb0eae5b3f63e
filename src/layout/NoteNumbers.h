#pragma once

#include <cstdint>

class TDoc;
class TField;

// Gives the automatically numbered note references of a paragraph, from line fromLine
// on, the running numbers that start at footnote and endnote; true when a number text
// changed (the notes' own paragraphs are then laid out afresh).
bool UpdateNoteNumbers(TDoc& doc, int32_t paragraph, int32_t fromLine, int32_t footnote,
                       int32_t endnote);
// In a paragraph of a note's text: the number marks take the number text of the
// note's automatically numbered reference; true when any changed.
bool SyncNoteNumberMarks(TDoc& doc, int32_t paragraph);
// The reference mark of the note whose text holds the paragraph (the note container
// around its start); nullptr for a paragraph outside note texts.
TField* NoteReferenceOfParagraph(TDoc& doc, int32_t paragraph);
// The document has footnote or endnote texts.
bool DocHasNotes(const TDoc& doc);
