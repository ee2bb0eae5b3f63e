#include "BenchSupport.h"
#include "GeneratedRtf.h"
#include "foundation/Memory.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

// Opening, paginating and saving a generated RTF document of about 1000 letter pages
// with formatted runs, headings, lists, tables, footnotes and pictures: the steps of
// opening a long document, showing it, and saving it again. Each step reports bytes a
// second (of the RTF read or written), the resident memory when it started (start_MiB)
// and the peak while it ran (peak_MiB).

namespace {

constexpr int32_t TargetPages = 1000;

namespace fs = std::filesystem;

const std::string& Rtf()
{
    static const std::string text = MakeLongRtf(TargetPages);
    return text;
}

// A folder of its own under the temporary folder, removed when the program ends.
class TScratchFolder
{
public:
    TScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "pelorind-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TScratchFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

const fs::path& Scratch()
{
    static const TScratchFolder folder;
    return folder.Path();
}

// The generated text as a file, written once, opened the way the program opens files.
const std::string& RtfFile()
{
    static const std::string name = [] {
        const std::string path = (Scratch() / "long.rtf").string();
        std::ofstream(path, std::ios::binary) << Rtf();
        return path;
    }();
    return name;
}

// The generated document, opened once for the steps that follow opening.
TDoc& OpenedDocument()
{
    static const std::unique_ptr<TDoc> doc = [] {
        auto opened = std::make_unique<TDoc>(TDocVisibility::Hidden);
        OpenRtfFromMemory(*opened, Rtf());
        return opened;
    }();
    return *doc;
}

void ReportStep(benchmark::State& state, int64_t bytes, double startMebibytes)
{
    state.counters["start_MiB"] = startMebibytes;
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_MiB"] = PeakMemoryMebibytes();
}

// Each iteration opens into a fresh document; dropping the last one is left out.
template <typename Open>
void MeasureOpen(benchmark::State& state, Open open)
{
    int32_t paragraphs = 0;
    const double startMebibytes = ResetPeakMemory();
    for (auto _ : state) {
        auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
        if (!open(*doc)) {
            state.SkipWithError("the generated document did not open");
            return;
        }
        paragraphs = doc->ParCount();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    ReportStep(state, static_cast<int64_t>(Rtf().size()), startMebibytes);
    state.counters["paragraphs"] = paragraphs;
}

void BM_OpenRtf(benchmark::State& state)
{
    const std::string& path = RtfFile();
    MeasureOpen(state, [&path](TDoc& doc) { return OpenDocumentFile(doc, path); });
}
BENCHMARK(BM_OpenRtf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenRtfFromMemory(benchmark::State& state)
{
    const std::string& rtf = Rtf();
    MeasureOpen(state, [&rtf](TDoc& doc) { return OpenRtfFromMemory(doc, rtf); });
}
BENCHMARK(BM_OpenRtfFromMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Laying out and paginating the whole document, as after opening it.
void BM_PaginateAll(benchmark::State& state)
{
    TDoc& doc = OpenedDocument();
    const double startMebibytes = ResetPeakMemory();
    for (auto _ : state) {
        doc.ClearPages();
        doc.InvalidateAllLayouts();
        doc.PaginateAll();
        benchmark::DoNotOptimize(doc.PageCount());
    }
    ReportStep(state, static_cast<int64_t>(Rtf().size()), startMebibytes);
    state.counters["pages"] = doc.PageCount();
}
BENCHMARK(BM_PaginateAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);

TDocSavingOptions RtfSaving(TDoc& doc)
{
    TDocSavingOptions options;
    options.Format = fmtRtf;
    options.Range = doc.GetMainTextRange();
    options.Flags = sfCopy; // the document keeps its name and state
    return options;
}

// Through the whole save routine into a file: a temporary file renamed over the target.
void BM_SaveRtf(benchmark::State& state)
{
    TDoc& doc = OpenedDocument();
    TDocSavingOptions options = RtfSaving(doc);
    options.Target = TDocSavingOptions::stFile;
    options.FileName = (Scratch() / "saved.rtf").string();
    const double startMebibytes = ResetPeakMemory();
    for (auto _ : state) {
        if (!doc.SaveToFile(options)) {
            state.SkipWithError("the document was not saved");
            return;
        }
    }
    std::error_code ignored;
    ReportStep(state, static_cast<int64_t>(fs::file_size(options.FileName, ignored)),
               startMebibytes);
}
BENCHMARK(BM_SaveRtf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SaveRtfToMemory(benchmark::State& state)
{
    TDoc& doc = OpenedDocument();
    TDocSavingOptions options = RtfSaving(doc);
    options.Target = TDocSavingOptions::stMemory;
    TMemory output;
    options.Output = &output;
    int64_t bytes = 0;
    const double startMebibytes = ResetPeakMemory();
    for (auto _ : state) {
        output.Clear();
        if (!doc.SaveToFile(options)) {
            state.SkipWithError("the document was not saved");
            return;
        }
        bytes = output.Size();
    }
    ReportStep(state, bytes, startMebibytes);
}
BENCHMARK(BM_SaveRtfToMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
