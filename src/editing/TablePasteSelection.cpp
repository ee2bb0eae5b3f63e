/*
 * Pastes into table cells in three ways, each working from the table layout (TTableInfo) read
 * before any edit. Cells are filled from the last selected one back to the first, so the paragraph
 * numbers of cells not yet reached stay valid while earlier text grows or shrinks. Whole-cell
 * targets come from CellsOf as (row, cell) keys, and their content comes from pasted cells or text
 * pieces that repeat in turn when there are fewer of them than targets. PasteIntoEachRange instead
 * reloads the paste document for each range and piece and inserts it at a caret or selection set
 * up there.
 */
#include "editing/PasteData.h"
#include "editing/PasteSteps.h"
#include "editing/RowFormatRequest.h"
#include "editing/TableCellEdits.h"
#include "editing/TableQueries.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// The whole cells the selection takes, in reading order; cells covered by a merged cell
// above are left out.
std::set<TCellKey> CellsOf(TDoc& doc, const TTableInfo& table, const TCompoundFragment& selection)
{
    std::set<TCellKey> cells;
    // The selection is split at row marks and cell fragments are merged so that each range starts
    // in the cell it covers; only that start paragraph is looked at below.
    TPooledFragment ranges = doc.SplitAtRowMarks(selection);
    if (IsCaretOnly(*ranges))
        return cells;
    doc.MergeCellFragments(*ranges);
    for (int32_t i = 0; i < ranges->Count(); ++i) {
        const int32_t paragraph = ranges->Item(i).Start.Paragraph;
        const int32_t row = table.RowOf(paragraph);
        // Ranges outside the table's rows, row-mark paragraphs and cells merged away are skipped;
        // the cell index is then bounded by the cells both record and paragraphs have, which also
        // drops a row end's index.
        if (row < 0 || doc.IsRowMarkPar(paragraph) || doc.IsCellMergedAway(paragraph))
            continue;
        const int32_t cell = doc.GetCellIndex(paragraph);
        if (cell >= 0 && cell < UsedCells(table.Rows[static_cast<size_t>(row)]))
            cells.insert({ row, cell });
    }
    return cells;
}

std::shared_ptr<const TTableInfo> SelectionTableOf(TDoc& doc, const TCompoundFragment& selection)
{
    // The table is the one holding the first range's start; an empty selection gives nullptr.
    return selection.Count() > 0 ? doc.GetTableInfo(selection.Item(0).Start.Paragraph) : nullptr;
}

// The pieces the data are spread over cells in: the paragraphs, or, when every paragraph
// holds a tab, the stretches between the tabs.
std::vector<TTextRange> SpreadPieces(TDoc& paste, int32_t wholeParagraphs)
{
    // last is the index of the paste document's final main-text paragraph.
    const int32_t last = paste.StoryLast(siMainText);
    // The final paragraph counts when it holds something: its missing end is added.
    int32_t count = std::min(wholeParagraphs, last + 1);
    // Example: two whole paragraphs and three in the story gives count 2, then 3 if the third has
    // text before its end.
    if (count <= last && TextEnd(paste, count) > 0)
        ++count;
    // With no paragraph to look at, the data count as untabbed and no pieces result.
    bool tabbed = count > 0;
    for (int32_t p = 0; p < count && tabbed; ++p) {
        const TPar& par = *paste.Par(p);
        bool tab = false;
        for (int32_t o = 0; o < TextEnd(paste, p) && !tab; ++o)
            tab = par.CodeAt(o) == ccTab;
        tabbed = tab;
    }
    std::vector<TTextRange> pieces;
    for (int32_t p = 0; p < count; ++p) {
        const TPar& par = *paste.Par(p);
        const int32_t end = TextEnd(paste, p);
        int32_t start = 0;
        // Each tab closes a piece and is itself left out: "a\tb" gives pieces 0..1 and 2..3; a
        // trailing tab leaves an empty last piece.
        for (int32_t o = 0; tabbed && o < end; ++o) {
            if (par.CodeAt(o) != ccTab)
                continue;
            TTextRange piece;
            MakeRange(p, start, p, o, piece);
            pieces.push_back(piece);
            start = o + 1;
        }
        TTextRange piece;
        MakeRange(p, start, p, end, piece);
        pieces.push_back(piece);
    }
    return pieces;
}

// After data that ended with a paragraph break replaced a whole cell, the caret stands in
// an empty paragraph that holds nothing but the cell's mark: that paragraph goes and the
// break before it becomes the end of the cell, so that the cell holds just the data.
void EndCellAtPastedBreak(TDoc& doc)
{
    const int32_t caret = doc.Caret.Paragraph;
    // Only a caret at the very start of a paragraph that follows another one can stand after a
    // pasted break.
    if (doc.Caret.Offset != 0 || caret < 1)
        return;
    const TPar& cellMark = *doc.Par(caret);
    const TPar& before = *doc.Par(caret - 1);
    // The caret paragraph must be the lone cell-end mark and the one before it must end with a
    // paragraph mark; anything else is left as it is.
    if (cellMark.Length() != 1 || cellMark.CodeAt(0) != ccCellEnd || before.Length() < 1 ||
        before.CodeAt(before.Length() - 1) != ccParagraphMark)
        return;
    ChangeEndMark(doc, caret - 1, ccCellEnd);
    DeleteParagraphs(doc, caret, caret);
    // The caret goes to the end of the joined paragraph, before its new cell-end mark.
    doc.SetCursorPos(caret - 1, doc.Par(caret - 1)->Length() - 1, 0, 0);
}

} // namespace

void PasteIntoCellBlock(TDoc& doc, TPasteDocument& paste, const TCompoundFragment& selection)
{
    const std::shared_ptr<const TTableInfo> table = SelectionTableOf(doc, selection);
    // Only a paste document that begins with a table is spread over cells this way.
    if (!table || !paste.Doc->Par(0)->IsTableParagraph())
        return;
    const std::shared_ptr<const TTableInfo> pasted = paste.Doc->GetTableInfo(0);
    if (!pasted)
        return;
    // Every used cell of the pasted table, row by row, in the order it is handed out.
    std::vector<std::pair<const TTableRowSpan*, int32_t>> sources;
    for (const TTableRowSpan& span : pasted->Rows) {
        for (int32_t c = 0; c < UsedCells(span); ++c)
            sources.emplace_back(&span, c);
    }
    const std::set<TCellKey> cells = CellsOf(doc, *table, selection);
    if (sources.empty() || cells.empty())
        return;
    TPushedFlags deleting(doc, { dfDeleting, dfDeleteLastCellParagraph });
    // Records by row, changed as the cells are assigned.
    std::map<int32_t, TTableRow> rows;
    // n is the reading-order position of the current target; sources[n % size] cycles the pasted
    // cells, so two pasted cells over five targets give 0, 1, 0, 1, 0.
    size_t n = cells.size();
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        --n;
        const auto& [span, pastedCell] = sources[n % sources.size()];
        const TTableRowSpan& target = table->Rows[static_cast<size_t>(cell->first)];
        // Each row's record is copied once, on its first target cell, and further cells of that
        // row change the same copy.
        auto [row, added] = rows.try_emplace(cell->first, *target.Row);
        TTableCell& record = row->second.Cells[static_cast<size_t>(cell->second)];
        const int32_t right = record.Right;
        // The target cell takes the pasted cell's format but keeps its own right edge, so column
        // widths stay as they were.
        record = span->Row->Cells[static_cast<size_t>(pastedCell)];
        record.Right = right;
        const TTextPosition start = EmptyCell(doc, target, cell->second);
        InsertPasteRange(doc, *paste.Doc, PastedCellContent(*paste.Doc, *span, pastedCell), start,
                         paste.PlainText);
    }
    TRowFormatRequest request;
    request.TableParagraph = table->Range.Start.Paragraph;
    for (const auto& [index, row] : rows) {
        // Rows whose original record IsStoredRow rejects get new content but no record change.
        if (!IsStoredRow(doc, *table->Rows[static_cast<size_t>(index)].Row))
            continue;
        request.RowIds.push_back(row.Id);
        request.Contents.push_back(row);
    }
    if (!request.RowIds.empty())
        doc.FormatRows(request);
}

void PasteSpreadOverCells(TDoc& doc, const TPasteData& data, const TCompoundFragment& selection)
{
    const std::shared_ptr<const TTableInfo> table = SelectionTableOf(doc, selection);
    TPasteDocument paste;
    if (!table || !LoadPasteDocument(doc, data, TPasteLoad::WholeTable, paste))
        return;
    const std::vector<TTextRange> pieces = SpreadPieces(*paste.Doc, paste.WholeParagraphs);
    const std::set<TCellKey> cells = CellsOf(doc, *table, selection);
    if (pieces.empty() || cells.empty())
        return;
    TPushedFlags deleting(doc, { dfDeleting, dfDeleteLastCellParagraph });
    size_t n = cells.size();
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        --n;
        const TTableRowSpan& target = table->Rows[static_cast<size_t>(cell->first)];
        const TTextPosition start = EmptyCell(doc, target, cell->second);
        // A failed insert stops the paste, leaving the cells already filled as they are.
        if (!InsertPasteRange(doc, *paste.Doc, pieces[n % pieces.size()], start, paste.PlainText))
            return;
    }
}

void PasteIntoEachRange(TDoc& doc, const TPasteData& data, const TCompoundFragment& selection)
{
    TPushedFlags deleting(doc, { dfDeleting, dfDeleteLastCellParagraph });
    // Ranges are handled from last to first so earlier ranges keep their positions.
    for (int32_t i = selection.Count(); i-- > 0;) {
        const TTextRange& range = selection.Item(i);
        const bool inTable = doc.Par(range.Start.Paragraph)->IsTableParagraph();
        TPasteDocument paste;
        // In a table the data are loaded flattened, elsewhere as they are.
        const TPasteLoad load = inTable ? TPasteLoad::Flattened : TPasteLoad::AsData;
        if (!LoadPasteDocument(doc, data, load, paste))
            return;
        TPooledFragment pieces(NewFragment());
        pieces->Item(0) = range;
        // A range that crosses a row mark is split into one piece per cell.
        if (inTable && doc.RangeCutsTableRow(range)) {
            pieces = doc.SplitAtRowMarks(*pieces);
            doc.MergeCellFragments(*pieces);
        }
        for (int32_t k = pieces->Count(); k-- > 0;) {
            const TTextRange& piece = pieces->Item(k);
            // The load before this loop serves the last piece; each earlier piece gets a fresh
            // load.
            if (k + 1 < pieces->Count() && !LoadPasteDocument(doc, data, load, paste))
                return;
            if (inTable)
                MarkAsTableParagraphs(*paste.Doc);
            TTextPosition start = piece.Start;
            TTextPosition end = piece.End;
            // A whole cell keeps its end mark.
            const bool wholeCell = inTable && end.Offset == doc.Par(end.Paragraph)->Length();
            if (wholeCell)
                --end.Offset;
            // The caret goes to the piece's end, and a selection is made only when the piece has
            // some length, so an empty piece takes the data at the caret.
            doc.SetCursorPos(end.Paragraph, end.Offset, 0, 0);
            if (ComparePositions(start, end) < 0)
                doc.SetSelection(start.Paragraph, start.Offset, end.Paragraph, end.Offset, 0);
            else
                doc.ClearSelection(0);
            InsertPasteAtCaret(doc, paste,
                               CaretInsertionFlags(doc, data, paste, TPasteData::pcPaste));
            if (wholeCell)
                EndCellAtPastedBreak(doc);
        }
    }
}
