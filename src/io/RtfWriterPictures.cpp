// Picture and OLE object groups of the RTF output.

#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "imaging/Metafile.h"
#include "imaging/MetafilePlayer.h"
#include "io/RtfWriter.h"
#include "io/RtfWriterParts.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/DocumentHost.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int32_t MinRuleHeight = 2;
constexpr int32_t MaxRuleHeight = 31680;
constexpr int32_t DefaultRuleHeight = 30;
// "\wmetafile8": the picture maps anisotropically onto its goal size.
constexpr int32_t AnisotropicMapping = 8;
// The placeable header some WMF files start with; RTF holds the metafile without it.
constexpr uint32_t PlaceableKey = 0x9AC6CDD7u;
constexpr size_t PlaceableHeaderSize = 22;

int32_t PictureHeight(const TDocObject& object)
{
    if (!object.IsHorizontalRule())
        return object.Format.Height;
    const int32_t rule = object.Format.GetProp(spHeightHR);
    return rule >= MinRuleHeight && rule <= MaxRuleHeight ? rule : DefaultRuleHeight;
}

// Twips to hundredths of a millimetre, rounded.
int32_t TwipsToHimetric(int32_t twips)
{
    return static_cast<int32_t>((int64_t(twips) * 2540 + 720) / 1440);
}

void WriteSizeAndScale(TRtfWriter& w, const TDocObject& object)
{
    const TDocObjFormatParams& format = object.Format;
    const int32_t width = format.Width;
    const int32_t height = PictureHeight(object);
    w.Word(rwPicw, TwipsToHimetric(width));
    w.Word(rwPich, TwipsToHimetric(height));
    w.Word(rwPicwgoal, width);
    w.Word(rwPichgoal, height);
    if (format.Scaled != 0) {
        if (format.UniformScale != 0) {
            w.Word(rwPicscalex, format.UniformScale);
            w.Word(rwPicscaley, format.UniformScale);
        }
    } else {
        if (format.HorzScale != 100)
            w.Word(rwPicscalex, format.HorzScale);
        if (format.VertScale != 100)
            w.Word(rwPicscaley, format.VertScale);
    }
    if (format.Scaled != 0)
        w.Word(rwZoomtofitpage);
    w.Literal(" ");
}

void WriteHex(TRtfWriter& w, const std::vector<uint8_t>& bytes, size_t from = 0)
{
    if (bytes.size() > from)
        w.HexDump(bytes.data() + from, bytes.size() - from);
}

bool HasPlaceableHeader(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < PlaceableHeaderSize)
        return false;
    const uint32_t key = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                         uint32_t(bytes[3]) << 24;
    return key == PlaceableKey;
}

// The metafile bits RTF stores: the WMF records without a placeable header.
void WriteWmfBits(TRtfWriter& w, const std::vector<uint8_t>& wmf)
{
    WriteHex(w, wmf, HasPlaceableHeader(wmf) ? PlaceableHeaderSize : 0);
}

// A WMF picture keeps its own records; anything else is drawn into a bitmap that one
// StretchDIBits record of a metafile of our own carries.
void WriteAsMetafile(TRtfWriter& w, TDocObjectImage& image)
{
    if (image.Kind == pkMetafile) {
        std::vector<uint8_t> bytes = image.ReadFileBytes();
        try {
            TMemoryStream stream(bytes);
            TMetafile metafile;
            metafile.LoadFromStream(stream);
            if (!metafile.IsEnhanced()) {
                WriteWmfBits(w, bytes);
                return;
            }
        } catch (const EAbort&) {
            return; // damaged: the group goes without data and is dropped on reading
        }
    }
    image.SetUnloaded(false);
    TBitmap bitmap;
    if (!image.MakeBitmap(bitmap))
        return;
    const TMetafile metafile = BitmapToMetafile(bitmap);
    WriteWmfBits(w, metafile.Bytes());
}

void WritePictureData(TRtfWriter& w, TDocObjectImage& image, bool native)
{
    if (native) {
        WriteHex(w, image.ExportBytes());
        return;
    }
    // Memory goes to our own documents (clipboard, undo), which read the JPEG back
    // from it instead of its metafile stand-in.
    if (image.Kind == pkJpeg && w.Save().IsMemoryTarget()) {
        w.Open();
        w.Literal("\\*");
        w.Word(rwJpegdata);
        w.Literal(" ");
        WriteHex(w, image.ReadFileBytes());
        w.Close();
    }
    WriteAsMetafile(w, image);
}

void WritePictureGroup(TRtfWriter& w, TDocObject& object)
{
    TDocObjectImage& image = *object.Image;
    const bool wasUnloaded = image.Unloaded();
    // A picture too large to decode cannot be drawn into a metafile: it keeps its bytes.
    bool native = w.NativePictures;
    if (!native && image.Kind != pkMetafile && !object.IsHorizontalRule()) {
        image.SetUnloaded(false);
        native = image.TooLargeToDecode();
    }
    w.Open();
    w.Word(rwPict);
    const std::string props = object.Format.GetShapePropsRtf();
    if (!props.empty()) {
        w.Open();
        w.Literal("\\*");
        w.Word(rwPicprop);
        w.Literal(props);
        w.Close();
    }
    if (!native)
        w.Word(rwWmetafile, AnisotropicMapping);
    else
        w.Word(image.Kind == pkJpeg ? rwJpegblip : rwPngblip);
    WriteSizeAndScale(w, object);
    WritePictureData(w, image, native);
    // Saving many pictures must not keep them all in memory.
    if (wasUnloaded && !image.Unloaded() && GetDocumentHost().MemoryBudgetExceeded())
        image.SetUnloaded(true);
    w.Close();
}

TRtfWordId ObjectKindWord(uint8_t linkKind)
{
    switch (linkKind) {
    case TDocOLEObject::lkLink:
        return rwObjlink;
    case TDocOLEObject::lkAutomaticLink:
        return rwObjautlink;
    case TDocOLEObject::lkHtml:
        return rwObjhtml;
    case TDocOLEObject::lkControl:
        return rwObjocx;
    default:
        return rwObjemb;
    }
}

} // namespace

void WriteRtfPicture(TRtfWriter& w, int32_t pictureId)
{
    if (TDocObject* object = w.Doc().ObjectById(pictureId))
        WritePictureGroup(w, *object);
}

void WriteRtfObject(TRtfWriter& w, int32_t objectId)
{
    TDocObject* object = w.Doc().ObjectById(objectId);
    if (object == nullptr)
        return;
    w.Open();
    w.Word(rwObject);
    const auto* ole = object->IsOleObject() ? static_cast<TDocOLEObject*>(object) : nullptr;
    w.Word(ObjectKindWord(ole != nullptr ? ole->LinkKind : uint8_t { TDocOLEObject::lkEmbedded }));
    if (ole != nullptr) {
        w.IgnorableDestination(rwObjclass, ole->ClassName);
        w.IgnorableDestination(rwObjname, ole->ObjectName);
    }
    w.Open();
    w.Literal("\\*");
    w.Word(rwObjdata);
    w.Literal(" ");
    if (ole != nullptr)
        WriteHex(w, ole->NativeData);
    w.Close();
    w.Open();
    w.Word(rwResult);
    WritePictureGroup(w, *object);
    w.Close();
    w.Close();
}
