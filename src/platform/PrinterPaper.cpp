/*
 * Converts page sizes between twips and tenths of a millimetre, and picks from a printer's paper
 * list the paper that holds a page.
 */
#include "platform/PrinterPaper.h"

#include <cmath>

namespace {

constexpr int32_t TwipsPerInch = 1440;
constexpr int32_t TenthsOfMillimetrePerInch = 254;
// Paper lists round to whole tenths of a millimetre: a page this much larger still fits.
constexpr int32_t FitTolerance = 1;

int32_t Scale(int32_t value, int32_t numerator, int32_t denominator)
{
    // Rounds to the nearest whole unit: 1440 twips give 254 tenths, and 1 twip gives 0.176, which
    // rounds to 0.
    return static_cast<int32_t>(std::lround(static_cast<double>(value) * numerator / denominator));
}

bool Holds(const TPaperSize& paper, int32_t width, int32_t height)
{
    // A paper one tenth short in either direction still holds the page; width 2100 takes a page
    // 2101 wide.
    return paper.Width >= width - FitTolerance && paper.Height >= height - FitTolerance;
}

} // namespace

int32_t TwipsToTenthsOfMillimetre(int32_t twips)
{
    return Scale(twips, TenthsOfMillimetrePerInch, TwipsPerInch);
}

int32_t TenthsOfMillimetreToTwips(int32_t tenths)
{
    return Scale(tenths, TwipsPerInch, TenthsOfMillimetrePerInch);
}

TPaperChoice FindSmallestFittingPaper(int32_t width, int32_t height,
                                      std::span<const TPaperSize> papers)
{
    const TPaperSize* best = nullptr;
    for (const TPaperSize& paper : papers) {
        if (!Holds(paper, width, height))
            continue;
        // A later fitting paper replaces the kept one only when it is strictly smaller on both
        // sides, so 2150 by 2794 does not replace 2100 by 2970.
        if (!best || (paper.Width < best->Width && paper.Height < best->Height))
            best = &paper;
    }
    if (!best)
        return { { width, height }, true };
    return { *best, false };
}
