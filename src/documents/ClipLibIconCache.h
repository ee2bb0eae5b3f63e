#pragma once

#include "platform/Bitmap.h"

#include <deque>
#include <functional>
#include <string>

// The small file-type icons of the clips the Clip Library page lists: one icon per file
// type, except that every ".ico" clip is its own icon.
class TClipIconCache
{
public:
    // Makes the icon of one file.
    using TIconMaker = std::function<TBitmap(const std::string& path)>;

    explicit TClipIconCache(TIconMaker maker = MakeClipFileIcon);

    // The icon of the clip's file type; it lives as long as the cache.
    const TBitmap& GetIcon(const std::string& path);
    size_t Count() const { return m_entries.size(); }

    // The icon drawn for a file of the library: a sheet with a folded corner, with a
    // coloured frame on it for a picture. ClipIconSize pixels square; the corners
    // around the sheet are transparent.
    static TBitmap MakeClipFileIcon(const std::string& path);
    static constexpr int32_t ClipIconSize = 16;

private:
    struct TEntry
    {
        std::string Path;
        std::string Extension; // lower case
        TBitmap Icon;
    };

    TIconMaker m_maker;
    // A deque: the icons handed out stay where they are while entries are added.
    std::deque<TEntry> m_entries;
};
