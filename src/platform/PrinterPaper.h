#pragma once

// Choosing the printer paper that holds a page, and the units papers are measured in.

#include "platform/PrinterDevice.h"

#include <cstdint>
#include <span>

// Printers list their papers in tenths of a millimetre; documents measure in twips.
int32_t TwipsToTenthsOfMillimetre(int32_t twips);
int32_t TenthsOfMillimetreToTwips(int32_t tenths);

struct TPaperChoice
{
    TPaperSize Size;
    // No paper of the printer holds the page: Size is the page's own, sent as a custom size.
    bool Custom { false };
};

// The smallest of the printer's papers that holds a page of smaller side `width` and larger
// side `height` (tenths of a millimetre), a tenth of a millimetre short counting as fitting.
// The first fitting paper listed wins unless a later one is smaller in both directions.
TPaperChoice FindSmallestFittingPaper(int32_t width, int32_t height,
                                      std::span<const TPaperSize> papers);
