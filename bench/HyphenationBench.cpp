#include "foundation/SettingsStorage.h"
#include "language/HyphManager.h"

#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

// The hyphenation data the build makes beside the program: reading the file's directory
// and loading the US English section (inflating it, reading its patterns and exception
// words and sorting them), as the first line of English text to hyphenate does.

namespace {

constexpr int32_t EnglishUS = 1033;

const std::string HyphenationDataPath =
    PELORIND_BENCH_SPELLCHECK_FOLDER "/../" + std::string(HyphenationFileName);

void BM_HyphenationLoadEnglishSection(benchmark::State& state)
{
    if (!std::ifstream(HyphenationDataPath)) {
        state.SkipWithError("the build made no hyphenation data");
        return;
    }
    // The null store: no user list.
    TSettingsStorage store;
    size_t exceptions = 0;
    for (auto _ : state) {
        THyphManager manager(HyphenationDataPath, [&store]() -> TSettingsStorage& { return store; });
        const TLangHyphData& english = manager.GetLangData(EnglishUS);
        exceptions = english.Exceptions.size();
        benchmark::DoNotOptimize(exceptions);
    }
    state.counters["exceptions"] = static_cast<double>(exceptions);
}
BENCHMARK(BM_HyphenationLoadEnglishSection)->Unit(benchmark::kMillisecond);

} // namespace
