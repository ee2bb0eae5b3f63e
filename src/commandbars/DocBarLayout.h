#pragma once

#include "foundation/Options.h"
#include "platform/Region.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TViewOptions;

// The Document Bar's arithmetic: where its buttons and scroll buttons stand, how captions
// are cut, where a dragged button would go, and when the bar shows. The widget only
// draws what these compute.

// Where the bar stands: the "DocBarAlign" option's values.
enum TDocBarAlign : uint8_t
{
    daEmbedded = 0, // in the toolbar band, as its bar 29
    daTop = 1,
    daBottom = 2,
    daLeft = 3,
    daRight = 4,
};

inline bool IsHorizontalDocBar(uint8_t align)
{
    return align != daLeft && align != daRight;
}

// The pixel sizes, given at 96 dots per inch; ScaledDocBarMetrics scales them once.
struct TDocBarMetrics
{
    int32_t RowHeight { 26 };
    int32_t Margin { 2 };
    // A separate bar's buttons: the narrow width when even the normal minimum gives fewer
    // than three per row.
    int32_t MinButtonWidth { 80 };
    int32_t NarrowButtonWidth { 60 };
    int32_t MaxButtonWidth { 160 };
    int32_t ScrollButtonSize { 32 };
    // A caption is shown whole when it fits the button less CaptionRoom, else cut to the
    // button less CaptionCut with "..." added.
    int32_t CaptionRoom { 35 };
    int32_t CaptionCut { 45 };
    // A column of the bar embedded in the band.
    int32_t BandColumnWidth { 120 };
    int32_t IconSize { 16 };
    int32_t CloseButtonSize { 12 };
    int32_t CloseButtonInset { 2 };
    // A horizontal bar is at least this wide.
    int32_t MinimumBarWidth { 185 };
    // A bar at the left or right is between this and a third of the screen wide.
    int32_t MinimumSideWidth { DocBarMinimumSideWidth };
    // The inner edge grabbed for sizing, and the moves that start a drag and remove.
    int32_t SizingEdge { 2 };
    int32_t DragThreshold { 4 };
    int32_t RemoveDistance { 10 };
    // The insertion mark: its line and the caps at its ends.
    int32_t MarkThickness { 2 };
    int32_t MarkCapLength { 6 };
    // Margins of the top and bottom bar around its rows: above and below them together,
    // and above them.
    int32_t RowsFrame { 5 };
    int32_t RowsTop { 3 };
};

// The metrics scaled by the function (the screen's resolution at start-up).
TDocBarMetrics ScaledDocBarMetrics(const std::function<int32_t(int32_t)>& scale);

// Most rows of a top or bottom bar.
inline constexpr int32_t MaxDocBarRows = 5;
// At most this many rows of the overflow window.
inline constexpr int32_t MaxOverflowRows = 15;

// --- Placing the buttons -----------------------------------------------------------------

struct TDocBarLayoutInput
{
    uint8_t Align { daBottom };
    int32_t Width { 0 };
    int32_t Height { 0 };
    int32_t Count { 0 }; // buttons
    int32_t Rows { 1 };  // "DocBarRows" (top and bottom bars)
    int32_t FirstVisible { 0 };
    int32_t ActiveIndex { -1 };
    bool ScrollToActive { false };
    // The embedded bar and its overflow bar.
    int32_t Columns { 1 };
    int32_t ButtonSize { 30 }; // of the toolbars
    int32_t ButtonGap { 2 };
    bool BandVertical { false };
    bool IsOverflow { false };
    // The overflow bar adds "More..." (both bars show fewer buttons than there are).
    bool MoreButton { false };
};

struct TDocBarScrollPlace
{
    bool Shown { false };
    bool Enabled { false };
    TPixelRect Rect {};
};

struct TDocBarLayoutResult
{
    // The height a top or bottom bar takes, and the one the overflow bar takes.
    int32_t BarHeight { 0 };
    int32_t FirstVisible { 0 };
    int32_t Columns { 1 };
    // Buttons a page holds: rows × columns (top or bottom), else the visible count.
    int32_t Page { 0 };
    int32_t EmptyRows { 0 };
    int32_t ButtonWidth { 0 };
    // One per button; an empty rectangle for a hidden one.
    std::vector<TPixelRect> Buttons;
    // Back (Tag -1) and forward (Tag 1).
    std::array<TDocBarScrollPlace, 2> Scroll {};
    // The "More..." button of the overflow bar; empty without one.
    TPixelRect More {};
};

// Places the buttons for the bar's place and size; no size it gives is negative, however
// small the bar.
TDocBarLayoutResult LayoutDocBar(const TDocBarLayoutInput& input, const TDocBarMetrics& metrics);

// The first visible button after a click of a scroll button (direction -1 or 1): a page
// less one, so that one button of the page left stays in view.
int32_t ScrollDocBar(int32_t first, int32_t direction, int32_t page, int32_t count);

// --- The embedded bar ----------------------------------------------------------------

struct TEmbeddedDocBarInput
{
    int32_t Count { 0 };
    int32_t BarWidth { 0 }; // toolbar 29's width less its frame
    int32_t Rows { 1 };     // the toolbar rows
    bool BandVertical { false };
    int32_t ScreenWidth { 0 };
    int32_t ScreenHeight { 0 };
    int32_t ButtonSize { 30 };
    int32_t ButtonGap { 2 };
};

struct TEmbeddedDocBarSplit
{
    int32_t Columns { 1 };
    int32_t MainCount { 0 };
    // The overflow bar: its buttons, columns and width; none when everything fits.
    int32_t OverflowCount { 0 };
    int32_t OverflowColumns { 1 };
    int32_t OverflowWidth { 0 };
    bool MoreButton { false };
};

// Which documents the band's bar and its overflow window show.
TEmbeddedDocBarSplit SplitEmbeddedDocBar(const TEmbeddedDocBarInput& input,
                                         const TDocBarMetrics& metrics);

// --- Captions ------------------------------------------------------------------------

// The caption of a document's button: its file name without the folder, and without the
// extension unless the extensions are shown.
std::string DocBarCaption(std::string_view fileName, bool showExtension);

// The caption as it fits a button of that width: whole when it is at most the width less
// CaptionRoom wide, else the longest start (whole characters) at most the width less
// CaptionCut wide, with "..." added.
std::string FitDocBarCaption(const std::string& caption, int32_t buttonWidth,
                             const std::function<int32_t(std::string_view)>& textWidth,
                             const TDocBarMetrics& metrics);

// --- Dragging a button ----------------------------------------------------------------

// A shown button in the coordinates all areas share.
struct TDocBarButtonPlace
{
    int32_t Index { 0 };
    TPixelRect Rect {};
};

// A bar the drag may end over (the bar and the overflow bar).
struct TDocBarDragArea
{
    TPixelRect Rect {};
    std::vector<TDocBarButtonPlace> Buttons;
};

enum class TDocBarDropKind : uint8_t
{
    None,   // nowhere a button could go: nothing happens
    Insert, // before the button InsertIndex (the count: after the last)
    Remove, // well away from the bars: the document closes
};

struct TDocBarDropTarget
{
    TDocBarDropKind Kind { TDocBarDropKind::None };
    int32_t InsertIndex { -1 };
    // The place of the mark: the area and where the line stands.
    int32_t Area { -1 };
    TPixelRect MarkAt {};
};

TDocBarDropTarget FindDocBarDropTarget(int32_t x, int32_t y, std::span<const TDocBarDragArea> areas,
                                       bool horizontal, const TDocBarMetrics& metrics);

// Whether dropping the button at the target changes the order: not while the buttons are
// sorted, nor onto its own place or the place right after it.
bool IsDocBarMove(const TDocBarDropTarget& target, int32_t source, bool sorted);
// The position the moved document takes in the list once it left its old one.
int32_t DocBarMoveDestination(int32_t source, int32_t insertIndex);

// The rectangles of the insertion mark at the target: the line and its two caps.
std::array<TPixelRect, 3> DocBarInsertionMark(const TPixelRect& at, bool horizontal, bool embedded,
                                              const TDocBarMetrics& metrics);

// --- Sizing and showing ----------------------------------------------------------------

// The rows a top or bottom bar gets when its inner edge is dragged that far from its
// outer edge.
int32_t DocBarRowsForDistance(int32_t distance, const TDocBarMetrics& metrics);
// Whether the point (bar coordinates) is on the inner edge of a top or bottom bar.
bool IsOnDocBarSizingEdge(uint8_t align, int32_t x, int32_t y, int32_t width, int32_t height,
                          const TDocBarMetrics& metrics);
// The height of a top or bottom bar of that many rows.
int32_t DocBarHeightForRows(int32_t rows, const TDocBarMetrics& metrics);
// The width of a left or right bar, between its minimum and a third of the screen.
int32_t ClampDocBarWidth(int32_t width, int32_t screenWidth, const TDocBarMetrics& metrics);

struct TDocBarShowInput
{
    size_t OpenDocuments { 0 };
    bool HasActiveDocument { false };
    bool Customizing { false };
    bool FullScreen { false };
};

// Whether the bar shows: it is on; it is not hiding for a lone document; during
// customization only embedded; embedded only while the toolbars are on, separate only
// outside full screen unless full screen keeps it; and a document is active.
bool IsDocBarShown(const TViewOptions& view, const TDocBarShowInput& input);
