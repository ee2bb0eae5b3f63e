// The property lists of the DOC reader. One walker steps through every list by the
// operand lengths of its format generation; the interpreters turn paragraph (with the
// table values of a row's end), character, section and picture properties into the
// reader's records, and the builders start each record from its defaults.

#include "io/WordDocReader.h"

#include "foundation/CodePages.h"
#include "foundation/ScopeGuard.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/AutoList.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "model/TabManager.h"
#include "model/TableRow.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// --- The properties the reader interprets ----------------------------------------------

enum class TWordSprm : uint8_t
{
    None,
#define WORD_SPRM(name, word97, word6, operand) name,
#include "io/WordSprms.def"
#undef WORD_SPRM
};

struct TSprmEntry
{
    uint16_t Word97 { 0 };
    uint8_t Word6 { 0 };
    TWordSprm Sprm { TWordSprm::None };
    uint8_t OperandBytes { 0 };
};

constexpr TSprmEntry SprmEntries[] = {
#define WORD_SPRM(name, word97, word6, operand) { word97, word6, TWordSprm::name, operand },
#include "io/WordSprms.def"
#undef WORD_SPRM
};

constexpr size_t SprmCount = std::size(SprmEntries);

// The Word 97 entries by code, for a binary search.
constexpr std::array<TSprmEntry, SprmCount> Word97Entries = [] {
    std::array<TSprmEntry, SprmCount> entries {};
    std::copy(std::begin(SprmEntries), std::end(SprmEntries), entries.begin());
    std::sort(entries.begin(), entries.end(),
              [](const TSprmEntry& a, const TSprmEntry& b) { return a.Word97 < b.Word97; });
    return entries;
}();

// The one-byte Word 6 codes, indexed directly.
constexpr std::array<TWordSprm, 256> Word6Sprms = [] {
    std::array<TWordSprm, 256> sprms {};
    for (const TSprmEntry& entry : SprmEntries) {
        if (entry.Word6 != 0)
            sprms[entry.Word6] = entry.Sprm;
    }
    return sprms;
}();

constexpr const TSprmEntry& EntryOf(TWordSprm sprm)
{
    return SprmEntries[static_cast<size_t>(sprm) - 1];
}

TWordSprm LookUpWord97(uint16_t code)
{
    if (code == 0)
        return TWordSprm::None;
    const auto at = std::lower_bound(
        Word97Entries.begin(), Word97Entries.end(), code,
        [](const TSprmEntry& entry, uint16_t value) { return entry.Word97 < value; });
    return at != Word97Entries.end() && at->Word97 == code ? at->Sprm : TWordSprm::None;
}

// --- Operand lengths ---------------------------------------------------------------------

// Word 97 codes carry their operand size in bits 13-15 (spra).
constexpr int SpraShift = 13;
constexpr uint8_t VariableSpra = 6;
constexpr std::array<uint8_t, 8> SpraOperandSize { 1, 1, 2, 4, 2, 2, 0, 3 };

// The length byte of a tab change whose operand does not fit in it.
constexpr uint8_t LongTabChange = 255;

struct TSprmSpan
{
    size_t Header { 0 }; // the code and its length field
    size_t Total { 0 };  // the whole property
};

bool IsTableDefinition(bool word97, uint16_t code)
{
    const auto is = [&](TWordSprm sprm) {
        return code == (word97 ? EntryOf(sprm).Word97 : EntryOf(sprm).Word6);
    };
    return is(word97 ? TWordSprm::TDefTable : TWordSprm::TDefTable6) || is(TWordSprm::TDefTable10);
}

bool IsToleranceTabChange(bool word97, uint16_t code)
{
    const TSprmEntry& entry = EntryOf(TWordSprm::PChgTabs);
    return code == (word97 ? entry.Word97 : entry.Word6);
}

// A tab change with the length byte 255: the deleted count, a position and a tolerance
// per deleted tab, the added count, a position and a descriptor byte per added tab.
std::optional<size_t> LongTabChangeLength(const TCheckedBytes& list, size_t operand)
{
    if (!list.Has(operand, 1))
        return std::nullopt;
    const size_t deleted = list.U8(operand);
    const size_t addedAt = operand + 1 + 4 * deleted;
    if (!list.Has(addedAt, 1))
        return std::nullopt;
    const size_t added = list.U8(addedAt);
    return 2 + 4 * deleted + 3 * added;
}

// A table definition's 16-bit length counts one byte more than follows it.
std::optional<TSprmSpan> TableDefinitionSpan(const TCheckedBytes& list, size_t lengthAt)
{
    if (!list.Has(lengthAt, 2))
        return std::nullopt;
    const size_t length = list.U16(lengthAt);
    const size_t header = lengthAt + 2;
    return TSprmSpan { header, header + (length > 0 ? length - 1 : 0) };
}

// The span of a property whose operand length follows the code in one byte.
std::optional<TSprmSpan> LengthByteSpan(bool word97, uint16_t code, const TCheckedBytes& list,
                                       size_t lengthAt)
{
    if (!list.Has(lengthAt, 1))
        return std::nullopt;
    const uint8_t length = list.U8(lengthAt);
    const size_t header = lengthAt + 1;
    if (length == LongTabChange && IsToleranceTabChange(word97, code)) {
        const std::optional<size_t> operand = LongTabChangeLength(list, header);
        if (!operand)
            return std::nullopt;
        return TSprmSpan { header, header + *operand };
    }
    return TSprmSpan { header, header + length };
}

// Spans measured from the property's start; nothing when the list ends inside it.
std::optional<TSprmSpan> SprmSpanAt(bool word97, const TCheckedBytes& list, size_t pos)
{
    const size_t codeSize = word97 ? 2 : 1;
    if (!list.Has(pos, codeSize))
        return std::nullopt;
    std::optional<TSprmSpan> span;
    if (word97) {
        const uint16_t code = list.U16(pos);
        const uint8_t spra = static_cast<uint8_t>(code >> SpraShift);
        if (IsTableDefinition(true, code))
            span = TableDefinitionSpan(list, pos + codeSize);
        else if (spra == VariableSpra)
            span = LengthByteSpan(true, code, list, pos + codeSize);
        else
            span = TSprmSpan { pos + codeSize, pos + codeSize + SpraOperandSize[spra] };
    } else {
        const uint8_t code = list.U8(pos);
        const uint8_t size = Word6OperandSize(code);
        if (IsTableDefinition(false, code))
            span = TableDefinitionSpan(list, pos + codeSize);
        else if (size == VariableWord6Operand || IsToleranceTabChange(false, code))
            span = LengthByteSpan(false, code, list, pos + codeSize);
        else
            span = TSprmSpan { pos + codeSize, pos + codeSize + size };
    }
    if (!span || !list.Has(pos, span->Total - pos))
        return std::nullopt;
    return TSprmSpan { span->Header - pos, span->Total - pos };
}

// Hands each property the reader interprets to apply with its operand, in list order.
// A property whose operand is too short for it is skipped; a list that ends inside a
// property ends the walk.
template <typename Apply>
void WalkSprms(bool word97, const TCheckedBytes& list, Apply&& apply)
{
    size_t pos = 0;
    while (const std::optional<TSprmSpan> span = SprmSpanAt(word97, list, pos)) {
        const TWordSprm sprm = word97 ? LookUpWord97(list.U16(pos)) : Word6Sprms[list.U8(pos)];
        const TCheckedBytes operand = list.Sub(pos + span->Header, span->Total - span->Header);
        if (sprm != TWordSprm::None && operand.Size() >= EntryOf(sprm).OperandBytes)
            apply(sprm, operand);
        pos += span->Total;
    }
}

// --- Values ------------------------------------------------------------------------------

// The 17 colours of the colour index table, 0x00BBGGRR; index 0 is automatic.
constexpr std::array<int32_t, 17> IndexColors {
    ColorAuto, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
    0x800000,  0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0,
};

int32_t IndexColor(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= IndexColors.size())
        return ColorAuto;
    return IndexColors[static_cast<size_t>(index)];
}

// A colour as the file stores it: 0x00BBGGRR, any other top byte automatic.
int32_t StoredColor(uint32_t value)
{
    return (value & 0xFF000000) == 0 ? static_cast<int32_t>(value) : ColorAuto;
}

constexpr int32_t AutomaticSpace = -20;
constexpr uint8_t ToggleAsStyle = 128;
constexpr uint8_t ToggleInverted = 129;
constexpr int32_t ToggleValueMask = 0x7F;
constexpr int32_t BodyTextOutlineLevel = 9;
constexpr int32_t MaxParagraphAlignment = 3;
constexpr int32_t MaxVertPosition = 2;
constexpr int32_t MaxVertOffset = MaxImportLength / 20; // points
constexpr int32_t SinglePatternShading = 1;             // solid: the foreground colour
constexpr int32_t PercentWidthUnit = 2;                 // fiftieths of a percent
constexpr int32_t MaxRowAlignment = 2;
constexpr int32_t MaxCellVertAlign = 2;
constexpr int32_t TenthsPerPercent = 10;
constexpr size_t PapxListStart = 2;

// Word 6 list level values: 1-9 outline levels, 12 says to ignore list definitions.
constexpr int32_t Word6IgnoreLists = 12;
constexpr int32_t MaxWord6OutlineLevel = 9;
// More lists than this from per-paragraph definitions are not made.
constexpr int32_t MaxWord6Lists = 32768;

bool IsToggleAttr(int attr)
{
    switch (static_cast<TCharAttr>(attr)) {
    case TCharAttr::Bold:
    case TCharAttr::Italic:
    case TCharAttr::Strike:
    case TCharAttr::DoubleStrike:
    case TCharAttr::SmallCaps:
    case TCharAttr::AllCaps:
    case TCharAttr::Shadow:
    case TCharAttr::Outline:
    case TCharAttr::Emboss:
    case TCharAttr::Engrave:
        return true;
    default:
        return false;
    }
}

// A toggle value into a property record: 0, 1 and "as the style" are kept; "inverted"
// twice cancels out. Other values mean nothing.
void StoreToggle(int32_t& field, int32_t value)
{
    if (value == 0 || value == 1 || value == ToggleAsStyle)
        field = value;
    else if (value == ToggleInverted)
        field = field == ToggleInverted ? NotSet : ToggleInverted;
}

int32_t Flag(const TCheckedBytes& operand)
{
    return operand.U8(0) != 0 ? 1 : 0;
}

int32_t Length16(const TCheckedBytes& operand, size_t at = 0)
{
    return ClampImportLength(operand.S16(at));
}

int32_t UnsignedLength16(const TCheckedBytes& operand, size_t at = 0)
{
    return std::min<int32_t>(operand.U16(at), MaxImportLength);
}

int32_t UnderlineKindOf(int32_t kind)
{
    return IndexOfUnderlineType(kind) >= 0 ? kind : 1;
}

int32_t FontSizeOf(int32_t halfPoints)
{
    return std::clamp(halfPoints, MinImportFontSize, MaxImportFontSize);
}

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
    props.Boundaries[static_cast<size_t>(i)] = static_cast<int32_t>(
        std::clamp<int64_t>(value, -MaxImportLength, MaxImportLength));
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
            cell.Borders[side] =
                BorderAt(operand, at + firstBorder + side * borderSize,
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
        SetMargins(Cell(props, i).Margins, operand.U8(2), UnsignedLength16(operand, 4));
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

void SetBorderColors(TWordParProps& props, const TCheckedBytes& operand, TWordSide side)
{
    ForEachCellRecord(props, operand, 4, [&](TWordCellProps& cell, size_t at) {
        cell.Borders[side].Color = StoredColor(operand.U32(at));
    });
}

// Returns whether the property is one of the table's.
bool ApplyTableSprm(TWordParProps& props, TWordSprm sprm, const TCheckedBytes& operand,
                    bool word97)
{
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
        SetGapHalf(props, Length16(operand));
        return true;
    case TWordSprm::TFCantSplit:
        props.CantSplit = Flag(operand);
        return true;
    case TWordSprm::TTableHeader:
        props.HeaderRow = Flag(operand);
        return true;
    case TWordSprm::TDyaRowHeight:
        props.RowHeight = Length16(operand);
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
    case TWordSprm::TBrcTopCv:
        SetBorderColors(props, operand, wbTop);
        return true;
    case TWordSprm::TBrcLeftCv:
        SetBorderColors(props, operand, wbLeft);
        return true;
    case TWordSprm::TBrcBottomCv:
        SetBorderColors(props, operand, wbBottom);
        return true;
    case TWordSprm::TBrcRightCv:
        SetBorderColors(props, operand, wbRight);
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
        SetMargins(props.DefaultMargins, operand.U8(2), UnsignedLength16(operand, 4));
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

// --- Paragraph values --------------------------------------------------------------------

void SetAutomaticSpace(int32_t& space, int32_t automatic)
{
    if (automatic != 0)
        space = AutomaticSpace;
    else if (space == AutomaticSpace)
        space = 0;
}

// The paragraph properties that need nothing but their operand. Returns whether the
// property was one of them.
bool ApplyPlainParSprm(TParFormat& format, TWordSprm sprm, const TCheckedBytes& operand)
{
    switch (sprm) {
    case TWordSprm::PJc80:
    case TWordSprm::PJc: {
        const int32_t alignment = operand.U8(0);
        format[TParAttr::Alignment] = alignment > MaxParagraphAlignment ? 0 : alignment;
        return true;
    }
    case TWordSprm::PFKeep:
        format[TParAttr::KeepTogether] = Flag(operand);
        return true;
    case TWordSprm::PFKeepFollow:
        format[TParAttr::KeepWithNext] = Flag(operand);
        return true;
    case TWordSprm::PFPageBreakBefore:
        format[TParAttr::PageBreakBefore] = Flag(operand);
        return true;
    case TWordSprm::PFNoAutoHyph:
        format[TParAttr::NoHyphenate] = Flag(operand);
        return true;
    case TWordSprm::PFWidowControl:
        format[TParAttr::WidowControl] = Flag(operand);
        return true;
    case TWordSprm::PFDyaBeforeAuto:
        SetAutomaticSpace(format[TParAttr::SpaceBefore], operand.U8(0));
        return true;
    case TWordSprm::PFDyaAfterAuto:
        SetAutomaticSpace(format[TParAttr::SpaceAfter], operand.U8(0));
        return true;
    case TWordSprm::PFContextualSpacing:
        format[TParAttr::ContextualSpacing] = Flag(operand);
        return true;
    case TWordSprm::PIlvl: {
        const int32_t level = operand.U8(0);
        format[TParAttr::ListLevel] = level > MaxImportListLevel ? 0 : level;
        return true;
    }
    case TWordSprm::POutLvl:
        format[TParAttr::OutlineLevel] = std::min<int32_t>(operand.U8(0), BodyTextOutlineLevel);
        return true;
    case TWordSprm::PDyaLine:
        format[TParAttr::LineSpacing] = Length16(operand);
        format[TParAttr::LineSpacingMultiple] = operand.S16(2) != 0 ? 1 : 0;
        return true;
    case TWordSprm::PDxaRight80:
    case TWordSprm::PDxaRight:
        format[TParAttr::RightIndent] = Length16(operand);
        return true;
    case TWordSprm::PDxaLeft80:
    case TWordSprm::PDxaLeft:
        format[TParAttr::LeftIndent] = Length16(operand);
        return true;
    case TWordSprm::PDxaLeft180:
    case TWordSprm::PDxaLeft1:
        format[TParAttr::FirstIndent] = Length16(operand);
        return true;
    case TWordSprm::PDyaBefore:
        format[TParAttr::SpaceBefore] = UnsignedLength16(operand);
        return true;
    case TWordSprm::PDyaAfter:
        format[TParAttr::SpaceAfter] = UnsignedLength16(operand);
        return true;
    default:
        return false;
    }
}

// --- Tabs --------------------------------------------------------------------------------

constexpr int32_t ListTabAlignment = 6;
constexpr int32_t LineLeaderBit = 4;

TTabTable& WorkingTabs(TOpenState& state)
{
    if (!state.ReadingTabs)
        state.ReadingTabs = std::make_unique<TTabTable>();
    return *state.ReadingTabs;
}

const TTabTable* TabTableOf(int32_t index)
{
    return index >= 0 ? GetTabManager().Table(index) : nullptr;
}

int32_t StoredTabPosition(int32_t position)
{
    return UnpackTabStop(PackTabStop(position, taLeft, tlNone)).Position;
}

void RemoveStopsAt(TTabTable& table, int32_t position)
{
    const int32_t stored = StoredTabPosition(position);
    while (table.Contains(stored))
        table.Remove(stored);
}

void RemoveStopsNear(TTabTable& table, int32_t position, int32_t tolerance)
{
    TTabTable kept;
    for (uint32_t stop : table.Stops()) {
        if (std::abs(UnpackTabStop(stop).Position - position) > tolerance)
            kept.Add(stop, TTabStopLimit::Lifted);
    }
    table = kept;
}

// A tab descriptor byte: alignment in bits 0-2, leader in bits 3-5.
void AddTabStop(TTabTable& table, int32_t position, uint8_t descriptor)
{
    const int32_t alignment = descriptor & 7;
    if (alignment == ListTabAlignment)
        return;
    const int32_t leader = descriptor >> 3 & 7;
    RemoveStopsAt(table, position);
    table.Add(PackTabStop(position, alignment > taBar ? taLeft : alignment,
                          leader & LineLeaderBit ? tlUnderline : leader));
}

void StoreTabTable(TParFormat& format, TTabTable& table)
{
    table.Sort();
    format[TParAttr::TabTable] = GetTabManager().FindOrAddTable(table);
}

// --- Word 6 list definitions -------------------------------------------------------------

// The fixed part of a Word 6 list definition, then its character array.
constexpr size_t AnldTextStart = 20;
constexpr size_t AnldTextSize = 32;

std::u16string AnldText(const TCheckedBytes& anld, size_t from, size_t to, int32_t font)
{
    std::string bytes;
    for (size_t i = from; i < to; ++i)
        bytes += static_cast<char>(anld.U8(AnldTextStart + i));
    const TRegFont* reg = font == NotSet ? nullptr : GetFontManager().RegFont(font);
    std::u16string text;
    if (reg != nullptr && reg->Charset == csSymbol) {
        // Symbol fonts keep their glyph codes; the fix-ups after reading map them.
        for (char c : bytes)
            text += static_cast<char16_t>(static_cast<uint8_t>(c));
    } else {
        text = AnsiToWide(bytes, GetDefaultCodePage());
    }
    return text;
}

// Characters 0 to 8 of a level text stand for level numbers: the file's texts around
// the number may not bring any.
void DropPlaceholderChars(std::u16string& text)
{
    std::erase_if(text, [](char16_t c) { return c < ListLevelCount; });
}

void ReadAnldCharFormat(TCharFormat& format, const TCheckedBytes& anld)
{
    const uint8_t sets = anld.U8(3);
    const uint8_t values = anld.U8(4);
    const auto setIf = [&](int setBit, TCharAttr attr, int valueBit) {
        if (sets >> setBit & 1)
            format[attr] = values >> valueBit & 1;
    };
    setIf(4, TCharAttr::Bold, 3);
    setIf(5, TCharAttr::Italic, 4);
    setIf(6, TCharAttr::SmallCaps, 5);
    setIf(7, TCharAttr::AllCaps, 6);
    if (values & 1)
        format[TCharAttr::Strike] = values >> 7 & 1;
    const uint8_t lineAndColor = anld.U8(5);
    if (values >> 1 & 1)
        format[TCharAttr::Underline] = UnderlineKindOf(lineAndColor & 7);
    const int32_t color = lineAndColor >> 3;
    if (static_cast<size_t>(color) < IndexColors.size())
        format[TCharAttr::Color] = IndexColor(color);
    const int32_t size = anld.U16(8);
    if (size != 0)
        format[TCharAttr::Size] = FontSizeOf(size);
}

// --- Character values --------------------------------------------------------------------

std::optional<TCharAttr> ToggleOf(TWordSprm sprm)
{
    switch (sprm) {
    case TWordSprm::CFBold:
        return TCharAttr::Bold;
    case TWordSprm::CFItalic:
        return TCharAttr::Italic;
    case TWordSprm::CFStrike:
        return TCharAttr::Strike;
    case TWordSprm::CFDStrike:
        return TCharAttr::DoubleStrike;
    case TWordSprm::CFOutline:
        return TCharAttr::Outline;
    case TWordSprm::CFShadow:
        return TCharAttr::Shadow;
    case TWordSprm::CFSmallCaps:
        return TCharAttr::SmallCaps;
    case TWordSprm::CFCaps:
        return TCharAttr::AllCaps;
    case TWordSprm::CFEmboss:
        return TCharAttr::Emboss;
    case TWordSprm::CFImprint:
        return TCharAttr::Engrave;
    default:
        return std::nullopt;
    }
}

std::optional<TWordCharExtra> FlagExtraOf(TWordSprm sprm)
{
    switch (sprm) {
    case TWordSprm::CFSpec:
        return wcSpecial;
    case TWordSprm::CFObj:
        return wcEmbedded;
    case TWordSprm::CFData:
        return wcFormFieldData;
    case TWordSprm::CFOle2:
        return wcOle;
    case TWordSprm::CFRMarkDel:
        return wcDeleted;
    case TWordSprm::CIdctHint:
        return wcFontHint;
    default:
        return std::nullopt;
    }
}

// The character properties that need nothing but their operand. Returns whether the
// property was one of them.
bool ApplyPlainCharSprm(TWordCharProps& props, TWordSprm sprm, const TCheckedBytes& operand)
{
    TCharFormat& format = props.Format;
    if (const std::optional<TCharAttr> toggle = ToggleOf(sprm)) {
        StoreToggle(format[*toggle], operand.U8(0));
        return true;
    }
    if (const std::optional<TWordCharExtra> extra = FlagExtraOf(sprm)) {
        props.Extras[*extra] = operand.U8(0);
        return true;
    }
    switch (sprm) {
    case TWordSprm::CKul:
        format[TCharAttr::Underline] = UnderlineKindOf(operand.U8(0));
        return true;
    case TWordSprm::CHps:
        format[TCharAttr::Size] = FontSizeOf(operand.U16(0));
        return true;
    case TWordSprm::CHpsPos:
        // Half points to points, truncated toward zero.
        format[TCharAttr::VertOffset] =
            std::clamp(operand.S16(0) / 2, -MaxVertOffset, MaxVertOffset);
        return true;
    case TWordSprm::CHpsKern:
        format[TCharAttr::KerningThreshold] = std::min<int32_t>(operand.U16(0), MaxImportFontSize);
        return true;
    case TWordSprm::CCharScale: {
        const int32_t scale = operand.U16(0);
        if (scale >= MinImportCharScale && scale <= MaxImportCharScale)
            format[TCharAttr::HorzScale] = scale;
        return true;
    }
    case TWordSprm::CDxaSpace:
        format[TCharAttr::CharSpacing] = Length16(operand);
        return true;
    case TWordSprm::CIss: {
        const int32_t position = operand.U8(0);
        format[TCharAttr::VertPosition] = position > MaxVertPosition ? 0 : position;
        return true;
    }
    case TWordSprm::CIco:
        format[TCharAttr::Color] = IndexColor(operand.U8(0));
        return true;
    case TWordSprm::CCv:
        format[TCharAttr::Color] = StoredColor(operand.U32(0));
        return true;
    case TWordSprm::CCvUl:
        format[TCharAttr::UnderlineColor] = StoredColor(operand.U32(0));
        return true;
    case TWordSprm::CHighlight:
        format[TCharAttr::Highlight] = IndexColor(operand.U8(0) & 0x1F);
        return true;
    case TWordSprm::CShd:
        // Only a clear pattern with an automatic foreground is a plain background.
        if (StoredColor(operand.U32(0)) == ColorAuto && operand.U16(8) == 0)
            format[TCharAttr::Highlight] = StoredColor(operand.U32(4));
        return true;
    case TWordSprm::CRgLid0_80:
        format[TCharAttr::Language] = NormalizeLanguageId(operand.U16(0));
        return true;
    case TWordSprm::CPicLocation:
        props.Extras[wcPictureLocation] = operand.S32(0);
        props.Extras[wcSpecial] = 1;
        return true;
    case TWordSprm::CObjLocation:
        props.Extras[wcObjectLocation] = operand.S32(0);
        return true;
    case TWordSprm::CPbiGrf:
        props.PictureBulletFlags = operand.U16(0);
        return true;
    case TWordSprm::CPbiIBullet:
        props.PictureBulletIndex = operand.S32(0);
        return true;
    default:
        return false;
    }
}

// --- Section values ----------------------------------------------------------------------

std::optional<TWordSectionValue> ByteValueOf(TWordSprm sprm)
{
    switch (sprm) {
    case TWordSprm::SBOrientation:
        return wsOrientation;
    case TWordSprm::SFTitlePage:
        return wsTitlePage;
    case TWordSprm::SGprfIhdt6:
        return wsHeaderStories;
    case TWordSprm::SBkc:
        return wsBreakKind;
    case TWordSprm::SFEvenlySpaced:
        return wsEvenlySpaced;
    case TWordSprm::SLBetween:
        return wsLineBetween;
    case TWordSprm::SNfcPgn:
        return wsPageNumberFormat;
    case TWordSprm::SFPgnRestart:
        return wsRestartNumbering;
    case TWordSprm::SFpc:
        return wsFootnotePosition;
    case TWordSprm::SRncFtn:
        return wsFootnoteRestart;
    case TWordSprm::SRncEdn:
        return wsEndnoteRestart;
    case TWordSprm::SFEndnote:
        return wsEndnotesHere;
    default:
        return std::nullopt;
    }
}

std::optional<TWordSectionValue> LengthValueOf(TWordSprm sprm)
{
    switch (sprm) {
    case TWordSprm::SDxaLeft:
        return wsLeftMargin;
    case TWordSprm::SDxaRight:
        return wsRightMargin;
    case TWordSprm::SDyaTop:
        return wsTopMargin;
    case TWordSprm::SDyaBottom:
        return wsBottomMargin;
    case TWordSprm::SDxaColumns:
        return wsColumnSpacing;
    default:
        return std::nullopt;
    }
}

std::optional<TWordSectionValue> SizeValueOf(TWordSprm sprm)
{
    switch (sprm) {
    case TWordSprm::SXaPage:
        return wsPageWidth;
    case TWordSprm::SYaPage:
        return wsPageHeight;
    case TWordSprm::SDyaHdrTop:
        return wsHeaderDistance;
    case TWordSprm::SDyaHdrBottom:
        return wsFooterDistance;
    default:
        return std::nullopt;
    }
}

int32_t NoteStartOf(int32_t start)
{
    return std::clamp(start, MinImportNoteStart, MaxImportNoteStart);
}

// A column record; nothing for an index beyond the record's columns.
TWordColumn* ColumnOf(TWordSectionProps& props, const TCheckedBytes& operand)
{
    const size_t index = operand.U8(0);
    return index < props.Columns.size() ? &props.Columns[index] : nullptr;
}

void ApplySectionSprm(TWordSectionProps& props, TWordSprm sprm, const TCheckedBytes& operand)
{
    if (const std::optional<TWordSectionValue> value = ByteValueOf(sprm)) {
        props[*value] = operand.U8(0);
        return;
    }
    if (const std::optional<TWordSectionValue> value = LengthValueOf(sprm)) {
        props[*value] = Length16(operand);
        return;
    }
    if (const std::optional<TWordSectionValue> value = SizeValueOf(sprm)) {
        props[*value] = UnsignedLength16(operand);
        return;
    }
    switch (sprm) {
    case TWordSprm::SCcolumns:
        props[wsColumnCount] = operand.U16(0) + 1;
        break;
    case TWordSprm::SPgnStart97:
        props[wsFirstPageNumber] = operand.U16(0);
        break;
    case TWordSprm::SNfcFtnRef:
        props[wsFootnoteFormat] = operand.U16(0);
        break;
    case TWordSprm::SNFtn:
        props[wsFootnoteStart] = NoteStartOf(operand.U16(0));
        break;
    case TWordSprm::SNfcEdnRef:
        props[wsEndnoteFormat] = operand.U16(0);
        break;
    case TWordSprm::SNEdn:
        props[wsEndnoteStart] = NoteStartOf(operand.U16(0));
        break;
    case TWordSprm::SDxaColWidth:
        if (TWordColumn* column = ColumnOf(props, operand))
            column->Width = Length16(operand, 1);
        break;
    case TWordSprm::SDxaColSpacing:
        if (TWordColumn* column = ColumnOf(props, operand))
            column->SpaceAfter = Length16(operand, 1);
        break;
    default:
        break;
    }
}

// Tenths of a percent; 0 means not given.
int32_t PictureScaleOf(int32_t tenths)
{
    if (tenths == 0)
        return 0;
    return std::clamp(tenths, MinImportPictureScale * TenthsPerPercent,
                      MaxImportPictureScale * TenthsPerPercent);
}

int32_t HyperlinkStyleType()
{
    static const int32_t type = FindBuiltInStyleType("Hyperlink");
    return type;
}

} // namespace

// --- Records -----------------------------------------------------------------------------

TWordParProps::TWordParProps()
{
    ClearTableValues();
}

void TWordParProps::ClearTableValues()
{
    for (int32_t* value :
         { &RowEnd, &RowAlignment, &GapHalf, &RowHeight, &CantSplit, &HeaderRow, &TableShading,
           &CellCount, &PreferredWidth })
        *value = NotSet;
    Boundaries.fill(NotSet);
    Cells.fill(TWordCellProps {});
    TableBorders.fill(TWordBorder {});
    DefaultMargins.fill(NotSet);
}

// --- Walker ------------------------------------------------------------------------------

size_t TWordDocReader::SprmLength(bool word97, const TCheckedBytes& list, size_t pos)
{
    const std::optional<TSprmSpan> span = SprmSpanAt(word97, list, pos);
    return span ? span->Total : 0;
}

// --- Builders ----------------------------------------------------------------------------

TWordParProps TWordDocReader::BuildParagraphProps(const TCheckedBytes& papx)
{
    TWordParProps props;
    int32_t number = 0;
    if (m_word97 ? papx.Has(0, 2) : papx.Has(0, 1))
        number = m_word97 ? papx.U16(0) : papx.U8(0);
    const TStyleList* styles = m_doc.Styles.get();
    if (styles != nullptr && styles->Count() > 0) {
        const int32_t index = FindStyleByNumber(*styles, number);
        ResolveStyleFormat((*styles)[index], nullptr, &props.Format, 0);
        props.Format[TParAttr::Style] = index;
    } else {
        props.Format = DefaultParFormat();
        props.Format[TParAttr::Style] = 0;
    }
    if (papx.Size() > PapxListStart)
        ApplyParSprms(props, papx.From(PapxListStart), TWordSprmTarget::Paragraph);
    return props;
}

TParFormat TWordDocReader::BuildStyleParFormat(const TCheckedBytes& list, int32_t basedOn)
{
    TWordParProps props;
    if (basedOn >= 0) {
        const TStyle* base = m_doc.Styles ? m_doc.Styles->Find(basedOn) : nullptr;
        if (base != nullptr)
            props.Format[TParAttr::TabTable] = base->ParDiffs[TParAttr::TabTable];
    } else {
        props.Format[TParAttr::WidowControl] = 1;
    }
    ApplyParSprms(props, list, TWordSprmTarget::Style);
    return props.Format;
}

TParFormat TWordDocReader::BuildListLevelParFormat(const TCheckedBytes& list)
{
    WorkingTabs(m_state).Clear();
    TWordParProps props;
    ApplyParSprms(props, list, TWordSprmTarget::ListLevel);
    return props.Format;
}

TWordCharProps TWordDocReader::BuildCharProps(const TCheckedBytes& list)
{
    TWordCharProps props;
    ApplyCharSprms(props, list);
    return props;
}

TWordSectionProps TWordDocReader::BuildSectionProps(const TCheckedBytes& list)
{
    TWordSectionProps props = UnsetWordSectionProps();
    ApplySectionSprms(props, list);
    FillUnsetSectionValues(props);
    return props;
}

// --- Paragraph and table interpreter ----------------------------------------------------

void TWordDocReader::ApplyParSprms(TWordParProps& props, const TCheckedBytes& list,
                                   TWordSprmTarget target)
{
    WalkSprms(m_word97, list, [&](TWordSprm sprm, const TCheckedBytes& operand) {
        if (ApplyPlainParSprm(props.Format, sprm, operand) ||
            ApplyTableSprm(props, sprm, operand, m_word97))
            return;
        switch (sprm) {
        case TWordSprm::PIstd:
            ApplyParagraphStyle(props, operand.U16(0), target);
            break;
        case TWordSprm::PFInTable:
            // Text boxes hold no tables.
            if (!m_doc.Flag(dfFlattenTables)) {
                props.Format[TParAttr::InTable] = Flag(operand);
                if (Flag(operand))
                    m_doc.SetFlag(dfTablesNeedNormalisation, true);
            }
            break;
        case TWordSprm::PFTtp:
            props.RowEnd = Flag(operand);
            break;
        case TWordSprm::PNLvlAnm6: {
            const int32_t value = operand.U8(0);
            m_ignoreWord6Lists = value == Word6IgnoreLists;
            props.Format[TParAttr::ListLevel] =
                value >= 1 && value <= MaxWord6OutlineLevel ? value - 1 : 0;
            break;
        }
        case TWordSprm::PIlfo:
            ApplyListOverride(props, operand.U16(0));
            break;
        case TWordSprm::PChgTabsPapx:
            ChangeTabs(props, operand, target, TTabDeletion::AtPosition);
            break;
        case TWordSprm::PChgTabs:
            ChangeTabs(props, operand, target, TTabDeletion::WithinTolerance);
            break;
        case TWordSprm::PHugePapx:
        case TWordSprm::PHugePapx2:
            ApplyHugePapx(props, operand.U32(0), target);
            break;
        case TWordSprm::PAnld6:
            if (!m_ignoreWord6Lists)
                ApplyWord6List(props, operand);
            break;
        default:
            break;
        }
    });
}

void TWordDocReader::ApplyParagraphStyle(TWordParProps& props, int32_t number,
                                         TWordSprmTarget target)
{
    if (target == TWordSprmTarget::Style) {
        props.Format[TParAttr::Style] = number;
        return;
    }
    const int32_t index = m_doc.Styles ? FindStyleByNumber(*m_doc.Styles, number) : 0;
    props.Format[TParAttr::Style] = index;
    if (target == TWordSprmTarget::Paragraph && !m_applyingPieceSprms)
        PlaceStyleCharTags(index);
}

void TWordDocReader::PlaceStyleCharTags(int32_t styleIndex)
{
    TPar* par = m_state.CurrentParagraph;
    const TStyle* style = m_doc.Styles ? m_doc.Styles->Find(styleIndex) : nullptr;
    // Text read already keeps the formats it was read with: a paragraph that runs on
    // into another piece must not lose them.
    if (par == nullptr || style == nullptr || par->Length() > 0)
        return;
    constexpr int language = static_cast<int>(TCharAttr::Language);
    std::vector<int32_t> formats;
    for (const TStreamItem& item : TStreamItems(*par)) {
        if (item.IsTag() && item.Tag.Kind < language)
            formats.push_back(item.Offset);
    }
    // From the back, so that the offsets still to go stay where they were.
    for (auto at = formats.rbegin(); at != formats.rend(); ++at)
        par->Stream.Delete(*at, ParTagSize);
    TCharFormat chars;
    ResolveStyleFormat(*style, &chars, nullptr, 0);
    TMemory tags;
    for (int attr = 0; attr < language; ++attr) {
        if (chars[attr] != NotSet)
            AppendObjectItem(tags, attr, chars[attr]);
    }
    par->Stream.Insert(tags.Data(), 0, tags.Size());
    par->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

void TWordDocReader::ChangeTabs(TWordParProps& props, const TCheckedBytes& operand,
                                TWordSprmTarget target, TTabDeletion deletion)
{
    TTabTable& tabs = WorkingTabs(m_state);
    const bool tolerance = deletion == TTabDeletion::WithinTolerance;
    if (target == TWordSprmTarget::Style) {
        // The builder put the based-on style's stops into the format.
        const TTabTable* base = TabTableOf(props.Format[TParAttr::TabTable]);
        tabs = base != nullptr ? *base : TTabTable();
    } else if (!tolerance) {
        const TStyle* style =
            m_doc.Styles ? m_doc.Styles->Find(props.Format[TParAttr::Style]) : nullptr;
        const TTabTable* start =
            style != nullptr ? TabTableOf(style->ParDiffs[TParAttr::TabTable]) : nullptr;
        if (start == nullptr)
            start = TabTableOf(props.Format[TParAttr::TabTable]);
        tabs = start != nullptr ? *start : TTabTable();
    }
    // Counts that promise more than the operand holds are cut to what it holds.
    const size_t deletedSize = tolerance ? 4 : 2;
    const size_t deleted = std::min<size_t>(operand.U8(0), (operand.Size() - 1) / deletedSize);
    for (size_t i = 0; i < deleted; ++i) {
        const int32_t position = operand.S16(1 + 2 * i);
        if (tolerance)
            RemoveStopsNear(tabs, position, std::max<int32_t>(operand.S16(1 + 2 * (deleted + i)), 0));
        else
            RemoveStopsAt(tabs, position);
    }
    const size_t addedAt = 1 + deleted * deletedSize;
    if (operand.Has(addedAt, 1)) {
        const size_t added =
            std::min<size_t>(operand.U8(addedAt), (operand.Size() - addedAt - 1) / 3);
        for (size_t i = 0; i < added; ++i)
            AddTabStop(tabs, operand.S16(addedAt + 1 + 2 * i),
                       operand.U8(addedAt + 1 + 2 * added + i));
    }
    StoreTabTable(props.Format, tabs);
}

void TWordDocReader::ApplyListOverride(TWordParProps& props, int32_t number)
{
    const TIdTable<TAutoList>& lists = m_doc.ListTable;
    const TAutoList* list = nullptr;
    for (int32_t id = lists.LastId(); id >= 1 && list == nullptr; --id) {
        const TAutoList* candidate = lists.Find(id);
        if (candidate != nullptr && std::ranges::find(candidate->SourceNumbers, number - 1) !=
                                        candidate->SourceNumbers.end())
            list = candidate;
    }
    if (list == nullptr)
        return;
    const int32_t levelIndex = props.Format[TParAttr::ListLevel];
    const TListLevel& level =
        *list->Level(levelIndex == NotSet ? 0 : std::clamp(levelIndex, 0, MaxImportListLevel));
    for (int field = 0; field < TParFormat::Count; ++field) {
        const auto attr = static_cast<TParAttr>(field);
        if (attr == TParAttr::TabTable || attr == TParAttr::ListLevel || attr == TParAttr::InTable)
            continue;
        if (level.ParFormat[field] != NotSet)
            props.Format[field] = level.ParFormat[field];
    }
    // The level's stops join the paragraph's own.
    TTabTable& tabs = WorkingTabs(m_state);
    const TTabTable* own = TabTableOf(props.Format[TParAttr::TabTable]);
    tabs = own != nullptr ? *own : TTabTable();
    if (const TTabTable* levelTabs = TabTableOf(level.ParFormat[TParAttr::TabTable])) {
        for (uint32_t stop : levelTabs->Stops())
            tabs.Add(stop);
    }
    StoreTabTable(props.Format, tabs);
    props.Format[TParAttr::List] = list->Id;
}

void TWordDocReader::ApplyWord6List(TWordParProps& props, const TCheckedBytes& anld)
{
    if (m_doc.ListTable.LastId() >= MaxWord6Lists)
        return;
    const int32_t levelValue = props.Format[TParAttr::ListLevel];
    const int32_t levelIndex =
        levelValue == NotSet ? 0 : std::clamp(levelValue, 0, MaxImportListLevel);
    auto list = std::make_unique<TAutoList>();
    list->SingleLevel = levelIndex == 0 ? 1 : 0;
    TListLevel& level = list->Levels[static_cast<size_t>(levelIndex)];
    level.NumberingType = anld.U8(0);
    level.NumberAlignment = std::min(anld.U8(3) & 3, 2);
    ReadAnldCharFormat(level.CharFormat, anld);
    const int32_t font = anld.U16(6);
    if (IsFontIndex(font))
        level.CharFormat[TCharAttr::Font] = FontOfIndex(font);
    level.StartNumber = std::min<int32_t>(anld.U16(10), MaxImportListStart);

    const size_t textHeld = std::min(anld.Size() - AnldTextStart, AnldTextSize);
    const size_t beforeEnd = std::min<size_t>(anld.U8(1), textHeld);
    const size_t afterEnd = std::clamp<size_t>(anld.U8(2), beforeEnd, textHeld);
    std::u16string before = AnldText(anld, 0, beforeEnd, level.CharFormat[TCharAttr::Font]);
    std::u16string after = AnldText(anld, beforeEnd, afterEnd, level.CharFormat[TCharAttr::Font]);
    if (after == std::u16string(1, u'\0'))
        after = u".";
    DropPlaceholderChars(before);
    DropPlaceholderChars(after);
    level.LevelText = before;
    if (level.NumberingType < FirstBulletType)
        level.LevelText += static_cast<char16_t>(levelIndex);
    level.LevelText += after;

    level.ParFormat[TParAttr::FirstIndent] = props.Format[TParAttr::FirstIndent];
    level.ParFormat[TParAttr::LeftIndent] = props.Format[TParAttr::LeftIndent];
    props.Format[TParAttr::List] = m_doc.ListTable.Add(std::move(list));
}

void TWordDocReader::ApplyHugePapx(TWordParProps& props, uint32_t offset, TWordSprmTarget target)
{
    // A list that names itself, or another that does, would never end.
    if (m_inHugePapx)
        return;
    // The data stream is needed now: a list it does not hold is a damaged file.
    const size_t at = offset;
    const TCheckedBytes list = m_data.Sub(at + 2, m_data.U16(at));
    m_inHugePapx = true;
    TScopeGuard reset([this] { m_inHugePapx = false; });
    ApplyParSprms(props, list, target);
}

// --- Character interpreter ---------------------------------------------------------------

void TWordDocReader::ApplyCharSprms(TWordCharProps& props, const TCheckedBytes& list)
{
    WalkSprms(m_word97, list, [&](TWordSprm sprm, const TCheckedBytes& operand) {
        if (ApplyPlainCharSprm(props, sprm, operand))
            return;
        switch (sprm) {
        case TWordSprm::CRgFtc0:
            props.Format[TCharAttr::Font] = FontOfIndex(operand.U16(0));
            break;
        case TWordSprm::CRgFtc1:
            props.Extras[wcEastAsianFont] = FontOfIndex(operand.U16(0));
            break;
        case TWordSprm::CSymbol:
        case TWordSprm::CSymbol6: {
            const int32_t font = operand.U16(0);
            const int32_t code = sprm == TWordSprm::CSymbol ? operand.U16(2) : operand.U8(2);
            props.Extras[wcSymbol] = font | code << 16;
            if (IsFontIndex(font))
                props.Format[TCharAttr::Font] = FontOfIndex(font);
            props.Extras[wcSpecial] = 1;
            break;
        }
        case TWordSprm::CIstd:
            ApplyCharacterStyle(props, operand.U16(0));
            break;
        default:
            break;
        }
    });
}

void TWordDocReader::ApplyCharacterStyle(TWordCharProps& props, int32_t number)
{
    if (!m_state.ReadingStyles || m_state.ReadingStyles->Count() == 0)
        return;
    const TStyleList& styles = *m_state.ReadingStyles;
    const int32_t index = FindStyleByNumber(styles, number);
    const TStyle& style = styles[index];
    props.Format[TCharAttr::CharStyle] = index;
    // Entries of a table of contents keep the look of the surrounding text.
    if (style.BuiltInType == HyperlinkStyleType() && IsTocFieldOpen())
        return;
    constexpr int charStyle = static_cast<int>(TCharAttr::CharStyle);
    if (m_applyingPieceSprms) {
        TCharFormat chars = m_parStyleChars;
        LayOverWithToggles(chars, style.CharDiffs, m_parStyleChars);
        chars[charStyle] = index;
        props.Format = chars;
        return;
    }
    for (int attr = 0; attr < TCharFormat::Count; ++attr) {
        const int32_t value = style.CharDiffs[attr];
        if (value == NotSet || attr == charStyle)
            continue;
        if (IsToggleAttr(attr))
            StoreToggle(props.Format[attr], value);
        else
            props.Format[attr] = value;
    }
}

// --- Section and picture interpreters ---------------------------------------------------

void TWordDocReader::ApplySectionSprms(TWordSectionProps& props, const TCheckedBytes& list)
{
    WalkSprms(m_word97, list, [&](TWordSprm sprm, const TCheckedBytes& operand) {
        ApplySectionSprm(props, sprm, operand);
    });
}

void TWordDocReader::ApplyPictureSprms(TWordPictureScale& scale, const TCheckedBytes& list)
{
    WalkSprms(m_word97, list, [&](TWordSprm sprm, const TCheckedBytes& operand) {
        if (sprm != TWordSprm::PicScale)
            return;
        scale.Horizontal = PictureScaleOf(operand.U16(0));
        scale.Vertical = PictureScaleOf(operand.U16(2));
    });
}

// --- Shared rules ------------------------------------------------------------------------

void TWordDocReader::LayOverWithToggles(TCharFormat& current, const TCharFormat& over,
                                        const TCharFormat& parStyle)
{
    for (int attr = 0; attr < TCharFormat::Count; ++attr) {
        const int32_t value = over[attr];
        if (value == NotSet)
            continue;
        if (IsToggleAttr(attr) && value == ToggleAsStyle) {
            if (parStyle[attr] != NotSet)
                current[attr] = parStyle[attr];
        } else if (IsToggleAttr(attr) && value == ToggleInverted) {
            current[attr] = (current[attr] & ToggleValueMask) ^ 1;
        } else {
            current[attr] = value;
        }
    }
}

int32_t TWordDocReader::WordIndexColor(int32_t index)
{
    return IndexColor(index);
}
