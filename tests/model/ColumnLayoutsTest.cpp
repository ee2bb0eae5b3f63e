/*
 * Exercises the column layout helpers: the column presets worked out from a page's text width,
 * ExpandEqualColumns and FitColumnWidths, and the SameColumnLayout comparison. Two local helpers
 * build a page of a given text width and a section with per-column widths, and each test then
 * compares against those.
 */
#include "foundation/LongArrays.h"
#include "model/ColumnLayouts.h"
#include "model/Section.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

// The default page parameters, with only the text width replaced.
TPageParams PageOfTextWidth(int32_t textWidth)
{
    TPageParams params;
    SetDefaultPageParams(params);
    params[TPageParams::ppTextWidth] = textWidth;
    return params;
}

// Builds a section with per-column widths, with the equal-widths flag off and a shared spacing of
// 720. Each pair is a column's width and the gap that follows it.
TSectionFormat Individual(std::initializer_list<std::pair<int32_t, int32_t>> columns)
{
    TSectionFormat format;
    format.ColumnCount = static_cast<int32_t>(columns.size());
    format.EqualWidths = 0;
    format.Spacing = 720;
    size_t i = 0;
    for (const auto& [width, spacing] : columns)
        format.Columns[i++] = { .Width = width, .Spacing = spacing };
    return format;
}

} // namespace

// The one, two and three column presets are equal-width columns with a 720 gap and no separating
// line. In the left and right presets the first column carries the gap and the last carries none.
TEST(ColumnPresets, EqualPatternsAndOneToTwoSplitsOfTheTextWidth)
{
    SetColumnPresets(PageOfTextWidth(8640));
    const auto& presets = ColumnPresets();
    for (const auto& [kind, count] : { std::pair { cpOne, 1 }, { cpTwo, 2 }, { cpThree, 3 } }) {
        const TSectionFormat& preset = presets[kind];
        EXPECT_EQ(preset.ColumnCount, count) << kind;
        EXPECT_EQ(preset.EqualWidths, 1) << kind;
        EXPECT_EQ(preset.Spacing, 720) << kind;
        EXPECT_EQ(preset.LineBetween, 0) << kind;
    }
    // (8640 - 720) / 3 and twice that: the widths and the gap fill the text width.
    EXPECT_EQ(presets[cpLeft], Individual({ { 2640, 720 }, { 5280, 0 } }));
    EXPECT_EQ(presets[cpRight], Individual({ { 5280, 720 }, { 2640, 0 } }));
}

// When the text is no wider than the 720 gap, both widths come out as 0, negative text widths
// included. At 723 the 3 spare units split as 1 and 2.
TEST(ColumnPresets, TextNarrowerThanTheGapGivesNoNegativeWidths)
{
    struct TCase
    {
        int32_t TextWidth;
        int32_t Narrow;
        int32_t Wide;
    };
    for (const TCase& c : { TCase { 0, 0, 0 }, TCase { 300, 0, 0 }, TCase { 719, 0, 0 },
                            TCase { 720, 0, 0 }, TCase { 723, 1, 2 }, TCase { -5000, 0, 0 } }) {
        SetColumnPresets(PageOfTextWidth(c.TextWidth));
        const auto& presets = ColumnPresets();
        EXPECT_EQ(presets[cpLeft].Columns[0].Width, c.Narrow) << c.TextWidth;
        EXPECT_EQ(presets[cpLeft].Columns[1].Width, c.Wide) << c.TextWidth;
        EXPECT_EQ(presets[cpRight].Columns[0].Width, c.Wide) << c.TextWidth;
        EXPECT_EQ(presets[cpRight].Columns[1].Width, c.Narrow) << c.TextWidth;
    }
}

// The shared spacing is written into every column, the last one included, and the old widths 1000
// and 7000 are overwritten.
TEST(ExpandEqualColumns, StoresTheEqualGeometryAsIndividualWidths)
{
    const TPageParams page = PageOfTextWidth(8640);
    TSectionFormat format = Individual({ { 1000, 100 }, { 7000, 0 } });
    format.ColumnCount = 4; // raised from two: the new columns have no widths yet
    format.Spacing = 720;
    ExpandEqualColumns(format, page);
    // (8640 - 3 * 720) / 4 = 1620 each, 720 apart.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(format.Columns[i].Width, 1620) << i;
        EXPECT_EQ(format.Columns[i].Spacing, 720) << i;
    }
    EXPECT_EQ(format.EqualWidths, 0); // the flag stays
}

// Counts below 2, NotSet, and counts from 65 upward leave the format exactly as it was in both
// calls.
TEST(ExpandEqualColumns, CountsOutsideTheRecordAreNothingToExpand)
{
    const TPageParams page = PageOfTextWidth(8640);
    // A mixed selection, a damaged file, and one column (which has no spacing).
    for (const int32_t count : { NotSet, -3, 0, 1, 65, 500, INT32_MAX }) {
        TSectionFormat format = Individual({ { 1000, 100 }, { 7000, 0 } });
        format.ColumnCount = count;
        const TSectionFormat before = format;
        ExpandEqualColumns(format, page);
        EXPECT_EQ(format, before) << count;
        FitColumnWidths(format, page);
        EXPECT_EQ(format, before) << count;
    }
}

// With equal widths on, the stored per-column widths are ignored, and LineBetween never takes part
// in the comparison. With equal widths off, each column's width and gap are compared.
TEST(SameColumnLayout, EqualLayoutsIgnoreTheStoredWidths)
{
    TSectionFormat a = Individual({ { 1000, 100 }, { 7000, 0 } });
    a.EqualWidths = 1;
    TSectionFormat b = a;
    b.Columns[0].Width = 3;
    b.LineBetween = 1; // not part of the layout
    EXPECT_TRUE(SameColumnLayout(a, b));

    a.EqualWidths = b.EqualWidths = 0;
    EXPECT_FALSE(SameColumnLayout(a, b));
    b.Columns[0].Width = 1000;
    EXPECT_TRUE(SameColumnLayout(a, b));
    b.Columns[0].Spacing = 101;
    EXPECT_FALSE(SameColumnLayout(a, b));

    // Count, flag and spacing always count.
    for (const auto change : { +[](TSectionFormat& f) { f.ColumnCount = 3; },
                               +[](TSectionFormat& f) { f.EqualWidths = 1; },
                               +[](TSectionFormat& f) { f.Spacing = 0; } }) {
        TSectionFormat c = a;
        change(c);
        EXPECT_FALSE(SameColumnLayout(a, c));
    }
    // A mixed count compares without reading columns.
    TSectionFormat mixed = a;
    mixed.ColumnCount = NotSet;
    EXPECT_TRUE(SameColumnLayout(mixed, mixed));
}
