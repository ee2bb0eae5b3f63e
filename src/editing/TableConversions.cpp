#include "editing/TableQueries.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/EditingHelpers.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/TabManager.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Separator codes that are not the character itself.
inline constexpr int32_t SeparateByParagraphs = 2;
inline constexpr int32_t SeparateByTabs = 9;

uint8_t LastCode(const TPar& par)
{
    return par.Length() > 0 ? par.CodeAt(par.Length() - 1) : 0;
}

// The separator as stored by the dialog; a control character other than the paragraph
// code cannot stand between cells' texts, so it counts as a tab, as the dialog stores it.
int32_t TableToTextSeparator()
{
    const int32_t separator = GetOptions().Internal.TableToTextSeparator;
    if (separator == SeparateByParagraphs)
        return separator;
    if (separator < 32 || separator > 255)
        return SeparateByTabs;
    return separator;
}

// The rows to convert: the selected ones when the selection is rows, else every row of
// the table at the selection's start or the caret. Indexes ascending, each once.
std::vector<int32_t> RowsToConvert(TDoc& doc, const TTableInfo& table)
{
    std::vector<int32_t> rows;
    const int32_t count = static_cast<int32_t>(table.Rows.size());
    if (doc.HasSelection() && doc.GetTableSelectionKind() == tsRows) {
        const TCompoundFragment& selection = *doc.Selection;
        for (int32_t i = 0; i < selection.Count(); ++i) {
            const TTextRange& range = selection.Item(i);
            const int32_t first = table.RowOf(range.Start.Paragraph);
            const int32_t last = table.RowOf(LastTouchedParagraph(range));
            for (int32_t r = std::max(first, 0); r <= last && r < count; ++r)
                rows.push_back(r);
        }
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    if (rows.empty()) {
        for (int32_t r = 0; r < count; ++r)
            rows.push_back(r);
    }
    return rows;
}

// A tab table with a left stop at each cell's right boundary, so that the cells' texts
// keep their columns; -1 when the row has no placed boundary.
int32_t CellBoundaryTabs(const TTableRow& row)
{
    TTabTable tabs;
    for (int32_t i = 0; i < row.CellsInUse(); ++i) {
        const int32_t right = row.Cells[static_cast<size_t>(i)].Right;
        if (right == NotSet || right <= 0)
            continue;
        tabs.Add(PackTabStop(right, taLeft, tlNone));
    }
    tabs.Sort();
    return GetTabManager().FindOrAddTable(tabs);
}

// Turns one row into paragraphs; returns how many paragraphs went. The row's paragraphs
// span first..rowEnd (rowEnd being the row-end paragraph when hasRowEnd).
int32_t ConvertRow(TDoc& doc, int32_t first, int32_t rowEnd, bool hasRowEnd, const TTableRow& row,
                   int32_t separator)
{
    const int32_t countBefore = doc.ParCount();
    const int32_t lastCellParagraph = hasRowEnd ? rowEnd - 1 : rowEnd;
    // Every paragraph that ends a cell, the cells a damaged record does not count too.
    std::vector<int32_t> cellEnds;
    for (int32_t p = first; p <= lastCellParagraph; ++p) {
        if (LastCode(*doc.Par(p)) == ccCellEnd)
            cellEnds.push_back(p);
    }

    TParFormat format = UnsetParFormat();
    format[TParAttr::InTable] = 0;
    if (separator == SeparateByTabs)
        format[TParAttr::TabTable] = CellBoundaryTabs(row);
    {
        TPushedFlags rowMarks(doc, { dfFormatRowMarks });
        TTextRange range;
        MakeRange(first, 0, rowEnd, doc.Par(rowEnd)->Length(), range);
        doc.FormatParagraphs(nullptr, &range, format);
    }

    TPushedFlags marks(doc, { dfDeleteLastCellParagraph });
    if (hasRowEnd)
        doc.DeleteRange(nullptr, PositionAt(rowEnd, 0), PositionAt(rowEnd, 1), 0);

    TMemory separatorText;
    separatorText.AppendByte(static_cast<uint8_t>(separator));
    for (size_t k = cellEnds.size(); k-- > 0;) {
        const int32_t p = cellEnds[k];
        const int32_t mark = doc.Par(p)->Length() - 1;
        if (separator == SeparateByParagraphs || k + 1 == cellEnds.size())
            doc.RecordItemCodeChange(p, mark, ccParagraphMark);
        else
            doc.ReplaceRange(PositionAt(p, mark), PositionAt(p, mark + 1), separatorText, 0);
    }
    return countBefore - doc.ParCount();
}

} // namespace

void TDoc::TableToText()
{
    const TTextPosition anchor = HasSelection() ? Selection->Item(0).Start : Caret;
    if (anchor.Paragraph < 0 || anchor.Paragraph >= ParCount())
        return;
    const std::shared_ptr<const TTableInfo> table = GetTableInfo(anchor.Paragraph);
    if (!table || table->Rows.empty())
        return;
    const std::vector<int32_t> rows = RowsToConvert(*this, *table);
    const int32_t separator = TableToTextSeparator();
    const int32_t story = StoryOfParagraph(table->Range.Start.Paragraph);

    // Converted rows as paragraph ranges, and the first paragraphs of the tables left
    // below them; the later entries shift up as the rows before them lose paragraphs.
    std::vector<TTextRange> converted;
    std::vector<int32_t> tablesBelow;
    {
        TPushedFlags deleting(*this, { dfDeleting });
        for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
            const TTableRowSpan& span = table->Rows[static_cast<size_t>(*r)];
            // A row end that closes its story cannot go without taking the story's
            // final mark with it: such a row stays a row.
            if (span.HasRowEnd && span.LastParagraph >= StoryLast(story))
                continue;
            const int32_t removed = ConvertRow(*this, span.FirstParagraph, span.LastParagraph,
                                               span.HasRowEnd, *span.Row, separator);
            const int32_t last = span.LastParagraph - removed;
            for (TTextRange& range : converted) {
                range.Start.Paragraph -= removed;
                range.End.Paragraph -= removed;
            }
            for (int32_t& paragraph : tablesBelow)
                paragraph -= removed;
            TTextRange range;
            MakeRange(span.FirstParagraph, 0, last, Par(last)->Length(), range);
            converted.push_back(range);
            if (last + 1 <= StoryLast(story) && Par(last + 1)->IsTableParagraph())
                tablesBelow.push_back(last + 1);
        }
    }
    if (converted.empty())
        return;
    // From the last table up, so that a repair's deleted rows move no paragraph above.
    std::sort(tablesBelow.begin(), tablesBelow.end());
    for (auto p = tablesBelow.rbegin(); p != tablesBelow.rend(); ++p) {
        if (*p < ParCount() && Par(*p)->IsTableParagraph())
            FixUpTable(*p);
    }

    TPostActions& post = GetPostActions();
    post.Selection->Clear();
    for (size_t i = 0; i < converted.size(); ++i) {
        TTextRange range = converted[i];
        // A repair below may have taken rows; the ranges stay within the text.
        range.End.Paragraph = std::min(range.End.Paragraph, ParCount() - 1);
        range.End.Offset = std::min(range.End.Offset, Par(range.End.Paragraph)->Length());
        range.Start.Paragraph = std::min(range.Start.Paragraph, range.End.Paragraph);
        if (i == 0)
            post.Selection->Item(0) = range;
        else
            post.Selection->Insert(post.Selection->Count(), range);
    }
    NormalizeSelection(*post.Selection);
    post.Caret = post.Selection->Item(0).Start;
}
