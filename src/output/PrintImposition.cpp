/*
 * Pure arithmetic of a print job, with no document or device: which page indexes print and in what
 * order, which grid of cells a pages-per-sheet count uses, and where each booklet position lands
 * on the sheet sides. ChooseSheetGrid tries the candidates that GridsFor lists.
 * BookletSheetSequence takes the folded-order pairs of BookletPairs and deals them to the spreads
 * of each side. No state is kept between calls.
 */
#include "output/PrintImposition.h"

#include "output/PrintJob.h"

#include <algorithm>
#include <array>
#include <climits>
#include <span>

namespace {

struct TGridShape
{
    int32_t Columns;
    int32_t Rows;
};

// The grids of each pages-per-sheet count, in the order they are tried.
std::span<const TGridShape> GridsFor(int32_t pagesPerSheet)
{
    static constexpr std::array<TGridShape, 1> One { { { 1, 1 } } };
    static constexpr std::array<TGridShape, 2> Two { { { 1, 2 }, { 2, 1 } } };
    static constexpr std::array<TGridShape, 1> Four { { { 2, 2 } } };
    static constexpr std::array<TGridShape, 2> Six { { { 2, 3 }, { 3, 2 } } };
    static constexpr std::array<TGridShape, 2> Eight { { { 2, 4 }, { 4, 2 } } };
    static constexpr std::array<TGridShape, 3> Sixteen { { { 2, 8 }, { 4, 4 }, { 8, 2 } } };
    // Any count without a case, such as 1 or 3, gets the single 1 x 1 cell.
    switch (pagesPerSheet) {
    case 2:
        return Two;
    case 4:
        return Four;
    case 6:
        return Six;
    case 8:
        return Eight;
    case 16:
        return Sixteen;
    default:
        return One;
    }
}

constexpr int32_t BookletQuantum = 4; // pages of one folded sheet

int32_t RoundUpToQuantum(int64_t value)
{
    // Rounds up to a multiple of 4 (5 gives 8, 8 stays 8, 0 stays 0), capped at INT32_MAX - 4 so
    // that the result fits an int32_t.
    const int64_t rounded = (value + BookletQuantum - 1) / BookletQuantum * BookletQuantum;
    return static_cast<int32_t>(std::min<int64_t>(rounded, INT32_MAX - BookletQuantum));
}

int64_t CeilDiv(int64_t value, int64_t divisor)
{
    // Ceiling division for a non-negative value and a positive divisor: 9 and 4 give 3.
    return (value + divisor - 1) / divisor;
}

// The page pairs of each booklet, outermost spread first, alternately flipped so that the
// spreads read in order once folded; then padded to whole sheets.
std::vector<int32_t> BookletPairs(int32_t count, int32_t bookletSize, int32_t pagesPerSheet)
{
    std::vector<int32_t> sequence;
    // A booklet size below 4 is treated as 4, one folded sheet.
    const int32_t size = std::max(bookletSize, BookletQuantum);
    for (int64_t first = 0; first < count; first += size) {
        const int64_t remaining = count - first;
        // Only the last booklet may be short; its positions are rounded up to whole folded sheets,
        // and the extra positions lie at or beyond count.
        const int32_t positions =
            remaining <= size ? RoundUpToQuantum(remaining) : static_cast<int32_t>(size);
        // Trace for count 6 in one booklet: positions is 8 and the pairs come out 7 0, 1 6, 5 2, 3
        // 4. Outer and inner swap places every second pair, and positions 6 and 7 are empty.
        for (int32_t i = 0; i < positions / 2; ++i) {
            const auto outer = static_cast<int32_t>(first + positions - 1 - i);
            const auto inner = static_cast<int32_t>(first + i);
            sequence.push_back(i % 2 == 0 ? outer : inner);
            sequence.push_back(i % 2 == 0 ? inner : outer);
        }
    }
    // One sheet holds two sides of pagesPerSheet slots, and the tail is padded with -1 to whole
    // sheets: 8 entries at 16 per side grow to 32.
    const size_t sheet = static_cast<size_t>(2 * pagesPerSheet);
    sequence.resize(
        CeilDiv(static_cast<int64_t>(sequence.size()), static_cast<int64_t>(sheet)) * sheet, -1);
    return sequence;
}

} // namespace

int32_t BoundedCopies(int32_t copies)
{
    // Zero or negative counts print one copy.
    return std::clamp(copies, 1, MaxPrintCopies);
}

std::vector<int32_t> FilterAndOrderPageList(const std::vector<std::pair<int32_t, int32_t>>& ranges,
                                            int32_t pageCount, uint8_t subset, bool reverse)
{
    std::vector<int32_t> pages;
    for (const auto& [first, last] : ranges) {
        // Each pair is clipped to 0..pageCount-1; a pair with first past last, or a document
        // without pages, adds nothing.
        const int32_t from = std::max(first, 0);
        const int32_t to = std::min(last, pageCount - 1);
        for (int32_t index = from; index <= to; ++index) {
            // psOdd keeps even indexes (page numbers 1, 3, ...), and any subset other than psAll
            // and psOdd keeps odd indexes. Range (0, 4) with psOdd gives 0, 2, 4.
            const bool evenIndex = index % 2 == 0;
            if (subset == TPrintChoices::psAll || (subset == TPrintChoices::psOdd) == evenIndex)
                pages.push_back(index);
        }
    }
    if (reverse)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

TSheetGrid ChooseSheetGrid(int32_t pagesPerSheet, int32_t pageWidth, int32_t pageHeight,
                           int32_t sheetWidth, int32_t sheetHeight)
{
    const int32_t shortSide = std::min(sheetWidth, sheetHeight);
    const int32_t longSide = std::max(sheetWidth, sheetHeight);
    const double width = std::max(pageWidth, 1);
    const double height = std::max(pageHeight, 1);
    TSheetGrid best { 1, 1, false, shortSide, longSide };
    double bestScale = -1.0;
    for (const bool landscape : { false, true }) {
        const int32_t across = landscape ? longSide : shortSide;
        const int32_t down = landscape ? shortSide : longSide;
        for (const TGridShape& grid : GridsFor(pagesPerSheet)) {
            // The scale that fits a page into one cell along both axes. For letter pages (12240 x
            // 15840) two to a letter sheet, portrait gives 0.5 for both grids. Landscape gives
            // 0.386 for 1 x 2 and 0.647 for 2 x 1, so two columns on a landscape sheet win.
            const double scale = std::min(across / width / grid.Columns, down / height / grid.Rows);
            if (scale > bestScale) {
                bestScale = scale;
                best = { grid.Columns, grid.Rows, landscape, across, down };
            }
        }
    }
    return best;
}

std::vector<int32_t> BookletSheetSequence(int32_t count, int32_t bookletSize, int32_t pagesPerSheet,
                                          int32_t columns)
{
    const std::vector<int32_t> pairs = BookletPairs(count, bookletSize, pagesPerSheet);
    // The pairs are dealt to the spreads of a side in chunks of this stride, so that each
    // cut-out column of the stack reads as a booklet of its own.
    const int32_t spreads = std::max(pagesPerSheet / 2, 1);
    // For count 6 at 4 pages per sheet, RoundUpToQuantum(6) is 8, and 8 over 2 spreads gives a
    // stride of 4.
    const int32_t stride =
        RoundUpToQuantum(std::max(BookletQuantum, RoundUpToQuantum(count) / spreads));
    // The spreads in one row of the grid; a grid of fewer than 2 columns counts as 1.
    const int32_t spreadsPerRow = std::max(columns / 2, 1);
    const auto sides = static_cast<int32_t>(pairs.size()) / pagesPerSheet;
    std::vector<int32_t> sheets;
    sheets.reserve(pairs.size());
    // Indexes that the stride carries past the padded pairs read as empty slots.
    const auto entry = [&pairs](int64_t index) {
        return index < static_cast<int64_t>(pairs.size()) ? pairs[static_cast<size_t>(index)] : -1;
    };
    for (int32_t side = 0; side < sides; ++side) {
        for (int32_t i = 0; i < spreads; ++i) {
            // Backs show each row's spreads mirrored, so that they fall behind their fronts.
            const int32_t k = side % 2 == 0 ? i : i + spreadsPerRow - 2 * (i % spreadsPerRow) - 1;
            // Trace for count 6 on a 2 x 2 grid with stride 4. The front takes entries 0, 1 and 4,
            // 5 (positions 7 0 and 5 2), and the back takes 2, 3 and 6, 7 (positions 1 6 and 3 4).
            const int64_t first = 2 * int64_t { side } + int64_t { k } * stride;
            sheets.push_back(entry(first));
            sheets.push_back(entry(first + 1));
        }
    }
    return sheets;
}

int32_t TwoSidedSheetCount(int32_t count, int32_t pagesPerSheet, int32_t copies)
{
    // A side holds pagesPerSheet slots (at least 1) and a sheet two sides. 10 positions at 4 per
    // side with 2 copies give 2 sheets times 2, that is 4; the product is capped at INT32_MAX.
    const int64_t sheets = CeilDiv(count, 2 * int64_t { std::max(pagesPerSheet, 1) }) * copies;
    return static_cast<int32_t>(std::min<int64_t>(sheets, INT32_MAX));
}
