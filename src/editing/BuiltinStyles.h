#pragma once

#include <cstdint>
#include <vector>

class TDoc;
class TStyleList;

// Makes sure the document holds the built-in style of the type (Heading 1-9 are types
// 1-9, header 31, footer 32), importing it from the built-in style set as one recorded
// style-sheet step. Returns the style's index, -1 when it cannot be had.
int32_t EnsureBuiltinStyle(TDoc& doc, int32_t type);

// Makes sure the document holds the header and footer styles; those taken from the
// built-in set share one tab table with a centre tab at half the text width and a right
// tab at the text width of the first section.
void EnsureHeaderFooterStyles(TDoc& doc);

// Makes sure the document holds the table-of-contents title (type 91) and the styles of
// the first `levels` contents levels (types 19-27): taken from the sources in turn, then
// made new (each level based like the one above it and indented 240 twips more). One
// recorded style-sheet step, only when styles were added.
// Stand-in until the contents builder is built: sources are imported add-only, without prompts.
void EnsureTocStyles(TDoc& doc, const std::vector<const TStyleList*>& sources, int32_t levels);
