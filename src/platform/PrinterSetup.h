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
};

// The printer's minimum margins for paper of the size (twips) and orientation.
// Stand-in until printing is built: no printer is chosen, so nothing is out of its reach.
inline TPrinterMargins GetPrinterMinMargins(int32_t /*pageWidth*/, int32_t /*pageHeight*/,
                                            bool /*landscape*/)
{
    return {};
}
