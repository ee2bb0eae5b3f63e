#pragma once

#include "commandbars/ToolbarMetrics.h"
#include "commandbars/ToolbarSettings.h"
#include "foundation/CommandNumbers.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Where the controls of one command bar go: the row walk over the bar's command list,
// kept free of widgets so that every placement rule can be checked on its own.

// Entries of a command list that are no commands.
inline constexpr int32_t EntryEnd = 0;
inline constexpr int32_t EntryEmptyPlace = -1; // a gap one button wide
inline constexpr int32_t EntryNewRow = -2;

// The five value commands that show as combo boxes.
bool IsValueComboCommand(int32_t command);

enum class TBarControlKind : uint8_t
{
    Button,
    Separator,
    RowBreak,
    ValueCombo,
};

struct TPlacedControl
{
    TBarControlKind Kind { TBarControlKind::Button };
    int32_t Command { 0 };
    size_t ListIndex { 0 };
    int32_t Left { 0 };
    int32_t Top { 0 };
    int32_t Width { 0 };         // of the control itself (a button's main part)
    bool DropDownPart { false }; // a drop-down part follows the main part

    friend bool operator==(const TPlacedControl&, const TPlacedControl&) = default;
};

struct TBarLayoutInput
{
    std::span<const int32_t> List;
    size_t Start { 0 };
    int32_t Width { 0 };
    int32_t MaximumRows { 1 };
    bool PaletteMode { false };
    bool CanExpand { false };
    bool IsOverflowBar { false };
    bool Customizable { false };
    bool Vertical { false }; // the toolbars stand at the left or right
    TToolbarMetrics Metrics;
    // The width of a value combo (in palette mode: of its closed name list).
    std::function<int32_t(int32_t command)> ComboWidth;
    // Whether the command's button carries a drop-down part outside palette mode.
    std::function<bool(int32_t command)> HasDropDownPart;
};

struct TBarLayout
{
    std::vector<TPlacedControl> Controls;
    // Where the overflow bar's list starts when the rows ran out on an expandable bar.
    std::optional<size_t> OverflowStart;
    // The walk stopped at the end of the list (not for lack of rows).
    bool ReachedEnd { false };
    int32_t RowCount { 0 };
};

TBarLayout LayOutCommandBar(const TBarLayoutInput& input);

// The bar's height for the rows of its last layout; unlimited bars and overflow bars
// take the rows they used, the others the rows they are allowed.
int32_t CommandBarHeight(const TToolbarMetrics& metrics, bool isOverflowBar, bool vertical,
                         int32_t maximumRows, int32_t rowCount);
