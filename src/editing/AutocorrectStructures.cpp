// What AutoCorrect makes of structures typed as text, where the editing layer's pieces are
// needed: a line of dashes becomes a horizontal line, a row of borders and tabs a table.

#include "editing/PasteData.h"
#include "editing/TableDefaults.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocumentHost.h"
#include "model/Par.h"
#include "model/TableRow.h"

#include <vector>

namespace {

// What marks shape properties as those of a horizontal line.
constexpr const char* HorizontalRuleShapeMark = "{\\sp{\\sn fHorizRule}{\\sv 1}}";
// A typed row that follows a table becomes a row of that table.
constexpr uint8_t JoinTableAbove = 1;

// The paragraphs of a typed table's cells: the default paragraph, without indents, left
// aligned, whatever the typed row's paragraph looked like.
TParFormat TypedCellParFormat()
{
    TParFormat format = DefaultParFormat();
    format[TParAttr::FirstIndent] = 0;
    format[TParAttr::LeftIndent] = 0;
    format[TParAttr::RightIndent] = 0;
    format[TParAttr::Alignment] = 0;
    return NewCellParFormat(format);
}

// A new table's first row in the look of the default table, its cells at the typed edges
// rather than spread over the text width.
TNewTableRow TypedTableRow(TDoc& doc, const TTextPosition& at, int32_t left,
                           std::span<const int32_t> rights)
{
    TNewCellFormats cell;
    cell.Par = TypedCellParFormat();
    doc.GetCharFormatAt(at, cell.Char);
    const auto columns = static_cast<int32_t>(rights.size());
    TNewTableRow row = NewTableRow(0, 1, columns, cell, LoadDefaultTableRows());
    row.Row.Left = left;
    row.Row.RelativeWidth = 0;
    for (int32_t i = 0; i < row.Row.CellCount; ++i)
        row.Row.Cells[static_cast<size_t>(i)].Right = rights[static_cast<size_t>(i)];
    for (TNewCellFormats& formats : row.Cells)
        formats.Par = cell.Par;
    return row;
}

} // namespace

void TDoc::ReplaceTextByHorizontalRule(int32_t paragraph)
{
    if (paragraph < 0 || paragraph >= ParCount())
        return;
    TTextPosition start;
    MakePosition(paragraph, 0, start);
    TTextPosition end;
    MakePosition(paragraph, std::max(0, Par(paragraph)->Length() - 1), end);
    if (ComparePositions(start, end) < 0)
        DeleteRange(nullptr, start, end, 0);
    Caret = start;

    TDocObjFormatParams params;
    params.ReadPicPropRtf(GetOptions().Internal.HorizontalRuleProperties + HorizontalRuleShapeMark);
    SetHorizontalLineDefaults(params);
    TPasteData data;
    data.SourceKind = TPasteData::psMemory;
    data.Command = TPasteData::pcPaste;
    data.Memory.AppendString("{\\rtf1\\ansi{\\pict{\\*\\picprop" + params.GetShapePropsRtf() +
                             "}}}");
    TDocumentHost& host = GetDocumentHost();
    const bool wasInserting = host.Has(TDocumentHost::ddInsertingDocument);
    host.SetFlag(TDocumentHost::ddInsertingDocument, true);
    const TScopeGuard restore(
        [&host, wasInserting] { host.SetFlag(TDocumentHost::ddInsertingDocument, wasInserting); });
    Paste(data);
}

void TDoc::ReplaceTextByTableRow(int32_t paragraph, int32_t left, std::span<const int32_t> rights)
{
    if (paragraph < 0 || paragraph >= ParCount() || rights.empty() ||
        rights.size() > static_cast<size_t>(MaxTableCells) ||
        Par(paragraph)->Format[TParAttr::InTable] > 0)
        return;
    // The paragraph goes with its text when another one of its story follows outside a
    // table (the one Enter opened): the table takes its place instead of leaving an empty
    // paragraph behind.
    const bool nextTakesOver = paragraph < StoryLast(StoryOfParagraph(paragraph)) &&
                               Par(paragraph + 1)->Format[TParAttr::InTable] == 0;
    TTextPosition start;
    MakePosition(paragraph, 0, start);
    TTextPosition end;
    if (nextTakesOver)
        MakePosition(paragraph + 1, 0, end);
    else
        MakePosition(paragraph, std::max(0, Par(paragraph)->Length() - 1), end);
    if (ComparePositions(start, end) < 0)
        DeleteRange(nullptr, start, end, 0);
    Caret = start;
    Selection->Clear();
    const std::vector<TNewTableRow> rows { TypedTableRow(*this, start, left, rights) };
    InsertTable(1, static_cast<int32_t>(rights.size()), &rows, JoinTableAbove);
}
