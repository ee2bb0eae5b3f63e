#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The look of a command bar button, on 0xAARRGGBB pixels: the picture is lightened by the
// icon brightness, tinted blue when checked (in stripes when mixed), greyed when
// disabled, brightened or darkened when hot on a frameless button, and blended into the
// toolbar background. Colours given as 0x00BBGGRR stay so.

inline constexpr uint32_t CheckedTintRed = 200;
inline constexpr uint32_t CheckedTintGreen = 223;
inline constexpr uint32_t CheckedTintBlue = 247;

struct TButtonTint
{
    uint8_t IconBrightness { 1 }; // 0 to 4
    bool EnabledLook { true };
    uint8_t State { 0 }; // 0 up, 1 down, 2 mixed
    bool Framed { true };
    bool Hot { false };
    bool Captured { false }; // the button holds the mouse capture
    float BlendFactor { 0 };
    uint8_t BackRed { 255 };
    uint8_t BackGreen { 255 };
    uint8_t BackBlue { 255 };
};

// One pixel at (row, column) of the button.
uint32_t TintButtonPixel(uint32_t argb, int32_t row, int32_t column, const TButtonTint& tint);
// A whole image of width × height pixels, rows of stride pixels.
void TintButtonPixels(std::span<uint32_t> pixels, int32_t width, int32_t height, int32_t stride,
                      const TButtonTint& tint);

// Whether pixel (row, column) belongs to the light stripe of a mixed state or a
// colourless colour bar: stripes two pixels wide, running diagonally.
bool InDiagonalStripe(int32_t row, int32_t column);

struct TButtonFrameInput
{
    bool Framed { true };
    bool CapturedOrDragged { false }; // holds the capture, or it or its partner is dragged
    bool EnabledLook { true };
    bool Hot { false };
    bool DropDownWindowShowing { false }; // the Document Bar button under the cursor
    bool AnyCapture { false };            // some control holds the mouse capture
    bool FormatBrushFrame { false };      // the red Format Brush frame was drawn
    bool GrayFrame { false };
    uint32_t BackColor { 0xFFFFFF }; // the toolbar's, 0x00BBGGRR
    bool HoldsCapture { false };     // the button itself holds the capture
};

struct TButtonFrame
{
    std::optional<uint32_t> Outer; // 0x00BBGGRR; none = no frame
    bool Inner { false };          // the pressed look: a grey frame one pixel inside
};

inline constexpr uint32_t InnerFrameColor = 0x808080;

TButtonFrame ChooseButtonFrame(const TButtonFrameInput& input);
