// Feeds arbitrary bytes to the reader of the stored toolbar layouts, into the settings of
// both toolbar styles. No input may crash or stall it, every field it fills must stay in
// its range, and what it read must be written and read again to the same stored bytes.
#include "FuzzCheck.h"
#include "commandbars/ToolbarSettings.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace {

// The bounds loading keeps.
constexpr int32_t MaxRows = 30;
constexpr size_t MaxCommands = 4096;

TToolbarSettings ResetSettings(uint8_t layoutKind)
{
    TToolbarSettings settings;
    settings.LayoutKind = layoutKind;
    settings.Reset();
    return settings;
}

void CheckRanges(const TToolbarSettings& settings)
{
    Check(settings.IconBrightness <= 4);
    Check(settings.CommandRows >= 1 && settings.CommandRows <= 5);
    Check(settings.ButtonSize <= bsLarge);
    for (const uint8_t index : settings.HiddenBars)
        Check(index < ToolbarCount && index != tbDocumentBar);
    Check(settings.BarLengths[tbHelp] == 0 && settings.VerticalRows[tbHelp] == 0);
    for (size_t index = 0; index < ToolbarCount; ++index) {
        Check(settings.BarLengths[index] == 0 ||
              settings.BarLengths[index] >= MinimumToolbarLength());
        Check(settings.VerticalRows[index] >= 0 && settings.VerticalRows[index] <= MaxRows);
        if (settings.CommandLists[index])
            Check(settings.CommandLists[index]->size() <= MaxCommands);
        Check(GetDefaultToolbarWidth(settings, index) > 0);
    }
    for (const TControlWidthRecord& record : settings.ControlWidths)
        Check(GetToolbarControlWidth(settings, ToolbarIndexFromKey(record.ToolbarKey),
                                     static_cast<int32_t>(record.Command)) >= 0);
}

void CheckKind(uint8_t layoutKind, std::span<const uint8_t> value)
{
    TToolbarSettings once = ResetSettings(layoutKind);
    once.LoadRecords(value);
    CheckRanges(once);
    const std::vector<uint8_t> stored = once.SaveRecords();
    Check(stored.empty() == value.empty());

    TToolbarSettings twice = ResetSettings(layoutKind);
    twice.LoadRecords(stored);
    CheckRanges(twice);
    Check(twice.SaveRecords() == stored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> value(data, size);
    CheckKind(lkToolBands, value);
    CheckKind(lkClassic, value);
    return 0;
}
