#pragma once

#include <cstdint>

struct TInsertTableChoice;
struct TTableToTextChoice;

// The small table dialogs: Insert Table (or Convert Text to Table), Insert Cells, Delete
// Cells, Split Cells and Convert Table to Text; each answers true on OK.
// Stand-ins until the dialogs are built: cancelled.
bool EditInsertTable(TInsertTableChoice& choice);
bool AskInsertCells(bool& down);
bool AskDeleteCells(bool& left);
bool AskSplitCells(int32_t& columns, int32_t& rows, int32_t maximum);
bool AskTableToText(TTableToTextChoice& choice);
