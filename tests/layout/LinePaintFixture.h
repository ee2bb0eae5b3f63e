#pragma once

#include "LayoutFixture.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "layout/LineGeometry.h"
#include "layout/LinePainter.h"
#include "layout/LineZoom.h"
#include "model/Colors.h"
#include "model/FontManager.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The first paragraph's lines painted one under another on white, the first line's
// top-left corner at (Left, Top), into the program's off-screen bitmap (where the
// selection region is kept). The view options start with every mark and shading off.
class LinePaintTest : public LayoutTest
{
protected:
    static constexpr int32_t Left = 10;
    static constexpr int32_t Top = 10;
    static constexpr int32_t White = 0xFFFFFF;

    LinePaintTest()
        : Bitmap(GetServiceBitmap()), m_savedView(GetOptions().View),
          m_savedSpellCheck(GetOptions().SpellCheck)
    {
        GetOptions().View.Flags = 0;
        GetOptions().View.SpecialSymbolTypes = 0xFF;
        GetOptions().View.FieldShading = TViewOptions::fsNever;
        GetOptions().SpellCheck.Flags2 = 0;
        Bitmap.Allocate(900, 300);
    }
    ~LinePaintTest() override
    {
        GetOptions().View = m_savedView;
        GetOptions().SpellCheck = m_savedSpellCheck;
    }

    void ShowMarks(uint8_t types = 0xFF)
    {
        GetOptions().View.Flags |= TViewOptions::vfSpecialSymbols;
        GetOptions().View.SpecialSymbolTypes = types;
    }
    void SetZoom(int32_t percent)
    {
        doc.VertZoom = doc.HorzZoom = percent;
        doc.VertResolution = doc.HorzResolution = 96 * percent / 100;
    }

    TLine& LineAt(int32_t i) { return *par->Lines.at(static_cast<size_t>(i)); }
    // The top of each line as Paint places them.
    int32_t LineTop(int32_t i)
    {
        int32_t y = Top;
        for (int32_t k = 0; k < i; ++k)
            y += LineHeightPixels(LineAt(k));
        return y;
    }
    // The device x of a position of a line as painted.
    int32_t X(int32_t position, int32_t line = 0)
    {
        return doc.ZoomScale(LineCharX(LineAt(line), position)) + Left;
    }

    void Paint()
    {
        Bitmap.SetBounds({ 0, 0, Bitmap.Width(), Bitmap.Height() });
        Bitmap.FillRect({ 0, 0, Bitmap.Width(), Bitmap.Height() }, White);
        doc.SelectionRegion.Clear();
        TDeviceContext dc(Bitmap);
        for (int32_t i = 0; i < LineCount(); ++i)
            PaintLine(LineAt(i), dc, Left, LineTop(i));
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
        return (Bitmap.Pixel(x, y) & 0xFFFFFF) == PixelOf(color);
    }
    bool Dark(int32_t x, int32_t y) const
    {
        const uint32_t p = Bitmap.Pixel(x, y);
        return (p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF) < 3 * 160;
    }
    template <typename Test>
    int32_t Count(const TPixelRect& area, Test test) const
    {
        int32_t count = 0;
        for (int32_t y = area.Top; y < area.Bottom; ++y) {
            for (int32_t x = area.Left; x < area.Right; ++x)
                count += test(x, y) ? 1 : 0;
        }
        return count;
    }
    int32_t DarkCount(const TPixelRect& area) const
    {
        return Count(area, [this](int32_t x, int32_t y) { return Dark(x, y); });
    }
    int32_t ColourCount(const TPixelRect& area, int32_t color) const
    {
        return Count(area, [&](int32_t x, int32_t y) { return Is(x, y, color); });
    }
    // The columns (rows) of the area where the test holds somewhere.
    template <typename Test>
    std::vector<int32_t> Columns(const TPixelRect& area, Test test) const
    {
        std::vector<int32_t> columns;
        for (int32_t x = area.Left; x < area.Right; ++x) {
            if (Count({ x, area.Top, x + 1, area.Bottom }, test) > 0)
                columns.push_back(x);
        }
        return columns;
    }
    template <typename Test>
    std::vector<int32_t> Rows(const TPixelRect& area, Test test) const
    {
        std::vector<int32_t> rows;
        for (int32_t y = area.Top; y < area.Bottom; ++y) {
            if (Count({ area.Left, y, area.Right, y + 1 }, test) > 0)
                rows.push_back(y);
        }
        return rows;
    }
    std::vector<int32_t> ColourRows(const TPixelRect& area, int32_t color) const
    {
        return Rows(area, [&](int32_t x, int32_t y) { return Is(x, y, color); });
    }
    std::vector<int32_t> ColourColumns(const TPixelRect& area, int32_t color) const
    {
        return Columns(area, [&](int32_t x, int32_t y) { return Is(x, y, color); });
    }
    std::vector<int32_t> DarkRows(const TPixelRect& area) const
    {
        return Rows(area, [this](int32_t x, int32_t y) { return Dark(x, y); });
    }
    std::vector<int32_t> DarkColumns(const TPixelRect& area) const
    {
        return Columns(area, [this](int32_t x, int32_t y) { return Dark(x, y); });
    }
    static std::vector<int32_t> Range(int32_t from, int32_t to)
    {
        std::vector<int32_t> values;
        for (int32_t v = from; v < to; ++v)
            values.push_back(v);
        return values;
    }
    // The area of a line's positions from .. to, its whole height.
    TPixelRect Cells(int32_t from, int32_t to, int32_t line = 0)
    {
        return { X(from, line), LineTop(line), X(to, line),
                 LineTop(line) + LineHeightPixels(LineAt(line)) };
    }

    // The ascent and descent the painter draws a format with at the zoom (size in
    // half points).
    const TSharedFont& PaintFont(TCharFormat format, int32_t halfPoints)
    {
        TDeviceContext dc;
        return GetFontManager().SelectFont(format, doc.FontHeightZoomedPixels(halfPoints), dc,
                                           SelectIntoContext::No, RetryMode::No);
    }
    // The baseline of a single-spaced line without space before, device pixels.
    int32_t Baseline(int32_t line = 0)
    {
        return LineTop(line) + MulDiv(LineAt(line).RawAscent, doc.VertZoom, 800);
    }

    TServiceBitmap& Bitmap;

private:
    TViewOptions m_savedView;
    TSpellCheckOptions m_savedSpellCheck;
};
