#pragma once

#include "model/TextPosition.h"

#include <bitset>
#include <cstdint>
#include <string>

// What a field is: all of them are one class, told apart by this byte.
enum TFieldKind : uint8_t
{
    fkField = 0, // a field with a type code
    fkBookmark = 1,
    fkNoteText = 2,      // the text container of a footnote or endnote
    fkNoteReference = 3, // the reference mark in the text
    fkNoteNumber = 4,    // the number mark at the start of the note text
    fkHeaderFooter = 5,
    fkLockedFragment = 6,
};

// Type codes of kind-0 fields (the numbering of the binary Word field types) that the
// engine tests by number.
enum TFieldTypeCode : uint8_t
{
    ftIndexEntry = 4, // XE
    ftIndex = 8,
    ftToc = 13,
    ftPage = 33,
    ftPageRef = 37,
    ftSymbol = 57,
    ftHyperlink = 88,
};

// A set of field type codes (0..95), as Doc.h has it.
using TFieldTypeSet = std::bitset<96>;

// The keyword a type code's instructions start with; "?" for a code without one,
// including codes beyond the table.
const char* FieldTypeKeyword(int32_t typeCode);
// The field types whose results depend on where the layout puts them.
TFieldTypeSet LayoutDependentFieldTypes();

// A named stretch of text between a start and an end marker in the content streams
// (tags of kinds 30 and 31 whose value is the field's id in its document).
class TField
{
public:
    // Bits of Flags.
    enum : uint8_t
    {
        ffAutoNumbered = 0x01, // a note numbered automatically, without a custom mark
        ffHiddenBookmark = 0x02,
    };

    bool IsNoteKind() const
    {
        return Kind == fkNoteText || Kind == fkNoteReference || Kind == fkNoteNumber;
    }

    uint8_t Kind { fkField };
    // Refreshed from the markers when the document's field list is brought up to date.
    TTextRange Range;
    // The innermost fields still open at the start marker and just after the end marker.
    TField* EnclosingAtStart { nullptr };
    TField* EnclosingAtEnd { nullptr };
    // A result the undo history put back, taken instead of a computed one.
    std::u16string SavedResult;
    uint8_t TypeCode { 0 }; // kind 0 only
    // Starts with the field keyword; for a bookmark its name.
    std::u16string Instruction;
    uint8_t Endnote { 0 };             // note text container: 1 endnote, 0 footnote
    TField* ReferenceMark { nullptr }; // note text container: its reference mark
    int32_t NoteNumber { 0 };          // reference mark: the number last given
    TField* NoteContainer { nullptr }; // reference mark: its text container
    uint8_t Flags { 0 };
    // Reference mark: the number as text in the section's note number format.
    std::string NoteNumberText;
    // What the markers in the content streams hold.
    int32_t Id { 0 };
};

// The type name shown to the user: the display name of the type code when it has one,
// otherwise the instruction's first word.
std::string GetFieldTypeName(const TField& field);
