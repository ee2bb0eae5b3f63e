#pragma once

#include "editing/RowFormatRequest.h"

#include <cstdint>
#include <string>
#include <vector>

class TCommandManager;
class TDoc;
struct TTableInfo;

// The families of the Objects range (15000-17999) that TTableCommands runs: each tells
// whether it runs a command (a command whose dialog or page is absent is not run) and
// runs it on the command-target document.

// Pictures, horizontal lines, templates, the Format Brush, columns, section breaks and
// the Sections page (commands/ObjectCommands.cpp).
bool HandlesObjectCommand(int32_t commandId);
void RunObjectCommand(TCommandManager& manager, TDoc& doc, int32_t commandId);

// Page numbering (commands/PageCommands.cpp).
bool HandlesPageCommand(int32_t commandId);
void RunPageCommand(TDoc& doc, int32_t commandId);

// Tables and the formatting search (commands/TableCommands.cpp).
bool HandlesTableCommand(int32_t commandId);
void RunTableCommand(TCommandManager& manager, TDoc& doc, int32_t commandId);

// Copies of the table rows the selection touches (or the caret's row), each once and in
// table order, and per copy the cells a selected range or the caret lies in.
struct TTouchedRows
{
    TRowFormatRequest Request;
    std::vector<std::vector<int32_t>> Cells; // per entry of Request.Contents
};
TTouchedRows CollectTouchedRows(TDoc& doc);

// Whether a row of the table (an index into its rows) repeats as a header row.
bool IsHeaderRow(const TTableInfo& table, int32_t row);
// Whether the rows (indices in table order) may become header rows: one after the
// other, starting at the table's first row or just below a header row.
bool RowsContinueTableTop(const TTableInfo& table, const std::vector<int32_t>& rows);

// Insert Table, or Convert Text to Table over a selection, through its dialog; its
// "Edit" choice opens the default table document afterwards
// (commands/TableInsertCommands.cpp).
void InsertTableByDialog(TDoc& doc);

// The cell separators of the text and table conversions, as the options store them:
// these codes, or any printable character itself.
inline constexpr int32_t SeparateByParagraphs = 2;
inline constexpr int32_t SeparateByTabs = 9;
inline constexpr int32_t SeparateByCommas = 44;
// The option for a dialog's choice (a TCellSeparatorKind); an "Other" box that does
// not start with a printable character gives unprintableOther.
int32_t SeparatorOption(uint8_t kind, const std::u16string& other, int32_t unprintableOther);

// 215100: the touched cells get the colour as their shading, as one row-format step.
void ShadeTouchedCells(TDoc& doc, int32_t color);
