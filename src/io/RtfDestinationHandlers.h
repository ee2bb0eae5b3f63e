#pragma once

#include "model/Formats.h"

#include <cstdint>

class TRtfReader;

// The resource destinations read their groups item by item rather than through the
// group reader, because most words in them mean something else than in the text.

enum class TRtfItemKind
{
    End,    // the group's closing brace (consumed), or the data ended
    Word,   // a control word; reader.LastScan holds its scan until the next item
    Group,  // a nested "{", with its first word scanned when it opens with one
    Text,   // one byte of text: plain, escaped ("\\", "\{", "\}") or "\'hh"
    Symbol, // any other control symbol ("\~", "\-", "\*" out of place, ...)
};

struct TRtfItem
{
    TRtfItemKind Kind { TRtfItemKind::End };
    // Word, and Group when HasWord: the word's id (-1 for a word the table lacks).
    int32_t Word { -1 };
    bool HasWord { false };
    bool Starred { false }; // Group: it opened with "{\*"
    int32_t Parameter { 0 };
    int32_t Value { 1 };
    uint8_t Byte { 0 };
};

// Reads the next item of the group the read position is in; bytes below 32 are
// passed over. After a Group item the position is inside that group (past its first
// word): the caller reads it to its end or skips it (reader.SkipRtfGroup).
TRtfItem NextRtfItem(TRtfReader& reader);

// Handlers of the resource destinations. Each starts past the destination's word and
// reads up to and including the group's closing brace.
void ReadRtfFontTable(TRtfReader& reader);
void ReadRtfColorTable(TRtfReader& reader);
void ReadRtfStylesheet(TRtfReader& reader);
void ReadRtfListTable(TRtfReader& reader);
void ReadRtfList(TRtfReader& reader);
void ReadRtfListLevel(TRtfReader& reader);
void ReadRtfLevelText(TRtfReader& reader);
void ReadRtfOverrideLevel(TRtfReader& reader);
void ReadRtfListPicture(TRtfReader& reader);
void ReadRtfListOverride(TRtfReader& reader);
// "pn": old-style numbering of the paragraph (or style) whose format is target.
void ReadRtfParagraphNumbering(TRtfReader& reader, TParFormat& target);
// "pntxta", "pntxtb": the text after or before the number.
void ReadRtfNumberText(TRtfReader& reader, int32_t word);
// Document properties, times and the safe-copy words.
void ReadRtfDocumentProperty(TRtfReader& reader, int32_t word);
void ReadRtfDocumentTime(TRtfReader& reader, int32_t word);
void ReadRtfSafeCopyWord(TRtfReader& reader, int32_t word);

// The registered font of the font-table entry numbered number; an unknown number takes
// the entry with the lowest number.
int32_t RtfFontOfNumber(const TRtfReader& reader, int32_t number);
