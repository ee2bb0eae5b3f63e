/*
 * Builds the items of the toolbar's drop-down menus from plain data handed in by the caller, such
 * as layout names, rendered date formats, clipboard captions and page parameters. A fixed table
 * maps commands to resource menus. Small helpers make captioned items and separators. The column
 * helpers divide picture menus so their rows fit the room the caller measures around the button.
 * Each Add function appends to the menu's existing children and copies the given click handler
 * onto every item it makes clickable.
 */
#include "commandbars/ToolbarMenus.h"

#include "model/ColumnLayouts.h"
#include "model/Section.h"

#include <algorithm>
#include <utility>

namespace {

// A picture menu never grows taller than this many rows per column.
constexpr int32_t MaxMenuRows = 12;
// Room kept free between a picture menu and the edge of the work area.
constexpr int32_t MenuScreenMargin = 6;
// The keyboard-layout menu starts a new column before a column grows past this.
constexpr int32_t MaxLayoutMenuRows = 25;
// Item Tags of the layout pairs: target + this × source.
constexpr int32_t LayoutPairSourceFactor = 256;

// Pairs a toolbar command with the name of the resource menu its button drops.
struct TResourceMenu
{
    int32_t Command;
    std::string_view Resource;
};

// Searched linearly by ToolbarMenuResource; commands not listed here or as WebMenu get no resource
// menu.
constexpr std::array<TResourceMenu, 23> ResourceMenus { {
    { 100, "NEW" },
    { 120, "OPEN" },
    { 200, "SAVEDOCAS" },
    { 300, "EMAIL" },
    { 640, "SETTINGS" },
    { 850, "AUTOCORRECT" },
    { 1260, "FAVORITES" },
    { 3360, "PASTEOPTIONS" },
    { 3485, "DUVAVEZIDUCOLLECTSDATA" },
    { 3580, "SYMBOL" },
    { 3600, "INSPIC" },
    { 3620, "INSFILE" },
    { 3740, "SELECT" },
    { 4040, "CASE" },
    { 9235, "SPACEBEFOREAFTER" },
    { 15049, "REDUCEPICTUREQUALITY" },
    { 15640, "SECTBREAK" },
    { 15670, "INSSECTBREAK" },
    { 15810, "FMTPALEDIT" },
    { 15940, "INSERTTABLEITEM" },
    { 15950, "TABLESELECT" },
    { 16170, "CELLALIGN" },
    { 100000, "HELP" },
} };
// Kept apart from ResourceMenus and checked first by ToolbarMenuResource.
constexpr TResourceMenu WebMenu { 101120, "WEB" };

// Menus filled by their own code, so AddEmptyMenuMark never marks them empty.
constexpr std::array<int32_t, 9> SpecialMenus {
    cmToolbarFormatBrush,    cmToolbarHighlight,   cmToolbarFontColor,
    cmToolbarUnderlineColor, cmToolbarCellShading, cmToolbarUnderline,
    cmToolbarLanguage,       cmToolbarColumns,     cmToolbarQuickTables,
};

TMenuNode MakeItem(std::string caption, int32_t tag)
{
    TMenuNode item;
    item.Caption = std::move(caption);
    item.Tag = tag;
    return item;
}

// A separator is an item captioned "-" with Tag 0.
TMenuNode MakeSeparator()
{
    return MakeItem("-", 0);
}

// The layout before the active one in the list, the last one for the first.
int32_t PreviousLayout(int32_t activeIndex, int32_t count)
{
    // Wraps around: with 4 layouts, active 0 gives 3 and active 2 gives 1.
    return activeIndex == 0 ? count - 1 : activeIndex - 1;
}

// Widths (unscaled pixels) of the list gallery items, by kind.
constexpr int32_t BulletGalleryItemWidth = 70;
constexpr int32_t NumberingGalleryItemWidth = 90;
constexpr int32_t OutlineGalleryItemWidth = 120;

} // namespace

bool IsListGalleryCommand(int32_t command)
{
    return command == cmBullets || command == cmToolbarNumbering || command == cmToolbarOutlineList;
}

TListGalleryItemSize ListGalleryItemSize(int32_t command)
{
    switch (command) {
    case cmBullets:
        return { BulletGalleryItemWidth, BulletGalleryItemHeight };
    case cmToolbarNumbering:
        return { NumberingGalleryItemWidth, NumberingGalleryItemHeight };
    // Any command other than Bullets or Numbering gets the outline size.
    default:
        return { OutlineGalleryItemWidth, OutlineGalleryItemHeight };
    }
}

int32_t MenuRowsPerColumn(int32_t spaceBelow, int32_t spaceAbove, int32_t itemHeight)
{
    // A zero or negative height cannot divide the room, so the largest column is used.
    if (itemHeight <= 0)
        return MaxMenuRows;
    // The larger side wins: below 400 and above 100 with items 28 high give (400 − 6) / 28 = 14,
    // clamped to 12; below 30 and above 10 with items 50 high give 0, raised to 1.
    const int32_t room = std::max(spaceBelow, spaceAbove) - MenuScreenMargin;
    return std::clamp(room / itemHeight, 1, MaxMenuRows);
}

int32_t MenuColumnCount(size_t itemCount, int32_t rowsPerColumn)
{
    // A row count below 1 counts as 1, so the division is safe; 20 items at 12 rows give (20 + 11)
    // / 12 = 2 columns.
    const auto rows = static_cast<size_t>(std::max(rowsPerColumn, 1));
    return static_cast<int32_t>((itemCount + rows - 1) / rows);
}

void BreakMenuColumns(std::span<TMenuNode> items, int32_t rowsPerColumn)
{
    const int32_t columns = MenuColumnCount(items.size(), rowsPerColumn);
    if (columns <= 1)
        return;
    // Items are spread evenly instead of filling each column: 25 items at 12 rows need 3 columns
    // of 9, breaking at items 9 and 18 to give 9, 9 and 7.
    const size_t perColumn =
        (items.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
    for (size_t i = 0; i < items.size(); ++i)
        items[i].BreakColumn = i > 0 && i % perColumn == 0;
}

bool IsSpecialToolbarMenu(int32_t command)
{
    return std::find(SpecialMenus.begin(), SpecialMenus.end(), command) != SpecialMenus.end();
}

bool IsColorPaletteCommand(int32_t command)
{
    return command == cmToolbarHighlight || command == cmToolbarFontColor ||
           command == cmToolbarUnderlineColor || command == cmToolbarCellShading;
}

void AddEmptyMenuMark(TMenuNode& menu, int32_t command)
{
    if (!menu.Children.empty() || IsSpecialToolbarMenu(command))
        return;
    // A command with no history gets a different caption; the mark is disabled so it cannot be
    // clicked.
    TMenuNode mark =
        MakeItem(command == cmToolbarInsertFile ? NoHistoryCaption : EmptyMenuCaption, 0);
    mark.Enabled = false;
    menu.Children.push_back(std::move(mark));
}

std::string_view ToolbarMenuResource(int32_t command)
{
    if (command == WebMenu.Command)
        return WebMenu.Resource;
    const auto found =
        std::find_if(ResourceMenus.begin(), ResourceMenus.end(),
                     [command](const TResourceMenu& m) { return m.Command == command; });
    return found == ResourceMenus.end() ? std::string_view() : found->Resource;
}

void AddKeyboardLayoutPairs(TMenuNode& menu, std::span<const std::string> names,
                            int32_t activeIndex, const TMenuClick& onClick)
{
    const auto count = static_cast<int32_t>(names.size());
    // With fewer than two layouts there is no pair, so nothing is added.
    if (count < 2)
        return;
    // The pair from the active layout to the one before it: active 1 of 3 gives 0 + 256 × 1 = 256,
    // the item "1 >>> 0"; LayoutPairSource and LayoutPairTarget read the parts back.
    const int32_t checkedTag =
        PreviousLayout(activeIndex, count) + LayoutPairSourceFactor * activeIndex;
    int32_t columnRows = 0;
    for (int32_t source = 0; source < count; ++source) {
        const bool laterGroup = source > 0;
        // With only two layouts there are just two items, so no separators are added.
        if (laterGroup && count > 2) {
            menu.Children.push_back(MakeSeparator());
            ++columnRows;
        }
        bool firstOfGroup = true;
        for (int32_t target = 0; target < count; ++target) {
            if (target == source)
                continue;
            const std::string caption =
                names[static_cast<size_t>(source)] + " >>> " + names[static_cast<size_t>(target)];
            TMenuNode item = MakeItem(caption, target + LayoutPairSourceFactor * source);
            item.Checked = item.Tag == checkedTag;
            item.OnClick = onClick;
            ++columnRows;
            // A new column may start only at a group's first item, so a group is never split. The
            // count includes the separator just added, which stays at the foot of the previous
            // column; the new column then counts 1.
            if (laterGroup && firstOfGroup && columnRows > MaxLayoutMenuRows) {
                item.BreakColumn = true;
                columnRows = 1;
            }
            firstOfGroup = false;
            menu.Children.push_back(std::move(item));
        }
    }
}

void AddDateTimeItems(TMenuNode& menu, std::span<const TDateTimeMenuEntry> entries,
                      int32_t defaultIndex, TDateTimeColumns columns)
{
    // The break falls at the middle item: 9 entries break at index 4, giving columns of 4 and 5. A
    // single entry gives index 0, which the i > 0 check skips.
    const size_t secondColumn = entries.size() / 2;
    for (size_t i = 0; i < entries.size(); ++i) {
        TMenuNode item =
            MakeItem(entries[i].Caption, cmFirstDateTimeFormat + entries[i].FormatIndex);
        item.Checked = entries[i].FormatIndex == defaultIndex;
        item.BreakColumn = columns == TDateTimeColumns::Two && i > 0 && i == secondColumn;
        menu.Children.push_back(std::move(item));
    }
}

void AddClipboardHistory(TMenuNode& menu, std::span<const std::string> captions,
                         const TMenuClick& onClick)
{
    // Without captions no separators are added either.
    if (captions.empty())
        return;
    menu.Children.push_back(MakeSeparator());
    for (size_t i = 0; i < captions.size(); ++i) {
        // The Tag is the entry's position in the history; the clear item below gets no click
        // handler.
        TMenuNode item = MakeItem(captions[i], static_cast<int32_t>(i));
        item.OnClick = onClick;
        menu.Children.push_back(std::move(item));
    }
    menu.Children.push_back(MakeSeparator());
    menu.Children.push_back(MakeItem("Cl&ear Clipboard History", cmClearClipboardHistory));
}

void AddUnderlineItems(TMenuNode& menu, int32_t currentStyle)
{
    for (const int32_t style : UnderlineMenuStyles) {
        // The caption stays blank: the item shows a sample line of its style.
        TMenuNode item = MakeItem(" ", style);
        item.Checked = style == currentStyle;
        menu.Children.push_back(std::move(item));
    }
}

namespace {

// The order follows the menu's two columns: 1, 3, 5 and Left in the first, 2, 4, 6 and Right from
// the break at item 4.
constexpr std::array<const char*, ColumnMenuPresetCount> ColumnMenuCaptions {
    "1 column", "3 columns", "5 columns", "Left", "2 columns", "4 columns", "6 columns", "Right",
};

std::vector<int32_t> PresetWidths(const TSectionFormat& preset)
{
    std::vector<int32_t> widths;
    // Only the first ColumnCount entries of Columns are read.
    for (int32_t i = 0; i < preset.ColumnCount; ++i)
        widths.push_back(preset.Columns[static_cast<size_t>(i)].Width);
    return widths;
}

} // namespace

std::array<TColumnPreset, ColumnMenuPresetCount> ColumnMenuPresets(const TPageParams& params)
{
    // Must run before ColumnPresets() is read, because the Left and Right widths depend on the
    // page.
    SetColumnPresets(params);
    const auto& presets = ColumnPresets();
    const auto& captions = ColumnMenuCaptions;
    return { {
        { captions[0], 1, true, {} },
        { captions[1], 3, true, {} },
        { captions[2], 5, true, {} },
        { captions[3], 2, false, PresetWidths(presets[cpLeft]) },
        { captions[4], 2, true, {} },
        { captions[5], 4, true, {} },
        { captions[6], 6, true, {} },
        { captions[7], 2, false, PresetWidths(presets[cpRight]) },
    } };
}

void ApplyColumnPreset(const TColumnPreset& preset, TSectionFormat& format)
{
    // The section format marks columns of equal width as -1.
    constexpr int32_t EqualColumnWidths = -1;
    format.ColumnCount = preset.Count;
    format.EqualWidths = preset.EqualWidth ? EqualColumnWidths : 0;
    format.Spacing = ColumnPresetSpacing;
    // Equal-width presets carry no widths, so for them only the count, the flag and the spacing
    // change. The loop stops at the shorter of the two lists.
    for (size_t i = 0; i < preset.Widths.size() && i < format.Columns.size(); ++i) {
        format.Columns[i].Width = preset.Widths[i];
        format.Columns[i].Spacing = ColumnPresetSpacing;
    }
}

void AddColumnPresetItems(TMenuNode& menu, const TMenuClick& onClick)
{
    for (int32_t i = 0; i < ColumnMenuPresetCount; ++i) {
        // The Tag is the preset's index, matching its place in the array that ColumnMenuPresets
        // returns.
        TMenuNode item = MakeItem(ColumnMenuCaptions[static_cast<size_t>(i)], i);
        item.BreakColumn = i == ColumnMenuSecondColumn;
        item.OnClick = onClick;
        menu.Children.push_back(std::move(item));
    }
}
