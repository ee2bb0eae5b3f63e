#include "commandbars/ToolbarSettings.h"
#include "foundation/ByteOrder.h"
#include "foundation/SettingsStorage.h"
#include "platform/CurrentScreen.h"

#include <algorithm>
#include <limits>

// The stored value of a settings object: a sequence of records, each a tag (u16), the
// payload's length in bytes (u16) and the payload, all numbers little-endian. Loading
// applies what it can read over the current fields; the value comes from the settings
// file, so every count and number in it is checked before it is used.

namespace {

enum TRecordTag : uint16_t
{
    tagCustomizeContextBars = 5,
    tagIconBrightness = 10,
    tagCommandRows = 20,
    tagCompactSpacing = 30,
    tagButtonSize = 35,
    tagHiddenBars = 40,
    tagShowBanners = 50,
    tagAdvancedTooltips = 60,
    tagBarLengths = 70,
    tagVerticalRows = 75,
    tagCommandList = 80,
    tagBackgroundColor = 90,
    tagVerticalBandWidth = 100,
    tagControlWidths = 110,
};

constexpr size_t RecordHeaderSize = 4;
constexpr size_t ValueSize = 4;
constexpr size_t KeyValuePairSize = 8;
constexpr size_t ControlWidthRecordSize = 12;
constexpr size_t MaxPayloadSize = std::numeric_limits<uint16_t>::max();

// Bounds on stored numbers that the band multiplies and adds up: a toolbar or the
// vertical band longer than this many screens, more rows than this or a longer command
// list than this is damage, not a layout anyone made.
constexpr int32_t MaxLengthInScreenWidths = 4;
constexpr int32_t MaxVerticalRows = 30;
constexpr size_t MaxToolbarCommands = 4096;

int32_t MaxStoredLength()
{
    return std::max(MinimumToolbarLength(), MaxLengthInScreenWidths * CurrentScreen().Width);
}

int32_t GetLEInt32(const uint8_t* p)
{
    return static_cast<int32_t>(GetLE32(p));
}

// ---- Reading ----

void LoadHiddenBars(TToolbarSettings& settings, std::span<const uint8_t> payload)
{
    settings.HiddenBars.clear();
    for (size_t offset = 0; offset + ValueSize <= payload.size(); offset += ValueSize) {
        const uint8_t index = ToolbarIndexFromKey(GetLE32(&payload[offset]));
        if (index == NoToolbarIndex || index == tbDocumentBar || settings.IsHidden(index))
            continue;
        settings.HiddenBars.push_back(index);
    }
}

// Calls store(index, value) for each (key, value) pair of a known toolbar but Help,
// whose size the band fixes.
template <typename Store>
void ForEachToolbarValue(std::span<const uint8_t> payload, Store store)
{
    for (size_t offset = 0; offset + KeyValuePairSize <= payload.size();
         offset += KeyValuePairSize) {
        const uint8_t index = ToolbarIndexFromKey(GetLE32(&payload[offset]));
        if (index == NoToolbarIndex || index == tbHelp)
            continue;
        store(index, GetLEInt32(&payload[offset + ValueSize]));
    }
}

void LoadBarLengths(TToolbarSettings& settings, std::span<const uint8_t> payload)
{
    const int32_t minimum = MinimumToolbarLength();
    const int32_t maximum = MaxStoredLength();
    ForEachToolbarValue(payload, [&](uint8_t index, int32_t length) {
        if (length >= minimum)
            settings.BarLengths[index] = std::min(length, maximum);
    });
}

void LoadVerticalRows(TToolbarSettings& settings, std::span<const uint8_t> payload)
{
    ForEachToolbarValue(payload, [&](uint8_t index, int32_t rows) {
        if (rows > 0)
            settings.VerticalRows[index] = std::min(rows, MaxVerticalRows);
    });
}

void LoadCommandList(TToolbarSettings& settings, std::span<const uint8_t> payload)
{
    if (payload.size() < ValueSize)
        return;
    const uint8_t index = ToolbarIndexFromKey(GetLE32(payload.data()));
    // The first list stored for a toolbar is its list; later ones are leftovers.
    if (index == NoToolbarIndex || settings.CommandLists[index])
        return;
    const size_t count = std::min((payload.size() - ValueSize) / ValueSize, MaxToolbarCommands);
    std::vector<int32_t> commands(count);
    for (size_t i = 0; i < count; ++i)
        commands[i] = GetLEInt32(&payload[ValueSize + i * ValueSize]);
    settings.CommandLists[index] = std::move(commands);
}

void LoadControlWidths(TToolbarSettings& settings, std::span<const uint8_t> payload)
{
    if (payload.size() % ControlWidthRecordSize != 0)
        return;
    const int32_t maximum = MaxStoredLength();
    for (size_t offset = 0; offset < payload.size(); offset += ControlWidthRecordSize) {
        const uint8_t* p = &payload[offset];
        settings.ControlWidths.push_back({ GetLE32(p), GetLE32(p + ValueSize),
                                           std::min(GetLEInt32(p + 2 * ValueSize), maximum) });
    }
}

// Records of a single number; one too short to hold it is ignored, as are unknown tags.
void LoadValueRecord(TToolbarSettings& settings, uint16_t tag, std::span<const uint8_t> payload)
{
    if (payload.size() < ValueSize)
        return;
    const uint32_t value = GetLE32(payload.data());
    // The byte fields are read from the value's first byte, as they were written.
    const uint8_t byte = payload[0];
    switch (tag) {
    case tagCustomizeContextBars:
        settings.CustomizeContextBars = value != 0;
        break;
    case tagIconBrightness:
        settings.IconBrightness = byte <= 4 ? byte : DefaultIconBrightness(settings.LayoutKind);
        break;
    case tagCommandRows:
        settings.CommandRows =
            byte >= 1 && byte <= 5 ? byte : DefaultCommandRows(settings.LayoutKind);
        break;
    case tagCompactSpacing:
        settings.CompactSpacing = value != 0;
        break;
    case tagButtonSize:
        settings.ButtonSize = std::min<uint8_t>(byte, bsLarge);
        break;
    case tagShowBanners:
        settings.ShowBanners = value != 0;
        break;
    case tagAdvancedTooltips:
        settings.AdvancedTooltips = value != 0;
        break;
    case tagBackgroundColor:
        settings.BackgroundColor = value;
        break;
    case tagVerticalBandWidth:
        settings.VerticalBandWidth =
            std::clamp(static_cast<int32_t>(value), MinimumToolbarLength(), MaxStoredLength());
        break;
    default:
        break;
    }
}

void LoadRecord(TToolbarSettings& settings, uint16_t tag, std::span<const uint8_t> payload)
{
    switch (tag) {
    case tagHiddenBars:
        LoadHiddenBars(settings, payload);
        break;
    case tagBarLengths:
        LoadBarLengths(settings, payload);
        break;
    case tagVerticalRows:
        LoadVerticalRows(settings, payload);
        break;
    case tagCommandList:
        LoadCommandList(settings, payload);
        break;
    case tagControlWidths:
        LoadControlWidths(settings, payload);
        break;
    default:
        LoadValueRecord(settings, tag, payload);
        break;
    }
}

// ---- Writing ----

void PutRecordHeader(std::vector<uint8_t>& out, uint16_t tag, size_t length)
{
    PutLE16(out, tag);
    PutLE16(out, static_cast<uint32_t>(length));
}

void PutValueRecord(std::vector<uint8_t>& out, uint16_t tag, uint32_t value)
{
    PutRecordHeader(out, tag, ValueSize);
    PutLE32(out, value);
}

void PutHiddenBars(std::vector<uint8_t>& out, const std::vector<uint8_t>& hiddenBars)
{
    std::vector<uint8_t> indexes;
    for (const uint8_t index : hiddenBars) {
        if (index < ToolbarCount &&
            std::find(indexes.begin(), indexes.end(), index) == indexes.end())
            indexes.push_back(index);
    }
    std::sort(indexes.begin(), indexes.end());
    PutRecordHeader(out, tagHiddenBars, indexes.size() * ValueSize);
    for (const uint8_t index : indexes)
        PutLE32(out, ToolbarKey(index));
}

void PutToolbarValues(std::vector<uint8_t>& out, uint16_t tag,
                      const std::array<int32_t, ToolbarCount>& values)
{
    const auto count = static_cast<size_t>(
        std::count_if(values.begin(), values.end(), [](int32_t value) { return value != 0; }));
    if (count == 0)
        return;
    PutRecordHeader(out, tag, count * KeyValuePairSize);
    for (size_t index = 0; index < ToolbarCount; ++index) {
        if (values[index] == 0)
            continue;
        PutLE32(out, ToolbarKey(index));
        PutLE32(out, static_cast<uint32_t>(values[index]));
    }
}

void PutCommandList(std::vector<uint8_t>& out, size_t index, const std::vector<int32_t>& commands)
{
    // A list longer than loading keeps is written as far as it would be read back.
    const size_t count = std::min(commands.size(), MaxToolbarCommands);
    PutRecordHeader(out, tagCommandList, ValueSize + count * ValueSize);
    PutLE32(out, ToolbarKey(index));
    for (size_t i = 0; i < count; ++i)
        PutLE32(out, static_cast<uint32_t>(commands[i]));
}

void PutControlWidths(std::vector<uint8_t>& out, const std::vector<TControlWidthRecord>& widths)
{
    // One record's length is 16 bits; loading adds several records up.
    constexpr size_t recordsPerTag = MaxPayloadSize / ControlWidthRecordSize;
    for (size_t first = 0; first < widths.size(); first += recordsPerTag) {
        const size_t count = std::min(recordsPerTag, widths.size() - first);
        PutRecordHeader(out, tagControlWidths, count * ControlWidthRecordSize);
        for (size_t i = first; i < first + count; ++i) {
            PutLE32(out, widths[i].ToolbarKey);
            PutLE32(out, widths[i].Command);
            PutLE32(out, static_cast<uint32_t>(widths[i].Width));
        }
    }
}

} // namespace

void TToolbarSettings::Load(TSettingsStorage& storage, std::string_view name)
{
    LoadRecords(storage.ReadBinary(name));
}

void TToolbarSettings::Save(TSettingsStorage& storage, std::string_view name) const
{
    storage.WriteBinary(name, SaveRecords());
}

void TToolbarSettings::LoadRecords(std::span<const uint8_t> value)
{
    Customized = !value.empty();
    size_t offset = 0;
    while (value.size() - offset >= RecordHeaderSize) {
        const uint16_t tag = GetLE16(&value[offset]);
        const size_t length = GetLE16(&value[offset + 2]);
        offset += RecordHeaderSize;
        // A cut-off record ends the value; what came before it stays applied.
        if (length > value.size() - offset)
            break;
        LoadRecord(*this, tag, value.subspan(offset, length));
        offset += length;
    }
}

std::vector<uint8_t> TToolbarSettings::SaveRecords() const
{
    std::vector<uint8_t> out;
    // An untouched layout is stored empty, so the next start takes the defaults of its day.
    if (!Customized)
        return out;
    PutValueRecord(out, tagCustomizeContextBars, CustomizeContextBars);
    PutValueRecord(out, tagIconBrightness, IconBrightness);
    PutValueRecord(out, tagCommandRows, CommandRows);
    PutValueRecord(out, tagCompactSpacing, CompactSpacing);
    PutValueRecord(out, tagButtonSize, ButtonSize);
    PutHiddenBars(out, HiddenBars);
    PutValueRecord(out, tagShowBanners, ShowBanners);
    PutValueRecord(out, tagAdvancedTooltips, AdvancedTooltips);
    PutToolbarValues(out, tagBarLengths, BarLengths);
    PutToolbarValues(out, tagVerticalRows, VerticalRows);
    for (size_t index = 0; index < ToolbarCount; ++index) {
        if (CommandLists[index])
            PutCommandList(out, index, *CommandLists[index]);
    }
    PutValueRecord(out, tagBackgroundColor, BackgroundColor);
    if (VerticalBandWidth > 0)
        PutValueRecord(out, tagVerticalBandWidth, static_cast<uint32_t>(VerticalBandWidth));
    PutControlWidths(out, ControlWidths);
    return out;
}
