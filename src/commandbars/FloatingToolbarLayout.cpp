/*
 * Holds the table of palette kinds: a caption and command entries, with row breaks, up to an end
 * mark. From it, the code derives the list of commands, the client size and the screen point where
 * the palette goes.
 */
#include "commandbars/FloatingToolbarLayout.h"

#include <algorithm>

namespace {

// Above the bottom of the work area, so that the palette never touches a panel there.
constexpr int32_t WorkAreaBottomGap = 5;
// The first row also counts the bar's border pixels.
constexpr int32_t FirstRowBorder = 2;
// Below the last row: the bar's border pixels.
constexpr int32_t BottomBorder = 2;

constexpr TFloatingToolbarKind Kinds[] {
    { "Select object",
      { 4230, 4232, 4236, 4238, 4240, 4242, 4234, FloatingRowBreak, 4231, 4235, 4237, 4239, 4241,
        4233, FloatingListEnd } },
};

} // namespace

const TFloatingToolbarKind& FloatingToolbarKind(int32_t kind)
{
    // A kind outside the table falls back to the fkSelectObject entry.
    if (kind < 0 || static_cast<size_t>(kind) >= std::size(Kinds))
        return Kinds[fkSelectObject];
    return Kinds[kind];
}

std::vector<int32_t> FloatingToolbarCommands(int32_t kind)
{
    std::vector<int32_t> commands;
    // Row breaks are dropped, so only commands remain.
    for (const uint32_t entry : FloatingToolbarKind(kind).Entries) {
        if (entry == FloatingListEnd)
            break;
        if (entry != FloatingRowBreak)
            commands.push_back(static_cast<int32_t>(entry));
    }
    return commands;
}

TFloatingToolbarSize FloatingToolbarClientSize(std::span<const uint32_t> entries,
                                               const TToolbarMetrics& metrics)
{
    const int32_t step = metrics.ButtonSize + metrics.ButtonGap;
    int32_t rows = 1;
    // The first row starts with the gap plus the border, and later rows with the gap alone.
    int32_t row = metrics.ButtonGap + FirstRowBorder;
    int32_t widest = 0;
    for (const uint32_t entry : entries) {
        if (entry == FloatingListEnd)
            break;
        if (entry == FloatingRowBreak) {
            widest = std::max(widest, row);
            row = metrics.ButtonGap;
            ++rows;
            continue;
        }
        row += step;
    }
    // The last row has no break after it, so it is counted here.
    widest = std::max(widest, row);
    // With buttons of 30 and a gap of 2, the table's rows of 7 and 6 give widths of 4+224=228 and
    // 2+192=194, so the size is 228 by 2*32+2+2=68.
    return { widest, rows * step + metrics.ButtonGap + BottomBorder };
}

TPixelPoint FloatingToolbarPinPoint(const TPixelRect& button, int32_t outerWidth,
                                    int32_t outerHeight, int32_t workAreaBottom,
                                    int32_t paddedBorder)
{
    // With a control at 600,950, an outer size of 230×70, a border of 4 and a work-area bottom of
    // 1000, the palette goes to 366 and to min(950, 921)=921.
    const int32_t left = button.Left - outerWidth - paddedBorder;
    const int32_t lowest = workAreaBottom - outerHeight - paddedBorder - WorkAreaBottomGap;
    return { left, std::min(button.Top, lowest) };
}
