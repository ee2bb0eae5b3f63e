// The table values that the paragraph ending a table row carries: the row's cells with
// their edges, borders, shading and margins, and the row's own values.

#include "io/WordDocReader.h"
#include "io/WordSprmsInternal.h"
#include "model/TableRow.h"

#include <algorithm>
#include <array>

namespace WordSprms {

// The 17 colours of the colour index table, 0x00BBGGRR; index 0 is automatic.
constexpr std::array<int32_t, IndexColorCount> IndexColors {
    ColorAuto, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
    0x800000,  0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0,
};

int32_t IndexColor(int32_t index)
{
    if (index < 0 || index >= IndexColorCount)
        return ColorAuto;
    return IndexColors[static_cast<size_t>(index)];
}

int32_t StoredColor(uint32_t value)
{
    return (value & 0xFF000000) == 0 ? static_cast<int32_t>(value) : ColorAuto;
}

namespace {

constexpr int32_t SinglePatternShading = 1; // solid: the foreground colour
constexpr int32_t PercentWidthUnit = 2;     // fiftieths of a percent
constexpr int32_t MaxRowAlignment = 2;
constexpr int32_t MaxCellVertAlign = 2;

// --- Borders -----------------------------------------------------------------------------

constexpr int32_t MaxWordBorderStyle = 27;
constexpr int32_t BorderStyleDotted = 6;
constexpr int32_t BorderStyleDashedSmallGap = 22;
constexpr int32_t Word6DottedCode = 6;
constexpr int32_t Word6DashedCode = 7;
constexpr int32_t Word6WidthUnit = 15; // twips per line-width code

TWordBorder NoBorder()
{
    return { 0, BorderStyleNone, ColorAuto };
}

TWordBorder NilBorder()
{
    return { 0, BorderStyleAbsent, ColorAuto };
}

int32_t BorderStyleOf(int32_t type)
{
    return type > MaxWordBorderStyle ? BorderStyleSingle : type;
}

// Eighths of a point to twips.
int32_t BorderWidthOf(int32_t eighths)
{
    return eighths * 20 / 8;
}

TWordBorder Border6(uint16_t brc)
{
    if (brc == 0)
        return NoBorder();
    if (brc == 0xFFFF)
        return NilBorder();
    const int32_t code = brc & 7;
    const int32_t color = IndexColor(brc >> 6 & 0x1F);
    if (code == Word6DottedCode)
        return { Word6WidthUnit, BorderStyleDotted, color };
    if (code == Word6DashedCode)
        return { Word6WidthUnit, BorderStyleDashedSmallGap, color };
    return { code * Word6WidthUnit, brc >> 3 & 3, color };
}

TWordBorder Border80(uint32_t brc)
{
    if (brc == 0)
        return NoBorder();
    if (brc == 0xFFFFFFFF)
        return NilBorder();
    return { BorderWidthOf(static_cast<int32_t>(brc & 0xFF)),
             BorderStyleOf(static_cast<int32_t>(brc >> 8 & 0xFF)),
             IndexColor(static_cast<int32_t>(brc >> 16 & 0xFF)) };
}

TWordBorder Border8(const TCheckedBytes& bytes, size_t at)
{
    const uint32_t line = bytes.U32(at + 4);
    if (line == 0)
        return NoBorder();
    if (line == 0xFFFFFFFF)
        return NilBorder();
    return { BorderWidthOf(bytes.U8(at + 4)), BorderStyleOf(bytes.U8(at + 5)),
             StoredColor(bytes.U32(at)) };
}

enum class TBorderSize
{
    Word6 = 2,
    Word80 = 4,
    Word97 = 8,
};

TWordBorder BorderAt(const TCheckedBytes& bytes, size_t at, TBorderSize size)
{
    switch (size) {
    case TBorderSize::Word6:
        return Border6(bytes.U16(at));
    case TBorderSize::Word80:
        return Border80(bytes.U32(at));
    case TBorderSize::Word97:
        break;
    }
    return Border8(bytes, at);
}

// Shading of the 10-byte form: foreground, background, pattern.
int32_t ShadingColor(const TCheckedBytes& shd, size_t at)
{
    const bool solid = shd.U16(at + 8) == SinglePatternShading;
    return StoredColor(shd.U32(solid ? at : at + 4));
}

// --- Table values ------------------------------------------------------------------------

// The defined cells the record holds.
int32_t DefinedCells(const TWordParProps& props)
{
    return props.CellCount == NotSet ? 0 : std::clamp(props.CellCount, 0, MaxImportCells);
}

int32_t BoundaryOrZero(const TWordParProps& props, int32_t i)
{
    const int32_t value = props.Boundaries[static_cast<size_t>(i)];
    return value == NotSet ? 0 : value;
}

void SetBoundary(TWordParProps& props, int32_t i, int64_t value)
{
    props.Boundaries[static_cast<size_t>(i)] =
        static_cast<int32_t>(std::clamp<int64_t>(value, -MaxImportLength, MaxImportLength));
}

TWordCellProps& Cell(TWordParProps& props, int32_t i)
{
    return props.Cells[static_cast<size_t>(i)];
}

// A range of cells [First, Limit) of a table property, limited to the defined cells.
struct TCellRange
{
    int32_t First { 0 };
    int32_t Limit { 0 };
};

TCellRange CellRange(const TWordParProps& props, int32_t first, int32_t limit)
{
    const int32_t cells = DefinedCells(props);
    const int32_t from = std::min(first, cells);
    return { from, std::clamp(limit, from, cells) };
}

// Calls apply(cell, at) for each whole record of recordSize bytes, one per defined cell.
template <typename Apply>
void ForEachCellRecord(TWordParProps& props, const TCheckedBytes& operand, size_t recordSize,
                       Apply&& apply)
{
    const int32_t cells =
        std::min(DefinedCells(props), static_cast<int32_t>(operand.Size() / recordSize));
    for (int32_t i = 0; i < cells; ++i)
        apply(Cell(props, i), static_cast<size_t>(i) * recordSize);
}

int32_t CellVertAlignOf(int32_t value)
{
    return value > MaxCellVertAlign ? 0 : value;
}

// Cell descriptor flags (Word 97): bit 5 vertically merged, bit 6 first of a merge,
// bits 7-8 vertical alignment, bits 14-15 equal to 1 the relative-width flag.
void ReadCellFlags(TWordCellProps& cell, uint16_t flags)
{
    cell.VertMerge = flags >> 5 & 1;
    cell.MergeFirst = flags >> 6 & 1;
    cell.VertAlign = CellVertAlignOf(flags >> 7 & 3);
    cell.RelativeWidth = (flags >> 14 & 3) == 1 ? 1 : 0;
}

// The cell count, the boundaries and a descriptor per cell as far as whole ones fit.
// Cells beyond what the record holds are left out.
void DefineTable(TWordParProps& props, const TCheckedBytes& operand, bool word97)
{
    const int32_t declared = operand.U8(0);
    const int32_t boundariesHeld = static_cast<int32_t>((operand.Size() - 1) / 2);
    if (boundariesHeld == 0)
        return;
    const int32_t cells = std::min({ declared, MaxImportCells, boundariesHeld - 1 });
    props.CellCount = cells;
    for (int32_t i = 0; i <= cells; ++i)
        SetBoundary(props, i, operand.S16(1 + 2 * static_cast<size_t>(i)));
    const size_t descriptorSize = word97 ? 20 : 10;
    const size_t borderSize = word97 ? 4 : 2;
    const size_t firstBorder = word97 ? 4 : 2;
    const size_t descriptors = 1 + 2 * (static_cast<size_t>(declared) + 1);
    for (int32_t i = 0; i < cells; ++i) {
        const size_t at = descriptors + static_cast<size_t>(i) * descriptorSize;
        if (!operand.Has(at, descriptorSize))
            break;
        TWordCellProps& cell = Cell(props, i);
        if (word97)
            ReadCellFlags(cell, operand.U16(at));
        for (size_t side = 0; side < cell.Borders.size(); ++side) {
            cell.Borders[side] = BorderAt(operand, at + firstBorder + side * borderSize,
                                          word97 ? TBorderSize::Word80 : TBorderSize::Word6);
        }
    }
}

void InsertCells(TWordParProps& props, const TCheckedBytes& operand)
{
    const int32_t cells = DefinedCells(props);
    const int32_t at = std::min<int32_t>(operand.U8(0), cells);
    const int32_t count = std::min<int32_t>(operand.U8(1), MaxImportCells - cells);
    const int64_t width = operand.S16(2);
    if (count <= 0)
        return;
    const int32_t start = BoundaryOrZero(props, at);
    for (int32_t i = cells; i >= at; --i) {
        SetBoundary(props, i + count, BoundaryOrZero(props, i) + count * width);
        if (i < cells)
            Cell(props, i + count) = Cell(props, i);
    }
    for (int32_t j = 0; j < count; ++j) {
        SetBoundary(props, at + j, start + j * width);
        Cell(props, at + j) = TWordCellProps {};
    }
    props.CellCount = cells + count;
}

void DeleteCells(TWordParProps& props, const TCheckedBytes& operand)
{
    const TCellRange range = CellRange(props, operand.U8(0), operand.U8(1));
    const int32_t removed = range.Limit - range.First;
    if (removed <= 0)
        return;
    const int32_t cells = DefinedCells(props);
    const int64_t width =
        BoundaryOrZero(props, range.Limit) - int64_t { BoundaryOrZero(props, range.First) };
    for (int32_t i = range.Limit; i <= cells; ++i) {
        SetBoundary(props, i - removed, BoundaryOrZero(props, i) - width);
        if (i < cells)
            Cell(props, i - removed) = Cell(props, i);
    }
    props.CellCount = cells - removed;
}

void SetCellWidths(TWordParProps& props, const TCheckedBytes& operand)
{
    const TCellRange range = CellRange(props, operand.U8(0), operand.U8(1));
    if (range.First >= range.Limit)
        return;
    const int64_t width = operand.S16(2);
    const int32_t oldEnd = BoundaryOrZero(props, range.Limit);
    SetBoundary(props, range.First, BoundaryOrZero(props, range.First));
    for (int32_t i = range.First; i < range.Limit; ++i)
        SetBoundary(props, i + 1, BoundaryOrZero(props, i) + width);
    const int64_t change = BoundaryOrZero(props, range.Limit) - int64_t { oldEnd };
    for (int32_t i = range.Limit + 1; i <= DefinedCells(props); ++i)
        SetBoundary(props, i, BoundaryOrZero(props, i) + change);
}

void MoveRowLeftEdge(TWordParProps& props, int32_t left)
{
    const int32_t gap = props.GapHalf == NotSet ? 0 : props.GapHalf;
    const int64_t shift = left - int64_t { gap } - BoundaryOrZero(props, 0);
    for (int32_t i = 0; i <= DefinedCells(props); ++i)
        SetBoundary(props, i, BoundaryOrZero(props, i) + shift);
}

void SetGapHalf(TWordParProps& props, int32_t gap)
{
    const int32_t old = props.GapHalf == NotSet ? 0 : props.GapHalf;
    if (props.Boundaries[0] != NotSet)
        SetBoundary(props, 0, props.Boundaries[0] + int64_t { old } - gap);
    props.GapHalf = gap;
}

void SetVerticalMerge(TWordParProps& props, const TCheckedBytes& operand)
{
    const int32_t index = operand.U8(0);
    if (index >= DefinedCells(props))
        return;
    TWordCellProps& cell = Cell(props, index);
    switch (operand.U8(1)) {
    case 0:
        cell.VertMerge = 0;
        cell.MergeFirst = 0;
        break;
    case 1:
        cell.VertMerge = 1;
        break;
    case 3:
        cell.VertMerge = 1;
        cell.MergeFirst = 1;
        break;
    default:
        break;
    }
}

// Side mask bits of cell margins: 1 top, 2 left, 4 bottom, 8 right.
void SetMargins(std::array<int32_t, 4>& margins, int32_t mask, int32_t width)
{
    constexpr std::array<TWordMarginSide, 4> bySideBit { wmTop, wmLeft, wmBottom, wmRight };
    for (size_t bit = 0; bit < bySideBit.size(); ++bit) {
        if (mask >> bit & 1)
            margins[bySideBit[bit]] = width;
    }
}

void SetCellPadding(TWordParProps& props, const TCheckedBytes& operand)
{
    const TCellRange range = CellRange(props, operand.U8(0), operand.U8(1));
    for (int32_t i = range.First; i < range.Limit; ++i)
        SetMargins(Cell(props, i).Margins, operand.U8(2), SizeOperand(operand, 4));
}

void SetCellVertAlign(TWordParProps& props, const TCheckedBytes& operand)
{
    const TCellRange range = CellRange(props, operand.U8(0), operand.U8(1));
    for (int32_t i = range.First; i < range.Limit; ++i)
        Cell(props, i).VertAlign = CellVertAlignOf(operand.U8(2));
}

void SetTableBorders(TWordParProps& props, const TCheckedBytes& operand, TBorderSize size)
{
    for (size_t side = 0; side < props.TableBorders.size(); ++side)
        props.TableBorders[side] = BorderAt(operand, side * static_cast<size_t>(size), size);
}

constexpr std::pair<TWordSprm, TWordSide> BorderColorSides[] = {
    { TWordSprm::TBrcTopCv, wbTop },
    { TWordSprm::TBrcLeftCv, wbLeft },
    { TWordSprm::TBrcBottomCv, wbBottom },
    { TWordSprm::TBrcRightCv, wbRight },
};

void SetBorderColors(TWordParProps& props, const TCheckedBytes& operand, TWordSide side)
{
    ForEachCellRecord(props, operand, 4, [&](TWordCellProps& cell, size_t at) {
        cell.Borders[side].Color = StoredColor(operand.U32(at));
    });
}

} // namespace

bool ApplyTableSprm(TWordParProps& props, TWordSprm sprm, const TCheckedBytes& operand, bool word97)
{
    if (const std::optional<TWordSide> side = ValueFor(BorderColorSides, sprm)) {
        SetBorderColors(props, operand, *side);
        return true;
    }
    switch (sprm) {
    case TWordSprm::TJc90: {
        const int32_t alignment = operand.U16(0);
        props.RowAlignment = alignment > MaxRowAlignment ? 0 : alignment;
        return true;
    }
    case TWordSprm::TDxaLeft:
        MoveRowLeftEdge(props, operand.S16(0));
        return true;
    case TWordSprm::TDxaGapHalf:
        SetGapHalf(props, LengthOperand(operand));
        return true;
    case TWordSprm::TFCantSplit:
        props.CantSplit = FlagOperand(operand);
        return true;
    case TWordSprm::TTableHeader:
        props.HeaderRow = FlagOperand(operand);
        return true;
    case TWordSprm::TDyaRowHeight:
        props.RowHeight = LengthOperand(operand);
        return true;
    case TWordSprm::TTableBorders80:
        SetTableBorders(props, operand, TBorderSize::Word80);
        return true;
    case TWordSprm::TTableBorders6:
        SetTableBorders(props, operand, TBorderSize::Word6);
        return true;
    case TWordSprm::TTableBorders:
        SetTableBorders(props, operand, TBorderSize::Word97);
        return true;
    case TWordSprm::TDefTable:
    case TWordSprm::TDefTable6:
        DefineTable(props, operand, word97);
        return true;
    case TWordSprm::TDefTableShd80:
        ForEachCellRecord(props, operand, 2, [&](TWordCellProps& cell, size_t at) {
            const uint16_t shd = operand.U16(at);
            const bool solid = (shd >> 10) == SinglePatternShading;
            cell.Shading = IndexColor(solid ? shd & 0x1F : shd >> 5 & 0x1F);
        });
        return true;
    case TWordSprm::TDefTableShd:
        ForEachCellRecord(props, operand, 10, [&](TWordCellProps& cell, size_t at) {
            cell.Shading = ShadingColor(operand, at);
        });
        return true;
    case TWordSprm::TInsert:
        InsertCells(props, operand);
        return true;
    case TWordSprm::TDelete:
        DeleteCells(props, operand);
        return true;
    case TWordSprm::TDxaCol:
        SetCellWidths(props, operand);
        return true;
    case TWordSprm::TVertMerge:
        SetVerticalMerge(props, operand);
        return true;
    case TWordSprm::TVertAlign:
        SetCellVertAlign(props, operand);
        return true;
    case TWordSprm::TCellPadding:
        SetCellPadding(props, operand);
        return true;
    case TWordSprm::TCellPaddingDefault:
        SetMargins(props.DefaultMargins, operand.U8(2), SizeOperand(operand, 4));
        return true;
    case TWordSprm::TSetShdTable:
        props.TableShading = ShadingColor(operand, 0);
        return true;
    case TWordSprm::TCellBrcType:
        ForEachCellRecord(props, operand, 4, [&](TWordCellProps& cell, size_t at) {
            for (size_t side = 0; side < cell.Borders.size(); ++side)
                cell.Borders[side].Style = BorderStyleOf(operand.U8(at + side));
        });
        return true;
    case TWordSprm::TTableWidth:
        // The model keeps a table's preferred width as a share of the page.
        props.PreferredWidth = operand.U8(0) == PercentWidthUnit ? operand.U16(1) : 0;
        return true;
    default:
        return false;
    }
}

} // namespace WordSprms

// --- Records -----------------------------------------------------------------------------

TWordParProps::TWordParProps()
{
    ClearTableValues();
}

void TWordParProps::ClearTableValues()
{
    for (int32_t* value : { &RowEnd, &RowAlignment, &GapHalf, &RowHeight, &CantSplit, &HeaderRow,
                            &TableShading, &CellCount, &PreferredWidth })
        *value = NotSet;
    Boundaries.fill(NotSet);
    Cells.fill(TWordCellProps {});
    TableBorders.fill(TWordBorder {});
    DefaultMargins.fill(NotSet);
}
