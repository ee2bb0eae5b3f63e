#pragma once

#include "model/Formats.h"

#include <cstdint>
#include <string>

class TDoc;

// Helpers the parts of the HTML writer share.

// The value / 10^decimals with a point and without trailing zeros ("9.6", "12").
// Written by hand: numbers in a page never follow the user's locale.
std::string HtmlDecimal(int64_t value, int32_t decimals);
// A paragraph's format as the page compares it: the written fields only, with the space
// before and after that layout applied (an automatic space before a story's first
// paragraph counts as 0).
TParFormat HtmlParagraphFormat(const TDoc& doc, int32_t index);
// A character format reduced to the fields the page writes, shadow as bold and
// embossed or engraved text in the automatic colour.
TCharFormat HtmlWrittenCharFormat(const TCharFormat& format);
// How many fill characters of a width fill a tab of a width (both in one unit): at
// least one, never more than the page allows, and a fill character without width counts
// as one unit wide.
int32_t HtmlTabFillCount(int32_t tabWidth, int32_t fillWidth);
