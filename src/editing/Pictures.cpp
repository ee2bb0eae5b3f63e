/*
 * Loads picture files into document objects and changes pictures already placed. LoadPictureFile
 * reads the file's first bytes and settles a format from the caller, the signature or the
 * extension. It then calls DecodePicture, which either takes a PNG's size straight from its header
 * or decodes through DecodePictureAs, falling back to every other format in turn. Decoding
 * attaches a metafile, JPEG or PNG object and its data to the picture's TDocObjectImage and sets
 * the picture's size in twips. The remaining methods fit a picture to the room at the caret and
 * record format or color-depth changes as sub-operations, each redone as it is added.
 */
#include "model/Pictures.h"

#include "editing/ObjectSubOperations.h"
#include "editing/OperationRequests.h"
#include "foundation/ByteOrder.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/MulDiv.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Stream.h"
#include "imaging/BmpFile.h"
#include "imaging/ColorReduction.h"
#include "imaging/GifImage.h"
#include "imaging/JpegImage.h"
#include "imaging/Metafile.h"
#include "imaging/PcdImage.h"
#include "imaging/PcxImage.h"
#include "imaging/PngImage.h"
#include "imaging/TargaImage.h"
#include "imaging/TiffImage.h"
#include "layout/Box.h"
#include "layout/Line.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/DocumentHost.h"
#include "model/EditingHelpers.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/Section.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr uint8_t PngSignature[8] = { 137, 80, 78, 71, 13, 10, 26, 10 };
// Pictures whose header claims more pixels a side are decoded, not taken on trust.
constexpr uint32_t MaxTrustedPngSide = 1u << 16;

bool HasPngSignature(const TPictureSource& source)
{
    return source.HeaderLength >= 8 && std::memcmp(source.Header.data(), PngSignature, 8) == 0;
}

// The format a file's first bytes show; -1 when they show none.
int32_t FormatBySignature(const TPictureSource& source)
{
    // Reads bytes up to offset 9 without checking HeaderLength; LoadPictureFile calls it only when
    // the whole header buffer was filled.
    const uint8_t* h = source.Header.data();
    if (HasPngSignature(source))
        return pfPng;
    if (std::memcmp(h, "GIF", 3) == 0)
        return pfGif;
    // Either marker at offset 6 counts as JPEG.
    if (std::memcmp(h + 6, "JFIF", 4) == 0 || std::memcmp(h + 6, "Exif", 4) == 0)
        return pfJpeg;
    return -1;
}

// HeaderLength is what the read actually got: a file shorter than the buffer gives a short header,
// and one that cannot be opened gives zero.
void ReadHeader(TPictureSource& source)
{
    std::ifstream file(source.Path, std::ios::binary);
    file.read(reinterpret_cast<char*>(source.Header.data()),
              static_cast<std::streamsize>(source.Header.size()));
    source.HeaderLength = static_cast<int32_t>(file.gcount());
}

// A raster picture of any other format, decoded into a bitmap.
bool DecodeRaster(int32_t format, TStream& stream, TBitmap& bitmap)
{
    // GIF is the only case here rejected by a size check, when its width is not positive. Formats
    // that DecodeAs handles itself, and unknown ones, give false.
    switch (format) {
    case pfBmp:
        LoadBmpFromStream(stream, bitmap);
        return true;
    case pfGif: {
        TGIFImage gif;
        gif.LoadFromStream(stream);
        if (gif.Width() <= 0)
            return false;
        gif.AssignTo(bitmap);
        return true;
    }
    case pfTiff: {
        TTiffImage tiff;
        tiff.LoadFromStream(stream);
        bitmap = tiff;
        return true;
    }
    case pfPcd: {
        TPCDImage pcd;
        pcd.LoadFromStream(stream);
        bitmap = pcd;
        return true;
    }
    case pfPcx: {
        TPCXImage pcx;
        pcx.LoadFromStream(stream);
        bitmap = pcx;
        return true;
    }
    case pfTga: {
        TTargaImage targa;
        targa.LoadFromStream(stream);
        bitmap = targa;
        return true;
    }
    default:
        return false;
    }
}

// The decoded bitmap becomes the picture's PNG, packed to its smallest palette, and its
// file.
bool TakeAsPng(TDocObjectImage& image, const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return false;
    auto png = std::make_unique<TPNGImage>();
    // The pixels go into the PNG's bitmap base before its colors are packed.
    static_cast<TBitmap&>(*png) = bitmap;
    PackBitmapColors(*png);
    TMemoryStream stream;
    png->SaveToStream(stream);
    const std::span<const uint8_t> bytes = stream.Bytes();
    image.Kind = pkPng;
    image.Png = std::move(png);
    // The encoded bytes are passed with an empty path, unlike DecodeAs's metafile, JPEG and PNG
    // cases, which pass the source file's path.
    return image.SetData({}, bytes.data(), static_cast<int32_t>(bytes.size()));
}

bool DecodeAs(TDocPicture& picture, int32_t format, const TPictureSource& source)
{
    TDoc& doc = *source.Doc;
    TDocObjectImage& image = *picture.Image;
    TFileStream stream(source.Path, TFileStream::TMode::Read);
    switch (format) {
    case pfEmf:
    case pfWmf: {
        auto metafile = std::make_unique<TMetafile>();
        metafile->LoadFromStream(stream);
        if (metafile->Empty())
            return false;
        // Only a metafile gets its size here; PNG and JPEG sizes are set afterwards by
        // DecodePictureAs from their bitmaps.
        picture.Format.Width = doc.LayoutPixelsToTwips(metafile->Width());
        picture.Format.Height = doc.LayoutPixelsToTwips(metafile->Height());
        image.Kind = pkMetafile;
        image.Metafile = std::move(metafile);
        return image.SetData(source.Path);
    }
    case pfJpeg: {
        auto jpeg = std::make_unique<TJPEGImage>();
        jpeg->LoadFromStream(stream);
        if (jpeg->Width() <= 0)
            return false;
        image.Kind = pkJpeg;
        image.Jpeg = std::move(jpeg);
        return image.SetData(source.Path);
    }
    case pfPng: {
        auto png = std::make_unique<TPNGImage>();
        png->LoadFromStream(stream);
        if (png->Empty())
            return false;
        image.Kind = pkPng;
        image.Png = std::move(png);
        return image.SetData(source.Path);
    }
    default: {
        TBitmap bitmap;
        // Any other raster format goes through a temporary bitmap and is stored as PNG.
        return DecodeRaster(format, stream, bitmap) && TakeAsPng(image, bitmap);
    }
    }
}

// Drops whatever a failed decode left attached, so the image holds no half-made picture.
void ReleaseDecoded(TDocObjectImage& image)
{
    image.Metafile.reset();
    image.Png.reset();
    image.Jpeg.reset();
}

} // namespace

bool DecodePictureAs(TDocPicture& picture, int32_t formatIndex, const TPictureSource& source)
{
    if (formatIndex < 0 || formatIndex > pfLastFormat || !source.Doc)
        return false;
    TDocObjectImage& image = *picture.Image;
    bool decoded = false;
    try {
        decoded = DecodeAs(picture, formatIndex, source);
    } catch (...) {
        // Bad data, a file that cannot be read, or too little memory.
        decoded = false;
    }
    if (!decoded) {
        ReleaseDecoded(image);
        return false;
    }
    const TDoc& doc = *source.Doc;
    // A PNG, including one converted from another raster, is read through its TBitmap base, and a
    // JPEG through its bitmap. A metafile keeps the size DecodeAs gave it.
    const TBitmap* bitmap = image.Png    ? static_cast<const TBitmap*>(image.Png.get())
                            : image.Jpeg ? &image.Jpeg->Bitmap()
                                         : nullptr;
    if (bitmap) {
        picture.Format.Width = doc.LayoutPixelsToTwips(bitmap->Width());
        picture.Format.Height = doc.LayoutPixelsToTwips(bitmap->Height());
    }
    // In fast mode the decoded JPEG is dropped once its size is known; the data set from its path
    // stays.
    if (source.Flags & plFast)
        image.Jpeg.reset();
    return true;
}

uint8_t PictureTypeOfFile(const std::string& fileName)
{
    // A dot before the last slash belongs to a folder name, so a path like a/b.c/file has no
    // extension and gives 255.
    const size_t dot = fileName.rfind('.');
    const size_t slash = fileName.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return 255;
    std::string extension = fileName.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Matching ignores case because the extension was lowered; three- and four-letter spellings
    // map to one type.
    static const struct
    {
        const char* Extension;
        uint8_t Type;
    } types[] = { { "bmp", 0 },  { "emf", 1 }, { "wmf", 2 }, { "jpg", 3 },
                  { "jpeg", 3 }, { "gif", 4 }, { "png", 5 }, { "tif", 6 },
                  { "tiff", 6 }, { "pcd", 7 }, { "pcx", 8 }, { "tga", 9 } };
    for (const auto& type : types) {
        if (extension == type.Extension)
            return type.Type;
    }
    return 255;
}

bool DecodePicture(TDocPicture& picture, int32_t formatIndex, const TPictureSource& source)
{
    if (!source.Doc)
        return false;
    // A PNG is stored as it is; its header gives the size without decoding.
    const uint8_t* h = source.Header.data();
    // The IHDR chunk holds width and height as big-endian words at offsets 16 and 20. For example,
    // the bytes 00 00 03 20 read as 800 pixels.
    if ((source.Flags & plFast) && HasPngSignature(source) && source.HeaderLength >= 24 &&
        std::memcmp(h + 12, "IHDR", 4) == 0) {
        const uint32_t width = GetBE32(h + 16);
        const uint32_t height = GetBE32(h + 20);
        // Zero or oversized sides fall through to a full decode.
        if (width > 0 && height > 0 && width <= MaxTrustedPngSide && height <= MaxTrustedPngSide) {
            TDocObjectImage& image = *picture.Image;
            image.Kind = pkPng;
            // Only the file's data is attached; no decoded PNG object is made, so LoadPictureFile
            // does not mark it loaded.
            if (!image.SetData(source.Path))
                return false;
            picture.Format.Width = source.Doc->LayoutPixelsToTwips(static_cast<int32_t>(width));
            picture.Format.Height = source.Doc->LayoutPixelsToTwips(static_cast<int32_t>(height));
            return true;
        }
    }
    // The chosen format is tried first, then every other one in index order, and the first that
    // decodes wins. A format outside 0..pfLastFormat fails DecodePictureAs's range check, leaving
    // only the loop.
    if (DecodePictureAs(picture, formatIndex, source))
        return true;
    for (int32_t format = 0; format <= pfLastFormat; ++format) {
        if (format != formatIndex && DecodePictureAs(picture, format, source))
            return true;
    }
    return false;
}

TDocPicture* TDoc::LoadPictureFile(const std::string& path, int32_t formatIndex, int32_t flags)
{
    TPictureSource source;
    source.Path = path;
    source.Doc = this;
    source.Flags = flags;
    FixPortableDriveLetter(source.Path);
    // Errors are shown unless plQuiet is set. The message names the path as the caller gave it,
    // before the drive-letter fix.
    const auto report = [&](const char* pattern) {
        if (!(flags & plQuiet))
            ShowError(FormatMessageText(pattern, { path }));
    };
    std::error_code error;
    // A missing path, a folder or a file-system error all end here without throwing, since the
    // error_code overload is used.
    if (!std::filesystem::is_regular_file(source.Path, error)) {
        report("Cannot open file \"%s\".");
        return nullptr;
    }
    auto picture = std::make_unique<TDocPicture>(this);
    ReadHeader(source);
    int32_t format = formatIndex;
    // Either unknown value asks for detection, in which the signature wins over the extension.
    if (format == pfUnknown || format == pfUnknownToo) {
        format = -1;
        if (source.HeaderLength >= static_cast<int32_t>(source.Header.size()))
            format = FormatBySignature(source);
        if (format < 0)
            format = PictureTypeOfFile(source.Path);
    }
    bool decoded = false;
    try {
        decoded = DecodePicture(*picture, format, source);
    } catch (...) {
        decoded = false;
    }
    if (!decoded) {
        report("Error opening picture \"%s\".");
        return nullptr;
    }
    TDocObjectImage& image = *picture->Image;
    // Marked loaded only when a decoded object is attached.
    if (image.Metafile || image.Png || image.Jpeg)
        image.MarkLoaded();
    return static_cast<TDocPicture*>(AddObject(std::move(picture)));
}

void TDoc::GetRoomAtCaret(int32_t& width, int32_t& height)
{
    const TPageParams page = GetPageParams();
    // The room is the page less its margins.
    height = page[TPageParams::ppHeight] - page[TPageParams::ppTopMargin] -
             page[TPageParams::ppBottomMargin];
    width = page[TPageParams::ppWidth] - page[TPageParams::ppLeftMargin] -
            page[TPageParams::ppRightMargin];
    const TPar* par =
        Caret.Paragraph >= 0 && Caret.Paragraph < ParCount() ? Par(Caret.Paragraph) : nullptr;
    // In a table the picture has the cell's room; a cell not laid out yet has the page's.
    if (par && par->IsTableParagraph() && !par->Lines.empty() && par->Lines.front()->Box) {
        // Only the width narrows to the cell's inner width; the height stays the page's.
        const TBox& box = *par->Lines.front()->Box;
        width = box.Width() - box.Insets.Left - box.Insets.Right;
    }
}

void FitPictureToRoom(TDoc&, TDocObject& picture, int32_t roomWidth, int32_t roomHeight)
{
    // The percent of the natural size that fits the room, never above 100; a size of zero or less
    // counts as fitting.
    const auto fit = [](int32_t room, int32_t size) {
        return size > 0 ? std::min(100, MulDiv(room, 100, size)) : 100;
    };
    // Even a room too small for anything leaves a picture that can be seen and selected.
    const int32_t scale = std::clamp(
        std::min(fit(roomWidth, picture.Format.Width), fit(roomHeight, picture.Format.Height)), 1,
        100);
    // One scale for both axes keeps the aspect ratio. For example, a room of 9000 by 13000 for a
    // picture of 12000 by 6000 gives 75 and 100, so both scales become 75.
    picture.Format.HorzScale = scale;
    picture.Format.VertScale = scale;
}

void TDoc::FormatObjects(const std::vector<TDocObjFormatParams>& newFormats,
                         std::vector<TDocObject*>* objects)
{
    std::vector<TDocObject*> selected;
    // Without a list, the selected pictures and horizontal rules are collected.
    if (!objects) {
        TPooledFragment set(NewFragment());
        CollectSelectionObjects(selected, *set, coPictures | coHorzRules);
        objects = &selected;
    }
    // Objects and formats pair by index; extras on either side are ignored.
    const size_t count = std::min(objects->size(), newFormats.size());
    for (size_t i = 0; i < count; ++i) {
        TDocObject* object = (*objects)[i];
        // Null entries and unchanged formats record no step.
        if (!object || object->Format == newFormats[i])
            continue;
        auto step = std::make_unique<TFormatObjOperation>(*this, *object, object->ParagraphIndex,
                                                          newFormats[i]);
        // Each step is applied before it is recorded, so later iterations see the document already
        // changed.
        step->Redo();
        AddSubOperation(std::move(step));
    }
    KeepCaretAndSelection(*this);
}

void TDoc::ProcessImages(uint8_t colorDepth)
{
    // Depth is capped at 7, so colors, which is 2 << depth, stays within 2..256; a depth of 3
    // gives 16.
    const int32_t depth = std::min<int32_t>(colorDepth, 7);
    const int32_t colors = 2 << depth;
    std::vector<TDocObject*> objects;
    TPooledFragment set(NewFragment());
    CollectSelectionObjects(objects, *set, coPictures);
    TMainFormServices* mainForm = GetMainForm();
    const int32_t count = static_cast<int32_t>(objects.size());
    for (int32_t i = 0; i < count; ++i) {
        TDocObject& object = *objects[static_cast<size_t>(i)];
        // Pictures that already fit in that many colors keep their image.
        if (object.Image->CountColors() <= colors)
            continue;
        // The image is loaded so that its bitmap can be made.
        object.Image->SetUnloaded(false);
        TBitmap bitmap;
        if (!object.Image->MakeBitmap(bitmap))
            continue;
        if (mainForm) {
            const std::string text = count == 1 ? std::string("Processing image ...")
                                                : "Processing image " + std::to_string(i + 1) +
                                                      " of " + std::to_string(count) + " ...";
            // Progress runs over the bitmap's rows.
            mainForm->BeginProgress(bitmap.Height(), text);
        }
        auto image = std::make_unique<TDocObjectImage>(&object);
        try {
            // The reduced bitmap is encoded as a PNG into a new image; on failure or an exception,
            // the picture keeps its old image.
            if (!TakeAsPng(*image, ReduceBitmapColors(bitmap, depth)))
                continue;
        } catch (...) {
            continue; // too little memory: the picture stays as it was
        }
        image->MarkLoaded();
        image->ColorCount = colors;
        // The step hands the new image to the object and is applied at once.
        auto step = std::make_unique<TChangeObjImageOperation>(*this, object, object.ParagraphIndex,
                                                               std::move(image));
        step->Redo();
        AddSubOperation(std::move(step));
        // Past the host's memory budget, the object's image is marked unloaded again.
        if (GetDocumentHost().MemoryBudgetExceeded())
            object.Image->SetUnloaded(true);
    }
    if (mainForm)
        mainForm->EndProgress();
    KeepCaretAndSelection(*this);
}
