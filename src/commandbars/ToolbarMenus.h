#pragma once

#include "foundation/CommandNumbers.h"
#include "foundation/MenuNode.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct TPageParams;
struct TSectionFormat;
// The contents of the toolbar's drop-down menus that follow from plain data: the menu
// columns of picture menus, the keyboard-layout pairs, the date and time formats, the
// clipboard history, the underline styles, the column presets, and the marks of an empty
// menu. The toolbar manager gathers the data and the click handlers.

using TMenuClick = std::function<void(const TMenuNode&)>;

// Heights (unscaled pixels) of the items of the picture menus.
inline constexpr int32_t FormatPaletteItemHeight = 28;
inline constexpr int32_t BulletGalleryItemHeight = 50;
inline constexpr int32_t NumberingGalleryItemHeight = 120;
inline constexpr int32_t OutlineGalleryItemHeight = 200;
inline constexpr int32_t QuickTableItemHeight = 134;

// --- List galleries -----------------------------------------------------------------
// Whether the command's menu is a list gallery (Bullets, Numbering, Outline list).
bool IsListGalleryCommand(int32_t command);
// The size of an item of the command's list gallery (unscaled pixels, width × height).
struct TListGalleryItemSize
{
    int32_t Width { 0 };
    int32_t Height { 0 };
};
TListGalleryItemSize ListGalleryItemSize(int32_t command);
// The gallery item of no list.
inline constexpr int32_t NoListGalleryTag = -1;

inline constexpr const char* NoHistoryCaption = "(No history)";
inline constexpr const char* EmptyMenuCaption = "(Empty)";

// --- Menu columns -------------------------------------------------------------------
// Rows of one column of a picture menu dropped from a button: what fits in the larger
// of the room below and above the button (less a margin), at most 12, at least 1.
int32_t MenuRowsPerColumn(int32_t spaceBelow, int32_t spaceAbove, int32_t itemHeight);
int32_t MenuColumnCount(size_t itemCount, int32_t rowsPerColumn);
// Spreads the items evenly over the columns they need: each column holds the count ÷
// columns rounded up, and the first item of every column but the first gets a break.
void BreakMenuColumns(std::span<TMenuNode> items, int32_t rowsPerColumn);

// --- Empty menus ----------------------------------------------------------------------
// Whether the command's menu is one of the special ones that never get an empty mark.
bool IsSpecialToolbarMenu(int32_t command);
// Whether the command's button drops the colour palette window (highlight, font colour,
// underline colour, cell shading).
bool IsColorPaletteCommand(int32_t command);
// Adds the disabled "(No history)" (insert file) or "(Empty)" to a menu without items,
// unless the command's menu is a special one.
void AddEmptyMenuMark(TMenuNode& menu, int32_t command);

// --- Generated items ------------------------------------------------------------------
// The resource menu of a command whose menu is one; empty for the others.
std::string_view ToolbarMenuResource(int32_t command);

// Every ordered pair of different layouts as "source >>> target", Tag = target + 256 ×
// source; with more than two layouts, groups of one source apart by separators and
// columns of at most 25 items. Checked: the active layout to the one before it.
void AddKeyboardLayoutPairs(TMenuNode& menu, std::span<const std::string> names,
                            int32_t activeIndex, const TMenuClick& onClick);
// The source and target layouts an item's Tag names.
constexpr int32_t LayoutPairSource(int32_t tag)
{
    return tag >> 8;
}
constexpr int32_t LayoutPairTarget(int32_t tag)
{
    return tag & 0xFF;
}

// One rendered date or time format.
struct TDateTimeMenuEntry
{
    std::string Caption;
    int32_t FormatIndex { 0 };
};
enum class TDateTimeColumns : uint8_t
{
    One,
    Two
};
// One item per format, Tag = 4260 + its number, the default one checked; with two
// columns the second begins at the middle item.
void AddDateTimeItems(TMenuNode& menu, std::span<const TDateTimeMenuEntry> entries,
                      int32_t defaultIndex, TDateTimeColumns columns);

// The clipboard history after the paste options: a separator, one item per entry (Tag =
// its position), a separator and the command that clears the history. Nothing without
// entries.
void AddClipboardHistory(TMenuNode& menu, std::span<const std::string> captions,
                         const TMenuClick& onClick);

// --- Underline styles -----------------------------------------------------------------
inline constexpr std::array<int32_t, 18> UnderlineMenuStyles { 0,  2,  1, 3,  6,  4,  20, 7,  23,
                                                               39, 55, 9, 25, 10, 26, 11, 27, 43 };
// The 18 style items (Tag = the style); the current one checked.
void AddUnderlineItems(TMenuNode& menu, int32_t currentStyle);

// --- Column presets -------------------------------------------------------------------
inline constexpr int32_t ColumnMenuPresetCount = 8;
// The preset that starts the menu's second column.
inline constexpr int32_t ColumnMenuSecondColumn = 4;

// A section's column layout as the menu offers it.
struct TColumnPreset
{
    std::string Caption;
    int32_t Count { 1 };
    bool EqualWidth { true };
    // Widths of the columns when they are not equal, twips.
    std::vector<int32_t> Widths;
};
// The eight presets; "Left" and "Right" are the Columns dialog's, made for the page.
std::array<TColumnPreset, ColumnMenuPresetCount> ColumnMenuPresets(const TPageParams& params);
// The section format's columns become the preset's.
void ApplyColumnPreset(const TColumnPreset& preset, TSectionFormat& format);
void AddColumnPresetItems(TMenuNode& menu, const TMenuClick& onClick);
