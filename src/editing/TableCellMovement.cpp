#include "editing/InsertMemoryFormat.h"
#include "editing/TableDefaults.h"
#include "editing/TableInsertionSteps.h"
#include "foundation/Memory.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"

#include <algorithm>
#include <memory>

namespace {

// A cell reached over a vertical merge stands for the merged-away cell passed: the next
// movement from it goes on from there, in the row where the movement was.
void ResumeAfterMerge(TDoc& doc, const TTextRange& table, TTextRange& cell)
{
    TTextRange passed;
    if (doc.CellMoveOrigin == cell.Start.Paragraph &&
        doc.CellMoveMergedAway >= table.Start.Paragraph &&
        doc.CellMoveMergedAway <= table.End.Paragraph &&
        doc.GetCellRange(doc.CellMoveMergedAway, passed)) {
        cell = passed;
    }
    doc.CellMoveOrigin = -1;
    doc.CellMoveMergedAway = -1;
}

// Puts the caret into the cell at the paragraph: at the start of an empty cell, else with
// the cell's text selected from its start. mergedAway: the merged-away cell the cell was
// reached for (-1 none), remembered for the next movement.
void EnterCell(TDoc& doc, int32_t paragraph, int32_t mergedAway)
{
    TTextRange target;
    if (!doc.GetCellRange(paragraph, target))
        return;
    if (mergedAway >= 0) {
        doc.CellMoveOrigin = target.Start.Paragraph;
        doc.CellMoveMergedAway = mergedAway;
    }
    TPushedFlags quiet(doc, { dfNoPiecewiseSelectionRepaint });
    const int32_t last = target.End.Paragraph;
    const int32_t textEnd = std::max(0, doc.Par(last)->Length() - 1);
    if (last == target.Start.Paragraph && textEnd == 0) {
        doc.SetCursorPos(target.Start.Paragraph, 0, 0, TDoc::scRemoveSelection);
    } else {
        doc.SetSelection(target.Start.Paragraph, 0, last, textEnd, 0);
        doc.Anchor = target.Start;
        TTextPosition start = target.Start;
        doc.LocatePosition(start);
        doc.SetCursor(start, 0);
    }
    doc.ScrollCaretIntoView(TDoc::svTwoLines);
    doc.Repaint();
}

} // namespace

void TDoc::GoToNextCell()
{
    TTextRange table;
    TTextRange cell;
    if (!GetTableRange(Caret.Paragraph, table) || !GetCellRange(Caret.Paragraph, cell))
        return;
    ResumeAfterMerge(*this, table, cell);

    int32_t next = cell.End.Paragraph + 1;
    if (IsRowMarkPar(cell.End.Paragraph) || (next <= table.End.Paragraph && IsRowMarkPar(next))) {
        const int32_t rowMark = IsRowMarkPar(cell.End.Paragraph) ? cell.End.Paragraph : next;
        if (rowMark >= table.End.Paragraph) {
            // A copy of this row without its vertical merges, every cell formatted like
            // this one.
            const TNewCellFormats formats =
                CellFormatsOf(*this, cell.Start.Paragraph, TFormatsAt::Start);
            const std::shared_ptr<const TTableInfo> info = GetTableInfo(cell.Start.Paragraph);
            const int32_t first =
                info ? InsertRowLike(*this, table.Start.Paragraph,
                                     info->RowOf(cell.Start.Paragraph), -1, &formats)
                     : -1;
            if (first < 0)
                return;
            GetPostActions().Caret = { first, 0 };
            GetPostActions().Selection->Clear();
            return;
        }
        next = rowMark + 1;
    }
    if (next > table.End.Paragraph)
        return;
    // A cell covered by a merged cell above stands for that cell: the caret goes there,
    // and the next Tab comes back to this row.
    int32_t mergedAway = -1;
    for (int32_t guard = 0; IsCellMergedAway(next) && guard < ParCount(); ++guard) {
        const int32_t origin = GetMergeOrigin(next);
        if (origin == next || origin < table.Start.Paragraph)
            break;
        mergedAway = next;
        next = origin;
    }
    EnterCell(*this, next, mergedAway);
}

void TDoc::GoToPreviousCell(int32_t paragraph)
{
    TTextRange table;
    TTextRange cell;
    if (paragraph < 0 || paragraph >= ParCount() || !GetTableRange(paragraph, table) ||
        !GetCellRange(paragraph, cell))
        return;
    ResumeAfterMerge(*this, table, cell);
    int32_t previous = cell.Start.Paragraph - 1;
    if (previous >= table.Start.Paragraph && IsRowMarkPar(previous))
        --previous;
    if (previous < table.Start.Paragraph)
        return;
    int32_t mergedAway = -1;
    const int32_t origin = GetMergeOrigin(previous);
    if (origin != previous && origin >= table.Start.Paragraph) {
        mergedAway = previous;
        previous = origin;
    }
    EnterCell(*this, previous, mergedAway);
}

void TDoc::MoveCaretOffRowMark()
{
    int32_t paragraph = Caret.Paragraph;
    if (paragraph < 0 || !IsRowMarkPar(paragraph) || paragraph + 1 >= ParCount())
        return;
    ++paragraph;
    while (paragraph + 1 < ParCount() && IsCellMergedAway(paragraph)) {
        TTextRange cell;
        if (!GetCellRange(paragraph, cell))
            break;
        paragraph = cell.End.Paragraph + 1;
    }
    MakePosition(paragraph, 0, Caret);
    UpdateCurrentFormat();
}
