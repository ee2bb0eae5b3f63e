#pragma once

#include "model/Formats.h"
#include "model/TextPosition.h"

#include <climits>
#include <cstdint>
#include <vector>

class TDoc;
class TLine;
class TPage;
struct TTableCell;
struct TTableRow;

// Laid-out pages are trees of boxes: a page holds section bands, a band one column
// box per text column, a column story areas, an area text boxes (which hold placed
// lines) and table boxes, a table box cell boxes, which hold text boxes and tables
// again. Headers and footers are areas of the page itself. Every rectangle is in
// twips relative to the parent's origin.

// The pool a box belongs to.
enum TBoxKind : uint8_t
{
    bkBox = 0,
    bkCell = 1,
    bkTable = 2,
    bkPage = 3,
};

// Bits of TBox::Flags.
enum TBoxFlag : uint16_t
{
    bfBand = 0x0001,               // section band
    bfColumn = 0x0002,             // text column of a band
    bfArea = 0x0004,               // story area; AreaKind says which
    bfText = 0x0008,               // holds lines
    bfTable = 0x0010,              // table box
    bfCell = 0x0020,               // cell box
    bfCellStarts = 0x0040,         // the cell has no part on an earlier page
    bfCellComplete = 0x0080,       // the cell's contents end in this box
    bfFirstRowOnPage = 0x0100,     // cell of the table's first row on this page
    bfRowEnd = 0x0200,             // holds the end-of-row mark right of the last cell
    bfMergedContinuation = 0x0400, // covered by a vertically merged cell: not shown
    bfTableStarts = 0x0800,        // the table starts in this box (move handle)
    bfTableEnds = 0x1000,          // the table ends in this box (resize handle)
};

// AreaKind of a box that is not a story area.
inline constexpr uint8_t NoArea = 255;
// MaxHeight of a box that may grow without limit.
inline constexpr int32_t UnlimitedHeight = INT32_MAX;

struct TBoxRect
{
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }

    int32_t Left { 0 };
    int32_t Top { 0 };
    int32_t Right { 0 };
    int32_t Bottom { 0 };

    friend bool operator==(const TBoxRect&, const TBoxRect&) = default;
};

// A set of story areas (bit 1 << TStoryIndex). The empty set is a filter of its own:
// see each query.
using TAreaKinds = uint8_t;
inline constexpr TAreaKinds AreaKindBit(int32_t story)
{
    return static_cast<TAreaKinds>(1u << (story & 7));
}

class TBox
{
public:
    // A box under parent, in the document and on the page of the parent (a page is
    // its own children's page).
    explicit TBox(TBox* parent);
    TBox(const TBox&) = delete;
    TBox& operator=(const TBox&) = delete;
    // Unlinks the lines and frees the child list; the children themselves must have
    // been released before (ReleaseBox does).
    virtual ~TBox();

    bool Has(uint16_t flag) const { return (Flags & flag) != 0; }
    int32_t Width() const { return Rect.Width(); }
    int32_t Height() const { return Rect.Height(); }

    TDoc* Document { nullptr };
    uint8_t Kind { bkBox };
    TBox* Parent { nullptr }; // nullptr for a page
    TPage* Page { nullptr };  // the root of the tree
    uint16_t Flags { 0 };
    uint8_t AreaKind { NoArea }; // TStoryIndex of a story area
    // Owned: released to their pools with the box.
    std::vector<TBox*> Children;
    // The lines placed in the box, in order; a line's IndexInBox is its index here.
    std::vector<TLine*> Lines;
    TBoxRect Rect;      // twips, relative to the parent
    TBoxRect PixelRect; // device pixels at the zoom, clipped to the parent
    int32_t MaxHeight { UnlimitedHeight };
    TBoxRect Insets;                 // twips: left, top, right, bottom inner margins
    TBoxRect PixelInsets;            // the insets at the zoom
    int32_t LineBetweenHeight { 0 }; // bands: the rule between columns, 0 none
    int32_t ColumnIndex { -1 };      // columns of a multi-column print layout
    int32_t ExtraBottom { 0 };       // columns: room below the last text box
    int32_t UsedHeight { 0 };        // text boxes: sum of line heights, the next top
    // Scratch values of hit testing.
    int32_t HitDistanceX { 0 };
    int32_t HitDistanceY { 0 };
    int32_t HitDepth { 0 };
    // Scratch value of checkpoint restoring: the stamp of the last restore that found
    // the box recorded.
    uint32_t CheckpointStamp { 0 };
};

class TCellBox : public TBox
{
public:
    explicit TCellBox(TBox* parent);

    bool IsRowEnd() const { return CellIndex < 0; }

    int32_t CellIndex { 0 };            // -1 for a row-end box
    TTextRange CellRange;               // the cell's paragraphs
    TTableCell* CellRecord { nullptr }; // in Row's cells
    int32_t MergeEnd { 0 };             // last row a vertically merged cell spans
    TTableRow* Row { nullptr };
    TTextRange RowRange; // the row's paragraphs
    // The cell's background colour, copied from its record; 0xFF000000 (automatic) for none.
    int32_t Shading { ColorAuto };
};

class TTableBox : public TBox
{
public:
    explicit TTableBox(TBox* parent);

    int32_t FirstParagraph { 0 };
    TBoxRect CellArea; // twips: the union of the cell boxes
    TBoxRect CellAreaPixels;
    TBoxRect MoveHandle;      // pixels
    TBoxRect ResizeHandle;    // pixels
    int32_t HeaderRows { 0 }; // rows repeated at the top of each page part
    int32_t HeaderHeight { 0 };
    int32_t LastHeaderParagraph { 0 };
};

// --- Pools ---------------------------------------------------------------------------
// A box of the kind under parent, from its kind's pool (the one released last) or
// new, reset to a fresh state. Pages are made with NewPage.
TBox* NewBox(TBox* parent, TBoxKind kind);
TCellBox* NewCellBox(TBox* parent);
TTableBox* NewTableBox(TBox* parent);
// Unlinks the box's lines, releases its children and pools it. The caller removes
// it from its parent's children.
void ReleaseBox(TBox* box);
// Releases every child (the last first) and empties the list.
void ClearChildBoxes(TBox* box);
// Releases the child and removes it from the box's children.
void RemoveChildBox(TBox* box, TBox* child);
// Number of boxes of the kind waiting in their pool.
int32_t BoxPoolCount(TBoxKind kind);

// --- Lines in boxes ----------------------------------------------------------------
// Appends the line to the text box's lines (the caller sets its top and the box's
// used height); a line still in another box leaves that one first.
void AppendLineToBox(TBox* box, TLine* line);
// Takes the line out of its box (the lines after it move up an index).
void UnlinkLineFromBox(TLine* line);

// --- Growth and arrangement -----------------------------------------------------------
enum class TForceFit
{
    No,
    Yes,
};
// Grows box (a child of parent) by amount twips, growing the ancestors as needed.
// granted receives what was given. Returns force, or whether the whole amount was
// granted; without force a box at its limit refuses.
bool FitHeight(TBox* parent, TBox* box, int32_t amount, TForceFit force, int32_t& granted);
// Children one under another from the top inset, each keeping its height.
void StackChildrenDown(TBox* box);
// Children from the bottom inset upwards, the last lowest.
void StackChildrenUp(TBox* box);
// Children stacked down, the block centred between the insets.
void CentreChildren(TBox* box);
// By the cell's vertical alignment.
void ArrangeCellContents(TCellBox* cellBox);
