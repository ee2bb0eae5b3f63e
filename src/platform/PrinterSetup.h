#pragma once

#include <cstdint>

// What the printer in use can do, as painting asks it.

// The margins a printer cannot print on, twips.
struct TPrinterMargins
{
    int32_t Left { 0 };
    int32_t Top { 0 };
    int32_t Right { 0 };
    int32_t Bottom { 0 };
    bool operator==(const TPrinterMargins&) const = default;
};

// The default printer's minimum margins for paper of the size (twips) and orientation;
// zeros when there is no printer or it does not say. The answers are kept per size and
// orientation for as long as the printer stays the default, so painting may ask for
// every page.
TPrinterMargins GetPrinterMinMargins(int32_t pageWidth, int32_t pageHeight, bool landscape);
