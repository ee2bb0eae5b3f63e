/*
 * Keeps laid-out boxes in three free-list pools (plain, cell, table) and hands out recycled boxes
 * reset to a fresh state under a new parent; pages go through NewPage and ReleasePageBox instead.
 * ReleaseBox works depth first: it unlinks the box's lines, releases its children last first,
 * clears the document's current table box if it points there, and pools the box by its Kind. Each
 * line in a box's Lines carries IndexInBox, which append and unlink keep equal to its position.
 * FitHeight grows a box and then, through recursion, each ancestor in turn, so a child gets only
 * what every level above it can give.
 */
#include "layout/Box.h"

#include "foundation/FreeList.h"
#include "foundation/MulDiv.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/TableRow.h"

#include <algorithm>

namespace {

// Created on first use and reached through a static pointer, so no destructor runs for the pool at
// program exit.
TFreeList<TBox>& PlainPool()
{
    static auto* pool = new TFreeList<TBox>(16384);
    return *pool;
}

TFreeList<TCellBox>& CellPool()
{
    static auto* pool = new TFreeList<TCellBox>(4096);
    return *pool;
}

TFreeList<TTableBox>& TablePool()
{
    static auto* pool = new TFreeList<TTableBox>(32);
    return *pool;
}

// Gives a recycled box the state of a fresh one under parent, which must not be null since it is
// dereferenced. Kind is left alone because each pool holds one kind only.
void ResetBox(TBox& box, TBox* parent)
{
    box.Parent = parent;
    // A page is its children's page; deeper boxes take the parent's page.
    box.Page = parent->Kind == bkPage ? static_cast<TPage*>(parent) : parent->Page;
    box.Document = parent->Document;
    box.Flags = 0;
    box.AreaKind = NoArea;
    box.Children.clear();
    box.Lines.clear();
    box.Rect = {};
    box.PixelRect = {};
    box.MaxHeight = UnlimitedHeight;
    box.Insets = {};
    box.PixelInsets = {};
    box.LineBetweenHeight = 0;
    box.ColumnIndex = -1;
    box.ExtraBottom = 0;
    box.UsedHeight = 0;
}

// Only lines that still point back at this box lose their link; a line that has already moved to
// another box keeps its new owner.
void UnlinkBoxLines(TBox& box)
{
    for (TLine* line : box.Lines) {
        if (line->Box == &box)
            line->Box = nullptr;
    }
    box.Lines.clear();
}

// A box that shows a real cell: the row-end box and boxes covered by a vertical merge do not
// count.
bool IsCellWithRow(const TBox* box)
{
    return box->Has(bfCell) && !box->Has(bfRowEnd) && !box->Has(bfMergedContinuation);
}

// The height the children of a container take when they stand one under another.
int32_t ChildrenHeight(const TBox* box)
{
    // Summed in 64 bits and clamped, so many tall children cannot overflow the result.
    int64_t sum = 0;
    for (const TBox* child : box->Children)
        sum += child->Height();
    return ClampToInt32(sum);
}

// growth: what box is about to gain.
int32_t ContentHeight(const TBox* parent, const TBox* box, int32_t growth)
{
    // Cells of a table stand side by side, so the box's own bottom edge stands for the table
    // content it reaches. A cell with a record adds half of its separator below: bottom 1000 with
    // SeparatorBelow 30 gives 1015.
    if (parent->Has(bfTable)) {
        int32_t h = box->Rect.Bottom;
        if (IsCellWithRow(box)) {
            const auto* cell = static_cast<const TCellBox*>(box);
            if (cell->CellRecord)
                h += cell->CellRecord->SeparatorBelow / 2;
        }
        return h;
    }
    // Columns stand side by side: a band is as tall as its tallest column, and summing
    // them would make every further column ask for the height of all before it.
    if (parent->Has(bfBand)) {
        int64_t others = 0;
        for (const TBox* child : parent->Children) {
            if (child != box)
                others = std::max<int64_t>(others, child->Height());
        }
        // Example: columns of 500 and 800 in a band 800 tall inside. The 500 column growing by 400
        // gives max(500, 800 - 400) = 500, and FitHeight's need is 400 + 500 - 800 = 100, so the
        // band grows to 900, the column's new height. Growing by 200 gives 600 and a need of 0.
        return ClampToInt32(std::max<int64_t>(box->Height(), others - growth));
    }
    // Cells count all their children as well: a cell may hold text and a nested table.
    if (parent->Kind == bkPage || parent->Has(bfColumn | bfArea | bfCell) || !parent->Parent)
        return ChildrenHeight(parent);
    // Any other parent is taken to hold only this box's height.
    return box->Height();
}

} // namespace

TBox::TBox(TBox* parent)
{
    // With no parent, Parent, Page and Document stay null, as they are for a page.
    if (parent) {
        Parent = parent;
        Page = parent->Kind == bkPage ? static_cast<TPage*>(parent) : parent->Page;
        Document = parent->Document;
    }
}

TBox::~TBox()
{
    UnlinkBoxLines(*this);
    // Keeps the document from holding a pointer to a destroyed box.
    if (Document && Document->CurrentTableBox == this)
        Document->CurrentTableBox = nullptr;
}

TCellBox::TCellBox(TBox* parent) : TBox(parent)
{
    Kind = bkCell;
}

TTableBox::TTableBox(TBox* parent) : TBox(parent)
{
    Kind = bkTable;
}

TBox* NewBox(TBox* parent, TBoxKind kind)
{
    switch (kind) {
    case bkCell:
        return NewCellBox(parent);
    case bkTable:
        return NewTableBox(parent);
    case bkPage:
        return NewPage(parent ? parent->Document : nullptr);
    default:
        break;
    }
    // Take yields null when the pool is empty; a new box is then built, already fresh.
    TBox* box = PlainPool().Take();
    if (!box)
        return new TBox(parent);
    ResetBox(*box, parent);
    return box;
}

TCellBox* NewCellBox(TBox* parent)
{
    TCellBox* box = CellPool().Take();
    if (!box)
        return new TCellBox(parent);
    ResetBox(*box, parent);
    // Besides the base fields, every cell field is reset, so no record or row pointer from a box's
    // earlier use survives.
    box->CellIndex = 0;
    box->CellRange = {};
    box->CellRecord = nullptr;
    box->MergeEnd = 0;
    box->Row = nullptr;
    box->RowRange = {};
    box->Shading = ColorAuto;
    return box;
}

TTableBox* NewTableBox(TBox* parent)
{
    TTableBox* box = TablePool().Take();
    if (!box)
        return new TTableBox(parent);
    ResetBox(*box, parent);
    // The table fields are reset as well. MoveHandle and ResizeHandle are left as they were and
    // are only written again by pixel updates of a part that starts or ends the table.
    box->FirstParagraph = 0;
    box->CellArea = {};
    box->CellAreaPixels = {};
    box->HeaderRows = 0;
    box->HeaderHeight = 0;
    box->LastHeaderParagraph = 0;
    return box;
}

void ReleasePageBox(TPage* page); // Page.cpp

// Null is ignored. Lines and children are let go before the box enters a pool, so a pooled box
// holds no links into a tree. The box stays in its parent's Children; the caller removes it.
void ReleaseBox(TBox* box)
{
    if (!box)
        return;
    UnlinkBoxLines(*box);
    ClearChildBoxes(box);
    if (box->Document && box->Document->CurrentTableBox == box)
        box->Document->CurrentTableBox = nullptr;
    box->Parent = nullptr;
    switch (box->Kind) {
    case bkCell:
        CellPool().Release(static_cast<TCellBox*>(box));
        break;
    case bkTable:
        TablePool().Release(static_cast<TTableBox*>(box));
        break;
    case bkPage:
        ReleasePageBox(static_cast<TPage*>(box));
        break;
    default:
        PlainPool().Release(box);
        break;
    }
}

void ClearChildBoxes(TBox* box)
{
    // The last child first; each ReleaseBox call releases that child's own children in turn.
    for (auto it = box->Children.rbegin(); it != box->Children.rend(); ++it)
        ReleaseBox(*it);
    box->Children.clear();
}

void RemoveChildBox(TBox* box, TBox* child)
{
    auto& children = box->Children;
    // The child is released even when it is not among the box's children.
    const auto it = std::find(children.begin(), children.end(), child);
    if (it != children.end())
        children.erase(it);
    ReleaseBox(child);
}

int32_t BoxPoolCount(TBoxKind kind)
{
    switch (kind) {
    case bkCell:
        return CellPool().Count();
    case bkTable:
        return TablePool().Count();
    case bkPage:
        return PagePoolCount();
    default:
        return PlainPool().Count();
    }
}

void AppendLineToBox(TBox* box, TLine* line)
{
    // A line already in a box, even this same one, leaves it first, so it is never listed twice;
    // its new index is the end of the list.
    if (line->Box)
        UnlinkLineFromBox(line);
    line->Box = box;
    line->IndexInBox = static_cast<int32_t>(box->Lines.size());
    box->Lines.push_back(line);
}

void UnlinkLineFromBox(TLine* line)
{
    TBox* box = line->Box;
    // The line is detached even when its box's list turns out not to hold it.
    line->Box = nullptr;
    if (!box)
        return;
    auto& lines = box->Lines;
    // The index is a hint: trust it only when it names the line.
    auto at = lines.end();
    const auto hint = static_cast<size_t>(line->IndexInBox);
    if (line->IndexInBox >= 0 && hint < lines.size() && lines[hint] == line)
        at = lines.begin() + static_cast<std::ptrdiff_t>(hint);
    else
        at = std::find(lines.begin(), lines.end(), line);
    if (at == lines.end())
        return;
    // Every later line moves up one index, keeping IndexInBox equal to its position.
    at = lines.erase(at);
    for (; at != lines.end(); ++at)
        --(*at)->IndexInBox;
}

bool FitHeight(TBox* parent, TBox* box, int32_t amount, TForceFit force, int32_t& granted)
{
    granted = 0;
    if (!parent || !box)
        return false;
    // The document flag dfFlowingCell forces every fit, whatever the caller asked.
    bool forced = force == TForceFit::Yes;
    if (box->Document && box->Document->Flag(dfFlowingCell))
        forced = true;

    const int64_t limit = box->MaxHeight;
    const int64_t current = box->Height();
    // Not enough room under MaxHeight: unforced, nothing is given; forced, only the room left is
    // given, and none left means failure.
    if (limit < current + amount) {
        if (!forced)
            return false;
        granted = ClampToInt32(limit - current);
        if (granted <= 0) {
            granted = 0;
            return false;
        }
    } else {
        granted = amount;
    }

    // need is what the parent lacks: the granted growth plus its content height, less its inner
    // height (height minus top and bottom insets). Zero or below means the parent already has
    // room.
    const int64_t h = ContentHeight(parent, box, granted);
    int64_t need = static_cast<int64_t>(granted) + h + parent->Rect.Top + parent->Insets.Top +
                   parent->Insets.Bottom - parent->Rect.Bottom;
    int64_t ask = need;
    // A row's height applies to a cell box that holds a real cell. A positive height is a minimum
    // asked while the cell is still empty. A negative height is exact: its size is asked once,
    // while empty, and nothing later.
    if (IsCellWithRow(parent)) {
        const auto* cell = static_cast<const TCellBox*>(parent);
        const int32_t rowHeight = cell->Row ? cell->Row->Height : 0;
        const bool empty = parent->Rect.Top == parent->Rect.Bottom;
        if (rowHeight > 0 && empty)
            ask = std::max<int64_t>(need, rowHeight);
        else if (rowHeight < 0)
            need = ask = empty ? -static_cast<int64_t>(rowHeight) : 0;
    }

    int64_t got = ask;
    // The parent is grown by recursion. The root (no parent) cannot grow, so it fails; forced, the
    // growth goes on with nothing from above.
    if (ask > 0) {
        int32_t parentGranted = 0;
        const bool ok =
            parent->Parent && FitHeight(parent->Parent, parent, ClampToInt32(ask),
                                        forced ? TForceFit::Yes : TForceFit::No, parentGranted);
        if (!ok && !forced)
            return false;
        got = ok ? parentGranted : 0;
    }
    // What the parent could not give comes off the grant. Example: amount 300 and a need of 200,
    // of which the grandparent grants 150: short by 50, so the box grows 250.
    const int64_t shortBy = std::max<int64_t>(0, need - got);
    granted = ClampToInt32(std::max<int64_t>(0, granted - shortBy));
    box->Rect.Bottom += granted;
    // Forced calls report success even when they got less than amount.
    return forced || granted == amount;
}

void StackChildrenDown(TBox* box)
{
    // Only the tops move; each child keeps its height, starting at the top inset.
    int32_t y = box->Insets.Top;
    for (TBox* child : box->Children) {
        const int32_t height = child->Height();
        child->Rect.Top = y;
        child->Rect.Bottom = y + height;
        y += height;
    }
}

void StackChildrenUp(TBox* box)
{
    // From the inner bottom upwards: height 1000, bottom inset 100 and children of 200 and 300 put
    // the last at 600..900 and the first at 400..600.
    int32_t y = box->Height() - box->Insets.Bottom;
    for (auto it = box->Children.rbegin(); it != box->Children.rend(); ++it) {
        TBox* child = *it;
        const int32_t height = child->Height();
        child->Rect.Bottom = y;
        child->Rect.Top = y - height;
        y -= height;
    }
}

void CentreChildren(TBox* box)
{
    if (box->Children.empty())
        return;
    // The block is measured from the first child's top to the last child's bottom as they stand
    // now, so gaps between them count. Example: height 1000, no insets, block 400 gives room 600
    // and a first top of 300. A block taller than the room starts above the top inset.
    const int32_t block = box->Children.back()->Rect.Bottom - box->Children.front()->Rect.Top;
    const int32_t room = box->Height() - box->Insets.Top - box->Insets.Bottom - block;
    int32_t y = box->Insets.Top + room / 2;
    for (TBox* child : box->Children) {
        const int32_t height = child->Height();
        child->Rect.Top = y;
        child->Rect.Bottom = y + height;
        y += height;
    }
}

void ArrangeCellContents(TCellBox* cellBox)
{
    if (cellBox->Children.empty())
        return;
    // A cell without a record is aligned to the top.
    const uint8_t align = cellBox->CellRecord ? cellBox->CellRecord->VertAlign : uint8_t { cvaTop };
    if (align == cvaCentre)
        CentreChildren(cellBox);
    else if (align == cvaBottom)
        StackChildrenUp(cellBox);
    else
        StackChildrenDown(cellBox);
}
