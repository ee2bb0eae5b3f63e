// Pictures with their shape properties, and OLE objects with their presentation
// pictures.

#include "foundation/HexText.h"
#include "foundation/ScopeGuard.h"
#include "imaging/PictureSize.h"
#include "io/OpenState.h"
#include "io/RtfActionsInternal.h"
#include "io/RtfContentHandlers.h"
#include "io/RtfDestinationHandlers.h"
#include "io/RtfReader.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/Par.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// Upper bound, in twips, for picture goal sizes, object sizes and sizes taken from a picture
// header.
constexpr int32_t MaxPictureTwips = 31680 * 4;

// One entry of the table that turns a shape property name into its id.
struct TShapePropName
{
    std::string_view Name;
    int32_t Id;
};

// Sorted case-insensitively for the binary search.
constexpr std::array<TShapePropName, 12> ShapePropNames = { {
    { "alignHR", spAlignHR },
    { "dxHeightHR", spHeightHR },
    { "dxWidthHR", spWidthHR },
    { "fFilled", spFilled },
    { "fHorizRule", spHorizRule },
    { "fillColor", spFillColor },
    { "fLine", spLine },
    { "fLockAspectRatio", spLockAspectRatio },
    { "fNoshadeHR", spNoShadeHR },
    { "fStandardHR", spStandardHR },
    { "pctHR", spPctHR },
    { "shapeType", spShapeType },
} };

// Compares byte by byte after tolower on unsigned values. A shorter string that is a prefix of the
// other sorts first, so "fLine" comes before "fLineX".
int CompareNoCase(std::string_view a, std::string_view b)
{
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::optional<int32_t> ShapePropId(std::string_view name)
{
    // lower_bound only finds entries if the table is ordered by this same comparison. An entry
    // added out of order makes lookups miss.
    const auto it = std::lower_bound(ShapePropNames.begin(), ShapePropNames.end(), name,
                                     [](const TShapePropName& entry, std::string_view key) {
                                         return CompareNoCase(entry.Name, key) < 0;
                                     });
    // Only an exact case-insensitive match counts: "FILLCOLOR" finds spFillColor, while "fill"
    // finds nothing.
    if (it == ShapePropNames.end() || CompareNoCase(it->Name, name) != 0)
        return std::nullopt;
    return it->Id;
}

// One "{\sp{\sn name}{\sv value}}" group, the position past its word.
void ReadShapeProperty(TRtfReader& reader, TDocObjFormatParams& format)
{
    std::string name;
    std::string value;
    for (;;) {
        const TRtfItem item = NextRtfItem(reader);
        if (item.Kind == TRtfItemKind::End)
            break;
        if (item.Kind != TRtfItemKind::Group)
            continue;
        // Only the name and value groups are read. Other groups are skipped whole, and words or
        // text between groups are ignored.
        if (item.HasWord && item.Word == rwSn)
            reader.ReadRtfDestinationText(name);
        else if (item.HasWord && item.Word == rwSv)
            reader.ReadRtfDestinationText(value);
        else
            SkipRestOfRtfGroup(reader);
    }
    // An unknown name drops the property. The value is read as a base-10 number, so text with no
    // leading digits gives 0.
    if (const std::optional<int32_t> id = ShapePropId(name))
        format.SetProp(*id, static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10)));
}

// Reads a "\picprop" group. Each "\sp" group inside becomes at most one property, and reading
// stops at the group's closing brace.
void ReadPictureProperties(TRtfReader& reader, TDocObjFormatParams& format)
{
    for (;;) {
        const TRtfItem item = NextRtfItem(reader);
        if (item.Kind == TRtfItemKind::End)
            return;
        if (item.Kind != TRtfItemKind::Group)
            continue;
        if (item.HasWord && item.Word == rwSp)
            ReadShapeProperty(reader, format);
        else
            SkipRestOfRtfGroup(reader);
    }
}

// Everything in a "\pict" group is gathered here before StorePicture decides whether the picture
// is kept. Kind stays empty until a format word or JPEG data is seen, and the scales start at 100
// percent.
struct TPictureRead
{
    std::optional<uint8_t> Kind;
    int32_t MappingMode { 8 };
    int32_t GoalWidth { 0 };
    int32_t GoalHeight { 0 };
    int32_t ScaleX { 100 };
    int32_t ScaleY { 100 };
    bool ZoomToFit { false };
    // Set once a "\jpegdata" group has supplied the bytes. From then on JpegData is stored and
    // "\jpegblip" no longer changes Kind.
    bool OwnJpeg { false };
    std::vector<uint8_t> Data;
    std::vector<uint8_t> JpegData;
    TDocObjFormatParams Format;
};

void ReadPictureWord(TPictureRead& picture, const TRtfItem& item)
{
    // A later format word replaces an earlier one, so "\emfblip" followed by "\pngblip" gives
    // pkPng.
    switch (item.Word) {
    case rwEmfblip:
        picture.Kind = pkMetafile;
        break;
    case rwWmetafile:
        picture.Kind = pkMetafile;
        // The parameter of "\wmetafile" is kept as the mapping mode as given.
        picture.MappingMode = item.Parameter;
        break;
    case rwJpegblip:
        if (!picture.OwnJpeg)
            picture.Kind = pkJpeg;
        break;
    case rwPngblip:
        picture.Kind = pkPng;
        break;
    case rwPicwgoal:
        picture.GoalWidth = std::clamp(item.Parameter, 0, MaxPictureTwips);
        break;
    case rwPichgoal:
        picture.GoalHeight = std::clamp(item.Parameter, 0, MaxPictureTwips);
        break;
    case rwPicscalex:
        // Scales are held within 1 to 1000 percent, so a zero or negative scale never reaches the
        // object.
        picture.ScaleX = std::clamp(item.Parameter, 1, 1000);
        break;
    case rwPicscaley:
        picture.ScaleY = std::clamp(item.Parameter, 1, 1000);
        break;
    case rwZoomtofitpage:
        picture.ZoomToFit = true;
        break;
    default:
        break;
    }
}

void ReadPictureGroup(TRtfReader& reader, TPictureRead& picture)
{
    for (;;) {
        reader.EnsureLookAhead();
        // Bytes below 33 (spaces, line breaks, control bytes) are passed over, and past the data
        // PeekByte yields 0, which is also passed over.
        while (!reader.AtEnd() && reader.PeekByte() < 33)
            reader.Skip(1);
        // A byte that is a hex digit starts the picture data. Anything in the group after the data
        // is not parsed as words.
        if (HexDigitValue(reader.PeekByte()) <= 15) {
            reader.ReadRtfHexData(picture.Data); // the data ends the group
            return;
        }
        const TRtfItem item = NextRtfItem(reader);
        switch (item.Kind) {
        case TRtfItemKind::End:
            return;
        case TRtfItemKind::Word:
            ReadPictureWord(picture, item);
            break;
        case TRtfItemKind::Group:
            if (item.HasWord && item.Word == rwPicprop) {
                ReadPictureProperties(reader, picture.Format);
            } else if (item.HasWord && item.Word == rwJpegdata) {
                // Cleared first, so a second "\jpegdata" group replaces the bytes rather than
                // adding to them.
                picture.JpegData.clear();
                reader.ReadRtfHexData(picture.JpegData);
                picture.OwnJpeg = true;
                picture.Kind = pkJpeg;
            } else {
                SkipRestOfRtfGroup(reader);
            }
            break;
        default:
            break;
        }
    }
}

// Fills the object from what was read; false when the picture cannot be used.
bool StorePicture(TRtfReader& reader, TPictureRead& picture, TDocObject& object)
{
    // The format is copied first so the horizontal rule check sees the shape properties read from
    // "\picprop".
    object.Format = picture.Format;
    if (object.IsHorizontalRule()) {
        object.MakeHorizontalRuleImage();
        return true;
    }
    const std::vector<uint8_t>& data = picture.OwnJpeg ? picture.JpegData : picture.Data;
    // Without a known kind or any bytes the caller drops the object.
    if (!picture.Kind || data.empty())
        return false;
    TDocObjectImage& image = *object.Image;
    image.Kind = *picture.Kind;
    if (image.Kind == pkMetafile) {
        image.MetafileInfo.MappingMode = picture.MappingMode;
        image.StoredMetafile = true;
    }
    // Data larger than an int32_t size, or data the image refuses, counts as a picture not kept.
    if (data.size() > size_t { INT32_MAX } ||
        !image.SetStoredData(data.data(), static_cast<int32_t>(data.size()))) {
        ++reader.Open.PicturesNotKept;
        return false;
    }
    object.Format.HorzScale = picture.ScaleX;
    object.Format.VertScale = picture.ScaleY;
    object.Format.Scaled = picture.ZoomToFit ? 1 : 0;
    object.Format.Width = picture.GoalWidth;
    object.Format.Height = picture.GoalHeight;
    // When either goal size is missing, the size comes from the data's header and the scales
    // return to 100 percent. For example, a PNG header of 96 by 48 pixels becomes twips through
    // ScreenPixelsToTwips, each side capped at MaxPictureTwips.
    if (picture.GoalWidth <= 0 || picture.GoalHeight <= 0) {
        // The header tells the size: the picture is decoded only when it is drawn.
        const std::optional<TPictureSize> size =
            image.Kind == pkMetafile ? std::nullopt : ReadPictureSize(data);
        if (!size)
            return image.Kind == pkMetafile;
        object.Format.HorzScale = 100;
        object.Format.VertScale = 100;
        object.Format.Width =
            std::min(reader.Doc.ScreenPixelsToTwips(size->Width), MaxPictureTwips);
        object.Format.Height =
            std::min(reader.Doc.ScreenPixelsToTwips(size->Height), MaxPictureTwips);
    }
    return true;
}

// Pairs an object word with the link kind it selects.
struct TObjectLinkWord
{
    int32_t Word;
    uint8_t LinkKind;
};

constexpr std::array<TObjectLinkWord, 5> ObjectLinkWords = { {
    { rwObjemb, TDocOLEObject::lkEmbedded },
    { rwObjlink, TDocOLEObject::lkLink },
    { rwObjautlink, TDocOLEObject::lkAutomaticLink },
    { rwObjhtml, TDocOLEObject::lkHtml },
    { rwObjocx, TDocOLEObject::lkControl },
} };

// Width and height are clamped to 0 to MaxPictureTwips. A link word sets LinkKind, the last one
// read winning, and other words are ignored.
void ReadObjectWord(TDocOLEObject& object, const TRtfItem& item)
{
    if (item.Word == rwObjw) {
        object.Format.Width = std::clamp(item.Parameter, 0, MaxPictureTwips);
        return;
    }
    if (item.Word == rwObjh) {
        object.Format.Height = std::clamp(item.Parameter, 0, MaxPictureTwips);
        return;
    }
    for (const TObjectLinkWord& entry : ObjectLinkWords) {
        if (entry.Word == item.Word) {
            object.LinkKind = entry.LinkKind;
            return;
        }
    }
}

// Class and object names are short identifiers; a damaged file cannot make them long.
constexpr size_t MaxObjectNameLength = 255;

void ReadObjectText(TRtfReader& reader, std::string& text)
{
    // The whole group is consumed first, then the text is cut to its first 255 bytes.
    reader.ReadRtfDestinationText(text);
    if (text.size() > MaxObjectNameLength)
        text.resize(MaxObjectNameLength);
}

} // namespace

void ReadRtfPicture(TRtfReader& reader)
{
    TPictureRead picture;
    // The group is read to its end even when the picture is dropped, so the reader always resumes
    // after its closing brace.
    ReadPictureGroup(reader, picture);
    if (reader.CurrentObject != nullptr) {
        // The presentation picture of the object being read.
        StorePicture(reader, picture, *reader.CurrentObject);
        return;
    }
    // The list table reads with its text skipped; its picture bullets are no text.
    if (reader.SkipText && !reader.InListPicture)
        return;
    // Should StorePicture fail, the unique_ptr frees the picture when the function returns.
    auto owned = std::make_unique<TDocPicture>(&reader.Doc);
    if (!StorePicture(reader, picture, *owned))
        return;
    TDocObject* added = reader.Doc.AddObject(std::move(owned));
    // Picture bullets are collected for the list table instead of being marked in the text.
    if (reader.InListPicture)
        reader.ListPictures.push_back(added);
    else
        AppendRtfMark(reader, tkPicture, added->Id, ccPicture);
}

void ReadRtfObjectResult(TRtfReader& reader)
{
    // Only the destinations count: the result's picture, also inside "shppict".
    for (;;) {
        const TRtfItem item = NextRtfItem(reader);
        if (item.Kind == TRtfItemKind::End)
            return;
        if (item.Kind != TRtfItemKind::Group)
            continue;
        // Groups past the reader's depth limit are skipped rather than read.
        if (reader.GroupDepthExceeded())
            SkipRestOfRtfGroup(reader);
        else if (item.HasWord && item.Word == rwPict)
            ReadRtfPicture(reader);
        else if (item.HasWord && item.Word == rwShppict)
            ReadRtfObjectResult(reader);
        else
            SkipRestOfRtfGroup(reader);
    }
}

void ReadRtfObject(TRtfReader& reader)
{
    if (reader.CurrentObject != nullptr) {
        // The return leaves CurrentObject pointing at the outer object.
        SkipRestOfRtfGroup(reader); // objects do not nest
        return;
    }
    // The object stays owned here until AddObject takes it.
    auto object = std::make_unique<TDocOLEObject>(&reader.Doc);
    {
        // The reader lets go of the object before the object goes, also when the read fails.
        reader.CurrentObject = object.get();
        TScopeGuard release([&reader] { reader.CurrentObject = nullptr; });
        for (;;) {
            const TRtfItem item = NextRtfItem(reader);
            if (item.Kind == TRtfItemKind::End)
                break;
            // A word sets a size or link kind, then the next check sends it on, as it is no group.
            if (item.Kind == TRtfItemKind::Word)
                ReadObjectWord(*object, item);
            if (item.Kind != TRtfItemKind::Group)
                continue;
            if (item.HasWord && item.Word == rwObjdata)
                reader.ReadRtfHexData(object->NativeData);
            else if (item.HasWord && item.Word == rwObjclass)
                ReadObjectText(reader, object->ClassName);
            else if (item.HasWord && item.Word == rwObjname)
                ReadObjectText(reader, object->ObjectName);
            else if (item.HasWord && item.Word == rwResult)
                ReadRtfObjectResult(reader);
            else
                SkipRestOfRtfGroup(reader);
        }
    }
    // An object without native data is dropped, as is any object read while text is skipped, and
    // its presentation picture goes with it.
    if (object->NativeData.empty() || reader.SkipText)
        return;
    // AddObject takes ownership, and the mark in the text refers to the object by its Id.
    TDocObject* added = reader.Doc.AddObject(std::move(object));
    AppendRtfMark(reader, tkOleObject, added->Id, ccOleObject);
}
