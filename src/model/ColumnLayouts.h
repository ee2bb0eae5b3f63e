#pragma once

#include "model/Section.h"

#include <array>
#include <cstdint>

// A column count the column routines can work with: 1 to 64. A selection over sections of
// different layouts has NotSet, which stands for no columns at all.
bool IsColumnCountValid(int32_t count);

// Freezes the equal-width geometry of a format of two or more columns into explicit
// per-column widths and spacings, measured against the page. The equal-widths flag is
// left as it is: the caller decides when the explicit widths take over. A count outside
// 2..64 leaves the format alone.
void ExpandEqualColumns(TSectionFormat& format, const TPageParams& params);

// The same count, equal-width flag and spacing and, for columns of individual widths,
// the same width and spacing of every column.
bool SameColumnLayout(const TSectionFormat& a, const TSectionFormat& b);

// The column patterns offered as presets, in this order.
enum TColumnPresetKind : int32_t
{
    cpOne = 0,
    cpTwo = 1,
    cpThree = 2,
    cpLeft = 3,  // a narrow left column and a wide right one
    cpRight = 4, // a wide left column and a narrow right one
};
inline constexpr int32_t ColumnPresetCount = 5;
inline constexpr int32_t ColumnPresetSpacing = 720; // twips

// The program-wide preset records, as the last SetColumnPresets made them.
const std::array<TSectionFormat, ColumnPresetCount>& ColumnPresets();
// Makes the presets for the text width of the page: the narrow column of "Left" and
// "Right" takes a third of what the gap leaves, the wide one two thirds (none when the
// text is narrower than the gap).
void SetColumnPresets(const TPageParams& params);
