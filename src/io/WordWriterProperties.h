#pragma once

// The DOC writer's property lists: a character or paragraph format becomes a sequence of
// properties, each a 16-bit code and its operand, appended to a byte buffer. The lists name
// fonts, styles and lists by their numbers in the file being written; the save that writes
// them hands those numbers in through TWordPropertyIndexes.

#include "model/Formats.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class TSaveStyles;
struct TSaveState;

// The codes of the properties, by their names: the ones the DOC reader interprets (one list
// for both directions), and the ones only the writer emits.
namespace WordSprmCode {
#define WORD_SPRM(name, word97, word6, operand) inline constexpr uint16_t name = word97;
#include "io/WordSprms.def"
#undef WORD_SPRM
// The font of the characters beyond ASCII outside East Asian scripts, and the language in
// its newer layout: written beside the ones read, for readers that look there.
inline constexpr uint16_t CRgFtc2 = 0x4A51;
inline constexpr uint16_t CRgLid0 = 0x4873;
// Hidden text, and a field character whose field shows nothing (an index entry).
inline constexpr uint16_t CFVanish = 0x083C;
inline constexpr uint16_t CFFldVanish = 0x0802;
} // namespace WordSprmCode

// What the property lists need from the rest of the save. The writer fills it once its font
// table, style sheet and list census are settled; the lists only read it.
struct TWordPropertyIndexes
{
    // The index in the file's font table (ftc) of each registered font that the save uses;
    // a font without one is written as font 0.
    std::map<int32_t, int32_t> FontIndexes;
    // The styles the save writes (their based-on chains, built-in types and tab stops), and
    // the istd of each by the same index. A style without an istd is written as istd 0.
    const TSaveStyles* Styles { nullptr };
    std::vector<uint16_t> Istds;
    // The istds of the character styles "Footnote Reference" and "Endnote Reference".
    uint16_t FootnoteReferenceIstd { 0 };
    uint16_t EndnoteReferenceIstd { 0 };
    // The census of the save: the number each used list is written with. Without it every
    // list is written as no list.
    const TSaveState* Census { nullptr };
    // Off when the saved range lies inside one table cell: its paragraphs are then written
    // as plain paragraphs, without table membership.
    bool TablesAsTables { true };

    int32_t FontIndexOf(int32_t font) const;
    uint16_t IstdOf(int32_t style) const;
    int32_t ListNumberOf(int32_t listId) const;
};

// The run whose character list is built, when it is a note's reference mark: the list then
// starts with the matching reference style.
enum class TWordNoteReference : uint8_t
{
    None,
    Footnote,
    Endnote,
};

// Whom a paragraph list is built for: a paragraph of the text is written against its style,
// a style's own list against the styles it is based on.
enum class TWordPapMode : uint8_t
{
    Paragraph,
    Style,
};

// The program numbers its 16 highlight colours (1-16) in an order of its own; DOC files name
// colours by the entries of their colour index table, which starts with black. The entry
// that shows the highlight colour; 0 (automatic) for none.
uint8_t WordColorIndexOfHighlight(int32_t highlightIndex);

// Appends one property: its code, then an operand of a byte (the value's low 8 bits), a
// word (its low 16 bits) or four bytes. The writer's other lists (table rows, sections,
// special characters) are made of them too.
void AppendByteSprm(std::vector<uint8_t>& out, uint16_t code, int32_t value);
void AppendWordSprm(std::vector<uint8_t>& out, uint16_t code, int32_t value);
void AppendLongSprm(std::vector<uint8_t>& out, uint16_t code, uint32_t value);

// Appends the character list of the set fields of format (NotSet fields say nothing).
void BuildChpSprms(const TCharFormat& format, const TWordPropertyIndexes& indexes,
                   std::vector<uint8_t>& out, TWordNoteReference note = TWordNoteReference::None);

// Appends the paragraph list: the istd of the format's style (when set), then the properties
// of the set fields.
void BuildPapSprms(const TParFormat& format, const TWordPropertyIndexes& indexes, TWordPapMode mode,
                   std::vector<uint8_t>& out);

// The length byte of a tab change counts at most this many operand bytes.
inline constexpr size_t MaxTabChangeOperand = 255;

// Appends the operand of the tab change (its length byte first) that gives a paragraph, or a
// style, the stops of format's tab table. Returns false, appending nothing, when the format
// sets no tab table or its stops change nothing. A change too long for its length byte keeps
// every added stop it can and as many deletions as then fit.
bool BuildTabSprmOperand(const TParFormat& format, const TWordPropertyIndexes& indexes,
                         TWordPapMode mode, std::vector<uint8_t>& out);

// A paragraph list (istd included) longer than this does not fit a formatted disk page.
inline constexpr size_t MaxInlinePapxSize = 480;

// The over-long lists that one save has moved into its "Data" stream already: the list
// (without its istd) and the offset of its block.
using TWordHugePapxMemo = std::map<std::vector<uint8_t>, uint32_t>;

// Moves an over-long paragraph list into the "Data" stream: papx becomes its istd and a
// reference to a block (a 16-bit length, then the list without the istd) at the end of data;
// a list stored before in this save reuses its block. Returns whether papx was replaced.
// Throws std::length_error for a list too long for the block's length.
bool StoreHugePapx(std::vector<uint8_t>& papx, std::vector<uint8_t>& data, TWordHugePapxMemo& memo);
