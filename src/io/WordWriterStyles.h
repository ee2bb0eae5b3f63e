#pragma once

// The DOC writer's style sheet and list tables. Before any text is written the save numbers
// its styles (istds) and its picture bullets; the tables are then appended to the table
// stream, each returning where it lies for the file header.

#include "io/WordWriterProperties.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class TDoc;
class TDocObject;
class TSaveStyles;
struct TSaveState;

// Where a table lies in the table stream: its offset and its size, as the file header
// records them.
struct TWordTableExtent
{
    uint32_t Fc { 0 };
    uint32_t Lcb { 0 };
};

// The list tables of one save; all zero when the save uses no list.
struct TWordListTables
{
    TWordTableExtent PlfLst; // the lists and, behind them, their levels
    TWordTableExtent PlfLfo;
    TWordTableExtent SttbListNames;
};

// The built-in identifier (sti) each style of the save is written with, by the style's
// index in the save's styles: its built-in type, WordUserStyleIdentifier, or
// WordUnwrittenStyle for a style beyond the most a style sheet can number.
using TWordStyleIdentifiers = std::vector<uint16_t>;
inline constexpr uint16_t WordUserStyleIdentifier = 0x0FFE;
inline constexpr uint16_t WordUnwrittenStyle = 0xFFFF;

// Adds the save's own character styles "Default Paragraph Font", "Footnote Reference" and
// "Endnote Reference" (with the document's reference formats) to styles, and gives every
// style its istd: Normal 0, the headings 1 to 9, the three save styles 10 to 12, the rest
// from 15 on in their order. A second style of a built-in type that has a fixed istd, or of
// one already given, is written as a style of the user's own. Styles beyond the 4095 that
// istds can number are not written; what names them is written with Normal's istd 0. Fills
// the styles, the istds and the reference istds of indexes.
TWordStyleIdentifiers AssignIstds(TSaveStyles& styles, const TDoc& doc,
                                  TWordPropertyIndexes& indexes);

// Appends the style sheet (its header, then one entry per istd up to the highest, empty
// where no style has it). Styles store what differs from their based-on style.
TWordTableExtent WriteStylesheet(const TWordStyleIdentifiers& identifiers,
                                 const TWordPropertyIndexes& indexes, std::vector<uint8_t>& table);

// The picture bullets of the lists a save uses: the pictures in the order the file keeps
// them (the writer stores them hidden in the text) and each level's number among them.
struct TWordPictureBullets
{
    std::vector<const TDocObject*> Pictures;
    std::map<std::pair<int32_t, int32_t>, int32_t> LevelIndexes; // by list id and level

    // The number of a level's picture; -1 for a level without one.
    int32_t IndexOf(int32_t listId, int32_t level) const;
};

// Numbers the picture bullets of the used lists, list by list in the census's order and
// level by level.
TWordPictureBullets IndexPictureBullets(const TSaveState& census);

// Appends the lists the census found in use, with their levels, the list overrides and the
// list names; appends nothing when no list is used.
TWordListTables WriteLists(const TSaveState& census, const TWordPictureBullets& bullets,
                           const TWordPropertyIndexes& indexes, std::vector<uint8_t>& table);
