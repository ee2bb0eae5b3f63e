#include "editing/InsertMemoryFormat.h"
#include "editing/TableDefaults.h"
#include "editing/TableQueries.h"
#include "foundation/Memory.h"
#include "foundation/MulDiv.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/Section.h"
#include "model/TableRow.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Separator codes that are not the character itself.
inline constexpr int32_t SeparateByParagraphs = 2;
inline constexpr int32_t SeparateByTabs = 9;

bool EndsWithParagraphMark(const TPar& par)
{
    return par.Length() > 0 && par.CodeAt(par.Length() - 1) == ccParagraphMark;
}

} // namespace

namespace {

// Whether the character code separates cells: a "-" also takes the no-break hyphen and
// both dashes.
bool IsSeparator(uint8_t code, int32_t separator)
{
    if (separator == '-' && (code == ccNoBreakHyphen || code == ccEnDash || code == ccEmDash))
        return true;
    return code == separator;
}

// The change the converted paragraphs take: the keeps and the page break cleared and in
// table set, the rest stays theirs.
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
    ForEachRowContentField(row, model, [](auto& to, const auto& from) { to = from; });
    const int32_t modelCells = model.CellsInUse();
    row.CellCount = columns;
    for (int32_t i = 0; i < columns; ++i) {
        TTableCell& cell = row.Cells[static_cast<size_t>(i)];
        if (i >= modelCells)
            cell = modelCells > 0 ? row.Cells[static_cast<size_t>(modelCells - 1)] : TTableCell {};
        // The new cells stand on their own: a merge of the template's would cover nothing.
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
    if (start.Paragraph < 0 || end.Paragraph >= doc.ParCount() || ComparePositions(start, end) >= 0)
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
        start = PositionAt(start.Paragraph + 1, 0);
    } else if (start.Offset > 0) {
        start = PositionAt(start.Paragraph + 1, 0);
    }
    const int32_t endLength = doc.Par(end.Paragraph)->Length();
    if (end.Offset < endLength - 1)
        SplitParagraph(doc, end);
    else if (end.Paragraph == doc.StoryLast(story))
        SplitParagraph(doc, PositionAt(end.Paragraph, endLength - 1));
    first = start.Paragraph;
    last = end.Paragraph;
    return first <= last;
}

// Section breaks inside the text go, joining their sections; column and page breaks
// become line breaks, which a cell can hold.
void FlattenBreaks(TDoc& doc, int32_t first, int32_t last)
{
    for (int32_t p = last; p >= first; --p) {
        if (EndsWithSectionBreak(doc, p) && p + 1 < doc.ParCount()) {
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
        doc.ReplaceRange(PositionAt(p, offset), PositionAt(p, offset + 1), mark, 0);
        doc.RecordItemCodeChange(p, offset, ccCellEnd);
        consumed = cut + 1;
        ++p;
    }
    if (separator == SeparateByTabs) {
        int32_t tabs = 0;
        while (tabs + 1 < doc.Par(p)->Length() && doc.Par(p)->CodeAt(tabs) == ccTab)
            ++tabs;
        if (tabs > 0)
            doc.DeleteRange(nullptr, PositionAt(p, 0), PositionAt(p, tabs), 0);
    }
    doc.RecordItemCodeChange(p, doc.Par(p)->Length() - 1, ccCellEnd);
    cells = static_cast<int32_t>(cuts.size()) + 1;
    return p;
}

// Inserts the row's missing empty cells after its last paragraph, and its row end
// naming a new record.
void AppendEmptyCellsAndRowEnd(TDoc& doc, int32_t rowLast, int32_t missing,
                               const TNewCellFormats& cell, const TTableRow& record)
{
    TMemory memory;
    TParFormat previous = UnsetParFormat();
    for (int32_t i = 0; i < missing; ++i)
        AppendCellToMemory(memory, cell, previous);
    AppendRowEndToMemory(doc, memory, record, previous);
    InsertParagraphBlock(doc, memory, rowLast + 1, missing + 1);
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
        if (!EndsWithParagraphMark(*Par(q)))
            return; // a break that would not go: no cell can end there
    }
    last = std::min(last, StoryLast(story) - 1);
    // A copy: the record stays the template however the paragraphs change.
    const TTableRow* found = TemplateRow(*this, first, last, story);
    const std::optional<TTableRow> model = found ? std::optional<TTableRow>(*found) : std::nullopt;
    const std::vector<TNewTableRow> defaults =
        model ? std::vector<TNewTableRow> {} : LoadDefaultTableRows();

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

        // Empty cells look like the end of the row's text.
        TNewCellFormats cell { NewCellParFormat(Par(rowLast)->Format), {} };
        GetCharFormatInPar(rowLast, Par(rowLast)->Length() - 1, cell.Char);
        const TTableRow record = model ? RowFromTemplate(*model, columns)
                                       : NewTableRow(rowIndex, rows, columns, cell, defaults).Row;
        AppendEmptyCellsAndRowEnd(*this, rowLast, columns - cells, cell, record);
        last += ParCount() - countBefore;
        p = rowLast + 1 + (columns - cells) + 1;
    }
    const int32_t tableLast = p - 1;
    FixUpTable(first);

    TPostActions& post = GetPostActions();
    post.Caret = PositionAt(first, 0);
    post.Selection->SetRange(first, 0, tableLast, 1);
}
