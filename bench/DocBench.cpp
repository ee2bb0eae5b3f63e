#include "BenchSupport.h"
#include "model/Doc.h"
#include "support/TestData.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <zlib.h>

#include <benchmark/benchmark.h>

// Opening the long DOC documents of the test data (about 800 letter pages of headings,
// paragraphs, lists, tables and footnotes, saved as Word 97-2003 documents by LibreOffice)
// and laying them out into pages. The fixtures are kept compressed; each is unpacked once
// into a temporary file, which is what is opened. Each step reports the file's bytes a
// second, the pages, the resident memory when it started (start_MiB) and the peak while it
// ran (peak_MiB).

namespace {

// The unpacked fixture's path; empty when it is missing.
std::string UnpackedDoc(const char* name)
{
    const std::string packed = TestDataFolder() + "/io/doc/" + name + ".gz";
    const std::string target =
        (std::filesystem::temp_directory_path() / ("pelorind-bench-" + std::string(name))).string();
    gzFile in = gzopen(packed.c_str(), "rb");
    if (in == nullptr)
        return {};
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    char buffer[1 << 16];
    int n = 0;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0)
        out.write(buffer, n);
    gzclose(in);
    return n == 0 && out ? target : std::string();
}

template <typename Step>
void MeasureDoc(benchmark::State& state, const char* name, Step step)
{
    const std::string path = UnpackedDoc(name);
    if (path.empty()) {
        state.SkipWithError("the long DOC fixture is missing");
        return;
    }
    int32_t pages = 0;
    const double startMebibytes = ResetPeakMemory();
    for (auto _ : state) {
        auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
        if (!OpenDocumentFile(*doc, path)) {
            state.SkipWithError("the long DOC fixture did not open");
            return;
        }
        step(*doc);
        pages = doc->PageCount();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    std::error_code error;
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path, error)));
    state.counters["start_MiB"] = startMebibytes;
    state.counters["peak_MiB"] = PeakMemoryMebibytes();
    state.counters["pages"] = pages;
    std::filesystem::remove(path, error);
}

void BM_OpenDoc(benchmark::State& state, const char* name)
{
    MeasureDoc(state, name, [](TDoc&) {});
}
BENCHMARK_CAPTURE(BM_OpenDoc, pandoc, "long-pandoc.doc")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_OpenDoc, libreoffice, "long-libreoffice.doc")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Opening and paginating the whole document: the time until every page count is known.
void BM_OpenAndPaginateDoc(benchmark::State& state, const char* name)
{
    MeasureDoc(state, name, [](TDoc& doc) { doc.PaginateAll(); });
}
BENCHMARK_CAPTURE(BM_OpenAndPaginateDoc, pandoc, "long-pandoc.doc")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_OpenAndPaginateDoc, libreoffice, "long-libreoffice.doc")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
