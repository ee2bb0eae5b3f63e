/*
 * Checks the per-pixel tinting of command-bar button images and the choice of a button's frame
 * colour against fixed expected values, written as 0xAARRGGBB. The tint tests pass single pixels
 * through TintButtonPixel, or a white 4 by 4 block through TintButtonPixels, with a TButtonTint
 * that starts from its defaults and has one or two fields changed. The frame test builds each
 * TButtonFrameInput with designated initialisers and compares the optional outer colour and the
 * inner flag that ChooseButtonFrame returns.
 */
#include "commandbars/ButtonPainting.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr uint32_t White = 0xFFFFFFFF;
// Full alpha over the three checked-tint components, so the expectations follow those constants
// rather than a hard-coded colour.
constexpr uint32_t CheckedBlue =
    0xFF000000 | CheckedTintRed << 16 | CheckedTintGreen << 8 | CheckedTintBlue;

} // namespace

TEST(ButtonPaintingTest, CheckedAndMixedTintOnWhite)
{
    TButtonTint tint;
    // With State 1 a white pixel becomes exactly the checked tint, with its alpha forced to 0xFF.
    tint.State = 1;
    EXPECT_EQ(TintButtonPixel(White, 0, 0, tint), CheckedBlue);

    // Mixed: the tint in diagonal stripes two pixels wide.
    tint.State = 2;
    // All white, so any pixel that changes shows where the mixed pattern lays the tint.
    std::vector<uint32_t> pixels(4 * 4, White);
    TintButtonPixels(pixels, 4, 4, 4, tint);
    // For example (1,0) has (x + y) % 4 = 1 and is tinted, while (1,1) gives 2 and stays white.
    // Position therefore decides the result, which is why TintButtonPixel also takes x and y.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(pixels[size_t(y * 4 + x)], (x + y) % 4 < 2 ? CheckedBlue : White)
                << x << "," << y;
}

TEST(ButtonPaintingTest, PixelTints)
{
    struct TCase
    {
        const char* Name;
        uint32_t In;
        TButtonTint Tint;
        uint32_t Out;
    };
    // Each variant starts from the defaults or from an earlier variant and changes only what its
    // case is about, so a failure points to that one field.
    TButtonTint brightness0;
    brightness0.IconBrightness = 0;
    TButtonTint disabled;
    disabled.EnabledLook = false;
    TButtonTint disabledChecked = disabled;
    disabledChecked.State = 1;
    TButtonTint hot;
    hot.IconBrightness = 4;
    hot.Framed = false;
    hot.Hot = true;
    // Pressed differs from hot only by Captured. On the same 0x96 grey, hot lightens it to 0xA6
    // and pressed darkens it to 0x62.
    TButtonTint pressed = hot;
    pressed.Captured = true;
    // Turning Framed back on makes the hot state leave the pixel unchanged.
    TButtonTint framedHot = hot;
    framedHot.Framed = true;
    TButtonTint blended;
    // Factor 1 with a background of (0, 100, 200) turns white into 0x00, 0x64, 0xC8, while black
    // stays black.
    blended.BlendFactor = 1;
    blended.BackRed = 0;
    blended.BackGreen = 100;
    blended.BackBlue = 200;
    const TCase cases[] {
        // Brightness 1 lightens by 3/10 of the way to white: 0 → 76, 100 → 146.
        { "brightness 1", 0xFF000064, TButtonTint {}, 0xFF4C4C92 },
        { "brightness 4 keeps", 0xFF102030, TButtonTint { .IconBrightness = 4 }, 0xFF102030 },
        { "brightness 0", 0xFF000000, brightness0, 0xFF666666 },
        // Disabled: lightened by 6/10 (153), then grey 153 + 102 / 3.
        { "disabled", 0xFF000000, disabled, 0xFFBBBBBB },
        // Disabled and checked: the duller tint K, then grey.
        { "disabled checked", White, disabledChecked, 0xFFDADADA },
        { "hot frameless", 0xFF969696, hot, 0xFFA6A6A6 },
        { "pressed frameless", 0xFF969696, pressed, 0xFF626262 },
        { "hot framed is plain", 0xFF969696, framedHot, 0xFF969696 },
        // White blends fully into the background with factor 1.
        { "blend white", White, blended, 0xFF0064C8 },
        { "blend black stays", 0xFF000000, TButtonTint { .IconBrightness = 4, .BlendFactor = 1 },
          0xFF000000 },
        { "alpha kept", 0x00FFFFFF, TButtonTint {}, 0x00FFFFFF },
    };
    // The two zeros are the pixel position. On failure the actual value is printed again in hex
    // next to the case name.
    for (const TCase& c : cases)
        EXPECT_EQ(TintButtonPixel(c.In, 0, 0, c.Tint), c.Out)
            << c.Name << std::hex << " got " << TintButtonPixel(c.In, 0, 0, c.Tint);
}

TEST(ButtonPaintingTest, FrameColour)
{
    struct TCase
    {
        const char* Name;
        TButtonFrameInput In;
        std::optional<uint32_t> Outer;
        bool Inner;
    };
    // Passed as BackColor in most cases, so an outer colour equal to back shows that the idle
    // background was chosen.
    const uint32_t back = 0xF0E0D0;
    const TCase cases[] {
        { "idle", { .BackColor = back }, back, false },
        { "idle grey", { .GrayFrame = true, .BackColor = back }, 0xB0B0B0, false },
        { "hot", { .Hot = true, .BackColor = back }, 0xFF8080, false },
        { "hot while another holds the capture",
          { .Hot = true, .AnyCapture = true, .BackColor = back },
          back,
          false },
        { "pressed",
          { .CapturedOrDragged = true, .Hot = true, .AnyCapture = true, .HoldsCapture = true },
          0x8B0000,
          true },
        { "dragged elsewhere", { .CapturedOrDragged = true }, 0x8B0000, false },
        { "disabled hot", { .EnabledLook = false, .Hot = true, .BackColor = back }, back, false },
        { "drop-down window showing", { .DropDownWindowShowing = true }, 0xFF8080, false },
        { "format brush frame", { .FormatBrushFrame = true }, std::nullopt, false },
        { "format brush frame hot", { .Hot = true, .FormatBrushFrame = true }, 0xFF8080, false },
        { "frameless",
          { .Framed = false, .CapturedOrDragged = true, .Hot = true, .HoldsCapture = true },
          std::nullopt,
          false },
    };
    for (const TCase& c : cases) {
        // A nullopt Outer means no outer frame is chosen at all, as in the frameless and
        // format-brush cases. The pressed case, which needs CapturedOrDragged, Hot, AnyCapture and
        // HoldsCapture together, is the only one that expects Inner.
        const TButtonFrame frame = ChooseButtonFrame(c.In);
        EXPECT_EQ(frame.Outer, c.Outer) << c.Name;
        EXPECT_EQ(frame.Inner, c.Inner) << c.Name;
    }
}
