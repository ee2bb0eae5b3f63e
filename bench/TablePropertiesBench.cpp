#include "BenchSupport.h"
#include "FormFirstPaint.h"
#include "commands/CommandManager.h"
#include "commands/ObjectDialogServices.h"
#include "commands/TableCommands.h"
#include "dialogs/TablePropsForm.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"

#include <cstdint>
#include <string>
#include <vector>

#include <QApplication>
#include <benchmark/benchmark.h>

// Table Properties (command 16000) with the caret in a table of 1,000 rows of 10 cells, from
// the command until the dialog has painted for the first time. Reported: the median and the
// 90th percentile.

namespace {

constexpr int32_t TableRows = 1000;
constexpr int32_t TableColumns = 10;
constexpr int32_t CellWidth = 900;
constexpr int32_t TablePropertiesCommand = 16000;
constexpr int Runs = 20;

// The dialog table entry is the dialog's runner, as in the program.
class TRunnerDialogs : public TObjectDialogServices
{
public:
    bool HasTablePropertiesDialog() const override { return true; }
    bool EditTableProperties(TDoc& doc, TRowFormatRequest& request) override
    {
        return ShowTablePropertiesForm(doc, request);
    }
};

std::string LongTableRtf()
{
    std::string row = "\\trowd\\trgaph108";
    for (int32_t c = 1; c <= TableColumns; ++c)
        row += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx" +
               std::to_string(c * CellWidth);
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 before\\par ";
    for (int32_t r = 0; r < TableRows; ++r) {
        rtf += row;
        for (int32_t c = 0; c < TableColumns; ++c)
            rtf += "\\pard\\intbl r" + std::to_string(r) + "c" + std::to_string(c) + "\\cell ";
        rtf += "\\row ";
    }
    return rtf + "\\pard after\\par}";
}

void BM_TablePropertiesToFirstPaint(benchmark::State& state)
{
    TDoc doc(TDocVisibility::Hidden);
    OpenRtfFromMemory(doc, LongTableRtf());
    // An open document is laid out already: the command finds the table fitted.
    doc.PaginateAll();
    // The caret in the table's first cell.
    doc.SetCursorPos(1, 0, 0, 0);
    SetActiveDoc(&doc);
    TRunnerDialogs dialogs;
    SetObjectDialogServices(&dialogs);
    TTableCommands executor;
    TCommandManager manager;
    manager.SetExecutor(TCommandRange::Objects, &executor);
    MeasureCommandToFirstPaint<TTablePropsForm>(state, manager, TablePropertiesCommand, Runs);
    SetObjectDialogServices(nullptr);
    SetActiveDoc(nullptr);
    std::vector<TTableRow*> rows;
    doc.GetTableRowsOf(1, rows);
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_TablePropertiesToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
