#include "BenchSupport.h"
#include "io/SaveState.h"
#include "io/WordDocWriter.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "support/TestData.h"

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

// Writing the long DOCX document of the test data (about 800 letter pages of headings,
// paragraphs, lists, tables and footnotes, written by LibreOffice) as a DOC file into
// memory: the census and the DOC writer's whole run, as the save routine runs them; and
// the same through the save routine itself. Each reports the file's bytes a second, its
// size and the pages.

namespace {

// The long document, paginated; null (the benchmark skipped) when it does not open.
std::unique_ptr<TDoc> OpenLongDocument(benchmark::State& state)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    if (!OpenDocumentFile(*doc, TestDataFolder() + "/io/docx/long-libreoffice.docx")) {
        state.SkipWithError("the long DOCX fixture did not open");
        return nullptr;
    }
    doc->PaginateAll();
    return doc;
}

TDocSavingOptions DocIntoMemory(TDoc& doc, TMemory& output)
{
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stMemory;
    options.Output = &output;
    options.Format = fmtWordBinary;
    options.Flags = sfCopy;
    options.Range = doc.GetMainTextRange();
    return options;
}

void ReportFile(benchmark::State& state, const TDoc& doc, const TMemory& output)
{
    state.SetBytesProcessed(state.iterations() * output.Size());
    state.counters["file_MiB"] = static_cast<double>(output.Size()) / (1 << 20);
    state.counters["pages"] = doc.PageCount();
}

void BM_WriteWordDoc(benchmark::State& state)
{
    const std::unique_ptr<TDoc> doc = OpenLongDocument(state);
    if (!doc)
        return;
    TMemory output;
    const TDocSavingOptions options = DocIntoMemory(*doc, output);
    for (auto _ : state) {
        output.Clear();
        TSaveState save(*doc, options);
        TakeSaveCensus(save);
        WriteWordDoc(save);
    }
    ReportFile(state, *doc, output);
}
BENCHMARK(BM_WriteWordDoc)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole save routine: its note flags, the census, the writer and its guard.
void BM_SaveWordDocToMemory(benchmark::State& state)
{
    const std::unique_ptr<TDoc> doc = OpenLongDocument(state);
    if (!doc)
        return;
    TMemory output;
    const TDocSavingOptions options = DocIntoMemory(*doc, output);
    for (auto _ : state) {
        output.Clear();
        if (!doc->SaveToFile(options)) {
            state.SkipWithError("the document was not saved as DOC");
            return;
        }
    }
    ReportFile(state, *doc, output);
}
BENCHMARK(BM_SaveWordDocToMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
