#pragma once

#include "foundation/Geometry.h"
#include "layout/Box.h"

#include <cstdint>
#include <vector>

class TCompoundFragment;
class TSection;

// Queries on box trees; all of them walk parent references or descend the children.

// The nearest ancestor or self with the column flag, or nullptr.
TBox* ColumnBoxOf(TBox* box);
// ColumnBoxOf, or else the nearest story area that is neither a table nor a cell box.
TBox* FindColumnBox(TBox* box);
TCellBox* FindBoxAncestorCell(TBox* box);
TTableBox* FindBoxAncestorTable(TBox* box);
// Whether other is a strict ancestor of box.
bool BoxHasAncestor(const TBox* box, const TBox* other);
// The point moved by the pixel left and top of every box from box up to, not
// including, ancestor (nullptr: up to the root).
TPoint BoxOffsetToAncestor(const TBox* box, TPoint point, const TBox* ancestor);
TPoint BoxToViewOrigin(const TBox* box, TPoint point);
TPoint BoxPointToPage(const TBox* box, TPoint point);
// The story area of the kind in box's column, made when missing.
TBox* AreaBoxOf(TBox* box, uint8_t kind);

// Neither the box nor a descendant holds a line.
bool BoxIsEmpty(const TBox* box);
// Empty, the first thing of its column, and in the page's first band.
bool BoxIsAtPageTop(const TBox* box);
// Every line of the tree (areas of the kinds, and boxes that are no area) belongs to a
// paragraph between the range's start and end paragraphs.
bool BoxLinesWithinParagraphs(const TBox* box, TAreaKinds kinds, const TTextRange& range);
// The first (last) line of the tree, depth first, among boxes that are no area or whose
// area kind is in kinds; an empty set matches every box.
TLine* FirstLineInBoxTree(const TBox* box, TAreaKinds kinds);
TLine* LastLineInBoxTree(const TBox* box, TAreaKinds kinds);
// The lines of the tree in order. Here a box of an area kind outside kinds is skipped
// with its subtree, so an empty set keeps only boxes that are no area.
std::vector<TLine*> CollectBoxLines(const TBox* box, TAreaKinds kinds);
int32_t CountBoxLines(const TBox* box, TAreaKinds kinds);
// The number of lines before line on its page, counting only the header and footer
// side or only the other side, as the line's box is.
int32_t LineOrdinalInPage(const TPage* page, const TLine* line);
// The section of the paragraph of the page's first line in the text or note areas.
TSection* PageSection(TPage* page);
bool IsBoxCellSelected(TBox* box);
// The cell's left and right edge in twips; 0x3FFFFFFF for both in a row-end box.
TPoint CellBoxEdges(const TCellBox* cellBox);
// Twips available for the lines of the paragraph in the box.
int32_t TextWidthOfBox(const TBox* box, int32_t paragraph);

// What hit testing considers.
struct THitFilter
{
    bool RestrictKinds { false }; // only boxes that are no area or of the kinds
    TAreaKinds Kinds { 0 };
    bool AcceptEmpty { false }; // boxes without lines may be the answer
};
// The child box (at any depth) nearest to the point, in pixels relative to box.
TBox* HitTestChildBoxes(TBox* box, int32_t x, int32_t y, const THitFilter& filter);
