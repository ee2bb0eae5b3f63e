/*
 * Creates new tables and rows. InsertTable builds every row of a new table into one memory block
 * and inserts it at the caret or at the end of the selection, first splitting paragraphs so the
 * table gets a paragraph of its own. InsertRowLike copies one template row's record and cell
 * formats into a new row, placed before a given row or after the table. InsertRowOrColumnAt
 * carries out the stored TableInsertion request, and InsertRows adds rows beside each run of
 * selected rows and then calls FixUpTable. Each operation that inserts something sets the
 * post-action caret and clears the selection.
 */
#include "editing/InsertMemoryFormat.h"
#include "editing/TableDefaults.h"
#include "editing/TableInsertionSteps.h"
#include "editing/TableQueries.h"
#include "foundation/Memory.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/TableCache.h"

#include <algorithm>
#include <vector>

namespace {

// The Insert Table dialog's own bound; a larger request can only come from a fault.
constexpr int32_t MaxNewTableRows = 16384;

// Splits the paragraph at the position with a paragraph mark in the typing format.
void InsertParagraphMark(TDoc& doc, const TTextPosition& at)
{
    doc.PrepareTypingFormat(at, TDoc::TForceTyping::Yes);
    TMemory mark;
    mark.AppendByte(13);
    doc.InsertTextMemory(mark, at, 0);
}

} // namespace

void TDoc::InsertTable(int32_t rows, int32_t columns, const std::vector<TNewTableRow>* rowContents,
                       uint8_t separate)
{
    // With rowContents given, the rows and columns arguments are replaced by its row count and its
    // widest CellCount.
    if (rowContents) {
        rows = static_cast<int32_t>(rowContents->size());
        columns = 0;
        for (const TNewTableRow& row : *rowContents)
            columns = std::max(columns, row.Row.CellCount);
    }
    // The column limit is checked before the other bounds, so only a request that is too wide
    // shows a message; the other bad requests return silently.
    if (columns > MaxTableCells) {
        ShowColumnLimitMessage();
        return;
    }
    if (rows <= 0 || columns <= 0 || rows > MaxNewTableRows)
        return;

    TTextPosition point = HasSelection() && Selection->Count() > 0 ? Selection->Last().End : Caret;
    point.Paragraph = std::clamp(point.Paragraph, 0, ParCount() - 1);
    // Tables do not nest: the rows would become cells of the table around them.
    if (Par(point.Paragraph)->Format[TParAttr::InTable] > 0)
        return;
    const int32_t story = StoryOfParagraph(point.Paragraph);
    const int32_t length = Par(point.Paragraph)->Length();
    // The offset stays before the paragraph mark. For example, a paragraph of length 5 allows
    // offsets 0 to 4, and offset 4 counts as its end.
    point.Offset = std::clamp(point.Offset, 0, std::max(0, length - 1));
    // At the end of a non-empty paragraph the table goes into the next paragraph instead of
    // splitting this one.
    if (point.Offset > 0 && point.Offset >= length - 1) {
        // A table needs a paragraph after it: past the story's last paragraph one is made,
        // and before another table too, or the two would run into one.
        if (point.Paragraph >= StoryLast(story) ||
            Par(point.Paragraph + 1)->Format[TParAttr::InTable] > 0)
            InsertParagraphMark(*this, point);
        point = { point.Paragraph + 1, 0 };
    }
    const bool afterTable = point.Paragraph > StoryFirst(story) &&
                            Par(point.Paragraph - 1)->Format[TParAttr::InTable] > 0;
    // With separate at 0 and a table just above, the mark inserted at offset 0 leaves an empty
    // paragraph between that table and the new one.
    if (point.Offset > 0 || (separate == 0 && afterTable)) {
        InsertParagraphMark(*this, point);
        point = { point.Paragraph + 1, 0 };
    }

    TNewCellFormats cell;
    cell.Par = NewCellParFormat(Par(point.Paragraph)->Format);
    GetCharFormatAt(point, cell.Char);
    TMemory memory;
    // The previous format is passed from row to row through AppendTableRowToMemory, starting
    // unset.
    TParFormat previous = UnsetParFormat();
    if (rowContents) {
        for (const TNewTableRow& row : *rowContents)
            AppendTableRowToMemory(*this, memory, row, previous);
    } else {
        // The defaults are loaded once; each row gets its index and the total row count.
        const std::vector<TNewTableRow> defaults = LoadDefaultTableRows();
        for (int32_t i = 0; i < rows; ++i)
            AppendTableRowToMemory(*this, memory, NewTableRow(i, rows, columns, cell, defaults),
                                   previous);
    }
    InsertParagraphBlock(*this, memory, point.Paragraph, CountParagraphEnds(memory));
    // The caret goes to the new table's first paragraph, which starts its first cell.
    GetPostActions().Caret = { point.Paragraph, 0 };
    GetPostActions().Selection->Clear();
}

namespace {

// The index of the table's row with the record of that id; -1 when none has it.
int32_t RowIndexOfId(const TTableInfo& table, int32_t id)
{
    // Ids of 0 or less never match, so a request without an id finds no row.
    if (id <= 0)
        return -1;
    for (size_t i = 0; i < table.Rows.size(); ++i) {
        if (table.Rows[i].Row->Id == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

} // namespace

int32_t InsertRowLike(TDoc& doc, int32_t tableParagraph, int32_t templateIndex, int32_t before,
                      const TNewCellFormats* cellFormats)
{
    const std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(tableParagraph);
    if (!table || table->Rows.empty())
        return -1;
    const auto count = static_cast<int32_t>(table->Rows.size());
    // A before index past the last row means appending after the table.
    if (before >= count)
        before = -1;
    if (templateIndex < 0 || templateIndex >= count)
        templateIndex = before >= 0 ? before : count - 1;
    const TTableRowSpan& model = table->Rows[static_cast<size_t>(templateIndex)];
    const int32_t story = doc.StoryOfParagraph(table->Range.Start.Paragraph);
    // When appending, the row goes into the paragraph after the table's last one. That paragraph
    // must lie within the story, or nothing is inserted.
    const int32_t at = before >= 0 ? table->Rows[static_cast<size_t>(before)].FirstParagraph
                                   : table->Range.End.Paragraph + 1;
    if (at > doc.StoryLast(story))
        return -1;
    TNewTableRow row;
    row.Row = *model.Row;
    // The record gets as many cells as the template's paragraphs hold.
    row.Row.CellCount = std::max(1, model.CellCount());
    // Appended rows drop all merge flags; rows inserted before another row keep the template's
    // flags.
    if (before < 0) {
        for (TTableCell& cell : row.Row.Cells) {
            cell.MergeStart = 0;
            cell.MergeContinuation = 0;
        }
    }
    // Given cellFormats give one entry for the whole row; otherwise each template cell gives its
    // own, and the last paragraph serves when the template has no cell starts.
    if (cellFormats)
        row.Cells.assign(1, *cellFormats);
    for (size_t i = 0; i < model.CellStarts.size() && !cellFormats; ++i)
        row.Cells.push_back(CellFormatsOf(doc, model.CellStarts[i], TFormatsAt::Start));
    if (row.Cells.empty())
        row.Cells.push_back(CellFormatsOf(doc, model.LastParagraph, TFormatsAt::Start));
    if (model.HasRowEnd && !cellFormats)
        row.RowMark = CellFormatsOf(doc, model.LastParagraph, TFormatsAt::Start);
    TMemory memory;
    TParFormat previous = UnsetParFormat();
    AppendTableRowToMemory(doc, memory, row, previous);
    InsertParagraphBlock(doc, memory, at, CountParagraphEnds(memory));
    return at;
}

void TDoc::InsertRowOrColumnAt()
{
    const TTableInsertionRequest request = TableInsertion;
    if (request.TableParagraph < 0 || request.TableParagraph >= ParCount())
        return;
    // Kind 2 inserts a column and kind 1 a row; any other kind does nothing.
    if (request.Kind == 2) {
        InsertColumnAtBoundary(*this, request.TableParagraph, request.ColumnBoundary);
        return;
    }
    if (request.Kind != 1)
        return;
    const std::shared_ptr<const TTableInfo> table = GetTableInfo(request.TableParagraph);
    if (!table)
        return;
    const int32_t before = RowIndexOfId(*table, request.BeforeRowId);
    // A request that names a row gone since is stale: it inserts nothing.
    if (request.BeforeRowId > 0 && before < 0)
        return;
    // An unknown template id gives -1, and InsertRowLike then copies the before-row or the last
    // row.
    const int32_t first = InsertRowLike(*this, request.TableParagraph,
                                        RowIndexOfId(*table, request.TemplateRowId), before);
    if (first < 0)
        return;
    GetPostActions().Caret = { first, 0 };
    GetPostActions().Selection->Clear();
}

void TDoc::InsertRows(uint8_t above)
{
    const std::shared_ptr<const TTableInfo> table = SelectionTable(*this);
    if (!table)
        return;
    const int32_t tableParagraph = table->Range.Start.Paragraph;
    const std::vector<int32_t> rows = SelectedTableRows(*this);
    const auto count = static_cast<int32_t>(table->Rows.size());
    int32_t caret = -1;
    // Runs of adjacent rows, from the last, so that the earlier rows keep their indexes.
    for (size_t end = rows.size(); end > 0;) {
        size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
            --begin;
        const int32_t firstRow = rows[begin];
        const int32_t lastRow = rows[end - 1];
        const int32_t templateRow = above ? firstRow : lastRow;
        const int32_t before = above ? firstRow : (lastRow + 1 < count ? lastRow + 1 : -1);
        for (int32_t i = 0; i <= lastRow - firstRow; ++i) {
            const int32_t at = InsertRowLike(*this, tableParagraph, templateRow, before);
            if (at < 0)
                break;
            // After the loop, caret holds the first paragraph of the last row inserted, which
            // belongs to the topmost run.
            caret = at;
        }
        end = begin;
    }
    if (caret < 0)
        return;
    // FixUpTable runs once, after all runs are inserted.
    FixUpTable(tableParagraph);
    GetPostActions().Caret = { caret, 0 };
    GetPostActions().Selection->Clear();
}
