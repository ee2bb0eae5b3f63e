/*
 * Runs the table, object, page and formatting-search commands for TTableCommands on the
 * command-target document. Handles decides which ids are accepted, and Execute sends each one to
 * the first family that claims it. The small table dialogs are preset from answers stored in the
 * internal options, write the new answer back, and then perform one request on the document.
 * Row-formatting commands go through CollectTouchedRows, which copies the stored rows of the
 * selected table and lists the touched cells of each row. The command then edits those copies and
 * performs one TFormatRowsRequest.
 */
#include "commands/TableCommands.h"

#include "commands/EditCommands.h"
#include "commands/FormattingComparison.h"
#include "commands/ObjectCommands.h"
#include "commands/ObjectDialogServices.h"
#include "commands/PanelServices.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "editing/TableCellEdits.h"
#include "editing/TableQueries.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>
#include <string>

namespace {

// The Reveal formatting page's "Compare formatting".
constexpr int32_t cmCompareFormatting = 17005;

// The limits the table dialogs keep to.
constexpr int32_t MaxSplitCount = MaxTableCells;
// A stored separator at or above this value is the separator character itself, so ';' is kept as
// 59.
constexpr char16_t FirstPrintableCharacter = 32;
// The kind of deletion that takes plain cells and moves the cells beside them left.
constexpr uint8_t DeleteShiftingLeft = 1;
// The alignment commands run through the nine combinations, three horizontal ones for
// each vertical one.
constexpr int32_t HorizontalAlignments = 3;


// Sets or clears bits in the persistent internal flags, so a dialog's last answer is preset the
// next time.
void SetInternalFlag(uint32_t flag, bool on)
{
    uint32_t& flags = GetOptions().Internal.Flags;
    flags = on ? flags | flag : flags & ~flag;
}

// --- The small table dialogs ------------------------------------------------------------

void InsertCells(TDoc& doc)
{
    // The dialog starts from the stored direction. Cancelling returns before the flag is
    // rewritten.
    bool down = (GetOptions().Internal.Flags & TInternalOptions::ifInsertCellsDown) != 0;
    if (!GetObjectDialogServices().AskInsertCells(down))
        return;
    SetInternalFlag(TInternalOptions::ifInsertCellsDown, down);
    doc.Perform(TInsertCellsRequest { .Down = static_cast<uint8_t>(down ? 1 : 0) });
}

// Splitting into one column and one row splits nothing; the count of columns is then
// kept at two for the next time.
void SplitCells(TDoc& doc)
{
    TInternalOptions& options = GetOptions().Internal;
    // Stored counts are clamped so the dialog always opens inside 1..MaxSplitCount. The dialog's
    // answer is clamped again before it is saved.
    int32_t columns = std::clamp(options.SplitCellsColumns, 1, MaxSplitCount);
    int32_t rows = std::clamp(options.SplitCellsRows, 1, MaxSplitCount);
    if (!GetObjectDialogServices().AskSplitCells(doc, columns, rows, MaxSplitCount))
        return;
    options.SplitCellsColumns = std::clamp(columns, 1, MaxSplitCount);
    options.SplitCellsRows = std::clamp(rows, 1, MaxSplitCount);
    if (options.SplitCellsColumns == 1 && options.SplitCellsRows == 1) {
        options.SplitCellsColumns = 2;
        return;
    }
    doc.Perform(TSplitCellsRequest {});
}

// Columns, rows and whole tables say what goes; plain cells ask whether the cells
// beside or below move into the gap.
void DeleteCells(TDoc& doc)
{
    // Only a plain-cell selection asks a question. The answer turns the kind into
    // DeleteShiftingLeft or leaves it as tsCells.
    uint8_t kind = doc.GetTableSelectionKind();
    if (kind == tsCells) {
        bool left = (GetOptions().Internal.Flags & TInternalOptions::ifDeleteCellsLeft) != 0;
        if (!GetObjectDialogServices().AskDeleteCells(left))
            return;
        SetInternalFlag(TInternalOptions::ifDeleteCellsLeft, left);
        kind = left ? DeleteShiftingLeft : uint8_t { tsCells };
    }
    doc.Perform(TDeleteTablePartRequest { .Kind = kind });
}

void TableToText(TDoc& doc)
{
    // Held by reference so the answer is written straight back to the options. A stored value
    // below the printable range, and not one of the named modes, leaves the choice at its default.
    int32_t& separator = GetOptions().Internal.TableToTextSeparator;
    TTableToTextChoice choice;
    if (separator == SeparateByParagraphs) {
        choice.Separator = csParagraphs;
    } else if (separator == SeparateByCommas) {
        choice.Separator = csCommas;
    } else if (separator >= FirstPrintableCharacter) {
        choice.Separator = csOther;
        choice.Other = std::u16string(1, static_cast<char16_t>(separator));
    }
    if (!GetObjectDialogServices().AskTableToText(choice))
        return;
    // A non-printable custom character is stored as tabs.
    separator = SeparatorOption(choice.Separator, choice.Other, SeparateByTabs);
    doc.Perform(TTableToTextRequest {});
}

void EditTableProperties(TDoc& doc)
{
    std::vector<TTableRow*> rows;
    // The range and rows come from the caret's table. An empty list means the caret is not in one.
    const TTextRange table = doc.GetCurrentTableRows(rows);
    if (rows.empty())
        return;
    // The dialog shows the rows as laid out.
    if (table.End.Paragraph + 1 < doc.ParCount())
        doc.EnsureParagraphLaidOut(table.End.Paragraph + 1);
    // The dialog edits copies; the rows change only on OK.
    TRowFormatRequest request;
    // Rows are large records: a long table is copied once.
    request.RowIds.reserve(rows.size());
    request.Contents.reserve(rows.size());
    // Rows that IsStoredRow rejects are skipped. RowIds[i] stays the id of Contents[i], and the
    // request depends on that pairing.
    for (const TTableRow* row : rows) {
        if (!IsStoredRow(doc, *row))
            continue;
        request.RowIds.push_back(row->Id);
        request.Contents.push_back(*row);
    }
    if (request.RowIds.empty() || !GetObjectDialogServices().EditTableProperties(doc, request))
        return;
    // The table paragraph and alignment are filled in after the dialog. -1 lies outside the 0..2
    // horizontal values that AlignCells uses.
    request.TableParagraph = table.Start.Paragraph;
    request.Alignment = -1;
    // dfFixUpAfterFormatRows is pushed on the document for this scope, so it covers the Perform
    // below.
    TPushedFlags fixUp(doc, { dfFixUpAfterFormatRows });
    doc.Perform(TFormatRowsRequest { .Format = request });
}

// --- Selecting table parts ------------------------------------------------------------

void SelectRange(TDoc& doc, const TTextRange& range)
{
    doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                     range.End.Offset, 0);
}

void SelectColumn(TDoc& doc)
{
    const int32_t paragraph = doc.Caret.Paragraph;
    int32_t left = 0;
    int32_t right = 0;
    TTextRange table;
    // Both the cell's left and right bounds and the table's range are needed. A caret outside a
    // table selects nothing.
    if (!doc.GetCellBounds(paragraph, left, right) || !doc.GetTableRange(paragraph, table))
        return;
    const TPooledFragment column = doc.SelectColumn(table, NotSet, left, right, NotSet);
    // A column fragment that is only the caret would change nothing, so the selection is left as
    // it was.
    if (IsCaretOnly(*column))
        return;
    // The column's ranges replace the selection as separate ranges, not a block. The current
    // format is then refreshed and the view repainted.
    doc.Selection->CopyRanges(*column);
    doc.Selection->Block = false;
    doc.UpdateCurrentFormat();
    doc.Repaint();
}

void SelectTablePart(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    const int32_t paragraph = doc.Caret.Paragraph;
    TTextRange range;
    switch (commandId) {
    case cmSelectCell:
        if (doc.GetCellRange(paragraph, range))
            SelectRange(doc, range);
        break;
    case cmSelectColumn:
        SelectColumn(doc);
        break;
    case cmSelectRow:
        if (doc.GetRowRange(paragraph, range))
            SelectRange(doc, range);
        break;
    default:
        if (doc.GetTableRange(paragraph, range)) {
            // The whole table, never a block of its cells.
            TPushedFlags wholeRows(doc, { dfNoCellBlockSelection });
            SelectRange(doc, range);
            // The anchor is moved to the table's start, so extending the selection grows from the
            // top of the table.
            doc.Anchor = range.Start;
        }
        break;
    }
    // Runs after every select command, including one that found no table.
    ApplyMouseToolToSelection(manager, doc);
}

// --- Row formatting -----------------------------------------------------------------------

// Each touched cell takes the vertical alignment; its paragraphs take the horizontal one.
void AlignCells(TDoc& doc, int32_t commandId)
{
    // Commands run through nine combinations. cmFirstCellAlignment + 5 gives vertical 5 / 3 = 1
    // and horizontal 5 % 3 = 2.
    const int32_t combination = commandId - cmFirstCellAlignment;
    TTouchedRows touched = CollectTouchedRows(doc);
    if (touched.Request.RowIds.empty())
        return;
    // Cells[r] lists the touched cell indexes of Contents[r]. Only those cells receive the
    // vertical alignment.
    for (size_t r = 0; r < touched.Cells.size(); ++r) {
        for (const int32_t cell : touched.Cells[r])
            touched.Request.Contents[r].Cells[static_cast<size_t>(cell)].VertAlign =
                static_cast<uint8_t>(combination / HorizontalAlignments);
    }
    // One horizontal alignment is carried by the request for the paragraphs of all touched cells.
    touched.Request.Alignment = combination % HorizontalAlignments;
    doc.Perform(TFormatRowsRequest { .Format = touched.Request });
}

// The rows become header rows when they continue the table's top: one after the other,
// starting at the first row or just below a header row, and not all headers yet;
// otherwise none of them stays one.
void ToggleHeaderRows(TDoc& doc)
{
    const auto table = SelectionTable(doc);
    const std::vector<int32_t> rows = SelectedTableRows(doc);
    if (!table || rows.empty())
        return;
    const auto isHeader = [&table](int32_t row) { return IsHeaderRow(*table, row); };
    // With row 0 a header, selecting rows 1 and 2 makes them headers. Selecting them again, now
    // that all are headers, clears them. A run starting below a non-header row always clears.
    const bool makeHeaders =
        RowsContinueTableTop(*table, rows) && !std::all_of(rows.begin(), rows.end(), isHeader);
    TTouchedRows touched = CollectTouchedRows(doc);
    // Every collected row gets the same flag, including rows whose cells are not otherwise
    // touched.
    for (TTableRow& row : touched.Request.Contents)
        row.HeaderRow = makeHeaders ? 1 : 0;
    if (!touched.Request.RowIds.empty())
        doc.Perform(TFormatRowsRequest { .Format = touched.Request });
}

void ToggleGridlines()
{
    uint16_t& flags = GetOptions().View.Flags;
    // XOR flips only the gridline bit. All views are refreshed because the option is shared by
    // every document.
    flags ^= static_cast<uint16_t>(TViewOptions::vfTableGridLines);
    GetDocDispatcher().RefreshAllViews();
}

} // namespace

// Maps a dialog's separator choice to the stored option value. For csOther, the first character is
// stored when it is printable, and an empty or control character gives unprintableOther. An
// unknown kind gives tabs.
int32_t SeparatorOption(uint8_t kind, const std::u16string& other, int32_t unprintableOther)
{
    switch (kind) {
    case csParagraphs:
        return SeparateByParagraphs;
    case csCommas:
        return SeparateByCommas;
    case csOther:
        return !other.empty() && other[0] >= FirstPrintableCharacter ? static_cast<int32_t>(other[0])
                                                                     : unprintableOther;
    default:
        return SeparateByTabs;
    }
}

// Without a selection table, the result has no rows, and callers test RowIds for emptiness before
// performing.
TTouchedRows CollectTouchedRows(TDoc& doc)
{
    TTouchedRows touched;
    const auto table = SelectionTable(doc);
    if (!table)
        return touched;
    touched.Request.TableParagraph = table->Range.Start.Paragraph;
    const std::vector<int32_t> rows = SelectedTableRows(doc);
    // Each stored row gets its id, a copy of its contents and an empty cell list, all at the same
    // index.
    for (const int32_t row : rows) {
        const TTableRow& record = *table->Rows[static_cast<size_t>(row)].Row;
        if (!IsStoredRow(doc, record))
            continue;
        touched.Request.RowIds.push_back(record.Id);
        touched.Request.Contents.push_back(record);
        touched.Cells.emplace_back();
    }
    // Each selected cell is matched to its row's slot by id. Cells of skipped rows, indexes
    // outside the row's cells in use, and row-mark paragraphs are ignored. Repeated cells are kept
    // once.
    for (const int32_t first : doc.GetSelectedCells()) {
        const TTableRow* record = doc.GetTableRow(first);
        const auto entry =
            std::find(touched.Request.RowIds.begin(), touched.Request.RowIds.end(),
                      record ? record->Id : 0);
        const int32_t cell = doc.GetCellIndex(first);
        if (entry == touched.Request.RowIds.end() || cell < 0 ||
            cell >= record->CellsInUse() || doc.IsRowMarkPar(first))
            continue;
        std::vector<int32_t>& cells =
            touched.Cells[static_cast<size_t>(entry - touched.Request.RowIds.begin())];
        if (std::find(cells.begin(), cells.end(), cell) == cells.end())
            cells.push_back(cell);
    }
    return touched;
}

// row must be a valid index into table.Rows.
bool IsHeaderRow(const TTableInfo& table, int32_t row)
{
    return table.Rows[static_cast<size_t>(row)].Row->HeaderRow != 0;
}

bool RowsContinueTableTop(const TTableInfo& table, const std::vector<int32_t>& rows)
{
    if (rows.empty())
        return false;
    // With rows ascending and distinct, rows {2, 3, 4} give 4 - 2 + 1 = 3, which equals the count.
    // Rows {2, 4} give 3 against a count of 2.
    const bool contiguous = rows.back() - rows.front() + 1 == static_cast<int32_t>(rows.size());
    return contiguous && (rows.front() == 0 || IsHeaderRow(table, rows.front() - 1));
}

// Only the cells listed for each row get the colour. Other cells of the same rows keep their
// shading.
void ShadeTouchedCells(TDoc& doc, int32_t color)
{
    TTouchedRows touched = CollectTouchedRows(doc);
    for (size_t r = 0; r < touched.Cells.size(); ++r) {
        for (const int32_t cell : touched.Cells[r])
            touched.Request.Contents[r].Cells[static_cast<size_t>(cell)].Shading = color;
    }
    if (!touched.Request.RowIds.empty())
        doc.Perform(TFormatRowsRequest { .Format = touched.Request });
}

// Alignment commands and most table commands are always handled. Insert Table and Table Properties
// depend on their dialog being present.
bool HandlesTableCommand(int32_t commandId)
{
    const TObjectDialogServices& dialogs = GetObjectDialogServices();
    if (commandId >= cmFirstCellAlignment && commandId <= cmLastCellAlignment)
        return true;
    switch (commandId) {
    case cmInsertTable:
        return dialogs.HasInsertTableDialog();
    // Their questions take the last answer while the dialogs are absent.
    case cmInsertCells:
    case cmSplitCells:
    case cmDeleteCells:
    case cmTableToText:
        return true;
    case cmTableProperties:
        return dialogs.HasTablePropertiesDialog();
    case cmInsertRowsAbove:
    case cmInsertRowsBelow:
    case cmInsertColumnsLeft:
    case cmInsertColumnsRight:
    case cmSelectCell:
    case cmSelectColumn:
    case cmSelectRow:
    case cmSelectTable:
    case cmGridlines:
    case cmMergeCells:
    case cmSplitTable:
    case cmDistributeRows:
    case cmDistributeColumns:
    case cmHeaderRows:
    case cmFindSimilarFont:
    case cmFindSimilarParagraph:
    case cmFindSimilarFontAndParagraph:
    case cmCompareFormatting:
        return true;
    default:
        return false;
    }
}

void RunTableCommand(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    if (commandId >= cmFirstCellAlignment && commandId <= cmLastCellAlignment) {
        AlignCells(doc, commandId);
        return;
    }
    switch (commandId) {
    case cmInsertTable:
        InsertTableByDialog(doc);
        break;
    case cmInsertRowsAbove:
        doc.Perform(TInsertRowsAboveRequest {});
        break;
    case cmInsertRowsBelow:
        doc.Perform(TInsertRowsBelowRequest {});
        break;
    case cmInsertColumnsLeft:
        doc.Perform(TInsertColumnsLeftRequest {});
        break;
    case cmInsertColumnsRight:
        doc.Perform(TInsertColumnsRightRequest {});
        break;
    case cmInsertCells:
        InsertCells(doc);
        break;
    case cmSelectCell:
    case cmSelectColumn:
    case cmSelectRow:
    case cmSelectTable:
        SelectTablePart(manager, doc, commandId);
        break;
    case cmTableProperties:
        EditTableProperties(doc);
        break;
    case cmGridlines:
        ToggleGridlines();
        break;
    case cmMergeCells:
        doc.Perform(TMergeCellsRequest {});
        break;
    case cmSplitCells:
        SplitCells(doc);
        break;
    case cmSplitTable:
        doc.Perform(TSplitTableRequest {});
        break;
    case cmDeleteCells:
        DeleteCells(doc);
        break;
    case cmDistributeRows:
        doc.Perform(TDistributeRowsRequest {});
        break;
    case cmDistributeColumns:
        doc.Perform(TDistributeColumnsRequest {});
        break;
    case cmTableToText:
        TableToText(doc);
        break;
    case cmHeaderRows:
        ToggleHeaderRows(doc);
        break;
    case cmFindSimilarFont:
    case cmFindSimilarParagraph:
    case cmFindSimilarFontAndParagraph:
        // The first flag searches font and the second paragraph formatting. Font-and-paragraph
        // sets both, and each single command clears the other.
        doc.FindSimilarFormatting(commandId != cmFindSimilarParagraph,
                                  commandId != cmFindSimilarFont);
        break;
    case cmCompareFormatting:
        StartFormattingComparison(doc);
        break;
    default:
        break;
    }
}

bool TTableCommands::Handles(int32_t commandId) const
{
    // Palette commands depend only on the palette being there, ahead of the other families.
    if (IsFormatPaletteCommand(commandId))
        return GetPanelServices().HasFormatPalette();
    return HandlesObjectCommand(commandId) || HandlesPageCommand(commandId) ||
           HandlesTableCommand(commandId);
}

// Every command counts as editing time and ends an overtyping of a multiple selection
// first; whatever it did, the interface is refreshed afterwards.
void TTableCommands::Execute(TCommandManager& manager, int32_t commandId)
{
    if (IsFormatPaletteCommand(commandId)) {
        // The palette's own document is edited, with or without an open document.
        GetPanelServices().RunFormatPaletteCommand(commandId);
    } else if (TDoc* doc = GetCommandTargetDocument()) {
        doc->AccountEditingTime();
        doc->EndMultiSelectionOvertype();
        // The families are tried in this order, and the first one that claims the id runs it.
        if (HandlesObjectCommand(commandId))
            RunObjectCommand(manager, *doc, commandId);
        else if (HandlesPageCommand(commandId))
            RunPageCommand(*doc, commandId);
        else if (HandlesTableCommand(commandId))
            RunTableCommand(manager, *doc, commandId);
    }
    // The interface is refreshed even when there was no target document.
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}
