#pragma once

#include "editing/RowFormatRequest.h"

#include <cstdint>
#include <vector>

class TCommandManager;
class TDoc;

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

// 215100: the touched cells get the colour as their shading, as one row-format step.
void ShadeTouchedCells(TDoc& doc, int32_t color);
