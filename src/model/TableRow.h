#pragma once

#include "model/Formats.h"

#include <algorithm>
#include <array>
#include <cstdint>

// The row records of tables. A row-end paragraph's tag names its row; the table
// operations and the readers fill the records, layout reads them and keeps its own
// results in them. Records are fixed-size and copied whole.

inline constexpr int32_t MaxTableCells = 63;

// Border styles that mean something to the precedence of borders.
inline constexpr int32_t BorderStyleNone = 0;
inline constexpr int32_t BorderStyleSingle = 1;
inline constexpr int32_t BorderStyleAbsent = 255; // "no border" chosen explicitly

// One side of a cell's border.
struct TBorder
{
    int32_t Width { 0 };      // twips: thickness and precedence
    int32_t Style { NotSet }; // 1 single, 0 or 255 none, NotSet unset
    int32_t Color { ColorAuto };
    int32_t JointWidth { 0 };       // twips, used where borders meet
    int32_t ExtraWidth { 0 };       // twips
    int32_t ExtraWidthPixels { 0 }; // the same in device pixels, written by painting
};

struct TCellBorders
{
    TBorder Left;
    TBorder Top;
    TBorder Right;
    TBorder Bottom;
};

enum TPaddingSide : int
{
    pdLeft = 0,
    pdTop = 1,
    pdRight = 2,
    pdBottom = 3,
};

enum TCellVertAlign : uint8_t
{
    cvaTop = 0,
    cvaCentre = 1,
    cvaBottom = 2,
};

struct TTableCell
{
    // Covered by the merged cell above it: a continuation that starts nothing itself.
    bool IsMergeContinuation() const { return MergeContinuation && !MergeStart; }

    int32_t Right { NotSet }; // twips; unset until the row is fitted
    uint8_t VertAlign { cvaTop };
    uint8_t MergeStart { 0 };        // first of vertically merged cells
    uint8_t MergeContinuation { 0 }; // covered by the cell above
    // NotSet: the row's padding on that side.
    std::array<int32_t, 4> Padding { NotSet, NotSet, NotSet, NotSet };
    TCellBorders Borders;
    int32_t Shading { ColorAuto }; // background; automatic for none
    // The file gave the cell's width as a share of the table's rather than in twips; kept
    // so that saving in such a format says so again.
    uint8_t RelativeWidth { 0 };

    // Written by layout: the border widths that won at each side and the separators
    // to the rows above and below.
    int32_t LeftBorderWidth { 0 };
    int32_t RightBorderWidth { 0 };
    int32_t TopBorderWidth { 0 };
    int32_t BottomBorderWidth { 0 };
    int32_t SeparatorAbove { 0 };
    int32_t SeparatorBelow { 0 };
};

enum TTableAlignment : uint8_t
{
    taTableLeft = 0,
    taTableCentre = 1,
    taTableRight = 2,
};

struct TTableRow
{
    // The cells a record really holds: a count read from a document may say anything.
    int32_t CellsInUse() const { return std::clamp(CellCount, 0, MaxTableCells); }

    int32_t Left { 0 }; // twips
    int32_t CellCount { 0 };
    uint8_t Alignment { taTableLeft };
    int32_t Height { 0 };              // twips: > 0 at least, < 0 exactly, 0 automatic
    std::array<int32_t, 4> Padding {}; // default of the cells, by TPaddingSide
    uint8_t KeepTogether { 0 };
    uint8_t HeaderRow { 0 };
    int32_t RelativeWidth { 0 }; // fiftieths of a percent, 5000 = 100 %; 0 none
    int32_t Width { 0 };         // twips the cells were spread over
    int32_t TargetWidth { 0 };   // twips the relative width last resolved to
    uint8_t State { 0 };
    std::array<TTableCell, MaxTableCells> Cells {};

    // Written and kept by layout.
    TTableRow* PreviousRow { nullptr };
    TTableRow* NextRow { nullptr };
    int32_t FittedWidth { 0 }; // the available width of the last fitting: a change refits
    uint8_t Changed { 0 };     // set by the table operations when the row needs refitting
    int32_t RowNumber { 0 };   // within the table part being laid out
    int32_t FirstParagraph { 0 };
    int32_t LastParagraph { 0 };

    // The record's id in its document's table of rows (the value of the row-end tag).
    int32_t Id { 0 };
};

// The row's stored contents are what a document keeps of it: what layout and painting
// write (fitted and resolved widths, won border widths, links, row numbers) and the
// record's id are not part of them. visit(fieldOfA, fieldOfB) is called for every field
// of the contents, the same field of both rows at once, always in the same order, so
// that a field's position in the walk names it.
template <typename TRowA, typename TRowB, typename TVisit>
void ForEachRowContentField(TRowA& a, TRowB& b, TVisit&& visit)
{
    visit(a.Left, b.Left);
    visit(a.CellCount, b.CellCount);
    visit(a.Alignment, b.Alignment);
    visit(a.Height, b.Height);
    for (size_t side = 0; side < a.Padding.size(); ++side)
        visit(a.Padding[side], b.Padding[side]);
    visit(a.KeepTogether, b.KeepTogether);
    visit(a.HeaderRow, b.HeaderRow);
    visit(a.RelativeWidth, b.RelativeWidth);
    const auto border = [&](auto& x, auto& y) {
        visit(x.Width, y.Width);
        visit(x.Style, y.Style);
        visit(x.Color, y.Color);
        visit(x.JointWidth, y.JointWidth);
        visit(x.ExtraWidth, y.ExtraWidth);
    };
    for (size_t i = 0; i < a.Cells.size(); ++i) {
        auto& x = a.Cells[i];
        auto& y = b.Cells[i];
        visit(x.Right, y.Right);
        visit(x.VertAlign, y.VertAlign);
        visit(x.MergeStart, y.MergeStart);
        visit(x.MergeContinuation, y.MergeContinuation);
        for (size_t side = 0; side < x.Padding.size(); ++side)
            visit(x.Padding[side], y.Padding[side]);
        border(x.Borders.Left, y.Borders.Left);
        border(x.Borders.Top, y.Borders.Top);
        border(x.Borders.Right, y.Borders.Right);
        border(x.Borders.Bottom, y.Borders.Bottom);
        visit(x.Shading, y.Shading);
        visit(x.RelativeWidth, y.RelativeWidth);
    }
}

// The cell of the row whose right boundary lies within 3 twips of right (a boundary the
// rows share); -1 when none does.
inline int32_t CellAtBoundary(const TTableRow& row, int32_t right)
{
    for (int32_t c = 0; c < row.CellsInUse(); ++c) {
        const int64_t distance = int64_t { row.Cells[static_cast<size_t>(c)].Right } - right;
        if (distance > -4 && distance < 4)
            return c;
    }
    return -1;
}

// Whether two rows hold the same stored contents.
inline bool SameRowContents(const TTableRow& a, const TTableRow& b)
{
    bool same = true;
    ForEachRowContentField(a, b, [&](const auto& x, const auto& y) { same = same && x == y; });
    return same;
}

// Gives target the stored contents of source; what layout keeps in target stays.
inline void CopyRowContents(TTableRow& target, const TTableRow& source)
{
    ForEachRowContentField(target, source, [](auto& x, const auto& y) { x = y; });
}
