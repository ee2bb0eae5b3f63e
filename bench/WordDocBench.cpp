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

// The long document, paginated, and a DOC save of it into memory.
struct TLongDocSave
{
    // False (the benchmark skipped) when the document does not open.
    bool Open(benchmark::State& state)
    {
        if (!OpenDocumentFile(*Doc, TestDataFolder() + "/io/docx/long-libreoffice.docx")) {
            state.SkipWithError("the long DOCX fixture did not open");
            return false;
        }
        Doc->PaginateAll();
        Options.Target = TDocSavingOptions::stMemory;
        Options.Output = &Output;
        Options.Format = fmtWordBinary;
        Options.Flags = sfCopy;
        Options.Range = Doc->GetMainTextRange();
        return true;
    }

    void Report(benchmark::State& state) const
    {
        state.SetBytesProcessed(state.iterations() * Output.Size());
        state.counters["file_MiB"] = static_cast<double>(Output.Size()) / (1 << 20);
        state.counters["pages"] = Doc->PageCount();
    }

    std::unique_ptr<TDoc> Doc { std::make_unique<TDoc>(TDocVisibility::Hidden) };
    TMemory Output;
    TDocSavingOptions Options;
};

void BM_WriteWordDoc(benchmark::State& state)
{
    TLongDocSave run;
    if (!run.Open(state))
        return;
    for (auto _ : state) {
        run.Output.Clear();
        TSaveState save(*run.Doc, run.Options);
        TakeSaveCensus(save);
        WriteWordDoc(save);
    }
    run.Report(state);
}
BENCHMARK(BM_WriteWordDoc)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole save routine: its note flags, the census, the writer and its guard.
void BM_SaveWordDocToMemory(benchmark::State& state)
{
    TLongDocSave run;
    if (!run.Open(state))
        return;
    for (auto _ : state) {
        run.Output.Clear();
        if (!run.Doc->SaveToFile(run.Options)) {
            state.SkipWithError("the document was not saved as DOC");
            return;
        }
    }
    run.Report(state);
}
BENCHMARK(BM_SaveWordDocToMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
