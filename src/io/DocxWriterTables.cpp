// Tables of the DOCX stories: one "tbl" per table with a grid of every cell edge, the
// first row's properties for the table and the others' differences as row exceptions.
// Cell content is written as paragraphs again; a table inside a cell goes into the cell
// as its paragraphs.

#include "formats/DocxPackage.h"
#include "io/DocxWriter.h"
#include "io/DocxWriterStory.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/TableRow.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Cell and table margins in the schema's order.
constexpr std::array<std::pair<TPaddingSide, std::string_view>, 4> MarginSides = { {
    { pdTop, "top" },
    { pdLeft, "left" },
    { pdBottom, "bottom" },
    { pdRight, "right" },
} };
constexpr std::array<std::string_view, 3> AlignmentNames = { "left", "center", "right" };
// Borders are in twips, the file's in eighths of a point.
constexpr int32_t TwipsPerPoint = 20;
constexpr int32_t BorderUnitsPerPoint = 8;

struct TWrittenRow
{
    TTableRow* Row;
    TTextRange Range; // the row's range within the range being written
};

bool IsBefore(const TTextPosition& a, const TTextPosition& b)
{
    return ComparePositions(a, b) < 0;
}

TTextRange Intersect(const TTextRange& a, const TTextRange& b)
{
    return { IsBefore(a.Start, b.Start) ? b.Start : a.Start,
             IsBefore(a.End, b.End) ? a.End : b.End };
}

// The grid column a cell edge stands at: the nearest position, as the grid merges
// edges a few twips apart into one.
int32_t GridIndex(const std::vector<int32_t>& positions, int32_t edge)
{
    int32_t best = 0;
    for (size_t i = 1; i < positions.size(); ++i)
        if (std::abs(positions[i] - edge) < std::abs(positions[static_cast<size_t>(best)] - edge))
            best = static_cast<int32_t>(i);
    return best;
}

void AddWidth(TXML& parent, std::string_view name, std::string_view type, int32_t width)
{
    TXML& element = parent.AddChildW(name);
    element.AddWAttr("w", std::to_string(width));
    element.AddWAttr("type", type);
}

// The rows of the table from the range's start on, as far as the range reaches.
std::vector<TWrittenRow> CollectRows(TDoc& doc, const TTextRange& range)
{
    std::vector<TWrittenRow> rows;
    int32_t paragraph = range.Start.Paragraph;
    TTextPosition from = range.Start;
    while (paragraph < doc.ParCount() && paragraph <= range.End.Paragraph &&
           doc.Par(paragraph)->IsTableParagraph()) {
        TTextRange rowRange;
        TTableRow* row = doc.GetTableRow(paragraph);
        if (row == nullptr || !doc.GetRowRange(paragraph, rowRange))
            break;
        const TTextRange written = Intersect(rowRange, { from, range.End });
        if (!IsBefore(written.Start, written.End))
            break;
        rows.push_back({ row, written });
        paragraph = rowRange.End.Paragraph + 1;
        from = { paragraph, 0 };
        if (!IsBefore(from, range.End))
            break;
    }
    return rows;
}

// A row's table-wide properties: in full for the first row, else where they differ
// from the first row's. The table indent and layout stand among them in the first.
// Shading belongs to the cells: a row has none of its own.
void WriteRowTableProperties(const TTableRow& row, const TTableRow* first, int32_t indent,
                             TXML& properties)
{
    if (row.RelativeWidth != 0)
        AddWidth(properties, "tblW", "pct", row.RelativeWidth);
    if (first == nullptr || row.Alignment != first->Alignment)
        properties.AddChildW("jc").AddWAttr(
            "val", AlignmentNames[std::min<size_t>(row.Alignment, AlignmentNames.size() - 1)]);
    if (first == nullptr)
        AddWidth(properties, "tblInd", "dxa", indent);
    if (first == nullptr)
        properties.AddChildW("tblLayout").AddWAttr("type", "fixed");
    TXML& margins = properties.AddChildW("tblCellMar");
    for (const auto& [side, name] : MarginSides) {
        const int32_t padding = row.Padding[static_cast<size_t>(side)];
        if (first == nullptr || padding != first->Padding[static_cast<size_t>(side)])
            AddWidth(margins, name, "dxa", padding);
    }
}

void WriteRowProperties(const TTableRow& row, const std::vector<int32_t>& grid, int32_t indent,
                        TXML& tr)
{
    TXML& properties = tr.AddChildW("trPr");
    const int32_t before = GridIndex(grid, row.Left);
    if (before > 0)
        properties.AddChildW("gridBefore").AddWAttr("val", std::to_string(before));
    const int32_t cells = row.CellsInUse();
    if (cells > 0) {
        const int32_t lastEdge = GridIndex(grid, row.Cells[static_cast<size_t>(cells - 1)].Right);
        const int32_t after = static_cast<int32_t>(grid.size()) - 1 - lastEdge;
        if (after > 0)
            properties.AddChildW("gridAfter").AddWAttr("val", std::to_string(after));
    }
    if (row.Left != indent)
        AddWidth(properties, "wBefore", "dxa", row.Left);
    if (row.Height != 0) {
        TXML& height = properties.AddChildW("trHeight");
        height.AddWAttr("val", std::to_string(std::abs(row.Height)));
        height.AddWAttr("hRule", row.Height < 0 ? "exact" : "atLeast");
    }
    if (row.KeepTogether)
        properties.AddChildW("cantSplit");
    if (row.HeaderRow)
        properties.AddChildW("tblHeader");
    // Row properties name at least one property.
    if (properties.ChildCount() == 0)
        tr.RemoveLastChild();
}

void WriteBorder(TXML& borders, std::string_view side, const TBorder& border)
{
    const std::string_view name = DocxBorderName(border.Style);
    // A side the cell does not set takes the table's: nothing is written for it.
    if (name.empty())
        return;
    TXML& element = borders.AddChildW(side);
    element.AddWAttr("val", name);
    element.AddWAttr("sz", std::to_string(border.Width * BorderUnitsPerPoint / TwipsPerPoint));
    element.AddWAttr("color", DocxColorHex(border.Color));
}

void WriteCellProperties(const TTableCell& cell, int32_t span, TXML& tc)
{
    TXML& properties = tc.AddChildW("tcPr");
    if (span > 1)
        properties.AddChildW("gridSpan").AddWAttr("val", std::to_string(span));
    if (cell.MergeContinuation || cell.MergeStart)
        properties.AddChildW("vMerge").AddWAttr("val", cell.MergeStart ? "restart" : "continue");
    TXML& borders = properties.AddChildW("tcBorders");
    WriteBorder(borders, "top", cell.Borders.Top);
    WriteBorder(borders, "left", cell.Borders.Left);
    WriteBorder(borders, "bottom", cell.Borders.Bottom);
    WriteBorder(borders, "right", cell.Borders.Right);
    if (cell.Shading != ColorAuto) {
        TXML& shading = properties.AddChildW("shd");
        shading.AddWAttr("val", "clear");
        shading.AddWAttr("color", "auto");
        shading.AddWAttr("fill", DocxColorHex(cell.Shading));
    }
    TXML& margins = properties.AddChildW("tcMar");
    for (const auto& [side, name] : MarginSides) {
        const int32_t padding = cell.Padding[static_cast<size_t>(side)];
        if (padding != NotSet)
            AddWidth(margins, name, "dxa", padding);
    }
    if (cell.RelativeWidth)
        TDocxWriter::AddExtension(properties, "tcRelativeWidth", "");
    static constexpr std::array<std::string_view, 3> VerticalNames = { "top", "center", "bottom" };
    properties.AddChildW("vAlign").AddWAttr(
        "val", cell.VertAlign < VerticalNames.size() ? VerticalNames[cell.VertAlign] : "top");
}

void WriteCells(TDocxStory& story, const TWrittenRow& written, const std::vector<int32_t>& grid,
                TXML& tr)
{
    TDoc& doc = story.Doc;
    const TTableRow& row = *written.Row;
    int32_t paragraph = written.Range.Start.Paragraph;
    while (paragraph <= written.Range.End.Paragraph && !doc.IsRowMarkPar(paragraph)) {
        TTextRange cellRange;
        if (!doc.GetCellRange(paragraph, cellRange))
            break;
        const int32_t index = doc.GetCellIndex(paragraph);
        TXML& tc = tr.AddChildW("tc");
        if (index >= 0 && index < row.CellsInUse()) {
            const TTableCell& cell = row.Cells[static_cast<size_t>(index)];
            const int32_t left =
                index > 0 ? row.Cells[static_cast<size_t>(index - 1)].Right : row.Left;
            WriteCellProperties(cell, GridIndex(grid, cell.Right) - GridIndex(grid, left), tc);
        }
        WriteDocxRange(story, Intersect(cellRange, written.Range), tc);
        // Every cell holds a paragraph, even one the range leaves empty.
        if (tc.LastChild() == nullptr || tc.LastChild()->Name() != "w:p")
            tc.AddChildW("p");
        paragraph = cellRange.End.Paragraph + 1;
    }
}

} // namespace

TTextPosition WriteDocxTable(TDocxStory& story, const TTextRange& range, TXML& container)
{
    TDoc& doc = story.Doc;
    const std::vector<TWrittenRow> rows = CollectRows(doc, range);
    if (rows.empty()) {
        // Not a row after all: the paragraph goes out as it is.
        const int32_t paragraph = range.Start.Paragraph;
        const int32_t to =
            paragraph == range.End.Paragraph ? range.End.Offset : doc.Par(paragraph)->Length();
        WriteDocxParagraph(story, paragraph, range.Start.Offset, to, container);
        return { paragraph, doc.Par(paragraph)->Length() };
    }
    std::vector<TTableRow*> records;
    int32_t indent = rows.front().Row->Left;
    for (const TWrittenRow& written : rows) {
        records.push_back(written.Row);
        indent = std::min(indent, written.Row->Left);
    }
    const std::vector<int32_t> grid = doc.GetColumnPositions(range.Start.Paragraph, &records, true);

    ++story.TableDepth;
    TXML& table = container.AddChildW("tbl");
    const TTableRow& first = *rows.front().Row;
    WriteRowTableProperties(first, nullptr, indent, table.AddChildW("tblPr"));
    TXML& columns = table.AddChildW("tblGrid");
    for (size_t i = 1; i < grid.size(); ++i)
        columns.AddChildW("gridCol").AddWAttr("w", std::to_string(grid[i] - grid[i - 1]));
    for (size_t r = 0; r < rows.size(); ++r) {
        TXML& tr = table.AddChildW("tr");
        if (r > 0)
            WriteRowTableProperties(*rows[r].Row, &first, indent, tr.AddChildW("tblPrEx"));
        WriteRowProperties(*rows[r].Row, grid, indent, tr);
        WriteCells(story, rows[r], grid, tr);
    }
    --story.TableDepth;
    return rows.back().Range.End;
}
