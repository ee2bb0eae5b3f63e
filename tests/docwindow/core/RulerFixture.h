#pragma once

#include "DocFormCoreFixture.h"
#include "docwindow/Ruler.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "model/Colors.h"
#include "model/TabManager.h"
#include "platform/ServiceBitmap.h"

#include <cstdint>
#include <vector>

// A ruler's widget side: a size, and a copy of every picture presented.
class TFakeRulerHost : public TRulerHost
{
public:
    TFakeRulerHost(int32_t width, int32_t height) : W(width), H(height) {}

    int32_t Width() const override { return W; }
    int32_t Height() const override { return H; }
    void Present(const TServiceBitmap& bitmap) override
    {
        ++Presents;
        Picture.assign(static_cast<size_t>(W) * static_cast<size_t>(H), 0);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                Picture[static_cast<size_t>(y * W + x)] = bitmap.Pixel(x, y) & 0x00FFFFFF;
    }
    void Invalidate() override {}

    // 0x00RRGGBB of the last picture; 0 outside it.
    uint32_t Pixel(int32_t x, int32_t y) const
    {
        if (x < 0 || y < 0 || x >= W || y >= H)
            return 0;
        return Picture[static_cast<size_t>(y * W + x)];
    }

    int32_t W;
    int32_t H;
    int Presents { 0 };
    std::vector<uint32_t> Picture;
};

// Ruler colours that differ from each other (0x00BBGGRR).
inline constexpr int32_t RulerBackgroundColor = 0x00E0E0E0;
inline constexpr int32_t RulerMarginColor = 0x00A0A0A0;
inline constexpr int32_t RulerCoreColor = 0x00FFFFFF;
inline constexpr int32_t RulerTextColor = 0x00000000;
inline constexpr int32_t RulerTabColor = 0x00800000;
inline constexpr int32_t RulerGreyedColor = 0x00707070;
inline constexpr int32_t RulerPreviewColor = 0x000000FF;

// A document of 816 x 1056 pixel pages with inch margins, in a window whose two rulers
// draw into fake widgets: the horizontal one 1000 x 24 pixels, the vertical 24 x 600.
class RulerTest : public DocFormCoreTest
{
protected:
    RulerTest()
        : horizontalHost(1000, 24), verticalHost(24, 600),
          horizontal(Core(), horizontalHost, false), vertical(Core(), verticalHost, true)
    {
        m_savedUnit = GetOptions().General.Measurements;
        GetOptions().General.Measurements = muCentimetres;
        TColorPalette& palette = GetColorManager().SchemePalette();
        palette.Colors[psRulerBackground].Color = RulerBackgroundColor;
        palette.Colors[psRulerMargin].Color = RulerMarginColor;
        palette.Colors[psRulerCore].Color = RulerCoreColor;
        palette.Colors[psRulerText].Color = RulerTextColor;
        palette.Colors[psRulerTabPosition].Color = RulerTabColor;
        palette.Colors[psRulerGrayedTabPosition].Color = RulerGreyedColor;
        palette.Colors[psRulerNewTabPosition].Color = RulerPreviewColor;
        SetPageSize(816, 1056);
        for (auto margin : { TPageParams::ppLeftMargin, TPageParams::ppRightMargin,
                             TPageParams::ppTopMargin, TPageParams::ppBottomMargin })
            Params()[margin] = 1440;
        Params()[TPageParams::ppHeaderDistance] = 720;
        Params()[TPageParams::ppFooterDistance] = 720;
    }
    ~RulerTest() override { GetOptions().General.Measurements = m_savedUnit; }

    void Lay()
    {
        PaginateAll();
        doc.ArrangePages();
    }
    void PlaceCaret(int32_t paragraph, int32_t offset = 0)
    {
        doc.SetCursorPos(paragraph, offset, 0, TDoc::scRemoveSelection);
    }
    // Lays the document out, puts the caret there and has both rulers read it.
    void Show(int32_t paragraph, int32_t offset = 0)
    {
        Lay();
        PlaceCaret(paragraph, offset);
        horizontal.UpdateFromDocument();
        vertical.UpdateFromDocument();
    }
    static int32_t TabTableOf(const std::vector<int32_t>& positions)
    {
        TTabTable table;
        for (const int32_t position : positions)
            table.Add(PackTabStop(position, taLeft, tlNone));
        return GetTabManager().FindOrAddTable(table);
    }
    // The horizontal ruler's pixel in 0x00BBGGRR form, to compare with the colours.
    bool HorizontalIs(int32_t x, int32_t y, int32_t colour) const
    {
        return horizontalHost.Pixel(x, y) == AsPixel(colour);
    }
    int32_t BandTop() const { return RulerMetrics().BandOffset; }
    int32_t BandBottom() const { return RulerMetrics().BandOffset + RulerMetrics().BandHeight; }
    int32_t BandMiddle() const { return BandTop() + RulerMetrics().BandHeight / 2; }

    TFakeRulerHost horizontalHost;
    TFakeRulerHost verticalHost;
    TRuler horizontal;
    TRuler vertical;

private:
    uint8_t m_savedUnit { 0 };
};
