#pragma once

#include "model/TextPosition.h"
#include "model/ZoomAnchor.h"
#include "platform/Region.h"

#include <cstdint>
#include <vector>

class TDoc;
class TDocObject;
class TRuler;
class TTableBox;
class TCellBox;
struct TTableRow;

// The drag records of the document window. A button-down sets one up, the moves
// update it, and cancelling the mouse mode ends it. What Windows drew with XOR is kept
// here as state (a rectangle or a guide point and whether it shows) for the view to
// paint over the document.

// The selection unit of a mouse selection: whole words after a double click extend
// word by word from the double-clicked word.
enum TSelectionUnit : uint8_t
{
    suCharacters = 0,
    suSentences = 1,
    suLines = 2,
    suParagraphs = 3,
    suWords = 4,
    suCells = 5,
    suColumns = 6,
    suRows = 7,
};

// Extending a selection with the pointer.
struct TWordExtension
{
    uint8_t Unit { suCharacters };
    // The word the double click selected (unit 4).
    TTextSpan DoubleClickWord;
    // Where the previous extension step put the pointer; decides whether a word the
    // pointer is in was entered moving away from the anchor or back towards it.
    TTextPosition PreviousPointer { NoParagraph, 0, 0, 0 };
};

// One end of a rectangular block: a located position (its Line filled) and the x of
// the pointer, device pixels at the zoom.
struct TBlockEnd
{
    TTextPosition Position;
    int32_t X { 0 };
};

// An Alt+drag block selection.
struct TBlockSelection
{
    TBlockEnd Anchor;
    TBlockEnd End;
    // Derived: the earlier and later of the two ends with their lines, the first
    // position of the first line and the end (one past the last position) of the last.
    TTextPosition First;
    TTextPosition Last;
    int32_t FirstLineStart { 0 };
    int32_t LastLineEnd { 0 };
};

// The Easy Hand tool: the scroll origin and the pointer where the drag started.
struct THandPan
{
    TPixelPoint Origin;
    TPixelPoint Start;
};

// Resizing a picture or object by one of its handles.
struct TObjectResize
{
    // Handles as the hit test numbers them, clockwise by rows.
    enum : uint8_t
    {
        TopLeft = 1,
        Top = 2,
        TopRight = 3,
        Left = 4,
        Right = 5,
        BottomLeft = 6,
        Bottom = 7,
        BottomRight = 8,
    };

    // The scales, percent, that a resize keeps within.
    static constexpr int32_t MinScale = 5;
    static constexpr int32_t MaxScale = 1000;

    TDocObject* Object { nullptr };
    TTextPosition Position;
    uint8_t Handle { 0 };
    // From the pointer to the grabbed edge, client pixels.
    int32_t GrabDX { 0 };
    int32_t GrabDY { 0 };
    int32_t MinWidth { 1 };
    int32_t MinHeight { 1 };
    int32_t MaxWidth { 1 };
    int32_t MaxHeight { 1 };
    // Document view pixels: the object at the start (its edges that do not move stay
    // there) and the frame shown now.
    TPixelRect StartRect;
    TPixelRect Frame;
    bool Drawn { false };
};

// The edges of the frame that a resize handle drags.
bool MovesLeft(uint8_t handle);
bool MovesRight(uint8_t handle);
bool MovesTop(uint8_t handle);
bool MovesBottom(uint8_t handle);

// Dragging a table's move or resize handle or one of its borders.
struct TTableDrag
{
    enum class TKind : uint8_t
    {
        Move = 0,
        Resize = 1,
        Border = 2,
    };
    // The border kind of a horizontal border; 4 and 5 are column borders.
    static constexpr uint8_t HorizontalBorder = 7;
    static constexpr int32_t NoGuide = INT32_MIN;

    TKind Kind { TKind::Move };
    uint8_t BorderKind { 0 };
    int32_t GrabDX { 0 };
    int32_t GrabDY { 0 };
    // Document view pixels: the grabbed corner or edge at the start, and the limits
    // that the guide keeps within.
    TPixelPoint Start;
    int32_t MinX { 0 };
    int32_t MinY { 0 };
    int32_t MaxX { 0 };
    int32_t MaxY { 0 };
    // The plain limits of a border drag, kept for the Shift and Ctrl variants.
    int32_t PlainMinX { 0 };
    int32_t PlainMaxX { 0 };
    // The top of the row whose height a horizontal border sets, document view pixels.
    TPixelPoint Reference;
    // Twips before the drag: the table's indent (move), its right edge and height
    // (resize), the column boundary (column border) or the row's height (row border).
    int32_t BeforeX { 0 };
    int32_t BeforeY { 0 };
    // The snapped new values in twips.
    int32_t ValueX { 0 };
    int32_t ValueY { 0 };
    TPixelPoint Guide { NoGuide, NoGuide };
    bool Drawn { false };
    // The table box's rectangle at the start, document view pixels.
    TPixelRect TableRect;
    // A paragraph of the table, and the rows the drag changes.
    int32_t TableParagraph { 0 };
    std::vector<TTableRow*> Rows;
    TTableBox* TableBox { nullptr };
    TCellBox* BorderCell { nullptr };
};

// Where the view paints a table drag's guide, client pixels: a dotted line one pixel
// thick across the view for a border, a focus frame around the table for a move or
// resize.
struct TTableGuideShape
{
    enum class TKind : uint8_t
    {
        HorizontalLine,
        VerticalLine,
        Frame,
    };
    TKind Kind { TKind::Frame };
    TPixelRect Rect;

    bool operator==(const TTableGuideShape&) const = default;
};

// What the zoom tool asks the zoom command to do: the step, and the point that stays
// where it is in the view.
struct TZoomToolRequest
{
    bool ZoomIn { true };
    int32_t Step { 0 };
    TZoomAnchor Anchor;
};

// The drag autoscroll: the pointer's client position the timer scrolls by (16 bits each,
// moved along as the view scrolls), when the pointer went out, and the key state of the
// moves the timer sends (1 the left button, 9 with Ctrl). While a ruler drags, the point
// is the ruler's own and scrolls the view past the ruler's ends.
struct TDragScroll
{
    TPixelPoint Point;
    int64_t Start { 0 };
    int32_t Keys { 1 };
    const TRuler* Ruler { nullptr };
};

// The move a tick of the drag autoscroll sends the window (or the dragged ruler: its
// coordinates then).
struct TDragScrollMove
{
    TPixelPoint Point;
    int32_t Keys { 1 };

    bool operator==(const TDragScrollMove&) const = default;
};

// What an OLE drag over the window carries, for the status text.
struct TOleDragFacts
{
    bool OwnData { false };         // the data comes from this window
    bool CopyEffect { false };      // the drop would copy
    bool FromClipLibrary { false }; // a clip of the clip library
};


// a / b rounded to the nearest integer, halves to the even one; b > 0.
int64_t DivideRoundHalfEven(int64_t a, int64_t b);

// The distance a drag autoscroll moves per timer step for a pointer d pixels beyond
// the view's edge: d x 5/9, rounded to the nearest integer (halves to even).
int32_t AutoscrollStep(int32_t distance);

// The cells left and right of a column boundary (twips) of the row: the first of the
// row's boundaries (its left edge, then each cell's right edge) less than 4 twips from
// it. -1 where the row has no cell on that side, both -1 when no boundary matches.
struct TBoundaryCells
{
    int32_t Left { -1 };
    int32_t Right { -1 };

    bool operator==(const TBoundaryCells&) const = default;
};
TBoundaryCells FindBoundaryCells(const TTableRow& row, int32_t boundary);
