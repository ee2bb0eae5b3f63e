// Pictures of a DOC file: inline pictures (a picture header, PICF, in the data stream,
// followed by a metafile or by OfficeArt records with a BLIP) and drawn objects (shapes
// of the drawing data anchored in the text), which are pictures or text boxes.

#include "foundation/Abort.h"
#include "foundation/OptionLists.h"
#include "foundation/Stream.h"
#include "imaging/ColorReduction.h"
#include "imaging/MetafileBitmaps.h"
#include "imaging/PngImage.h"
#include "io/OpenState.h"
#include "io/WordDocReader.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/Par.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

namespace {

// The picture header (PICF) and its fields.
constexpr size_t PictureHeaderSize = 68;
constexpr size_t HeaderSizeAt = 4;
constexpr size_t MappingModeAt = 6;
constexpr size_t XExtentAt = 8;
constexpr size_t YExtentAt = 10;
constexpr size_t GoalWidthAt = 28;
constexpr size_t GoalHeightAt = 30;
constexpr size_t ScaleXAt = 32;
constexpr size_t ScaleYAt = 34;
// The program's own writer keeps the zoomed-to-fit flag in this spare byte.
constexpr size_t FlagsAt = 44;
constexpr uint8_t ZoomFlagMask = 0x0F;
constexpr uint8_t ZoomedToFit = 1;

// Mapping modes 1 to 8 mean a Windows metafile follows the header; 98 and 99 no picture.
constexpr int32_t FirstMetafileMode = 1;
constexpr int32_t LastMetafileMode = 8;
constexpr int32_t NoPictureModes[] = { 98, 99 };
constexpr int32_t AnisotropicMode = 8;

// Scales are given in tenths of a percent.
constexpr int32_t ScaleTenthsPerPercent = 10;
constexpr int32_t FullScale = 1000;

// OfficeArt records: an 8-byte header (version and instance, type, length), the body.
constexpr size_t RecordHeaderSize = 8;
constexpr uint16_t FirstRecordType = 0xF000;
constexpr uint16_t DrawingGroupContainer = 0xF000;
constexpr uint16_t BlipStoreContainer = 0xF001;
constexpr uint16_t DrawingContainer = 0xF002;
constexpr uint16_t GroupContainer = 0xF003;
constexpr uint16_t ShapeContainer = 0xF004;
constexpr uint16_t BlipStoreEntry = 0xF007;
constexpr uint16_t ShapeRecord = 0xF00A;
constexpr uint16_t PropertiesRecord = 0xF00B;
constexpr uint16_t SecondaryPropertiesRecord = 0xF121;
constexpr uint16_t TertiaryPropertiesRecord = 0xF122;

// BLIP store entry (FBSE).
constexpr size_t BlipStoreEntrySize = 36;
constexpr size_t BlipSizeAt = 20;
constexpr size_t BlipDelayAt = 28;
constexpr size_t BlipNameLengthAt = 33;

// BLIPs: type, the instance that carries one identifier only, and how they are kept.
enum class TBlipData
{
    Metafile,
    Jpeg,
    Png,
    Bitmap,
};
struct TBlipKind
{
    uint16_t Type;
    uint16_t SingleIdInstance;
    TBlipData Data;
};
constexpr std::array<TBlipKind, 5> BlipKinds = { {
    { 0xF01A, 0x3D4, TBlipData::Metafile }, // EMF
    { 0xF01B, 0x216, TBlipData::Metafile }, // WMF
    { 0xF01D, 0x46A, TBlipData::Jpeg },
    { 0xF01E, 0x6E0, TBlipData::Png },
    { 0xF01F, 0x7A8, TBlipData::Bitmap }, // DIB
} };
constexpr size_t BlipIdSize = 16;
constexpr size_t RasterTagSize = 1;
// The header of a metafile BLIP: its inflated size first, the compression byte at 32.
constexpr size_t MetafileHeaderSize = 34;
constexpr size_t MetafileSizeAt = 0;
constexpr size_t CompressionAt = 32;
constexpr uint8_t DeflateCompression = 0;

// Shape properties: 16-bit id (bit 14 BLIP id, bit 15 complex), 32-bit value.
constexpr size_t ShapePropertySize = 6;
constexpr uint16_t PropertyIdMask = 0x3FFF;
constexpr uint16_t BlipIdFlag = 0x4000;
constexpr uint16_t ComplexFlag = 0x8000;
constexpr uint16_t ProtectionProperty = 127;
constexpr uint32_t LockAspectRatioBit = 0x80;
constexpr uint16_t TextIdProperty = 128;
constexpr uint32_t TextIdsPerTextBox = 65536;
// The shape properties the pictures keep.
constexpr std::array<int32_t, 11> KeptShapeProperties = {
    spLockAspectRatio, spFillColor, spFilled,     spLine,      spPctHR,     spAlignHR,
    spHeightHR,        spWidthHR,   spStandardHR, spNoShadeHR, spHorizRule,
};

// A shape's anchor (FSPA).
constexpr size_t AnchorSize = 26;
constexpr size_t AnchorLeftAt = 4;
constexpr size_t AnchorTopAt = 8;
constexpr size_t AnchorRightAt = 12;
constexpr size_t AnchorBottomAt = 16;
constexpr uint32_t NoShapeId = 0xFFFFFFFF;
// A shape of the header drawing may be named by its id in the main drawing.
constexpr uint32_t HeaderShapeIdOffset = 1024;
constexpr int32_t MaxAnchorExtent = 0x7FFF;

struct TRecord
{
    uint16_t Instance { 0 };
    uint16_t Type { 0 };
    TCheckedBytes Body;

    size_t Size() const { return RecordHeaderSize + Body.Size(); }
};

// The record at pos; none when its header or its body would run past the block.
std::optional<TRecord> RecordAt(const TCheckedBytes& block, size_t pos)
{
    if (!block.Has(pos, RecordHeaderSize))
        return std::nullopt;
    const uint32_t length = block.U32(pos + 4);
    if (!block.Has(pos + RecordHeaderSize, length))
        return std::nullopt;
    return TRecord { static_cast<uint16_t>(block.U16(pos) >> 4), block.U16(pos + 2),
                     block.Sub(pos + RecordHeaderSize, length) };
}

// Calls visit(record) for the records of a block, in order, until one runs past it or
// visit returns false.
template <typename Visit>
void ForEachRecord(const TCheckedBytes& block, Visit visit)
{
    for (size_t pos = 0;;) {
        const std::optional<TRecord> record = RecordAt(block, pos);
        if (!record || !visit(*record))
            return;
        pos += record->Size();
    }
}

bool IsPropertiesRecord(uint16_t type)
{
    return type == PropertiesRecord || type == SecondaryPropertiesRecord ||
           type == TertiaryPropertiesRecord;
}

// Calls visit(id, value) for the simple properties of a properties record; the data of
// the complex ones lies at the end of the record and shortens the part that holds the
// properties. Stops when visit returns false.
template <typename Visit>
void ForEachShapeProperty(const TCheckedBytes& body, Visit visit)
{
    size_t end = body.Size();
    for (size_t pos = 0; pos + ShapePropertySize <= end; pos += ShapePropertySize) {
        const uint16_t id = body.U16(pos);
        const uint32_t value = body.U32(pos + 2);
        if (id & ComplexFlag) {
            end -= std::min<size_t>(end, value);
            continue;
        }
        if (!visit(id, value))
            return;
    }
}

void ReadShapeProperties(const TCheckedBytes& body, TDocObjFormatParams& format)
{
    ForEachShapeProperty(body, [&format](uint16_t id, uint32_t value) {
        const int32_t property = id & PropertyIdMask;
        if (property == ProtectionProperty && (value & LockAspectRatioBit) == 0)
            format.SetProp(spLockAspectRatio, 0);
        else if (std::find(KeptShapeProperties.begin(), KeptShapeProperties.end(), property) !=
                 KeptShapeProperties.end())
            format.SetProp(property, static_cast<int32_t>(value));
        return true;
    });
}

bool IsNoPictureMode(int32_t mode)
{
    return std::find(std::begin(NoPictureModes), std::end(NoPictureModes), mode) !=
           std::end(NoPictureModes);
}

} // namespace

// --- Inline pictures -------------------------------------------------------------------

void TWordDocReader::ReadInlinePicture()
{
    // An OLE object shows a picture of itself that is not imported; a character with
    // binary data (the data of a hyperlink or form field in its instruction) is no picture.
    if (m_char.Extras[wcOle] > 0 || m_char.Extras[wcFormFieldData] > 0)
        return;
    const int32_t location = m_char.Extras[wcPictureLocation];
    if (location < 0)
        return;
    auto picture = std::make_unique<TDocPicture>(&m_doc);
    TWordPictureHeader header;
    TCheckedBytes block;
    const bool whole = ReadPictureBlock(location, header, block);
    if (m_pictureScale.Horizontal != 0)
        header.ScaleX = m_pictureScale.Horizontal;
    if (m_pictureScale.Vertical != 0)
        header.ScaleY = m_pictureScale.Vertical;
    if (whole)
        StoreInlineImage(*picture, header, block);
    AppendPicture(std::move(picture), header);
}

// The block begins with its size, which counts the size itself. A block too short for
// the header leaves the header unread; a block the stream cuts short has no image.
bool TWordDocReader::ReadPictureBlock(int32_t location, TWordPictureHeader& header,
                                      TCheckedBytes& block)
{
    const auto at = static_cast<size_t>(location);
    const uint32_t size = m_data.U32(at);
    const size_t available = m_data.Size() - at;
    if (size < PictureHeaderSize || available < PictureHeaderSize)
        return false;
    block = m_data.Sub(at, std::min<size_t>(size, available));
    header.MappingMode = block.S16(MappingModeAt);
    header.XExtent = block.S16(XExtentAt);
    header.YExtent = block.S16(YExtentAt);
    header.GoalWidth = block.S16(GoalWidthAt);
    header.GoalHeight = block.S16(GoalHeightAt);
    header.ScaleX = block.U16(ScaleXAt);
    header.ScaleY = block.U16(ScaleYAt);
    header.Flags = block.U8(FlagsAt);
    return size <= available;
}

void TWordDocReader::StoreInlineImage(TDocPicture& picture, const TWordPictureHeader& header,
                                      const TCheckedBytes& block)
{
    const int32_t mode = header.MappingMode;
    if (mode >= FirstMetafileMode && mode <= LastMetafileMode) {
        const size_t headerSize = block.U16(HeaderSizeAt);
        if (headerSize < PictureHeaderSize || !block.Has(headerSize, 0))
            return;
        TDocObjectImage& image = *picture.Image;
        image.MetafileInfo.MappingMode = mode;
        image.MetafileInfo.XExtent = header.XExtent;
        image.MetafileInfo.YExtent = header.YExtent;
        image.StoredMetafile = true;
        StoreImageBytes(picture, pkMetafile, block.From(headerSize).Span());
        return;
    }
    if (m_word97 && !IsNoPictureMode(mode))
        ReadPictureRecords(picture, header, block.From(PictureHeaderSize));
}

// Shape containers give the picture's shape properties, then a BLIP store entry its
// image; any other record ends the walk.
void TWordDocReader::ReadPictureRecords(TDocPicture& picture, const TWordPictureHeader& header,
                                        const TCheckedBytes& records)
{
    ForEachRecord(records, [&](const TRecord& record) {
        if (record.Type == ShapeContainer) {
            ForEachRecord(record.Body, [&picture](const TRecord& child) {
                if (IsPropertiesRecord(child.Type))
                    ReadShapeProperties(child.Body, picture.Format);
                return true;
            });
            return true;
        }
        if (record.Type == BlipStoreEntry)
            StoreBlipStoreEntry(picture, record.Body, header, false);
        return false;
    });
}

bool TWordDocReader::StoreBlipStoreEntry(TDocPicture& picture, const TCheckedBytes& entry,
                                         const TWordPictureHeader& header, bool drawn)
{
    if (!entry.Has(0, BlipStoreEntrySize))
        return false;
    const uint32_t delay = entry.U32(BlipDelayAt);
    if (drawn && delay > 0) {
        const uint32_t size = entry.U32(BlipSizeAt);
        if (!m_main.Has(delay, size))
            return false;
        return StoreBlip(picture, m_main.Sub(delay, size), header);
    }
    const size_t at = BlipStoreEntrySize + 2 * size_t { entry.U8(BlipNameLengthAt) };
    if (!entry.Has(at, 0))
        return false;
    return StoreBlip(picture, entry.From(at), header);
}

bool TWordDocReader::StoreBlip(TDocPicture& picture, const TCheckedBytes& blip,
                               const TWordPictureHeader& header)
{
    const std::optional<TRecord> record = RecordAt(blip, 0);
    if (!record)
        return false;
    const auto kind = std::find_if(BlipKinds.begin(), BlipKinds.end(),
                                   [&](const TBlipKind& k) { return k.Type == record->Type; });
    if (kind == BlipKinds.end())
        return false;
    size_t skip = BlipIdSize;
    if (record->Instance != kind->SingleIdInstance)
        skip += BlipIdSize;
    if (kind->Data != TBlipData::Metafile)
        skip += RasterTagSize;
    if (!record->Body.Has(skip, 0))
        return false;
    const TCheckedBytes data = record->Body.From(skip);
    switch (kind->Data) {
    case TBlipData::Metafile:
        return StoreMetafile(picture, data, header);
    case TBlipData::Jpeg:
        return StoreImageBytes(picture, pkJpeg, data.Span());
    case TBlipData::Png:
        return StoreImageBytes(picture, pkPng, data.Span());
    case TBlipData::Bitmap:
        return StoreBitmap(picture, data);
    }
    return false;
}

// A compressed metafile is inflated to at most the size its header states, and never
// beyond MaxCompressedMetafileSize; one that would grow past that has no image.
bool TWordDocReader::StoreMetafile(TDocPicture& picture, const TCheckedBytes& data,
                                   const TWordPictureHeader& header)
{
    if (!data.Has(0, MetafileHeaderSize))
        return false;
    const TCheckedBytes bits = data.From(MetafileHeaderSize);
    std::optional<std::vector<uint8_t>> inflated;
    if (data.U8(CompressionAt) == DeflateCompression) {
        const auto limit = static_cast<size_t>(
            std::min<int64_t>(data.U32(MetafileSizeAt), MaxCompressedMetafileSize));
        inflated = InflateOptionList(bits.Span(), limit);
        if (!inflated)
            return false;
    }
    TDocObjectImage& image = *picture.Image;
    image.MetafileInfo.MappingMode = AnisotropicMode;
    image.MetafileInfo.XExtent = header.XExtent;
    image.MetafileInfo.YExtent = header.YExtent;
    image.StoredMetafile = true;
    return StoreImageBytes(picture, pkMetafile,
                           inflated ? std::span<const uint8_t>(*inflated) : bits.Span());
}

// A device-independent bitmap becomes a PNG picture.
bool TWordDocReader::StoreBitmap(TDocPicture& picture, const TCheckedBytes& dib)
{
    using namespace MetafilePlayback;
    const std::optional<TDibLayout> layout = ReadDibLayout(dib.Span(), 0);
    if (!layout || !dib.Has(layout->InfoSize, 0))
        return false;
    TPNGImage png;
    TMemoryStream stream;
    try {
        if (!DecodeDib(*layout, dib.From(layout->InfoSize).Span(), png))
            return false;
        PackBitmapColors(png);
        png.SaveToStream(stream);
    } catch (const EAbort&) {
        return false;
    }
    return StoreImageBytes(picture, pkPng, stream.Bytes());
}

bool TWordDocReader::StoreImageBytes(TDocPicture& picture, uint8_t kind,
                                     std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return false;
    TDocObjectImage& image = *picture.Image;
    image.Kind = kind;
    if (bytes.size() > size_t { INT32_MAX } ||
        !image.SetStoredData(bytes.data(), static_cast<int32_t>(bytes.size()))) {
        ++m_state.PicturesNotKept;
        return false;
    }
    return true;
}

void TWordDocReader::AppendPicture(std::unique_ptr<TDocPicture> picture,
                                   const TWordPictureHeader& header)
{
    if (picture->IsHorizontalRule())
        picture->MakeHorizontalRuleImage();
    TDocObjFormatParams& format = picture->Format;
    format.Width = std::max(1, header.GoalWidth);
    format.Height = std::max(1, header.GoalHeight);
    format.HorzScale = std::clamp(header.ScaleX / ScaleTenthsPerPercent, MinImportPictureScale,
                                  MaxImportPictureScale);
    format.VertScale = std::clamp(header.ScaleY / ScaleTenthsPerPercent, MinImportPictureScale,
                                  MaxImportPictureScale);
    format.Scaled = (header.Flags & ZoomFlagMask) == ZoomedToFit ? 1 : 0;
    const TDocObject* added = m_doc.AddObject(std::move(picture));
    AppendItem(tkPicture, added->Id, ccPicture);
}

// --- Drawn objects ---------------------------------------------------------------------

void TWordDocReader::ReadDrawnObject()
{
    // Shapes are anchored in the main text and in the headers only.
    if (!m_word97 || m_piece == nullptr || (m_fieldStory != wsMain && m_fieldStory != wsHeaders))
        return;
    const bool header = m_fieldStory == wsHeaders;
    const TCheckedBytes anchor = FindShapeAnchor(header, m_piece->Cp() - m_storyStartCp);
    if (anchor.Empty())
        return;
    const uint32_t id = anchor.U32(0);
    if (id == NoShapeId)
        return;
    IndexDrawingData();
    // Shapes of the header drawing may be named by their id in the main drawing: one
    // more look, never a walk down the ids.
    if (!PlaceShape(id, anchor) && id > HeaderShapeIdOffset)
        PlaceShape(id - HeaderShapeIdOffset, anchor);
}

TCheckedBytes TWordDocReader::FindShapeAnchor(bool header, int32_t cp)
{
    std::vector<std::pair<int32_t, TCheckedBytes>>& anchors = m_anchors[header ? 1 : 0];
    if (!m_anchorsRead[header ? 1 : 0]) {
        m_anchorsRead[header ? 1 : 0] = true;
        const TWordPlex plex = TablePlex(header ? m_fib.PlcSpaHdr : m_fib.PlcSpaMom, AnchorSize);
        for (size_t i = 0; i < plex.Count(); ++i)
            anchors.emplace_back(plex.Cp(i), plex.Data(i));
        std::stable_sort(anchors.begin(), anchors.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    const auto it =
        std::lower_bound(anchors.begin(), anchors.end(), cp,
                         [](const auto& entry, int32_t at) { return entry.first < at; });
    return it != anchors.end() && it->first == cp ? it->second : TCheckedBytes();
}

// The drawing data hold the drawing group (with the BLIP store) and the drawings, each
// after a byte that says whose it is; bytes that start no record are passed one by one.
void TWordDocReader::IndexDrawingData()
{
    if (m_drawingIndexed)
        return;
    m_drawingIndexed = true;
    const TCheckedBytes data = ReadBlock(m_table, m_fib.DggInfo);
    for (size_t pos = 0; data.Has(pos, RecordHeaderSize);) {
        if (data.U16(pos + 2) < FirstRecordType) {
            ++pos;
            continue;
        }
        const std::optional<TRecord> record = RecordAt(data, pos);
        if (!record)
            break;
        if (record->Type == DrawingGroupContainer)
            IndexDrawingGroup(record->Body);
        else if (record->Type == DrawingContainer)
            IndexShapes(record->Body, 0);
        pos += record->Size();
    }
    // The first shape of an id counts.
    std::stable_sort(m_shapes.begin(), m_shapes.end(),
                     [](const TWordShape& a, const TWordShape& b) { return a.Id < b.Id; });
    m_shapes.erase(
        std::unique(m_shapes.begin(), m_shapes.end(),
                    [](const TWordShape& a, const TWordShape& b) { return a.Id == b.Id; }),
        m_shapes.end());
}

void TWordDocReader::IndexDrawingGroup(const TCheckedBytes& group)
{
    ForEachRecord(group, [this](const TRecord& record) {
        if (record.Type != BlipStoreContainer)
            return true;
        // Entries are counted in store order, whatever they hold.
        ForEachRecord(record.Body, [this](const TRecord& entry) {
            m_blipStore.push_back(entry.Type == BlipStoreEntry ? entry.Body : TCheckedBytes());
            return true;
        });
        return true;
    });
}

void TWordDocReader::IndexShapes(const TCheckedBytes& container, int32_t depth)
{
    ForEachRecord(container, [this, depth](const TRecord& record) {
        if (record.Type == GroupContainer && depth < MaxDrawingGroupNesting)
            IndexShapes(record.Body, depth + 1);
        else if (record.Type == ShapeContainer)
            IndexShape(record.Body);
        return true;
    });
}

// The shape record gives the id; the properties record after it the BLIP (the first
// property flagged as a BLIP id) and the text box.
void TWordDocReader::IndexShape(const TCheckedBytes& shape)
{
    std::optional<TWordShape> found;
    ForEachRecord(shape, [&found](const TRecord& record) {
        if (record.Type == ShapeRecord && record.Body.Has(0, 4)) {
            found = TWordShape { record.Body.U32(0) };
            return true;
        }
        if (record.Type != PropertiesRecord || !found)
            return true;
        ForEachShapeProperty(record.Body, [&found](uint16_t id, uint32_t value) {
            if ((id & PropertyIdMask) == TextIdProperty)
                found->TextBox = static_cast<int32_t>(value / TextIdsPerTextBox) - 1;
            if ((id & BlipIdFlag) == 0)
                return true;
            found->Blip = static_cast<int32_t>(std::min<uint32_t>(value, INT32_MAX));
            return false;
        });
        return false;
    });
    if (found)
        m_shapes.push_back(*found);
}

const TWordDocReader::TWordShape* TWordDocReader::FindShape(uint32_t id) const
{
    const auto it =
        std::lower_bound(m_shapes.begin(), m_shapes.end(), id,
                         [](const TWordShape& shape, uint32_t at) { return shape.Id < at; });
    return it != m_shapes.end() && it->Id == id ? &*it : nullptr;
}

bool TWordDocReader::PlaceShape(uint32_t id, const TCheckedBytes& anchor)
{
    const TWordShape* shape = FindShape(id);
    if (shape == nullptr)
        return false;
    if (shape->Blip >= 1 && static_cast<size_t>(shape->Blip) <= m_blipStore.size()) {
        const auto extent = [&anchor](size_t from, size_t to) {
            const int64_t length = int64_t { anchor.S32(to) } - anchor.S32(from);
            return static_cast<int32_t>(std::clamp<int64_t>(length, 0, MaxAnchorExtent));
        };
        TWordPictureHeader header;
        header.GoalWidth = extent(AnchorLeftAt, AnchorRightAt);
        header.GoalHeight = extent(AnchorTopAt, AnchorBottomAt);
        header.ScaleX = FullScale;
        header.ScaleY = FullScale;
        auto picture = std::make_unique<TDocPicture>(&m_doc);
        StoreBlipStoreEntry(*picture, m_blipStore[static_cast<size_t>(shape->Blip - 1)], header,
                            true);
        AppendPicture(std::move(picture), header);
        return true;
    }
    if (shape->TextBox < 0)
        return false;
    std::vector<std::vector<TPar*>>& lists =
        (m_fieldStory == wsHeaders ? m_headerTextBoxes : m_textBoxes).Lists;
    const auto box = static_cast<size_t>(shape->TextBox);
    if (box < lists.size() && !lists[box].empty())
        PlaceTextBox(lists[box]);
    return false;
}

// The text box's first paragraph continues the anchor's paragraph, its other paragraphs
// follow, and the text after the anchor goes on in a paragraph of its own.
void TWordDocReader::PlaceTextBox(std::vector<TPar*>& list)
{
    TPar& current = CurrentParagraph();
    const int32_t inTable = current.Format[TParAttr::InTable];
    for (TPar* par : list)
        par->Format[TParAttr::InTable] = inTable;
    // The box's own tags say how its text differs from the document's defaults.
    for (int attribute = 0; attribute < TCharFormat::Count; ++attribute)
        AppendZeroWidthTag(attribute, m_doc.DefaultCharFormat[attribute]);
    TPar* first = list.front();
    current.Stream.AppendMemory(first->Stream);
    current.Codes.AppendMemory(first->Codes);
    current.Format = first->Format;
    current.Flags &= static_cast<uint16_t>(~(TPar::pfNormalized | TPar::pfWideTextValid));
    m_doc.Paragraphs.insert(m_doc.Paragraphs.end(), list.begin() + 1, list.end());
    FreeParagraph(first);
    list.clear();
    StartNewParagraph(false);
}
