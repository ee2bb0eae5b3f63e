#pragma once

#include "model/Formats.h"

#include <cstdint>
#include <vector>

// Underlines are not drawn by the fonts: the line painter collects one segment per
// underlined run (and per underlined tab or note mark) while it draws the text, and
// draws them after the line's text, neighbours with equal underlines joined into one
// stroke.
struct TUnderlineSegment
{
    int32_t Start { 0 }; // line positions, end exclusive
    int32_t End { 0 };
    int32_t Top { 0 };    // device y of the run's character cell top
    int32_t Ascent { 0 }; // of the run's font (the reduced one for small or raised text)
    int32_t Descent { 0 };
    TCharFormat Format;
};

// Joins each segment with the following ones that continue it: they start where it
// ends and agree on underline kind, text and underline colour, on being subscript, on
// being lowered (by any amount) and, when raised, on the amount. A joined segment
// takes the metrics of its member with the largest ascent (the first of equals) and is
// bold only when every member is.
std::vector<TUnderlineSegment>
MergeUnderlineSegments(const std::vector<TUnderlineSegment>& segments);

// The underline kinds the painter draws (the values of the underline attribute).
enum TUnderlineKindCode : int32_t
{
    ukNone = 0,
    ukSingle = 1,
    ukWords = 2,
    ukDouble = 3,
    ukDotted = 4,
    ukThick = 6,
    ukDash = 7,
    ukDashDot = 9,
    ukDashDotDot = 10,
    ukWave = 11,
    ukThickDotted = 20,
    ukThickDash = 23,
    ukThickDashDot = 25,
    ukThickDashDotDot = 26,
    ukHeavyWave = 27,
    ukLongDash = 39,
    ukDoubleWave = 43,
    ukThickLongDash = 55,
};

// One repeating pattern of filled pieces along an underline: (offset, width) pairs
// within each period.
struct TUnderlinePattern
{
    int32_t Period { 0 };
    int32_t Pieces[6] {};
    int32_t PieceCount { 0 }; // pairs used
};

// The pattern of a dotted, dashed or dash-dot kind at ascent a; a period of 0 for
// the other kinds.
TUnderlinePattern UnderlinePattern(int32_t kind, int32_t ascent);
