#include "commandbars/ToolbarSettings.h"

#include "foundation/UiScale.h"
#include "platform/Screen.h"

#include <algorithm>
#include <array>

namespace {

// The key each toolbar is stored under. Index and Horizontal Line came after the toolbars
// that follow them in the band, so their keys are the last ones but three.
constexpr std::array<uint8_t, ToolbarCount> ToolbarKeys {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 28, 14,
    15, 16, 17, 18, 19, 20, 29, 21, 22, 23, 24, 30, 25, 26, 27,
};

using TDefaultButtonRow = std::array<int32_t, DefaultButtonSlotCount>;

// The custom toolbars start empty; the Document Bar's buttons are the open documents.
constexpr std::array<TDefaultButtonRow, ToolbarCount> DefaultButtonRows { {
    // 0 File
    TDefaultButtonRow { 100, 120,   180, 1260, 200, 300, 240, 260,  290,  280, 125,
                        265, 12310, 123, 231,  230, 202, 220, 1311, 1312, 233, 160 },
    // 1 Edit
    TDefaultButtonRow { 3840, 3860, 3640, 3420, 3340, 3360, 3200, 3740, 8050,
                        3920, 3500, 3680, 3925, 3745, 5250, 4040, 3930, 3931,
                        3880, 3900, 4500, 6400, 3440, 3445, 3460, 3480, 3485 },
    // 2 Font
    TDefaultButtonRow { 212100, 212200, 12120, 12140, 12160, 12170, 704,   705,   702,
                        12180,  12200,  12380, 12400, 12215, 12210, 12150, 12171, 12360,
                        12340,  12240,  12220, 12020, 12040, 12320, 12000 },
    // 3 Paragraph
    TDefaultButtonRow { 209050, 9080, 9081, 9082, 9083, 9320, 9321, 9322, 9120, 9100, 9170, 9235,
                        9180,   9200, 9220, 9300, 9270, 9271, 9272, 9310, 9020, 9040, 9260, 9000 },
    // 4 Insert
    TDefaultButtonRow { 3580, 3540, 3560, 3620, 3600, 15600, 5050, 4540, 4531,  15900, 3520,
                        4600, 5300, 5295, 5051, 5052, 3630,  5000, 3590, 15750, 5100 },
    // 5 View
    TDefaultButtonRow { 6000, 7000, 6500, 7200, 6060, 6065, 6020, 8120, 90400, 90000, 90020,
                        90040 },
    // 6 Tools
    TDefaultButtonRow { 800, 12440, 870, 850, 863, 600, 880, 890, 1200, 4120 },
    // 7 Custom 1
    TDefaultButtonRow {},
    // 8 Custom 2
    TDefaultButtonRow {},
    // 9 Custom 3
    TDefaultButtonRow {},
    // 10 Hyperlink History
    TDefaultButtonRow { 4546, 4547, 4548 },
    // 11 Hyperlink
    TDefaultButtonRow { 4541, 4545, 4550, 4555, 4560, 4565, 4561 },
    // 12 Table of Contents
    TDefaultButtonRow { 4601, 4650, 4640, 4645, 4620, 4655, 4630 },
    // 13 Index
    TDefaultButtonRow { 5330, 5334, 5332, 5333, 5331, 5335 },
    // 14 Document Project
    TDefaultButtonRow { 1313, 1314, 1316, 1315 },
    // 15 Header & Footer
    TDefaultButtonRow { 7400, 7401, 7350, 3570, 3571, 15700, 7340, 7300, 7410 },
    // 16 Bulleted List
    TDefaultButtonRow { 9560, 9562, 9564, 9370, 9371, 9380, 9340, 9341, 9535, 9530, 9531, 9532 },
    // 17 Numbered List
    TDefaultButtonRow { 9561, 9563, 9565, 9372, 9373, 9381, 9342, 9343, 9536, 9350, 9351 },
    // 18 View Side By Side
    TDefaultButtonRow { 90405, 90401, 90402, 90403, 90406, 90407 },
    // 19 Table
    TDefaultButtonRow { 16000, 15950, 16100, 16170, 16110, 15940, 16180, 16111, 16150, 16156, 16155,
                        16190, 16112, 16160 },
    // 20 Picture
    TDefaultButtonRow { 15000, 3700, 15045, 15046, 15049, 15047 },
    // 21 Horizontal Line
    TDefaultButtonRow { 15110, 15115, 15120 },
    // 22 Footnote
    TDefaultButtonRow { 5074, 5075, 5080, 5085, 5058, 5063 },
    // 23 Endnote
    TDefaultButtonRow { 5074, 5076, 5081, 5086, 5057, 5064 },
    // 24 Footnote & Endnote
    TDefaultButtonRow { 5074, 5059, 5080, 5085, 5081, 5086, 5062 },
    // 25 Section Break
    TDefaultButtonRow { 15640, 15641, 15642, 15643 },
    // 26 Spotlight
    TDefaultButtonRow { 8121, 8122 },
    // 27 Print Preview
    TDefaultButtonRow { 703, 291 },
    // 28 Help
    TDefaultButtonRow { 100000, 101120, 640 },
    // 29 Document Bar
    TDefaultButtonRow {},
} };

constexpr int32_t Sep = cmToolbarSeparator;
constexpr int32_t Row = cmToolbarRowBreak;

// The classic style's single toolbar: the main commands of the tool bands in two rows.
constexpr std::array<int32_t, 46> ClassicButtons {
    100,    120,  180,    300,    1260,   Sep,  280,   290,   800,   Sep,   3420, 3340,
    3360,   702,  Sep,    3840,   3860,   Sep,  3580,  4540,  15900, 15600, Sep,  6000,
    100000, Row,  209050, 212100, 212200, Sep,  12120, 12140, 12160, Sep,   9080, 9081,
    9082,   9083, Sep,    9321,   9320,   9120, 9100,  Sep,   704,   705,
};
static_assert(ClassicButtons.back() != 0, "every slot of the classic list is a button");

// The toolbars a new tool-band layout switches off: the three custom ones, still empty.
constexpr std::array<uint8_t, 3> DefaultHiddenToolBands { tbCustom1, tbCustom1 + 1, tbCustom3 };

constexpr uint8_t ToolBandsIconBrightness = 1;
constexpr uint8_t ClassicIconBrightness = 4;
constexpr uint8_t ToolBandsCommandRows = 3;
constexpr uint8_t ClassicCommandRows = 2;
constexpr uint32_t ToolBandsBackground = 0xFFFFFF;
constexpr uint32_t ClassicBackground = 0xC0C0C0;

constexpr int32_t MinimumToolbarLengthAt96Dpi = 36;
// Screens narrower than this, in pixels at 96 dots per inch, start with small buttons.
constexpr int32_t SmallButtonScreenWidthAt96Dpi = 1300;
constexpr int32_t DesignPixelsPerInch = 96;

uint8_t DefaultButtonSize()
{
    const int32_t pixelsPerInch = std::max(ScreenPixelsPerInch(), 1);
    const int64_t widthAt96Dpi =
        int64_t { CurrentScreen().Width } * DesignPixelsPerInch / pixelsPerInch;
    return widthAt96Dpi > SmallButtonScreenWidthAt96Dpi ? bsNormal : bsSmall;
}

// A row up to its first 0.
std::span<const int32_t> UsedSlots(std::span<const int32_t> row)
{
    return row.first(static_cast<size_t>(std::find(row.begin(), row.end(), 0) - row.begin()));
}

} // namespace

uint32_t ToolbarKey(size_t toolbarIndex)
{
    return toolbarIndex < ToolbarCount ? ToolbarKeys[toolbarIndex] : 0;
}

uint8_t ToolbarIndexFromKey(uint32_t key)
{
    const auto found = std::find(ToolbarKeys.begin(), ToolbarKeys.end(), key);
    return found == ToolbarKeys.end() ? NoToolbarIndex
                                      : static_cast<uint8_t>(found - ToolbarKeys.begin());
}

std::span<const int32_t> DefaultToolbarButtons(size_t toolbarIndex)
{
    if (toolbarIndex >= ToolbarCount)
        return {};
    return UsedSlots(DefaultButtonRows[toolbarIndex]);
}

std::span<const int32_t> ClassicDefaultButtons()
{
    return ClassicButtons;
}

uint8_t DefaultIconBrightness(uint8_t layoutKind)
{
    return layoutKind == lkClassic ? ClassicIconBrightness : ToolBandsIconBrightness;
}

uint8_t DefaultCommandRows(uint8_t layoutKind)
{
    return layoutKind == lkClassic ? ClassicCommandRows : ToolBandsCommandRows;
}

int32_t MinimumToolbarLength()
{
    return ScaleToScreenDpi(MinimumToolbarLengthAt96Dpi);
}

TToolbarSettings::TToolbarSettings() = default;

void TToolbarSettings::Reset()
{
    const bool classic = LayoutKind == lkClassic;
    Customized = false;
    CustomizeContextBars = false;
    IconBrightness = DefaultIconBrightness(LayoutKind);
    CommandRows = DefaultCommandRows(LayoutKind);
    CompactSpacing = true;
    ButtonSize = classic ? uint8_t { bsSmall } : DefaultButtonSize();
    if (classic)
        HiddenBars.clear();
    else
        HiddenBars.assign(DefaultHiddenToolBands.begin(), DefaultHiddenToolBands.end());
    ShowBanners = true;
    AdvancedTooltips = true;
    BarLengths.fill(0);
    VerticalRows.fill(0);
    for (auto& list : CommandLists)
        list.reset();
    BackgroundColor = classic ? ClassicBackground : ToolBandsBackground;
    VerticalBandWidth = 0;
    ControlWidths.clear();
}

bool TToolbarSettings::IsHidden(size_t toolbarIndex) const
{
    return std::find(HiddenBars.begin(), HiddenBars.end(), toolbarIndex) != HiddenBars.end();
}

std::vector<int32_t> TToolbarSettings::ToolbarButtons(size_t toolbarIndex) const
{
    if (toolbarIndex < ToolbarCount && CommandLists[toolbarIndex])
        return *CommandLists[toolbarIndex];
    const std::span<const int32_t> defaults = LayoutKind == lkClassic && toolbarIndex == tbCustom1
                                                  ? ClassicDefaultButtons()
                                                  : DefaultToolbarButtons(toolbarIndex);
    return { defaults.begin(), defaults.end() };
}

size_t TToolbarSettings::SizeColumn() const
{
    // A size set out of range in memory still picks one of the six columns.
    return size_t { std::min<uint8_t>(ButtonSize, bsLarge) } * 2 + (CompactSpacing ? 1 : 0);
}
