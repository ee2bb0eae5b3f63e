#pragma once

#include "foundation/Options.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TField;
class TStyleList;

// Field instructions are a keyword followed by arguments and switches in the syntax of
// word-processor field codes: HYPERLINK "target" \l "bookmark" \o "tooltip". Arguments
// with blanks are quoted; inside them \" is a quote and \\ a backslash. Switches compare
// exactly and case-sensitively (\h, not \H).

// --- Tokens -------------------------------------------------------------------------------

// The arguments and switches after the keyword, with their quotes and escapes removed;
// switches keep their backslash. A closing quote always ends an argument ("1-3"\h is two).
std::vector<std::u16string> SplitFieldInstruction(std::u16string_view instruction);
// The text with a backslash before every quote and backslash, to go between quotes.
std::u16string EscapeFieldArgument(std::u16string_view text);

// --- Records ------------------------------------------------------------------------------

// An index entry (XE).
struct TXEOptions
{
    std::u16string EntryText;
    std::u16string CrossReference; // \t: "See ..." instead of a page number
    std::string Bookmark;          // \r: the page range of a bookmark
    uint8_t Bold { 0 };            // \b
    uint8_t Italic { 0 };          // \i
};

// An index (INDEX).
struct TIndexOptions
{
    int32_t Columns { 0 };            // \c, 0..4
    uint8_t RunIn { 0 };              // \r
    uint8_t TabSeparator { 0 };       // \e with a tab: page numbers at a tab stop
    uint8_t LetterHeadingLevel { 1 }; // \y and a digit, the digit minus one
    int32_t Language { 0 };           // \z; the program's default language without it
    uint8_t Headings { 0 };           // \h: letter headings between the groups
};

// --- Parsers ------------------------------------------------------------------------------

struct THyperlinkParts
{
    std::string Target;
    std::string Bookmark;   // \l
    std::u16string Tooltip; // \o
};
THyperlinkParts ParseHyperlinkInstruction(std::u16string_view instruction);

// Without switches: page numbers on, not right-aligned, levels 3, no title. The template
// name is left as it was.
void ParseTocInstruction(std::u16string_view instruction, TGenerateTOC_Options& options);
void ParseIndexEntryInstruction(std::u16string_view instruction, TXEOptions& options);
void ParseIndexInstruction(std::u16string_view instruction, TIndexOptions& options);

// The character code of a SYMBOL field ("SYMBOL 183 \f "Symbol" \s 10"): the digits
// after the first blank, 0 when none stand there, 63 ("?") for an instruction without
// a blank. fontName receives the name after "\f": quoted, or unquoted up to the next
// blank or switch; empty when there is none or its quote is not closed.
int32_t ParseSymbolInstruction(std::string_view instruction, std::string& fontName);

struct TStyleRefParts
{
    int32_t StyleIndex { -1 }; // -1 when the style is not in the list
    std::string StyleName;     // the style's stored name once found
    bool NumberFlag { false }; // \n: the paragraph number instead of the text
    bool FromBottom { false }; // \l: searched from the bottom of the page
};
// The style name is looked up by stored name, by display name, then as a French built-in
// name through its English one.
TStyleRefParts ParseStyleRefInstruction(const TStyleList& styles, std::u16string_view instruction);

struct TReferenceParts
{
    std::string Bookmark;
    bool Hyperlink { false };  // \h
    bool Relative { false };   // PAGEREF \p: "above" or "below"
    bool NoteFormat { false }; // NOTEREF \f: formatted like the note mark
};
TReferenceParts ParsePageRefInstruction(std::u16string_view instruction);
TReferenceParts ParseNoteRefInstruction(std::string_view instruction);

// The arguments of every \* switch ("PAGE \* roman \* MERGEFORMAT"): numbering and case
// switches are read from these alone, so that a name elsewhere in the instruction (a
// bookmark "Chromanet") is no switch.
std::vector<std::u16string> FieldFormatSwitchArguments(std::u16string_view instruction);
// The argument of the last \@ switch; empty without one.
std::u16string FieldDatePicture(std::u16string_view instruction);
// The number style (see FormatNumberInStyle) a \* switch names: alphabetic 1,
// ALPHABETIC 2, roman 3, ROMAN 4. Otherwise the default, where 255 means decimal.
int32_t FieldNumberStyleSwitch(std::u16string_view instruction, int32_t defaultStyle);
// Whether a page or note reference field links to its bookmark.
bool FieldHasHyperlinkSwitch(const TField& field);
// Whether an INCLUDEPICTURE field only links to its picture (\d): the picture is shown
// from its file while the document is open and never stored in the document.
bool IsLinkedPictureField(const TField& field);

// --- Builders -----------------------------------------------------------------------------

// A target with an at sign and neither "//" nor "mailto:" is a mail address.
std::u16string BuildHyperlinkInstruction(std::string_view target, std::string_view bookmark,
                                         std::u16string_view tooltip);
std::u16string BuildTocInstruction(const TGenerateTOC_Options& options);
std::string BuildSymbolInstruction(int32_t code, std::string_view fontName);
