#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TDocObject;
class TPictureStore;
class TJPEGImage;
class TMetafile;
class TPNGImage;
struct TObjectPaintContext;

// The three kinds of picture a document keeps; every other format becomes a PNG when
// it is inserted.
enum TPictureKind : uint8_t
{
    pkMetafile = 0,
    pkPng = 1,
    pkJpeg = 2,
};

// What the writers need to store a metafile as it came.
struct TMetafileInfo
{
    int32_t MappingMode { 8 }; // anisotropic
    int32_t XExtent { 0 };
    int32_t YExtent { 0 };
    int32_t Reserved { 0 };
};

// The picture of an object. Its data lives in a file of its own (normally a temporary
// file the holder made) and is loaded into memory only while it is needed: loaded
// pictures of all open documents share the document host's memory budget
// (PictureMemoryLimit, in bytes), and painting unloads the least used ones when it is
// exceeded. Painting decodes a PNG or JPEG at the size it is drawn (a whole fraction of
// its own size, at least as large as drawn), so that the budget holds many pictures
// drawn small; anyone else loading it gets it decoded in full.
class TDocObjectImage
{
public:
    explicit TDocObjectImage(TDocObject* owner);
    TDocObjectImage(const TDocObjectImage&) = delete;
    TDocObjectImage& operator=(const TDocObjectImage&) = delete;
    // Unloads the picture, closes the file and deletes it.
    ~TDocObjectImage();

    // Gives the holder its file: the source file itself while the document host keeps
    // picture files in place, else a new temporary copy of the source file, or of the
    // bytes when there is no source. No handle of the file is kept: it is opened for each
    // read. False when the file cannot be made or read.
    bool SetData(const std::string& sourcePath, const uint8_t* bytes = nullptr, int32_t length = 0);
    // Gives the holder the bytes in a temporary file it shares with other pictures (a
    // document's reader makes one file for its many pictures, not one each); FilePath
    // stays empty. False when the bytes cannot be stored.
    bool SetStoredData(const uint8_t* bytes, int32_t length);
    // The holder reads the other's stored bytes from now on (a copy of the picture);
    // nothing for a holder whose bytes are in a file of their own.
    void ShareStoredData(const TDocObjectImage& other);
    // The holder has a file or stored bytes to read its picture from.
    bool HasData() const { return !FilePath.empty() || m_store != nullptr; }
    // Frees the loaded picture (true) or loads it from the file by kind (false), and
    // keeps the document host's total in step. Never throws: a missing or damaged file
    // leaves the holder unloaded.
    void SetUnloaded(bool unloaded);
    bool Unloaded() const { return m_unloaded; }
    // Loading found a PNG or JPEG larger than one picture may be decoded at
    // (MaxDecodedPicturePixels): it is decoded at a reduced size, and drawn as its
    // placeholder when even that fails; writers keep its own bytes.
    bool TooLargeToDecode() const { return m_tooLarge; }
    // Marks a picture that was decoded into the holder as loaded (without counting it:
    // registering the object counts it).
    void MarkLoaded() { m_unloaded = false; }
    // The bytes the loaded picture takes: the metafile's size, else 3 per pixel.
    void UpdateMemorySize();
    // Counts the loaded picture's memory in the document host's total anew (nothing when
    // unloaded); what the holder counted before is taken off first.
    void CountLoadedMemory();
    // Renders a metafile once to PNG bytes (PngBytes) for writers that need a PNG.
    void CachePng();
    // The number of distinct colours, 257 standing for more than 256; 0 when the
    // picture cannot be read.
    int32_t CountColors();
    // Draws the picture into the context's rectangle (or its placeholder), and adds the
    // selection marks of a selected object.
    void Paint(const TObjectPaintContext& context);
    // A 24-bit bitmap of the loaded picture (a metafile rendered at the object's pixel
    // size); false when nothing is loaded.
    bool MakeBitmap(TBitmap& bitmap) const;
    // The holder made its file and deletes it when it goes.
    bool OwnsFile() const { return m_ownsFile; }
    // The holder takes over the file it reads, which was made for it alone (a reader's
    // extracted picture kept in place), and deletes it when it goes.
    void AdoptFile() { m_ownsFile = !FilePath.empty(); }
    // The bytes of the file, or the stored bytes; empty when they cannot be read.
    std::vector<uint8_t> ReadFileBytes() const;
    // The picture as a file of its own: a PNG or JPEG picture's bytes as they are, a
    // metafile rendered once to PNG. Rendering loads the metafile, which is unloaded again
    // when the open documents' pictures take more memory than they may, so that writing
    // many of them never holds them all. Empty when the picture cannot be read.
    std::vector<uint8_t> ExportBytes();

    int32_t ColorCount { 0 }; // 0 until counted
    uint8_t Kind { pkPng };
    TDocObject* Owner { nullptr };
    std::string FilePath;
    int64_t MemorySize { 0 };
    int32_t UseCount { 0 };
    // Paints at the current size and that size in pixels.
    int32_t PaintCount { 0 };
    int32_t PaintWidth { 0 };
    int32_t PaintHeight { 0 };
    TMetafileInfo MetafileInfo;
    // A metafile as PNG, made by CachePng.
    std::vector<uint8_t> PngBytes;
    // The loaded picture, by kind; nullptr when not loaded.
    std::unique_ptr<TMetafile> Metafile;
    std::unique_ptr<TPNGImage> Png;
    std::unique_ptr<TJPEGImage> Jpeg;
    // 24-bit, of the painted size; nullptr when none.
    std::unique_ptr<TBitmap> Cache;
    bool CacheGrey { false }; // the cache was drawn lightened
    // The file holds the metafile exactly as the document stored it.
    bool StoredMetafile { false };

private:
    bool Load();
    void FreePictures();
    void PaintRule(const TObjectPaintContext& context);
    void PaintPicture(const TObjectPaintContext& context);
    void PaintPlaceholder(const TObjectPaintContext& context);
    void PaintSelection(const TObjectPaintContext& context);
    bool UseCacheFor(const TObjectPaintContext& context, int32_t width, int32_t height) const;
    void RebuildCache(int32_t width, int32_t height, bool grey);

    // The holder made its file and deletes it when it goes.
    bool m_ownsFile { false };
    // Stored bytes: the shared file and where in it they lie.
    std::shared_ptr<TPictureStore> m_store;
    int64_t m_storeOffset { 0 };
    int32_t m_storeLength { 0 };
    // The picture is larger than one picture may be decoded at (MaxDecodedPicturePixels).
    bool m_tooLarge { false };
    // The size in device pixels that painting is loading the picture for; nothing while
    // anyone else loads it (they get it in full).
    struct TDrawSize
    {
        int32_t Width { 0 };
        int32_t Height { 0 };
    } m_drawSize;
    // The loaded PNG or JPEG was decoded reduced, to the size it was drawn at.
    bool m_heldReduced { false };
    bool m_unloaded { true };
    // What the holder added to the document host's total.
    int64_t m_countedMemory { 0 };
};

// A PNG picture decoded from bytes the caller keeps (they are not copied). Bytes that
// are no PNG picture throw EAbort on to the caller.
std::unique_ptr<TPNGImage> LoadPngFromBytes(const uint8_t* bytes, int32_t length);

// A 24-bit copy of the bitmap at the target's size (the target sized beforehand): each
// target pixel averages the source pixels it covers (the nearest one when enlarging).
void ResampleInto(const TBitmap& source, TBitmap& target);
