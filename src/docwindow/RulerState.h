#pragma once

#include "model/Formats.h"
#include "model/Section.h"
#include "model/TabManager.h"
#include "model/TextPosition.h"
#include "platform/Region.h"

#include <array>
#include <cstdint>
#include <string>

class TField;

// A value the ruler has no number for: a mixed attribute, an unused cell-border slot.
inline constexpr int32_t RulerNoValue = INT32_MIN;

// The cell-border zones a row can have: one left of the first cell and one right of each
// of its at most 63 cells. (Stops in one tab table: MaxTabStops of the tab manager.)
inline constexpr int32_t MaxRulerCellBorders = 64;

// One cell-border zone of the caret's row, twips from the left of the text area.
struct TRulerCellBorder
{
    int32_t Start { RulerNoValue };
    int32_t End { RulerNoValue };
    bool operator==(const TRulerCellBorder&) const = default;
};

// Everything a ruler shows, taken from the document in one go, so that a ruler draws
// again only when something it displays differs (TRuler::StatesEqual).
struct TRulerState
{
    // The common format of the selected paragraphs (RulerNoValue where they differ) and
    // the first selected paragraph's, shown where the common one is mixed.
    TParFormat ParFormat;
    TParFormat FirstParFormat;
    // Of the section governing the caret; left and right margins swapped on an even page
    // with mirror margins.
    TPageParams PageParams;
    TTextPosition Caret;
    // The caret's page in view coordinates.
    TPixelRect PageRect;
    int32_t Zoom { 0 };
    int32_t ScrollX { 0 };
    int32_t ScrollY { 0 };
    TPixelRect ViewRect;
    // Display options, compared only.
    uint8_t OptionByte { 0 };
    int32_t DefaultTabInterval { 0 };
    uint8_t PrintPreview { 0 };
    uint8_t OptionBit { 0 };
    // Of the caret paragraph's section; one column while a header or footer is edited.
    TSectionFormat SectionFormat;
    // The text column of the caret's line; -1 when none applies.
    int32_t ColumnIndex { -1 };
    const TField* EditedHeaderFooter { nullptr };
    // The caret stands on end-of-row marks only: no indents, tabs or tab previews.
    uint8_t RowMarksOnly { 0 };
    // The zones around the caret row's cell borders, ended by a RulerNoValue pair; the
    // last slot is always the terminator, so a row of 63 cells still has one.
    std::array<TRulerCellBorder, MaxRulerCellBorders + 1> CellBorders {};
    // Twips from the text area's left to the caret cell's content, and from the content's
    // right to the right of the text width; 0 outside tables.
    int32_t CellLeftOffset { 0 };
    int32_t CellRightOffset { 0 };
};

// What lies under a point of a ruler (TRuler::HitTest).
enum TRulerHitCode : uint8_t
{
    rhNothing = 0,
    rhTabSelector = 1,
    rhLeftMarginArea = 2,
    rhLeftMarginBorder = 3,
    rhTextArea = 4,
    rhRightMarginBorder = 5,
    rhRightMarginArea = 6,
    rhFirstLineIndent = 7,
    rhLeftIndent = 8,        // the triangle: the first line keeps its place
    rhLeftAndFirstIndent = 9, // the box under it: both move
    rhRightIndent = 10,
    rhTabStop = 11,
    rhOverTextArea = 12,
    rhTopMarginArea = 13,
    rhTopMarginBorder = 14,
    rhBottomMarginArea = 15,
    rhBottomMarginBorder = 16,
    rhColumnGap = 17,
    rhColumnRightEdge = 18,
    rhColumnGapGrip = 19,
    rhNextColumnLeftEdge = 20,
    rhCellBorder = 21,
};

struct TRulerHit
{
    TRulerHitCode Code { rhNothing };
    // Pixels from the marker's reference point to the point, along the ruler.
    int32_t GrabOffset { 0 };
    // The column left of a column gap.
    int32_t Column { 0 };
    // The tab stop's index in its table; RulerNoValue when none.
    int32_t Tab { RulerNoValue };
};

enum TRulerMode : uint8_t
{
    rmNone = 0,
    rmMargin = 1,
    rmIndent = 2,
    rmTabStop = 3,
    rmColumnEdge = 4,
    rmColumnGap = 5,
};

enum TRulerMarginKind : uint8_t
{
    rkLeftMargin = 0,
    rkRightMargin = 1,
    rkTopMargin = 2,
    rkBottomMargin = 3,
};

enum TRulerIndentKind : uint8_t
{
    ikFirstLine = 0,
    ikLeft = 1,
    ikLeftAndFirst = 2,
    ikRight = 3,
};

// A ruler's drag: Mode is not rmNone exactly while a marker is dragged.
struct TRulerModeInfo
{
    TRulerMode Mode { rmNone };
    int32_t GrabOffset { 0 };
    // Pixels of the margin as shown when the drag began.
    int32_t MarginPixelOffset { 0 };
    bool GuideShown { false };
    int32_t GuideX { 0 };
    // The two thin guide lines of a gap drag; RulerNoValue when none.
    int32_t Secondary1 { RulerNoValue };
    int32_t Secondary2 { RulerNoValue };
    std::u16string LastHintText;
    // The hint window is the host's; this says whether it is shown.
    bool HintShown { false };
    TRulerMarginKind MarginKind { rkLeftMargin };
    int32_t MarginStart { 0 };
    int32_t MarginCurrent { 0 };
    TRulerIndentKind IndentKind { ikFirstLine };
    TParFormat IndentStart;
    TParFormat IndentDragged;
    int32_t TabIndex { 0 };
    int32_t TabStart { 0 };
    int32_t TabCurrent { 0 };
    bool TabRemoved { false };
    // 0 the right edge of column ColumnIndex, 1 the left edge of the next column.
    uint8_t ColumnEdgeSide { 0 };
    int32_t ColumnIndex { 0 };
    int32_t ColumnWidth { 0 };
    int32_t ColumnSpacing { 0 };
    int32_t NextColumnWidth { 0 };
    int32_t NewSpacing { 0 };
    int32_t NewWidth { 0 };
    int32_t NewNextWidth { 0 };
};

// The alignments the tab selector in the ruler's corner cycles through.
enum TTabSelectorAlignment : uint8_t
{
    tsLeft = 0,
    tsCentre = 1,
    tsRight = 2,
    tsDecimal = 3,
    tsBar = 4,
};
