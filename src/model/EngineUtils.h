#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Small routines of the document engine that several places share: colours against
// backgrounds, twip values computed from pixels, ruler snapping, index sorting and
// the "Apply to" scopes of the section dialogs.

// The colour to draw text of color in on background: adjusted for contrast when the
// background is a colour. An automatic (or no) background is the scheme's page colour
// when smart colours are on; otherwise the colour stays as it is.
int32_t AdaptColorToBackground(int32_t color, int32_t background);

// a - b, or 0 when the two are at most 3 twips apart.
int32_t SignificantDifference(int32_t a, int32_t b);
// Twip values that came from pixels at different resolutions may differ by rounding.
bool NearlyEqual(int32_t a, int32_t b);
// The last value of list nearly equal to value, else value.
int32_t MatchNearValue(int32_t value, std::span<const int32_t> list);

enum class TCheckAltKey
{
    No,
    Yes, // holding Alt places freely
};

// A ruler position in twips snapped to half a subdivision of the user's measurement
// unit, expressed in whole hundredths of the unit; a position of list or extraValue
// (NotSet skipped) wins instead when it lies closer, or within 96 twips.
int32_t SnapToGrid(int32_t value, int32_t extraValue, std::span<const int32_t> list,
                   TCheckAltKey checkAlt);

// -1, 0 or 1: index entry texts level by level (levels separated by ':'), each level
// by the user's locale ignoring case, then with case as the tie-break.
int32_t CompareIndexEntryTexts(std::u16string_view a, std::u16string_view b);
// The same for two items of a list; an index outside the list counts as empty text.
int32_t CompareIndexEntryTexts(std::span<const std::u16string> list, int32_t i, int32_t j);

// --- "Apply to" scopes of the page, column and note settings -------------------------

enum TApplyToScope : int32_t
{
    atWholeDocument = 0,
    atThisPointForward = 1,
    atSelectedText = 2,
    atThisSection = 3,
    atSelectedSections = 4,
};
inline constexpr int32_t NoApplyToScope = 255;

struct TScopeListEntry
{
    std::string Name;
    int32_t Code { atWholeDocument };

    friend bool operator==(const TScopeListEntry&, const TScopeListEntry&) = default;
};

// "Whole document", "This point forward"...; empty for a code that is no scope.
std::string_view ApplyToScopeName(int32_t code);
// Appends the scope unless the list has it already; a code that is no scope is ignored.
void AddScopeListEntry(std::vector<TScopeListEntry>& list, int32_t code);
