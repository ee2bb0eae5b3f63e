#pragma once

#include "platform/Region.h"

#include <cstdint>

struct TTableRow;

// A row or column insertion marker at a table edge. The document keeps the one it
// shows and reads it as its table-insertion request. Rows are referenced, not copied:
// like everything a hit test returns they are valid only until the next layout change.
struct TTableMarker
{
    uint8_t Kind { 0 };           // 0 none, 1 row marker, 2 column marker
    TPixelRect Rect;              // view pixels
    int32_t TableParagraph { 0 }; // the table's first paragraph
    TTableRow* TemplateRow { nullptr };
    TTableRow* Row { nullptr };   // the row at the marker; nullptr below the last row
    int32_t GuideWidth { 0 };     // pixels
    int32_t ColumnBoundary { 0 }; // twips
};
