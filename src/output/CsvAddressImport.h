#pragma once

#include "output/AddressBook.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Importing addresses from a CSV file such as a mail program's contact list: the user
// picks the columns that make up an address and places them on up to six lines; every
// data row becomes one address.

// A CSV file's rows, each a list of fields; row 0 holds the column names. Rows are at
// least as long as the header.
using TCsvRows = std::vector<std::vector<std::u16string>>;

inline constexpr int32_t CsvTemplateLines = 6;

// Splits CSV text into rows. Fields are separated by ",", ";" and the list separator given;
// a field that starts with a quotation mark runs to the closing one and may hold separators,
// line breaks and doubled quotation marks (one each in the value). Empty lines are dropped;
// short rows are padded with empty fields to the header's length.
TCsvRows ParseCsvText(std::u16string_view text, char16_t listSeparator);

// The file's rows (encodings as address books, UTF-16 with a byte-order mark too), split at
// the user's list separator as well; none when the file is no CSV file to import from: it
// cannot be read, or has no data row, or its header has fewer than two columns.
std::optional<TCsvRows> LoadCsvAddressFile(const std::string& path);
bool IsImportableCsv(const TCsvRows& rows);

// The columns chosen for the address, in address order, and the template: one digit per
// column, "0" to "5", the address line on which that column's value goes; the digits never
// decrease.
struct TCsvChoice
{
    std::vector<int32_t> Columns;
    std::string Template;

    bool operator==(const TCsvChoice&) const = default;
};

// The remembered template when it fits that many columns, else one digit for every two
// columns ("0011" for four).
std::string ValidCsvTemplate(std::string_view remembered, size_t columns);
// The template for freshly ticked columns: the first on line 0, the last on a line of its
// own below the others, the ones between two to a line ("011223" for six).
std::string CsvTemplateForCount(size_t columns);

// The choice a file starts with: the remembered column names (one a line) and template
// when the header has every one of those names (letter case aside), else that of a known
// contact-list export recognised by its header, else nothing.
TCsvChoice InitialCsvChoice(const std::vector<std::u16string>& header,
                            std::string_view rememberedNames, std::string_view rememberedTemplate);
// The chosen column names as they are remembered: one a line.
std::string CsvChoiceNames(const TCsvRows& rows, const TCsvChoice& choice);

// For each data row (row 1 on) whether it is imported. With four columns or more, a row
// holding only its first chosen column is skipped, unless that would skip every row.
std::vector<bool> CsvRowFilter(const TCsvRows& rows, const TCsvChoice& choice);

// The address of one row: the chosen values placed on their lines, values of one line
// separated by blanks, empty values and empty lines left out; every line ends in CR LF.
std::u16string FormatCsvRow(const std::vector<std::u16string>& row, const TCsvChoice& choice);

// The addresses of every imported row: the formatted row without its final line break,
// titled with its first line, or "Address N" (N the data row's number from 1).
std::vector<TEnvAddress> CsvAddresses(const TCsvRows& rows, const TCsvChoice& choice);

// --- The template editor's arithmetic, in the editor's content coordinates -------------

struct TCsvFieldBox
{
    int32_t Left { 0 };
    int32_t Top { 0 };
    int32_t Right { 0 };
    int32_t Bottom { 0 };

    bool operator==(const TCsvFieldBox&) const = default;
};

struct TCsvTemplateLayout
{
    std::vector<TCsvFieldBox> Boxes;
    int32_t ContentWidth { 0 };
    int32_t BoxHeight { 0 };
};

// The boxes of the chosen columns from their names' text widths and the text height.
TCsvTemplateLayout LayoutCsvTemplate(const std::string& csvTemplate,
                                     const std::vector<int32_t>& textWidths, int32_t textHeight);

// Where a dragged column would go: the line and the number of that line's boxes before it.
struct TCsvDropPlace
{
    int32_t Line { 0 };
    int32_t Before { 0 };

    bool operator==(const TCsvDropPlace&) const = default;
};
TCsvDropPlace CsvDropPlace(const TCsvTemplateLayout& layout, const std::string& csvTemplate,
                           int32_t x, int32_t y);

// The insertion mark of a drop place: two pixels wide, from Top to Bottom at Left.
struct TCsvInsertionMark
{
    int32_t Left { 0 };
    int32_t Top { 0 };
    int32_t Bottom { 0 };
};
TCsvInsertionMark CsvInsertionMark(const TCsvTemplateLayout& layout, const std::string& csvTemplate,
                                   TCsvDropPlace place);

// Moves the dragged column (an index into the choice) to the drop place. The address never
// starts with empty lines: afterwards the lines move up until the first column is on line 0.
void MoveCsvColumn(TCsvChoice& choice, size_t dragged, TCsvDropPlace place);
