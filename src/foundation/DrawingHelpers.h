#pragma once

#include <cstdint>

// Drawing and geometry helpers shared by the controls and the document painting.
// Colours are 0x00BBGGRR.

// A colour derived from colour that stays readable on background: on a dark
// background the colour's inverse is added to the background, on a light one taken
// from it, and what a channel cannot take is taken from the others. Black text on
// white stays black; black on black turns white.
int32_t ContrastColor(int32_t color, int32_t background);
