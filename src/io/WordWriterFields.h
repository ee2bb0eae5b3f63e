#pragma once

// What the DOC writer's text walk records of fields, notes and bookmarks while it writes the
// stories, and the tables that locate them, written to the table stream after the text.

#include "io/WordWriterProperties.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TField;
class TWordDocWriter;

// The stories of the file, in the order of their field lists' kinds.
enum class TWordStoryKind : uint8_t
{
    Main,
    Footnotes,
    Endnotes,
    Headers,
};
inline constexpr size_t WordStoryKindCount = 4;

// A field character's entry in its story's field list: where it is (counted from the
// story's start) and its two-byte descriptor.
struct TWordFieldEntry
{
    uint32_t Cp { 0 };
    std::array<uint8_t, 2> Descriptor {};
};

// The notes of one kind referenced in the text, in reference order.
struct TWordNotes
{
    std::vector<uint32_t> ReferenceCps;
    std::vector<bool> AutoNumbered;
    std::vector<TField*> Containers;
    // Where each note's text starts in its story, then the two closing entries.
    std::vector<uint32_t> TextCps;

    bool IsEmpty() const { return ReferenceCps.empty(); }
};

// The bookmarks written: the start and end of each, document-wide, and for each started one
// the index of its end among the ends.
struct TWordBookmarks
{
    std::vector<const TField*> Fields;
    std::vector<uint32_t> StartCps;
    std::vector<uint32_t> EndCps;
    std::vector<uint32_t> EndIndexes;
    std::vector<std::u16string> Names;
};

// The state of the field marks across the stories of one save.
struct TWordFieldMarks
{
    TWordStoryKind Story { TWordStoryKind::Main };
    std::array<std::vector<TWordFieldEntry>, WordStoryKindCount> Fields;
    TWordNotes Footnotes;
    TWordNotes Endnotes;
    TWordBookmarks Bookmarks;
    // Fields whose start was written and whose end was not, innermost last.
    std::vector<const TField*> OpenFields;
    // Set from a note's reference mark (or its number in the note) to the mark's end: the
    // characters between are in the reference style.
    TWordNoteReference PendingReference { TWordNoteReference::None };
    // The header list: where each header story starts; empty when none is written.
    std::vector<uint32_t> HeaderCps;

    std::vector<TWordFieldEntry>& StoryFields() { return Fields[static_cast<size_t>(Story)]; }
    TWordNotes& NotesOf(bool endnote) { return endnote ? Endnotes : Footnotes; }
};

// The field descriptors: a field's begin (its type code follows), separator and end.
inline constexpr uint8_t WordFieldBegin = 0x13;
inline constexpr uint8_t WordFieldSeparatorDescriptor = 0x94;
inline constexpr uint8_t WordFieldSeparatorFlags = 0xFF;
inline constexpr uint8_t WordFieldEndDescriptor = 0x95;
inline constexpr uint8_t WordFieldEndFlags = 0x80;

// The longest bookmark name the file stores; longer names keep their start.
inline constexpr size_t MaxWordBookmarkName = 255;

// The note reference and note text lists of both kinds (the footnotes', then the endnotes'),
// the bookmarks and the field lists of the stories, in that order, with their places in the
// file information block.
void WriteNotePlcs(TWordDocWriter& writer);
void WriteBookmarks(TWordDocWriter& writer);
void WriteFieldPlcs(TWordDocWriter& writer);
