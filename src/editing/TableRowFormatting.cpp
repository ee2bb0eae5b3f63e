#include "editing/FormatRowsOperation.h"
#include "editing/RowFormatRequest.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"

#include <algorithm>

namespace {

// Boundaries a few twips off a column of the table are meant to be on it: a border
// dragged by the mouse or typed in another unit lands near, not on, the line it meets.
void SnapToColumns(TTableRow& contents, const std::vector<int32_t>& positions)
{
    if (positions.empty())
        return;
    contents.Left = MatchNearValue(contents.Left, positions);
    for (int32_t i = 0; i < contents.CellsInUse(); ++i) {
        int32_t& right = contents.Cells[static_cast<size_t>(i)].Right;
        if (right != NotSet)
            right = MatchNearValue(right, positions);
    }
}

} // namespace

// Applies row records to the rows of a table.
void TDoc::FormatRows(TRowFormatRequest& request)
{
    if (request.Alignment >= 0) {
        TParFormat format = UnsetParFormat();
        format[TParAttr::Alignment] = request.Alignment;
        if (HasSelection()) {
            TPooledFragment cells = SplitAtRowMarks(*Selection);
            FormatParagraphs(cells.get(), nullptr, format);
        } else {
            TTextRange cell {};
            if (GetCellRange(Caret.Paragraph, cell))
                FormatParagraphs(nullptr, &cell, format);
        }
    }
    const size_t count = std::min(request.RowIds.size(), request.Contents.size());
    request.RowIds.resize(count);
    request.Contents.resize(count);
    const std::vector<int32_t> positions =
        GetColumnPositions(request.TableParagraph, nullptr, true);
    for (TTableRow& contents : request.Contents)
        SnapToColumns(contents, positions);

    if (RecordRowContents(*this, request.TableParagraph, request.RowIds, request.Contents) &&
        Flag(dfFixUpAfterFormatRows))
        FixUpTable(request.TableParagraph);
}

// Records new contents for one row.
void TDoc::SetRowFormat(TTableRow& row, int32_t firstParagraph, const TTableRow& contents)
{
    TRowFormatRequest request { .RowIds = { row.Id },
                                .Contents = { contents },
                                .Alignment = -1,
                                .TableParagraph = firstParagraph };
    FormatRows(request);
}

// Gives the selected rows equal heights.
void TDoc::DistributeRows() {}

// Gives the selected columns equal widths.
void TDoc::DistributeColumns() {}
