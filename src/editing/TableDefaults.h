#pragma once

#include "model/Formats.h"
#include "model/TableRow.h"

#include <cstdint>
#include <optional>
#include <vector>

class TDoc;
class TMemory;

// The formats a new cell's one paragraph takes.
struct TNewCellFormats
{
    TParFormat Par;
    TCharFormat Char;
};

// A row to be inserted: its record and the formats of each cell's paragraph (one per cell
// in use; missing ones take the last given, or the defaults).
struct TNewTableRow
{
    TTableRow Row;
    std::vector<TNewCellFormats> Cells;
    // The row mark's formats; none: the row-mark paragraph format and no character format.
    std::optional<TNewCellFormats> RowMark;
};

// The rows of the first table of "Default Table.rtf" in the templates folder, each with
// the formats of its cells' first paragraphs. Empty, without a message, when the file is
// missing, unreadable or holds no table.
std::vector<TNewTableRow> LoadDefaultTableRows();

// Which of count defaults entry index of total takes: the first for the first, the last for
// the last, the others clamped to the ones between. -1 when there are no defaults.
int32_t MapToDefaultIndex(int32_t index, int32_t total, int32_t count);

// A row of columns cells with the built-in defaults: full text width, single 10-twip
// borders, boundaries left for layout to spread evenly.
TTableRow PlainNewTableRow(int32_t columns);

// The format of a new cell's paragraph made from the paragraph format at the insertion
// point, and the format of a row-mark paragraph.
TParFormat NewCellParFormat(const TParFormat& at);
TParFormat RowMarkParFormat();

// Row rowIndex of a new table of rows x columns: the plain defaults with what the default
// table gives, its cells in the formats at the insertion point (cellFormats) with the
// default cells' own attributes over them.
TNewTableRow NewTableRow(int32_t rowIndex, int32_t rows, int32_t columns,
                         const TNewCellFormats& cellFormats,
                         const std::vector<TNewTableRow>& defaults);

// Appends the row's cells, one empty paragraph each, and its row mark to an insert memory;
// the row's record is registered with the document and named by the row-end tag. previous
// is the format of the block before (UnsetParFormat() to start).
void AppendTableRowToMemory(TDoc& doc, TMemory& memory, const TNewTableRow& row,
                            TParFormat& previous);
// Appends a row mark alone, naming a registered copy of the record, in the given formats
// (none: the row-mark paragraph format and no character format).
void AppendRowEndToMemory(TDoc& doc, TMemory& memory, const TTableRow& row, TParFormat& previous,
                          const TNewCellFormats* rowMark = nullptr);
// Inserts a block of whole paragraphs (cells, rows) before the paragraph at, which keeps
// its own character format.
void InsertParagraphBlock(TDoc& doc, const TMemory& memory, int32_t at, int32_t paragraphs);
// Appends one empty cell paragraph in these formats.
void AppendCellToMemory(TMemory& memory, const TNewCellFormats& cell, TParFormat& previous);
// Inserts count empty one-paragraph cells in these formats before the paragraph at; the
// first new cell takes paragraph at. Only the paragraphs: the row's record is the caller's.
void InsertEmptyCells(TDoc& doc, int32_t at, int32_t count, const TNewCellFormats& cell);

// The formats a new cell copies from a paragraph of an existing one: its paragraph format
// and the character format at its start, or at its end (before the mark).
enum class TFormatsAt
{
    Start,
    End,
};
TNewCellFormats CellFormatsOf(TDoc& doc, int32_t paragraph, TFormatsAt at);
