/*
 * Maps the scroll position to page indices: rows of pages start at the ascending tops in RowTops,
 * with PagesPerRow pages per row. In two-pages mode the first row holds one page, shifting later
 * indices down by one. Laid-out pages give their own rects; other pages fall back to
 * VirtualPageRects.
 */
#include "layout/Page.h"
#include "model/Doc.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Two pages side by side, the first alone in the right slot of the first row.
bool ShiftsFirstPage(const TDoc& doc)
{
    return !doc.IsDraftView() && doc.ZoomMode == 4;
}

// The row whose top is at or above y while the next row's top is below it; the first
// row when y lies above them all.
int32_t RowAt(const TDoc& doc, int32_t y)
{
    // With tops {0, 500, 1000} and y 700, upper_bound stops at index 2, giving row 1; y above all
    // tops, or an empty RowTops, gives row 0.
    const auto next = std::upper_bound(doc.RowTops.begin(), doc.RowTops.end(), y);
    return std::max<int32_t>(0, static_cast<int32_t>(next - doc.RowTops.begin()) - 1);
}

TPixelRect ToPixelRect(const TBoxRect& rect)
{
    return { rect.Left, rect.Top, rect.Right, rect.Bottom };
}

} // namespace

int32_t TDoc::FirstVisiblePage() const
{
    const int32_t first = RowAt(*this, ScrollOrigin.Y) * PagesPerRow;
    // With two per row, row 2 starts at page 4, or 3 when shifted; max turns the shifted row 0
    // from -1 into 0.
    return std::max(0, ShiftsFirstPage(*this) ? first - 1 : first);
}

int32_t TDoc::LastVisiblePage() const
{
    int32_t row = RowAt(*this, ScrollOrigin.Y);
    const int32_t bottom = ScrollOrigin.Y + ViewRect.Height();
    while (row + 1 < static_cast<int32_t>(RowTops.size()) &&
           RowTops[static_cast<size_t>(row + 1)] < bottom)
        ++row;
    const int32_t end = (row + 1) * PagesPerRow;
    // Rows up to 1 with two per row end at page 3, or 2 when shifted.
    return ShiftsFirstPage(*this) && end >= 2 ? end - 2 : end - 1;
}

int32_t TDoc::MostVisiblePage() const
{
    const int32_t top = ScrollOrigin.Y;
    const int32_t bottom = top + ViewRect.Height();
    const int32_t first = FirstVisiblePage();
    const int32_t last = LastVisiblePage();
    int32_t best = first;
    int64_t bestDistance = INT64_MAX;
    for (int32_t page = first; page <= last; ++page) {
        const TPixelRect rect = GetPageRect(page);
        // A page wholly in view wins at once; otherwise the one whose top and bottom lie nearest
        // the view's edges wins.
        if (rect.Top >= top && rect.Bottom < bottom)
            return page;
        const int64_t distance =
            std::llabs(int64_t { rect.Top } - top) + std::llabs(int64_t { rect.Bottom } - bottom);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = page;
        }
    }
    return best;
}

TPixelRect TDoc::GetPageRect(int32_t page) const
{
    if (page >= 0 && page < PageCount())
        return ToPixelRect(Pages[static_cast<size_t>(page)]->PixelRect);
    if (VirtualPageRects.empty())
        return {};
    const int32_t last = FirstVirtualPage + static_cast<int32_t>(VirtualPageRects.size()) - 1;
    // Pages outside the virtual range take its first or last rect.
    const int32_t index = std::clamp(page, FirstVirtualPage, last) - FirstVirtualPage;
    return VirtualPageRects[static_cast<size_t>(index)];
}
