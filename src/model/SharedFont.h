#pragma once

#include "model/Formats.h"
#include "platform/Fonts.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

class TDeviceContext;
class TFontManager;

enum class SelectIntoContext
{
    No,
    Yes
};

// With RetryMode::Yes a face the font layer substitutes is retried quietly, without
// recording the substitution.
enum class RetryMode
{
    No,
    Yes
};

// Whether a cached font made for key (whose size attribute holds keyHeight) serves a
// format at a device height: same registered font, bold, italic, strike-through,
// double strike, underline kind and horizontal scale, and the same height. Colours,
// spacing and the rest do not change the font. Inline: line layout asks it for every
// cached font each time a run changes its format.
inline bool SameFontKey(const TCharFormat& key, int32_t keyHeight, const TCharFormat& format,
                        int32_t height)
{
    return keyHeight == height && key[TCharAttr::Font] == format[TCharAttr::Font] &&
           key[TCharAttr::Bold] == format[TCharAttr::Bold] &&
           key[TCharAttr::Italic] == format[TCharAttr::Italic] &&
           key[TCharAttr::Strike] == format[TCharAttr::Strike] &&
           key[TCharAttr::DoubleStrike] == format[TCharAttr::DoubleStrike] &&
           key[TCharAttr::Underline] == format[TCharAttr::Underline] &&
           key[TCharAttr::HorzScale] == format[TCharAttr::HorzScale];
}

// One cached font with what text measurement needs of it.
class TSharedFont
{
public:
    // Makes the font for the format at the device height and selects it into dc.
    TSharedFont(TFontManager& fonts, const TCharFormat& format, RetryMode retry, TDeviceContext& dc,
                int32_t deviceHeight);
    TSharedFont(const TSharedFont&) = delete;
    TSharedFont& operator=(const TSharedFont&) = delete;

    // The sum of the cached widths of the text's bytes.
    int32_t TextWidth(std::string_view text) const;

    std::shared_ptr<TPlatformFont> Font;
    // The format the font was made for, its size attribute replaced by the device height.
    TCharFormat Key;
    TTextMetric Metrics;
    // With the external leading split between them, the larger half below.
    int32_t Ascent { 0 };
    int32_t Descent { 0 };
    // Widths of the 8-bit codes in the font's character set.
    std::array<int32_t, 256> Widths {};
    // Raised each time the font is selected.
    int32_t UseCount { 0 };

private:
    void Recreate(TDeviceContext& dc, const TLogFont& logFont);
    void ReadWidths();
};
