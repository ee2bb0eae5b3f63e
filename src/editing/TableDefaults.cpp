/*
 * Builds the rows and cell paragraphs of new tables and inserts them into a document.
 * LoadDefaultTableRows copies the records and first-paragraph formats of the first main-text table
 * of a default-table document, whether it is already open or read hidden from disk. NewTableRow
 * lays those over PlainNewTableRow's built-in row, and MapToDefaultIndex maps each new row and
 * cell onto a default one. The Append functions write cells and row marks into an insert memory,
 * passing a previous paragraph format from block to block. InsertParagraphBlock or
 * InsertEmptyCells then put that memory into the document before a paragraph.
 */
#include "editing/TableDefaults.h"

#include "editing/InsertMemoryFormat.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/TableCache.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

constexpr int32_t NewTableBorderWidth = 10;
constexpr int32_t NewTableCellMargin = 108;
// PlainNewTableRow puts this value in RelativeWidth; the header describes the result as full text
// width.
constexpr int32_t FullTextWidthShare = 5000;

// The defaults of a default cell that a new cell takes over: everything but what belongs
// to the place the table is inserted at (font, size, styles, language, lists, breaks).
void TakeCellFormats(TNewCellFormats& cell, const TNewCellFormats& model)
{
    for (int i = 0; i < TCharFormat::Count; ++i) {
        switch (static_cast<TCharAttr>(i)) {
        case TCharAttr::Font:
        case TCharAttr::Size:
        case TCharAttr::CharStyle:
        case TCharAttr::Language:
            break;
        default:
            cell.Char[i] = model.Char[i];
        }
    }
    for (int i = 0; i < TParFormat::Count; ++i) {
        switch (static_cast<TParAttr>(i)) {
        case TParAttr::PageBreakBefore:
        case TParAttr::Style:
        case TParAttr::OutlineLevel:
        case TParAttr::List:
        case TParAttr::ListLevel:
        // InTable is left to the caller's format; AppendCellToMemory raises it to at least 1
        // anyway.
        case TParAttr::InTable:
            break;
        default:
            cell.Par[i] = model.Par[i];
        }
    }
}

// Only the main text story is searched, first paragraph first, so tables in other stories never
// count; nullptr when no paragraph there is in a table.
std::shared_ptr<const TTableInfo> FirstTable(TDoc& doc)
{
    const int32_t last = doc.StoryLast(siMainText);
    for (int32_t p = doc.StoryFirst(siMainText); p <= last; ++p) {
        if (doc.Par(p)->Format[TParAttr::InTable] > 0)
            return doc.GetTableInfo(p);
    }
    return nullptr;
}

} // namespace

std::vector<TNewTableRow> LoadDefaultTableRows()
{
    std::vector<TNewTableRow> rows;
    const std::string path = GetDefaultTablePath();
    // The default table being edited counts as it stands, saved or not.
    TDoc* open = GetDocumentHost().FindDoc(path);
    // Owns a document read from disk; it lives until the rows below have been copied out of it and
    // goes when the function returns.
    std::unique_ptr<TDoc> hidden;
    if (!open) {
        std::error_code error;
        // The error_code overload reports a filesystem failure as false instead of throwing, so a
        // bad path ends as an empty result.
        if (!std::filesystem::is_regular_file(path, error))
            return rows;
        // A damaged file is no reason to bother the user: the built-in defaults stand.
        const bool suppressed = SetMessagesSuppressed(true);
        // Restores the earlier suppression state on every return below, including a failed read.
        TScopeGuard restore([&] { SetMessagesSuppressed(suppressed); });
        hidden = ReadHiddenDocument(path);
        if (!hidden)
            return rows;
    }
    TDoc* doc = open ? open : hidden.get();
    const std::shared_ptr<const TTableInfo> table = FirstTable(*doc);
    if (!table)
        return rows;
    for (const TTableRowSpan& span : table->Rows) {
        TNewTableRow row;
        // The record is copied whole, link fields included; AppendRowEndToMemory clears those on
        // the copy it registers.
        row.Row = *span.Row;
        for (int32_t start : span.CellStarts) {
            TNewCellFormats cell;
            cell.Par = doc->Par(start)->Format;
            // The character format comes from offset 0 of each cell's first paragraph.
            doc->GetCharFormatInPar(start, 0, cell.Char);
            row.Cells.push_back(cell);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int32_t MapToDefaultIndex(int32_t index, int32_t total, int32_t count)
{
    if (count <= 0)
        return -1;
    if (index <= 0)
        return 0;
    if (index >= total - 1)
        return count - 1;
    // Example with total 5 and count 3: index 0 gives 0, index 4 gives 2, and indexes 1 to 3 give
    // min(index, 1) = 1. With count 1 every index gives 0, and with count 2 every middle index
    // gives 0.
    return std::max(0, std::min(index, count - 2));
}

TTableRow PlainNewTableRow(int32_t columns)
{
    TTableRow row;
    row.RelativeWidth = FullTextWidthShare;
    row.Padding[pdLeft] = NewTableCellMargin;
    row.Padding[pdRight] = NewTableCellMargin;
    // More columns than MaxTableCells are cut off, and a negative count gives a row with no cells.
    row.CellCount = std::clamp(columns, 0, MaxTableCells);
    for (int32_t i = 0; i < row.CellCount; ++i) {
        TTableCell& cell = row.Cells[static_cast<size_t>(i)];
        cell.Right = NotSet;
        for (TBorder* border :
             { &cell.Borders.Left, &cell.Borders.Top, &cell.Borders.Right, &cell.Borders.Bottom }) {
            border->Width = NewTableBorderWidth;
            border->Style = BorderStyleSingle;
            border->Color = ColorAuto;
        }
        cell.Padding = { NotSet, NotSet, NotSet, NotSet };
        cell.Shading = ColorAuto;
    }
    return row;
}

TParFormat NewCellParFormat(const TParFormat& at)
{
    TParFormat format = at;
    // Keep and page-break flags from the insertion point are dropped so that the source
    // paragraph's pagination does not carry into the cell.
    format[TParAttr::KeepWithNext] = 0;
    format[TParAttr::KeepTogether] = 0;
    format[TParAttr::PageBreakBefore] = 0;
    format[TParAttr::InTable] = 1;
    return format;
}

TParFormat RowMarkParFormat()
{
    TParFormat format = DefaultParFormat();
    format[TParAttr::InTable] = 1;
    return format;
}

TNewTableRow NewTableRow(int32_t rowIndex, int32_t rows, int32_t columns,
                         const TNewCellFormats& cellFormats,
                         const std::vector<TNewTableRow>& defaults)
{
    TNewTableRow result;
    result.Row = PlainNewTableRow(columns);
    const int32_t count = result.Row.CellCount;
    result.Cells.assign(static_cast<size_t>(count), cellFormats);
    const int32_t mapped = MapToDefaultIndex(rowIndex, rows, static_cast<int32_t>(defaults.size()));
    if (mapped < 0)
        return result;
    const TNewTableRow& model = defaults[static_cast<size_t>(mapped)];
    // Alignment, left edge and relative width come from the first default row for every new row,
    // so all rows share one horizontal placement.
    const TTableRow& first = defaults.front().Row;
    result.Row.KeepTogether = model.Row.KeepTogether;
    result.Row.HeaderRow = model.Row.HeaderRow;
    result.Row.Height = model.Row.Height;
    result.Row.Padding = model.Row.Padding;
    result.Row.Alignment = first.Alignment;
    result.Row.Left = first.Left;
    result.Row.RelativeWidth = first.RelativeWidth;
    // The record's cells in use and the list of cell formats can differ in length; the shorter one
    // bounds the mapping.
    const int32_t modelCells =
        std::min(model.Row.CellsInUse(), static_cast<int32_t>(model.Cells.size()));
    for (int32_t j = 0; j < count; ++j) {
        const int32_t m = MapToDefaultIndex(j, count, modelCells);
        // With no default cells the remaining cells stay plain.
        if (m < 0)
            break;
        const TTableCell& from = model.Row.Cells[static_cast<size_t>(m)];
        TTableCell& cell = result.Row.Cells[static_cast<size_t>(j)];
        cell.Padding = from.Padding;
        cell.VertAlign = from.VertAlign;
        cell.Borders = from.Borders;
        cell.Shading = from.Shading;
        TakeCellFormats(result.Cells[static_cast<size_t>(j)], model.Cells[static_cast<size_t>(m)]);
    }
    return result;
}

void AppendCellToMemory(TMemory& memory, const TNewCellFormats& cell, TParFormat& previous)
{
    TMemory stream;
    AppendWholeFormat(stream, cell.Char);
    AppendObjectItem(stream, tkCellEnd, 0);
    TParFormat format = cell.Par;
    // max keeps any InTable value above 1 that the source format already has.
    format[TParAttr::InTable] = std::max(format[TParAttr::InTable], 1);
    AppendParagraphBlock(memory, stream.Data(), stream.Size(), format, previous);
}

void InsertEmptyCells(TDoc& doc, int32_t at, int32_t count, const TNewCellFormats& cell)
{
    TMemory memory;
    TParFormat previous = UnsetParFormat();
    for (int32_t i = 0; i < count; ++i)
        AppendCellToMemory(memory, cell, previous);
    // All cells go in with a single insertion of count paragraphs.
    InsertParagraphBlock(doc, memory, at, count);
}

void AppendTableRowToMemory(TDoc& doc, TMemory& memory, const TNewTableRow& row,
                            TParFormat& previous)
{
    // A row holds at least one cell, whatever a caller's record says.
    TTableRow record = row.Row;
    // A record with 0 cells in use still produces one cell, formatted as plain.
    record.CellCount = std::max(1, record.CellsInUse());
    TNewCellFormats plain { NewCellParFormat(DefaultParFormat()), DefaultCharFormat() };
    for (int32_t i = 0; i < record.CellCount; ++i) {
        // Cells past the end of the formats list reuse its last entry. For example, 3 cells with 1
        // format all take that one format.
        const TNewCellFormats& cell =
            row.Cells.empty() ? plain
                              : row.Cells[std::min(static_cast<size_t>(i), row.Cells.size() - 1)];
        AppendCellToMemory(memory, cell, previous);
    }
    AppendRowEndToMemory(doc, memory, record, previous, row.RowMark ? &*row.RowMark : nullptr);
}

void AppendRowEndToMemory(TDoc& doc, TMemory& memory, const TTableRow& row, TParFormat& previous,
                          const TNewCellFormats* rowMark)
{
    auto record = std::make_unique<TTableRow>(row);
    // What layout kept in a copied record belongs to the row it was copied from.
    record->PreviousRow = nullptr;
    record->NextRow = nullptr;
    record->FittedWidth = 0;
    record->Changed = 1;
    record->CellCount = record->CellsInUse();
    // The table takes ownership of the copy; the returned id is what the row-end tag in the stream
    // names.
    const int32_t id = doc.TableRowTable.Add(std::move(record));
    TMemory stream;
    TParFormat markFormat = RowMarkParFormat();
    // Without rowMark the stream holds only the tag, with no character format before it.
    if (rowMark) {
        AppendWholeFormat(stream, rowMark->Char);
        markFormat = rowMark->Par;
        markFormat[TParAttr::InTable] = std::max(markFormat[TParAttr::InTable], 1);
    }
    AppendObjectItem(stream, tkRowEnd, id);
    AppendParagraphBlock(memory, stream.Data(), stream.Size(), markFormat, previous);
}

TNewCellFormats CellFormatsOf(TDoc& doc, int32_t paragraph, TFormatsAt at)
{
    TNewCellFormats formats;
    formats.Par = doc.Par(paragraph)->Format;
    // End reads at the last item before the paragraph mark; for an empty paragraph the max clamps
    // the offset to 0.
    const int32_t offset =
        at == TFormatsAt::Start ? 0 : std::max(0, doc.Par(paragraph)->Length() - 1);
    doc.GetCharFormatInPar(paragraph, offset, formats.Char);
    return formats;
}

void InsertParagraphBlock(TDoc& doc, const TMemory& memory, int32_t at, int32_t paragraphs)
{
    TTextPosition position;
    MakePosition(at, 0, position);
    // The paragraph's leading format would go with the block: the restoring tags of the
    // typing format at its start give it back.
    doc.PrepareTypingFormat(position, TDoc::TForceTyping::Yes);
    // The block goes into the story that owns paragraph at, counted as paragraphs whole
    // paragraphs.
    doc.InsertMemory(memory, position, paragraphs, doc.StoryOfParagraph(at), 0);
}
