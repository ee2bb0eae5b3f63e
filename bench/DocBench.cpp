#include "OpenedDocuments.h"
#include "formats/CompoundFile.h"
#include "io/WordFieldsSupport.h" // the test documents of drawn objects
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "support/TestData.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

#include <benchmark/benchmark.h>

// Opening the long DOC documents of the test data (about 800 letter pages of headings,
// paragraphs, lists, tables and footnotes, saved as Word 97-2003 documents by LibreOffice:
// long-office.doc with its paragraph styles, long-libreoffice.doc without any)
// and laying them out into pages. The fixtures are kept compressed; each is unpacked once
// into a temporary file, which is what is opened.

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
    MeasureOpenedDocument(state, path, step);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void BM_OpenDoc(benchmark::State& state, const char* name)
{
    MeasureDoc(state, name, [](TDoc&) {});
}
BENCHMARK_CAPTURE(BM_OpenDoc, office, "long-office.doc")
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
BENCHMARK_CAPTURE(BM_OpenAndPaginateDoc, office, "long-office.doc")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_OpenAndPaginateDoc, libreoffice, "long-libreoffice.doc")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// A DOC file whose main text is count drawn pictures, all of one drawing.
std::vector<uint8_t> DrawnObjectsFile(int count)
{
    std::vector<TWordBytes> anchors;
    std::vector<TWordBytes> shapes;
    for (int i = 0; i < count; ++i) {
        anchors.push_back(Anchor(static_cast<uint32_t>(1025 + i)));
        shapes.push_back(PictureShape(static_cast<uint32_t>(1025 + i), 1));
    }
    const TWordBytes png = { 0x89, 'P', 'N', 'G' };
    TWordDocBuilder builder = DrawnObjectsDocument(
        std::u16string(static_cast<size_t>(count), u'\x08') + u"\r", anchors,
        DrawingData({ BlipStoreEntryRecord(BlipRecord(PngBlip, PngInstance, true, png)) }, shapes));
    const TWordStreams streams = builder.Build();
    TCompoundFileWriter file;
    file.AddStream(WordMainStreamName, streams.Main);
    file.AddStream(builder.Fib().TableStream1 ? WordTable1StreamName : WordTable0StreamName,
                   streams.Table);
    return file.Finish();
}

// Opening documents of more and more drawn pictures: the drawing is indexed once, so the
// time per picture (per_object, in seconds) stays the same as their number grows.
void BM_OpenDrawnObjects(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<uint8_t> bytes = DrawnObjectsFile(count);
    for (auto _ : state) {
        auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
        if (!OpenDocumentFromMemory(*doc, bytes, fmtWordBinary)) {
            state.SkipWithError("the drawn pictures did not open");
            return;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations() * count),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_OpenDrawnObjects)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
