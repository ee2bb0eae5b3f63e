#include "language/SpellcheckLexicon.h"
#include "language/Spellchecker.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// The program's own English spellchecker as the build makes it: loading its two word
// tables (the common and the US one), and checking words that it knows and words that it
// does not, one batch of 1,000 words at a time with the verdict caches emptied first, so
// that every word is checked afresh.

namespace {

constexpr int32_t EnglishUS = 1033;
constexpr int32_t BatchSize = 1000;

const std::string SpellcheckFolder = PELORIND_BENCH_SPELLCHECK_FOLDER "/";

std::unique_ptr<TSpellcheckLexicon> LoadTable(const std::string& name)
{
    std::unique_ptr<TSpellcheckLexicon> lexicon =
        LoadLexicon({ .FileName = SpellcheckFolder + name, .Language = EnglishUS });
    if (!lexicon)
        throw std::runtime_error("cannot load " + SpellcheckFolder + name);
    return lexicon;
}

size_t TableBytes(const TSpellcheckLexicon& lexicon)
{
    const TWordTable& table = lexicon.Table;
    return table.Data.capacity() + table.WordStarts.capacity() * sizeof(uint32_t) +
           sizeof(table.FirstIndex) + sizeof(table.LastIndex);
}

void BM_LoadEnglishTables(benchmark::State& state)
{
    size_t bytes = 0;
    int32_t words = 0;
    for (auto _ : state) {
        const auto common = LoadTable("english.zlx");
        const auto us = LoadTable("us.zlx");
        bytes = TableBytes(*common) + TableBytes(*us);
        words = common->WordCount() + us->WordCount();
    }
    state.counters["words"] = words;
    state.counters["resident_KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_LoadEnglishTables)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The US spellchecker, its description copied to a folder of its own so that nothing it
// writes back lands in the build.
struct TBenchChecker
{
    std::filesystem::path Folder;
    TLexiconRegistry Registry;
    std::unique_ptr<TSpellchecker> Checker;
    std::vector<std::string> Known;
    std::vector<std::string> Unknown;
};

TBenchChecker& BenchChecker()
{
    static TBenchChecker* bench = [] {
        auto* made = new TBenchChecker;
        made->Folder = std::filesystem::temp_directory_path() / "pelorind-spellcheck-bench";
        std::filesystem::create_directories(made->Folder);
        const std::filesystem::path description = made->Folder / "English (United States).ozc";
        std::filesystem::copy_file(SpellcheckFolder + "English (United States).ozc", description,
                                   std::filesystem::copy_options::overwrite_existing);
        made->Checker = std::make_unique<TSpellchecker>(description.string(), SpellcheckFolder,
                                                        made->Registry);
        if (!made->Checker->Initialize())
            throw std::runtime_error("the US spellchecker does not start");
        const auto common = LoadTable("english.zlx");
        std::mt19937 random(1);
        while (made->Known.size() < BatchSize) {
            const std::string word(common->WordAt(static_cast<int32_t>(random() % common->WordCount())));
            made->Known.push_back(word);
            std::string changed = word + "q";
            changed[changed.size() / 2] = 'z';
            if (made->Checker->CheckWord(changed, nullptr, EnglishUS) == TSpellchecker::crMisspelt)
                made->Unknown.push_back(changed);
        }
        return made;
    }();
    return *bench;
}

void CheckBatch(benchmark::State& state, const std::vector<std::string>& words)
{
    TSpellchecker& checker = *BenchChecker().Checker;
    for (auto _ : state) {
        state.PauseTiming();
        checker.ClearCaches();
        state.ResumeTiming();
        for (const std::string& word : words)
            benchmark::DoNotOptimize(checker.CheckWord(word, nullptr, EnglishUS));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size()));
    state.counters["words_per_batch"] = static_cast<double>(words.size());
}

void BM_CheckKnownWords(benchmark::State& state)
{
    CheckBatch(state, BenchChecker().Known);
}
BENCHMARK(BM_CheckKnownWords)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CheckUnknownWords(benchmark::State& state)
{
    CheckBatch(state, BenchChecker().Unknown);
}
BENCHMARK(BM_CheckUnknownWords)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Suggestions for typos of real words: one letter left out, doubled, changed or swapped
// with the next, as typing goes wrong. Every word is timed on its own (the caches emptied
// first); the median and the worst of 1,000 are what a user waits for.
std::vector<std::string> Typos()
{
    TSpellchecker& checker = *BenchChecker().Checker;
    const std::vector<std::string>& words = BenchChecker().Known;
    std::vector<std::string> typos;
    std::mt19937 random(7);
    for (size_t i = 0; typos.size() < BatchSize; ++i) {
        std::string word = words[i % words.size()];
        if (word.size() < 3)
            continue;
        const size_t at = random() % (word.size() - 1);
        const char letter = static_cast<char>('a' + random() % 26);
        switch (random() % 4) {
        case 0:
            word.erase(at, 1);
            break;
        case 1:
            word.insert(at, 1, letter);
            break;
        case 2:
            word[at] = letter;
            break;
        default:
            std::swap(word[at], word[at + 1]);
            break;
        }
        if (checker.CheckWord(word, nullptr, EnglishUS) == TSpellchecker::crMisspelt)
            typos.push_back(word);
    }
    return typos;
}

void BM_SuggestForTypos(benchmark::State& state)
{
    TSpellchecker& checker = *BenchChecker().Checker;
    static const std::vector<std::string> typos = Typos();
    std::vector<double> times;
    std::vector<std::string> suggestions;
    for (auto _ : state) {
        times.clear();
        for (const std::string& typo : typos) {
            checker.ClearCaches();
            const auto start = std::chrono::steady_clock::now();
            checker.CheckWord(typo, &suggestions, EnglishUS);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            benchmark::DoNotOptimize(suggestions.data());
        }
    }
    std::ranges::sort(times);
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
    state.counters["typos"] = static_cast<double>(times.size());
}
BENCHMARK(BM_SuggestForTypos)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
