#pragma once

#include "documents/DocPreviews.h"
#include "foundation/MulDiv.h"
#include "platform/ServiceBitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TClipLibFolder;

// The side of a clip thumbnail: 40 pixels on a screen of 96 dots per inch, in proportion
// on other screens.
constexpr int32_t ClipThumbnailSize(int32_t screenDpi)
{
    constexpr int32_t BaseSize = 40;
    constexpr int32_t BaseDpi = 96;
    return MulDiv(BaseSize, screenDpi, BaseDpi);
}

// The square thumbnails of clips that the Clip Library page and the clip-name pop-up
// draw: a picture clip scaled down to fit, a document clip as its first character. Each
// is made once and kept until its file changes.
class TInlinePreviewCache
{
public:
    // Pictures of the "Symbols" folder keep this many pixels less than the thumbnail
    // (not scaled with the screen).
    static constexpr int32_t SymbolMargin = 10;

    explicit TInlinePreviewCache(int32_t thumbnailSize);

    int32_t ThumbnailSize() const { return m_thumbnailSize; }

    // Draws the clip's thumbnail into the bitmap, which becomes ThumbnailSize square.
    // A clip that cannot be read gives a white square and is tried again next time.
    void GetThumbnail(const std::string& path, const TClipLibFolder* folder,
                      TServiceBitmap& bitmap);
    // For a cached clip: its file name and "Size: <width>x<height> pixels" on a second
    // line (0x0 for a document clip); empty for a path that is not cached.
    std::string GetHint(const std::string& path) const;
    // Drops the thumbnails of the tree's files that changed (time stamp or size) since
    // they were made.
    void Refresh(const TClipLibFolder& root);
    // Drops every thumbnail (after the colours symbols are drawn in changed).
    void Clear() { m_entries.clear(); }

    size_t Count() const { return m_entries.size(); }
    bool IsCached(const std::string& path) const { return Find(path) != nullptr; }

private:
    struct TEntry
    {
        std::string Path;
        TFileStamp Stamp;
        // A picture's size, width in the low 16 bits and height in the high 16 bits;
        // 0 for a document clip.
        uint32_t PackedSize { 0 };
        std::unique_ptr<TServiceBitmap> Image;
    };

    const TEntry* Find(const std::string& path) const;
    bool DrawDocumentClip(const std::string& path, TServiceBitmap& bitmap) const;
    bool DrawPictureClip(const std::string& path, int32_t limit, TServiceBitmap& bitmap,
                         uint32_t& packedSize) const;
    void Add(const std::string& path, const TFileStamp& stamp, uint32_t packedSize,
             const TServiceBitmap& bitmap);
    void RefreshFolder(const TClipLibFolder& folder);

    int32_t m_thumbnailSize { 0 };
    std::vector<TEntry> m_entries;
};

class TBitmap;
// Reads a picture clip where it is (not copied to a temporary file first) into pixels;
// false when it is no picture the program can read.
bool LoadPictureClipPixels(const std::string& path, TBitmap& pixels);


// The process's thumbnail cache, made on first use at the screen's thumbnail size.
TInlinePreviewCache& GetInlinePreviewCache();
// Frees the cache at shut-down.
void FreeInlinePreviewCache();
