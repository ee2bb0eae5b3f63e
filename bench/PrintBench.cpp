#include "BenchSupport.h"
#include "GeneratedDocument.h"
#include "model/Doc.h"
#include "output/PrintEngine.h"
#include "output/PrintJob.h"
#include "platform/PrinterDevice.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

// Printing a generated document of about 1000 letter pages into a PDF file: one page a
// sheet, and as one booklet of four pages a sheet side (every page scaled down, placed
// and painted in booklet order). Measured: the whole job from the open device to the
// closed file, its peak memory, and the sheets written.

namespace {

constexpr int32_t TargetPages = 1000;
constexpr int32_t FourPagesPerSheetIndex = 2;

TDoc& Document()
{
    static std::unique_ptr<TDoc> doc = MakeLongDocument(TargetPages, TDocVisibility::Hidden);
    return *doc;
}

void PrintToPdf(benchmark::State& state, const TPrintChoices& choices)
{
    TDoc& doc = Document();
    const std::string target =
        (std::filesystem::temp_directory_path() / "pelorind-print-bench.pdf").string();
    const double startMebibytes = ResetPeakMemory();
    for (auto _ : state) {
        const std::unique_ptr<TPrinterDevice> device = OpenPdfPrinterDevice(target);
        if (!device || !PrintDocumentTo(doc, *device, choices)) {
            state.SkipWithError("the document was not printed");
            return;
        }
    }
    std::error_code ignored;
    state.counters["start_MiB"] = startMebibytes;
    state.counters["peak_MiB"] = PeakMemoryMebibytes();
    state.counters["pages"] = doc.PageCount();
    state.counters["pdf_MiB"] =
        static_cast<double>(std::filesystem::file_size(target, ignored)) / (1 << 20);
    std::filesystem::remove(target, ignored);
}

void BM_PrintToPdf(benchmark::State& state)
{
    TPrintChoices choices;
    choices.PrintToFile = true;
    PrintToPdf(state, choices);
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrintBookletToPdf(benchmark::State& state)
{
    TPrintChoices choices;
    choices.PrintToFile = true;
    choices.TwoSided = true;
    choices.Booklet = true;
    choices.BookletSize = INT32_MAX;
    choices.PagesPerSheetIndex = FourPagesPerSheetIndex;
    // A file takes the sides in order, as a printer that prints both sides itself.
    choices.TwoSidedInfo.Duplex = 1;
    PrintToPdf(state, choices);
}
BENCHMARK(BM_PrintBookletToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
