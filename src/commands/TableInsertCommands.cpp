/*
 * Runs the Insert Table dialog. With a selection it converts text to a table, and without one it
 * inserts a new table. InsertTableByDialog first refuses multiple selections and selections that
 * cut a field. It then presets a choice from the stored options and the selected text, and
 * performs the matching request. The dialog can also ask to edit the default table document, which
 * is opened or created, shown with its first table selected, and left unmodified with nothing to
 * undo.
 */
#include "commands/ObjectCommands.h"

#include "commands/ObjectDialogServices.h"
#include "documents/DefaultTable.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/TableRow.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t MaxInsertTableRows = 16384;
// Conversion allows up to the largest int32_t row count. Inserting is limited to 16384 rows.
constexpr int32_t MaxConvertTableRows = 2147483647;
// The table a new default table document starts with.
constexpr int32_t DefaultTableSize = 10;

const char* const MultipleSelectionMessage =
    "Currently, a number of non-contiguous fragments are selected in this document. This "
    "operation cannot be applied to such a multiple selection.\r\rPlease, select a single "
    "fragment and try again.";
const char* const FieldCutMessage =
    "This operation cannot be applied to a selection containing complex bookmarks and fields.";
const char* const DefaultTableMessage =
    "Use the \"Table | Table Properties...\" menu command to specify the desired default "
    "properties (borders, margins, align, shading, etc) for new tables.\r\rChoose the \"File | "
    "Save\" menu command to save changes to the default table properties.";
const char* const InsertTableCaption = "Insert Table";
const char* const ConvertTextCaption = "Convert Text to Table";

// The guards of a conversion: one contiguous fragment that cuts no field.
bool CanConvertSelection(TDoc& doc)
{
    // Several ranges are refused unless the document treats them as one contiguous range.
    if (doc.Selection->Count() > 1 && !doc.IsSingleRangeSelection()) {
        ShowInformation(MultipleSelectionMessage);
        return false;
    }
    if (!doc.HasSelection())
        return true;
    // The checked span runs from the first range's start to the last range's end, covering any
    // gaps between ranges.
    TTextRange whole;
    whole.Start = doc.Selection->Item(0).Start;
    whole.End = doc.Selection->Last().End;
    if (doc.RangeCutsField(whole)) {
        ShowInformation(FieldCutMessage);
        return false;
    }
    return true;
}

// The character codes of each paragraph the selection takes something of, only its
// selected part: an end at a paragraph's start takes nothing of that paragraph.
std::vector<std::string> SelectedParts(TDoc& doc)
{
    std::vector<std::string> parts;
    const TTextPosition start = doc.Selection->Item(0).Start;
    const TTextPosition end = doc.Selection->Last().End;
    // An end at offset 0 takes nothing of its paragraph. A selection from 2:5 to 4:0 yields parts
    // for paragraphs 2 and 3 only.
    const int32_t last = end.Offset == 0 ? end.Paragraph - 1 : end.Paragraph;
    for (int32_t p = start.Paragraph; p <= last && p < doc.ParCount(); ++p) {
        const TPar& par = *doc.Par(p);
        // The first paragraph starts at the clamped start offset, and the end paragraph stops at
        // its clamped end offset. Paragraphs between them are taken whole.
        const int32_t from = p == start.Paragraph ? std::clamp(start.Offset, 0, par.Length()) : 0;
        const int32_t to =
            p == end.Paragraph ? std::clamp(end.Offset, from, par.Length()) : par.Length();
        std::string codes;
        for (int32_t i = from; i < to; ++i)
            codes.push_back(static_cast<char>(par.CodeAt(i)));
        parts.push_back(std::move(codes));
    }
    return parts;
}

TInsertTableChoice PresetChoice(TDoc& doc)
{
    const TInternalOptions& options = GetOptions().Internal;
    TInsertTableChoice choice;
    const bool converting = doc.HasSelection();
    choice.Mode = converting ? TInsertTableChoice::imConvert : TInsertTableChoice::imInsert;
    choice.Caption = converting ? ConvertTextCaption : InsertTableCaption;
    choice.MaxColumns = MaxTableCells;
    choice.MaxRows = converting ? MaxConvertTableRows : MaxInsertTableRows;
    choice.Columns = std::clamp(options.InsertTableColumns, 1, MaxTableCells);
    choice.Rows = std::clamp(options.InsertTableRows, 1, MaxInsertTableRows);
    // The defaults button is disabled when the dialog is opened inside the default table document
    // itself.
    choice.DefaultsEnabled = !IsDefaultTableDocument(doc);
    choice.RestoreEnabled = DefaultTableExists();
    if (converting)
        choice.SelectedParts = SelectedParts(doc);
    return choice;
}

void ApplyChoice(TDoc& doc, const TInsertTableChoice& choice)
{
    // Conversion passes the chosen row count unclamped and saves nothing to the options. An
    // unprintable custom separator falls back to paragraphs here, where TableToText uses tabs.
    const int32_t columns = std::clamp(choice.Columns, 1, MaxTableCells);
    if (choice.Mode == TInsertTableChoice::imConvert) {
        doc.Perform(TTextToTableRequest {
            .Columns = columns,
            .Rows = choice.Rows,
            .Separator = SeparatorOption(choice.Separator, choice.Other, SeparateByParagraphs) });
        return;
    }
    // Only an inserted table's size is remembered for the next dialog.
    TInternalOptions& options = GetOptions().Internal;
    options.InsertTableColumns = columns;
    options.InsertTableRows = std::clamp(choice.Rows, 1, MaxInsertTableRows);
    doc.Perform(TInsertTableRequest { .Rows = options.InsertTableRows, .Columns = columns });
}

// The open default table document, opened or made when it is not.
TDoc* OpenDefaultTableDocument()
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const std::string path = GetDefaultTablePath();
    if (TDoc* open = dispatcher.FindDoc(path))
        return open;
    if (DefaultTableExists()) {
        // The default table file is opened without being added to the history, then looked up by
        // path.
        dispatcher.OpenDocument(path, DetectFormat, TDocDispatcher::ofKeepOutOfHistory);
        return dispatcher.FindDoc(path);
    }
    // With no file on disk, a new RTF document is given the default path and loses its untitled
    // flag, so saving writes the default table file.
    if (!dispatcher.NewDocument(std::string(), fmtRtf, false))
        return nullptr;
    TDoc* made = GetActiveDoc();
    if (!made)
        return nullptr;
    made->FileName = path;
    made->SetFlag(dfUntitled, false);
    if (TMainFormServices* mainForm = GetMainForm()) {
        mainForm->RequestDocBarRebuild();
        mainForm->UpdateDocumentCaptions();
    }
    return made;
}

// The range of the document's first table; false when it holds none.
bool FirstTableRange(TDoc& doc, TTextRange& range)
{
    // Only the main text story is searched, and the first table paragraph found decides the range.
    const int32_t last = doc.StoryLast(siMainText);
    for (int32_t p = 0; p <= last; ++p) {
        if (doc.Par(p)->IsTableParagraph())
            return doc.GetTableRange(p, range);
    }
    return false;
}

// The document whose first table new tables copy: shown with that table selected, as
// it is on disk (a new one with a table of its own), with nothing to undo.
void EditDefaultTableProperties()
{
    TDoc* doc = OpenDefaultTableDocument();
    if (!doc)
        return;
    doc->ActivateWindow();
    TTextRange table;
    if (!FirstTableRange(*doc, table)) {
        // A document without a table gets a 10 by 10 one, and the search is repeated.
        doc->Perform(TInsertTableRequest { .Rows = DefaultTableSize, .Columns = DefaultTableSize });
        if (!FirstTableRange(*doc, table))
            return;
    }
    doc->SetSelection(table.Start.Paragraph, table.Start.Offset, table.End.Paragraph,
                      table.End.Offset, 0);
    // Cleared after the possible insert, so the shown document matches disk and the inserted table
    // cannot be undone.
    doc->SetModified(false);
    doc->ClearUndo();
    ShowInformation(DefaultTableMessage);
}

} // namespace

void InsertTableByDialog(TDoc& doc)
{
    if (!CanConvertSelection(doc))
        return;
    TInsertTableChoice choice = PresetChoice(doc);
    if (GetObjectDialogServices().EditInsertTable(choice))
        ApplyChoice(doc, choice);
    // EditDefaults is read whether or not the dialog returned true.
    if (choice.EditDefaults)
        EditDefaultTableProperties();
}
