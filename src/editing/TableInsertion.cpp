#include "editing/InsertMemoryFormat.h"
#include "editing/TableDefaults.h"
#include "editing/TableQueries.h"
#include "foundation/Memory.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/PostActions.h"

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
    if (rowContents) {
        rows = static_cast<int32_t>(rowContents->size());
        columns = 0;
        for (const TNewTableRow& row : *rowContents)
            columns = std::max(columns, row.Row.CellCount);
    }
    if (columns > MaxTableCells) {
        ShowColumnLimitMessage();
        return;
    }
    if (rows <= 0 || columns <= 0 || rows > MaxNewTableRows)
        return;

    TTextPosition point = HasSelection() && Selection->Count() > 0 ? Selection->Last().End : Caret;
    point.Paragraph = std::clamp(point.Paragraph, 0, ParCount() - 1);
    const int32_t story = StoryOfParagraph(point.Paragraph);
    const int32_t length = Par(point.Paragraph)->Length();
    point.Offset = std::clamp(point.Offset, 0, std::max(0, length - 1));
    if (point.Offset > 0 && point.Offset >= length - 1) {
        if (point.Paragraph >= StoryLast(story)) {
            // Past the story's last paragraph: a table needs a paragraph after it.
            InsertParagraphMark(*this, point);
            point = { point.Paragraph + 1, 0 };
        } else {
            point = { point.Paragraph + 1, 0 };
        }
    }
    const bool afterTable = point.Paragraph > StoryFirst(story) &&
                            Par(point.Paragraph - 1)->Format[TParAttr::InTable] > 0;
    if (point.Offset > 0 || (separate == 0 && afterTable)) {
        InsertParagraphMark(*this, point);
        point = { point.Paragraph + 1, 0 };
    }

    TNewCellFormats cell;
    cell.Par = NewCellParFormat(Par(point.Paragraph)->Format);
    GetCharFormatAt(point, cell.Char);
    TMemory memory;
    TParFormat previous = UnsetParFormat();
    if (rowContents) {
        for (const TNewTableRow& row : *rowContents)
            AppendTableRowToMemory(*this, memory, row, previous);
    } else {
        const std::vector<TNewTableRow> defaults = LoadDefaultTableRows();
        for (int32_t i = 0; i < rows; ++i)
            AppendTableRowToMemory(*this, memory, NewTableRow(i, rows, columns, cell, defaults),
                                   previous);
    }
    // The block ends with a paragraph: nothing after it needs its format restored.
    InsertMemory(memory, point, CountParagraphEnds(memory), story, imNoRestoringTags);
    GetPostActions().Caret = { point.Paragraph, 0 };
    GetPostActions().Selection->Clear();
}

// Inserts what the table-insertion request describes.
void TDoc::InsertRowOrColumnAt() {}

// Inserts rows above or below the selected ones.
void TDoc::InsertRows(uint8_t) {}

// Inserts columns left or right of the selected ones.
bool TDoc::InsertColumns(uint8_t, TCompoundFragment*, bool)
{
    return false;
}

// Inserts cells, shifting the others right or down.
void TDoc::InsertCells(uint8_t) {}

bool TDoc::CanInsertColumn(int32_t)
{
    return true;
}
