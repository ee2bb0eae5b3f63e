/*
 * Answers questions about box trees: which column, cell, table or area box encloses a box, where a
 * point lands when moved up the pixel offsets, which lines a tree holds, and which descendant is
 * nearest a point. Every query walks Parent links upward or recurses through Children in order, so
 * a box's own lines count before its children's. Hit testing writes HitDistanceX, HitDistanceY and
 * HitDepth on each box it visits and reads them back from ancestors while choosing, so those
 * fields only mean something for boxes of the current search. AreaBoxOf is the one query that
 * changes the tree, appending an area to a column.
 */
#include "layout/BoxQueries.h"

#include "layout/Line.h"
#include "layout/Page.h"
#include "layout/Pagination.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/TableRow.h"

#include <algorithm>

namespace {

// Returned for both edges by CellBoxEdges when a cell box is a row end or has no row.
constexpr int32_t FarAway = 0x3FFFFFFF;

bool InKinds(uint8_t areaKind, TAreaKinds kinds)
{
    // Kinds 8 and above never match, and the short-circuit keeps AreaKindBit from being called for
    // them.
    return areaKind < 8 && (kinds & AreaKindBit(areaKind)) != 0;
}

// The matching rule of the first/last line queries: the empty set matches everything.
bool MatchesLoosely(const TBox* box, TAreaKinds kinds)
{
    return box->AreaKind == NoArea || kinds == 0 || InKinds(box->AreaKind, kinds);
}

// The matching rule of collecting: the empty set matches only boxes that are no area.
bool MatchesStrictly(const TBox* box, TAreaKinds kinds)
{
    return box->AreaKind == NoArea || InKinds(box->AreaKind, kinds);
}

// A box that fails the match is skipped with its whole subtree; with lines null only count grows,
// which is how CountBoxLines shares this walk. Order is pre-order: a box's lines, then each
// child's.
void CollectInto(const TBox* box, TAreaKinds kinds, std::vector<TLine*>* lines, int32_t& count)
{
    if (!MatchesStrictly(box, kinds))
        return;
    if (lines)
        lines->insert(lines->end(), box->Lines.begin(), box->Lines.end());
    count += static_cast<int32_t>(box->Lines.size());
    for (const TBox* child : box->Children)
        CollectInto(child, kinds, lines, count);
}

bool IsHeaderFooterSide(const TBox* box)
{
    // The nearest ancestor-or-self with an area kind decides; a chain with no area box counts as
    // the non-header side.
    for (; box; box = box->Parent) {
        if (box->AreaKind != NoArea)
            return box->AreaKind == siHeadersFooters;
    }
    return false;
}

// Counts the lines before target on one side of the header/footer divide; returns
// whether target was reached.
bool CountLinesBefore(const TBox* box, const TLine* target, bool headerSide, bool inside,
                      int32_t& count)
{
    // Each area box resets inside for its subtree, and boxes with no area inherit it. For a target
    // in main text, a header area sets inside to false, so its lines are walked past but not
    // counted.
    if (box->AreaKind != NoArea)
        inside = (box->AreaKind == siHeadersFooters) == headerSide;
    for (const TLine* line : box->Lines) {
        if (line == target)
            return true;
        if (inside)
            ++count;
    }
    for (const TBox* child : box->Children) {
        if (CountLinesBefore(child, target, headerSide, inside, count))
            return true;
    }
    return false;
}

bool LinesWithin(const TBox* box, TAreaKinds kinds, int32_t first, int32_t last)
{
    if (!MatchesStrictly(box, kinds))
        return true;
    for (const TLine* line : box->Lines) {
        // A line without a paragraph gets -1, which lies outside any range whose first paragraph
        // is 0 or more.
        const int32_t p = line->Paragraph ? line->Paragraph->ParagraphIndex : -1;
        if (p < first || p > last)
            return false;
    }
    return std::all_of(box->Children.begin(), box->Children.end(),
                       [&](const TBox* child) { return LinesWithin(child, kinds, first, last); });
}

int32_t Distance(int32_t a, int32_t extent)
{
    // The distance of a from the span 0 to extent-1. With extent 10: a of -3 gives 3, 5 gives 0,
    // 10 gives 1, 12 gives 3.
    if (a < 0)
        return -a;
    if (a < extent)
        return 0;
    return a - extent + 1;
}

// The depth of the deepest ancestor-or-self of v that contains the point; -1 when none.
int32_t ContainmentDepth(const TBox* v, const TBox* root)
{
    // Relies on ancestors having been visited, and so given their distances, before v; the root
    // itself is never examined.
    for (; v && v != root; v = v->Parent) {
        if (v->HitDistanceX == 0 && v->HitDistanceY == 0)
            return v->HitDepth;
    }
    return -1;
}

struct THitSearch
{
    const TBox* Root { nullptr };
    const THitFilter* Filter { nullptr };
    TBox* Best { nullptr };
};

void VisitForHit(THitSearch& search, TBox* v, int32_t a, int32_t b, int32_t depth)
{
    // A merged continuation box and its subtree are left out of the search entirely.
    if (v->Has(bfMergedContinuation))
        return;
    if (search.Filter->RestrictKinds && !MatchesStrictly(v, search.Filter->Kinds))
        return;
    v->HitDistanceX = Distance(a, v->PixelRect.Width());
    v->HitDistanceY = Distance(b, v->PixelRect.Height());
    v->HitDepth = depth;
    // Distances are recorded on every visited box even when it cannot be the answer, because
    // ContainmentDepth of later candidates reads them from ancestors.
    if (!v->Lines.empty() || search.Filter->AcceptEmpty) {
        TBox* best = search.Best;
        // A box containing the point always replaces the best so far, so of several containing
        // boxes the last visited wins.
        bool better = v->HitDistanceX == 0 && v->HitDistanceY == 0;
        if (!better && !best)
            better = true;
        // Otherwise the candidate whose ancestry contains the point more deeply wins; on a tie the
        // smaller sum of distances wins, and >= lets the later box take equal sums. Example: best
        // at (0,4), v at (2,1), both depth 0: 4 >= 3, so v wins.
        if (!better) {
            const int32_t mine = ContainmentDepth(v, search.Root);
            const int32_t theirs = ContainmentDepth(best, search.Root);
            better = mine > theirs || (mine == theirs && best->HitDistanceX + best->HitDistanceY >=
                                                             v->HitDistanceX + v->HitDistanceY);
        }
        if (better)
            search.Best = v;
    }
    for (TBox* child : v->Children)
        VisitForHit(search, child, a - child->PixelRect.Left, b - child->PixelRect.Top, depth + 1);
}

} // namespace

TBox* ColumnBoxOf(TBox* box)
{
    for (; box; box = box->Parent) {
        if (box->Has(bfColumn))
            return box;
    }
    return nullptr;
}

TBox* FindColumnBox(TBox* box)
{
    if (TBox* column = ColumnBoxOf(box))
        return column;
    for (; box; box = box->Parent) {
        if (box->Has(bfArea) && !box->Has(bfTable | bfCell))
            return box;
    }
    return nullptr;
}

TCellBox* FindBoxAncestorCell(TBox* box)
{
    for (; box; box = box->Parent) {
        if (box->Has(bfCell))
            return static_cast<TCellBox*>(box);
    }
    return nullptr;
}

TTableBox* FindBoxAncestorTable(TBox* box)
{
    for (; box; box = box->Parent) {
        if (box->Has(bfTable))
            return static_cast<TTableBox*>(box);
    }
    return nullptr;
}

bool BoxHasAncestor(const TBox* box, const TBox* other)
{
    if (!box || !other)
        return false;
    for (const TBox* up = box->Parent; up; up = up->Parent) {
        if (up == other)
            return true;
    }
    return false;
}

TPoint BoxOffsetToAncestor(const TBox* box, TPoint point, const TBox* ancestor)
{
    // If ancestor is not on the chain, offsets are added all the way to the root. Example: a box
    // at pixel left 5 inside a parent at left 20 moves x 1 to 26.
    for (; box && box != ancestor; box = box->Parent) {
        point.X += box->PixelRect.Left;
        point.Y += box->PixelRect.Top;
    }
    return point;
}

TPoint BoxToViewOrigin(const TBox* box, TPoint point)
{
    return BoxOffsetToAncestor(box, point, nullptr);
}

TPoint BoxPointToPage(const TBox* box, TPoint point)
{
    // The page is where the walk stops, so the page's own offset is not added.
    return BoxOffsetToAncestor(box, point, box ? box->Page : nullptr);
}

TBox* AreaBoxOf(TBox* box, uint8_t kind)
{
    TBox* column = ColumnBoxOf(box);
    if (!column)
        return nullptr;
    for (TBox* child : column->Children) {
        if (child->AreaKind == kind && child->Has(bfArea))
            return child;
    }
    // The new area spans the column's width with the column's left and right insets, and is
    // appended as the column's last child.
    TBox* area = NewBox(column, bkBox);
    area->Flags = bfArea;
    area->AreaKind = kind;
    area->Rect.Right = column->Width();
    area->Insets.Left = column->Insets.Left;
    area->Insets.Right = column->Insets.Right;
    column->Children.push_back(area);
    return area;
}

bool BoxIsEmpty(const TBox* box)
{
    if (!box->Lines.empty())
        return false;
    return std::all_of(box->Children.begin(), box->Children.end(),
                       [](const TBox* child) { return BoxIsEmpty(child); });
}

bool BoxIsAtPageTop(const TBox* box)
{
    if (!BoxIsEmpty(box))
        return false;
    const TBox* child = box;
    // Climbs to the column: a cell sits beside its siblings, so it only needs none above it; any
    // other box must be its parent's first child.
    while (child->Parent && !child->Has(bfColumn)) {
        const TBox* parent = child->Parent;
        if (child->Has(bfCell)) {
            for (const TBox* sibling : parent->Children) {
                if (sibling != child && sibling->Rect.Top < child->Rect.Top)
                    return false;
            }
        } else if (parent->Children.empty() || parent->Children.front() != child) {
            return false;
        }
        child = parent;
    }
    // The column's parent is taken as the band, which must come before every other band among its
    // parent's children; non-band siblings before it do not matter.
    const TBox* band = child->Has(bfColumn) ? child->Parent : nullptr;
    if (!band || !band->Parent)
        return true; // a tree of its own (a header or footer area): its top counts
    for (const TBox* sibling : band->Parent->Children) {
        if (sibling == band)
            return true;
        if (sibling->Has(bfBand))
            return false;
    }
    return true;
}

bool BoxLinesWithinParagraphs(const TBox* box, TAreaKinds kinds, const TTextRange& range)
{
    return LinesWithin(box, kinds, range.Start.Paragraph, range.End.Paragraph);
}

TLine* FirstLineInBoxTree(const TBox* box, TAreaKinds kinds)
{
    if (!box)
        return nullptr;
    if (!box->Lines.empty() && MatchesLoosely(box, kinds))
        return box->Lines.front();
    for (const TBox* child : box->Children) {
        if (TLine* line = FirstLineInBoxTree(child, kinds))
            return line;
    }
    return nullptr;
}

TLine* LastLineInBoxTree(const TBox* box, TAreaKinds kinds)
{
    if (!box)
        return nullptr;
    // Children are searched last-first before the box's own lines, mirroring the order
    // FirstLineInBoxTree uses.
    for (auto it = box->Children.rbegin(); it != box->Children.rend(); ++it) {
        if (TLine* line = LastLineInBoxTree(*it, kinds))
            return line;
    }
    if (!box->Lines.empty() && MatchesLoosely(box, kinds))
        return box->Lines.back();
    return nullptr;
}

std::vector<TLine*> CollectBoxLines(const TBox* box, TAreaKinds kinds)
{
    std::vector<TLine*> lines;
    int32_t count = 0;
    if (box)
        CollectInto(box, kinds, &lines, count);
    return lines;
}

int32_t CountBoxLines(const TBox* box, TAreaKinds kinds)
{
    int32_t count = 0;
    if (box)
        CollectInto(box, kinds, nullptr, count);
    return count;
}

int32_t LineOrdinalInPage(const TPage* page, const TLine* line)
{
    if (!page || !line || !line->Box)
        return 0;
    const bool headerSide = IsHeaderFooterSide(line->Box);
    int32_t count = 0;
    // Lines in boxes above any area count for the non-header side only. The found flag is ignored,
    // so a line missing from the page yields the whole side's count.
    CountLinesBefore(page, line, headerSide, !headerSide, count);
    return count;
}

TSection* PageSection(TPage* page)
{
    TDoc* doc = page ? page->Document : nullptr;
    if (!doc)
        return nullptr;
    // Header and footer children are skipped; with no line in the kinds, the page's stored section
    // is used.
    const TAreaKinds kinds =
        AreaKindBit(siMainText) | AreaKindBit(siFootnotes) | AreaKindBit(siEndnotes);
    for (const TBox* child : page->Children) {
        if (child->AreaKind == siHeadersFooters)
            continue;
        if (const TLine* line = FirstLineInBoxTree(child, kinds); line && line->Paragraph)
            return doc->SectionOfParagraph(line->Paragraph->ParagraphIndex);
    }
    return page->Section;
}

bool IsBoxCellSelected(TBox* box)
{
    TCellBox* cell = FindBoxAncestorCell(box);
    if (!cell || !box->Document)
        return false;
    const TCompoundFragment& selection = *box->Document->Selection;
    // A caret with no extent never selects a cell.
    if (IsCaretOnly(selection))
        return false;
    // The cell counts as selected when the end of its range lies in the selection, ends included.
    return FragmentContainsPositionInclusive(cell->CellRange.End, selection);
}

TPoint CellBoxEdges(const TCellBox* cellBox)
{
    if (cellBox->IsRowEnd() || !cellBox->Row)
        return { FarAway, FarAway };
    const TTableRow& row = *cellBox->Row;
    // The index is clamped into the cell array. Example: index 2 gives left Cells[1].Right and
    // right Cells[2].Right; index 0 starts at row.Left.
    const int32_t index = std::clamp(cellBox->CellIndex, 0, MaxTableCells - 1);
    const int32_t left = index == 0 ? row.Left : row.Cells[static_cast<size_t>(index - 1)].Right;
    return { left, row.Cells[static_cast<size_t>(index)].Right };
}

int32_t TextWidthOfBox(const TBox* box, int32_t paragraph)
{
    TDoc* doc = box->Document;
    const bool inTable = FindBoxAncestorCell(const_cast<TBox*>(box)) != nullptr;
    // Outside tables, view mode 1 takes the section's page width minus both margins and mode 2 the
    // draft wrap width; otherwise the box width minus its insets. Each result is at least 0.
    if (doc && !inTable && doc->ViewMode == 1) {
        const TPageParams& params = doc->SectionAt(paragraph)->PageParams;
        return std::max(0, params[TPageParams::ppWidth] - params[TPageParams::ppLeftMargin] -
                               params[TPageParams::ppRightMargin]);
    }
    if (doc && !inTable && doc->ViewMode == 2)
        return std::max(0, DraftWrapWidth(*doc));
    return std::max(0, box->Width() - box->Insets.Left - box->Insets.Right);
}

TBox* HitTestChildBoxes(TBox* box, int32_t x, int32_t y, const THitFilter& filter)
{
    // Only the box's descendants are candidates, starting at depth 0; nullptr comes back when none
    // qualifies.
    THitSearch search { box, &filter, nullptr };
    for (TBox* child : box->Children)
        VisitForHit(search, child, x - child->PixelRect.Left, y - child->PixelRect.Top, 0);
    return search.Best;
}
