/*
 * Works out how long each toolbar of the band is, how wide its value combos are, and how wide the
 * vertical band is and how many rows its toolbars take. Stored settings come first; when they hold
 * nothing, 96-dpi tables are used, indexed by toolbar index and the settings' size column and
 * scaled to the screen. A stored length is raised to the toolbar's minimum. Getters that take no
 * settings read the toolbar manager's current settings, or a tool-bands default when there is no
 * manager. Combo widths are records keyed by toolbar key and command: setting one drops earlier
 * records for the pair, and getting one takes the newest match, kept between two scroll bars and a
 * quarter of the screen.
 */
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "commandbars/ToolbarSettings.h"
#include "commands/ToolbarImages.h"
#include "foundation/UiScale.h"
#include "platform/CurrentScreen.h"

#include <algorithm>
#include <array>

// How long the toolbars of the band are and how wide their value combos, from the
// settings. Every pixel value of the tables is given at 96 dots per inch.

namespace {

// By the six columns of TToolbarSettings::SizeColumn: small, small compact, normal,
// normal compact, large, large compact.
constexpr size_t SizeColumnCount = 6;
using TSizeRow = std::array<int32_t, SizeColumnCount>;

// Each row holds one length per size column, before scaling; for example FileLength in the normal
// column is 153.
constexpr TSizeRow FileLength { 138, 118, 153, 134, 171, 151 };
constexpr TSizeRow EditLength { 114, 98, 127, 111, 141, 125 };
constexpr TSizeRow FontLength { 146, 126, 163, 143, 181, 161 };
constexpr TSizeRow ShortLength { 70, 60, 78, 68, 86, 76 };
constexpr TSizeRow ToolsLength { 82, 70, 91, 79, 101, 89 };
// The custom rows give each compact column the same length as the column before it.
constexpr TSizeRow CustomLength { 125, 125, 150, 150, 180, 180 };
constexpr TSizeRow TinyLength { 38, 32, 42, 36, 46, 40 };
constexpr TSizeRow ListLength { 102, 88, 114, 100, 126, 112 };
constexpr TSizeRow HelpLength { 50, 42, 55, 47, 61, 53 };
// The document bar has one length whatever the size column.
constexpr TSizeRow DocumentBarLength { 270, 270, 270, 270, 270, 270 };

// Holds one row pointer per toolbar index. Several toolbars share a row, so changing a row's
// numbers changes every toolbar that points to it.
constexpr std::array<const TSizeRow*, ToolbarCount> DefaultLengths {
    &FileLength,  &EditLength,   &FontLength,   &FileLength,   &FontLength,  &ShortLength,
    &ToolsLength, &CustomLength, &CustomLength, &CustomLength, &TinyLength,  &ShortLength,
    &ShortLength, &ShortLength,  &TinyLength,   &ListLength,   &ListLength,  &ListLength,
    &ShortLength, &ListLength,   &ShortLength,  &TinyLength,   &ShortLength, &ShortLength,
    &ShortLength, &TinyLength,   &TinyLength,   &TinyLength,   &HelpLength,  &DocumentBarLength,
};

// Used only while the settings hold no vertical band width of their own.
constexpr TSizeRow DefaultVerticalBandWidth { 146, 126, 163, 143, 181, 161 };

// The default row count of each toolbar in the vertical band, by toolbar index; it is used while
// the settings hold 0 or less for that toolbar.
constexpr std::array<int32_t, ToolbarCount> DefaultVerticalRows {
    3, 3, 3, 3, 3, 2, 2, 1, 1, 1, 1, 2, 1, 1, 1, 2, 2, 2, 1, 2, 1, 1, 2, 2, 2, 1, 1, 1, 1, 2,
};

// The commands that stand on toolbars as resizable value combos.
struct TValueCombo
{
    // Looked up by command alone, so a combo has the same default width on every toolbar; widths
    // for one toolbar come from the settings' records.
    int32_t Command;
    // Unscaled widths, one per size column.
    TSizeRow Width;
};

// FindValueCombo searches this list, so a command listed here is measured as a combo and not as a
// button.
constexpr std::array<TValueCombo, 5> ValueCombos { {
    { 206100, { 60, 54, 68, 62, 76, 70 } },       // zoom
    { 209050, { 128, 112, 143, 128, 161, 145 } }, // style
    { 209150, { 80, 80, 80, 80, 80, 80 } },       // outline level
    { 212100, { 88, 75, 103, 93, 116, 108 } },    // font name
    { 212200, { 44, 42, 46, 42, 51, 45 } },       // font size
} };

// The classic toolbar holds the main commands of all the tool bands: its default length
// is counted in buttons, drop-down parts and gaps.
constexpr int32_t ClassicToolbarButtons = 20;
constexpr int32_t ClassicToolbarDropDowns = 15;
constexpr int32_t ClassicToolbarGaps = 26;
// The frame around a toolbar's buttons.
constexpr int32_t ToolbarBorderWidth = 2;
// The document bar's minimum is fixed and does not depend on what it holds.
constexpr int32_t DocumentBarMinWidthAt96Dpi = 100;
// A stored combo width is kept at least this many scroll bars wide.
constexpr int32_t ControlWidthScrollBars = 2;
// A stored combo width is kept at most this fraction of the screen's width; for example 480 on a
// 1920-pixel screen.
constexpr int32_t ControlWidthScreenFraction = 4;

// Linear search over the combo list; returns nullptr when the command is no value combo.
const TValueCombo* FindValueCombo(int32_t command)
{
    const auto found =
        std::find_if(ValueCombos.begin(), ValueCombos.end(),
                     [command](const TValueCombo& c) { return c.Command == command; });
    return found == ValueCombos.end() ? nullptr : &*found;
}

// The settings the main window shows; without a toolbar manager, the defaults of the
// tool bands, so that asking early or late never fails.
const TToolbarSettings& CurrentToolbarSettings()
{
    // While a toolbar manager exists, its settings are used, so any changes made to them show up
    // at once.
    if (TToolbarManager* manager = GetToolbarManager())
        return manager->CurrentSettings();
    // A static local built on the first call that finds no manager; the same object is returned by
    // reference on every later such call.
    static const TToolbarSettings fallback = [] {
        TToolbarSettings settings;
        settings.LayoutKind = lkToolBands;
        settings.Reset();
        return settings;
    }();
    return fallback;
}

// The width one entry of a command list takes on its toolbar.
int32_t EntryWidth(const TToolbarSettings& settings, size_t toolbarIndex, int32_t command)
{
    // A value combo takes its stored or default width. Any other command takes one button, plus
    // the drop-down part's width when it has one.
    if (FindValueCombo(command))
        return GetToolbarControlWidth(settings, toolbarIndex, command);
    if (HasDropDownPart(command))
        return ToolbarButtonSize() + ToolbarDropDownWidth();
    return ToolbarButtonSize();
}

// The widest single entry plus a gap on each side and the frame, so the toolbar can always show at
// least one whole entry. For example, if the widest entry is a combo 103 wide and the gap is g,
// the result is 103 + 2g + 2.
int32_t ToolbarMinWidth(const TToolbarSettings& settings, size_t toolbarIndex)
{
    if (toolbarIndex == tbDocumentBar)
        return ScaleToScreenDpi(DocumentBarMinWidthAt96Dpi);
    // Starts from one button so that an empty command list still gets room for a button.
    int32_t widest = ToolbarButtonSize();
    for (const int32_t command : settings.ToolbarButtons(toolbarIndex)) {
        // A 0 ends the command list; entries after it are not measured.
        if (command == 0)
            break;
        widest = std::max(widest, EntryWidth(settings, toolbarIndex, command));
    }
    return widest + 2 * ToolbarButtonGap() + ToolbarBorderWidth;
}

} // namespace

int32_t GetDefaultToolbarWidth(const TToolbarSettings& settings, size_t toolbarIndex)
{
    // The classic custom toolbar is counted from current metrics instead of the table, so its
    // length follows the button size: 20 buttons, 15 drop-down parts, 26 gaps and the frame.
    if (settings.LayoutKind == lkClassic && toolbarIndex == tbCustom1)
        return ClassicToolbarButtons * ToolbarButtonSize() +
               ClassicToolbarDropDowns * ToolbarDropDownWidth() +
               ClassicToolbarGaps * ToolbarButtonGap() + ToolbarBorderWidth;
    // An index past the table gets the shared minimum length.
    if (toolbarIndex >= ToolbarCount)
        return MinimumToolbarLength();
    return DefaultToolbarLength(toolbarIndex, settings.SizeColumn());
}

int32_t DefaultToolbarLength(size_t toolbarIndex, size_t sizeColumn)
{
    if (toolbarIndex >= ToolbarCount)
        return 0;
    const TSizeRow& row = *DefaultLengths[toolbarIndex];
    // The column is clamped to the last one, so an out-of-range size column reads the large
    // compact length.
    return ScaleToScreenDpi(row[std::min(sizeColumn, row.size() - 1)]);
}

int32_t GetToolbarControlWidth(const TToolbarSettings& settings, size_t toolbarIndex,
                               int32_t command)
{
    // Records from any toolbar sit in one list, so both the toolbar key and the command must
    // match.
    const uint32_t key = ToolbarKey(toolbarIndex);
    const auto& widths = settings.ControlWidths;
    const auto found =
        std::find_if(widths.rbegin(), widths.rend(), [&](const TControlWidthRecord& r) {
            return r.ToolbarKey == key && r.Command == static_cast<uint32_t>(command);
        });
    if (found != widths.rend()) {
        // For example, with a 17-pixel scroll bar a stored 20 becomes 34; on a 1920-pixel screen a
        // stored 600 becomes 480.
        const int32_t width =
            std::max(found->Width, ControlWidthScrollBars * SystemScrollBarWidth());
        return std::min(width, CurrentScreen().Width / ControlWidthScreenFraction);
    }
    // With no record: the table width for the settings' size column, scaled to the screen, or 0
    // when the command is no value combo.
    const TValueCombo* combo = FindValueCombo(command);
    return combo ? ScaleToScreenDpi(combo->Width[settings.SizeColumn()]) : 0;
}

void SetToolbarControlWidth(TToolbarSettings& settings, size_t toolbarIndex, int32_t command,
                            int32_t width)
{
    const uint32_t key = ToolbarKey(toolbarIndex);
    // Every earlier record for the pair is removed, so at most one is left.
    std::erase_if(settings.ControlWidths, [&](const TControlWidthRecord& r) {
        return r.ToolbarKey == key && r.Command == static_cast<uint32_t>(command);
    });
    // A width of 0 or less stores nothing, so the getter falls back to the table default.
    if (width > 0)
        settings.ControlWidths.push_back({ key, static_cast<uint32_t>(command), width });
}

int32_t GetToolbarMinWidth(size_t toolbarIndex)
{
    return ToolbarMinWidth(CurrentToolbarSettings(), toolbarIndex);
}

int32_t GetToolbarWidth(size_t toolbarIndex)
{
    const TToolbarSettings& settings = CurrentToolbarSettings();
    // A stored length of 0 means none, and the default is used instead. A stored length is never
    // returned below the toolbar's minimum width.
    if (toolbarIndex < ToolbarCount && settings.BarLengths[toolbarIndex] != 0)
        return std::max(settings.BarLengths[toolbarIndex], ToolbarMinWidth(settings, toolbarIndex));
    return GetDefaultToolbarWidth(settings, toolbarIndex);
}

int32_t GetVerticalToolbarBandWidth()
{
    const TToolbarSettings& settings = CurrentToolbarSettings();
    // A width of 0 or less means none is stored.
    if (settings.VerticalBandWidth > 0)
        return settings.VerticalBandWidth;
    return ScaleToScreenDpi(DefaultVerticalBandWidth[settings.SizeColumn()]);
}

int32_t GetVerticalToolbarValue(size_t toolbarIndex)
{
    // An index past the table counts as one row.
    if (toolbarIndex >= ToolbarCount)
        return 1;
    const TToolbarSettings& settings = CurrentToolbarSettings();
    if (settings.VerticalRows[toolbarIndex] > 0)
        return settings.VerticalRows[toolbarIndex];
    return DefaultVerticalRows[toolbarIndex];
}
