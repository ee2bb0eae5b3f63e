/*
 * Holds the logic behind the table properties dialog. TTablePropsModel keeps editable copies of a
 * table's rows beside the stored values of a few row fields, derives the table, row, column and
 * cell views from the copies, and applies each change to them. Cells are named by row and cell
 * index. Columns are the distinct left and right edge pairs found over all rows, so a column
 * number indexes that list. Every setter first applies any width left pending by TypeWidth, so
 * width edits land before the change that follows them. The free functions read the document's
 * selection into these indexes, resize cells within a row, write a row or cell selection back to
 * the document, and find the width that percentages are taken of.
 */
#include "dialogs/TablePropsCore.h"

#include "editing/TableQueries.h"
#include "foundation/MulDiv.h"
#include "foundation/Units.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/MainFormServices.h"
#include "model/Section.h"
#include "model/TableCache.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Boundaries that line up over rows may be a few twips apart.
bool SameBoundary(int32_t a, int32_t b)
{
    return SignificantDifference(a, b) == 0;
}

int32_t LeftOf(const TTableRow& row, int32_t cell)
{
    return CellLeftEdge(row, cell);
}

int32_t WidthOf(const TTableRow& row, int32_t cell)
{
    // The left edge comes from CellLeftEdge. The difference is taken in 64 bits and clamped, so
    // extreme edges cannot overflow.
    return ClampToInt32(int64_t { row.Cells[static_cast<size_t>(cell)].Right } - LeftOf(row, cell));
}

// Moves the right edges of cell first and of every later cell of the row.
void ShiftEdgesFrom(TTableRow& row, int32_t first, int32_t delta)
{
    // Every later right edge moves by the same delta, so only cell first changes width while the
    // later cells keep theirs. row.Left does not move.
    for (int32_t c = first; c < row.CellsInUse(); ++c) {
        int32_t& right = row.Cells[static_cast<size_t>(c)].Right;
        right = ClampToInt32(int64_t { right } + delta);
    }
}

// An edge scaled about the origin by numerator / denominator, to the nearest twip.
int32_t ScaleAbout(int32_t edge, int32_t origin, int64_t numerator, int64_t denominator)
{
    // Rounds half away from zero. For example, edge 1500 about origin 500 by 3/2 gives offset
    // 1000, product 3000, (3000 + 1) / 2 = 1500, so the result is 2000. A product of -3 over 2
    // gives -2 rather than -1.
    const int64_t offset = int64_t { edge } - origin;
    const int64_t product = offset * numerator;
    const int64_t half = denominator / 2;
    const int64_t scaled =
        product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    return ClampToInt32(origin + scaled);
}

void ScaleTable(std::vector<TTableRow>& rows, int32_t origin, int64_t numerator,
                int64_t denominator)
{
    // A zero or negative denominator leaves the rows as they are, so there is no division by it.
    if (denominator <= 0)
        return;
    // Both row.Left and every right edge are scaled about the same origin, so each cell's width
    // scales by the same factor.
    for (TTableRow& row : rows) {
        row.Left = ScaleAbout(row.Left, origin, numerator, denominator);
        for (int32_t c = 0; c < row.CellsInUse(); ++c) {
            int32_t& right = row.Cells[static_cast<size_t>(c)].Right;
            right = ScaleAbout(right, origin, numerator, denominator);
        }
    }
}

// The common value of a field over items, or nullopt when they differ (or there are none).
template <typename TItems, typename TField>
std::optional<int32_t> Common(const TItems& items, TField field)
{
    std::optional<int32_t> common;
    for (const auto& item : items) {
        const int32_t value = field(item);
        if (common && *common != value)
            return std::nullopt;
        common = value;
    }
    return common;
}

TCheckState StateOf(std::optional<int32_t> common, int32_t onValue)
{
    // When the items differ, or there are none, the box shows grey. Otherwise it is checked only
    // when the common value equals onValue.
    if (!common)
        return TCheckState::Grayed;
    return *common == onValue ? TCheckState::Checked : TCheckState::Unchecked;
}

// The runs of consecutive cells of a (normalised) set that share a row.
std::vector<TCellSet> GroupsByRow(const TCellSet& cells)
{
    std::vector<TCellSet> groups;
    for (const TCellRef& cell : cells) {
        // A group is created together with the cell that follows, so groups.back().front() always
        // exists. Cells of one row that are not adjacent in the set would form two groups.
        if (groups.empty() || groups.back().front().Row != cell.Row)
            groups.emplace_back();
        groups.back().push_back(cell);
    }
    return groups;
}

bool InGroup(const TCellSet& group, int32_t cell)
{
    return std::any_of(group.begin(), group.end(),
                       [cell](const TCellRef& r) { return r.Cell == cell; });
}

// Takes delta twips back from the cells of the row outside the group, those right of
// cell first (in order), then those left of it (nearest first): a cell gives at most
// what it has above the minimum width, and a cell that has to take the first one met
// takes all.
void BalanceRow(TTableRow& row, const TCellSet& group, int32_t cell, int32_t delta)
{
    // The other cells are visited right of cell first, then to its left, nearest first. With 5
    // cells and cell 2, the order is 3, 4, 1, 0.
    std::vector<int32_t> order;
    for (int32_t c = cell + 1; c < row.CellsInUse(); ++c)
        order.push_back(c);
    for (int32_t c = cell - 1; c >= 0; --c)
        order.push_back(c);
    for (int32_t other : order) {
        if (delta == 0)
            return;
        if (InGroup(group, other))
            continue;
        // A negative delta means cell shrank and the row's later edges moved left. Shifting from
        // the first outside cell by -delta widens that cell by the freed width and puts the row's
        // last edge back where it was.
        if (delta < 0) {
            ShiftEdgesFrom(row, other, -delta);
            return;
        }
        // A positive delta is paid out cell by cell. With delta 300, where the cells hold 100 and
        // then 500 above the minimum, the first gives 100 and the second gives 200. Whatever
        // remains once every outside cell is at the minimum stays, and the row ends wider.
        const int32_t given = std::clamp(WidthOf(row, other) - MinTableLength, 0, delta);
        ShiftEdgesFrom(row, other, -given);
        delta -= given;
    }
}

bool ValidRow(const std::vector<TTableRow>& rows, int32_t row)
{
    return row >= 0 && row < static_cast<int32_t>(rows.size());
}

} // namespace

const char* MeasurementUnitName(uint8_t unit)
{
    // Any unit value not listed here falls through to "Millimeters".
    switch (unit) {
    case muCentimetres:
        return "Centimeters";
    case muInches:
        return "Inches";
    case muPoints:
        return "Points";
    case muPicas:
        return "Picas";
    default:
        return "Millimeters";
    }
}

std::string PartsLabel(const std::vector<int32_t>& indexes, const char* one, const char* run,
                       const char* many)
{
    // Only the first "%d" is replaced on each call, so the run pattern is filled twice, in order:
    // first index, then last index.
    const auto fill = [](std::string text, int32_t value) {
        const size_t at = text.find("%d");
        if (at != std::string::npos)
            text.replace(at, 2, std::to_string(value));
        return text;
    };
    // Indexes are zero-based and shown one-based. With the row patterns, {2} gives "Row 3", {1, 2,
    // 3} gives "Rows 2-4", {0, 2} gives "2 rows", and no indexes give an empty label. The
    // contiguity test assumes the indexes are ascending.
    if (indexes.empty())
        return {};
    if (indexes.size() == 1)
        return fill(one, indexes.front() + 1);
    bool contiguous = true;
    for (size_t i = 1; i < indexes.size(); ++i)
        contiguous = contiguous && indexes[i] == indexes[i - 1] + 1;
    if (contiguous)
        return fill(fill(run, indexes.front() + 1), indexes.back() + 1);
    return fill(many, static_cast<int32_t>(indexes.size()));
}

TTableSelection ReadTableSelection(TDoc& doc, const TTableInfo& table)
{
    TTableSelection selection;
    selection.HasSelection = doc.HasSelection();
    selection.WholeTable = doc.GetTableSelectionKind() == tsWholeTable;
    for (const int32_t row : SelectedTableRows(doc)) {
        // Rows at or beyond the table's row count are dropped.
        if (row < static_cast<int32_t>(table.Rows.size()))
            selection.Rows.push_back(row);
    }
    for (const int32_t first : doc.GetSelectedCells()) {
        const int32_t row = table.RowOf(first);
        if (row < 0)
            continue;
        const std::vector<int32_t>& starts = table.Rows[static_cast<size_t>(row)].CellStarts;
        // Each selected value is looked for among its row's CellStarts, which the binary search
        // needs in ascending order. A value that is not exactly a cell start is skipped.
        const auto cell = std::lower_bound(starts.begin(), starts.end(), first);
        if (cell != starts.end() && *cell == first)
            selection.Cells.push_back({ row, static_cast<int32_t>(cell - starts.begin()) });
    }
    // NormaliseCellSet puts the set in the form GroupsByRow expects.
    NormaliseCellSet(selection.Cells);
    // A selection that holds no whole cell is treated as one of row ends. SelectedCells then takes
    // every cell of the table.
    selection.RowEndsOnly = selection.HasSelection && selection.Cells.empty();
    // This is recorded only when nothing is selected, from the caret's own paragraph.
    selection.CaretInRowEnd = !selection.HasSelection && doc.IsRowMarkPar(doc.Caret.Paragraph);
    return selection;
}

// --- The model ---------------------------------------------------------------------------

TStoredRow StoredRowOf(const TTableRow& row)
{
    // Only the row fields that the row tab can put back when a box returns to grey are kept.
    return { .Height = row.Height,
             .KeepTogether = row.KeepTogether,
             .HeaderRow = row.HeaderRow,
             .Padding = row.Padding };
}

// textAreaWidth is kept at least 1 because percentages divide by it. The resize drops extra stored
// rows and default-constructs missing ones.
TTablePropsModel::TTablePropsModel(std::vector<TTableRow> copies, std::vector<TStoredRow> stored,
                                   int32_t textAreaWidth)
    : m_rows(std::move(copies)), m_stored(std::move(stored)),
      m_textAreaWidth(std::max(1, textAreaWidth))
{
    // The stored rows stand beside the copies one for one.
    m_stored.resize(m_rows.size());
}

int32_t TTablePropsModel::TableLeft() const
{
    // An empty table has left 0. Otherwise the left is the smallest row.Left of all rows.
    if (m_rows.empty())
        return 0;
    int32_t left = INT32_MAX;
    for (const TTableRow& row : m_rows)
        left = std::min(left, row.Left);
    return left;
}

int32_t TTablePropsModel::TableWidth() const
{
    const int32_t left = TableLeft();
    int64_t width = 0;
    // The width runs from TableLeft to the farthest last-cell right edge of any row. Rows without
    // cells do not count.
    for (const TTableRow& row : m_rows) {
        if (row.CellsInUse() > 0)
            width = std::max(
                width,
                int64_t { row.Cells[static_cast<size_t>(row.CellsInUse() - 1)].Right } - left);
    }
    // A table without width still divides its percentages by something.
    return std::max(1, ClampToInt32(width));
}

std::vector<TColumnSpan> TTablePropsModel::ColumnSpans() const
{
    std::vector<TColumnSpan> spans;
    for (const TTableRow& row : m_rows) {
        for (int32_t c = 0; c < row.CellsInUse(); ++c) {
            const int32_t right = row.Cells[static_cast<size_t>(c)].Right;
            // Cells whose right edge is NotSet give no column.
            if (right != NotSet)
                spans.push_back({ LeftOf(row, c), right });
        }
    }
    std::sort(spans.begin(), spans.end(), [](const TColumnSpan& a, const TColumnSpan& b) {
        return a.Left != b.Left ? a.Left < b.Left : a.Right < b.Right;
    });
    // After the sort, equal spans sit side by side, so searching the kept spans from the back
    // meets a match soonest. Spans NearlyEqual on both edges count as one column.
    std::vector<TColumnSpan> distinct;
    for (const TColumnSpan& span : spans) {
        const bool known =
            std::any_of(distinct.rbegin(), distinct.rend(), [&](const TColumnSpan& d) {
                return NearlyEqual(d.Left, span.Left) && NearlyEqual(d.Right, span.Right);
            });
        if (!known)
            distinct.push_back(span);
    }
    return distinct;
}

std::vector<int32_t> TTablePropsModel::SelectedColumns() const
{
    const std::vector<TColumnSpan> spans = ColumnSpans();
    std::vector<int32_t> selected;
    for (const TCellRef& ref : Selection.Cells) {
        if (!ValidRow(m_rows, ref.Row) ||
            ref.Cell >= m_rows[static_cast<size_t>(ref.Row)].CellsInUse())
            continue;
        const TTableRow& row = m_rows[static_cast<size_t>(ref.Row)];
        const int32_t left = LeftOf(row, ref.Cell);
        const int32_t right = row.Cells[static_cast<size_t>(ref.Cell)].Right;
        // A cell marks every span whose edges match it by SameBoundary, so one wide cell can
        // select several columns.
        for (size_t s = 0; s < spans.size(); ++s) {
            if (SameBoundary(spans[s].Left, left) && SameBoundary(spans[s].Right, right))
                selected.push_back(static_cast<int32_t>(s));
        }
    }
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    // With no match, column 0 stands in, so labels and navigation always have at least one column.
    if (selected.empty())
        selected.push_back(0);
    return selected;
}

TCellSet TTablePropsModel::ColumnCells(const std::vector<int32_t>& spanIndexes) const
{
    const std::vector<TColumnSpan> spans = ColumnSpans();
    TCellSet cells;
    for (int32_t r = 0; r < RowCount(); ++r) {
        const TTableRow& row = m_rows[static_cast<size_t>(r)];
        for (int32_t c = 0; c < row.CellsInUse(); ++c) {
            const int32_t left = LeftOf(row, c);
            const int32_t right = row.Cells[static_cast<size_t>(c)].Right;
            const bool inSpan = std::any_of(spanIndexes.begin(), spanIndexes.end(), [&](int32_t s) {
                // Span indexes out of range match nothing.
                return s >= 0 && s < static_cast<int32_t>(spans.size()) &&
                       SameBoundary(spans[static_cast<size_t>(s)].Left, left) &&
                       SameBoundary(spans[static_cast<size_t>(s)].Right, right);
            });
            if (inSpan)
                cells.push_back({ r, c });
        }
    }
    return cells;
}

TCellSet TTablePropsModel::SelectedCells(bool includeMerged, bool wholeTable) const
{
    TCellSet cells;
    // A whole-table selection, or one of row ends only, takes every cell in use. Otherwise only
    // selected cells that exist in the copies are kept.
    if (wholeTable || Selection.RowEndsOnly) {
        for (int32_t r = 0; r < RowCount(); ++r) {
            for (int32_t c = 0; c < m_rows[static_cast<size_t>(r)].CellsInUse(); ++c)
                cells.push_back({ r, c });
        }
    } else {
        for (const TCellRef& ref : Selection.Cells) {
            if (ValidRow(m_rows, ref.Row) && ref.Cell >= 0 &&
                ref.Cell < m_rows[static_cast<size_t>(ref.Row)].CellsInUse())
                cells.push_back(ref);
        }
    }
    if (!includeMerged) {
        // Without merged cells, the continuation cells are removed, leaving the cells that carry
        // the content.
        std::erase_if(cells,
                      [this](const TCellRef& ref) { return Cell(ref).IsMergeContinuation(); });
        return cells;
    }
    // Only the cells present before this loop are walked; the count is fixed first. Cells appended
    // below are therefore never extended themselves.
    const size_t selected = cells.size();
    for (size_t i = 0; i < selected; ++i) {
        const TCellRef ref = cells[i];
        if (!Cell(ref).MergeStart)
            continue;
        const int32_t right = Cell(ref).Right;
        // For a merge start, the cell at the same right boundary in each lower row is added while
        // it continues the merge. The first row without such a cell ends the walk.
        for (int32_t below = ref.Row + 1; below < RowCount(); ++below) {
            const int32_t c = CellAtBoundary(m_rows[static_cast<size_t>(below)], right);
            if (c < 0 || !Cell({ below, c }).IsMergeContinuation())
                break;
            cells.push_back({ below, c });
        }
    }
    NormaliseCellSet(cells);
    return cells;
}

std::vector<int32_t> TTablePropsModel::SelectedRows() const
{
    std::vector<int32_t> rows;
    for (const int32_t row : Selection.Rows) {
        if (ValidRow(m_rows, row))
            rows.push_back(row);
    }
    // With no valid selected row, row 0 stands in, so views and setters act on the first row. An
    // empty table gives no rows.
    if (rows.empty() && !m_rows.empty())
        rows.push_back(0);
    return rows;
}

// --- Views ------------------------------------------------------------------------------

TTableView TTablePropsModel::TableView() const
{
    TTableView view;
    if (m_rows.empty())
        return view;
    const TTableRow& first = m_rows.front();
    // The first row decides whether the table is sized in percent. Percent widths are tenths of a
    // percent of the text area: a width of 4500 over a text area of 9000 shows 500, that is 50.0%.
    view.Percent = first.RelativeWidth != 0;
    view.Width = view.Percent ? MulDiv(TableWidth(), 1000, m_textAreaWidth) : TableWidth();
    view.Alignment = first.Alignment;
    view.Left = TableLeft();
    view.DefaultMargins = first.Padding;
    return view;
}

TRowView TTablePropsModel::RowView() const
{
    TRowView view;
    const std::vector<int32_t> rows = SelectedRows();
    view.Label = PartsLabel(rows, "Row %d", "Rows %d-%d", "%d rows");
    view.Navigable = RowCount() > 1;
    // These wrap a field reader into a function of the row index, reading the copies or the stored
    // rows, so Common can run over the selected row indexes.
    const auto copies = [this](auto field) {
        return [this, field](int32_t r) { return field(m_rows[static_cast<size_t>(r)]); };
    };
    const auto stored = [this](auto field) {
        return [this, field](int32_t r) { return field(m_stored[static_cast<size_t>(r)]); };
    };
    const auto height = [](const auto& row) { return row.Height; };
    const auto keep = [](const auto& row) { return int32_t { row.KeepTogether }; };
    const auto header = [](const auto& row) { return int32_t { row.HeaderRow }; };

    const std::optional<int32_t> commonHeight = Common(rows, copies(height));
    // Grey is offered only when the stored heights of the selected rows differ, so grey is a state
    // the user can return to.
    view.HeightMayBeGrey = !Common(rows, stored(height));
    // Height 0 means no height is set. A negative height means exactly: -400 shows checked,
    // Exactly, 400 twips.
    view.Height = !commonHeight        ? TCheckState::Grayed
                  : *commonHeight != 0 ? TCheckState::Checked
                                       : TCheckState::Unchecked;
    if (commonHeight) {
        view.Exactly = *commonHeight < 0;
        view.HeightTwips = std::abs(*commonHeight);
    }

    const std::optional<int32_t> commonKeep = Common(rows, copies(keep));
    view.MayBreakMayBeGrey = !Common(rows, stored(keep));
    // May-break is checked when KeepTogether is 0.
    view.MayBreak = StateOf(commonKeep, 0);
    view.HeaderMayBeGrey = !Common(rows, stored(header));
    view.Header = StateOf(Common(rows, copies(header)), 1);

    bool contiguous = !rows.empty();
    for (size_t i = 1; i < rows.size(); ++i)
        contiguous = contiguous && rows[i] == rows[i - 1] + 1;
    // The header option is enabled only for a contiguous run of rows that starts at the first row
    // or right after a header row. With no rows, contiguous is false and rows.front() is never
    // read.
    view.HeaderEnabled = contiguous && (rows.front() == 0 ||
                                        m_rows[static_cast<size_t>(rows.front() - 1)].HeaderRow);
    return view;
}

std::string TTablePropsModel::ColumnLabel() const
{
    return PartsLabel(SelectedColumns(), "Column %d", "Columns %d-%d", "%d columns");
}

TWidthView TTablePropsModel::WidthView(const TCellSet& cells) const
{
    TCellSet shown;
    for (const TCellRef& ref : cells) {
        // Merge continuations are left out, so their widths do not affect what is shown.
        if (!Cell(ref).IsMergeContinuation())
            shown.push_back(ref);
    }
    TWidthView view;
    const std::optional<int32_t> kind = Common(
        shown, [this](const TCellRef& ref) { return int32_t { Cell(ref).RelativeWidth != 0 }; });
    // The box is grey and empty when the cells disagree between percent and fixed widths, or when
    // there are no cells.
    if (!kind) {
        view.Kind = TWidthView::Mixed;
        view.Empty = true;
        return view;
    }
    const std::optional<int32_t> width = Common(shown, [this](const TCellRef& ref) {
        return WidthOf(m_rows[static_cast<size_t>(ref.Row)], ref.Cell);
    });
    // Differing widths leave the box empty but still show the kind. The value then falls back to
    // MinCellPercent or MinTableLength.
    view.Empty = !width;
    if (*kind != 0) {
        view.Kind = TWidthView::Percent;
        // For example, a 2250-twip cell in a 9000-twip table shows 250, that is 25.0%.
        view.Value = width ? MulDiv(*width, 1000, TableWidth()) : MinCellPercent;
    } else {
        view.Kind = TWidthView::Units;
        view.Value = width ? *width : MinTableLength;
    }
    return view;
}

TWidthView TTablePropsModel::ColumnWidthView() const
{
    return WidthView(ColumnCells(SelectedColumns()));
}

TWidthView TTablePropsModel::CellWidthView() const
{
    return WidthView(SelectedCells(false, false));
}

TCellView TTablePropsModel::CellView() const
{
    const TCellSet cells = SelectedCells(false, false);
    TCellView view;
    // -1 stands for cells that differ, or for no cells.
    view.VertAlign = Common(cells, [this](const TCellRef& ref) {
                         return int32_t { Cell(ref).VertAlign };
                     }).value_or(-1);
    bool allUnset = true;
    bool mixed = false;
    // Sides without a set margin show the first row's padding, that is, the table's default
    // margins.
    const std::array<int32_t, 4> defaults =
        m_rows.empty() ? std::array<int32_t, 4> {} : m_rows.front().Padding;
    for (size_t side = 0; side < view.Margins.size(); ++side) {
        const std::optional<int32_t> margin =
            Common(cells, [this, side](const TCellRef& ref) { return Cell(ref).Padding[side]; });
        // Mixed needs at least one cell and a side on which the cells disagree.
        mixed = mixed || (!margin && !cells.empty());
        // NotSet on a side means the cell uses the table's margin. Same-as-table is checked when
        // every side is either NotSet or disagrees. Cells that are NotSet on all four sides show
        // checked, with the table's defaults in the boxes.
        allUnset = allUnset && (!margin || *margin == NotSet);
        view.Margins[side] = margin && *margin != NotSet ? *margin : defaults[side];
    }
    view.SameAsTable = mixed      ? TCheckState::Grayed
                       : allUnset ? TCheckState::Checked
                                  : TCheckState::Unchecked;
    return view;
}

// --- Changes ----------------------------------------------------------------------------

void TTablePropsModel::TypeWidth(TWidthEdit edit, std::optional<int32_t> value, bool percent)
{
    // A width pending from another box is applied before it is replaced, so typing the table width
    // and then a column width keeps both. Typing in the same box only replaces the pending value.
    if (m_pending != TWidthEdit::None && m_pending != edit)
        ApplyPendingWidth();
    m_pending = edit;
    m_pendingValue = value;
    m_pendingPercent = percent;
}

TWidthEdit TTablePropsModel::ApplyPendingWidth()
{
    // The pending edit is cleared before it is applied, so it takes effect at most once. The edit
    // is returned even when its value was no number.
    const TWidthEdit edit = std::exchange(m_pending, TWidthEdit::None);
    if (edit == TWidthEdit::None)
        return edit;
    // Text that is no number changes nothing.
    if (m_pendingValue)
        ApplyWidth(edit, *m_pendingValue, m_pendingPercent);
    m_pendingValue.reset();
    return edit;
}

void TTablePropsModel::ApplyWidth(TWidthEdit edit, int32_t value, bool percent)
{
    switch (edit) {
    case TWidthEdit::Table: {
        const int32_t width = TableWidth();
        if (percent) {
            // The current width is taken as hundredths of a percent of the text area, and value *
            // 10 turns the typed tenths into the same unit. With a text area of 9000 and a width
            // of 4500, that gives 5000; typing 600 (60.0%) scales by 6000/5000 to a width of 5400.
            const int32_t hundredths = std::max(1, MulDiv(width, 10000, m_textAreaWidth));
            ScaleTable(m_rows, TableLeft(), int64_t { value } * 10, hundredths);
            for (TTableRow& row : m_rows)
                row.RelativeWidth = value * 5;
        } else {
            // The table is scaled by value / width about its left edge, so its width becomes value
            // twips.
            ScaleTable(m_rows, TableLeft(), value, width);
        }
        break;
    }
    case TWidthEdit::Column:
        if (percent)
            SetCellPercentWidths(m_rows, ColumnCells(SelectedColumns()), value, TableWidth());
        else
            SetCellWidths(m_rows, ColumnCells(SelectedColumns()), value);
        break;
    case TWidthEdit::Cell:
        if (percent)
            SetCellPercentWidths(m_rows, ChangedCells(), value, TableWidth());
        else
            SetCellWidths(m_rows, ChangedCells(), value);
        break;
    case TWidthEdit::None:
        break;
    }
}

void TTablePropsModel::ChooseTableWidthKind(bool percent)
{
    ApplyPendingWidth();
    // With a width of 4500 over a text area of 9000, the share is 5000 / 2 = 2500. A fixed width
    // stores 0. No edge moves.
    const int32_t share = percent ? MulDiv(TableWidth(), 10000, m_textAreaWidth) / 2 : 0;
    for (TTableRow& row : m_rows)
        row.RelativeWidth = share;
}

void TTablePropsModel::SetTableWidth(int32_t value, bool percent)
{
    ApplyPendingWidth();
    ApplyWidth(TWidthEdit::Table, value, percent);
}

void TTablePropsModel::SetAlignment(uint8_t alignment)
{
    ApplyPendingWidth();
    for (TTableRow& row : m_rows)
        row.Alignment = alignment;
}

void TTablePropsModel::SetLeftIndent(int32_t twips)
{
    ApplyPendingWidth();
    // Every row's left and all its right edges move by the same delta, so the leftmost row lands
    // at twips and all widths stay.
    const int32_t delta = ClampToInt32(int64_t { twips } - TableLeft());
    for (TTableRow& row : m_rows) {
        row.Left = ClampToInt32(int64_t { row.Left } + delta);
        ShiftEdgesFrom(row, 0, delta);
    }
}

void TTablePropsModel::SetDefaultMargin(TPaddingSide side, int32_t twips)
{
    ApplyPendingWidth();
    for (TTableRow& row : m_rows)
        row.Padding[static_cast<size_t>(side)] = twips;
}

void TTablePropsModel::SetRowHeightState(TCheckState state)
{
    ApplyPendingWidth();
    // Grey puts back each selected row's stored height.
    for (const int32_t r : SelectedRows())
        m_rows[static_cast<size_t>(r)].Height =
            state == TCheckState::Grayed ? StoredRow(r).Height : 0;
}

void TTablePropsModel::SetRowHeightKind(bool exactly)
{
    ApplyPendingWidth();
    for (const int32_t r : SelectedRows()) {
        int32_t& height = m_rows[static_cast<size_t>(r)].Height;
        // The sign carries the kind and the magnitude is kept: 400 with exactly becomes -400, and
        // back again.
        height = exactly ? -std::abs(height) : std::abs(height);
    }
}

void TTablePropsModel::SetRowHeight(int32_t twips, bool exactly)
{
    ApplyPendingWidth();
    for (const int32_t r : SelectedRows())
        m_rows[static_cast<size_t>(r)].Height = exactly ? -std::abs(twips) : std::abs(twips);
}

void TTablePropsModel::SetRowFlag(uint8_t TTableRow::*flag, uint8_t TStoredRow::*stored,
                                  TCheckState state, uint8_t checkedValue)
{
    ApplyPendingWidth();
    // The unchecked value is the other of 0 and 1. Grey puts back the stored flag.
    const auto uncheckedValue = static_cast<uint8_t>(checkedValue == 0 ? 1 : 0);
    for (const int32_t r : SelectedRows()) {
        m_rows[static_cast<size_t>(r)].*flag = state == TCheckState::Grayed ? StoredRow(r).*stored
                                               : state == TCheckState::Checked ? checkedValue
                                                                               : uncheckedValue;
    }
}

void TTablePropsModel::SetMayBreak(TCheckState state)
{
    // May-break checked writes KeepTogether 0, and unchecked writes 1.
    SetRowFlag(&TTableRow::KeepTogether, &TStoredRow::KeepTogether, state, 0);
}

void TTablePropsModel::SetHeaderRow(TCheckState state)
{
    SetRowFlag(&TTableRow::HeaderRow, &TStoredRow::HeaderRow, state, 1);
}

void TTablePropsModel::SetColumnWidth(int32_t value, bool percent)
{
    ApplyPendingWidth();
    ApplyWidth(TWidthEdit::Column, value, percent);
}

void TTablePropsModel::SetCellWidth(int32_t value, bool percent)
{
    ApplyPendingWidth();
    ApplyWidth(TWidthEdit::Cell, value, percent);
}

void TTablePropsModel::ChooseColumnWidthKind(bool percent)
{
    ApplyPendingWidth();
    // 1 marks a percent width; WidthView only tests for nonzero.
    for (const TCellRef& ref : ColumnCells(SelectedColumns()))
        Cell(ref).RelativeWidth = percent ? 1 : 0;
}

void TTablePropsModel::ChooseCellWidthKind(bool percent)
{
    ApplyPendingWidth();
    for (const TCellRef& ref : ChangedCells())
        Cell(ref).RelativeWidth = percent ? 1 : 0;
}

void TTablePropsModel::SetCellVertAlign(uint8_t alignment)
{
    ApplyPendingWidth();
    for (const TCellRef& ref : ChangedCells())
        Cell(ref).VertAlign = alignment;
}

void TTablePropsModel::SetSameAsTable(bool checked)
{
    ApplyPendingWidth();
    // Checking sets all four sides to NotSet, so the cells follow the table. Unchecking writes the
    // stored first row's padding into each cell as explicit margins.
    const std::array<int32_t, 4> defaults =
        m_stored.empty() ? std::array<int32_t, 4> {} : m_stored.front().Padding;
    for (const TCellRef& ref : ChangedCells()) {
        if (checked)
            Cell(ref).Padding = { NotSet, NotSet, NotSet, NotSet };
        else
            Cell(ref).Padding = defaults;
    }
}

void TTablePropsModel::SetCellMargin(TPaddingSide side, int32_t twips)
{
    ApplyPendingWidth();
    for (const TCellRef& ref : ChangedCells())
        Cell(ref).Padding[static_cast<size_t>(side)] = twips;
}

int32_t TTablePropsModel::NavigationRow(bool forward) const
{
    const std::vector<int32_t> rows = SelectedRows();
    if (rows.empty())
        return 0;
    // Navigation wraps around. With 3 rows and row 2 selected, forward gives 0; backward from row
    // 0 gives the last row.
    if (forward)
        return rows.back() + 1 < RowCount() ? rows.back() + 1 : 0;
    return rows.front() > 0 ? rows.front() - 1 : RowCount() - 1;
}

int32_t TTablePropsModel::NavigationColumn(bool forward) const
{
    const std::vector<int32_t> columns = SelectedColumns();
    const auto count = static_cast<int32_t>(ColumnSpans().size());
    // SelectedColumns always returns at least one index, so back() and front() are safe to read
    // once spans exist.
    if (count == 0)
        return 0;
    if (forward)
        return columns.back() + 1 < count ? columns.back() + 1 : 0;
    return columns.front() > 0 ? columns.front() - 1 : count - 1;
}

// --- Cell widths ------------------------------------------------------------------------

void SetCellWidths(std::vector<TTableRow>& rows, const TCellSet& cells, int32_t twips)
{
    for (const TCellSet& group : GroupsByRow(cells)) {
        TTableRow& row = rows[static_cast<size_t>(group.front().Row)];
        // Each row's group is set from its rightmost cell leftwards. A shift carries every later
        // cell, so a later cell already set keeps its width when an earlier cell changes.
        for (auto cell = group.rbegin(); cell != group.rend(); ++cell) {
            // A cell 1500 twips wide with a target of 1000 has its right edge and all later edges
            // moved 500 left. The row's end moves with them.
            const int32_t excess = ClampToInt32(int64_t { WidthOf(row, cell->Cell) } - twips);
            ShiftEdgesFrom(row, cell->Cell, -excess);
        }
    }
}

void SetCellPercentWidths(std::vector<TTableRow>& rows, const TCellSet& cells, int32_t tenths,
                          int32_t tableWidth)
{
    for (const TCellSet& group : GroupsByRow(cells)) {
        TTableRow& row = rows[static_cast<size_t>(group.front().Row)];
        const auto k = static_cast<int32_t>(group.size());
        const int32_t count = row.CellsInUse();
        if (count == 0)
            continue;
        const int64_t rowWidth =
            int64_t { row.Cells[static_cast<size_t>(count - 1)].Right } - row.Left;
        // room keeps the minimum width for each cell of the row outside the group. wanted is
        // tenths of a percent of tableWidth for all k cells: a 9000-twip table, k = 2 and 250 give
        // 4500, so each cell targets 2250. k is never 0 because every group holds a cell.
        const int64_t room = rowWidth - int64_t { count - k } * MinTableLength;
        const int64_t wanted = int64_t { tableWidth } * k * tenths / 1000;
        const int64_t total = std::max<int64_t>(0, std::min(wanted, room));
        const auto target = ClampToInt32(total / k);
        for (const TCellRef& cell : group) {
            const int32_t delta = ClampToInt32(int64_t { target } - WidthOf(row, cell.Cell));
            // Each cell is moved to its target, and BalanceRow then takes the difference back from
            // the cells outside the group, so the row's width stays where their minimums allow.
            ShiftEdgesFrom(row, cell.Cell, delta);
            BalanceRow(row, group, cell.Cell, delta);
        }
    }
}

// --- The document's selection ---------------------------------------------------------

void SelectTableRow(TDoc& doc, const TTableInfo& table, int32_t row)
{
    // A row outside the table, or one whose range cannot be found, leaves the selection unchanged.
    if (row < 0 || row >= static_cast<int32_t>(table.Rows.size()))
        return;
    TTextRange range;
    if (!doc.GetRowRange(table.Rows[static_cast<size_t>(row)].FirstParagraph, range))
        return;
    // The whole row range is selected and the caret is put at its start.
    doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                     range.End.Offset, 0);
    doc.SetCursorPos(range.Start.Paragraph, range.Start.Offset, 0, 0);
    doc.UpdateCurrentFormat();
    doc.ScrollCaretIntoView(TDoc::svTwoLines);
}

void SelectTableCells(TDoc& doc, const TTableInfo& table, const TCellSet& cells)
{
    TPooledFragment set(NewFragment());
    for (const TCellRef& ref : cells) {
        if (ref.Row < 0 || ref.Row >= static_cast<int32_t>(table.Rows.size()))
            continue;
        // References outside the table are skipped.
        const TTableRowSpan& span = table.Rows[static_cast<size_t>(ref.Row)];
        if (ref.Cell < 0 || ref.Cell >= span.CellCount())
            continue;
        // A cell's range runs from offset 0 of its first paragraph to the end of its last
        // paragraph.
        const int32_t last = span.CellLast(ref.Cell);
        TTextRange range;
        MakeRange(span.CellStarts[static_cast<size_t>(ref.Cell)], 0, last, doc.Par(last)->Length(),
                  range);
        set->Insert(set->Count(), range);
    }
    // The set began as its one zeroed range.
    if (set->Count() < 2)
        return;
    // The zeroed range is removed before normalising, so it does not join the selection.
    set->Delete(0);
    doc.NormalizeSelection(*set);
    // The caret position is read after normalising, from the set's first range.
    const TTextPosition start = set->Item(0).Start;
    doc.Selection->CopyRanges(*set);
    doc.Selection->Block = false;
    doc.SetCursorPos(start.Paragraph, start.Offset, 0, 0);
    doc.UpdateCurrentFormat();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    doc.Repaint();
    doc.ScrollCaretIntoView(TDoc::svTwoLines);
}

int32_t TableTextAreaWidth(TDoc& doc, const TTableRow& firstRow, int32_t firstParagraph)
{
    // The first row's fitted width wins when it is positive.
    if (firstRow.FittedWidth > 0)
        return firstRow.FittedWidth;
    const TSection* section = doc.SectionAt(firstParagraph);
    if (!section)
        return 1;
    const TPageParams& page = section->PageParams;
    // Otherwise the width is the page width less the left and right margins of the section holding
    // the table. It is kept at least 1, as it is when no section is found, because callers divide
    // by it.
    return std::max(1, page[TPageParams::ppWidth] - page[TPageParams::ppLeftMargin] -
                           page[TPageParams::ppRightMargin]);
}
