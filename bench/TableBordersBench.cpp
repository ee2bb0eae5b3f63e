#include "BenchSupport.h"
#include "dialogs/TableBorderPages.h"
#include "model/Doc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <benchmark/benchmark.h>

// One click on an edge of the Borders page's preview: the borders of the scope and its
// neighbours change in the row copies and the preview is built again from a new hidden
// document. Measured from the button press to the end of the release, on a 2 x 2
// selection of a 3 x 3 table and on one cell of a 1,000-row x 10-column table (the
// neighbours are worked out over the whole table). Reported: the median and the 90th
// percentile.

namespace {

constexpr int Runs = 40;

std::string TableRtf(int32_t rows, int32_t columns)
{
    std::string row = "\\trowd\\trgaph108\\trleft0";
    for (int32_t c = 1; c <= columns; ++c)
        row += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
               "\\clbrdrr\\brdrs\\brdrw10\\cellx" + std::to_string(c * 900);
    row += "\\pard\\intbl";
    for (int32_t c = 0; c < columns; ++c)
        row += " x\\cell";
    row += "\\row\n";
    std::string rtf = "{\\rtf1\\ansi\\pard Before\\par\n";
    for (int32_t r = 0; r < rows; ++r)
        rtf += row;
    return rtf + "\\pard After\\par}";
}

class TBenchBorderHost : public TTableBorderHost
{
public:
    // Copies the rows of the table that holds the caret, as the table command does.
    TBenchBorderHost(TDoc& doc, TCellSet selection) : m_doc(doc), m_selection(std::move(selection))
    {
        std::vector<TTableRow*> rows;
        doc.GetCurrentTableRows(rows);
        for (const TTableRow* row : rows)
            m_rows.push_back(*row);
    }

    TDoc& Document() override { return m_doc; }
    std::vector<TTableRow>& RowCopies() override { return m_rows; }
    TCellSet ScopeCells(bool wholeTable, bool) override { return wholeTable ? AllTableCells(m_rows) : m_selection; }
    bool HasSelection() override { return m_selection.size() > 1; }
    bool SelectionHasNoOwnCells() override { return false; }
    void ApplyPendingWidthEdit() override {}
    void ReadSelection(QObject*) override { Pages->Read(false); }

    TTableBorderPages* Pages { nullptr };

private:
    TDoc& m_doc;
    TCellSet m_selection;
    std::vector<TTableRow> m_rows;
};

void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& at)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void MeasureEdgeClicks(benchmark::State& state, int32_t rows, int32_t columns, const TCellSet& selection)
{
    TDoc doc(TDocVisibility::Hidden);
    OpenRtfFromMemory(doc, TableRtf(rows, columns));
    doc.Caret = { 1, 0 }; // in the first cell, after the paragraph above the table
    TBenchBorderHost host(doc, selection);
    QWidget window;
    window.resize(420, 320);
    TTableBorderPages pages(host, &window);
    host.Pages = &pages;
    pages.BordersPage()->setGeometry(0, 0, 420, 320);
    pages.Read(true);
    window.show();
    QApplication::processEvents();
    pages.Read(false);
    QWidget* preview = pages.PreviewBox();
    const TPixelRect& strip = pages.HitStrips()[teLeft];
    const QPoint at { (strip.Left + strip.Right) / 2, (strip.Top + strip.Bottom) / 2 };
    SendMouse(preview, QEvent::MouseMove, at);

    std::vector<double> times;
    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            const TBenchClock::time_point start = TBenchClock::now();
            SendMouse(preview, QEvent::MouseButtonPress, at);
            SendMouse(preview, QEvent::MouseButtonRelease, at);
            times.push_back(MicrosecondsSince(start));
        }
    }
    state.counters["copied_rows"] = static_cast<double>(host.RowCopies().size());
    state.counters["cells"] = static_cast<double>(rows * columns);
    state.counters["median_ms"] = Percentile(times, 0.5) / 1000.0;
    state.counters["p90_ms"] = Percentile(times, 0.9) / 1000.0;
}

void BM_BorderClickSmallTable(benchmark::State& state)
{
    MeasureEdgeClicks(state, 3, 3, { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } });
}
BENCHMARK(BM_BorderClickSmallTable)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BorderClickLargeTable(benchmark::State& state)
{
    MeasureEdgeClicks(state, 1000, 10, { { 500, 4 } });
}
BENCHMARK(BM_BorderClickLargeTable)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
