/*
 * Turns the text typed into the zoom and font-size combos into a TComboValue. Each reader trims
 * the text, parses it with ParseInt32, checks it against the combo's range, and packs or rounds
 * the result; font sizes are first turned into tenths of a point by DecimalTextToFixed. The range
 * messages fill the shared template with the same bounds the readers check.
 */
#include "commandbars/ComboValues.h"

#include "foundation/MessageDialog.h"
#include "foundation/NumericText.h"
#include "foundation/TextHelpers.h"

#include <optional>
#include <string>

namespace {

// Font sizes are typed in points with one decimal: tenths, five to a half point.
constexpr int32_t FontSizeDecimals = 1;
constexpr int64_t TenthsPerHalfPoint = 5;

bool IsBlank(char16_t ch)
{
    // The no-break space counts as a blank alongside space and tab.
    return ch == u' ' || ch == u'\t' || ch == u'\u00A0';
}

TComboValue InRange(int64_t value, int32_t minimum, int32_t maximum)
{
    // The range is checked on the 64-bit value, so the narrowing cast only ever sees a value that
    // fits.
    if (value < minimum || value > maximum)
        return { TComboValue::TKind::OutOfRange, 0 };
    return { TComboValue::TKind::Apply, static_cast<int32_t>(value) };
}

// Half points from tenths of a point, halves rounded away from zero.
int64_t RoundToHalfPoints(int64_t tenths)
{
    const int64_t half = TenthsPerHalfPoint / 2;
    // Five tenths make a half point, and half is 2. For example, 13 tenths give 15 / 5 = 3 half
    // points, 12 tenths give 14 / 5 = 2, and −13 gives −15 / 5 = −3.
    return tenths >= 0 ? (tenths + half) / TenthsPerHalfPoint
                       : (tenths - half) / TenthsPerHalfPoint;
}

} // namespace

TComboValue ReadZoomText(std::u16string_view text)
{
    // Blanks and percent signs are dropped in any mix from the end, so "150 % %" reads as 150.
    while (!text.empty() && (IsBlank(text.back()) || text.back() == u'%'))
        text.remove_suffix(1);
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    const std::optional<int32_t> percent = ParseInt32(text);
    if (!percent)
        return { TComboValue::TKind::Invalid, 0 };
    // The zoom kind is 0, a plain percentage.
    TComboValue result = InRange(*percent, MinComboZoom, MaxComboZoom);
    if (result.Kind == TComboValue::TKind::Apply)
        result.Value = PackZoomValue(result.Value, 0);
    return result;
}

TComboValue ReadFontSizeText(std::u16string_view text, char16_t decimalSeparator, TBrushTool brush,
                             TSizeState size)
{
    const std::u16string trimmed = TrimBlanks(text);
    // An empty text clears the brush's size, or leaves a mixed size alone; otherwise it is parsed
    // like any other text.
    if (trimmed.empty()) {
        if (brush == TBrushTool::On)
            return { TComboValue::TKind::Apply, FontSizeNotSet };
        if (size == TSizeState::Mixed)
            return { TComboValue::TKind::Nothing, 0 };
    }
    const std::optional<int32_t> tenths =
        ParseInt32(DecimalTextToFixed(trimmed, FontSizeDecimals, decimalSeparator));
    if (!tenths)
        return { TComboValue::TKind::Invalid, 0 };
    // For example, "10.5" gives 105 tenths, and (105 + 2) / 5 = 21 half points.
    return InRange(RoundToHalfPoints(*tenths), MinComboFontSize, MaxComboFontSize);
}

std::string ZoomRangeMessage()
{
    return FormatMessageText(NumberRangeMessage, { std::to_string(MinComboZoom) + "%",
                                                   std::to_string(MaxComboZoom) + "%" });
}

std::string FontSizeRangeMessage()
{
    constexpr int32_t HalfPointsPerPoint = 2;
    // The bounds are shown in points: 2 / 2 = 1 and 2000 / 2 = 1000.
    return FormatMessageText(NumberRangeMessage,
                             { std::to_string(MinComboFontSize / HalfPointsPerPoint),
                               std::to_string(MaxComboFontSize / HalfPointsPerPoint) });
}
