// A picture block: the 68-byte picture header with the size and scales, then a shape
// container (the shape, its properties, its anchor) and, for a picture, a BLIP store
// entry holding the image as a PNG or JPEG record.

#include "io/WordWriterPictures.h"

#include "foundation/ByteOrder.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"

#include <optional>
#include <utility>

namespace {

// The picture header (PICF).
constexpr uint16_t PictureHeaderSize = 68;
constexpr uint16_t DrawingRecordsFollow = 100; // the mapping mode of OfficeArt pictures
// Zero bytes between the fields the writer sets: the metafile's extents and handle, the
// source rectangle and border; the crops; the borders and the rest after the flags.
constexpr size_t BeforeGoalSize = 20;
constexpr size_t CropSize = 8;
constexpr size_t AfterFlagsSize = 22;
// The spare word after the crops carries the zoomed-to-fit flag back to this program.
constexpr uint16_t ZoomedToFit = 1;
constexpr int32_t ScaleTenthsPerPercent = 10;

// Horizontal rules keep their height in a property; outside its range they are drawn
// with the default.
constexpr int32_t MinRuleHeight = 2;
constexpr int32_t MaxRuleHeight = 31680;
constexpr int32_t DefaultRuleHeight = 30;

// OfficeArt records.
constexpr uint16_t ShapeContainer = 0xF004;
constexpr uint16_t ContainerVersion = 0x000F;
constexpr uint16_t ShapeRecord = 0xF00A;
constexpr uint16_t RectangleShape = 0x0012;    // type 1, version 2
constexpr uint16_t PictureFrameShape = 0x04B2; // type 75, version 2
constexpr uint32_t ShapeFlags = 0x0A00;        // has an anchor, has a shape type
constexpr uint16_t PropertiesRecord = 0xF00B;
constexpr uint16_t TertiaryPropertiesRecord = 0xF122;
constexpr uint16_t PropertiesVersion = 3;
constexpr uint16_t ClientAnchor = 0xF010;
constexpr uint32_t RuleAnchor = 0x80000000;
constexpr uint16_t BlipStoreEntry = 0xF007;
constexpr uint16_t BlipStoreEntryVersion = 2;
constexpr uint32_t BlipStoreEntrySize = 36;
constexpr size_t BlipIdAndTagSize = 17;
// The entry's types, identifier, tag and size; reference count, offset and the rest 0.
constexpr size_t BlipUidSize = 16;
constexpr size_t BlipStoreTagSize = 2;
constexpr size_t BlipStoreEntryHeadSize = 24;
constexpr uint32_t RecordHeaderSize = 8;
constexpr uint32_t ShapeContainerFixedSize = 36; // the shape, the properties' header, the anchor

// Shape properties: id, value.
constexpr uint16_t ProtectionProperty = 0x007F;
constexpr uint32_t AspectRatioUnlocked = 0x00800000;
constexpr uint16_t BlipProperty = 0x4104;
constexpr uint32_t FirstBlip = 1;
constexpr uint16_t LineProperty = 0x01FF;
constexpr uint32_t NoLine = 0x00080000;
constexpr uint16_t FillStyleProperty = 0x01BF;
constexpr uint32_t RuleFill = 0x00100010;
constexpr uint16_t RuleFlagsProperty = 0x03BF;
constexpr uint32_t RuleFlags = 0x38003800;
constexpr size_t ShapePropertySize = 6;
constexpr int32_t RuleProperties[] = { spPctHR, spAlignHR, spHeightHR, spWidthHR };

struct TBlipKind
{
    uint8_t StoreType; // btWin32 and btMacOS
    uint16_t Version;  // of the BLIP record: its instance and version
    uint16_t Type;
};
constexpr TBlipKind PngBlip { 6, 0x6E00, 0xF01E };
constexpr TBlipKind JpegBlip { 5, 0x46A0, 0xF01D };

using TShapeProperties = std::vector<std::pair<uint16_t, uint32_t>>;

void PutZeros(std::vector<uint8_t>& out, size_t count)
{
    out.insert(out.end(), count, 0);
}

// The block's size, known once it is complete, into its first four bytes.
void PatchBlockSize(std::vector<uint8_t>& out, size_t start)
{
    SetLE32(out.data() + start, static_cast<uint32_t>(out.size() - start));
}

void PutRecordHeader(std::vector<uint8_t>& out, uint16_t version, uint16_t type, uint32_t length)
{
    PutLE16(out, version);
    PutLE16(out, type);
    PutLE32(out, length);
}

// The value of a property the object stores; nothing for one it leaves at its default.
std::optional<uint32_t> StoredProperty(const TDocObjFormatParams& format, int32_t id)
{
    const std::vector<int32_t>& pairs = format.ShapeProperties;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs[i] == id)
            return static_cast<uint32_t>(pairs[i + 1]);
    }
    return std::nullopt;
}

void AddStored(TShapeProperties& properties, const TDocObjFormatParams& format, int32_t id)
{
    if (const std::optional<uint32_t> value = StoredProperty(format, id))
        properties.emplace_back(static_cast<uint16_t>(id), *value);
}

TShapeProperties PrimaryProperties(const TDocObject& object, bool rule)
{
    TShapeProperties properties;
    if (rule) {
        AddStored(properties, object.Format, spFillColor);
        properties.emplace_back(FillStyleProperty, RuleFill);
        properties.emplace_back(LineProperty, NoLine);
        return properties;
    }
    if (object.Format.GetProp(spLockAspectRatio) == 0)
        properties.emplace_back(ProtectionProperty, AspectRatioUnlocked);
    properties.emplace_back(BlipProperty, FirstBlip);
    properties.emplace_back(LineProperty, NoLine);
    AddStored(properties, object.Format, spFillColor);
    return properties;
}

TShapeProperties TertiaryProperties(const TDocObject& object, bool rule)
{
    TShapeProperties properties;
    for (int32_t id : RuleProperties)
        AddStored(properties, object.Format, id);
    if (rule)
        properties.emplace_back(RuleFlagsProperty, RuleFlags);
    return properties;
}

uint32_t PropertyBytes(const TShapeProperties& properties)
{
    return static_cast<uint32_t>(properties.size() * ShapePropertySize);
}

void PutProperties(std::vector<uint8_t>& out, uint16_t type, const TShapeProperties& properties)
{
    const auto version = static_cast<uint16_t>(properties.size() << 4 | PropertiesVersion);
    PutRecordHeader(out, version, type, PropertyBytes(properties));
    for (const auto& [id, value] : properties) {
        PutLE16(out, id);
        PutLE32(out, value);
    }
}

int32_t GoalHeight(const TDocObject& object, bool rule)
{
    if (!rule)
        return object.Format.Height;
    const int32_t height = object.Format.GetProp(spHeightHR);
    return height >= MinRuleHeight && height <= MaxRuleHeight ? height : DefaultRuleHeight;
}

// The header with its size left 0 until the block is complete.
void PutPictureHeader(std::vector<uint8_t>& out, const TDocObject& object, bool rule)
{
    const TDocObjFormatParams& format = object.Format;
    const bool zoomed = format.Scaled != 0;
    const int32_t scaleX = zoomed ? format.UniformScale : format.HorzScale;
    const int32_t scaleY = zoomed ? format.UniformScale : format.VertScale;
    PutLE32(out, 0);
    PutLE16(out, PictureHeaderSize);
    PutLE16(out, DrawingRecordsFollow);
    PutZeros(out, BeforeGoalSize);
    PutLE16(out, static_cast<uint32_t>(format.Width));
    PutLE16(out, static_cast<uint32_t>(GoalHeight(object, rule)));
    PutLE16(out, static_cast<uint32_t>(scaleX * ScaleTenthsPerPercent));
    PutLE16(out, static_cast<uint32_t>(scaleY * ScaleTenthsPerPercent));
    PutZeros(out, CropSize);
    PutLE16(out, zoomed ? ZoomedToFit : 0);
    PutZeros(out, AfterFlagsSize);
}

void PutShapeContainer(std::vector<uint8_t>& out, const TDocObject& object, bool rule)
{
    const TShapeProperties primary = PrimaryProperties(object, rule);
    const TShapeProperties tertiary = TertiaryProperties(object, rule);
    uint32_t length = ShapeContainerFixedSize + PropertyBytes(primary);
    if (!tertiary.empty())
        length += PropertyBytes(tertiary) + RecordHeaderSize;
    PutRecordHeader(out, ContainerVersion, ShapeContainer, length);
    PutRecordHeader(out, rule ? RectangleShape : PictureFrameShape, ShapeRecord, 8);
    PutLE32(out, 0); // shape id
    PutLE32(out, ShapeFlags);
    PutProperties(out, PropertiesRecord, primary);
    if (!tertiary.empty())
        PutProperties(out, TertiaryPropertiesRecord, tertiary);
    PutRecordHeader(out, 0, ClientAnchor, 4);
    PutLE32(out, rule ? RuleAnchor : 0);
}

// The image in a BLIP store entry: a JPEG as it is, anything else as PNG.
void PutBlipStoreEntry(std::vector<uint8_t>& out, TDocObjectImage& image)
{
    const TBlipKind& kind = image.Kind == pkJpeg ? JpegBlip : PngBlip;
    const std::vector<uint8_t> bytes = image.ExportBytes();
    if (bytes.empty())
        return;
    const auto blipLength = static_cast<uint32_t>(bytes.size() + BlipIdAndTagSize);
    PutRecordHeader(out, static_cast<uint16_t>(kind.StoreType << 4 | BlipStoreEntryVersion),
                    BlipStoreEntry, BlipStoreEntrySize + RecordHeaderSize + blipLength);
    out.push_back(kind.StoreType); // btWin32
    out.push_back(kind.StoreType); // btMacOS
    PutZeros(out, BlipUidSize + BlipStoreTagSize);
    PutLE32(out, RecordHeaderSize + blipLength);
    PutZeros(out, BlipStoreEntrySize - BlipStoreEntryHeadSize);
    // The record's length counts its identifier and tag as well as the image.
    PutRecordHeader(out, kind.Version, kind.Type, blipLength);
    PutZeros(out, BlipIdAndTagSize);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

uint32_t BuildPictureData(const TDocObject& object, std::vector<uint8_t>& data)
{
    const size_t start = data.size();
    const bool rule = object.IsHorizontalRule();
    PutPictureHeader(data, object, rule);
    PutShapeContainer(data, object, rule);
    if (!rule)
        PutBlipStoreEntry(data, *object.Image);
    PatchBlockSize(data, start);
    return static_cast<uint32_t>(start);
}
