#pragma once

#include "model/Formats.h"

#include <cstdint>

class TDoc;
class TPar;

// What a writer that imitates tabs with fill characters (the HTML writer) asks of line
// layout, which defines these: how wide a laid-out tab is, its leader, and how wide one
// fill character is, all in layout units so that they compare.

struct TLaidOutTab
{
    int32_t Width { 0 };
    int32_t Leader { 0 }; // as the line keeps it: 0 none, 1 dots, 2 hyphens, 3 underline
};

// The tab at a position as the paragraph's lines lay it out; zeros when no laid-out line
// holds the position.
TLaidOutTab LaidOutTab(const TPar& paragraph, int32_t position);

// The width of a character in the format, measured as line layout measures; 0 when no
// font could be selected.
int32_t LayoutCharWidth(TDoc& doc, const TCharFormat& format, uint8_t character);
