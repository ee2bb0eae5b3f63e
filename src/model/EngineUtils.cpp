/*
 * Implements the header's shared engine helpers: text colour adjusted for contrast against a
 * background, tolerance tests for twip values, ruler snapping, level-by-level comparison of index
 * entries, and the "Apply to" scope names. Snapping reads the user's measurement unit from the
 * options and, when asked, the Alt key. Colour adaptation reads the active palette when smart
 * colours are on. Nothing here keeps state between calls.
 */
#include "model/EngineUtils.h"

#include "foundation/DrawingHelpers.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "model/Colors.h"
#include "model/Formats.h"
#include "platform/Keyboard.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <array>

namespace {

// Special colour values (automatic, none) carry a marker in the top byte.
bool IsColorValue(int32_t color)
{
    // A plain colour has zero in its top byte, and any bit set there marks a special value.
    return (color & static_cast<int32_t>(0xFF000000)) == 0;
}

int64_t Distance(int64_t a, int64_t b)
{
    // Computed in 64 bits, so two int32 values at opposite extremes cannot overflow: INT32_MAX and
    // INT32_MIN give 4294967295.
    return a > b ? a - b : b - a;
}

// Half a ruler subdivision of a unit as a fraction of twips, Numerator / Denominator.
struct TGridStep
{
    int32_t Numerator;
    int32_t Denominator;
};

// Each fraction is twips per step. 1 cm is 1440/2.54 = 72000/127 twips, so 1/8 cm is 9000/127,
// about 70.9. 1 inch is 1440 twips, so 1/16 inch is 90. 1 pt is 20 twips, so 3 pt is 60.
TGridStep GridStep(uint8_t unit)
{
    switch (unit) {
    case muCentimetres:
        return { 9000, 127 }; // 1/8 cm
    case muInches:
        return { 90, 1 }; // 1/16 inch
    case muPoints:
        return { 60, 1 }; // 3 pt
    case muPicas:
        return { 120, 1 }; // 1/2 pica
    default:
        return { 7200, 127 }; // 1 mm
    }
}

int32_t GridPosition(int32_t value)
{
    const uint8_t unit = GetOptions().General.Measurements;
    const TGridStep step = GridStep(unit);
    // Converts the value to whole grid steps and back. With inches, 1000 twips is 11 steps of 90,
    // which gives 990 twips.
    const int32_t steps = MulDiv(value, step.Denominator, step.Numerator);
    const int32_t twips = MulDiv(steps, step.Numerator, step.Denominator);
    // The dialogs show hundredths of the unit: a snapped position must read as one.
    return UnitsToTwips(TwipsToUnits(twips, unit), unit);
}

std::u16string_view NextLevel(std::u16string_view& text)
{
    const size_t colon = text.find(u':');
    const std::u16string_view level = text.substr(0, colon);
    // Consumes one level. "Main:Sub" gives "Main", then "Sub", then empty views; text without a
    // colon is taken whole.
    text = colon == std::u16string_view::npos ? std::u16string_view() : text.substr(colon + 1);
    return level;
}

// Indexed by the TApplyToScope code, so the order must match that enum.
constexpr std::array<std::string_view, 5> ScopeNames {
    "Whole document", "This point forward", "Selected text", "This section", "Selected sections",
};

} // namespace

int32_t AdaptColorToBackground(int32_t color, int32_t background)
{
    // A background of no colour ("none" as much as automatic) shows the page.
    if (!IsColorValue(background) && GetOptions().ColorScheme.SmartColors != 0)
        background = GetColorManager().ActivePalette().Color(psPageBackground);
    // The background is still special here, either because smart colours are off or because the
    // palette entry is special too, so there is nothing to contrast against.
    if (!IsColorValue(background))
        return color;
    return ContrastColor(color, background);
}

int32_t SignificantDifference(int32_t a, int32_t b)
{
    const int64_t difference = int64_t { a } - b;
    // For example, 10 and 7 give 0, while 10 and 6 give 4. The 64-bit difference is clamped back
    // into int32.
    return Distance(a, b) <= 3 ? 0 : ClampToInt32(difference);
}

bool NearlyEqual(int32_t a, int32_t b)
{
    // The same tolerance as SignificantDifference: values 3 apart count as equal.
    return Distance(a, b) < 4;
}

int32_t MatchNearValue(int32_t value, std::span<const int32_t> list)
{
    // The list is walked from its end, so the last near entry wins: with list {100, 102} and value
    // 101, the result is 102.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (NearlyEqual(*it, value))
            return *it;
    }
    return value;
}

int32_t SnapToGrid(int32_t value, int32_t extraValue, std::span<const int32_t> list,
                   TCheckAltKey checkAlt)
{
    // With Alt held, the value is placed freely and nothing is snapped.
    if (checkAlt == TCheckAltKey::Yes && IsModifierKeyDown(TModifierKey::Alt))
        return value;
    int32_t result = GridPosition(value);
    // The bar is at least 96 twips, so a candidate within 96 twips beats even a closer grid point.
    // For value 1000 with grid 990, a list entry of 1050 wins (50 < 96), and later candidates must
    // then be closer than 50.
    int64_t bestDistance = std::max<int64_t>(96, Distance(result, value));
    auto consider = [&](int32_t candidate) {
        if (candidate == NotSet)
            return;
        const int64_t distance = Distance(candidate, value);
        if (distance < bestDistance) {
            result = candidate;
            bestDistance = distance;
        }
    };
    // Candidates are tried in list order, then extraValue; only a strictly closer one replaces the
    // result, so ties keep the earlier one.
    for (const int32_t candidate : list)
        consider(candidate);
    consider(extraValue);
    return result;
}

int32_t CompareIndexEntryTexts(std::u16string_view a, std::u16string_view b)
{
    // Runs while either text has levels left; an exhausted text yields empty levels, so "Main"
    // against "Main:Sub" compares an empty level with "Sub".
    while (!a.empty() || !b.empty()) {
        const std::u16string_view levelA = NextLevel(a);
        const std::u16string_view levelB = NextLevel(b);
        // Ignoring case first keeps "apple" and "Apple" together; case decides only when the texts
        // are otherwise equal.
        int32_t order = CompareTextLocale(levelA, levelB, TLetterCase::Ignore);
        if (order == 0)
            order = CompareTextLocale(levelA, levelB, TLetterCase::Distinguish);
        if (order != 0)
            return order;
    }
    return 0;
}

int32_t CompareIndexEntryTexts(std::span<const std::u16string> list, int32_t i, int32_t j)
{
    auto item = [&](int32_t index) {
        return index >= 0 && static_cast<size_t>(index) < list.size()
                   ? std::u16string_view(list[static_cast<size_t>(index)])
                   : std::u16string_view();
    };
    return CompareIndexEntryTexts(item(i), item(j));
}

std::string_view ApplyToScopeName(int32_t code)
{
    // Codes outside the table, such as NoApplyToScope (255), have no name.
    if (code < 0 || static_cast<size_t>(code) >= ScopeNames.size())
        return {};
    return ScopeNames[static_cast<size_t>(code)];
}

void AddScopeListEntry(std::vector<TScopeListEntry>& list, int32_t code)
{
    const std::string_view name = ApplyToScopeName(code);
    if (name.empty())
        return;
    // Duplicates are found by code alone; the name is not compared.
    const bool listed = std::any_of(
        list.begin(), list.end(), [&](const TScopeListEntry& entry) { return entry.Code == code; });
    if (!listed)
        list.push_back({ std::string(name), code });
}
