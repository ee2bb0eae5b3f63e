#pragma once

#include <algorithm>
#include <cstdint>

// The bounds every reader puts on what a file may ask for. A file is untrusted: its
// numbers are clamped here so that layout arithmetic cannot overflow, and its sizes and
// nesting are capped so that a small hostile file cannot take the memory, the stack or
// the time of the program. One header, so that all readers agree.

// Lengths in twips (22 inches): page sizes, margins, indents, spacing, tab positions,
// table edges, grid columns and padding.
inline constexpr int32_t MaxImportLength = 31680;

inline int32_t ClampImportLength(int32_t n, int32_t low = -MaxImportLength)
{
    return std::clamp(n, low, MaxImportLength);
}

// Font sizes in half points.
inline constexpr int32_t MinImportFontSize = 2;
inline constexpr int32_t MaxImportFontSize = 2000;
// Character scale and picture scales in percent.
inline constexpr int32_t MinImportCharScale = 1;
inline constexpr int32_t MaxImportCharScale = 600;
inline constexpr int32_t MinImportPictureScale = 1;
inline constexpr int32_t MaxImportPictureScale = 1000;
// List start numbers and levels.
inline constexpr int32_t MaxImportListStart = 32767;
inline constexpr int32_t MaxImportListLevel = 8;
// Footnote and endnote start numbers.
inline constexpr int32_t MinImportNoteStart = 1;
inline constexpr int32_t MaxImportNoteStart = 16383;
// Text columns of a section and cells of a table row.
inline constexpr int32_t MaxImportColumns = 64;
inline constexpr int32_t MaxImportCells = 63;
// Zoom percent and hyphenation zone (twips).
inline constexpr int32_t MinImportZoom = 10;
inline constexpr int32_t MaxImportZoom = 500;

// Nesting: XML elements, complex fields, drawing groups.
inline constexpr int32_t MaxXmlDepth = 256;
inline constexpr int32_t MaxFieldNesting = 64;
inline constexpr int32_t MaxDrawingGroupNesting = 16;

// Sizes in bytes: one XML part, everything inflated from one package, one compound
// file, one compressed metafile.
inline constexpr int64_t MaxXmlPartSize = int64_t { 256 } << 20;
inline constexpr int64_t MaxInflatedPerOpen = int64_t { 1 } << 30;
inline constexpr int64_t MaxCompoundFileSize = int64_t { 1 } << 30;
inline constexpr int64_t MaxCompressedMetafileSize = int64_t { 64 } << 20;

// Spaces that repeated-space elements may add to one paragraph.
inline constexpr int64_t MaxRepeatedSpacesPerParagraph = 1000000;
