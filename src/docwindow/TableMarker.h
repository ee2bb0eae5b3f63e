#pragma once

#include "platform/Region.h"

#include <cstdint>

// A row or column insertion marker at a table edge. The document keeps the one it
// shows and reads it as its table-insertion request. Rows are named by id, so a marker
// kept across an edit names a row that is gone (TDoc::TableRowById gives nullptr) rather
// than freed memory.
struct TTableMarker
{
    uint8_t Kind { 0 };           // 0 none, 1 row marker, 2 column marker
    TPixelRect Rect;              // view pixels
    int32_t TableParagraph { 0 }; // the table's first paragraph
    int32_t TemplateRowId { 0 };
    int32_t RowId { 0 };          // the row at the marker; 0 below the last row
    int32_t GuideWidth { 0 };     // pixels
    int32_t ColumnBoundary { 0 }; // twips
};
