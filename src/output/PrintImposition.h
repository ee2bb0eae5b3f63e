#pragma once

// The arithmetic of a print job that needs no document: which pages in what order, how
// pages share a sheet side, and in what order booklet pages land on the sheets.

#include <cstdint>
#include <utility>
#include <vector>

// Copies a job may print; the dialog's count is held to this range.
inline constexpr int32_t MaxPrintCopies = 9999;
int32_t BoundedCopies(int32_t copies);

// The page indexes to print: every index of each (first, last) pair in turn (pairs may
// overlap; nothing is removed), kept by the subset (TPrintChoices::TSubset: odd page
// numbers are even indexes), reversed on request. Pairs are held to the document's pages
// so that a range typed as "1-99999999" costs nothing.
std::vector<int32_t> FilterAndOrderPageList(const std::vector<std::pair<int32_t, int32_t>>& ranges,
                                            int32_t pageCount, uint8_t subset, bool reverse);

// How the pages share one sheet side.
struct TSheetGrid
{
    int32_t Columns { 1 };
    int32_t Rows { 1 };
    bool Landscape { false }; // the sheet's orientation
    int32_t SheetWidth { 0 }; // twips, as the sheet lies
    int32_t SheetHeight { 0 };
};

// The grid of the pages-per-sheet count that shows the largest pages (width and height
// the largest page extents, sheet sizes in twips in either order): portrait sheets first,
// then landscape, the grids of the count in their order; the first strictly largest scale
// wins.
TSheetGrid ChooseSheetGrid(int32_t pagesPerSheet, int32_t pageWidth, int32_t pageHeight,
                           int32_t sheetWidth, int32_t sheetHeight);

// The sheet sequence of booklet printing: list positions (-1 for an empty slot; positions
// at or beyond count are empty too), pagesPerSheet entries per sheet side, front and
// back sides alternating. count is the number of listed pages, bookletSize the positions
// of one booklet (INT32_MAX: all in one), columns those of the sheet grid (even).
std::vector<int32_t> BookletSheetSequence(int32_t count, int32_t bookletSize, int32_t pagesPerSheet,
                                          int32_t columns);

// The two-sided prompt's sheet count: sides of pagesPerSheet slots for count positions,
// two sides a sheet, for each copy.
int32_t TwoSidedSheetCount(int32_t count, int32_t pagesPerSheet, int32_t copies);
