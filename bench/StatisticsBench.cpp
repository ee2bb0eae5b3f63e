#include "BenchSupport.h"
#include "editing/DocStatistics.h"
#include "model/Doc.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

// The word and character count of one long paragraph, as the idle count and the statistics
// dialog make it: a plain-text file of one paragraph is the worst case for both, since
// every word scan works inside the same paragraph. Argument: the paragraph in KiB.

namespace {

// One paragraph of random short words, as RTF.
std::string OneParagraphRtf(int64_t bytes)
{
    static const char* const words[] = { "alpha", "beta", "word", "text", "x" };
    std::mt19937 random(1);
    std::string rtf = "{\\rtf1\\ansi ";
    const size_t head = rtf.size();
    while (static_cast<int64_t>(rtf.size() - head) < bytes) {
        rtf += words[random() % 5];
        rtf += ' ';
    }
    rtf += "\\par}";
    return rtf;
}

std::unique_ptr<TDoc> OneParagraphDocument(int64_t bytes)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    OpenRtfFromMemory(*doc, OneParagraphRtf(bytes));
    return doc;
}

// The idle count from start to end, slice after slice.
void BM_IdleCountOfOneParagraph(benchmark::State& state)
{
    const std::unique_ptr<TDoc> doc = OneParagraphDocument(state.range(0) * 1024);
    int64_t slices = 0;
    for (auto _ : state) {
        doc->Par(0)->Counts.reset();
        doc->CountCursor = TDoc::NewCountPass;
        while (!doc->CountSlice(10))
            ++slices;
        ++slices;
        benchmark::DoNotOptimize(doc->Counts.Words);
    }
    state.counters["words"] = doc->Counts.Words;
    state.counters["slices"] =
        benchmark::Counter(static_cast<double>(slices), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024);
}
BENCHMARK(BM_IdleCountOfOneParagraph)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Arg(10 * 1024)
    ->Unit(benchmark::kMillisecond);

// The statistics dialog's full count (sentences and lines too) of the same paragraph.
void BM_FullStatisticsOfOneParagraph(benchmark::State& state)
{
    const std::unique_ptr<TDoc> doc = OneParagraphDocument(state.range(0) * 1024);
    doc->PaginateAll();
    TDocStatistics statistics;
    for (auto _ : state) {
        doc->GetStatistics(TStatisticsMode::Full, TStatisticsProgress::Hidden, statistics);
        benchmark::DoNotOptimize(statistics.Words);
    }
    state.counters["words"] = statistics.Words;
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024);
}
BENCHMARK(BM_FullStatisticsOfOneParagraph)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);

} // namespace
