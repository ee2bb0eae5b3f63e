#pragma once

#include <cstdint>

class TDocObjFormatParams;

// The "Horizontal Line" dialog on a line's parameters for the width available to it
// (twips); true on OK with the edited parameters.
// Stand-in until the dialog is built: cancelled.
bool EditHorizontalLine(TDocObjFormatParams& params, int32_t availableWidth);
