/*
 * Builds row-format changes for tables and applies them. A request pairs row ids with new row
 * contents. FormatRows can first apply a paragraph alignment, then trims the two lists to equal
 * length, snaps each boundary to the table's column positions and records the rows. SetRowFormat
 * wraps one row in such a request. DistributeRows and DistributeColumns derive equal heights or
 * widths from the selection and from the laid-out table boxes, then pass the result to FormatRows.
 */
#include "editing/TableRowFormatting.h"

#include "editing/FormatRowsOperation.h"
#include "editing/RowFormatRequest.h"
#include "editing/TableQueries.h"
#include "foundation/MulDiv.h"
#include "layout/Box.h"
#include "layout/BoxPaintSupport.h"
#include "layout/Page.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/TableCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

void SnapToColumns(TTableRow& contents, const std::vector<int32_t>& positions)
{
    // With no column positions to snap to, the row is left exactly as given.
    if (positions.empty())
        return;
    contents.Left = MatchNearValue(contents.Left, positions);
    // Only the cells in use are snapped; entries past CellsInUse keep their values.
    for (int32_t i = 0; i < contents.CellsInUse(); ++i) {
        int32_t& right = contents.Cells[static_cast<size_t>(i)].Right;
        // NotSet marks a boundary without a position, so it is skipped and stays unplaced rather
        // than being moved onto a column.
        if (right != NotSet)
            right = MatchNearValue(right, positions);
    }
}

// Applies row records to the rows of a table.
void TDoc::FormatRows(TRowFormatRequest& request)
{
    // A negative Alignment means the request changes row contents only; SetRowFormat passes -1 for
    // this.
    if (request.Alignment >= 0) {
        // Starting from an unset format means only the alignment attribute is changed in the
        // paragraphs formatted below.
        TParFormat format = UnsetParFormat();
        format[TParAttr::Alignment] = request.Alignment;
        if (HasSelection()) {
            // The selection is cut around row-mark paragraphs, so only cell paragraphs get the
            // alignment.
            TPooledFragment cells = SplitAtRowMarks(*Selection);
            FormatParagraphs(cells.get(), nullptr, format);
        } else {
            // Without a selection only the caret's cell is aligned, and nothing is aligned when
            // the caret is not in a cell.
            TTextRange cell {};
            if (GetCellRange(Caret.Paragraph, cell))
                FormatParagraphs(nullptr, &cell, format);
        }
    }
    // RowIds and Contents are parallel lists, and the longer one is cut to the shorter. For
    // example, 3 ids and 2 contents keep 2 of each.
    const size_t count = std::min(request.RowIds.size(), request.Contents.size());
    request.RowIds.resize(count);
    request.Contents.resize(count);
    // The column positions are read once, before any row of this request is recorded, so every row
    // snaps to the same positions.
    const std::vector<int32_t> positions =
        GetColumnPositions(request.TableParagraph, nullptr, true);
    for (TTableRow& contents : request.Contents)
        SnapToColumns(contents, positions);

    // FixUpTable runs only when RecordRowContents returns true and the document has
    // dfFixUpAfterFormatRows set.
    if (RecordRowContents(*this, request.TableParagraph, request.RowIds, request.Contents,
                          request.Scroll) &&
        Flag(dfFixUpAfterFormatRows))
        FixUpTable(request.TableParagraph);
}

// Records new contents for one row.
void TDoc::SetRowFormat(TTableRow& row, int32_t firstParagraph, const TTableRow& contents)
{
    // A one-row request with Alignment -1, so FormatRows leaves paragraph formatting alone and
    // only records and snaps this row's contents.
    TRowFormatRequest request { .RowIds = { row.Id },
                                .Contents = { contents },
                                .Alignment = -1,
                                .TableParagraph = firstParagraph,
                                .Scroll = {} };
    FormatRows(request);
}

void DistributeCellWidths(const TTableRow& row, int32_t first, int32_t last, TTableRow& contents)
{
    // Contents starts as a copy of row, so every early return below leaves it equal to row.
    contents = row;
    if (last < 0)
        last = row.CellsInUse() - 1;
    if (first < 0 || first > last || last >= row.CellsInUse())
        return;
    // The first cell's left edge is row.Left, or the right boundary of the cell before it.
    const int32_t left = CellLeftEdge(row, first);
    const int32_t right = row.Cells[static_cast<size_t>(last)].Right;
    if (left == NotSet || right == NotSet)
        return;
    const int32_t count = last - first + 1;
    // The difference is taken in 64 bits so it cannot overflow before being clamped.
    const int32_t width = ClampToInt32(int64_t { right } - left);
    // The loop stops one short of count, so the last cell keeps its boundary. For left 1000, right
    // 4000 and three cells, width is 3000 and the first two boundaries become 2000 and 3000; the
    // third stays 4000.
    for (int32_t k = 0; k + 1 < count; ++k) {
        contents.Cells[static_cast<size_t>(first + k)].Right =
            ClampToInt32(int64_t { left } + MulDiv(width, k + 1, count));
    }
}

std::vector<TRowMeasure> TDoc::MeasureTableRows(const TTableBox& box,
                                                const std::vector<TTableRow*>& rows)
{
    // One measure per requested row, in the order of rows; rows that show in no part keep Pieces
    // 0.
    std::vector<TRowMeasure> measures(rows.size());
    std::vector<std::vector<TTableBox*>> pages;
    // Collection starts on the box's own page. If that page is not in Pages, nothing is collected
    // and the box alone is measured.
    const auto start = std::find(Pages.begin(), Pages.end(), box.Page);
    for (auto page = start; page != Pages.end(); ++page) {
        std::vector<TTableBox*> parts;
        FindTableParts(*page, box.FirstParagraph, parts);
        // The first page without a part of the table ends the walk, so only a continuous run of
        // pages is measured.
        if (parts.empty())
            break;
        pages.push_back(std::move(parts));
    }
    if (pages.empty())
        pages.push_back({ const_cast<TTableBox*>(&box) });
    // One page may still hold several parts of the table.
    const bool onePage = pages.size() == 1;
    for (const std::vector<TTableBox*>& parts : pages) {
        for (const TTableBox* part : parts) {
            // Within one part a row takes the largest value over its cells; across parts these
            // values are summed and each part counts as one piece.
            std::vector<TRowMeasure> piece(rows.size());
            bool counted = false;
            for (size_t i = 0; i < part->Children.size(); ++i) {
                const TBox* child = part->Children[i];
                if (child->Kind != bkCell)
                    continue;
                const auto* cell = static_cast<const TCellBox*>(child);
                // Row-end cells and cells without a row record have no row height to report.
                if (cell->IsRowEnd() || !cell->Row)
                    continue;
                const auto row = std::find(rows.begin(), rows.end(), cell->Row);
                if (row == rows.end())
                    continue;
                // A merged cell spans rows: its height is not one row's, unless it is
                // all there is to measure of a table on one page.
                const TTableCell* record = cell->CellRecord;
                const bool merged =
                    record && (record->MergeStart != 0 || record->MergeContinuation != 0);
                // A merged cell is measured only when it is the part's first child, no cell has
                // been counted yet and the table sits on one page.
                if (merged && !(i == 0 && !counted && onePage))
                    continue;
                // Content adds up the heights of the cell's child boxes, while Total takes the
                // cell box's own height.
                int32_t content = 0;
                for (const TBox* inner : cell->Children)
                    content += inner->Height();
                TRowMeasure& measure = piece[static_cast<size_t>(row - rows.begin())];
                measure.Total = std::max(measure.Total, cell->Height());
                measure.Content = std::max(measure.Content, content);
                measure.Pieces = 1;
                counted = true;
            }
            // For example, a row shown as 300 twips on one page and 200 on the next ends with
            // Total 500 and Pieces 2.
            for (size_t r = 0; r < rows.size(); ++r) {
                if (piece[r].Pieces == 0)
                    continue;
                measures[r].Total += piece[r].Total;
                measures[r].Content += piece[r].Content;
                ++measures[r].Pieces;
            }
        }
    }
    return measures;
}

// Gives the selected rows equal heights.
void TDoc::DistributeRows()
{
    // The table is the one holding the selection's start, or the caret.
    const auto table = SelectionTable(*this);
    if (!table || table->Rows.empty())
        return;
    std::vector<int32_t> indexes;
    // With a selection only the rows it touches are distributed; otherwise every row of the table
    // is.
    if (HasSelection()) {
        indexes = SelectedTableRows(*this);
    } else {
        for (size_t r = 0; r < table->Rows.size(); ++r)
            indexes.push_back(static_cast<int32_t>(r));
    }
    std::vector<TTableRow*> rows;
    for (int32_t r : indexes)
        rows.push_back(table->Rows[static_cast<size_t>(r)].Row);
    if (rows.empty())
        return;
    std::vector<TTableBox*> parts;
    // The first page showing any part of the table supplies the box that measuring starts from.
    for (TPage* page : Pages) {
        FindTableParts(page, table->Range.Start.Paragraph, parts);
        if (!parts.empty())
            break;
    }
    if (parts.empty())
        return; // not laid out: nothing to measure
    const std::vector<TRowMeasure> measures = MeasureTableRows(*parts.front(), rows);

    double sum = 0;
    int32_t tallest = 0;
    bool measured = false;
    for (const TRowMeasure& measure : measures) {
        if (measure.Pieces <= 0)
            continue;
        measured = true;
        // Each row adds its average height per piece, so a row split over pages is counted once.
        sum += static_cast<double>(measure.Total) / measure.Pieces;
        tallest = std::max(tallest, static_cast<int32_t>(std::nearbyint(
                                        static_cast<double>(measure.Content) / measure.Pieces)));
    }
    if (!measured)
        return;
    // The sum is divided by the number of requested rows. For two rows averaging 400 and 600,
    // average is 500. If the tallest content is 550, height becomes 550, so no row is set shorter
    // than its content.
    const auto average =
        static_cast<int32_t>(std::nearbyint(sum / static_cast<double>(rows.size())));
    const int32_t height = std::max(average, tallest);

    TRowFormatRequest request;
    request.TableParagraph = table->Range.Start.Paragraph;
    for (const TTableRow* row : rows) {
        TTableRow contents = *row;
        // The sign of each row's stored height is kept; only its magnitude becomes the common
        // height.
        contents.Height = row->Height < 0 ? -height : height;
        request.RowIds.push_back(row->Id);
        request.Contents.push_back(contents);
    }
    FormatRows(request);
}

// Gives the selected columns equal widths.
void TDoc::DistributeColumns()
{
    const auto table = SelectionTable(*this);
    if (!table || table->Rows.empty())
        return;
    TRowFormatRequest request;
    request.TableParagraph = table->Range.Start.Paragraph;
    // A row met a second time is distributed again from its already-changed contents, so a later
    // range in the same row builds on the earlier one instead of replacing it.
    const auto add = [&](const TTableRow& row, int32_t first, int32_t last) {
        auto known = std::find(request.RowIds.begin(), request.RowIds.end(), row.Id);
        TTableRow contents;
        if (known == request.RowIds.end()) {
            DistributeCellWidths(row, first, last, contents);
            request.RowIds.push_back(row.Id);
            request.Contents.push_back(contents);
            return;
        }
        TTableRow& earlier = request.Contents[static_cast<size_t>(known - request.RowIds.begin())];
        DistributeCellWidths(earlier, first, last, contents);
        earlier = contents;
    };
    if (HasSelection()) {
        TTextRange tableRange {};
        TPooledFragment block = GetSelectedCellBlock(tableRange);
        // When the selection forms no cell block, no column widths change.
        if (IsCaretOnly(*block))
            return;
        for (int32_t i = 0; i < block->Count(); ++i) {
            const TTextRange& range = block->Item(i);
            // Ranges whose start is in no row of this table are skipped.
            const int32_t r = table->RowOf(range.Start.Paragraph);
            if (r < 0)
                continue;
            // The first cell comes from the range's start; the last comes from the last paragraph
            // the range really touches.
            add(*table->Rows[static_cast<size_t>(r)].Row, GetCellIndex(range.Start.Paragraph),
                GetCellIndex(LastTouchedParagraph(range)));
        }
    } else {
        // Without a selection each row spreads its width over all its cells.
        for (const TTableRowSpan& span : table->Rows)
            add(*span.Row, 0, -1);
    }
    FormatRows(request);
    // Here the table is repaired after every distribution, whatever the document flags.
    FixUpTable(request.TableParagraph);
}
