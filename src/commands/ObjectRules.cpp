/*
 * Decides for each command id in the Objects and Tables ranges whether it is enabled. Where the
 * answer is no, a reason code is usually recorded through test.Fail. ObjectsAndTablesRule first
 * answers the Format Palette ids and 16119, which need no document. It then requires a document
 * and routes id ranges and single ids to the rules in the anonymous namespace. Those rules read
 * the selection, the caret's paragraph, the table around the selection and the Sections page's
 * highlighted index. They change none of them except the pooled fragments they build.
 */
#include "commands/EnablingRules.h"
#include "commands/ObjectCommands.h"
#include "commands/PanelServices.h"
#include "editing/CellMergeCheck.h"
#include "editing/TableQueries.h"
#include "layout/ParagraphQueries.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/EngineUtils.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>
#include <vector>

namespace {

// The Format Palette commands, which also answer without a document.
bool FormatPaletteRule(const TEnableTest& test)
{
    const TPanelServices& panels = GetPanelServices();
    switch (test.Id) {
    case 15800:
        // 15800 needs only the brush check; 15825 is also refused while the default palette is
        // loaded; 15830 skips the brush check but needs at least one palette entry.
        return test.NotBrush();
    case 15825:
        return test.NotBrush() &&
               (!panels.IsDefaultFormatPaletteLoaded() || test.Fail(drDefaultPaletteLoaded));
    case 15830:
        return panels.FormatPaletteCount() > 0 || test.Fail(drFormatPaletteEmpty);
    default: // 15810-15814, 15820, 15835
        return test.NotBrush() &&
               (panels.FormatPaletteCount() > 0 || test.Fail(drFormatPaletteEmpty));
    }
}

// 15000-15057: selected pictures; the colour reductions need a picture with more
// colours than the reduction keeps.
bool PictureRule(const TEnableTest& test)
{
    TDoc& doc = *test.Doc;
    std::vector<TDocObject*> objects;
    TPooledFragment ranges(NewFragment());
    if (doc.CollectSelectionObjects(objects, *ranges, TDoc::coPictures) == 0)
        return test.Fail(drNoPicture);
    // Ids below 15050 need only a selected picture.
    if (test.Id < 15050)
        return true;
    // The reduction keeps 2^(Id - 15049) colours: 15050 keeps 2 and 15057 keeps 256, and a picture
    // must have more colours than that.
    const int32_t colors = 1 << (test.Id - 15049);
    for (TDocObject* object : objects) {
        // Objects without an image are skipped, so a selection of pictures whose images are all
        // missing fails.
        if (object->Image && object->Image->CountColors() > colors)
            return true;
    }
    return test.Fail(drTooFewColors);
}

bool SectionBreakRule(const TEnableTest& test)
{
    const TDoc& doc = *test.Doc;
    // The caret's paragraph index is clamped into the document's range before the paragraph is
    // read.
    const int32_t caret = std::clamp(doc.Caret.Paragraph, 0, doc.ParCount() - 1);
    const TPar& par = *doc.Par(caret);
    // Enabled only when the caret's paragraph ends with a section break code; an empty paragraph
    // fails.
    return (par.Length() > 0 && par.CodeAt(par.Length() - 1) == ccSectionBreak) ||
           test.Fail(drNoSectionBreak);
}

// 15660-15675: the section highlighted on the Sections page.
bool SectionsPageRule(const TEnableTest& test)
{
    const auto sections = static_cast<int32_t>(test.Doc->Sections.size());
    // Ids 15662-15664 need more than one section. 15662 also refuses the first entry and 15663
    // refuses the last.
    const bool moves = test.Id >= 15662 && test.Id <= 15664;
    if (moves && sections <= 1)
        return test.Fail(drOneSection);
    const int32_t highlighted = GetPanelServices().HighlightedSection();
    if (highlighted < 0)
        return test.Fail(drNoSectionHighlighted);
    if (test.Id == 15662 && highlighted == 0)
        return test.Fail(drFirstSectionHighlighted);
    if (test.Id == 15663 && highlighted == sections - 1)
        return test.Fail(drLastSectionHighlighted);
    return true;
}

bool WithinOneTable(const TEnableTest& test)
{
    return test.Doc->IsWithinOneTable() || test.Fail(drNoTable);
}

// The table of the selection's start or of the caret.
// 16111, 16150, 16180: rows or cells to act on, not only row marks.
bool RowsOrCellsRule(const TEnableTest& test)
{
    TDoc& doc = *test.Doc;
    if (test.Id == 16150) {
        // 16150 is enabled at once for a selection of whole rows or the whole table, before any
        // other test.
        const uint8_t kind = doc.GetTableSelectionKind();
        if (kind == tsRows || kind == tsWholeTable)
            return true;
    }
    if (!WithinOneTable(test))
        return false;
    // With only a caret, the caret's paragraph must not be a row mark.
    if (!doc.HasSelection())
        return !doc.IsRowMarkPar(doc.Caret.Paragraph) || test.Fail(drOnlyRowMarks);
    const TPooledFragment split = doc.SplitAtRowMarks(*doc.Selection);
    // Splitting at row marks leaves only caret-like pieces when nothing but row marks was
    // selected.
    if (IsCaretOnly(*split))
        return test.Fail(drOnlyRowMarks);
    TTextRange first;
    TTextRange last;
    // The first and last pieces must lie in the same table range.
    return (doc.GetTableRange(split->Item(0).Start.Paragraph, first) &&
            doc.GetTableRange(LastTouchedParagraph(split->Last()), last) &&
            RangesEqual(first, last)) ||
           test.Fail(drNoTable);
}

// 16120-16128 (cell alignment): something of a real cell, not a row end alone.
bool CellContentRule(const TEnableTest& test)
{
    TDoc& doc = *test.Doc;
    if (!WithinOneTable(test))
        return false;
    if (!doc.HasSelection())
        return !doc.IsRowMarkPar(doc.Caret.Paragraph) || test.Fail(drOnlyRowMarks);
    for (int32_t i = 0; i < doc.Selection->Count(); ++i) {
        const TTextRange& range = doc.Selection->Item(i);
        TTextRange startCell;
        TTextRange endCell;
        // Ranges that do not start and end in a cell are skipped.
        if (!doc.GetCellRange(range.Start.Paragraph, startCell) ||
            !doc.GetCellRange(LastTouchedParagraph(range), endCell))
            continue;
        // A range is enough when it spans more than one cell or lies in a cell that is not a row
        // mark.
        if (startCell.Start.Paragraph != endCell.Start.Paragraph ||
            !doc.IsRowMarkPar(startCell.Start.Paragraph))
            return true;
    }
    return test.Fail(drOnlyRowMarks);
}

bool MergeCellsRule(const TEnableTest& test)
{
    TCellMergeCheck check;
    // The check fills in the reason that is reported when merging is refused.
    return test.Doc->CheckMergeCells(check) || test.Fail(check.Reason);
}

// 16155 (distribute rows): whole rows one after the other, at least two of them.
bool RowRule(const TEnableTest& test)
{
    TDoc& doc = *test.Doc;
    const auto table = SelectionTable(doc);
    if (!table)
        return test.Fail(drNoTable);
    if (!doc.HasSelection())
        return table->Rows.size() > 1 || test.Fail(drSingleRowTable);
    TPooledFragment rows = doc.SplitAtRowMarks(*doc.Selection);
    ExtendOverMergedAwayCells(doc, *rows, false);
    JoinRangesAtParagraphBoundaries(doc, *rows);
    if (IsCaretOnly(*rows))
        return test.Fail(drOnlyOneRow);
    int32_t previous = -1;
    for (int32_t i = 0; i < rows->Count(); ++i) {
        const TTextRange& range = rows->Item(i);
        const int32_t row = table->RowOf(range.Start.Paragraph);
        // Each range must cover exactly one row's cells, and the rows must follow one another
        // downwards; e.g. rows 2, 3, 4 pass, while 2, 4 or 3, 2 fail.
        if (row < 0 || (previous >= 0 && row != previous + 1) ||
            !RangesEqual(range, RowCellsRange(doc, table->Rows[static_cast<size_t>(row)])))
            return test.Fail(drNonadjacentRows);
        previous = row;
    }
    return rows->Count() >= 2 || test.Fail(drOnlyOneRow);
}

bool SameEdges(const TTableRow& a, const TTableRow& b, int32_t cells)
{
    // Compares the left edge and the first cells right edges within NearlyEqual's tolerance; the
    // caller makes sure both rows have that many cells.
    if (!NearlyEqual(a.Left, b.Left))
        return false;
    for (int32_t c = 0; c < cells; ++c) {
        if (!NearlyEqual(a.Cells[static_cast<size_t>(c)].Right,
                         b.Cells[static_cast<size_t>(c)].Right))
            return false;
    }
    return true;
}

// 16156 (distribute columns): columns can be spread evenly only where vertically merged
// cells keep to one grid.
bool ColumnRule(const TEnableTest& test)
{
    TDoc& doc = *test.Doc;
    const auto table = SelectionTable(doc);
    if (!table)
        return test.Fail(drNoTable);
    // Cell edges are known once layout has fitted the rows.
    const int32_t after = table->Range.End.Paragraph + 1;
    // Until layout has placed the paragraph after the table, the rule refuses without recording a
    // reason.
    if (after >= doc.ParCount() || !ParagraphIsPlaced(*doc.Par(after)))
        return false;
    if (doc.HasSelection()) {
        // Only a block of whole cells, several in some row, has columns to spread.
        TTextRange tableRange {};
        // With a selection, the selection must form a block of whole cells.
        return !IsCaretOnly(*doc.GetSelectedCellBlock(tableRange)) ||
               test.Fail(drCannotDistributeColumns);
    }
    bool severalCells = false;
    for (size_t r = 0; r < table->Rows.size(); ++r) {
        const TTableRowSpan& span = table->Rows[r];
        const int32_t cells = UsedCells(span);
        if (cells <= 1)
            continue;
        severalCells = true;
        for (int32_t c = 0; c < cells; ++c) {
            // Only cells that start a vertical merge are followed.
            if (!span.Row->Cells[static_cast<size_t>(c)].MergeStart)
                continue;
            const int32_t left = CellLeftEdge(*span.Row, c);
            // Walks the rows below for as long as they continue the merge at the cell's left edge;
            // each of them must match the row's cell count and edges.
            for (size_t below = r + 1; below < table->Rows.size(); ++below) {
                const TTableRowSpan& next = table->Rows[below];
                if (MergeContinuationIn(next, left) < 0)
                    break;
                if (UsedCells(next) != cells)
                    return test.Fail(drMergedRowsCellCount);
                if (!SameEdges(*span.Row, *next.Row, cells))
                    return test.Fail(drMergedRowsCellEdges);
            }
        }
    }
    // Fails when no row has more than one cell.
    return severalCells || test.Fail(drSingleCellRows);
}

// 16190 (repeat as header rows): the rows must be the table's top rows, or continue them.
bool HeaderRowsRule(const TEnableTest& test)
{
    TDoc& doc = *test.Doc;
    const auto table = SelectionTable(doc);
    if (!table)
        return test.Fail(drNoTable);
    const std::vector<int32_t> rows = SelectedTableRows(doc);
    if (rows.empty())
        return test.Fail(drHeaderRowsNotAtTop);
    const auto isHeader = [&table](int32_t row) { return IsHeaderRow(*table, row); };
    // If any selected row is already a header row, the command is enabled without the top-of-table
    // test.
    if (std::any_of(rows.begin(), rows.end(), isHeader))
        return true;
    return RowsContinueTableTop(*table, rows) || test.Fail(drHeaderRowsNotAtTop);
}

} // namespace

bool ObjectsAndTablesRule(TEnableTest& test)
{
    const int32_t id = test.Id;
    switch (id) {
    case 15800:
    case 15810:
    case 15811:
    case 15812:
    case 15813:
    case 15814:
    case 15820:
    case 15825:
    case 15830:
    case 15835:
        return FormatPaletteRule(test);
    case 16119:
        return true;
    default:
        break;
    }
    // Every id after this point needs a document; without one it is refused.
    if (!test.NeedsDocument())
        return false;
    TDoc& doc = *test.Doc;
    // The colour-reduction range is tested before the switch; lower picture ids appear as single
    // cases below.
    if (id >= 15050 && id <= 15057)
        return PictureRule(test);
    if ((id >= 15640 && id <= 15643) || (id >= 15650 && id <= 15653))
        return SectionBreakRule(test);
    if (id >= 16120 && id <= 16128)
        return CellContentRule(test);
    switch (id) {
    case 15000:
    case 15045:
    case 15046:
    case 15047:
    case 15049:
        return PictureRule(test);
    case 15500:
    case 15600:
    case 15670:
        return test.NotEditingHeaderFooter();
    case 15660:
    case 15661:
    case 15662:
    case 15663:
    case 15664:
    case 15675:
        return SectionsPageRule(test);
    case 15900:
        // With a selection, the current paragraph format must not be in a table. With only a
        // caret, the caret's paragraph must not be a table paragraph.
        if (doc.HasSelection())
            return doc.CurrentParFormat[TParAttr::InTable] == 0 || test.Fail(drHasTables);
        return !doc.Par(std::clamp(doc.Caret.Paragraph, 0, doc.ParCount() - 1))
                    ->IsTableParagraph() ||
               test.Fail(drHasTables);
    case 15910:
    case 15911:
    case 15920:
    case 15921:
    case 15930:
    case 15940:
    case 15950:
    case 15951:
    case 15952:
    case 15953:
    case 15954:
    case 16000:
    case 16112:
    case 16160:
    case 16170:
        return WithinOneTable(test);
    case 16100:
        return test.NotInPrintPreview();
    case 16110:
        return MergeCellsRule(test);
    case 16111:
    case 16150:
    case 16180:
        return RowsOrCellsRule(test);
    case 16155:
        // The table check runs first, so SelectionTable is only read when the selection lies in
        // one table.
        return WithinOneTable(test) && RowRule(test);
    case 16156:
        return WithinOneTable(test) && ColumnRule(test);
    case 16190:
        return WithinOneTable(test) && HeaderRowsRule(test);
    case 17000:
    case 17001:
    case 17002:
        return test.NotOnRowMarks();
    default:
        // Any id not listed above is enabled.
        return true;
    }
}
