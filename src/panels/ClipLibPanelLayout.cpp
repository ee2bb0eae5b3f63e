/*
 * Pure arithmetic and rules behind the Clip Library page, with no widgets of its own.
 * ArrangeClipPanel stacks the folder label, the tree (26% of the height), the "Clips:" row, the
 * list and an optional preview area from top to bottom. The other functions give list item
 * heights, thumbnail columns, fitted names, hints, the drag-start test, preview picture sizes and
 * the refresh plan. Hand-made sizes pass through ScaleByUiFactor with the caller's factor. Pixel
 * sizes from the caller, such as the thumbnail side, screen resolution and scroll bar extent, are
 * used as given.
 */
#include "panels/ClipLibPanelLayout.h"

#include "documents/ClipLibFolder.h"
#include "foundation/FileUtils.h"
#include "foundation/UiScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// ClipPreviewPictureSize keeps a picture's own size only at this resolution; any other positive
// resolution scales it by screenDpi / 96 first.
constexpr int32_t BaseDpi = 96;
// The thumbnail's side less these gives the item's picture room; symbols keep a margin
// besides (the cache draws them smaller).
constexpr int32_t ThumbnailItemTrim = 15;
constexpr int32_t SymbolThumbnailMargin = 8;
constexpr int32_t MinPictureSide = 2;
// The preview image keeps this many pixels more than the picture in each direction; an image of
// 100 by 100 leaves room for 98 by 98.
constexpr int32_t PreviewImageInset = 2;
constexpr std::string_view Ellipsis = "...";

// A byte of the form 10xxxxxx continues a UTF-8 sequence, so stepping back past such bytes reaches
// the lead byte of a character.
bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

int32_t ClipPreviewAreaHeight(bool previewWanted, int32_t uiFactor)
{
    return ScaleByUiFactor(previewWanted ? ClipPreviewFullHeight : ClipPreviewRowHeight, uiFactor);
}

// Example at the base factor, width 200 and height 600 with the preview wanted: innerWidth 196,
// treeHeight 156, Tree bottom 173, room 405. That is at least 190, so the preview shows and room
// becomes 405 - 122 = 283. The list runs from 193 to 476, the clips row sits at 176 and the
// preview runs from 479 to 596. When the preview does not show, the list keeps the whole room and
// Preview is still computed below it.
TClipPanelLayout ArrangeClipPanel(int32_t width, int32_t height, const TClipPanelState& state,
                                  int32_t uiFactor)
{
    const auto scale = [uiFactor](int32_t size) { return ScaleByUiFactor(size, uiFactor); };
    const int32_t margin = scale(ClipPanelMargin);
    const int32_t label = scale(ClipPanelLabelHeight);
    const int32_t gap = scale(ClipPanelGap);
    // A panel narrower than two margins gets zero-width rects rather than negative ones.
    const int32_t innerWidth = std::max(0, width - 2 * margin);

    TClipPanelLayout layout;
    layout.FolderLabelX = margin;
    layout.FolderLabelY = 0;
    const int32_t treeHeight = height * ClipTreePercent / 100;
    layout.Tree = { margin, label, margin + innerWidth, label + treeHeight };

    int32_t room = height - label - gap - label - margin - treeHeight;
    const bool symbolThumbnails = state.SymbolsFolder && state.ThumbnailMode;
    // With an empty tree the preview shows whenever it fits. Otherwise it needs clips in the
    // folder, and symbol thumbnails always hide it.
    layout.PreviewShown = room >= scale(ClipPreviewMinRoom) &&
                          (!state.TreeHasNodes || (state.FolderHasClips && !symbolThumbnails));
    const int32_t previewHeight = ClipPreviewAreaHeight(state.PreviewWanted, uiFactor);
    if (layout.PreviewShown)
        room -= previewHeight + scale(ClipPreviewSpacing);
    // Keeps the list's height from going negative on a short panel.
    room = std::max(0, room);

    const int32_t listTop = layout.Tree.Bottom + gap + label;
    layout.List = { margin, listTop, margin + innerWidth, listTop + room };
    layout.ClipsRowY = listTop - label;
    layout.ListColumns =
        state.ThumbnailMode ? ClipThumbnailColumns(innerWidth, state.SymbolsFolder, uiFactor) : 1;
    const int32_t previewTop = layout.List.Bottom + gap;
    layout.Preview = { margin, previewTop, margin + innerWidth, previewTop + previewHeight };
    return layout;
}

bool ClipThumbnailsBoxShown(const TClipPanelState& state)
{
    return (state.ImagesFolder || state.SymbolsFolder) && state.FolderHasClips;
}

bool ClipThumbnailMode(bool thumbnailsOption, const TClipPanelState& state)
{
    return thumbnailsOption && ClipThumbnailsBoxShown(state);
}

// Example with a 40-pixel thumbnail at the base factor: pictures give 40 - 15 + 17 = 42, symbols
// give 32 - 15 + 17 = 34. The sum is scaled, not each part.
int32_t ClipItemHeight(bool thumbnailMode, bool symbolsFolder, int32_t thumbnailSize,
                       int32_t uiFactor)
{
    if (!thumbnailMode)
        return ScaleByUiFactor(ClipListItemHeight, uiFactor);
    const int32_t side = symbolsFolder ? thumbnailSize - SymbolThumbnailMargin : thumbnailSize;
    return ScaleByUiFactor(side - ThumbnailItemTrim + ClipListItemHeight, uiFactor);
}

// The column count is rounded, not truncated, so columns may be a little narrower or wider than
// the nominal width. A 196-pixel list gives 3.92 → 4 picture columns or 5.6 → 6 symbol columns. A
// zero or negative width still gives one column.
int32_t ClipThumbnailColumns(int32_t listWidth, bool symbolsFolder, int32_t uiFactor)
{
    const int32_t column =
        ScaleByUiFactor(symbolsFolder ? ClipSymbolColumnWidth : ClipPictureColumnWidth, uiFactor);
    const auto columns =
        static_cast<int32_t>(std::lround(static_cast<double>(std::max(0, listWidth)) / column));
    return std::max(1, columns);
}

// The six indexes 0 to 5 match the six folder pictures. A folder flagged as both symbols and
// images takes the symbols pictures.
int32_t ClipFolderImageIndex(bool imagesFolder, bool symbolsFolder, bool expanded)
{
    const int32_t closed = symbolsFolder ? 4 : imagesFolder ? 2 : 0;
    return closed + (expanded ? 1 : 0);
}

std::string ClipPathOf(const std::string& folderPath, const std::string& fileName)
{
    // No separator is inserted, so the folder path must already end with one.
    return fileName.empty() ? std::string() : folderPath + fileName;
}

std::string ClipDisplayName(const std::string& fileName)
{
    return RemoveFileExt(fileName);
}

// Tries the whole name first, then drops one whole character at a time and measures the rest with
// "...". Each step costs a call to measure. If even one character with the ellipsis is too wide,
// the result is "..." alone, marked cut, even when that is wider than the room.
TFittedClipName FitClipName(const std::string& name, int32_t room, const TTextMeasure& measure)
{
    if (measure(name) <= room)
        return { name, false };
    std::string rest = name;
    while (!rest.empty()) {
        // Whole characters go: a UTF-8 sequence is never split.
        size_t end = rest.size() - 1;
        while (end > 0 && IsUtf8Continuation(rest[end]))
            --end;
        rest.resize(end);
        if (measure(rest + std::string(Ellipsis)) <= room)
            break;
    }
    return { rest + std::string(Ellipsis), true };
}

int32_t ClipNameRoom(int32_t itemWidth, int32_t uiFactor)
{
    // The name starts after the icon with the icon's own margin on both sides.
    return itemWidth - ScaleByUiFactor(2 * ClipIconLeft + ClipIconSide, uiFactor);
}

std::string ClipHintText(const TClipHintQuery& query)
{
    if (query.ThumbnailMode)
        return query.PictureClip ? query.PictureHint : ClipDisplayName(query.FileName);
    return query.NameCut ? ClipDisplayName(query.FileName) : std::string();
}

// Example with ClipDragSlack 5: the button goes down at (10, 10). A move to (14, 13) starts the
// drag, but a move to (16, 10) does not, because the pointer has moved too far from where the
// button went down.
bool IsClipDragStart(const TClipDragQuery& query)
{
    return query.PressPending && query.LeftButtonOnly && query.NoModifiers &&
           query.DragDropOption && query.ClipSelected &&
           std::abs(query.X - query.DownX) <= ClipDragSlack &&
           std::abs(query.Y - query.DownY) <= ClipDragSlack;
}

// Example at 96 dpi: a 100 by 80 picture in a 100 by 100 image exceeds the 98 by 98 room, so ratio
// = 100/98 and the result is 98 by 78. At 144 dpi a 50 by 40 picture becomes 75 by 60 and keeps
// that size, since the ratio never drops below 1. A screenDpi of 0 or less skips the resolution
// scaling. A room of 0 or less in one direction is ignored for the ratio.
TPixelSize ClipPreviewPictureSize(TPixelSize picture, TPixelSize image, int32_t screenDpi)
{
    const int32_t roomWidth = image.Width - PreviewImageInset;
    const int32_t roomHeight = image.Height - PreviewImageInset;
    if (picture.Width <= roomWidth && picture.Height <= roomHeight && screenDpi == BaseDpi)
        return picture;
    double width = picture.Width;
    double height = picture.Height;
    if (screenDpi > 0 && screenDpi != BaseDpi) {
        width = width * screenDpi / BaseDpi;
        height = height * screenDpi / BaseDpi;
    }
    double ratio = 1.0;
    if (roomWidth > 0)
        ratio = std::max(ratio, width / roomWidth);
    if (roomHeight > 0)
        ratio = std::max(ratio, height / roomHeight);
    return { std::max(MinPictureSide, static_cast<int32_t>(std::lround(width / ratio))),
             std::max(MinPictureSide, static_cast<int32_t>(std::lround(height / ratio))) };
}

// Example: content 300 by 500 in a 200 by 150 box with a 17-pixel scroll bar. Since 500 > 146 the
// box scrolls, and the width is min(300, 200 - 4 - 17) = 179, giving 179 by 500. Both sides are at
// least 1.
TPixelSize ClipPreviewDocImageSize(TPixelSize content, TPixelSize box, int32_t scrollBarExtent)
{
    const bool scrolls = content.Height > box.Height - ClipPreviewBoxInset;
    const int32_t room = box.Width - ClipPreviewBoxInset - (scrolls ? scrollBarExtent : 0);
    return { std::max(1, std::min(content.Width, room)), std::max(1, content.Height) };
}

// Example: the files changed, folder "A/" is selected and the recent clip lies in "B/". The tree
// is rebuilt, the list is refilled and "B/" (or the root when "B/" is gone) is selected and
// opened. With "B/" already selected, only the list is refilled. With no change and a non-empty
// tree, the plan is all false.
TClipRefreshPlan PlanClipLibraryRefresh(const TClipRefreshInput& in)
{
    TClipRefreshPlan plan;
    const bool structureChanged = in.Rescan == TClipLibrary::rrStructureChanged || in.TreeEmpty;
    const bool filesChanged = in.Rescan == TClipLibrary::rrFilesChanged;
    plan.RebuildTree =
        structureChanged || (filesChanged && in.SelectedFolder != in.RecentClipFolder);
    plan.RefillList = plan.RebuildTree || filesChanged;
    if (!plan.RebuildTree)
        return plan;
    plan.FolderToSelect = in.RecentFolderFound ? in.RecentClipFolder : in.RootFolder;
    // A different folder always opens. The same folder keeps the open state it had before the
    // rebuild.
    plan.ExpandFolder = plan.FolderToSelect != in.SelectedFolder || in.SelectedExpanded;
    return plan;
}

int32_t ClipRowToHighlight(const std::vector<std::string>& fileNames, const std::string& name)
{
    if (fileNames.empty())
        return -1;
    const auto found = std::find(fileNames.begin(), fileNames.end(), name);
    // With duplicate names the first match wins. A name that is not found highlights row 0.
    return found == fileNames.end() ? 0 : static_cast<int32_t>(found - fileNames.begin());
}
