/*
 * Sets up and copies a section's formatting, and derives page and column geometry from it in
 * twips. ClampPageParams keeps each page side and margin in range, then recomputes the text width
 * from the width and the margins. Column geometry reads that stored text width, so it matches the
 * page only after that width is current. Equal-width columns get a capped gap and an equal share
 * of the rest. Explicit columns are placed by summing the widths and gaps before them, and
 * FitColumnWidths rescales explicit widths so they fill the text width.
 */
#include "model/Section.h"

#include "foundation/MulDiv.h"
#include "model/Doc.h"

#include <algorithm>

// Owner, Id, the paragraph bounds, the page counters and the header and footer slots keep their
// values.
void TSection::Assign(const TSection& source)
{
    Format = source.Format;
    PageParams = source.PageParams;
    PageNumberFormat = source.PageNumberFormat;
    PageNumberStart = source.PageNumberStart;
    FootnoteSettings = source.FootnoteSettings;
    EndnoteSettings = source.EndnoteSettings;
}

void TSection::SetDefaults()
{
    // Resetting the whole format clears all 64 stored columns too, before the one-column defaults
    // go in; 720 twips is half an inch.
    Format = TSectionFormat {};
    Format.BreakKind = sbNextPage;
    Format.ColumnCount = 1;
    Format.EqualWidths = 1;
    Format.Spacing = 720;
    SetDefaultPageParams(PageParams);
    PageNumberFormat = pnDecimal;
    PageNumberStart = -1;
    // In field order (position, number format, start, restart): footnotes at the page bottom,
    // decimal, from 1, continuous; endnotes at the document's end, format 2 (i), from 1,
    // continuous.
    FootnoteSettings = { npPageBottom, 0, 1, 0 };
    EndnoteSettings = { npEndOfDocument, 2, 1, 0 };
    // The slots are not owned, so this only forgets the containers.
    HeadersFooters.fill(nullptr);
}

TColumnInfo TSection::GetColumnGeometry(int32_t n) const
{
    // Without an owner the section measures against its own page; otherwise against the section
    // the owner reports at FirstParagraph.
    const TSection* governing = Owner ? Owner->SectionAt(FirstParagraph) : this;
    return ::GetColumnGeometry(Format, governing->PageParams, n);
}

void SetDefaultPageParams(TPageParams& params)
{
    // Starting from all zero leaves the orientation (portrait), the flags and every pixel slot at
    // 0; 12240 x 15840 is 8.5 x 11 inches, and 12240 - 1800 - 1800 gives the 8640 text width.
    params = TPageParams {};
    params[TPageParams::ppWidth] = 12240;
    params[TPageParams::ppHeight] = 15840;
    params[TPageParams::ppLeftMargin] = 1800;
    params[TPageParams::ppRightMargin] = 1800;
    params[TPageParams::ppTopMargin] = 1440;
    params[TPageParams::ppBottomMargin] = 1440;
    params[TPageParams::ppHeaderDistance] = 720;
    params[TPageParams::ppFooterDistance] = 720;
    params[TPageParams::ppTextWidth] = 8640;
}

void ClampPageParams(TPageParams& params)
{
    using P = TPageParams;
    // Each page side stays between 1 and 22 inches.
    const int32_t width = std::clamp(params[P::ppWidth], 1440, 31680);
    const int32_t height = std::clamp(params[P::ppHeight], 1440, 31680);
    params[P::ppWidth] = width;
    params[P::ppHeight] = height;

    // The left margin is fixed first and the right one gets what remains: on a 1440-wide page a
    // left margin of 2000 becomes 1260, and the right margin can then be at most 0.
    const int32_t left = std::min(std::max(params[P::ppLeftMargin], 0), width - 180);
    params[P::ppLeftMargin] = left;
    params[P::ppRightMargin] = std::min(std::max(params[P::ppRightMargin], 0), width - left - 180);
    const int32_t top = std::min(std::max(params[P::ppTopMargin], 0), height - 180);
    params[P::ppTopMargin] = top;
    params[P::ppBottomMargin] =
        std::min(std::max(params[P::ppBottomMargin], 0), height - top - 180);

    // Header and footer distances may reach 40% of the page height: 6336 twips on a 15840 page.
    const int32_t distanceLimit = MulDiv(height, 40, 100);
    params[P::ppHeaderDistance] = std::clamp(params[P::ppHeaderDistance], 0, distanceLimit);
    params[P::ppFooterDistance] = std::clamp(params[P::ppFooterDistance], 0, distanceLimit);
    // The text width always follows the page width and the margins.
    params[P::ppTextWidth] = width - params[P::ppLeftMargin] - params[P::ppRightMargin];
}

int32_t MaxEqualColumnSpacing(int32_t textWidth, int32_t columnCount)
{
    constexpr int32_t SpacingShareNum = 7;
    constexpr int32_t SpacingShareDen = 10;
    // The max keeps the divisor at 1 for a single column. Example: 8640 wide, 3 columns: 8640 * 7
    // / 10 = 6048, shared by 2 gaps, gives 3024.
    return textWidth * SpacingShareNum / SpacingShareDen / std::max(1, columnCount - 1);
}

TColumnInfo GetColumnGeometry(const TSectionFormat& format, const TPageParams& params, int32_t n)
{
    // A count outside 2..64 is forced into range, so a one-column format is measured as two
    // columns; n is clamped to the columns that exist.
    const int32_t count = std::clamp(format.ColumnCount, 2, MaxTextColumns);
    n = std::clamp(n, 0, count - 1);
    const int32_t textWidth = params[TPageParams::ppTextWidth];
    TColumnInfo column;
    int32_t spacingBefore = 0; // the gap to the previous column
    if (format.EqualWidths != 0) {
        // Example: 8640 wide, 3 columns, Spacing 720: d = 720, w = (8640 - 1440) / 3 = 2400, and
        // column 1 starts at 3120.
        const int32_t d = std::min(format.Spacing, MaxEqualColumnSpacing(textWidth, count));
        const int32_t w = std::max(0, (textWidth - d * (count - 1)) / count);
        column.Left = n * (d + w);
        column.Width = w;
        column.Spacing = d;
        spacingBefore = d;
    } else {
        // The stored Left carries no meaning, so Left is rebuilt from the widths and gaps of the
        // columns before n.
        column = format.Columns[static_cast<size_t>(n)];
        column.Left = 0;
        for (int32_t i = 0; i < n; ++i) {
            const TColumnInfo& before = format.Columns[static_cast<size_t>(i)];
            column.Left += before.Width + before.Spacing;
        }
        if (n > 0)
            spacingBefore = format.Columns[static_cast<size_t>(n - 1)].Spacing;
    }
    // The gap between two columns is split between them for hit testing.
    column.LeftBound = column.Left;
    column.RightBound = column.Left + column.Width;
    // A negative gap from a damaged file splits as none.
    if (n > 0)
        column.LeftBound -= std::max(spacingBefore, 0) / 2;
    // No bound grows past the outer edges; in the 3-column example column 1's bounds run from 2760
    // to 5880.
    if (n < count - 1)
        column.RightBound += std::max(column.Spacing, 0) / 2;
    return column;
}

void FitColumnWidths(TSectionFormat& format, const TPageParams& params)
{
    // A count beyond the columns a format holds (a damaged file) has nothing to fit.
    if (format.ColumnCount < 2 || format.ColumnCount > MaxTextColumns || format.EqualWidths != 0)
        return;
    // The gap after the last column is not counted, and the gaps themselves are never changed.
    const int32_t count = format.ColumnCount;
    // 64-bit sums let the range checks below catch totals too large for MulDiv's 32-bit arguments.
    int64_t widths = 0;
    int64_t spacings = 0;
    for (int32_t i = 0; i < count; ++i) {
        widths += format.Columns[static_cast<size_t>(i)].Width;
        if (i < count - 1)
            spacings += format.Columns[static_cast<size_t>(i)].Spacing;
    }
    const int64_t textWidth = params[TPageParams::ppTextWidth];
    // Columns without any width have nothing to scale.
    if (widths + spacings == textWidth || widths <= 0 || widths > INT32_MAX || spacings > INT32_MAX)
        return;
    // Each width is scaled by (text width - gaps) / widths: two columns of 3000 with a 720 gap on
    // 8640 become 3960 each.
    for (int32_t i = 0; i < count; ++i) {
        int32_t& width = format.Columns[static_cast<size_t>(i)].Width;
        width =
            MulDiv(width, static_cast<int32_t>(textWidth - spacings), static_cast<int32_t>(widths));
    }
}
