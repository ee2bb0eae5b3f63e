#include "foundation/Memory.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "support/ManySectionsRtf.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

// Documents of 1000, 10000 and 100000 short sections (see ManySectionsRtf): opening,
// paginating, counting the sections' pages and saving them. The time per section must
// stay the same as the count grows: each page and each break looks up its section, its
// inherited headers and footers and the page setup that governs it. Each step reports
// the growth it fits (BigO: N is the number of sections).

namespace {

const std::string& Rtf(int32_t count)
{
    static std::map<int32_t, std::string> texts;
    std::string& text = texts[count];
    if (text.empty())
        text = ManySectionsRtf(count);
    return text;
}

// The opened document; nullptr, with the benchmark marked failed, when it did not open.
std::unique_ptr<TDoc> Open(benchmark::State& state, const std::string& rtf)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    options.Format = fmtRtf;
    options.Data = reinterpret_cast<const uint8_t*>(rtf.data());
    options.Length = rtf.size();
    if (doc->OpenDocument(options))
        return doc;
    state.SkipWithError("the generated document did not open");
    return nullptr;
}

std::unique_ptr<TDoc> OpenGenerated(benchmark::State& state)
{
    return Open(state, Rtf(static_cast<int32_t>(state.range(0))));
}

void Report(benchmark::State& state)
{
    state.SetComplexityN(state.range(0));
    state.counters["sections"] = static_cast<double>(state.range(0));
    state.counters["per_section"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each step with 1000, 10000 and 100000 sections, each count measured for two seconds.
void SectionCounts(benchmark::internal::Benchmark* steps)
{
    steps->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    steps->Complexity();
}

void BM_OpenSections(benchmark::State& state)
{
    const std::string& rtf = Rtf(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<TDoc> doc = Open(state, rtf);
        if (!doc)
            return;
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    Report(state);
}
BENCHMARK(BM_OpenSections)->Apply(SectionCounts);

void BM_PaginateSections(benchmark::State& state)
{
    const std::unique_ptr<TDoc> doc = OpenGenerated(state);
    if (!doc)
        return;
    // The first pass also fills the line and box pools from fresh memory (at 100000
    // sections several times the steady pass); measured are the passes after it.
    doc->PaginateAll();
    for (auto _ : state) {
        doc->ClearPages();
        doc->InvalidateAllLayouts();
        doc->PaginateAll();
        benchmark::DoNotOptimize(doc->PageCount());
    }
    state.counters["pages"] = doc->PageCount();
    Report(state);
}
BENCHMARK(BM_PaginateSections)->Apply(SectionCounts);

// The first and last page of every section, as page counting fields show them.
void BM_SectionPageRanges(benchmark::State& state)
{
    const std::unique_ptr<TDoc> doc = OpenGenerated(state);
    if (!doc)
        return;
    doc->PaginateAll();
    for (auto _ : state) {
        doc->UpdateSectionPageRanges(nullptr);
        benchmark::DoNotOptimize(doc->Sections.back()->HighestPage);
    }
    Report(state);
}
BENCHMARK(BM_SectionPageRanges)->Apply(SectionCounts);

void BM_SaveSections(benchmark::State& state)
{
    const std::unique_ptr<TDoc> doc = OpenGenerated(state);
    if (!doc)
        return;
    TMemory output;
    TDocSavingOptions options;
    options.Format = fmtRtf;
    options.Range = doc->GetMainTextRange();
    options.Flags = sfCopy;
    options.Target = TDocSavingOptions::stMemory;
    options.Output = &output;
    for (auto _ : state) {
        output.Clear();
        if (!doc->SaveToFile(options)) {
            state.SkipWithError("the document was not saved");
            return;
        }
    }
    Report(state);
}
BENCHMARK(BM_SaveSections)->Apply(SectionCounts);

} // namespace
