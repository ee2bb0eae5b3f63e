#pragma once

#include <cstdint>

// What TDoc::InsertRowOrColumnAt inserts: filled by the document window when the user
// clicks an insertion marker at a table edge, or by the row and column operations. Rows
// are named by id, so the request stays valid while records move.
struct TTableInsertionRequest
{
    uint8_t Kind { 0 };              // 0 none, 1 a row, 2 a column
    int32_t TableParagraph { 0 };    // a paragraph of the table
    int32_t TemplateRowId { 0 };     // the row the new one copies
    int32_t BeforeRowId { 0 };       // the row to insert before; 0 after the last row
    int32_t ColumnBoundary { 0 };    // twips: where a new column goes
};
