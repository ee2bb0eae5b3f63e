#pragma once

#include "BenchSupport.h"
#include "model/Doc.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

// Opens the file again and again, the format detected, and runs step on each opened
// document (nothing, or pagination). Reports the file's bytes a second, the pages, the
// resident memory when it started (start_MiB) and the peak while it ran (peak_MiB).
template <typename Step>
void MeasureOpenedDocument(benchmark::State& state, const std::string& path, Step step)
{
    std::error_code error;
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path, error));
    if (error) {
        state.SkipWithError("the document is missing");
        return;
    }
    int32_t pages = 0;
    const double startMebibytes = ResetPeakMemory();
    for (auto _ : state) {
        auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
        if (!OpenDocumentFile(*doc, path)) {
            state.SkipWithError("the document did not open");
            return;
        }
        step(*doc);
        pages = doc->PageCount();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["start_MiB"] = startMebibytes;
    state.counters["peak_MiB"] = PeakMemoryMebibytes();
    state.counters["pages"] = pages;
}
