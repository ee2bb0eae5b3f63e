#pragma once

#include "dialogs/FontFormatCore.h"
#include "dialogs/TableCellSet.h"
#include "model/TableRow.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TDoc;
struct TTableInfo;

// The rules of the Table Properties dialog over copies of a table's rows: which rows,
// columns and cells the selection takes, what the pages show of them and how each
// control changes them. The document's rows change only when the caller applies the
// copies.

inline constexpr int32_t MaxTableLength = 31680; // 22 inches
inline constexpr int32_t MinTableLength = 180;   // an eighth of an inch
// Widths in percent are edited in tenths of a percent.
inline constexpr int32_t MinTablePercent = 50;
inline constexpr int32_t MaxTablePercent = 2000;
inline constexpr int32_t MinCellPercent = 10;
inline constexpr int32_t MaxCellPercent = 1000;

// The items of the width-kind lists.
enum TWidthKindItem : int32_t
{
    wkiPercent = 0,
    wkiUnits = 1,
};
// The name of the user's measurement unit in the width-kind lists ("Centimeters"...).
const char* MeasurementUnitName(uint8_t unit);

// One column: the boundaries of cells that line up over the rows.
struct TColumnSpan
{
    int32_t Left { 0 };
    int32_t Right { 0 };
};

// What the document's selection takes of the table being edited.
struct TTableSelection
{
    // The rows the selection touches, or the caret's row; ascending, each once.
    std::vector<int32_t> Rows;
    // The selected cells (the selection split at row ends, one entry per cell it
    // touches), or the caret's cell.
    TCellSet Cells;
    bool HasSelection { false };
    // The selection takes the whole table.
    bool WholeTable { false };
    // The selection holds nothing but row-end marks.
    bool RowEndsOnly { false };
    // No selection, and the caret stands in a row-end paragraph.
    bool CaretInRowEnd { false };
};
TTableSelection ReadTableSelection(TDoc& doc, const TTableInfo& table);

// "Row 3", "Rows 2-4", "2 rows" over 0-based indexes (one, a run, anything else).
std::string PartsLabel(const std::vector<int32_t>& indexes, const char* one, const char* run,
                       const char* many);

// A width edit with its kind list: lengths in twips, or tenths of a percent.
struct TWidthView
{
    enum TKind : uint8_t
    {
        Units,
        Percent,
        Mixed, // the edit is empty and disabled, the list without a choice
    };
    TKind Kind { Units };
    bool Empty { false }; // the widths differ
    int32_t Value { 0 };
};

struct TTableView
{
    bool Percent { false };
    int32_t Width { 0 }; // twips, or tenths of a percent of the text area
    uint8_t Alignment { taTableLeft };
    int32_t Left { 0 };
    std::array<int32_t, 4> DefaultMargins {};
};

struct TRowView
{
    std::string Label;
    bool Navigable { false }; // more than one row
    TCheckState Height { TCheckState::Unchecked };
    bool HeightMayBeGrey { false }; // the stored heights differ
    bool Exactly { false };
    int32_t HeightTwips { 0 }; // shown while the height box is checked
    TCheckState MayBreak { TCheckState::Checked };
    bool MayBreakMayBeGrey { false };
    TCheckState Header { TCheckState::Unchecked };
    bool HeaderMayBeGrey { false };
    // Header rows run from the table's top: only a run that continues them can join.
    bool HeaderEnabled { false };
};

struct TCellView
{
    int32_t VertAlign { cvaTop }; // -1 when the cells differ
    TCheckState SameAsTable { TCheckState::Checked };
    // Shown while the margins are the cells' own: a side left to the table shows the
    // table's default.
    std::array<int32_t, 4> Margins {};
};

// Which width edit holds a typed value that has not been applied yet.
enum class TWidthEdit : uint8_t
{
    None,
    Table,
    Column,
    Cell,
};

// What the dialog reads of a row as the document holds it: the values that grey boxes
// give back, and the first row's margins that cells take as their own.
struct TStoredRow
{
    int32_t Height { 0 };
    uint8_t KeepTogether { 0 };
    uint8_t HeaderRow { 0 };
    std::array<int32_t, 4> Padding {};
};
TStoredRow StoredRowOf(const TTableRow& row);

class TTablePropsModel
{
public:
    // copies: the rows being edited; stored: the rows as the document holds them (the
    // same count, in table order); textAreaWidth: the width percentages of the table
    // refer to.
    TTablePropsModel(std::vector<TTableRow> copies, std::vector<TStoredRow> stored,
                     int32_t textAreaWidth);

    std::vector<TTableRow>& Rows() { return m_rows; }
    const std::vector<TTableRow>& Rows() const { return m_rows; }
    int32_t RowCount() const { return static_cast<int32_t>(m_rows.size()); }
    const TStoredRow& StoredRow(int32_t row) const { return m_stored[static_cast<size_t>(row)]; }

    // Refreshed by the dialog whenever the document's selection may have moved.
    TTableSelection Selection;

    // --- Queries over the copies ------------------------------------------------------
    // Never below 1 twip, so that percentages of it can be computed.
    int32_t TextAreaWidth() const { return m_textAreaWidth; }
    // The smallest left edge of the rows.
    int32_t TableLeft() const;
    // The widest extent of a row from the table's left; never below 1 twip.
    int32_t TableWidth() const;
    // Distinct cell extents over all rows, by left then right boundary; boundaries less
    // than 4 twips apart count as one.
    std::vector<TColumnSpan> ColumnSpans() const;
    // The spans of the selected cells (span 0 when none matches).
    std::vector<int32_t> SelectedColumns() const;
    // The cells of all rows lying in one of the spans.
    TCellSet ColumnCells(const std::vector<int32_t>& spans) const;
    // The selected cells, or all cells with wholeTable (or a selection of row ends only);
    // includeMerged adds the cells that merged cells cover below them, otherwise those
    // are left out.
    TCellSet SelectedCells(bool includeMerged, bool wholeTable) const;
    // The rows the Row page edits: the selection's, or the first row.
    std::vector<int32_t> SelectedRows() const;

    // --- What the pages show ----------------------------------------------------------
    TTableView TableView() const;
    TRowView RowView() const;
    std::string ColumnLabel() const;
    TWidthView ColumnWidthView() const;
    TWidthView CellWidthView() const;
    TCellView CellView() const;

    // --- Changes --------------------------------------------------------------------
    // A typed width waits until another control changes (or OK, "Default...", a border
    // click), so that typing does not reflow the table at every key; nullopt for text
    // that is no valid number. Each change below first applies the waiting width.
    void TypeWidth(TWidthEdit edit, std::optional<int32_t> value, bool percent);
    TWidthEdit PendingWidth() const { return m_pending; }
    // Applies the waiting width, if any; the edit it came from, or None.
    TWidthEdit ApplyPendingWidth();

    void ChooseTableWidthKind(bool percent);
    // twips, or tenths of a percent of the text area.
    void SetTableWidth(int32_t value, bool percent);
    void SetAlignment(uint8_t alignment);
    void SetLeftIndent(int32_t twips);
    void SetDefaultMargin(TPaddingSide side, int32_t twips);

    // Grey gives each row back its stored height; checked and unchecked make it automatic.
    void SetRowHeightState(TCheckState state);
    void SetRowHeightKind(bool exactly);
    void SetRowHeight(int32_t twips, bool exactly);
    // Checked: the rows may break across pages; grey: as stored.
    void SetMayBreak(TCheckState state);
    void SetHeaderRow(TCheckState state);

    // twips, or tenths of a percent of the table width.
    void SetColumnWidth(int32_t value, bool percent);
    void SetCellWidth(int32_t value, bool percent);
    void ChooseColumnWidthKind(bool percent);
    void ChooseCellWidthKind(bool percent);
    void SetCellVertAlign(uint8_t alignment);
    // Checked: the cells use the table's margins; unchecked: the cells take the first
    // row's stored defaults as their own.
    void SetSameAsTable(bool checked);
    void SetCellMargin(TPaddingSide side, int32_t twips);

    // The row or column the Previous and Next buttons go to, wrapping around.
    int32_t NavigationRow(bool forward) const;
    int32_t NavigationColumn(bool forward) const;

private:
    void ApplyWidth(TWidthEdit edit, int32_t value, bool percent);
    // A flag of the selected rows from a check box: its value when checked, the other one
    // unchecked, the stored one grey.
    void SetRowFlag(uint8_t TTableRow::*flag, uint8_t TStoredRow::*stored, TCheckState state,
                    uint8_t checkedValue);
    // The cells that the Cell page changes.
    TCellSet ChangedCells() const { return SelectedCells(true, false); }
    TTableCell& Cell(const TCellRef& ref)
    {
        return m_rows[static_cast<size_t>(ref.Row)].Cells[static_cast<size_t>(ref.Cell)];
    }
    const TTableCell& Cell(const TCellRef& ref) const
    {
        return m_rows[static_cast<size_t>(ref.Row)].Cells[static_cast<size_t>(ref.Cell)];
    }
    TWidthView WidthView(const TCellSet& cells) const;

    std::vector<TTableRow> m_rows;
    std::vector<TStoredRow> m_stored;
    int32_t m_textAreaWidth { 1 };
    TWidthEdit m_pending { TWidthEdit::None };
    std::optional<int32_t> m_pendingValue;
    bool m_pendingPercent { false };
};

// Width changes of cells: consecutive cells of the set in one row form a group. In twips
// each cell of a group takes the width and the row grows or shrinks; in tenths of a
// percent of the table width the group takes its share, the other cells of the row give
// or take the difference (those to the right first, none below 180 twips) and the row
// keeps its width.
void SetCellWidths(std::vector<TTableRow>& rows, const TCellSet& cells, int32_t twips);
void SetCellPercentWidths(std::vector<TTableRow>& rows, const TCellSet& cells, int32_t tenths,
                          int32_t tableWidth);

// --- Moves of the document's selection by the navigation buttons ---------------------
// Selects a row of the table, the caret at its start.
void SelectTableRow(TDoc& doc, const TTableInfo& table, int32_t row);
// Selects cells of the table (a column), the caret at the first one's start.
void SelectTableCells(TDoc& doc, const TTableInfo& table, const TCellSet& cells);

// The width the table's percentages refer to: what layout last fitted the table to, or
// the page's text width when it has not; never below 1 twip.
int32_t TableTextAreaWidth(TDoc& doc, const TTableRow& firstRow, int32_t firstParagraph);
