#pragma once

#include "PaginationFixture.h"
#include "foundation/Options.h"
#include "layout/BoxPainter.h"
#include "layout/BoxQueries.h"
#include "model/Colors.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"

#include <cstdint>
#include <vector>

// Pages painted into a white bitmap with their top-left corner at (Left, Top). The
// view options start with everything optional turned off; tests turn on what they
// look at.
class BoxPaintTest : public PaginationTest
{
protected:
    static constexpr int32_t Left = 20;
    static constexpr int32_t Top = 20;
    static constexpr int32_t White = 0xFFFFFF;

    BoxPaintTest() : m_savedView(GetOptions().View)
    {
        GetOptions().View.Flags = 0;
        Bitmap.Allocate(1700, 2200);
    }
    ~BoxPaintTest() override { GetOptions().View = m_savedView; }

    void ShowInView(uint16_t flag) { GetOptions().View.Flags |= flag; }

    // Gives the tree its pixel rectangles and paints it on white.
    void Paint(TBox* box, const TCompoundFragment* fragment = nullptr)
    {
        Bitmap.SetBounds({ 0, 0, Bitmap.Width(), Bitmap.Height() });
        Bitmap.FillRect({ 0, 0, Bitmap.Width(), Bitmap.Height() }, White);
        UpdateBoxPixelRects(box);
        TDeviceContext dc(Bitmap);
        PaintBoxTree(box, dc, Left, Top, fragment);
        dc.Flush();
    }

    // 0x00BBGGRR as the bitmap stores it.
    static uint32_t PixelOf(int32_t color)
    {
        const auto value = static_cast<uint32_t>(color);
        return (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
    }
    bool Is(int32_t x, int32_t y, int32_t color) const
    {
        return Bitmap.Pixel(x, y) == PixelOf(color);
    }
    int32_t Count(const TPixelRect& area, int32_t color) const
    {
        int32_t count = 0;
        for (int32_t y = area.Top; y < area.Bottom; ++y) {
            for (int32_t x = area.Left; x < area.Right; ++x)
                count += Is(x, y, color) ? 1 : 0;
        }
        return count;
    }
    // The columns (rows) of the area that hold the colour.
    std::vector<int32_t> Columns(const TPixelRect& area, int32_t color) const
    {
        std::vector<int32_t> columns;
        for (int32_t x = area.Left; x < area.Right; ++x) {
            if (Count({ x, area.Top, x + 1, area.Bottom }, color) > 0)
                columns.push_back(x);
        }
        return columns;
    }
    std::vector<int32_t> Rows(const TPixelRect& area, int32_t color) const
    {
        std::vector<int32_t> rows;
        for (int32_t y = area.Top; y < area.Bottom; ++y) {
            if (Count({ area.Left, y, area.Right, y + 1 }, color) > 0)
                rows.push_back(y);
        }
        return rows;
    }
    // The columns of the area where anything was drawn (text is smoothed, so it has
    // more than one colour).
    std::vector<int32_t> InkedColumns(const TPixelRect& area) const
    {
        std::vector<int32_t> columns;
        for (int32_t x = area.Left; x < area.Right; ++x) {
            for (int32_t y = area.Top; y < area.Bottom; ++y) {
                if (Bitmap.Pixel(x, y) != PixelOf(White)) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    }
    static std::vector<int32_t> Range(int32_t from, int32_t to)
    {
        std::vector<int32_t> values;
        for (int32_t v = from; v < to; ++v)
            values.push_back(v);
        return values;
    }

    // A box's rectangle in the painted view.
    static TPixelRect ViewRect(const TBox* box)
    {
        const TPoint origin = BoxPointToPage(box, {});
        const int32_t x = Left + (box->Page ? origin.X : 0);
        const int32_t y = Top + (box->Page ? origin.Y : 0);
        return { x, y, x + box->PixelRect.Width(), y + box->PixelRect.Height() };
    }

    TServiceBitmap Bitmap;

private:
    TViewOptions m_savedView;
};
