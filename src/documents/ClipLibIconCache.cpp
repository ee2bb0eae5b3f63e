#include "documents/ClipLibIconCache.h"

#include "documents/ClipLibFolder.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextHelpers.h"

#include <algorithm>

namespace {

// Colours 0x00RRGGBB, as TBitmap keeps them.
constexpr uint32_t TransparentKey = 0x00FF00FF;
constexpr uint32_t SheetColor = 0x00FFFFFF;
constexpr uint32_t OutlineColor = 0x00707070;
constexpr uint32_t TextLineColor = 0x00A0A0A0;
constexpr uint32_t PictureColor = 0x004A90D9;
constexpr int32_t SheetLeft = 2;
constexpr int32_t SheetRight = 13;
constexpr int32_t Fold = 4; // the side of the folded corner
// What is drawn on the sheet: rows ContentTop..ContentBottom, ContentInset pixels inside
// its edges; text lines every TextLineStep rows.
constexpr int32_t ContentTop = 7;
constexpr int32_t ContentBottom = 12;
constexpr int32_t ContentInset = 2;
constexpr int32_t TextLineStep = 2;

void FillArea(TBitmap& bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom,
              uint32_t color)
{
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x)
            bitmap.SetPixel(x, y, color);
}

// The sheet's outline, its top-right corner folded down.
void DrawSheet(TBitmap& bitmap)
{
    const int32_t bottom = TClipIconCache::ClipIconSize - 1;
    const int32_t foldX = SheetRight - Fold;
    for (int32_t y = 0; y <= bottom; ++y) {
        // Right of the fold's diagonal the sheet is cut away.
        const int32_t right = y < Fold ? foldX + y : SheetRight;
        FillArea(bitmap, SheetLeft, y, right, y, SheetColor);
        bitmap.SetPixel(SheetLeft, y, OutlineColor);
        bitmap.SetPixel(right, y, OutlineColor);
    }
    FillArea(bitmap, SheetLeft, 0, foldX, 0, OutlineColor);
    FillArea(bitmap, SheetLeft, bottom, SheetRight, bottom, OutlineColor);
    FillArea(bitmap, foldX, Fold, SheetRight, Fold, OutlineColor);
    FillArea(bitmap, foldX, 0, foldX, Fold, OutlineColor);
}

} // namespace

TClipIconCache::TClipIconCache(TIconMaker maker) : m_maker(std::move(maker)) {}

const TBitmap& TClipIconCache::GetIcon(const std::string& path)
{
    for (const TEntry& entry : m_entries)
        if (entry.Path == path)
            return entry.Icon;
    const std::string extension = AsciiLower(ExtractFileExt(path));
    // An icon file shows itself, so it never stands for its type.
    if (extension != ".ico") {
        const auto sameType =
            std::find_if(m_entries.begin(), m_entries.end(),
                         [&](const TEntry& e) { return e.Extension == extension; });
        if (sameType != m_entries.end())
            return sameType->Icon;
    }
    m_entries.push_back({ path, extension, m_maker(path) });
    return m_entries.back().Icon;
}

TBitmap TClipIconCache::MakeClipFileIcon(const std::string& path)
{
    TBitmap icon;
    icon.SetSize(ClipIconSize, ClipIconSize, TPixelFormat::pf24bit);
    FillArea(icon, 0, 0, ClipIconSize - 1, ClipIconSize - 1, TransparentKey);
    icon.Transparent = true;
    icon.TransparentColor = TransparentKey;
    DrawSheet(icon);
    const int32_t left = SheetLeft + ContentInset;
    const int32_t right = SheetRight - ContentInset;
    if (IsPictureClip(path)) {
        FillArea(icon, left, ContentTop, right, ContentBottom, PictureColor);
        return icon;
    }
    for (int32_t y = ContentTop; y <= ContentBottom; y += TextLineStep)
        FillArea(icon, left, y, right, y, TextLineColor);
    return icon;
}
