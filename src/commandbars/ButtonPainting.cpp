/*
 * Turns a button picture into its on-screen look one pixel at a time, and picks the colour of the
 * button's outer frame. TintButtonPixel works in a fixed order. It lightens the pixel by the icon
 * brightness and the disabled state, applies the checked tint (whole or striped), greys a disabled
 * look, brightens or darkens a hot frameless button, and last blends towards the toolbar
 * background, weighted by the pixel's own lightness. TintButtonPixels walks an image row by row
 * with a stride. ChooseButtonFrame does not use the tint.
 */
#include "commandbars/ButtonPainting.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t MaxBrightness = 4;
constexpr int32_t DisabledLightening = 3;
constexpr int32_t LighteningScale = 10;
constexpr int32_t StripePeriod = 4;
constexpr int32_t StripeWidth = 2;
constexpr int32_t ChannelSum = 765; // 3 × 255

constexpr std::array<int32_t, 3> CheckedEnabled { CheckedTintRed, CheckedTintGreen,
                                                  CheckedTintBlue };
constexpr std::array<int32_t, 3> CheckedDisabled { 180, 200, 222 };

constexpr uint32_t CaptureFrame = 0x8B0000;
constexpr uint32_t HotFrame = 0xFF8080;
constexpr uint32_t GreyFrame = 0xB0B0B0;

// One 8-bit channel of 0xAARRGGBB: shift 16 gives red, 8 green, 0 blue.
int32_t Channel(uint32_t argb, int32_t shift)
{
    return static_cast<int32_t>(argb >> shift & 0xFF);
}

} // namespace

bool InDiagonalStripe(int32_t row, int32_t column)
{
    // Stripes run along the anti-diagonals: (0,0) and (0,1) are in the stripe, (1,2) and (0,3) are
    // not.
    return (row + column) % StripePeriod < StripeWidth;
}

uint32_t TintButtonPixel(uint32_t argb, int32_t row, int32_t column, const TButtonTint& tint)
{
    std::array<int32_t, 3> ch { Channel(argb, 16), Channel(argb, 8), Channel(argb, 0) };
    // Tenths of the way each channel moves towards white. Brightness 4 gives 0, brightness 1 gives
    // 3, and a disabled look adds 3 more; brightness above 4 counts as 4. For example, with c = 3
    // a channel of 100 becomes 100 + 3·155/10 = 146.
    const int32_t c = MaxBrightness - std::min<int32_t>(tint.IconBrightness, MaxBrightness) +
                      (tint.EnabledLook ? 0 : DisabledLightening);
    for (int32_t& v : ch)
        v += c * (255 - v) / LighteningScale;
    if (tint.State == 1 || (tint.State == 2 && InDiagonalStripe(row, column))) {
        const auto& k = tint.EnabledLook ? CheckedEnabled : CheckedDisabled;
        for (size_t i = 0; i < ch.size(); ++i)
            ch[i] = std::max(0, k[i] - 2 * (255 - ch[i]) / 3);
    }
    // The pixel's lightness from 0 to 1, scaled by BlendFactor; lighter pixels take more of the
    // background in the final blend.
    const float s = static_cast<float>(ch[0] + ch[1] + ch[2]) / ChannelSum * tint.BlendFactor;
    if (!tint.EnabledLook) {
        const int32_t grey = (ch[0] + ch[1] + ch[2]) / 3;
        // The grey is lifted part of the way to white: with s = 0 it rises by a third of its
        // distance, and more as s grows.
        const int32_t value = grey + static_cast<int32_t>(static_cast<float>(255 - grey) / (3 - s));
        ch.fill(std::clamp(value, 0, 255));
    }
    if (!tint.Framed && tint.EnabledLook && tint.Hot)
        for (int32_t& v : ch)
            v = tint.Captured ? std::max(0, v - (255 - v) / 2) : std::min(255, v * 10 / 9);
    const std::array<int32_t, 3> back { tint.BackRed, tint.BackGreen, tint.BackBlue };
    for (size_t i = 0; i < ch.size(); ++i)
        ch[i] = std::clamp(static_cast<int32_t>(s * static_cast<float>(back[i]) +
                                                (1 - s) * static_cast<float>(ch[i])),
                           0, 255);
    // The input's alpha byte is kept unchanged.
    return (argb & 0xFF000000u) | static_cast<uint32_t>(ch[0]) << 16 |
           static_cast<uint32_t>(ch[1]) << 8 | static_cast<uint32_t>(ch[2]);
}

void TintButtonPixels(std::span<uint32_t> pixels, int32_t width, int32_t height, int32_t stride,
                      const TButtonTint& tint)
{
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const size_t at =
                static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x);
            // Positions beyond the span are skipped, so a stride or height larger than the buffer
            // writes nothing outside it.
            if (at < pixels.size())
                pixels[at] = TintButtonPixel(pixels[at], y, x, tint);
        }
}

TButtonFrame ChooseButtonFrame(const TButtonFrameInput& in)
{
    TButtonFrame frame;
    if (!in.Framed)
        return frame;
    const uint32_t idle = in.GrayFrame ? GreyFrame : in.BackColor;
    if (in.CapturedOrDragged)
        frame.Outer = CaptureFrame;
    else if (in.EnabledLook && (in.Hot || in.DropDownWindowShowing))
        frame.Outer = in.AnyCapture ? idle : HotFrame;
    else if (!in.FormatBrushFrame)
        frame.Outer = idle;
    // The pressed inner frame appears only while this button holds the capture and the cursor is
    // over it.
    frame.Inner = in.HoldsCapture && in.Hot;
    return frame;
}
