#pragma once

#include <cstdint>

class TDoc;

// Makes sure the document holds the built-in style of the type (Heading 1-9 are types
// 1-9, header 31, footer 32), importing it from the built-in style set as one recorded
// style-sheet step. Returns the style's index, -1 when it cannot be had.
int32_t EnsureBuiltinStyle(TDoc& doc, int32_t type);

// Makes sure the document holds the header and footer styles; those taken from the
// built-in set share one tab table with a centre tab at half the text width and a right
// tab at the text width of the first section.
void EnsureHeaderFooterStyles(TDoc& doc);
