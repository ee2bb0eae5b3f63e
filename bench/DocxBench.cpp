#include "BenchSupport.h"
#include "OpenedDocuments.h"
#include "formats/ZipPackage.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "platform/Files.h"
#include "support/TestData.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

// Opening the long DOCX documents of the test data (about 800 letter pages of headings,
// paragraphs, lists, tables and footnotes, one written by pandoc and one by LibreOffice)
// and laying them out into pages, as opening a document and showing it does. Each step
// reports the package's bytes a second, the pages, the resident memory when it started
// (start_MiB) and the peak while it ran (peak_MiB).

namespace {

std::string LongDocx(const char* name)
{
    return TestDataFolder() + "/io/docx/" + name;
}

template <typename Step>
void MeasureDocx(benchmark::State& state, const char* name, Step step)
{
    MeasureOpenedDocument(state, LongDocx(name), step);
}

void BM_OpenDocx(benchmark::State& state, const char* name)
{
    MeasureDocx(state, name, [](TDoc&) {});
}
BENCHMARK_CAPTURE(BM_OpenDocx, pandoc, "long-pandoc.docx")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_OpenDocx, libreoffice, "long-libreoffice.docx")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Opening and paginating the whole document: the time until every page count is known.
void BM_OpenAndPaginateDocx(benchmark::State& state, const char* name)
{
    MeasureDocx(state, name, [](TDoc& doc) { doc.PaginateAll(); });
}
BENCHMARK_CAPTURE(BM_OpenAndPaginateDocx, pandoc, "long-pandoc.docx")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_OpenAndPaginateDocx, libreoffice, "long-libreoffice.docx")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The sum of the uncompressed sizes of the package's members.
int64_t UncompressedSize(const std::string& path)
{
    const std::string bytes = ReadWholeFile(path);
    TUnpackedZip zip(std::vector<uint8_t>(bytes.begin(), bytes.end()), "/bench/");
    int64_t total = 0;
    for (const std::string& member : zip.MemberPaths())
        total += zip.MemberSize(member);
    return total;
}

// Saving the opened document again as DOCX, through the whole save routine into a file.
// Reports the package's uncompressed size (package_MiB) and the resident memory the save
// adds at its peak (save_peak_MiB) with the ratio of the two (peak_per_package).
void BM_SaveDocx(benchmark::State& state, const char* name)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    if (!OpenDocumentFile(*doc, LongDocx(name))) {
        state.SkipWithError("the long DOCX fixture did not open");
        return;
    }
    doc->PaginateAll();
    const std::string target =
        (std::filesystem::temp_directory_path() / "pelorind-bench-saved.docx").string();
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stFile;
    options.Format = fmtOfficeOpenXml;
    options.FileName = target;
    options.Flags = sfCopy; // the document keeps its name and state
    options.Range = doc->GetMainTextRange();
    const double startMebibytes = ResetPeakMemory();
    for (auto _ : state) {
        if (!doc->SaveToFile(options)) {
            state.SkipWithError("the document was not saved as DOCX");
            return;
        }
    }
    const double peakMebibytes = PeakMemoryMebibytes() - startMebibytes;
    const double packageMebibytes = static_cast<double>(UncompressedSize(target)) / (1 << 20);
    std::error_code ignored;
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(target, ignored)));
    state.counters["package_MiB"] = packageMebibytes;
    state.counters["save_peak_MiB"] = peakMebibytes;
    state.counters["peak_per_package"] = peakMebibytes / packageMebibytes;
    state.counters["pages"] = doc->PageCount();
    std::filesystem::remove(target, ignored);
}
BENCHMARK_CAPTURE(BM_SaveDocx, pandoc, "long-pandoc.docx")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_SaveDocx, libreoffice, "long-libreoffice.docx")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
