// Tables of a DOCX package: rows and cells with their grid, merges, borders, shading and
// margins, table styles with their conditional formatting.
//
// Only tables of the first nesting level become tables; deeper ones give their
// paragraphs to the enclosing cell. Each row starts as a copy of the table's template
// row (the table's own properties and those of its style) and ends with a paragraph that
// holds only its end-of-row item.

#include "formats/ReaderLimits.h"
#include "io/DocxReader.h"
#include "io/FixUpFieldMarkers.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/TableRow.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A grid column without a usable width, and a cell beyond the grid.
constexpr int32_t DocxFallbackColumnWidth = 180;
// Table widths are fiftieths of a percent: 5000 spans the text column.
constexpr int32_t DocxFullTableWidth = 5000;
constexpr int32_t DocxMaxTableWidth = 30000;
// The conditions of a w:cnfStyle value, one character each.
constexpr size_t DocxCnfStyleLength = 12;
// A style's based-on chain is followed this far: real chains are a few styles long, and
// a file must not make every paragraph walk a long one.
constexpr int32_t DocxMaxTableStyleChain = 64;

bool IsDocxContentWrapper(std::string_view name)
{
    return name == "w:sdtContent" || name == "w:customXml" || name == "w:ins" ||
           name == "w:moveTo" || name == "w:smartTag";
}

// Properties that table, row and cell readers take themselves: never content.
bool IsDocxTablePropertyElement(std::string_view name)
{
    return name == "w:tblPr" || name == "w:tblGrid" || name == "w:tblPrEx" || name == "w:trPr" ||
           name == "w:tcPr" || name == "w:sdtPr" || name == "w:sdtEndPr";
}

// A length in twips: "dxa" gives w:w (unchanged when it is not a number), "nil" 0; other
// units leave the value.
void ReadDocxWidth(const TXML& element, int32_t& value)
{
    const std::string_view type = element.Attr("w:type");
    if (type == "dxa") {
        const int32_t twips = DocxIntAttr(element, "w:w", NotSet);
        if (twips != NotSet)
            value = ClampImportLength(twips);
    } else if (type == "nil") {
        value = 0;
    }
}

// A margin or padding: never negative.
void ReadDocxPadding(const TXML& element, int32_t& value)
{
    ReadDocxWidth(element, value);
    if (value != NotSet)
        value = std::max(value, 0);
}

void SetDefaultBorder(TBorder& border)
{
    border = TBorder {};
    border.Style = BorderStyleNone;
    border.Width = 10;
    border.Color = ColorAuto;
}

// "w:val" names the kind (an unknown name leaves it), "w:sz" the width in eighths of a
// point, "w:color" the colour.
void ReadDocxBorder(const TXML& element, TBorder& border)
{
    const int32_t style = DocxBorderType(ReadDocxVal(element));
    if (style != NotSet)
        border.Style = style;
    const int64_t eighths = DocxIntAttr(element, "w:sz", 4);
    border.Width = static_cast<int32_t>(std::clamp<int64_t>(eighths * 20 / 8, 0, MaxImportLength));
    border.Color = ReadDocxColor(element.Attr("w:color"));
}

// The side a border child names; "start" and "end" are the left and right of
// left-to-right tables.
int DocxBorderSide(std::string_view name)
{
    if (name == "w:left" || name == "w:start")
        return tsdLeft;
    if (name == "w:top")
        return tsdTop;
    if (name == "w:right" || name == "w:end")
        return tsdRight;
    if (name == "w:bottom")
        return tsdBottom;
    if (name == "w:insideH")
        return tsdInsideH;
    if (name == "w:insideV")
        return tsdInsideV;
    return -1;
}

// The padding side of a margin child: the same order as the first four borders.
int DocxPaddingSide(std::string_view name)
{
    static_assert(int { tsdLeft } == int { pdLeft } && int { tsdTop } == int { pdTop } &&
                  int { tsdRight } == int { pdRight } && int { tsdBottom } == int { pdBottom });
    const int side = DocxBorderSide(name);
    return side <= tsdBottom ? side : -1;
}

void ReadDocxRowProps(const TXML& trPr, TTableRow& row, int32_t& gridBefore)
{
    const TXML& height = trPr.FindChild("w:trHeight");
    int32_t twips = std::max(ClampImportLength(DocxIntAttr(height, "w:val", 0)), 0);
    if (height.Attr("w:hRule") == "exact")
        twips = -twips;
    row.Height = twips;
    const TXML& cantSplit = trPr.FindChild("w:cantSplit");
    if (!cantSplit.IsEmpty())
        row.KeepTogether = static_cast<uint8_t>(ReadDocxBoolean(cantSplit) != 0);
    const TXML& header = trPr.FindChild("w:tblHeader");
    if (!header.IsEmpty())
        row.HeaderRow = static_cast<uint8_t>(ReadDocxBoolean(header) != 0);
    gridBefore = std::max(DocxIntAttr(trPr.FindChild("w:gridBefore"), "w:val", 0), 0);
}

void ReadDocxCellProps(const TXML& tcPr, TTableCell& cell, uint8_t& own, int32_t& span)
{
    for (const TXML& margin : tcPr.FindChild("w:tcMar").Children()) {
        const int side = DocxPaddingSide(margin.Name());
        if (side >= 0)
            ReadDocxPadding(margin, cell.Padding[static_cast<size_t>(side)]);
    }
    cell.RelativeWidth = tcPr.FindChild("qvx:tcRelativeWidth").IsEmpty() ? 0 : 1;
    const TXML& merge = tcPr.FindChild("w:vMerge");
    if (!merge.IsEmpty()) {
        cell.MergeContinuation = 1;
        if (ReadDocxVal(merge) == "restart")
            cell.MergeStart = 1;
    }
    const std::string_view align = ReadDocxVal(tcPr.FindChild("w:vAlign"));
    if (align == "top")
        cell.VertAlign = cvaTop;
    else if (align == "center")
        cell.VertAlign = cvaCentre;
    else if (align == "bottom")
        cell.VertAlign = cvaBottom;
    static constexpr std::array<std::pair<TBorder TCellBorders::*, uint8_t>, 4> cellSides = { {
        { &TCellBorders::Left, coLeft },
        { &TCellBorders::Top, coTop },
        { &TCellBorders::Right, coRight },
        { &TCellBorders::Bottom, coBottom },
    } };
    for (const TXML& border : tcPr.FindChild("w:tcBorders").Children()) {
        const int side = DocxBorderSide(border.Name());
        if (side >= tsdLeft && side <= tsdBottom) {
            const auto& [member, bit] = cellSides[static_cast<size_t>(side)];
            ReadDocxBorder(border, cell.Borders.*member);
            own |= bit;
        }
    }
    const TXML& shading = tcPr.FindChild("w:shd");
    if (!shading.IsEmpty()) {
        ReadDocxShading(shading, cell.Shading);
        own |= coShading;
    }
    const TXML& gridSpan = tcPr.FindChild("w:gridSpan");
    if (!gridSpan.IsEmpty())
        span = std::max(DocxIntAttr(gridSpan, "w:val", span), 1);
}

// Replaces the paragraph's final item, which must have the expected code.
bool ReplaceDocxFinalItem(TPar& par, int kind, int32_t value, uint8_t code, uint8_t expected)
{
    if (par.Length() == 0 || par.CodeAt(par.Length() - 1) != expected)
        return false;
    const int32_t at = LastItemOffset(par);
    if (at < 0 || !StreamTagAt(par.Stream, at))
        return false;
    par.Stream.Delete(at, ParTagSize);
    InsertObjectItem(par.Stream, at, kind, value);
    par.Codes.Data()[par.Length() - 1] = code;
    par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    return true;
}

// A table style in force with its conditional formatting: for each condition the first
// w:tblStylePr naming it, in the style's order. However many a file gives, a style
// then offers each paragraph and run at most one element per condition.
struct TDocxStackedStyle
{
    const TXML* Style { nullptr };
    std::vector<std::pair<TDocxTableCondition, const TXML*>> Conditional;
};

TDocxStackedStyle StackDocxStyle(const TXML& style)
{
    TDocxStackedStyle stacked { &style, {} };
    std::array<bool, DocxTableConditionCount> seen {};
    for (const TXML& child : style.Children()) {
        if (child.Name() != "w:tblStylePr")
            continue;
        const TDocxTableCondition condition = LookupDocxTableCondition(child.Attr("w:type"));
        if (condition < tcWholeTable && !seen[condition]) {
            seen[condition] = true;
            stacked.Conditional.emplace_back(condition, &child);
        }
    }
    return stacked;
}

} // namespace

struct TDocxReader::TDocxRow
{
    TTableRow Record;
    std::array<TBorder, tsdCount> Borders {};
    int32_t Shading { ColorAuto };
    int32_t Indent { 0 };
    int32_t GridBefore { 0 };
    // Cells read, those past the record's last one included, and the right edge of the
    // last of them.
    int32_t CellsRead { 0 };
    int32_t LastRight { 0 };
    // The paragraph that holds the row's last end-of-cell item.
    int32_t LastCellEnd { -1 };
    std::array<uint8_t, MaxTableCells> Own {};
    // Cells that hold nothing but their end-of-cell item.
    std::array<bool, MaxTableCells> Empty {};
};

struct TDocxReader::TDocxTable
{
    // The grid's column edges from the table's left: Edges[i] is the width of the first i
    // columns, so that a row or a cell spanning many columns is measured at once.
    std::vector<int64_t> Edges { 0 };
    size_t NextGrid { 0 };
    size_t Columns() const { return Edges.size() - 1; }
    int64_t Width(size_t first, size_t count) const { return Edges[first + count] - Edges[first]; }
    TDocxRow Template;
    std::unique_ptr<TDocxRow> Row;
    // The last row ended, whose cells take the table's bottom border when no row follows.
    std::unique_ptr<TDocxRow> LastRow;
    int32_t LastRowId { 0 };
    int32_t RowsEnded { 0 };
    // The table styles in force, in the order applied.
    std::vector<TDocxStackedStyle> Styles;
    // The paragraph current when the table began, and the last row-end paragraph.
    int32_t FirstParagraph { 0 };
    int32_t LastRowEnd { -1 };
};

void TDocxReader::TDocxTableDeleter::operator()(TDocxTable* table) const
{
    delete table;
}

namespace {

// The cell of the row whose edges lie within 3 twips of left and right; -1 when none.
int32_t DocxCellSpanning(const TTableRow& row, int32_t left, int32_t right)
{
    for (int32_t c = 0; c < row.CellsInUse(); ++c) {
        const int32_t cellLeft = c == 0 ? row.Left : row.Cells[static_cast<size_t>(c - 1)].Right;
        const int32_t cellRight = row.Cells[static_cast<size_t>(c)].Right;
        if (std::abs(cellLeft - left) <= 3 && std::abs(cellRight - right) <= 3)
            return c;
    }
    return -1;
}

// Vertical merges hold together as layout and editing expect: a covered cell lies under a
// merge of the same columns and holds nothing, and a merge start covers a cell below.
// A cell that breaks this stands on its own, so that no text hides under a merge and no
// merge hangs open. above is the row before in the same table (nullptr for the first);
// empty tells which cells of row hold nothing.
void SettleDocxMerges(TTableRow& row, const std::array<bool, MaxTableCells>& empty,
                      TTableRow* above)
{
    for (int32_t c = 0; c < row.CellsInUse(); ++c) {
        TTableCell& cell = row.Cells[static_cast<size_t>(c)];
        if (!cell.IsMergeContinuation())
            continue;
        const int32_t left = c == 0 ? row.Left : row.Cells[static_cast<size_t>(c - 1)].Right;
        const int32_t up = above != nullptr ? DocxCellSpanning(*above, left, cell.Right) : -1;
        if (up < 0 || !above->Cells[static_cast<size_t>(up)].MergeContinuation ||
            !empty[static_cast<size_t>(c)])
            cell.MergeContinuation = 0;
    }
    if (above == nullptr)
        return;
    for (int32_t c = 0; c < above->CellsInUse(); ++c) {
        TTableCell& cell = above->Cells[static_cast<size_t>(c)];
        if (!cell.MergeStart)
            continue;
        const int32_t left = c == 0 ? above->Left : above->Cells[static_cast<size_t>(c - 1)].Right;
        const int32_t down = DocxCellSpanning(row, left, cell.Right);
        if (down < 0 || !row.Cells[static_cast<size_t>(down)].IsMergeContinuation()) {
            cell.MergeStart = 0;
            cell.MergeContinuation = 0;
        }
    }
}

// The last row of a table: a merge it starts covers nothing.
void EndDocxMerges(TTableRow& row)
{
    for (int32_t c = 0; c < row.CellsInUse(); ++c) {
        TTableCell& cell = row.Cells[static_cast<size_t>(c)];
        if (cell.MergeStart) {
            cell.MergeStart = 0;
            cell.MergeContinuation = 0;
        }
    }
}

} // namespace

bool TDocxReader::InsideTable() const
{
    return m_tableDepth > 0;
}

bool TDocxReader::InFirstLevelTable() const
{
    return m_tableDepth == 1 && m_table != nullptr;
}

void TDocxReader::MergeCnfStyle(const TXML& element)
{
    const std::string_view value =
        ReadDocxVal(element.FindChild("w:cnfStyle")).substr(0, DocxCnfStyleLength);
    if (value.empty())
        return;
    if (m_cnfStyle.empty()) {
        m_cnfStyle = value;
        return;
    }
    const size_t n = std::min(value.size(), m_cnfStyle.size());
    for (size_t i = 0; i < n; ++i) {
        if (value[i] == '1')
            m_cnfStyle[i] = '1';
    }
}

std::vector<const TXML*> TDocxReader::TableStyleSources() const
{
    std::vector<const TXML*> sources;
    if (!m_table || m_table->Styles.empty())
        return sources;
    std::array<bool, DocxTableConditionCount> inForce {};
    bool any = false;
    for (size_t i = 0; i < m_cnfStyle.size(); ++i) {
        const TDocxTableCondition condition = CnfStyleCondition(static_cast<int>(i));
        if (m_cnfStyle[i] == '1' && condition < tcWholeTable) {
            inForce[condition] = true;
            any = true;
        }
    }
    if (any) {
        for (const TDocxStackedStyle& style : m_table->Styles) {
            for (const auto& [condition, element] : style.Conditional) {
                if (inForce[condition])
                    sources.push_back(element);
            }
        }
    }
    for (auto style = m_table->Styles.rbegin(); style != m_table->Styles.rend(); ++style)
        sources.push_back(style->Style);
    return sources;
}

void TDocxReader::ReadDocxTable(const TXML& element)
{
    const std::string_view name = element.Name();
    if (name == "w:tr") {
        if (InFirstLevelTable() && !m_table->Row)
            ReadDocxRow(element);
        else
            ReadDocxTableAsText(element);
        return;
    }
    if (name == "w:tc") {
        if (InFirstLevelTable() && m_table->Row)
            ReadDocxCell(element);
        else
            ReadDocxTableAsText(element);
        return;
    }
    if (m_doc.Flag(dfFlattenTables)) {
        ReadDocxTableAsText(element);
        return;
    }
    ++m_tableDepth;
    if (m_tableDepth > 1) {
        ReadDocxTableAsText(element);
        --m_tableDepth;
        return;
    }
    auto outer = std::exchange(m_table, nullptr);
    m_table.reset(new TDocxTable);
    TDocxTable& table = *m_table;

    for (const TXML& column : element.FindChild("w:tblGrid").Children()) {
        if (column.Name() == "w:gridCol" && column.HasAttr("w:w"))
            table.Edges.push_back(
                table.Edges.back() +
                ClampImportLength(DocxIntAttr(column, "w:w", DocxFallbackColumnWidth), 0));
    }
    for (TBorder& border : table.Template.Borders)
        SetDefaultBorder(border);
    if (const TXML* style = DefaultDocxTableStyle()) {
        // The default style's own properties only: not what it is based on.
        table.Styles.push_back(StackDocxStyle(*style));
        ReadDocxTableProps(style->FindChild("w:tblPr"), table.Template, true);
    }
    ReadDocxTableProps(element.FindChild("w:tblPr"), table.Template, false);

    table.FirstParagraph = m_doc.ParCount() - 1;
    ReadDocxTableItems(element, "w:tr");

    if (table.LastRow) {
        // The last row's cells close the table at its bottom.
        if (TTableRow* record = m_doc.TableRowById(table.LastRowId)) {
            EndDocxMerges(*record);
            const TDocxRow& last = *table.LastRow;
            FoldTableBottom(*record, last.Borders[tsdBottom], last.Own);
        }
    }
    for (int32_t p = std::max(table.FirstParagraph, 0); p <= table.LastRowEnd; ++p)
        m_doc.Paragraphs[static_cast<size_t>(p)]->Format[TParAttr::InTable] = 1;
    if (table.RowsEnded > 0)
        m_doc.SetFlag(dfTablesNeedNormalisation, true);
    m_table = std::move(outer);
    --m_tableDepth;
}

void TDocxReader::ReadDocxTableAsText(const TXML& element)
{
    for (const TXML& child : element.Children()) {
        const std::string_view name = child.Name();
        if (IsDocxTablePropertyElement(name))
            continue;
        if (name == "w:tr" || name == "w:tc")
            ReadDocxTableAsText(child);
        else
            ReadDocxElement(child);
    }
}

void TDocxReader::ReadDocxTableItems(const TXML& element, std::string_view item)
{
    for (const TXML& child : element.Children()) {
        const std::string_view name = child.Name();
        if (IsDocxTablePropertyElement(name))
            continue;
        if (name == item)
            ReadDocxTable(child);
        else if (name == "w:sdt" || IsDocxContentWrapper(name))
            ReadDocxTableItems(child, item);
        else
            ReadDocxElement(child);
    }
}

void TDocxReader::ReadDocxRow(const TXML& rowElement)
{
    TDocxTable& table = *m_table;
    table.Row = std::make_unique<TDocxRow>(table.Template);
    TDocxRow& row = *table.Row;
    const size_t stylesBefore = table.Styles.size();
    const TXML& exceptions = rowElement.FindChild("w:tblPrEx");
    if (!exceptions.IsEmpty())
        ReadDocxTableProps(exceptions, row, false);

    const std::string savedCnf = m_cnfStyle;
    const TXML& trPr = rowElement.FindChild("w:trPr");
    MergeCnfStyle(trPr);
    const std::vector<const TXML*> sources = TableStyleSources();
    for (auto source = sources.rbegin(); source != sources.rend(); ++source) {
        const TXML& props = (*source)->FindChild("w:trPr");
        if (!props.IsEmpty())
            ReadDocxRowProps(props, row.Record, row.GridBefore);
    }
    if (!trPr.IsEmpty())
        ReadDocxRowProps(trPr, row.Record, row.GridBefore);

    // Grid columns skipped before the first cell: never more than the grid has.
    const size_t before = std::min(static_cast<size_t>(row.GridBefore), table.Columns());
    const int64_t left = row.Indent + table.Width(0, before);
    row.Record.Left = ClampImportLength(
        static_cast<int32_t>(std::clamp<int64_t>(left, -MaxImportLength, MaxImportLength)));
    row.LastRight = row.Record.Left;
    table.NextGrid = before;

    ReadDocxTableItems(rowElement, "w:tc");
    table.Styles.erase(table.Styles.begin() + static_cast<std::ptrdiff_t>(stylesBefore),
                       table.Styles.end());
    EndDocxRow();
    m_cnfStyle = savedCnf;
    // The row (when it ended) now lives as the table's last row.
    m_table->Row.reset();
}

void TDocxReader::EndDocxRow()
{
    TDocxTable& table = *m_table;
    TDocxRow& row = *table.Row;
    if (row.Record.CellCount == 0)
        return;
    // Content between the last cell and the row's end (which no producer writes, but a
    // file may hold) belongs to the last cell: a row end stands alone in its paragraph.
    if (CurrentParagraph().Length() > 0) {
        AppendSpecialChar(ccParagraphMark);
        StartNewParagraph();
    }
    ExtendLastDocxCell(row);
    const bool firstRow = table.RowsEnded == 0;
    SettleDocxMerges(row.Record, row.Empty,
                     table.LastRow ? m_doc.TableRowById(table.LastRowId) : nullptr);
    FoldTableBorders(row.Record, row.Borders, row.Shading, row.Own, firstRow, false);
    const int32_t id = m_doc.TableRowTable.Add(std::make_unique<TTableRow>(row.Record));

    TPar& par = CurrentParagraph();
    par.Format = DefaultParFormat();
    AppendItem(tkRowEnd, id, ccRowEnd);
    table.LastRowEnd = m_doc.ParCount() - 1;
    StartNewParagraph();

    table.LastRow = std::move(table.Row);
    table.LastRowId = id;
    ++table.RowsEnded;
}

void TDocxReader::ReadDocxCell(const TXML& cellElement)
{
    TDocxTable& table = *m_table;
    TDocxRow& row = *table.Row;
    const int32_t index = row.CellsRead++;
    // Cells past the record's last one are read into a scratch record: they join the
    // last cell of the record.
    TTableCell scratch;
    const bool joining = index >= MaxTableCells;
    TTableCell& cell = joining ? scratch : row.Record.Cells[static_cast<size_t>(index)];
    ResetCellRecord(cell);
    uint8_t own = 0;
    int32_t span = 1;

    const std::string savedCnf = m_cnfStyle;
    const TXML& tcPr = cellElement.FindChild("w:tcPr");
    MergeCnfStyle(tcPr);
    const std::vector<const TXML*> sources = TableStyleSources();
    for (auto source = sources.rbegin(); source != sources.rend(); ++source) {
        const TXML& props = (*source)->FindChild("w:tcPr");
        if (!props.IsEmpty())
            ReadDocxCellProps(props, cell, own, span);
    }
    ReadDocxCellProps(tcPr, cell, own, span);

    // Widths come from the grid: the cell covers its span's columns; past the grid's
    // end each column it lacks is narrow, and a table without a grid spans the page.
    const size_t covered = std::min(static_cast<size_t>(span), table.Columns() - table.NextGrid);
    int64_t right = row.LastRight + table.Width(table.NextGrid, covered);
    table.NextGrid += covered;
    const int64_t beyond = static_cast<int64_t>(span) - static_cast<int64_t>(covered);
    if (beyond > 0) {
        right += std::min<int64_t>(beyond, MaxImportLength) * DocxFallbackColumnWidth;
        if (table.Columns() == 0)
            row.Record.RelativeWidth = DocxFullTableWidth;
    }
    row.LastRight = ClampImportLength(
        static_cast<int32_t>(std::clamp<int64_t>(right, -MaxImportLength, MaxImportLength)));
    cell.Right = row.LastRight;

    const int32_t parsBefore = m_doc.ParCount();
    for (const TXML& child : cellElement.Children()) {
        if (!IsDocxTablePropertyElement(child.Name()))
            ReadDocxElement(child);
    }
    const bool hasParagraphs = m_doc.ParCount() > parsBefore;

    if (joining) {
        // The record's last cell takes this one's paragraphs and width: its end-of-cell
        // item moves to the end of them.
        row.Record.Cells[MaxTableCells - 1].Right = row.LastRight;
        ExtendLastDocxCell(row);
        m_cnfStyle = savedCnf;
        return;
    }

    // A cell keeps its place in the row even without a paragraph of its own: its
    // end-of-cell item then stands in an empty paragraph.
    if (!hasParagraphs || !TurnLastMarkIntoCellEnd()) {
        TPar& par = CurrentParagraph();
        if (par.Length() == 0)
            par.Format = DefaultParFormat();
        AppendItem(tkCellEnd, 0, ccCellEnd);
        StartNewParagraph();
    }
    row.LastCellEnd = m_doc.ParCount() - 2;
    row.Empty[static_cast<size_t>(index)] =
        m_doc.ParCount() - parsBefore == 1 &&
        m_doc.Paragraphs[static_cast<size_t>(row.LastCellEnd)]->Length() == 1;
    row.Own[static_cast<size_t>(index)] = own;
    row.Record.CellCount = index + 1;
    m_cnfStyle = savedCnf;
}

void TDocxReader::ExtendLastDocxCell(TDocxRow& row)
{
    if (row.LastCellEnd < 0 || m_doc.ParCount() - 2 <= row.LastCellEnd ||
        !TurnLastMarkIntoCellEnd())
        return;
    ReplaceDocxFinalItem(*m_doc.Paragraphs[static_cast<size_t>(row.LastCellEnd)], tkSpecialChar,
                         ccParagraphMark, ccParagraphMark, ccCellEnd);
    row.LastCellEnd = m_doc.ParCount() - 2;
    row.Empty[static_cast<size_t>(row.Record.CellsInUse() - 1)] = false;
}

bool TDocxReader::TurnLastMarkIntoCellEnd()
{
    const int32_t last = m_doc.ParCount() - 2;
    if (last < 0)
        return false;
    return ReplaceDocxFinalItem(*m_doc.Paragraphs[static_cast<size_t>(last)], tkCellEnd, 0,
                                ccCellEnd, ccParagraphMark);
}

void TDocxReader::ReadDocxTableProps(const TXML& tblPr, TDocxRow& row, bool inStyle)
{
    if (tblPr.IsEmpty())
        return;
    if (!inStyle) {
        const std::string_view styleId = ReadDocxVal(tblPr.FindChild("w:tblStyle"));
        if (!styleId.empty())
            ApplyDocxTableStyle(styleId, row);
    }
    for (const TXML& border : tblPr.FindChild("w:tblBorders").Children()) {
        const int side = DocxBorderSide(border.Name());
        if (side >= 0)
            ReadDocxBorder(border, row.Borders[static_cast<size_t>(side)]);
    }
    for (const TXML& margin : tblPr.FindChild("w:tblCellMar").Children()) {
        const int side = DocxPaddingSide(margin.Name());
        if (side >= 0)
            ReadDocxPadding(margin, row.Record.Padding[static_cast<size_t>(side)]);
    }

    std::string_view align = ReadDocxVal(tblPr.FindChild("w:jc"));
    const TXML& floating = tblPr.FindChild("w:tblpPr");
    if (floating.HasAttr("w:tblpXSpec"))
        align = floating.Attr("w:tblpXSpec");
    if (align == "center")
        row.Record.Alignment = taTableCentre;
    else if (align == "right" || align == "end")
        row.Record.Alignment = taTableRight;
    else if (align == "left" || align == "start")
        row.Record.Alignment = taTableLeft;
    if (row.Record.Alignment == taTableLeft) {
        const TXML& indent = tblPr.FindChild("w:tblInd");
        if (!indent.IsEmpty())
            ReadDocxWidth(indent, row.Indent);
    }

    const TXML& width = tblPr.FindChild("w:tblW");
    if (width.HasAttr("w:type")) {
        int32_t relative = 0;
        if (width.Attr("w:type") == "pct") {
            // Fiftieths of a percent, or a percentage written with its sign.
            const std::string_view text = width.Attr("w:w");
            if (!text.empty() && text.back() == '%')
                relative = DocxIntAttr(width, "w:w", 0) * 50;
            else
                relative = DocxIntAttr(width, "w:w", 0);
        }
        row.Record.RelativeWidth = std::clamp(relative, 0, DocxMaxTableWidth);
    }
    const TXML& shading = tblPr.FindChild("w:shd");
    if (!shading.IsEmpty())
        ReadDocxShading(shading, row.Shading);
}

const TXML& TDocxReader::DocxStylesRoot()
{
    if (m_stylesPart != nullptr)
        return *m_stylesPart;
    return m_package.OpenPartByContentType("wordprocessingml.styles+xml", false);
}

const TXML* TDocxReader::FindDocxTableStyle(std::string_view styleId)
{
    if (!m_stylesIndexed) {
        m_stylesIndexed = true;
        for (const TXML& style : DocxStylesRoot().Children()) {
            if (style.Name() == "w:style")
                m_stylesById.emplace(style.Attr("w:styleId"), &style);
        }
    }
    const auto found = m_stylesById.find(styleId);
    return found != m_stylesById.end() ? found->second : nullptr;
}

const TXML* TDocxReader::DefaultDocxTableStyle()
{
    if (m_defaultTableStyleSought)
        return m_defaultTableStyle;
    m_defaultTableStyleSought = true;
    for (const TXML& style : DocxStylesRoot().Children()) {
        // The last default counts.
        if (style.Name() == "w:style" && style.Attr("w:type") == "table" &&
            style.Attr("w:default") == "1")
            m_defaultTableStyle = &style;
    }
    return m_defaultTableStyle;
}

void TDocxReader::ApplyDocxTableStyle(std::string_view styleId, TDocxRow& row)
{
    // The chain from the style down to the style it is ultimately based on, each style
    // once: a chain that comes back to a style it passed ends there.
    std::vector<const TXML*> chain;
    for (const TXML* style = styleId.empty() ? nullptr : FindDocxTableStyle(styleId);
         style != nullptr && static_cast<int32_t>(chain.size()) < DocxMaxTableStyleChain;) {
        if (std::find(chain.begin(), chain.end(), style) != chain.end())
            break;
        chain.push_back(style);
        const std::string_view basedOn = ReadDocxVal(style->FindChild("w:basedOn"));
        style = basedOn.empty() ? nullptr : FindDocxTableStyle(basedOn);
    }
    // The base first, so that each style overrides what it is based on.
    for (auto style = chain.rbegin(); style != chain.rend(); ++style) {
        ReadDocxTableProps((*style)->FindChild("w:tblPr"), row, true);
        const TXML& trPr = (*style)->FindChild("w:trPr");
        if (!trPr.IsEmpty())
            ReadDocxRowProps(trPr, row.Record, row.GridBefore);
        m_table->Styles.push_back(StackDocxStyle(**style));
    }
}
