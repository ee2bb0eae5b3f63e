#pragma once

#include "model/Formats.h"

#include <array>
#include <cstdint>
#include <string>

class TDoc;
class TField;
class TSection;

// What the notes dialog asks a new note to be.
struct TInsertNote_Options
{
    std::u16string CustomMark; // empty: numbered automatically
    std::string SymbolFont;    // empty: the mark is in the text's font
    int32_t SymbolCharset { 0 };
    uint8_t Kind { 1 }; // 1 footnote, 2 endnote
    // The reference marks' character formats, footnotes then endnotes, as the dialog
    // edits them; unset fields stay as they are.
    std::array<TCharFormat, 2> MarkFormats { UnsetCharFormat(), UnsetCharFormat() };
};

// Gives an automatically numbered reference mark its running number n in the number
// format of the section's note settings; true when the text changed.
bool UpdateNoteNumberText(TField& mark, const TSection* section, int32_t n);
// The note reference mark a NOTEREF field points to through its bookmark, or nullptr.
TField* FindNoteRefTarget(const TField& field, TDoc& doc);
