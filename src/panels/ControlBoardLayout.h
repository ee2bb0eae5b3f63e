#pragma once

#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "platform/Region.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The arithmetic of the Control Board, the docked side panel with ten pages: its page
// table, the bar of page buttons and where the board's parts go for its size. The board's
// widget applies what these compute.

// The pages, by their position on the board.
enum TControlBoardPage : uint8_t
{
    bpHeadings = 0,
    bpBookmarks = 1,
    bpIndex = 2,
    bpSections = 3,
    bpStyles = 4,
    bpLists = 5,
    bpRevealFormatting = 6,
    bpSelection = 7,
    bpFormatPalette = 8,
    bpClipLibrary = 9,
};
inline constexpr int32_t BoardPageCount = TViewOptions::ControlBoardPageCount;

// The page buttons carry this command plus the page.
inline constexpr int32_t FirstPageButtonCommand = 150230;
// A page toolbar holds at most this many buttons; the board is as wide as such a bar.
inline constexpr int32_t PageToolbarButtons = 7;

// One row of the page table.
struct TBoardPageEntry
{
    // The page button's hint, which names the page.
    const char* Name;
    // The page toolbar's commands in button order; a 0 ends the list early.
    std::array<int32_t, PageToolbarButtons> Toolbar;
};

// The page table, by position.
std::span<const TBoardPageEntry> BoardPages();

// The page toolbar's commands, up to the first 0.
std::vector<int32_t> PageToolbarCommands(int32_t page);
// The page buttons of the pages not hidden (a bit per position), in position order.
std::vector<int32_t> PageBarCommands(uint32_t hiddenPages);
// The page of a page button's command; -1 for another command.
int32_t PageOfButtonCommand(int32_t command);
// The first page not hidden, 0 when all are.
int32_t FirstShownPage(uint32_t hiddenPages);

// The board's least width: a page toolbar of seven buttons.
constexpr int32_t ControlBoardBarWidth(int32_t buttonSize, int32_t gap)
{
    return PageToolbarButtons * buttonSize + (PageToolbarButtons + 1) * gap + 2;
}
// The board's width for its extra width ("ControlBoardWidthEx") on a screen: never more
// than half the screen.
int32_t ControlBoardWidth(int32_t screenWidth, int32_t extraWidth, int32_t barWidth);
// The bounds the board's edge sizes it within: the bar width, and half the screen (which
// wins on a screen too small for both).
struct TBoardWidthBounds
{
    int32_t Minimum { 0 };
    int32_t Maximum { 0 };
};
TBoardWidthBounds ControlBoardWidthBounds(int32_t screenWidth, int32_t barWidth);

// How the page bar arranges its buttons in balanced rows.
struct TPageBarRows
{
    int32_t PerRow { 1 };
    int32_t Rows { 0 };
    // The width the bar is built with so that it breaks its rows after PerRow buttons.
    int32_t BuildWidth { 0 };
};
// At least one button per row, however narrow the board.
TPageBarRows ArrangePageBarRows(int32_t boardWidth, int32_t buttonCount, int32_t buttonSize,
                                int32_t gap);

// A button of the page bar as its bar placed it.
struct TBarButtonPlace
{
    int32_t Left { 0 };
    int32_t Top { 0 };
    int32_t Width { 0 };
};
// The lefts that centre each row of buttons (the buttons of equal top) in the bar's width.
std::vector<int32_t> CentredButtonLefts(std::span<const TBarButtonPlace> buttons,
                                        int32_t barWidth);

// What the board's layout depends on.
struct TBoardLayoutInput
{
    int32_t Width { 0 };
    int32_t Height { 0 };
    int32_t ButtonSize { 0 };
    int32_t Gap { 0 };
    // The page bar's bottom as built.
    int32_t PageBarBottom { 0 };
    int32_t CloseButtonWidth { 0 };
    int32_t SettingsButtonWidth { 0 };
    // The margin of the two buttons at the top right.
    int32_t ButtonMargin { 0 };
};

// Where the board's parts go. No rectangle has a negative size, however low the board.
struct TBoardLayout
{
    // What "ControlBoardWidthEx" keeps: the width beyond the least one.
    int32_t ExtraWidth { 0 };
    // The three bevels: at the top, under the page bar, over the page toolbar.
    std::array<TPixelRect, 3> Bevels;
    TPixelPoint CloseButton;
    TPixelPoint SettingsButton;
    // Every page container's rectangle.
    TPixelRect Container;
    int32_t ToolbarTop { 0 };
};
TBoardLayout LayOutControlBoard(const TBoardLayoutInput& input);

// What decides whether the main window shows the board, besides the View options.
struct TBoardShowInput
{
    bool HasActiveDocument { false };
    // The active document shows its preset view (Print Preview).
    bool PresetView { false };
    bool Customizing { false };
    bool FullScreen { false };
};
// The board is wanted, the toolbars are not being customized, a document is active and not
// in its preset view, full screen keeps the board ("FS_GUI"), and a page is left to show.
bool IsControlBoardShown(const TViewOptions& view, const TBoardShowInput& input);
