#pragma once

#include "platform/Region.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The arithmetic and the rules of the Clip Library page: where its controls go, how high
// its list items are, when the preview area has room, which hint a clip gets, when a drag
// of a clip begins. The page's widget draws what these compute; all sizes are logical
// pixels, the hand-made ones scaled to the interface font by the factor given
// (BaseUiFactor keeps them as they are).

// What the layout depends on besides the panel's size.
struct TClipPanelState
{
    // The folder tree shows at least one folder.
    bool TreeHasNodes { false };
    // The selected folder holds clips.
    bool FolderHasClips { false };
    // The selected folder is, or lies under, "Symbols" / "Images".
    bool SymbolsFolder { false };
    bool ImagesFolder { false };
    // The list shows thumbnails now.
    bool ThumbnailMode { false };
    // The preview image is wanted (clip library flag bit 2), not only its check box row.
    bool PreviewWanted { false };
};

// Where ArrangeControls puts the controls.
struct TClipPanelLayout
{
    int32_t FolderLabelX { 0 };
    int32_t FolderLabelY { 0 };
    TPixelRect Tree;
    // The "Clips:" label at the left and the "Thumbnails" box at the right, on one row.
    int32_t ClipsRowY { 0 };
    TPixelRect List;
    bool PreviewShown { false };
    TPixelRect Preview;
    // Thumbnail mode: how many columns the list has (1 otherwise).
    int32_t ListColumns { 1 };
};

// The panel's margin and the row heights of its labels and gaps.
inline constexpr int32_t ClipPanelMargin = 2;
inline constexpr int32_t ClipPanelLabelHeight = 17;
inline constexpr int32_t ClipPanelGap = 3;
// The preview area needs at least this much room under the tree, and keeps this much
// between itself and the list.
inline constexpr int32_t ClipPreviewMinRoom = 190;
inline constexpr int32_t ClipPreviewSpacing = 5;
// The preview area's height: only the check box row, or with the preview image.
inline constexpr int32_t ClipPreviewRowHeight = 21;
inline constexpr int32_t ClipPreviewFullHeight = 117;
// The shown part of a page in the preview's scroll box keeps this much from its frame.
inline constexpr int32_t ClipPreviewBoxInset = 4;
// The tree takes this share of the panel's height.
inline constexpr int32_t ClipTreePercent = 26;
// Thumbnail columns of pictures and of symbols.
inline constexpr int32_t ClipPictureColumnWidth = 50;
inline constexpr int32_t ClipSymbolColumnWidth = 35;
// List mode: the icon's place and size, and the list item's height.
inline constexpr int32_t ClipIconLeft = 3;
inline constexpr int32_t ClipIconSide = 16;
inline constexpr int32_t ClipListItemHeight = 17;
// The start of a drag: how far the pointer may be from where the button went down.
inline constexpr int32_t ClipDragSlack = 5;

// The height of the preview area, scaled.
int32_t ClipPreviewAreaHeight(bool previewWanted, int32_t uiFactor);

// Lays out the panel of the size given.
TClipPanelLayout ArrangeClipPanel(int32_t width, int32_t height, const TClipPanelState& state,
                                  int32_t uiFactor);

// Whether the "Thumbnails" box shows: the folder holds pictures or symbols and has clips.
bool ClipThumbnailsBoxShown(const TClipPanelState& state);
// Whether the list shows thumbnails: the option is on and the box shows.
bool ClipThumbnailMode(bool thumbnailsOption, const TClipPanelState& state);

// The list's item height: in thumbnail mode from the thumbnail's side (42 for pictures and
// 34 for symbols with the 40-pixel thumbnail of 96 dots per inch), else 17; scaled.
int32_t ClipItemHeight(bool thumbnailMode, bool symbolsFolder, int32_t thumbnailSize,
                       int32_t uiFactor);

// The number of thumbnail columns of a list the width given, at least 1.
int32_t ClipThumbnailColumns(int32_t listWidth, bool symbolsFolder, int32_t uiFactor);

// The picture of a folder in the tree: 0 plain, 2 "Images", 4 "Symbols", one more when the
// folder is open.
int32_t ClipFolderImageIndex(bool imagesFolder, bool symbolsFolder, bool expanded);

// The clip the page has selected, as the recent clip: the folder's path and the file
// name; empty without a selection.
std::string ClipPathOf(const std::string& folderPath, const std::string& fileName);

// A clip's name as the list shows it: without its extension.
std::string ClipDisplayName(const std::string& fileName);

// Measures a text in pixels as the list draws it.
using TTextMeasure = std::function<int32_t(const std::string& text)>;

// List mode: the clip's name as it fits in the room (pixels), cut at a character and
// followed by "..." when the whole name is too wide.
struct TFittedClipName
{
    std::string Text;
    bool Cut { false };
};
TFittedClipName FitClipName(const std::string& name, int32_t room, const TTextMeasure& measure);

// List mode: the room for a clip's name in an item of the width given (after the icon).
int32_t ClipNameRoom(int32_t itemWidth, int32_t uiFactor);

// The hint of the clip under the pointer.
struct TClipHintQuery
{
    bool ThumbnailMode { false };
    std::string FileName; // without folder
    bool PictureClip { false };
    // The thumbnail cache's hint of a picture clip (file name and size).
    std::string PictureHint;
    // List mode: whether the name is drawn cut.
    bool NameCut { false };
};
// In thumbnail mode the name of a document clip or the picture's hint; in list mode the
// name, but only when it is drawn cut; empty otherwise.
std::string ClipHintText(const TClipHintQuery& query);

// What a mouse move over the list needs to know to start a drag.
struct TClipDragQuery
{
    // Only the left button is held, and no Shift, Ctrl or Alt.
    bool LeftButtonOnly { false };
    bool NoModifiers { false };
    int32_t DownX { 0 };
    int32_t DownY { 0 };
    int32_t X { 0 };
    int32_t Y { 0 };
    // The edit option that lets text and clips be dragged.
    bool DragDropOption { false };
    // A clip (not the "no clips" item) is selected.
    bool ClipSelected { false };
    // The button went down in the list and no drag began since: a drag given up with
    // Escape does not start again while the button stays down.
    bool PressPending { false };
};
// A drag starts at the first move with the button held while the pointer is still within
// the slack of where the button went down, horizontally and vertically.
bool IsClipDragStart(const TClipDragQuery& query);

// A picture clip in the preview image of the size given: its own size when it fits with a
// pixel to spare each way on a screen of 96 dots per inch; otherwise scaled to the
// screen's resolution and shrunk (never enlarged) to fit, at least 2 by 2.
struct TPixelSize
{
    int32_t Width { 0 };
    int32_t Height { 0 };
    bool operator==(const TPixelSize&) const = default;
};
TPixelSize ClipPreviewPictureSize(TPixelSize picture, TPixelSize image, int32_t screenDpi);

// A document clip's drawn page in a scroll box of the size given: as wide as its content,
// but no wider than the box less 4 pixels and the vertical scroll bar when the content is
// taller than the box; as high as its content (the box scrolls).
TPixelSize ClipPreviewDocImageSize(TPixelSize content, TPixelSize box, int32_t scrollBarExtent);

// What the page's refresh knows after reading the library again.
struct TClipRefreshInput
{
    // What the rescan found (a TClipLibrary::TRescanResult); a pending notice that the
    // folders changed counts as a changed structure.
    uint8_t Rescan { 0 };
    // The folder tree shows nothing yet.
    bool TreeEmpty { false };
    // The folder selected before the rescan (empty for none) and whether its node was open.
    std::string SelectedFolder;
    bool SelectedExpanded { false };
    // The folder of the clip used last ("RecentClip"), whether the library has it, and the
    // library's root folder.
    std::string RecentClipFolder;
    bool RecentFolderFound { false };
    std::string RootFolder;
};

// What the refresh does with it.
struct TClipRefreshPlan
{
    // The folder tree is built again and the folder selected (and remembered) in it; its
    // node opens when asked.
    bool RebuildTree { false };
    std::string FolderToSelect;
    bool ExpandFolder { false };
    // The clip list is filled again.
    bool RefillList { false };
};

// After a change of the folders (or a tree that shows nothing), or a change of the files
// while another folder than the last used clip's is selected, the tree is built again
// with the last used clip's folder selected (the root when it is gone); that folder opens
// unless it is the one selected before and that one was closed. Any change fills the list
// again.
TClipRefreshPlan PlanClipLibraryRefresh(const TClipRefreshInput& input);

// The clip to highlight in a folder's list: the one of the name given, else the first;
// -1 when the folder has no clips.
int32_t ClipRowToHighlight(const std::vector<std::string>& fileNames, const std::string& name);
