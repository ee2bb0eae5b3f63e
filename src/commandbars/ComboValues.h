#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reading the values typed into the toolbar's zoom and font-size combos. Pure: the
// toolbar manager shows the messages and runs the value commands.

inline constexpr int32_t MinComboZoom = 10;  // percent
inline constexpr int32_t MaxComboZoom = 500; // percent
// Font sizes in half points: 1 to 1000 points.
inline constexpr int32_t MinComboFontSize = 2;
inline constexpr int32_t MaxComboFontSize = 2000;
// The font-size value that clears the Format Brush's size.
inline constexpr int32_t FontSizeNotSet = static_cast<int32_t>(0x80000000);

inline constexpr const char* InvalidNumberMessage = "The specified number is invalid.";
inline constexpr const char* NumberRangeMessage = "The number must be between %s and %s.";

// What a typed text asks for.
struct TComboValue
{
    enum class TKind : uint8_t
    {
        Apply,      // run the value command with Value
        Invalid,    // not a number
        OutOfRange, // a number outside the combo's range
        Nothing,    // leave everything as it is
    };
    TKind Kind { TKind::Nothing };
    int32_t Value { 0 };

    bool operator==(const TComboValue&) const = default;
};

// The zoom combo's values pack the percentage into the low 16 bits and the zoom kind
// (0 percent, 1 page width, 2 text width, 3 whole page, 4 two pages) into the third byte.
constexpr int32_t PackZoomValue(int32_t percent, uint8_t kind)
{
    return (percent & 0xFFFF) | (int32_t { kind } << 16);
}
constexpr int32_t ZoomPercentOf(int32_t packed)
{
    return packed & 0xFFFF;
}
constexpr uint8_t ZoomKindOf(int32_t packed)
{
    return static_cast<uint8_t>(packed >> 16);
}

// A typed zoom: blanks and "%" signs are dropped from the end, leading blanks allowed;
// Apply carries the packed percentage.
TComboValue ReadZoomText(std::u16string_view text);

// Whether the Format Brush is the mouse tool, and whether the active document's current
// size is mixed; an empty text means something different in each case.
enum class TBrushTool : uint8_t
{
    Off,
    On
};
enum class TSizeState : uint8_t
{
    Single,
    Mixed
};

// A typed font size in points with at most one decimal ("," or "." or the locale's
// separator marks it); Apply carries half points, rounded.
TComboValue ReadFontSizeText(std::u16string_view text, char16_t decimalSeparator, TBrushTool brush,
                             TSizeState size);

// The range message of a combo: "The number must be between 10% and 500%." and the like.
std::string ZoomRangeMessage();
std::string FontSizeRangeMessage();
