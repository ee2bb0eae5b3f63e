#pragma once

// The DOC writer's stories besides the main text: the footnotes and the endnotes the text
// refers to, each note's text in reference order; the headers and footers of the saved
// sections, after the six note separators. All of them follow the main text in one run of
// character positions. And the hidden bookmarks the main text ends with.

#include "io/WordWriterFields.h"

struct TSaveState;
struct TWordHiddenBookmarks;
struct TWordPictureBullets;
class TWordDocWriter;
class TWordTextWriter;

// Writes the notes of the kind (footnotes or endnotes) referenced in the text written;
// returns whether there were any.
bool WriteNotesStory(TWordTextWriter& text, TWordDocWriter& writer, TWordStoryKind story);

// Writes the header story when the saved sections have headers or footers to keep or a
// note separator is hidden; returns whether it was written.
bool WriteHeadersStory(TWordTextWriter& text, TWordDocWriter& writer);

// Writes the header list (where each header story starts) to the table stream.
void WriteHeaderPlc(TWordDocWriter& writer);

// The hidden bookmarks of the save: the picture bullets' pictures, and the caret and the
// writing target when the save keeps them. Nothing in the document changes.
TWordHiddenBookmarks MakeHiddenBookmarks(TSaveState& save, const TWordPictureBullets& bullets);
