// Rule 15: a table row typed as borders and tabs becomes a one-row table.

#include "language/AutocorrectRules.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "model/TabManager.h"
#include "model/TableRow.h"

#include <vector>

namespace {

// The shortest row: a border, a tab, a border and the paragraph mark.
constexpr int32_t ShortestTypedRow = 4;
// How wide a column grows for its tabs once the paragraph's tab stops have run out.
constexpr int32_t ColumnWidthPastStops = 180;

bool IsColumnBorder(uint8_t c)
{
    return c == '+' || c == '|';
}

int32_t TwipsOrZero(int32_t value)
{
    return value == NotSet ? 0 : value;
}

// The number of tabs of each column of a row typed as a border followed by columns of tabs
// that each end in a border; empty when the paragraph holds anything else. Columns beyond
// the most a row can hold are not read.
std::vector<int32_t> TypedColumns(const TPar& par)
{
    const int32_t mark = par.Length() - 1;
    if (par.Length() < ShortestTypedRow || !IsColumnBorder(par.CodeAt(0)))
        return {};
    std::vector<int32_t> columns;
    int32_t tabs = 0;
    for (int32_t i = 1; i < mark && columns.size() < static_cast<size_t>(MaxTableCells); ++i) {
        const uint8_t c = par.CodeAt(i);
        if (c == ccTab) {
            ++tabs;
            continue;
        }
        if (!IsColumnBorder(c) || tabs == 0)
            return {};
        columns.push_back(tabs);
        tabs = 0;
    }
    if (tabs > 0)
        return {}; // the row must end with a border
    return columns;
}

// The right edge of each column: the tab stop that its tabs reach from the edge before it,
// as the tabs would show the row; past the last stop a narrow column.
std::vector<int32_t> ColumnEdges(const TPar& par, int32_t left, const std::vector<int32_t>& columns)
{
    TTabManager& tabs = GetTabManager();
    tabs.PrepareParagraphTabs(par);
    const TTabTable& stops = tabs.WorkingTable();
    std::vector<int32_t> edges;
    int32_t edge = left;
    for (const int32_t count : columns) {
        int32_t reached = edge;
        for (int32_t t = 0; t < count && reached < MaxTabPosition; ++t)
            reached = UnpackTabStop(stops.NextStop(reached, TInclusive::No)).Position;
        edge = reached < MaxTabPosition ? reached : edge + ColumnWidthPastStops;
        edges.push_back(edge);
    }
    return edges;
}

} // namespace

void TAutocorrector::MakeTable()
{
    const TPar& par = *m_doc.Par(Paragraph());
    if (par.Format[TParAttr::InTable] > 0)
        return;
    const std::vector<int32_t> columns = TypedColumns(par);
    if (columns.empty())
        return;
    // The row starts where its first line does.
    const int32_t left = TwipsOrZero(par.Format[TParAttr::LeftIndent]) +
                         TwipsOrZero(par.Format[TParAttr::FirstIndent]);
    const std::vector<int32_t> rights = ColumnEdges(par, left, columns);

    AnnounceBefore(0, ParagraphLength());
    m_doc.ReplaceTextByTableRow(Paragraph(), left, rights);
    // The table took the paragraph's place: typing goes on in its first cell.
    m_call.Position.Offset = 0;
    m_call.CaretToParagraphStart = true;
    AnnounceAfter(0, 0);
}
