/*
 * Keeps the program-wide column presets and compares and converts section column layouts. The
 * presets live in a function-local static array that stays default-constructed until
 * SetColumnPresets fills it from a page's text width. ExpandEqualColumns asks GetColumnGeometry
 * for the equal split and writes it into the per-column records.
 */
#include "model/ColumnLayouts.h"

#include <algorithm>

namespace {

std::array<TSectionFormat, ColumnPresetCount>& PresetStore()
{
    static std::array<TSectionFormat, ColumnPresetCount> presets;
    return presets;
}

// Every preset uses the same gap; the per-column records keep TSectionFormat's defaults unless
// they are set afterwards.
TSectionFormat PresetOf(int32_t count, bool equal)
{
    TSectionFormat format;
    format.ColumnCount = count;
    format.EqualWidths = equal ? 1 : 0;
    format.Spacing = ColumnPresetSpacing;
    return format;
}

} // namespace

bool IsColumnCountValid(int32_t count)
{
    return count >= 1 && count <= MaxTextColumns;
}

void ExpandEqualColumns(TSectionFormat& format, const TPageParams& params)
{
    if (!IsColumnCountValid(format.ColumnCount) || format.ColumnCount < 2)
        return;
    // A copy with the flag forced on makes GetColumnGeometry compute the equal split even when the
    // format's own flag is off.
    TSectionFormat equal = format;
    equal.EqualWidths = 1;
    for (int32_t n = 0; n < format.ColumnCount; ++n) {
        const TColumnInfo column = GetColumnGeometry(equal, params, n);
        TColumnInfo& record = format.Columns[static_cast<size_t>(n)];
        record.Width = column.Width;
        record.Spacing = column.Spacing;
    }
}

bool SameColumnLayout(const TSectionFormat& a, const TSectionFormat& b)
{
    if (a.ColumnCount != b.ColumnCount || a.EqualWidths != b.EqualWidths || a.Spacing != b.Spacing)
        return false;
    // With equal widths the per-column records play no part, so they are not compared.
    if (a.EqualWidths != 0)
        return true;
    // Clamping keeps the loop inside the per-column records even for an out-of-range count.
    const int32_t count = std::clamp(a.ColumnCount, 0, MaxTextColumns);
    for (int32_t i = 0; i < count; ++i) {
        const TColumnInfo& x = a.Columns[static_cast<size_t>(i)];
        const TColumnInfo& y = b.Columns[static_cast<size_t>(i)];
        if (x.Width != y.Width || x.Spacing != y.Spacing)
            return false;
    }
    return true;
}

const std::array<TSectionFormat, ColumnPresetCount>& ColumnPresets()
{
    return PresetStore();
}

void SetColumnPresets(const TPageParams& params)
{
    // A text width below the gap leaves nothing for the columns, not less than nothing.
    const int32_t rest = std::max(0, params[TPageParams::ppTextWidth] - ColumnPresetSpacing);
    // Each share is rounded down on its own: a 9360-twip text width leaves 8640, giving 2880 and
    // 5760.
    const int32_t narrow = rest / 3;
    const int32_t wide = 2 * rest / 3;
    auto& presets = PresetStore();
    presets[cpOne] = PresetOf(1, true);
    presets[cpTwo] = PresetOf(2, true);
    presets[cpThree] = PresetOf(3, true);
    presets[cpLeft] = PresetOf(2, false);
    presets[cpLeft].Columns[0] = { .Width = narrow, .Spacing = ColumnPresetSpacing };
    presets[cpLeft].Columns[1] = { .Width = wide };
    presets[cpRight] = PresetOf(2, false);
    presets[cpRight].Columns[0] = { .Width = wide, .Spacing = ColumnPresetSpacing };
    presets[cpRight].Columns[1] = { .Width = narrow };
}
