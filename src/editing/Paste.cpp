/*
 * Carries out a paste into the document. A symbol goes in directly. Otherwise the clipboard is
 * opened when it is the source and a scope guard closes it on every later return; dropped files
 * are handed to the host, and the data are loaded into a paste document. The helpers pick a mode
 * from the command, the caret or selection, and the kind of table selection the data were copied
 * from. Paste then records the table to repair, copies the selection, clears it where the mode
 * needs that, runs the mode, and afterwards joins lists, repairs the table and updates clip
 * fields.
 */
#include "editing/PasteData.h"
#include "editing/PasteSteps.h"
#include "editing/TableQueries.h"
#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"
#include "model/ClipboardAccess.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"
#include "platform/ClipboardFormats.h"

#include <memory>

namespace {

// How long a paste waits for the clipboard.
constexpr int32_t ClipboardTimeoutMs = 10000;

// A vertical block of lines copied from the clipboard goes in line by line, except into
// a header or footer being edited and into the scratch targets of internal pastes.
bool IsColumnBlock(TDoc& doc, const TPasteData& data)
{
    // The clipboard format is checked last, so the clipboard is only asked once the source, the
    // flag and the header/footer test have all passed.
    return data.SourceKind == TPasteData::psClipboard && !doc.Flag(dfKeepStatusText) &&
           !doc.EditedHeaderFooter && GetClipboardAccess().HasFormat(ColumnBlockClipFormat);
}

bool IsTablePar(TDoc& doc, int32_t paragraph)
{
    // The bounds are checked first, so Par is never reached with an index outside the document,
    // such as -1.
    return paragraph >= 0 && paragraph < doc.ParCount() && doc.Par(paragraph)->IsTableParagraph();
}

bool FirstRowAtCaret(TDoc& doc)
{
    // A null table info means the caret is not in a table, which gives false.
    const std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(doc.Caret.Paragraph);
    return table && table->RowOf(doc.Caret.Paragraph) == 0;
}

// Pasting at a caret in a table: the kind of table selection the data were copied from
// decides how they join the table.
int32_t TableCaretMode(TDoc& doc, const TPasteDocument& paste)
{
    switch (paste.Doc->TableSelectionType) {
    case tsCells:
        return TPasteData::pcPasteCells;
    case tsColumns:
        // Copied columns become new columns only when the caret is in row 0. In any other row they
        // are pasted over as cells.
        return FirstRowAtCaret(doc) ? TPasteData::pcPasteAsNewColumns : TPasteData::pcPasteCells;
    case tsRows:
    case tsWholeTable:
        // With the caret on a row-mark paragraph, copied rows go over the cells; anywhere else
        // they are inserted as new rows.
        return doc.IsRowMarkPar(doc.Caret.Paragraph) ? TPasteData::pcPasteCells
                                                     : TPasteData::pcPasteAsNewRows;
    default:
        // The data were not copied from a table selection: a paste document that is one table goes
        // in as new rows, and anything else goes into the cell.
        return paste.OneTable ? TPasteData::pcPasteAsNewRows : TPasteData::pcPasteAsCellContents;
    }
}

// Whether a selection of whole rows is replaced by rows: it is one range that ends at
// the end of its row.
bool ReplacesWholeRows(TDoc& doc, const TPasteDocument& paste)
{
    const int32_t copied = paste.Doc->TableSelectionType;
    const uint8_t kind = doc.GetTableSelectionKind();
    // Both the copied and the current selection must be rows or a whole table. Copied tsCells, for
    // example, gives false.
    if ((copied != tsRows && copied != tsWholeTable) || (kind != tsRows && kind != tsWholeTable))
        return false;
    // A multiple selection never counts as replacing whole rows.
    if (doc.Selection->Count() != 1)
        return false;
    return doc.IsRowMarkPar(LastTouchedParagraph(doc.Selection->Item(0)));
}

bool SameCell(TDoc& doc, const TCompoundFragment& set)
{
    TTextRange first;
    TTextRange last;
    return doc.GetCellRange(set.Item(0).Start.Paragraph, first) &&
           doc.GetCellRange(LastTouchedParagraph(set.Last()), last) &&
           first.Start.Paragraph == last.Start.Paragraph;
}

// Pasting over a selection.
int32_t SelectionMode(TDoc& doc, const TPasteData& data, const TPasteDocument& paste)
{
    // Outside a single table, a selection of two or more ranges gets the data in each range, while
    // a single range keeps the command.
    if (!doc.IsWithinOneTable())
        return doc.Selection->Count() >= 2 ? TPasteData::pcIntoEachRange : data.Command;
    // A one-table paste over table cells fills the selected block, unless it replaces whole rows,
    // where the command stands.
    if (paste.OneTable)
        return ReplacesWholeRows(doc, paste) ? data.Command : TPasteData::pcIntoCellBlock;
    // Partial cells, or a selection whose first and last paragraphs lie in the same cell, take the
    // data range by range. Whole cells across several cells share the data out.
    if (!doc.IsWholeCellsSelection(*doc.Selection) || SameCell(doc, *doc.Selection))
        return TPasteData::pcIntoEachRange;
    return TPasteData::pcSpreadOverCells;
}

// The mode the data go in with, starting from the command.
int32_t ChooseMode(TDoc& doc, const TPasteData& data, const TPasteDocument& paste)
{
    const bool atCaret = (data.Flags & TPasteData::pfAtCaret) != 0;
    const bool selected = doc.HasSelection();
    // Table modes at the caret apply only to the plain paste command with data that are not plain
    // text.
    if (data.Command == TPasteData::pcPaste && !paste.PlainText) {
        const bool caretInTable = IsTablePar(doc, doc.Caret.Paragraph);
        // This covers a caret in a table with no selection, or with a selection when pfAtCaret
        // asks for the caret.
        if ((caretInTable && !selected) || (selected && atCaret && caretInTable))
            return TableCaretMode(doc, paste);
    }
    // Paste as environment ignores the selection and keeps its own command.
    if (selected && !atCaret && data.Command != TPasteData::pcPasteAsEnvironment)
        return SelectionMode(doc, data, paste);
    return data.Command;
}

bool KeepsSelection(int32_t mode)
{
    // For these modes Paste clears the selection only when pfAtCaret is set. Every other mode gets
    // it cleared before running.
    return mode == TPasteData::pcPaste || mode == TPasteData::pcPasteAsEnvironment ||
           mode == TPasteData::pcColumnBlock;
}

// The first paragraph of the table at the caret (or the selection's start), which the
// modes that change its rows have repaired afterwards; -1 for none.
int32_t TableToFixUp(TDoc& doc, int32_t mode, const TPasteDocument& paste)
{
    const bool rows = mode == TPasteData::pcPasteAsNewRows ||
                      mode == TPasteData::pcPasteAsNewColumns || mode == TPasteData::pcPasteCells;
    // Plain pcPaste also rebuilds rows when one copied table replaces a selection of whole rows.
    const bool wholeRows = mode == TPasteData::pcPaste && doc.HasSelection() &&
                           doc.IsWithinOneTable() && paste.OneTable &&
                           ReplacesWholeRows(doc, paste);
    if (!rows && !wholeRows)
        return -1;
    const int32_t at = doc.HasSelection() ? doc.Selection->Item(0).Start.Paragraph
                                          : doc.Caret.Paragraph;
    TTextRange table;
    // -1 when no table is found at that paragraph.
    return doc.GetTableRange(at, table) ? table.Start.Paragraph : -1;
}

void RunMode(TDoc& doc, int32_t mode, const TPasteData& data, TPasteDocument& paste,
             const TCompoundFragment& selection)
{
    switch (mode) {
    case TPasteData::pcPasteAsNewRows:
        PasteAsNewRows(doc, paste);
        break;
    case TPasteData::pcPasteAsNewColumns:
        PasteAsNewColumns(doc, paste);
        break;
    case TPasteData::pcPasteCells:
        PasteCells(doc, paste);
        break;
    case TPasteData::pcPasteAsCellContents:
        PasteAsCellContents(doc, data, paste);
        break;
    case TPasteData::pcIntoCellBlock:
        PasteIntoCellBlock(doc, paste, selection);
        break;
    case TPasteData::pcSpreadOverCells:
        PasteSpreadOverCells(doc, data, selection);
        break;
    case TPasteData::pcIntoEachRange:
        PasteIntoEachRange(doc, data, selection);
        break;
    case TPasteData::pcColumnBlock:
        PasteColumnBlock(doc, paste);
        break;
    default:
        // pcPaste, pcPasteAsEnvironment and any other command insert at the caret, with flags
        // worked out from the chosen mode.
        InsertPasteAtCaret(doc, paste, CaretInsertionFlags(doc, data, paste, mode));
        break;
    }
}

} // namespace

void TDoc::Paste(TPasteData& data)
{
    // A symbol needs neither the clipboard nor a paste document.
    if (data.SourceKind == TPasteData::psSymbol) {
        InsertSymbol(data.SymbolCode, data.FontName, static_cast<uint8_t>(data.SymbolCharset));
        return;
    }
    // With pfAtCaret the selection is not replaced, so the note end mark check is skipped.
    if (!(data.Flags & TPasteData::pfAtCaret) && HasSelection() && SelectionHasNoteEndMark()) {
        ShowInformation("This operation is not possible when the selection includes the last "
                        "paragraph mark of a footnote/endnote.");
        return;
    }
    TClipboardAccess& clipboard = GetClipboardAccess();
    const bool fromClipboard = data.SourceKind == TPasteData::psClipboard;
    // If the clipboard does not open within the timeout, the paste is dropped silently.
    if (fromClipboard && !clipboard.Open(ClipboardTimeoutMs))
        return;
    const TScopeGuard closeClipboard([&] {
        if (fromClipboard)
            clipboard.Close();
    });
    // Files on the clipboard go to the host, and nothing else is pasted.
    if (fromClipboard && PasteDroppedFiles(*this))
        return;
    TPasteDocument paste;
    if (!LoadPasteDocument(*this, data, TPasteLoad::AsData, paste))
        return;
    // A column block overrides every other mode choice.
    const int32_t mode = IsColumnBlock(*this, data) ? TPasteData::pcColumnBlock
                                                    : ChooseMode(*this, data, paste);
    // This runs before ClearSelection because it reads the selection's start and tests the
    // selection.
    const int32_t table = TableToFixUp(*this, mode, paste);
    // The ranges are copied because ClearSelection empties the document's selection, and the
    // selection modes work on this copy.
    TPooledFragment selection(NewFragment());
    if (HasSelection())
        selection->CopyRanges(*Selection);
    const bool atCaret = (data.Flags & TPasteData::pfAtCaret) != 0;
    // Under dfKeepStatusText the selection is always left as it is.
    if (!Flag(dfKeepStatusText) && (atCaret || !KeepsSelection(mode))) {
        ClearSelection(0);
        UpdateCurrentFormat();
    }
    {
        // What is pasted is not typed: overtype takes nothing away after it.
        TPushedFlags pasting(*this, { dfPastingDuvaveZidu });
        RunMode(*this, mode, data, paste, *selection);
    }
    JoinInsertedLists();
    // The table is repaired only if its recorded first paragraph still lies inside the document
    // after the insertion.
    if (table >= 0 && table < ParCount() && !Flag(dfKeepStatusText))
        FixUpTable(table);
    // This comes last, so the clip fields are updated after every change of the paste.
    UpdateClipFields(*this, paste);
}
