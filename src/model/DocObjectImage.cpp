/*
 * Keeps an embedded object's picture bytes and decoded picture, and paints it. The bytes live in a
 * temporary file the holder owns, a file it was merely given, or a range of a shared store file
 * that many holders append to; ReadFileBytes reads whichever is set. SetUnloaded(false) decodes
 * them through Load into a metafile, PNG or JPEG and adds their size to the host's PictureMemory,
 * while SetUnloaded(true) frees them and takes the size off again. Paint decodes on demand,
 * perhaps reduced to the drawn size, and draws directly or through a resampled cache. It then lets
 * the host free memory, unloading this picture when the host answers false.
 */
#include "model/DocObjectImage.h"

#include "foundation/Abort.h"
#include "foundation/Options.h"
#include "foundation/Stream.h"
#include "foundation/TempFiles.h"
#include "imaging/ColorReduction.h"
#include "imaging/JpegImage.h"
#include "imaging/Metafile.h"
#include "imaging/MetafilePlayer.h"
#include "imaging/PictureSize.h"
#include "imaging/PngImage.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocumentHost.h"
#include "model/EngineUtils.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pictures read from a document's files are never larger than this.
constexpr int64_t MaxPictureFileBytes = int64_t(1) << 30;
// Scaled pictures painted more often than this at one size are drawn from a cache.
constexpr int32_t PaintsBeforeCache = 8;
// Smaller areas are cheap to stretch; larger caches cost too much memory.
constexpr int64_t MinCacheArea = 16384;
constexpr int64_t MaxCacheArea = 3145728;
// A picture among dimmed text is lightened as far as the text.
constexpr int32_t DimmedPictureAmount = 7;
// The side of a selection handle, pixels.
constexpr int32_t SelectionHandleSize = 7;
// In half-points, so the placeholder label is 8 points before zoom.
constexpr int32_t PlaceholderFontHalfPoints = 16;

// Fails when the source cannot be opened. The target's fail flag after close covers creating,
// filling and closing it, and the source's bad flag covers a read error.
bool CopyFile(const std::string& from, const std::string& to)
{
    std::ifstream source(from, std::ios::binary);
    if (!source)
        return false;
    std::ofstream target(to, std::ios::binary | std::ios::trunc);
    target << source.rdbuf();
    target.close();
    return !target.fail() && !source.bad();
}

// A null buffer with length 0 just creates or truncates the file to zero bytes, which NewStore
// relies on.
bool WriteFile(const std::string& path, const uint8_t* bytes, int32_t length)
{
    std::ofstream target(path, std::ios::binary | std::ios::trunc);
    if (length > 0)
        target.write(reinterpret_cast<const char*>(bytes), length);
    target.close();
    return !target.fail();
}

// Bytes of one store file before a new one is begun.
constexpr int64_t MaxStoreBytes = int64_t(256) << 20;

int32_t PaletteSlotColor(int32_t slot)
{
    return GetColorManager().ActivePalette().Color(slot);
}

} // namespace

// Averages the source pixels that each target pixel covers into a 24-bit target, written blue,
// green, red. Shrinking 10 columns to 4, target column 1 takes x0 = 1*10/4 = 2 and x1 = 2*10/4 =
// 5, so source columns 2 to 4. Enlarging 2 columns to 4, x1 is raised to x0 + 1, so every target
// pixel gets at least one source pixel.
void ResampleInto(const TBitmap& source, TBitmap& target)
{
    const int32_t sw = source.Width();
    const int32_t sh = source.Height();
    const int32_t tw = target.Width();
    const int32_t th = target.Height();
    for (int32_t y = 0; y < th; ++y) {
        const int32_t y0 = static_cast<int32_t>(int64_t { y } * sh / th);
        const int32_t y1 = std::max(y0 + 1, static_cast<int32_t>(int64_t { y + 1 } * sh / th));
        uint8_t* row = target.ScanLine(y);
        for (int32_t x = 0; x < tw; ++x) {
            const int32_t x0 = static_cast<int32_t>(int64_t { x } * sw / tw);
            const int32_t x1 = std::max(x0 + 1, static_cast<int32_t>(int64_t { x + 1 } * sw / tw));
            uint64_t r = 0, g = 0, b = 0, n = 0;
            for (int32_t sy = y0; sy < y1 && sy < sh; ++sy) {
                for (int32_t sx = x0; sx < x1 && sx < sw; ++sx) {
                    const uint32_t c = source.Pixel(sx, sy);
                    r += c >> 16 & 0xFF;
                    g += c >> 8 & 0xFF;
                    b += c & 0xFF;
                    ++n;
                }
            }
            // Guards the division when the ranges held no source pixel.
            n = std::max<uint64_t>(n, 1);
            row[3 * x] = static_cast<uint8_t>(b / n);
            row[3 * x + 1] = static_cast<uint8_t>(g / n);
            row[3 * x + 2] = static_cast<uint8_t>(r / n);
        }
    }
}

// Pictures' bytes, one after another, in a temporary file that goes with the last holder
// reading from it. Making and deleting a file for each of a document's thousands of
// pictures cost more than everything else its opening does.
class TPictureStore
{
public:
    explicit TPictureStore(std::string path) : Path(std::move(path)) {}
    TPictureStore(const TPictureStore&) = delete;
    TPictureStore& operator=(const TPictureStore&) = delete;
    // Runs when the last holder's shared pointer lets go; CurrentStore's weak pointer does not
    // keep the store alive.
    ~TPictureStore() { std::remove(Path.c_str()); }

    const std::string Path;
    // Bytes appended so far, and so the offset where the next picture goes.
    int64_t Size { 0 };
};

namespace {

// The store new bytes go to while it lives and has room.
std::weak_ptr<TPictureStore> CurrentStore;

// Creates an empty file first so that writing at offset 0 finds a file. Any failure removes the
// file and returns nullptr without changing CurrentStore.
std::shared_ptr<TPictureStore> NewStore()
{
    std::string path;
    try {
        path = MakeTempFileNameForType(tfTemporary);
    } catch (...) {
        return nullptr;
    }
    if (path.empty() || !WriteFile(path, nullptr, 0)) {
        if (!path.empty())
            std::remove(path.c_str());
        return nullptr;
    }
    auto store = std::make_shared<TPictureStore>(path);
    CurrentStore = store;
    return store;
}

} // namespace

TDocObjectImage::TDocObjectImage(TDocObject* owner) : Owner(owner) {}

TDocObjectImage::~TDocObjectImage()
{
    // Returns the counted memory to the host before the holder goes.
    SetUnloaded(true);
    TDocumentHost& host = GetDocumentHost();
    // The owner may be gone already (a holder kept for undo outlives its object), so it
    // is only compared, never followed.
    if (host.LastPaintedObject == Owner)
        host.LastPaintedObject = nullptr;
    // Only an owned file is deleted. A store range is released with m_store, and the store file
    // goes with its last holder.
    if (m_ownsFile && !FilePath.empty())
        std::remove(FilePath.c_str());
}

bool TDocObjectImage::SetData(const std::string& sourcePath, const uint8_t* bytes, int32_t length)
{
    const std::string oldPath = FilePath;
    const bool ownedOld = m_ownsFile;
    // Dropping the store first makes the file the source that ReadFileBytes reads.
    m_store.reset();
    if (GetDocumentHost().Has(TDocumentHost::ddKeepPictureFile) && !sourcePath.empty()) {
        // The given file is used in place. A holder owning "a" that is given "a" again keeps
        // owning it and deletes nothing; given "b", it refers to "b", owns nothing and deletes
        // "a".
        FilePath = sourcePath;
        // Only a file the holder made is deleted with it, never one it was merely given.
        m_ownsFile = ownedOld && sourcePath == oldPath;
    } else {
        FilePath.clear();
        m_ownsFile = false;
        std::string path;
        try {
            path = MakeTempFileNameForType(tfTemporary);
        } catch (...) {
            path.clear();
        }
        // Otherwise the bytes, or a copy of the source file, go into a new temporary file the
        // holder owns. A file that failed to be written is removed.
        const bool written = !path.empty() && (sourcePath.empty() ? WriteFile(path, bytes, length)
                                                                  : CopyFile(sourcePath, path));
        if (written) {
            FilePath = path;
            m_ownsFile = true;
        } else if (!path.empty()) {
            std::remove(path.c_str());
        }
    }
    if (ownedOld && !oldPath.empty() && oldPath != FilePath)
        std::remove(oldPath.c_str());
    // True only when a file is set and readable; without one the holder has nothing to load.
    return !FilePath.empty() && ::access(FilePath.c_str(), R_OK) == 0;
}

bool TDocObjectImage::SetStoredData(const uint8_t* bytes, int32_t length)
{
    // Null or empty data is refused before any store is touched.
    if (!bytes || length <= 0)
        return false;
    std::shared_ptr<TPictureStore> store = CurrentStore.lock();
    // With 200 MiB already in the current store, a 100 MiB picture goes to a new store, since 300
    // MiB is over MaxStoreBytes.
    if (!store || store->Size + length > MaxStoreBytes)
        store = NewStore();
    // A store whose file went (the temporary folder was emptied) gives way to a new one.
    const std::span<const uint8_t> data(bytes, static_cast<size_t>(length));
    if (store && !WriteFileRange(store->Path, store->Size, data)) {
        store = NewStore();
        if (store && !WriteFileRange(store->Path, 0, data))
            store.reset();
    }
    if (!store)
        return false;
    // The holder's own file is deleted only once the bytes are in the store.
    if (!FilePath.empty() && m_ownsFile)
        std::remove(FilePath.c_str());
    FilePath.clear();
    m_ownsFile = false;
    // The picture takes the range [Size, Size + length): with Size 100 and length 50 it gets
    // offset 100, and the store grows to 150.
    m_storeOffset = store->Size;
    m_storeLength = length;
    store->Size += length;
    m_store = std::move(store);
    return true;
}

// Refers to the same byte range and keeps the store file alive through the shared pointer. A
// source without store data, or the holder itself, changes nothing.
void TDocObjectImage::ShareStoredData(const TDocObjectImage& other)
{
    if (!other.m_store || &other == this)
        return;
    if (m_ownsFile && !FilePath.empty())
        std::remove(FilePath.c_str());
    FilePath.clear();
    m_ownsFile = false;
    m_store = other.m_store;
    m_storeOffset = other.m_storeOffset;
    m_storeLength = other.m_storeLength;
}

// Metafiles are exported as their PNG rendering, other pictures as their stored bytes.
std::vector<uint8_t> TDocObjectImage::ExportBytes()
{
    if (Kind != pkMetafile)
        return ReadFileBytes();
    CachePng();
    // Taken before unloading, which drops the rendering too.
    std::vector<uint8_t> bytes = PngBytes;
    // The picture loaded for the rendering is dropped again only when it takes the host over its
    // budget.
    if (GetDocumentHost().MemoryBudgetExceeded())
        SetUnloaded(true);
    return bytes;
}

std::vector<uint8_t> TDocObjectImage::ReadFileBytes() const
{
    // A store range takes precedence over FilePath, which SetStoredData and ShareStoredData clear
    // anyway.
    if (m_store)
        return ReadFileRange(m_store->Path, m_storeOffset, m_storeLength);
    if (FilePath.empty())
        return {};
    struct stat info
    {};
    // A missing, empty or over-1 GiB file reads as no bytes, and Load then fails.
    if (::stat(FilePath.c_str(), &info) != 0 || info.st_size <= 0 ||
        info.st_size > MaxPictureFileBytes)
        return {};
    return ReadFileRange(FilePath, 0, info.st_size);
}

bool TDocObjectImage::Load()
{
    const std::vector<uint8_t> bytes = ReadFileBytes();
    if (bytes.empty())
        return false;
    // A picture larger than one picture may be decoded at is decoded at a reduced size;
    // when even that fails its placeholder is drawn instead of nothing.
    const std::optional<TPictureSize> size = ReadPictureSize(bytes);
    // Metafiles are never marked too large. The flag makes PaintPicture draw the placeholder when
    // decoding fails.
    m_tooLarge = Kind != pkMetafile && size && size->Pixels() > MaxDecodedPicturePixels;
    // Drawing decodes the picture reduced by the largest whole factor that keeps it at
    // least as large as it is drawn.
    int64_t maxPixels = MaxDecodedPicturePixels;
    m_heldReduced = false;
    if (size && m_drawSize.Width > 0 && m_drawSize.Height > 0) {
        // A 4000 x 3000 picture drawn at 900 x 700 gives min(4, 4) = 4, so decoding is capped at
        // 1000 x 750 pixels. For a JPEG a factor of 3 becomes 2. Only PaintPicture sets
        // m_drawSize, so every other load decodes in full.
        int32_t factor =
            std::max(1, std::min(size->Width / m_drawSize.Width, size->Height / m_drawSize.Height));
        // JPEG reduces by a half, a quarter or an eighth only.
        if (Kind == pkJpeg)
            factor = factor >= 8 ? 8 : factor >= 4 ? 4 : factor >= 2 ? 2 : 1;
        if (factor > 1) {
            const int64_t reduced = int64_t { (size->Width + factor - 1) / factor } *
                                    ((size->Height + factor - 1) / factor);
            // The reduction only ever lowers the cap.
            maxPixels = std::min(maxPixels, reduced);
            m_heldReduced = true;
        }
    }
    TMemoryStream stream(bytes);
    try {
        switch (Kind) {
        case pkMetafile: {
            auto metafile = std::make_unique<TMetafile>();
            metafile->LoadFromStream(stream);
            Metafile = std::move(metafile);
            break;
        }
        case pkPng: {
            auto png = std::make_unique<TPNGImage>();
            png->LoadFromStream(stream, maxPixels);
            // An empty PNG counts as a failure and leaves the holder unloaded.
            if (png->Empty())
                return false;
            Png = std::move(png);
            break;
        }
        case pkJpeg: {
            auto jpeg = std::make_unique<TJPEGImage>();
            jpeg->LoadFromStream(stream, maxPixels);
            if (jpeg->Width() <= 0)
                return false;
            Jpeg = std::move(jpeg);
            break;
        }
        default:
            // Any other kind has no decoder here and stays unloaded.
            return false;
        }
    } catch (...) {
        // A damaged file or too little memory: the picture stays unloaded.
        FreePictures();
        return false;
    }
    return true;
}

// Also drops the metafile's PNG rendering with its capacity, and the paint cache, so everything
// decoded from the bytes goes at once.
void TDocObjectImage::FreePictures()
{
    Metafile.reset();
    PngBytes.clear();
    PngBytes.shrink_to_fit();
    Png.reset();
    Jpeg.reset();
    Cache.reset();
}

void TDocObjectImage::SetUnloaded(bool unloaded)
{
    // A picture held at the size it was drawn is decoded again in full for everyone else
    // (writers, the clipboard, counting colours).
    if (!unloaded && !m_unloaded && m_heldReduced && m_drawSize.Width == 0)
        SetUnloaded(true);
    if (unloaded == m_unloaded)
        return;
    TDocumentHost& host = GetDocumentHost();
    if (unloaded) {
        FreePictures();
        m_unloaded = true;
        host.PictureMemory -= m_countedMemory;
        m_countedMemory = 0;
        return;
    }
    // A failed load leaves the holder unloaded, with no memory counted.
    if (!Load())
        return;
    m_unloaded = false;
    CountLoadedMemory();
}

void TDocObjectImage::CountLoadedMemory()
{
    TDocumentHost& host = GetDocumentHost();
    // Taking the previous count off first makes repeated calls count the picture once.
    host.PictureMemory -= m_countedMemory;
    m_countedMemory = 0;
    if (m_unloaded)
        return;
    UpdateMemorySize();
    m_countedMemory = MemorySize;
    host.PictureMemory += m_countedMemory;
}

void TDocObjectImage::UpdateMemorySize()
{
    // Decoded rasters count 3 bytes per pixel and metafiles their own byte size. With nothing
    // loaded, MemorySize keeps its value.
    if (Metafile)
        MemorySize = static_cast<int64_t>(Metafile->Bytes().size());
    else if (Png)
        MemorySize = int64_t { Png->Width() } * Png->Height() * 3;
    else if (Jpeg)
        MemorySize = int64_t { Jpeg->Width() } * Jpeg->Height() * 3;
}

bool TDocObjectImage::MakeBitmap(TBitmap& bitmap) const
{
    try {
        if (Metafile) {
            // A metafile is rendered at the object's layout size, at least 1 x 1, or at its own
            // size when there is no owning object.
            const TObjectPixelSize size =
                Owner ? Owner->GetPixelSize()
                      : TObjectPixelSize { Metafile->Width(), Metafile->Height() };
            MetafileToBitmap(*Metafile, bitmap, std::max(1, size.Width), std::max(1, size.Height));
        } else if (Png) {
            bitmap = *Png;
        } else if (Jpeg) {
            bitmap = Jpeg->Bitmap();
        } else {
            return false;
        }
        if (bitmap.Empty())
            return false;
        // Returns false on an empty result or a failed conversion, so every bitmap given out is
        // 24-bit.
        if (bitmap.PixelFormat() != TPixelFormat::pf24bit)
            return bitmap.ConvertTo(TPixelFormat::pf24bit);
        return true;
    } catch (...) {
        return false;
    }
}

int32_t TDocObjectImage::CountColors()
{
    // 0 means not yet counted, so a picture that could not be rendered is tried again on the next
    // call.
    if (ColorCount != 0)
        return ColorCount;
    SetUnloaded(false);
    TBitmap bitmap;
    if (MakeBitmap(bitmap)) {
        std::vector<uint32_t> colors;
        CollectBitmapColors(bitmap, colors);
        // Capped at 257, so any count above 256 reads as 257.
        ColorCount = static_cast<int32_t>(std::min<size_t>(colors.size(), 257));
    }
    // Loaded only for counting, the picture is dropped again if that pushed memory over budget.
    if (GetDocumentHost().MemoryBudgetExceeded())
        SetUnloaded(true);
    return ColorCount;
}

void TDocObjectImage::CachePng()
{
    // Only metafiles are rendered. The rendering stays in PngBytes until FreePictures clears it.
    if (!PngBytes.empty() || Kind != pkMetafile)
        return;
    SetUnloaded(false);
    TPNGImage png;
    if (!MakeBitmap(png))
        return;
    try {
        TMemoryStream stream;
        png.SaveToStream(stream);
        // On failure PngBytes stays empty, and ExportBytes returns no bytes.
        PngBytes = stream.TakeBytes();
    } catch (...) {
        PngBytes.clear();
    }
}

// --- Painting --------------------------------------------------------------------------

void TDocObjectImage::Paint(const TObjectPaintContext& context)
{
    // Needs a device, an owning object and that object's document; without them nothing is drawn.
    if (!context.Dc || !Owner || !Owner->Owner)
        return;
    TDoc& doc = *Owner->Owner;
    if (Owner->IsHorizontalRule()) {
        PaintRule(context);
    } else {
        // Printing, previews and the preset views always show the pictures.
        const bool shown = !GetOptions().View.Has(TViewOptions::vfPicturePlaceholders) ||
                           doc.Flag(dfDirectOutput) || doc.PrintPreview != 0;
        if (shown)
            PaintPicture(context);
        else
            PaintPlaceholder(context);
    }
    // Selection marks are added whether a rule, picture or placeholder was drawn.
    if (context.Selected)
        PaintSelection(context);
}

void TDocObjectImage::PaintRule(const TObjectPaintContext& context)
{
    const TDoc& doc = *Owner->Owner;
    // The bar stands 50 twips below the top of its room and is 100 twips less high.
    const TPixelRect& rect = context.Rect;
    const int32_t inset = doc.TwipsToPixelsVert(50);
    // At least one pixel high, even in a room less than 100 twips high.
    const int32_t height = std::max(1, rect.Height() - doc.TwipsToPixelsVert(100));
    int32_t color = Owner->Format.GetProp(spFillColor);
    // The fill colour is adapted only against an automatic background; a cell colour leaves it as
    // stored.
    if (context.Background == ColorAuto)
        color = AdaptColorToBackground(color, ColorAuto);
    context.Dc->FillRect({ rect.Left, rect.Top + inset, rect.Right, rect.Top + inset + height },
                         color);
}

bool TDocObjectImage::UseCacheFor(const TObjectPaintContext& context, int32_t width,
                                  int32_t height) const
{
    const TDoc& doc = *Owner->Owner;
    // Direct output always draws from the picture itself.
    if (doc.Flag(dfDirectOutput))
        return false;
    // A dimmed picture always needs the lightened copy, whatever its kind or size.
    if (context.Lightened)
        return true;
    const TBitmap* own = Png    ? static_cast<const TBitmap*>(Png.get())
                         : Jpeg ? &Jpeg->Bitmap()
                                : nullptr;
    // Otherwise only decoded rasters painted at one size more than PaintsBeforeCache times
    // qualify; undimmed metafiles are played directly.
    if (!own || PaintCount <= PaintsBeforeCache)
        return false;
    const int64_t area = int64_t { width } * height;
    if (area < MinCacheArea || area > MaxCacheArea)
        return false;
    const TObjectScale scale = Owner->GetScale();
    // Caching is worth it only when drawing would stretch: a scale or zoom other than 100, or a
    // drawn size that differs from the decoded one.
    return scale.X != 100 || scale.Y != 100 || doc.VertZoom != 100 || doc.HorzZoom != 100 ||
           width != own->Width() || height != own->Height();
}

void TDocObjectImage::RebuildCache(int32_t width, int32_t height, bool grey)
{
    // A cache of the same size and greyness is kept as it is.
    if (Cache && Cache->Width() == width && Cache->Height() == height && CacheGrey == grey)
        return;
    Cache.reset();
    auto cache = std::make_unique<TBitmap>();
    try {
        if (Metafile) {
            MetafileToBitmap(*Metafile, *cache, width, height);
            if (!cache->Empty() && cache->PixelFormat() != TPixelFormat::pf24bit)
                cache->ConvertTo(TPixelFormat::pf24bit);
        } else {
            // Raster pictures are averaged into the cache's size by ResampleInto.
            const TBitmap& source = Png ? static_cast<const TBitmap&>(*Png) : Jpeg->Bitmap();
            if (cache->SetSize(width, height, TPixelFormat::pf24bit))
                ResampleInto(source, *cache);
        }
        if (cache->Empty())
            return;
        // Dimmed pictures are lightened once in the cache rather than on every paint.
        if (grey)
            LightenBitmap(*cache, DimmedPictureAmount);
    } catch (...) {
        return; // drawn directly instead
    }
    Cache = std::move(cache);
    CacheGrey = grey;
}

void TDocObjectImage::PaintPicture(const TObjectPaintContext& context)
{
    // Decoded pixels are held at the size drawn: a picture held smaller than it is drawn
    // now is decoded again, at the new size.
    const TPixelRect& drawn = context.Rect;
    const TBitmap* held = Png    ? static_cast<const TBitmap*>(Png.get())
                          : Jpeg ? &Jpeg->Bitmap()
                                 : nullptr;
    // A picture held at 1000 x 750 and now drawn at 1200 x 900 is unloaded, so the load below
    // decodes it at the larger size.
    if (m_heldReduced && held && (held->Width() < drawn.Width() || held->Height() < drawn.Height()))
        SetUnloaded(true);
    // The draw size exists only for the load on the next line. Clearing it afterwards makes every
    // other load decode at full size.
    m_drawSize = { std::max(0, drawn.Width()), std::max(0, drawn.Height()) };
    SetUnloaded(false);
    m_drawSize = {};
    if (m_unloaded) {
        // An unreadable picture shows nothing, one too large to decode its placeholder.
        if (m_tooLarge)
            PaintPlaceholder(context);
        return;
    }
    TDeviceContext& dc = *context.Dc;
    const TPixelRect& rect = context.Rect;
    const int32_t width = rect.Width();
    const int32_t height = rect.Height();
    // PaintCount counts consecutive paints at one size and restarts at 0 on any change;
    // UseCacheFor weighs it against PaintsBeforeCache.
    if (width == PaintWidth && height == PaintHeight) {
        ++PaintCount;
    } else {
        PaintWidth = width;
        PaintHeight = height;
        PaintCount = 0;
    }
    if (width > 0 && height > 0) {
        if (UseCacheFor(context, width, height))
            RebuildCache(width, height, context.Lightened);
        else
            Cache.reset();
        if (Cache)
            dc.DrawBitmap(rect, *Cache);
        else if (Metafile)
            PlayMetafile(*Metafile, dc, rect);
        else if (Png)
            dc.DrawBitmap(rect, *Png);
        else if (Jpeg)
            dc.DrawBitmap(rect, Jpeg->Bitmap());
    }
    // UseCount is what GetOldestObject ranks loaded pictures by.
    ++UseCount;
    TDocumentHost& host = GetDocumentHost();
    // A false answer from the host unloads this picture right after drawing.
    if (!host.FreeImageMemoryFor(Owner))
        SetUnloaded(true);
    // The destructor compares against this and clears it.
    host.LastPaintedObject = Owner;
}

void TDocObjectImage::PaintPlaceholder(const TObjectPaintContext& context)
{
    TDeviceContext& dc = *context.Dc;
    const TPixelRect& rect = context.Rect;
    // A selected object gets the selection frame instead of this border.
    if (!context.Selected)
        dc.FrameRect(rect, PaletteSlotColor(psPageBorder));
    const std::string_view text = Owner->IsOleObject() ? "OLE Object" : "Picture";
    TLogFont request;
    request.Height = Owner->Owner->FontHeightZoomedPixels(PlaceholderFontHalfPoints);
    request.FaceName = "Arial";
    // The line painter selects its run's font again after an object.
    const auto previousFont = dc.SelectFont(CreateFontIndirect(request));
    const TDeviceContext::TTextExtent extent = dc.GetTextExtent(text);
    // Clipping to the rectangle keeps a label wider than the object inside it. The previous clip
    // and font are restored afterwards.
    const std::optional<TRegion> previousClip = dc.ClipRegion();
    dc.IntersectClipRect(rect);
    // Centred; in a rectangle narrower than the label the text starts left of it, and the clip
    // cuts both ends.
    dc.TextOut(rect.Left + (rect.Width() - extent.Width) / 2,
               rect.Top + (rect.Height() - extent.Height) / 2, text);
    dc.SetClipRegion(previousClip);
    dc.SelectFont(previousFont);
}

void TDocObjectImage::PaintSelection(const TObjectPaintContext& context)
{
    TDoc& doc = *Owner->Owner;
    const TPixelRect& r = context.Rect;
    const auto frame = [&](int32_t t) {
        doc.AddSelectionRect({ r.Left - t, r.Top - t, r.Right + t, r.Top });
        doc.AddSelectionRect({ r.Left - t, r.Bottom, r.Right + t, r.Bottom + t });
        doc.AddSelectionRect({ r.Left - t, r.Top, r.Left, r.Bottom });
        doc.AddSelectionRect({ r.Right, r.Top, r.Right + t, r.Bottom });
    };
    // Scaled objects and rules get a frame only, 2 pixels thick when scaled and 1 for a rule.
    const uint8_t scaled = Owner->Format.Scaled;
    if (scaled || Owner->IsHorizontalRule()) {
        frame(scaled ? 2 : 1);
        return;
    }
    frame(1);
    const int32_t s = SelectionHandleSize;
    // Eight handles sit on the corners and edge midpoints, and the centre is skipped. With s = 7
    // and Left = 100, the left column starts at 100 - 3 - 1 = 96 and runs to 103.
    const int32_t xs[] = { r.Left - s / 2 - 1, (r.Left + r.Right - s) / 2, r.Right - s / 2 };
    const int32_t ys[] = { r.Top - s / 2 - 1, (r.Top + r.Bottom - s) / 2, r.Bottom - s / 2 };
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            if (i == 1 && j == 1)
                continue;
            doc.AddSelectionRect({ xs[i], ys[j], xs[i] + s, ys[j] + s });
        }
    }
}

std::unique_ptr<TPNGImage> LoadPngFromBytes(const uint8_t* bytes, int32_t length)
{
    // Missing or empty bytes abort with EAbort. Decoding errors from LoadFromStream reach the
    // caller as thrown, and the caller owns the result.
    if (!bytes || length <= 0)
        throw EAbort();
    auto png = std::make_unique<TPNGImage>();
    TMemoryStream stream(std::span<const uint8_t>(bytes, static_cast<size_t>(length)));
    png->LoadFromStream(stream);
    return png;
}
