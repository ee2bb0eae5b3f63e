#pragma once

#include "model/TextPosition.h"

#include <cstdint>

struct TTableRow;

// Whether cells firstA..lastA of row a and firstB..lastB of row b are as many and have
// exactly the same boundaries, left edges included.
bool CellBoundariesMatch(const TTableRow& a, int32_t firstA, int32_t lastA, const TTableRow& b,
                         int32_t firstB, int32_t lastB);
// Whether a cell's range holds nothing but its end-of-cell mark.
bool IsEmptyCellRange(const TTextRange& range);
