#pragma once

#include <cstdint>

class TLine;
struct TLayoutState;

// The part of a paragraph's content stream still to be laid out.
struct TStreamWindow
{
    const uint8_t* Data { nullptr };
    int32_t Length { 0 };
};

// Measures items from the start of the window until the line is full or the window is
// empty, and advances the window past the line. layout is the layout state of the
// line's document (its SelectRunFont fills the measuring state); before the call the
// measuring state must hold the format in effect at the window start with its font
// selected, and the tab manager's working table must be prepared for the paragraph.
// Keeps the alignment and leader of each tab in the line, for painting.
void BuildLine(TLine& line, TStreamWindow& window, TLayoutState& layout);

// Aligns the line and turns its ascent, descent and height into layout pixels. Runs
// once per line, after the whole paragraph is built: justification needs to know
// which line is the last.
void FinishLine(TLine& line);

// The x where the line's first position starts, layout units: the indent, the list
// label on a line that shows it.
int32_t LineStartX(const TLine& line);
