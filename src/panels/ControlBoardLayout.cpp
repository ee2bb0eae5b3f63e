/*
 * Pure arithmetic for the Control Board: page-table lookups, widths and the placement of its
 * parts, computed from the numbers passed in for the widget to apply. Hidden pages arrive as a
 * mask with bit n for page n. The page bar takes two passes: ArrangePageBarRows gives the width to
 * build it at, then CentredButtonLefts moves each built row to the bar's middle.
 * LayOutControlBoard places the rest of the parts below the built bar.
 */
#include "panels/ControlBoardLayout.h"

#include <algorithm>
#include <map>

namespace {

// Pages with fewer than seven commands pad with 0, which PageToolbarCommands treats as the end:
// Sections yields five commands and Reveal formatting four.
constexpr std::array<TBoardPageEntry, BoardPageCount> PageTable { {
    { "Headings", { 6582, 6583, 6570, 6571, 6575, 6580, 6581 } },
    { "Bookmarks", { 4537, 4532, 4533, 4536, 4534, 4535, 4530 } },
    { "Index", { 5301, 5305, 5310, 5303, 5315, 5316, 5320 } },
    { "Sections", { 15670, 15664, 15662, 15663, 15661, 0, 0 } },
    { "Styles", { 9600, 9601, 9610, 9609, 9625, 9615, 9620 } },
    { "Lists", { 9332, 9333, 9334, 9335, 9331, 9330, 0 } },
    { "Reveal formatting", { 17000, 17001, 17002, 17005, 0, 0, 0 } },
    { "Selection", { 5350, 5351, 5352, 5353, 5354, 5355, 0 } },
    { "Format Palette", { 15800, 706, 15810, 15820, 15835, 15830, 15825 } },
    { "Clip Library", { 5200, 5210, 5212, 5205, 5213, 5250, 5215 } },
} };

// The page bar's own frame: a pixel at each side.
constexpr int32_t BarFrame = 2;

// The containers keep this much from the board's left and right edges, and from the
// bevels above and below them.
constexpr int32_t ContainerLeft = 5;
constexpr int32_t ContainerRightMargin = 3;
constexpr int32_t BevelHeight = 2;
constexpr int32_t BevelSpacing = 2;
// Under the containers: the bevel over the toolbar and the toolbar's own margins.
constexpr int32_t ContainerBottomMargin = 6;
constexpr int32_t ToolbarBottomMargin = 2;

bool PageHidden(uint32_t hiddenPages, int32_t page)
{
    return (hiddenPages & (1u << page)) != 0;
}

// A bevel spans the board and a pixel beyond each side, so that no end of it shows.
TPixelRect Bevel(int32_t boardWidth, int32_t top)
{
    return { -1, top, boardWidth + 1, top + BevelHeight };
}

} // namespace

std::span<const TBoardPageEntry> BoardPages()
{
    return PageTable;
}

std::vector<int32_t> PageToolbarCommands(int32_t page)
{
    std::vector<int32_t> commands;
    // An out-of-range page gives an empty list.
    if (page < 0 || page >= BoardPageCount)
        return commands;
    for (const int32_t command : PageTable[static_cast<size_t>(page)].Toolbar) {
        if (command == 0)
            break;
        commands.push_back(command);
    }
    return commands;
}

std::vector<int32_t> PageBarCommands(uint32_t hiddenPages)
{
    std::vector<int32_t> commands;
    for (int32_t page = 0; page < BoardPageCount; ++page) {
        if (!PageHidden(hiddenPages, page))
            commands.push_back(FirstPageButtonCommand + page);
    }
    return commands;
}

int32_t PageOfButtonCommand(int32_t command)
{
    // FirstPageButtonCommand + 3 gives page 3; a command outside the ten page buttons gives -1.
    const int32_t page = command - FirstPageButtonCommand;
    return page >= 0 && page < BoardPageCount ? page : -1;
}

int32_t FirstShownPage(uint32_t hiddenPages)
{
    for (int32_t page = 0; page < BoardPageCount; ++page) {
        if (!PageHidden(hiddenPages, page))
            return page;
    }
    // With every page hidden this still returns a valid index.
    return 0;
}

int32_t ControlBoardWidth(int32_t screenWidth, int32_t extraWidth, int32_t barWidth)
{
    // The stored extra width may be anything up to the largest integer.
    const int64_t wanted = int64_t { barWidth } + std::max(extraWidth, 0);
    // The sum is taken in 64 bits so a huge stored extra width cannot overflow. A bar width of 250
    // and an extra width of 100 on a 1920-pixel screen give min(960, 350) = 350; the largest
    // integer as extra width gives 960.
    return static_cast<int32_t>(std::min<int64_t>(screenWidth / 2, wanted));
}

TBoardWidthBounds ControlBoardWidthBounds(int32_t screenWidth, int32_t barWidth)
{
    TBoardWidthBounds bounds;
    bounds.Maximum = std::max(screenWidth / 2, 0);
    // On a screen too small for the bar, Minimum drops to Maximum, so it never exceeds it.
    bounds.Minimum = std::min(barWidth, bounds.Maximum);
    return bounds;
}

TPageBarRows ArrangePageBarRows(int32_t boardWidth, int32_t buttonCount, int32_t buttonSize,
                                int32_t gap)
{
    const int32_t step = std::max(buttonSize + gap, 1);
    TPageBarRows rows;
    // A board narrower than one button still shows one per row.
    rows.PerRow = std::max((boardWidth - gap - BarFrame) / step, 1);
    if (buttonCount > 0) {
        // The second pass balances the rows. A 200-pixel board with 24-pixel buttons and a 2-pixel
        // gap gives a step of 26 and 196 / 26 = 7 per row. Ten buttons then need 2 rows, and (10 +
        // 1) / 2 makes 5 per row rather than 7 and 3, built at 5 * 26 + 4 = 134 pixels.
        rows.Rows = (buttonCount + rows.PerRow - 1) / rows.PerRow;
        rows.PerRow = (buttonCount + rows.Rows - 1) / rows.Rows;
    }
    rows.BuildWidth = rows.PerRow * step + gap + BarFrame;
    return rows;
}

std::vector<int32_t> CentredButtonLefts(std::span<const TBarButtonPlace> buttons,
                                        int32_t barWidth)
{
    // The extent of each row, by its top.
    std::map<int32_t, std::pair<int32_t, int32_t>> rows;
    for (const TBarButtonPlace& button : buttons) {
        const int32_t right = button.Left + button.Width;
        auto [row, added] = rows.try_emplace(button.Top, button.Left, right);
        if (!added) {
            row->second.first = std::min(row->second.first, button.Left);
            row->second.second = std::max(row->second.second, right);
        }
    }
    std::vector<int32_t> lefts;
    lefts.reserve(buttons.size());
    for (const TBarButtonPlace& button : buttons) {
        const auto [left, right] = rows.at(button.Top);
        // Every button of a row shifts by the same amount: a row spanning 1 to 131 in a 200-pixel
        // bar moves by (200 - 132) / 2 = 34, leaving 35 pixels on each side.
        lefts.push_back(button.Left + (barWidth - (right + left)) / 2);
    }
    return lefts;
}

TBoardLayout LayOutControlBoard(const TBoardLayoutInput& in)
{
    TBoardLayout out;
    out.ExtraWidth = std::max(0, in.Width - ControlBoardBarWidth(in.ButtonSize, in.Gap));
    out.Bevels[0] = Bevel(in.Width, 0);
    out.CloseButton = { in.Width - in.CloseButtonWidth - in.ButtonMargin, in.ButtonMargin };
    out.SettingsButton = { out.CloseButton.X - in.SettingsButtonWidth - in.ButtonMargin,
                           in.ButtonMargin };
    out.Bevels[1] = Bevel(in.Width, in.PageBarBottom + BevelSpacing);

    const int32_t toolbarRoom = in.ButtonSize + 2 * in.Gap;
    TPixelRect& container = out.Container;
    container.Left = ContainerLeft;
    container.Top = out.Bevels[1].Bottom + BevelSpacing;
    container.Right = std::max(container.Left, in.Width - ContainerRightMargin);
    // Clamping keeps the rectangle empty rather than negative on a narrow or low board.
    container.Bottom = std::max(container.Top, in.Height - toolbarRoom - ContainerBottomMargin);
    // On a board too low for its parts the toolbar keeps under the containers.
    out.ToolbarTop = std::max(in.Height - toolbarRoom - ToolbarBottomMargin,
                              container.Bottom + ContainerBottomMargin - ToolbarBottomMargin);
    out.Bevels[2] = Bevel(in.Width, out.ToolbarTop - BevelHeight);
    return out;
}

bool IsControlBoardShown(const TViewOptions& view, const TBoardShowInput& input)
{
    if (view.ControlBoard == 0 || input.Customizing || !input.HasActiveDocument ||
        input.PresetView)
        return false;
    if (input.FullScreen && (view.FullScreenInterface & TViewOptions::fgControlBoard) == 0)
        return false;
    const uint32_t all = TViewOptions::AllControlBoardPages;
    return (view.HiddenControlBoardPages & all) != all;
}
