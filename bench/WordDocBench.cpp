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
// memory: the census and the DOC writer's whole run, as the save routine runs them.
// Reports the file's bytes a second, its size and the pages.

namespace {

void BM_WriteWordDoc(benchmark::State& state)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    if (!OpenDocumentFile(*doc, TestDataFolder() + "/io/docx/long-libreoffice.docx")) {
        state.SkipWithError("the long DOCX fixture did not open");
        return;
    }
    doc->PaginateAll();
    TMemory output;
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stMemory;
    options.Output = &output;
    options.Format = fmtWordBinary;
    options.Flags = sfCopy;
    options.Range = doc->GetMainTextRange();
    for (auto _ : state) {
        output.Clear();
        TSaveState save(*doc, options);
        TakeSaveCensus(save);
        WriteWordDoc(save);
    }
    state.SetBytesProcessed(state.iterations() * output.Size());
    state.counters["file_MiB"] = static_cast<double>(output.Size()) / (1 << 20);
    state.counters["pages"] = doc->PageCount();
}
BENCHMARK(BM_WriteWordDoc)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
