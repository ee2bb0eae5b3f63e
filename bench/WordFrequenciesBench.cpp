// Word frequencies of a long document: counted from scratch, and asked again when nothing
// changed.

#include "BenchSupport.h"
#include "GeneratedDocument.h"
#include "foundation/Options.h"
#include "language/FrequencyList.h"
#include "language/WordFrequencies.h"
#include "model/Par.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t FrequencyPages = 200;

// Every paragraph's word lists made again, as after opening the document.
void ForgetParagraphWords(TDoc& doc)
{
    for (TPar* par : doc.Paragraphs)
        par->Flags &= static_cast<uint16_t>(~TPar::pfWordListsValid);
}

// range(0) 1: every paragraph's word lists made again, as after opening; 0: the lists
// kept, as after an edit elsewhere counts the document again.
void BM_WordFrequencies(benchmark::State& state)
{
    const bool fresh = state.range(0) != 0;
    std::unique_ptr<TDoc> doc = MakeLongDocument(FrequencyPages, TDocVisibility::Hidden);
    const double startMebibytes = ResetPeakMemory();
    size_t entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (fresh)
            ForgetParagraphWords(*doc);
        TWordFrequencies data;
        state.ResumeTiming();
        data.Update(*doc);
        entries = data.Entries().size();
    }
    state.counters["peak_MiB"] = PeakMemoryMebibytes() - startMebibytes;
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["pages"] = doc->PageCount();
}
BENCHMARK(BM_WordFrequencies)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// Nothing changed: the data is reused.
void BM_WordFrequenciesUnchanged(benchmark::State& state)
{
    std::unique_ptr<TDoc> doc = MakeLongDocument(FrequencyPages, TDocVisibility::Hidden);
    TWordFrequencies data;
    data.Update(*doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(data.Update(*doc));
}
BENCHMARK(BM_WordFrequenciesUnchanged)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The shown list built anew from kept data, with the settings' default flags (phrases,
// grouped forms, unwanted words first): a changed flag or unwanted word.
void BM_FrequencyList(benchmark::State& state)
{
    std::unique_ptr<TDoc> doc = MakeLongDocument(FrequencyPages, TDocVisibility::Hidden);
    TWordFrequencies data;
    data.Update(*doc);
    const uint8_t flags = TOverusedWordsOptions {}.Flags;
    size_t rows = 0;
    for (auto _ : state)
        rows = BuildFrequencyList(data, flags).size();
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FrequencyList)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
