#pragma once

// The DOC writer's table rows: the paragraph that ends a row carries the row's cells,
// their edges, borders, shading and margins, and the row's own values as table
// properties after its paragraph properties.

#include "model/TableRow.h"

#include <cstdint>
#include <limits>
#include <vector>

class TDoc;
struct TWordPropertyIndexes;

// The paragraphs of a story that a save writes, first to last. Cells that lie wholly
// outside them are left out of their rows; a story written whole passes the default.
struct TWordSavedParagraphs
{
    int32_t First { 0 };
    int32_t Last { std::numeric_limits<int32_t>::max() };
};

// A border in the 32-bit form of table cell descriptors: width in eighths of a point (at
// most 255), type, colour index; 0xFFFFFFFF for a border chosen to be absent, 0 for an
// unset one.
uint32_t MakeBrc80(const TBorder& border);

// The table indent of the table that holds the paragraph: over its rows that the saved
// paragraphs reach, the smallest left edge plus left margin of the row's first cell. With
// tableLast, also the table's last paragraph, so that the caller finds it once a table.
int32_t WordTableIndent(TDoc& doc, int32_t paragraph, const TWordSavedParagraphs& saved,
                        int32_t* tableLast = nullptr);

// Appends the table properties of the row that the row-end paragraph ends: nothing when
// tables are not written as tables or the paragraph ends no row.
void BuildRowSprms(TDoc& doc, int32_t rowEndParagraph, const TWordSavedParagraphs& saved,
                   int32_t tableIndent, const TWordPropertyIndexes& indexes,
                   std::vector<uint8_t>& out);
