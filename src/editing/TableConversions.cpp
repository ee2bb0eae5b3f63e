#include "editing/EditingFlags.h"
#include "editing/InsertMemoryFormat.h"
#include "editing/TableQueries.h"
#include "foundation/Memory.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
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
inline constexpr int32_t SeparateByCommas = 44;

TTextPosition At(int32_t paragraph, int32_t offset)
{
    TTextPosition position;
    MakePosition(paragraph, offset, position);
    return position;
}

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
        doc.DeleteRange(nullptr, At(rowEnd, 0), At(rowEnd, 1), 0);

    TMemory separatorText;
    separatorText.AppendByte(static_cast<uint8_t>(separator));
    for (size_t k = cellEnds.size(); k-- > 0;) {
        const int32_t p = cellEnds[k];
        const int32_t mark = doc.Par(p)->Length() - 1;
        if (separator == SeparateByParagraphs || k + 1 == cellEnds.size())
            doc.RecordItemCodeChange(p, mark, ccParagraphMark);
        else
            doc.ReplaceRange(At(p, mark), At(p, mark + 1), separatorText, 0);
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

namespace {

// Whether the character code separates cells: a "-" also takes the no-break hyphen and
// both dashes.
bool IsSeparator(uint8_t code, int32_t separator)
{
    if (separator == '-' && (code == ccNoBreakHyphen || code == ccEnDash || code == ccEmDash))
        return true;
    return code == separator;
}

// The format the converted paragraphs get: only the keeps and the page break cleared and
// in table set, the rest stays theirs.
TParFormat CellParagraphChange()
{
    TParFormat format = UnsetParFormat();
    format[TParAttr::KeepWithNext] = 0;
    format[TParAttr::KeepTogether] = 0;
    format[TParAttr::PageBreakBefore] = 0;
    format[TParAttr::InTable] = 1;
    return format;
}

// The record a converted row gets: the template's layout with c cells; when the count
// changes, the template's width is spread evenly over them.
TTableRow RowFromTemplate(const TTableRow& model, int32_t columns)
{
    TTableRow row;
    row.Left = model.Left;
    row.Alignment = model.Alignment;
    row.Height = model.Height;
    row.Padding = model.Padding;
    row.KeepTogether = model.KeepTogether;
    row.HeaderRow = model.HeaderRow;
    row.RelativeWidth = model.RelativeWidth;
    const int32_t modelCells = model.CellsInUse();
    row.CellCount = columns;
    for (int32_t i = 0; i < columns; ++i) {
        TTableCell& cell = row.Cells[static_cast<size_t>(i)];
        cell = modelCells > 0 ? model.Cells[static_cast<size_t>(std::min(i, modelCells - 1))]
                              : TTableCell {};
        cell.MergeStart = 0;
        cell.MergeContinuation = 0;
    }
    if (columns == modelCells || modelCells == 0)
        return row;
    const int32_t lastRight = model.Cells[static_cast<size_t>(modelCells - 1)].Right;
    for (int32_t k = 0; k < columns; ++k) {
        TTableCell& cell = row.Cells[static_cast<size_t>(k)];
        cell.Right = lastRight == NotSet
                         ? NotSet
                         : model.Left + MulDiv(lastRight - model.Left, k + 1, columns);
    }
    return row;
}

// The row of the table right before the paragraph, else of the table right after the
// last one; nullptr when the text touches no table.
const TTableRow* TemplateRow(TDoc& doc, int32_t first, int32_t last, int32_t story)
{
    if (first > doc.StoryFirst(story) && doc.Par(first - 1)->IsTableParagraph())
        return doc.GetTableRow(first - 1);
    if (last < doc.StoryLast(story) && doc.Par(last + 1)->IsTableParagraph())
        return doc.GetTableRow(last + 1);
    return nullptr;
}

// Splits the paragraph at the place with a paragraph mark in the typing format there.
void SplitParagraph(TDoc& doc, const TTextPosition& place)
{
    doc.PrepareTypingFormat(place, TDoc::TForceTyping::Yes);
    TMemory mark;
    mark.AppendByte('\r');
    doc.InsertTextMemory(mark, place, 0);
}

// The paragraphs the conversion takes, first..last, after splitting the paragraphs the
// selection starts or ends inside; false when there is nothing to convert.
bool TextBounds(TDoc& doc, int32_t& first, int32_t& last)
{
    const TCompoundFragment& selection = *doc.Selection;
    TTextPosition start = selection.Item(0).Start;
    TTextPosition end = selection.Last().End;
    if (start.Paragraph < 0 || end.Paragraph >= doc.ParCount() ||
        ComparePositions(start, end) >= 0)
        return false;
    const int32_t story = doc.StoryOfParagraph(start.Paragraph);
    if (doc.StoryOfParagraph(end.Paragraph) != story)
        return false;
    // An end at a paragraph's start takes nothing of that paragraph.
    if (end.Offset == 0) {
        end.Paragraph -= 1;
        end.Offset = doc.Par(end.Paragraph)->Length();
    }
    for (int32_t p = start.Paragraph; p <= end.Paragraph; ++p) {
        if (doc.Par(p)->IsTableParagraph())
            return false; // text that is already in a table stays where it is
    }
    if (start.Offset > 0 && start.Offset < doc.Par(start.Paragraph)->Length()) {
        SplitParagraph(doc, start);
        if (end.Paragraph == start.Paragraph)
            end.Offset -= start.Offset;
        end.Paragraph += 1;
        start = At(start.Paragraph + 1, 0);
    } else if (start.Offset > 0) {
        start = At(start.Paragraph + 1, 0);
    }
    const int32_t endLength = doc.Par(end.Paragraph)->Length();
    if (end.Offset < endLength - 1)
        SplitParagraph(doc, end);
    else if (end.Paragraph == doc.StoryLast(story))
        SplitParagraph(doc, At(end.Paragraph, endLength - 1));
    first = start.Paragraph;
    last = end.Paragraph;
    return first <= last;
}

// Section breaks inside the text go, joining their sections; column and page breaks
// become line breaks, which a cell can hold.
void FlattenBreaks(TDoc& doc, int32_t first, int32_t last)
{
    for (int32_t p = last; p >= first; --p) {
        const TPar& par = *doc.Par(p);
        if (LastCode(par) == ccSectionBreak && p + 1 < doc.ParCount()) {
            TSection* earlier = doc.SectionOfParagraph(p);
            TSection* later = doc.SectionOfParagraph(p + 1);
            if (earlier && later)
                doc.AssignSectionFormat(*earlier, *later);
        }
        for (int32_t i = doc.Par(p)->Length() - 2; i >= 0; --i) {
            const uint8_t code = doc.Par(p)->CodeAt(i);
            if (code == ccColumnBreak || code == ccPageBreak)
                doc.RecordItemCodeChange(p, i, ccLineBreak);
        }
    }
}

// Cuts the row's paragraph at its first columns-1 separators into cells; returns the
// last paragraph of the row.
int32_t SplitIntoCells(TDoc& doc, int32_t paragraph, int32_t columns, int32_t separator,
                       int32_t& cells)
{
    std::vector<int32_t> cuts;
    const TPar& par = *doc.Par(paragraph);
    for (int32_t i = 0; i + 1 < par.Length() && static_cast<int32_t>(cuts.size()) < columns - 1;
         ++i) {
        if (IsSeparator(par.CodeAt(i), separator))
            cuts.push_back(i);
    }
    TMemory mark;
    mark.AppendByte('\r');
    int32_t p = paragraph;
    int32_t consumed = 0; // positions of the original paragraph now in earlier cells
    for (int32_t cut : cuts) {
        const int32_t offset = cut - consumed;
        doc.ReplaceRange(At(p, offset), At(p, offset + 1), mark, 0);
        doc.RecordItemCodeChange(p, offset, ccCellEnd);
        consumed = cut + 1;
        ++p;
    }
    if (separator == SeparateByTabs) {
        int32_t tabs = 0;
        while (tabs + 1 < doc.Par(p)->Length() && doc.Par(p)->CodeAt(tabs) == ccTab)
            ++tabs;
        if (tabs > 0)
            doc.DeleteRange(nullptr, At(p, 0), At(p, tabs), 0);
    }
    doc.RecordItemCodeChange(p, doc.Par(p)->Length() - 1, ccCellEnd);
    cells = static_cast<int32_t>(cuts.size()) + 1;
    return p;
}

// Stand-in until the new-row defaults are merged in: unplaced cells that layout spreads.
std::vector<TTableRow> DefaultRowsForText(TDoc&, int32_t columns, int32_t)
{
    TTableRow row;
    row.CellCount = columns;
    row.RelativeWidth = 5000;
    return { row };
}

// Stand-in until the row blocks are merged in: inserts the missing empty cells after the
// row's last paragraph, and the row end naming a new record.
void AppendEmptyCellsAndRowEnd(TDoc& doc, int32_t rowLast, int32_t missing,
                               const TTableRow& record)
{
    const TPar& last = *doc.Par(rowLast);
    TCharFormat charFormat;
    doc.GetCharFormatInPar(rowLast, std::max(0, last.Length() - 1), charFormat);
    TParFormat cellFormat = last.Format;
    cellFormat[TParAttr::KeepWithNext] = 0;
    cellFormat[TParAttr::KeepTogether] = 0;
    cellFormat[TParAttr::PageBreakBefore] = 0;
    cellFormat[TParAttr::InTable] = 1;
    TParFormat rowFormat = DefaultParFormat();
    rowFormat[TParAttr::InTable] = 1;
    const int32_t id = doc.TableRowTable.Add(std::make_unique<TTableRow>(record));
    TMemory memory;
    TParFormat previous = UnsetParFormat();
    for (int32_t i = 0; i < missing; ++i) {
        TMemory stream;
        AppendWholeFormat(stream, charFormat);
        AppendObjectItem(stream, tkCellEnd, 0);
        AppendParagraphBlock(memory, stream.Data(), stream.Size(), cellFormat, previous);
    }
    TMemory stream;
    AppendWholeFormat(stream, DefaultCharFormat());
    AppendObjectItem(stream, tkRowEnd, id);
    AppendParagraphBlock(memory, stream.Data(), stream.Size(), rowFormat, previous);
    doc.InsertMemory(memory, At(rowLast + 1, 0), missing + 1, doc.StoryOfParagraph(rowLast), 0);
}

} // namespace

void TDoc::TextToTable(int32_t columns, int32_t rows, int32_t separator)
{
    if (columns < 1 || rows < 1 || !HasSelection())
        return;
    if (columns > MaxTableCells) {
        ShowColumnLimitMessage();
        return;
    }
    if (separator < 0 || separator > 255)
        return;
    int32_t first = 0;
    int32_t last = 0;
    if (!TextBounds(*this, first, last))
        return;
    const int32_t story = StoryOfParagraph(first);
    FlattenBreaks(*this, first, last);
    for (int32_t q = first; q <= last; ++q) {
        if (LastCode(*Par(q)) != ccParagraphMark)
            return; // a break that would not go: no cell can end there
    }
    last = std::min(last, StoryLast(story) - 1);
    const TTableRow* model = TemplateRow(*this, first, last, story);
    const std::vector<TTableRow> defaults = model ? std::vector<TTableRow> {}
                                                  : DefaultRowsForText(*this, columns, rows);

    int32_t p = first;
    int32_t rowIndex = 0;
    for (; rowIndex < rows && p <= last; ++rowIndex) {
        const int32_t countBefore = ParCount();
        int32_t cells = 0;
        int32_t rowLast = p;
        if (separator == SeparateByParagraphs) {
            cells = std::min(columns, last - p + 1);
            rowLast = p + cells - 1;
            for (int32_t q = p; q <= rowLast; ++q)
                RecordItemCodeChange(q, Par(q)->Length() - 1, ccCellEnd);
        } else {
            rowLast = SplitIntoCells(*this, p, columns, separator, cells);
        }
        TTextRange own;
        MakeRange(p, 0, rowLast, Par(rowLast)->Length(), own);
        FormatParagraphs(nullptr, &own, CellParagraphChange());

        const TTableRow record =
            model ? RowFromTemplate(*model, columns)
                  : defaults[static_cast<size_t>(
                        std::min<int32_t>(rowIndex, static_cast<int32_t>(defaults.size()) - 1))];
        AppendEmptyCellsAndRowEnd(*this, rowLast, columns - cells, record);
        last += ParCount() - countBefore;
        p = rowLast + 1 + (columns - cells) + 1;
    }
    const int32_t tableLast = p - 1;
    FixUpTable(first);

    TPostActions& post = GetPostActions();
    post.Caret = At(first, 0);
    post.Selection->SetRange(first, 0, tableLast, 1);
}
