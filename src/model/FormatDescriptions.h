#pragma once

#include "foundation/Memory.h"
#include "model/Formats.h"
#include "model/TableRow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDoc;

// Tests on format records, the copied paragraph format, highlight colours, and the
// readable description of a format pair that style descriptions, the formatting panel
// and the find-and-replace format line show.

bool IsFontFormatUnset(const TCharFormat& format);
bool HasUnsetFontField(const TCharFormat& format);
bool IsParaFormatUnset(const TParFormat& format);
bool SameParaFormat(const TParFormat& a, const TParFormat& b);

// The one copied paragraph format, pasted onto other paragraphs.
struct TParFormatClipboard
{
    bool Present { false };
    TParFormat Format {};
    std::string StyleName;
    std::unique_ptr<TMemory> ListData;
    // The rows of a table the Format Brush picked up and what of that table was
    // selected (a TTableSelectionKind); no rows when the pick lay outside a table.
    std::vector<TTableRow> PickedRows;
    uint8_t PickedSelectionKind { 0 };
};
TParFormatClipboard& ParFormatClipboard();

// The one copied font format, pasted onto other text.
struct TFontFormatClipboard
{
    bool Present { false };
    TCharFormat Format {};
};
TFontFormatClipboard& FontFormatClipboard();
// The copied character format becomes this one.
void StoreCopiedFontFormat(const TCharFormat& format);

// Copies the format without its style, outline level, list, list level and table
// membership (those belong to where the paragraph stands), with the style name and an
// empty list-data buffer.
void StoreCopiedParaFormat(const TParFormat& format, std::string_view styleName);

// The highlight colours 1-16; 0 stands for no highlight (ColorAuto).
inline constexpr int32_t HighlightColorCount = 16;
int32_t HighlightColor(int32_t index);
// The highlight colour (1-16) nearest to the colour by the sum of the red, green and blue
// differences, the lower index on ties; an index whose colour is the excluded one is
// skipped unless it is the colour itself. 0 for ColorAuto. NotSet excludes none.
int32_t FindNearestHighlightColor(int32_t color, int32_t excluded);
bool IsNotHighlightColor(int32_t color);

// The English name of the built-in style whose French name this is, compared without
// regard to case; empty for any other name.
std::string EnglishStyleNameOf(std::string_view name);

// Flags of DescribeFormat.
enum TFormatDescriptionFlags : uint32_t
{
    fdUseDefaults = 1, // an unset font or size is the default character format's
    fdNegatives = 2,   // also "not strike", "not double strike", "no tab stops"
    fdColorValues = 4, // each colour name preceded by its value between two 0x12 bytes
    fdNonBreaking = 8, // font names, measures and units keep together
};

// The set attributes of the pair as readable parts joined by the separator; unset
// attributes write nothing. The document resolves list kinds; without one, lists write
// nothing.
std::string DescribeFormat(const TCharFormat& charFormat, const TParFormat& parFormat,
                           std::string_view separator, uint32_t flags, const TDoc* doc);
