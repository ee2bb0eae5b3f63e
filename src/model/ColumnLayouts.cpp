#include "model/ColumnLayouts.h"

#include <algorithm>

void ExpandEqualColumns(TSectionFormat& format, const TPageParams& params)
{
    if (format.ColumnCount < 2)
        return;
    TSectionFormat equal = format;
    equal.EqualWidths = 1;
    const int32_t count = std::min(format.ColumnCount, MaxTextColumns);
    for (int32_t n = 0; n < count; ++n) {
        const TColumnInfo column = GetColumnGeometry(equal, params, n);
        TColumnInfo& record = format.Columns[static_cast<size_t>(n)];
        record.Width = column.Width;
        record.Spacing = column.Spacing;
    }
}
