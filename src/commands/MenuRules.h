#pragma once

#include "commands/CommandManager.h"

#include <cstdint>

struct TMenuNode;

// Menu items with rules of their own.
inline constexpr int32_t cmFirstWindowListItem = 90105; // "&1" .. "&9" of the window list
inline constexpr int32_t cmLastWindowListItem = 90113;
inline constexpr int32_t cmFirstCellAlignment = 16120; // the 3 x 3 grid of cell alignments
inline constexpr int32_t cmLastCellAlignment = 16128;
inline constexpr int32_t cmUndo = 3840;
inline constexpr int32_t cmRedo = 3860;
inline constexpr int32_t cmThesaurus = 880;
inline constexpr int32_t cmSpacingBefore = 9240;
inline constexpr int32_t cmSpacingAfter = 9243;
inline constexpr int32_t cmSpacingBeforeAndAfter = 9246;
// 15650 to 15653: the section break kinds continuous, next, even and odd page.
inline constexpr int32_t cmFirstSectionBreakKind = 15650;

// After the item's Enabled was set from its enabling test: its checked, visible, default
// and computed caption by the rule of its Tag. A Tag without a rule changes nothing.
void ApplyMenuRule(TCommandManager& manager, TMenuNode& item, TMenuKind kind);
