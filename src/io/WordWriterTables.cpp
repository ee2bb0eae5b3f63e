// The table properties of a row-end paragraph: the cell definition (edges and a
// descriptor per cell with its merge, alignment and borders), then the row's values, the
// cells' shading, margins, and what the 32-bit border form cannot carry: border types
// beyond its range and colours outside the colour index table.

#include "io/WordWriterTables.h"

#include "foundation/ByteOrder.h"
#include "io/WordWriterProperties.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"

#include <algorithm>
#include <array>

namespace {

namespace Sprm = WordSprmCode;

// Table properties only this writer emits.
constexpr uint16_t TJc = 0x548A;
constexpr uint16_t TDefTableShdRaw = 0xD670;
constexpr uint16_t TTableIndent = 0xF661;

constexpr int32_t TwipsPerPoint = 20;
constexpr int32_t BorderUnitsPerPoint = 8;
constexpr uint32_t MaxBorderWidth = 0xFF;
constexpr uint32_t AbsentBorder = 0xFFFFFFFF;
// Border types past the range of the 32-bit form, and what stands for them there.
constexpr std::array<std::pair<int32_t, int32_t>, 2> WideBorderTypes = { {
    { 26, 14 },
    { 27, 15 },
} };

constexpr int32_t White = 0xFFFFFF;
constexpr uint8_t ShadingOperandSize = 10;
constexpr int32_t MaxOperandLength = 0xFF; // what a length byte counts
constexpr uint8_t WidthInTwips = 3;        // ftsDxa
constexpr uint8_t WidthInFiftieths = 2;    // ftsPercent
constexpr uint8_t PaddingOperandSize = 6;
constexpr size_t CellDescriptorSize = 20;
constexpr size_t CellDefinitionFixedSize = 4;

// Cell descriptor flags.
constexpr uint16_t MergedCell = 1 << 5;
constexpr uint16_t MergeStartCell = 3 << 5;
constexpr int VertAlignShift = 7;
constexpr uint16_t RelativeWidthFlag = 1 << 14;

// Margin sides in the order the properties name them, with their side bits.
struct TMarginSide
{
    TPaddingSide Side;
    uint8_t Bit;
};
constexpr std::array<TMarginSide, 4> MarginSides = { {
    { pdTop, 1 },
    { pdLeft, 2 },
    { pdBottom, 4 },
    { pdRight, 8 },
} };

// The borders of a cell in the order of the descriptors: top, left, bottom, right.
std::array<const TBorder*, 4> DescriptorBorders(const TTableCell& cell)
{
    return { &cell.Borders.Top, &cell.Borders.Left, &cell.Borders.Bottom, &cell.Borders.Right };
}

// The cells of a row that a save writes: a run of its cells, and how far the dropped
// ones at the front move the others' edges.
struct TWrittenCells
{
    const TTableRow* Row { nullptr };
    int32_t First { 0 };
    int32_t Count { 0 };
    int32_t Shift { 0 };
    bool WholeRow { true };

    const TTableCell& operator[](int32_t i) const
    {
        return Row->Cells[static_cast<size_t>(First + i)];
    }
    int32_t Right(int32_t i) const { return (*this)[i].Right - Shift; }
};

bool Outside(int32_t first, int32_t last, const TWordSavedParagraphs& saved)
{
    return last < saved.First || first > saved.Last;
}

// Cells whose paragraphs the save does not reach at all are left out at either end.
TWrittenCells WrittenCells(TDoc& doc, const TTableRow& row, const TTextRange& rowRange,
                           const TWordSavedParagraphs& saved)
{
    const int32_t cells = row.CellsInUse();
    std::vector<bool> written(static_cast<size_t>(cells), true);
    for (int32_t paragraph = rowRange.Start.Paragraph; paragraph < rowRange.End.Paragraph;) {
        TTextRange cellRange;
        const int32_t index = doc.GetCellIndex(paragraph);
        if (!doc.GetCellRange(paragraph, cellRange) || cellRange.End.Paragraph < paragraph)
            break;
        if (index >= 0 && index < cells)
            written[static_cast<size_t>(index)] =
                !Outside(cellRange.Start.Paragraph, cellRange.End.Paragraph, saved);
        paragraph = cellRange.End.Paragraph + 1;
    }
    TWrittenCells result;
    result.Row = &row;
    while (result.First < cells && !written[static_cast<size_t>(result.First)])
        ++result.First;
    int32_t end = cells;
    while (end > result.First && !written[static_cast<size_t>(end - 1)])
        --end;
    result.Count = end - result.First;
    if (result.First > 0)
        result.Shift = row.Cells[static_cast<size_t>(result.First - 1)].Right - row.Left;
    result.WholeRow =
        rowRange.Start.Paragraph >= saved.First && rowRange.End.Paragraph <= saved.Last;
    return result;
}

void AddCode(std::vector<uint8_t>& out, uint16_t code)
{
    PutLE16(out, code);
}

uint16_t CellFlags(const TTableCell& cell)
{
    uint16_t flags = 0;
    if (cell.MergeStart)
        flags |= MergeStartCell;
    else if (cell.MergeContinuation)
        flags |= MergedCell;
    flags |= static_cast<uint16_t>((cell.VertAlign & 3) << VertAlignShift);
    if (cell.RelativeWidth)
        flags |= RelativeWidthFlag;
    return flags;
}

void AddCellDefinition(const TWrittenCells& cells, std::vector<uint8_t>& out)
{
    const auto count = static_cast<size_t>(cells.Count);
    AddCode(out, Sprm::TDefTable);
    PutLE16(out, static_cast<uint16_t>((CellDescriptorSize + 2) * count + CellDefinitionFixedSize));
    out.push_back(static_cast<uint8_t>(count));
    PutLE16(out, static_cast<uint16_t>(cells.Row->Left));
    for (int32_t i = 0; i < cells.Count; ++i)
        PutLE16(out, static_cast<uint16_t>(cells.Right(i)));
    for (int32_t i = 0; i < cells.Count; ++i) {
        PutLE16(out, CellFlags(cells[i]));
        PutLE16(out, 0); // width: the edges give it
        for (const TBorder* border : DescriptorBorders(cells[i]))
            PutLE32(out, MakeBrc80(*border));
    }
}

bool IsShaded(const TTableCell& cell)
{
    return cell.Shading != ColorAuto;
}

// The written cells up to the last shaded one; 0 when none is shaded.
int32_t ShadedCellSpan(const TWrittenCells& cells)
{
    for (int32_t i = cells.Count; i > 0; --i) {
        if (IsShaded(cells[i - 1]))
            return i;
    }
    return 0;
}

// Older readers take a 16-bit shading of colour indexes per cell.
void AddIndexShading(const TWrittenCells& cells, int32_t span, std::vector<uint8_t>& out)
{
    constexpr int BackgroundShift = 5;
    AddCode(out, Sprm::TDefTableShd80);
    out.push_back(static_cast<uint8_t>(2 * span));
    for (int32_t i = 0; i < span; ++i) {
        const uint8_t index =
            IsShaded(cells[i])
                ? WordColorIndexOfHighlight(FindNearestHighlightColor(cells[i].Shading, White))
                : 0;
        PutLE16(out, static_cast<uint16_t>(index << BackgroundShift));
    }
}

// The shading with its full colour, foreground automatic, clear pattern. Its length byte
// holds the records of 25 cells: cells beyond keep the colour index given before.
void AddColorShading(uint16_t code, const TWrittenCells& cells, int32_t shaded,
                     std::vector<uint8_t>& out)
{
    const int32_t span = std::min<int32_t>(shaded, MaxOperandLength / ShadingOperandSize);
    AddCode(out, code);
    out.push_back(static_cast<uint8_t>(ShadingOperandSize * span));
    for (int32_t i = 0; i < span; ++i) {
        PutLE32(out, static_cast<uint32_t>(ColorAuto));
        PutLE32(out, static_cast<uint32_t>(cells[i].Shading));
        PutLE16(out, 0);
    }
}

void AddPadding(std::vector<uint8_t>& out, uint16_t code, int32_t first, int32_t limit,
                uint8_t sideBit, int32_t margin)
{
    AddCode(out, code);
    out.push_back(PaddingOperandSize);
    out.push_back(static_cast<uint8_t>(first));
    out.push_back(static_cast<uint8_t>(limit));
    out.push_back(sideBit);
    out.push_back(WidthInTwips);
    PutLE16(out, static_cast<uint16_t>(margin));
}

void AddCellPaddings(const TWrittenCells& cells, std::vector<uint8_t>& out)
{
    for (int32_t i = 0; i < cells.Count; ++i) {
        for (const TMarginSide& side : MarginSides) {
            const int32_t margin = cells[i].Padding[static_cast<size_t>(side.Side)];
            if (margin != NotSet)
                AddPadding(out, Sprm::TCellPadding, i, i + 1, side.Bit, margin);
        }
    }
}

void AddDefaultPaddings(const TTableRow& row, std::vector<uint8_t>& out)
{
    for (const TMarginSide& side : MarginSides) {
        const int32_t margin = row.Padding[static_cast<size_t>(side.Side)];
        if (margin != 0)
            AddPadding(out, Sprm::TCellPaddingDefault, 0, 1, side.Bit, margin);
    }
}

template <typename Predicate>
bool AnyBorder(const TWrittenCells& cells, Predicate&& predicate)
{
    for (int32_t i = 0; i < cells.Count; ++i) {
        for (const TBorder* border : DescriptorBorders(cells[i])) {
            if (predicate(*border))
                return true;
        }
    }
    return false;
}

bool IsWideBorderType(int32_t style)
{
    return std::any_of(WideBorderTypes.begin(), WideBorderTypes.end(),
                       [style](const auto& wide) { return wide.first == style; });
}

// Readers take every byte of this property for a line type: a border without a line says
// none, as an absent one cannot be told apart here.
uint8_t BorderTypeByte(int32_t style)
{
    return style == NotSet || style == BorderStyleAbsent ? BorderStyleNone
                                                         : static_cast<uint8_t>(style);
}

// The types the 32-bit form had to replace, as they are.
void AddBorderTypes(const TWrittenCells& cells, std::vector<uint8_t>& out)
{
    if (!AnyBorder(cells, [](const TBorder& b) { return IsWideBorderType(b.Style); }))
        return;
    AddCode(out, Sprm::TCellBrcType);
    out.push_back(static_cast<uint8_t>(4 * cells.Count));
    for (int32_t i = 0; i < cells.Count; ++i) {
        for (const TBorder* border : DescriptorBorders(cells[i]))
            out.push_back(BorderTypeByte(border->Style));
    }
}

// The colours that the colour index of the 32-bit form only approximates, by side.
void AddBorderColors(const TWrittenCells& cells, std::vector<uint8_t>& out)
{
    if (!AnyBorder(cells, [](const TBorder& b) { return IsNotHighlightColor(b.Color); }))
        return;
    const struct
    {
        uint16_t Code;
        size_t Side; // in DescriptorBorders order
    } sides[] = {
        { Sprm::TBrcTopCv, 0 },
        { Sprm::TBrcLeftCv, 1 },
        { Sprm::TBrcBottomCv, 2 },
        { Sprm::TBrcRightCv, 3 },
    };
    for (const auto& side : sides) {
        AddCode(out, side.Code);
        out.push_back(static_cast<uint8_t>(4 * cells.Count));
        for (int32_t i = 0; i < cells.Count; ++i)
            PutLE32(out, static_cast<uint32_t>(DescriptorBorders(cells[i])[side.Side]->Color));
    }
}

int32_t FirstCellLeftEdge(const TTableRow& row)
{
    const int32_t margin = row.CellsInUse() > 0 ? row.Cells[0].Padding[pdLeft] : NotSet;
    return row.Left + (margin != NotSet ? margin : row.Padding[pdLeft]);
}

} // namespace

uint32_t MakeBrc80(const TBorder& border)
{
    if (border.Style == BorderStyleAbsent)
        return AbsentBorder;
    if (border.Style == NotSet)
        return 0;
    const uint32_t width = std::min<uint32_t>(static_cast<uint32_t>(std::max(border.Width, 0)) *
                                                  BorderUnitsPerPoint / TwipsPerPoint,
                                              MaxBorderWidth);
    int32_t type = border.Style;
    for (const auto& [wide, stand] : WideBorderTypes) {
        if (type == wide)
            type = stand;
    }
    const uint32_t color =
        WordColorIndexOfHighlight(FindNearestHighlightColor(border.Color, NotSet));
    return width | (static_cast<uint32_t>(type) & 0xFF) << 8 | color << 16;
}

int32_t WordTableIndent(TDoc& doc, int32_t paragraph, const TWordSavedParagraphs& saved,
                        int32_t* tableLast)
{
    std::vector<TTableRow*> rows;
    const TTextRange table = doc.GetTableRowsOf(paragraph, rows);
    if (tableLast)
        *tableLast = table.End.Paragraph;
    int32_t indent = 0;
    bool found = false;
    for (int32_t at = table.Start.Paragraph; at <= table.End.Paragraph;) {
        TTextRange rowRange;
        const TTableRow* row = doc.GetTableRow(at);
        if (row == nullptr || !doc.GetRowRange(at, rowRange) || rowRange.End.Paragraph < at)
            break;
        if (!Outside(rowRange.Start.Paragraph, rowRange.End.Paragraph, saved)) {
            const int32_t edge = FirstCellLeftEdge(*row);
            indent = found ? std::min(indent, edge) : edge;
            found = true;
        }
        at = rowRange.End.Paragraph + 1;
    }
    return indent;
}

void BuildRowSprms(TDoc& doc, int32_t rowEndParagraph, const TWordSavedParagraphs& saved,
                   int32_t tableIndent, const TWordPropertyIndexes& indexes,
                   std::vector<uint8_t>& out)
{
    TTextRange rowRange;
    const TTableRow* row = doc.GetTableRow(rowEndParagraph);
    if (!indexes.TablesAsTables || row == nullptr || !doc.IsRowMarkPar(rowEndParagraph) ||
        !doc.GetRowRange(rowEndParagraph, rowRange))
        return;
    const TWrittenCells cells = WrittenCells(doc, *row, rowRange, saved);

    AppendByteSprm(out, Sprm::PFTtp, 1);
    AppendWordSprm(out, Sprm::TDxaGapHalf, row->Padding[pdLeft]);
    AddCellDefinition(cells, out);
    AppendWordSprm(out, Sprm::TDyaRowHeight, row->Height);
    if (cells.WholeRow && row->RelativeWidth != 0) {
        AddCode(out, Sprm::TTableWidth);
        out.push_back(WidthInFiftieths);
        PutLE16(out, static_cast<uint16_t>(row->RelativeWidth));
    }
    if (row->KeepTogether)
        AppendByteSprm(out, Sprm::TFCantSplit, 1);
    if (row->HeaderRow)
        AppendByteSprm(out, Sprm::TTableHeader, 1);
    AppendWordSprm(out, Sprm::TJc90, row->Alignment);
    AppendWordSprm(out, TJc, row->Alignment);
    const int32_t shaded = ShadedCellSpan(cells);
    if (shaded > 0)
        AddIndexShading(cells, shaded, out);
    AddCellPaddings(cells, out);
    AddDefaultPaddings(*row, out);
    AddCode(out, TTableIndent);
    out.push_back(WidthInTwips);
    PutLE16(out, static_cast<uint16_t>(tableIndent));
    AddBorderTypes(cells, out);
    AddBorderColors(cells, out);
    if (shaded > 0) {
        AddColorShading(Sprm::TDefTableShd, cells, shaded, out);
        AddColorShading(TDefTableShdRaw, cells, shaded, out);
    }
}
