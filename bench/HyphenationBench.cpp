#include "foundation/SettingsStorage.h"
#include "language/HyphManager.h"

#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

// The hyphenation data the build makes beside the program: reading the file's directory
// and loading a language's section (inflating it, reading its patterns and exception
// words), as the first line of that language's text to hyphenate does: each language of
// the build's data, German the largest.

namespace {

constexpr int32_t EnglishUS = 1033;
constexpr int32_t German = 1031;
constexpr int32_t French = 1036;
constexpr int32_t Spanish = 3082;
constexpr int32_t Italian = 1040;

const std::string HyphenationDataPath =
    PELORIND_BENCH_SPELLCHECK_FOLDER "/../" + std::string(HyphenationFileName);

void BM_HyphenationLoadSection(benchmark::State& state, int32_t language)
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
        const TLangHyphData& data = manager.GetLangData(language);
        exceptions = data.Exceptions.size();
        benchmark::DoNotOptimize(exceptions);
    }
    state.counters["exceptions"] = static_cast<double>(exceptions);
}
BENCHMARK_CAPTURE(BM_HyphenationLoadSection, English, EnglishUS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HyphenationLoadSection, French, French)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HyphenationLoadSection, Spanish, Spanish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HyphenationLoadSection, Italian, Italian)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HyphenationLoadSection, German, German)->Unit(benchmark::kMillisecond);

} // namespace
