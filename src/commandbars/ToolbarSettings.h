#pragma once

#include "commands/CommandCategories.h"
#include "foundation/CommandNumbers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TSettingsStorage;

// The 30 toolbars of the band, by toolbar index (their names and command categories are
// the commands' own): their keys and default buttons, and TToolbarSettings, what one
// toolbar style shows and how it looks. Stored toolbar layouts name a toolbar by its key,
// which is not always its index + 1, so that layouts written by older versions keep
// loading into the right toolbars.

// Slots of a default-button row; a row ends at its first 0 or after all of them.
inline constexpr size_t DefaultButtonSlotCount = 27;

// Toolbar indexes with a role of their own.
enum : uint8_t
{
    tbFile = 0,
    tbEdit = 1,
    tbFont = 2,
    tbParagraph = 3,
    tbInsert = 4,
    tbView = 5,
    tbTools = 6,
    tbCustom1 = 7, // the one classic toolbar in the classic style
    tbCustom3 = 9,
    tbFirstContext = 10,
    tbLastContext = 27,
    tbHelp = 28,
    tbDocumentBar = 29,
};
// The context toolbars 10 to 27, shown only while the document calls for them.
inline constexpr uint32_t ContextToolbarMask = 0x0FFFFC00;
// What ToolbarIndexFromKey answers for a key that names no toolbar.
inline constexpr uint8_t NoToolbarIndex = 255;

// Layout kinds: one settings object per toolbar style.
enum : uint8_t
{
    lkToolBands = 0,
    lkClassic = 1,
};

// Button sizes ("Small", "Normal", "Large").
enum : uint8_t
{
    bsSmall = 0,
    bsNormal = 1,
    bsLarge = 2,
};

// The key a toolbar is stored under (1 to 30); 0 for an index outside the band.
uint32_t ToolbarKey(size_t toolbarIndex);
// The index of the toolbar stored under the key; NoToolbarIndex for an unknown key.
uint8_t ToolbarIndexFromKey(uint32_t key);
// The toolbar's default buttons, up to the first 0 of its row.
std::span<const int32_t> DefaultToolbarButtons(size_t toolbarIndex);
// The buttons of the one classic toolbar (toolbar 7 in the classic style).
std::span<const int32_t> ClassicDefaultButtons();

// Defaults that differ by layout kind and that loading falls back to for a stored value
// out of range.
uint8_t DefaultIconBrightness(uint8_t layoutKind);
uint8_t DefaultCommandRows(uint8_t layoutKind);
// The shortest a toolbar may be in the band, in pixels.
int32_t MinimumToolbarLength();

// One user width of a resizable value combo; stored as 12 bytes (key, command, width).
struct TControlWidthRecord
{
    uint32_t ToolbarKey { 0 };
    uint32_t Command { 0 };
    int32_t Width { 0 };

    friend bool operator==(const TControlWidthRecord&, const TControlWidthRecord&) = default;
};

// What one toolbar style shows and how it looks. Copying is the design's Assign.
class TToolbarSettings
{
public:
    // Empty lists, 30 zero lengths and rows, no command lists; the owner then sets
    // LayoutKind and calls Reset.
    TToolbarSettings();

    // Every field to the default of LayoutKind; clears Customized.
    void Reset();
    // Applies the stored value of that name (settings section "Internal") over the
    // current fields; a missing or damaged value keeps what it cannot read.
    void Load(TSettingsStorage& storage, std::string_view name);
    // Writes the value of that name; an empty one unless Customized.
    void Save(TSettingsStorage& storage, std::string_view name) const;
    // The stored value's records, read and written as bytes.
    void LoadRecords(std::span<const uint8_t> value);
    std::vector<uint8_t> SaveRecords() const;

    bool IsHidden(size_t toolbarIndex) const;
    // The commands the toolbar shows: its stored list, else the classic default list for
    // toolbar 7 in the classic style, else its default buttons.
    std::vector<int32_t> ToolbarButtons(size_t toolbarIndex) const;
    // The column of the width tables: ButtonSize × 2 + CompactSpacing.
    size_t SizeColumn() const;

    uint8_t LayoutKind { lkToolBands };
    bool Customized { false };
    bool CustomizeContextBars { false };
    uint8_t IconBrightness { 1 }; // 0 to 4
    uint8_t CommandRows { 3 };    // 1 to 5
    bool CompactSpacing { true };
    uint8_t ButtonSize { bsNormal };
    std::vector<uint8_t> HiddenBars; // toolbar indexes; never the Document Bar
    bool ShowBanners { true };
    bool AdvancedTooltips { true };
    std::array<int32_t, ToolbarCount> BarLengths {};   // 0 = the default length
    std::array<int32_t, ToolbarCount> VerticalRows {}; // 0 = the default rows
    // Absent: the default buttons. An empty list is a toolbar without buttons.
    std::array<std::optional<std::vector<int32_t>>, ToolbarCount> CommandLists;
    uint32_t BackgroundColor { 0xFFFFFF }; // 0x00BBGGRR
    int32_t VerticalBandWidth { 0 };       // 0 = the default width
    std::vector<TControlWidthRecord> ControlWidths;
};

// The default length of a toolbar in the band, by the size column (ButtonSize × 2 +
// CompactSpacing), scaled to the screen; also the width of its overflow window when the
// toolbars stand at the left or right. 0 for an index outside the band.
int32_t DefaultToolbarLength(size_t toolbarIndex, size_t sizeColumn);

// Widths on a given settings object, in pixels.
int32_t GetDefaultToolbarWidth(const TToolbarSettings& settings, size_t toolbarIndex);
// The width of one of the five value combos on the toolbar.
int32_t GetToolbarControlWidth(const TToolbarSettings& settings, size_t toolbarIndex,
                               int32_t command);
// Replaces the user width of that combo; 0 or less goes back to the default.
void SetToolbarControlWidth(TToolbarSettings& settings, size_t toolbarIndex, int32_t command,
                            int32_t width);

// Widths on the current settings (TToolbarManager::CurrentSettings).
int32_t GetToolbarWidth(size_t toolbarIndex);
int32_t GetToolbarMinWidth(size_t toolbarIndex);
int32_t GetVerticalToolbarBandWidth();
int32_t GetVerticalToolbarValue(size_t toolbarIndex);
