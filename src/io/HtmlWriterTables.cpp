/*
 * Writes one table as an HTML <table> whose columns are the union of all its rows' cell edges, so
 * rows with different cell boundaries line up through colspan. WriteTable takes each row's edges
 * from RowEdges and merges edges within EdgeTolerance into one sorted grid. It places each cell on
 * that grid, works out the row spans of vertical merges, then writes rows and cells. Each cell's
 * paragraphs go through WriteParagraph with m_inTable and m_cellShading set. Column widths go on
 * the first row that has every grid edge, or on an extra empty row when no row has them all.
 */
#include "io/HtmlWriterFormat.h"
#include "io/HtmlWriterPage.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
// Edges closer than this are one edge.
constexpr int32_t EdgeTolerance = 4;
// Edges and heights from a damaged file are kept within this many twips of the margin,
// so that widths computed from them cannot overflow.
constexpr int32_t MaxTableTwips = 1000000;

// A cell's place on the grid: its first column and the columns it covers.
struct TGridCell
{
    // Left and right edges in twips, as RowEdges gave them.
    int32_t Left { 0 };
    int32_t Right { 0 };
    // Index of the grid edge matching Left.
    int32_t FirstColumn { 0 };
    // Grid columns between the two edges, at least 1.
    int32_t Columns { 1 };
    // Rows covered by a vertical merge starting here; otherwise 1.
    int32_t RowSpan { 1 };
};

// The edges of a row, from its left edge through each cell's right edge. A record read
// from a file may hold cells that were never fitted: they get an even share of the row.
std::vector<int32_t> RowEdges(const TTableRowSpan& span)
{
    const TTableRow& row = *span.Row;
    // Only cells that both the span and the row hold are used.
    const int32_t count = std::min(span.CellCount(), row.CellsInUse());
    std::vector<int32_t> edges { std::clamp(row.Left, -MaxTableTwips, MaxTableTwips) };
    // Each unfitted cell gets the row width divided by the cell count, but at least 1440 twips.
    // For example, width 6000 with 5 cells gives max(6000, 7200)/5 = 1440.
    const int32_t share = count > 0 ? std::max(row.Width, 1440 * count) / count : 1440;
    for (int32_t i = 0; i < count; ++i) {
        int32_t right = row.Cells[static_cast<size_t>(i)].Right;
        // A right edge that is unset, not right of the previous edge, or beyond twice
        // MaxTableTwips is replaced by the previous edge plus the clamped share. Edges therefore
        // always increase by more than EdgeTolerance.
        if (right == NotSet || right <= edges.back() || right > MaxTableTwips * 2)
            right =
                edges.back() + std::clamp(share, EdgeTolerance + 1, MaxTableTwips / MaxTableCells);
        edges.push_back(right);
    }
    return edges;
}

// Returns the index of the first grid edge within EdgeTolerance, or 0 when no edge is that close.
int32_t ColumnOf(const std::vector<int32_t>& grid, int32_t edge)
{
    for (size_t i = 0; i < grid.size(); ++i)
        if (std::abs(grid[i] - edge) <= EdgeTolerance)
            return static_cast<int32_t>(i);
    return 0;
}

// Maps the document's border style codes to CSS border-style keywords.
std::string BorderStyleName(int32_t style)
{
    switch (style) {
    case 3:
    case 10:
    case 21:
        return "double";
    case 6:
    case 9:
        return "dotted";
    case 7:
    case 8:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 22:
    case 23:
        return "dashed";
    case 24:
        return "ridge";
    case 25:
        return "groove";
    case 26:
        return "outset";
    case 27:
        return "inset";
    default:
        // 1, 2, 5, 20, and the styles without a keyword of their own (4, above 27).
        return "solid";
    }
}

// One side's value: "none" for no border, else width, style and colour.
std::string BorderValue(const TBorder& border)
{
    if (border.Style == NotSet || border.Style == BorderStyleNone ||
        border.Style == BorderStyleAbsent)
        return "none";
    std::string value = HtmlPoints(border.Width) + " " + BorderStyleName(border.Style);
    // Outset and inset, styles 26 and 27, are written without a colour. Every other style gets its
    // colour, with automatic or unset taken as 0.
    if (border.Style != 26 && border.Style != 27) {
        const int32_t color =
            border.Color == ColorAuto || border.Color == NotSet ? 0 : border.Color & 0xFFFFFF;
        value += " " + HtmlColorName(color);
    }
    return value;
}

std::string BordersCss(const TCellBorders& borders)
{
    const std::string left = BorderValue(borders.Left);
    const std::string right = BorderValue(borders.Right);
    const std::string top = BorderValue(borders.Top);
    const std::string bottom = BorderValue(borders.Bottom);
    // One shorthand is written when all four sides agree, for example "border:none;".
    if (left == right && left == top && left == bottom)
        return "border:" + left + ";";
    return "border-left:" + left + ";border-right:" + right + ";border-top:" + top +
           ";border-bottom:" + bottom + ";";
}

// Each side takes the cell's padding, or the row's where the cell leaves it unset. A single
// shorthand is written when all four sides are equal.
std::string PaddingCss(const TTableRow& row, const TTableCell& cell)
{
    std::array<int32_t, 4> padding {};
    for (size_t side = 0; side < 4; ++side)
        padding[side] = cell.Padding[side] != NotSet ? cell.Padding[side] : row.Padding[side];
    if (padding[pdLeft] == padding[pdRight] && padding[pdLeft] == padding[pdTop] &&
        padding[pdLeft] == padding[pdBottom])
        return "padding:" + HtmlPoints(padding[pdLeft]) + ";";
    return "padding-left:" + HtmlPoints(padding[pdLeft]) +
           ";padding-right:" + HtmlPoints(padding[pdRight]) +
           ";padding-top:" + HtmlPoints(padding[pdTop]) +
           ";padding-bottom:" + HtmlPoints(padding[pdBottom]) + ";";
}
} // namespace

int32_t THtmlWriter::WriteTable(int32_t first)
{
    const std::shared_ptr<const TTableInfo> info = m_doc.GetTableInfo(first);
    // Without table info the paragraph is written as an ordinary one, and the caller moves on by
    // one.
    if (!info || info->Rows.empty()) {
        WriteParagraph(first);
        return first + 1;
    }
    const std::vector<TTableRowSpan>& rows = info->Rows;

    // The grid: every distinct edge of every row.
    std::vector<std::vector<int32_t>> rowEdges;
    std::vector<int32_t> grid;
    for (const TTableRowSpan& span : rows) {
        rowEdges.push_back(RowEdges(span));
        grid.insert(grid.end(), rowEdges.back().begin(), rowEdges.back().end());
    }
    // After sorting, an edge is kept only when it lies more than EdgeTolerance past the last kept
    // edge. For example, 0, 3, 1440, 1442, 2880 become 0, 1440, 2880, which gives two columns.
    std::sort(grid.begin(), grid.end());
    std::vector<int32_t> distinct;
    for (const int32_t edge : grid)
        if (distinct.empty() || edge - distinct.back() > EdgeTolerance)
            distinct.push_back(edge);
    grid = std::move(distinct);
    // total is at least 1, so percentages never divide by zero.
    const int32_t columns = static_cast<int32_t>(grid.size()) - 1;
    const int32_t total = std::max(1, grid.back() - grid.front());

    // Cells on the grid, row spans of vertical merges, and the row that gives the widths.
    std::vector<std::vector<TGridCell>> cells(rows.size());
    bool anyMerge = false;
    int32_t widthRow = -1;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<int32_t>& edges = rowEdges[r];
        for (size_t i = 0; i + 1 < edges.size(); ++i) {
            TGridCell cell;
            cell.Left = edges[i];
            cell.Right = edges[i + 1];
            // A cell covers the grid columns between its two edges, and at least one column.
            cell.FirstColumn = ColumnOf(grid, cell.Left);
            cell.Columns = std::max(1, ColumnOf(grid, cell.Right) - cell.FirstColumn);
            cells[r].push_back(cell);
            if (rows[r].Row->Cells[i].MergeStart)
                anyMerge = true;
        }
        // The first row whose edges hit every grid edge gives the widths, one cell per column.
        if (widthRow < 0 && static_cast<int32_t>(edges.size()) == columns + 1)
            widthRow = static_cast<int32_t>(r);
    }
    // For each cell that starts a vertical merge, this counts the following rows that hold a merge
    // continuation at the same left and right edges, within EdgeTolerance. The first row without
    // one ends the span.
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t i = 0; i < cells[r].size(); ++i) {
            if (!rows[r].Row->Cells[i].MergeStart)
                continue;
            int32_t span = 1;
            for (size_t below = r + 1; below < rows.size(); ++below) {
                bool continues = false;
                for (size_t j = 0; j < cells[below].size(); ++j) {
                    const TGridCell& other = cells[below][j];
                    if (std::abs(other.Left - cells[r][i].Left) <= EdgeTolerance &&
                        std::abs(other.Right - cells[r][i].Right) <= EdgeTolerance &&
                        rows[below].Row->Cells[j].IsMergeContinuation())
                        continues = true;
                }
                if (!continues)
                    break;
                ++span;
            }
            cells[r][i].RowSpan = span;
        }
    }

    const TTableRow& firstRow = *rows.front().Row;
    const bool relative = firstRow.RelativeWidth > 0;
    // Gives the width of a run of columns. A relative table writes it as a percentage of the grid
    // in hundredths: 1440 of 5760 gives 1440*10000/5760 = 2500, written "25%;". Other tables write
    // points.
    const auto columnWidth = [&](int32_t from, int32_t count) {
        const int32_t width =
            grid[static_cast<size_t>(from + count)] - grid[static_cast<size_t>(from)];
        if (relative)
            return HtmlDecimal(int64_t(width) * 10000 / total, 2) + "%;";
        return HtmlPoints(width) + ";";
    };

    std::string table = "<table style=\"border-spacing:0;border-collapse:collapse;";
    // A left-aligned table whose first edge is not 0 is shifted by that edge.
    if (firstRow.Alignment == taTableLeft && grid.front() != 0)
        table += "margin-left:" + HtmlPoints(grid.front()) + ";";
    // For a relative table, RelativeWidth 2500 doubles to 5000 hundredths and is written "50%".
    // Otherwise the width is the grid's total in points.
    table += "width:";
    // The preferred width is in fiftieths of a percent.
    table +=
        relative ? HtmlDecimal(firstRow.RelativeWidth * int64_t(2), 2) + "%" : HtmlPoints(total);
    if (firstRow.Alignment == taTableCentre)
        table += ";margin-left:auto;margin-right:auto";
    else if (firstRow.Alignment == taTableRight)
        table += ";margin-left:auto;margin-right:0";
    Raw(table + "\">\r\n");

    for (size_t r = 0; r < rows.size(); ++r) {
        const TTableRowSpan& span = rows[r];
        const TTableRow& row = *span.Row;
        // The height is clamped and written as its absolute value; 0 or unset writes a plain <tr>.
        const int32_t rowHeight =
            row.Height == NotSet ? 0 : std::clamp(row.Height, -MaxTableTwips, MaxTableTwips);
        const std::string height = HtmlPoints(std::abs(rowHeight));
        Raw(rowHeight != 0 ? "<tr style=\"height:" + height + "\">\r\n" : std::string("<tr>\r\n"));
        // Columns left of the row's first cell are filled by one borderless cell. A row without
        // cells fills every column this way.
        const int32_t startColumn = cells[r].empty() ? columns : cells[r].front().FirstColumn;
        if (startColumn > 0)
            Raw("<td colspan=\"" + std::to_string(startColumn) +
                "\" style=\"width:" + columnWidth(0, startColumn) + "border:none\"></td>\r\n");
        int32_t endColumn = startColumn;
        for (size_t i = 0; i < cells[r].size(); ++i) {
            const TGridCell& cell = cells[r][i];
            const TTableCell& record = row.Cells[i];
            endColumn = cell.FirstColumn + cell.Columns;
            // A merge continuation writes no cell, because the merge's first cell covers it with
            // rowspan. endColumn has already moved past it.
            if (record.IsMergeContinuation())
                continue;
            std::string td = "<td";
            td += record.VertAlign == cvaCentre   ? " valign=\"middle\""
                  : record.VertAlign == cvaBottom ? " valign=\"bottom\""
                                                  : " valign=\"top\"";
            if (record.MergeStart)
                td += " rowspan=\"" + std::to_string(cell.RowSpan) + "\"";
            if (cell.Columns > 1)
                td += " colspan=\"" + std::to_string(cell.Columns) + "\"";
            std::string style;
            // Only the cells of the width row carry a width.
            if (static_cast<int32_t>(r) == widthRow)
                style += "width:" + columnWidth(cell.FirstColumn, cell.Columns);
            style += PaddingCss(row, record);
            const bool shaded = record.Shading != ColorAuto && record.Shading != NotSet;
            if (shaded)
                style += "background:" + HtmlColorName(record.Shading & 0xFFFFFF) + ";";
            style += BordersCss(record.Borders);
            // The last semicolon is dropped before the attribute is closed.
            if (!style.empty() && style.back() == ';')
                style.pop_back();
            Raw(td + " style=\"" + style + "\">\r\n");
            // Shading and table mode hold only while this cell's paragraphs are written and are
            // reset afterwards.
            m_cellShading = shaded ? record.Shading : NotSet;
            m_inTable = true;
            const int32_t cellFirst = span.CellStarts[i];
            // The last paragraph is capped at the document's last paragraph.
            const int32_t cellLast =
                std::min(span.CellLast(static_cast<int32_t>(i)), m_doc.ParCount() - 1);
            for (int32_t p = cellFirst; p <= cellLast; ++p) {
                WriteParagraph(p);
                m_state.ProgressCount++;
            }
            m_cellShading = NotSet;
            m_inTable = false;
            Raw("</td>\r\n");
        }
        // Columns right of the row's last cell are filled by one borderless cell.
        if (endColumn < columns)
            Raw("<td colspan=\"" + std::to_string(columns - endColumn) +
                "\" style=\"border:none\"></td>\r\n");
        // If any cell in the table starts a vertical merge, every row ends with a zero-width cell
        // of the row's height.
        if (anyMerge)
            Raw("<td style=\"width:0;height:" + height + ";border:none\"></td>\r\n");
        Raw("</tr>\r\n");
    }
    // When no row has every grid edge, a zero-height row with one cell per column carries the
    // column widths.
    if (widthRow < 0) {
        Raw("<tr style=\"height:0;border:none\">\r\n");
        for (int32_t c = 0; c < columns; ++c)
            Raw("<td style=\"width:" + columnWidth(c, 1) + "border:none\"></td>\r\n");
        if (anyMerge)
            Raw("<td style=\"width:0;border:none\"></td>\r\n");
        Raw("</tr>\r\n");
    }
    Raw("</table>\r\n");
    // The caller resumes at the paragraph after the table's range.
    return info->Range.End.Paragraph + 1;
}
