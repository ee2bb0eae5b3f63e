#include "BenchSupport.h"
#include "language/OverusedLangData.h"
#include "language/Repetitions.h"
#include "model/Doc.h"

#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

// One "Next" repetition step over about 200 pages of main text (100,000 words) from the
// start, in the worst case: no word comes back within the distance, so the step walks the
// whole text and compares every word with the next ones. Arguments: the distance and the
// option bits (1 inflected forms, 2 homophones).

namespace {

constexpr int32_t Paragraphs = 2000;
constexpr int32_t WordsPerParagraph = 50;
constexpr int32_t LettersPerWord = 4;
constexpr int32_t Letters = 26;

// The n-th word of four letters, each word of the text a different one.
std::string WordNumber(int32_t n)
{
    std::string word(LettersPerWord, 'a');
    for (int32_t i = LettersPerWord - 1; i >= 0; --i, n /= Letters)
        word[i] = static_cast<char>('a' + n % Letters);
    return word;
}

std::string TextWithoutRepetitionsRtf()
{
    std::string rtf = "{\\rtf1\\ansi\\deflang1033 ";
    int32_t n = 0;
    for (int32_t p = 0; p < Paragraphs; ++p) {
        for (int32_t w = 0; w < WordsPerParagraph; ++w)
            rtf += WordNumber(n++) + ' ';
        rtf += "\\par\n";
    }
    return rtf + "}";
}

void BM_NextRepetitionOverTheWholeText(benchmark::State& state)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    OpenRtfFromMemory(*doc, TextWithoutRepetitionsRtf());
    GetOverusedLangData(1033); // loaded once per run, not per step
    const TRepetitionSettings settings { static_cast<int32_t>(state.range(0)),
                                         static_cast<uint8_t>(state.range(1)) };
    const TTextPosition start = doc->GetBodyRange().Start;
    bool found = false;
    for (auto _ : state) {
        found = FindRepetition(*doc, start, TSearchDirection::Next, settings).has_value();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found ? 1 : 0;
    state.counters["paragraphs"] = doc->StoryCounts[siMainText];
}
BENCHMARK(BM_NextRepetitionOverTheWholeText)
    ->Args({ 1, 0 })
    ->Args({ 15, 0 })
    ->Args({ 15, 2 })
    ->Args({ 15, 1 })
    ->Unit(benchmark::kMillisecond);

} // namespace
