/*
 * Builds one English word table, once per process, from the system's dictionary or from generated
 * syllable words. It encodes the table and decodes it into a lexicon, then picks 1000 present
 * words and the altered forms of them that the lexicon lacks. The decode benchmark rebuilds a
 * table from the encoded file in each iteration. The lookup benchmarks cycle through the present
 * or the absent words.
 */
#include "language/LanguageCollation.h"
#include "language/SpellcheckLexicon.h"
#include "language/WordTableCodec.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// The English word tables of a spellchecker: decoding a table of about 85,000 words (the
// size of the common and the US table together), and looking up a word that is in it and
// one that is not. The words come from the system's word list when one is installed, else
// from a generator of word-like strings with the same count and lengths.

namespace {

constexpr int32_t EnglishUS = 1033;
constexpr size_t WordCount = 85000;

// Reads at most WordCount lines and keeps only the non-empty ones made entirely of printable
// ASCII.
std::vector<std::string> SystemWords()
{
    std::vector<std::string> words;
    std::ifstream file("/usr/share/dict/words");
    std::string line;
    while (std::getline(file, line) && words.size() < WordCount) {
        const bool plain = !line.empty() && std::all_of(line.begin(), line.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
        });
        if (plain)
            words.push_back(line);
    }
    return words;
}

// Each word is one to four onset–nucleus–coda syllables; the fixed seed gives the same list on
// every run.
std::vector<std::string> GeneratedWords()
{
    static const char* const onsets[] = { "b", "c", "d", "f", "g", "h", "l", "m", "n", "p", "r",
                                          "s", "t", "v", "w", "br", "ch", "cl", "dr", "gr", "pl",
                                          "sh", "st", "th", "tr", "" };
    static const char* const nuclei[] = { "a", "e", "i", "o", "u", "ea", "ou", "ai", "io", "y" };
    static const char* const codas[] = { "", "", "n", "r", "s", "t", "l", "nd", "ng", "st", "ck" };
    std::mt19937 random(85000);
    std::set<std::string> words;
    while (words.size() < WordCount) {
        std::string word;
        const int syllables = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < syllables; ++i) {
            word += onsets[random() % std::size(onsets)];
            word += nuclei[random() % std::size(nuclei)];
            word += codas[random() % std::size(codas)];
        }
        // Onsets and nuclei are lowercase, so this capitalises the first letter of about one word
        // in twenty.
        if (random() % 20 == 0)
            word[0] = static_cast<char>(word[0] - 'a' + 'A');
        words.insert(word);
    }
    // The set removes duplicates; the order it gives is later replaced by the collator's sort.
    return { words.begin(), words.end() };
}

struct TBenchTable
{
    std::string File;
    TSpellcheckLexicon Lexicon { EnglishUS };
    std::vector<std::string> Known;
    std::vector<std::string> Unknown;
};

const TBenchTable& BenchTable()
{
    // Built on first use and kept for the whole run, so every benchmark shares one decoded
    // lexicon.
    static const TBenchTable* table = [] {
        auto* made = new TBenchTable;
        std::vector<std::string> words = SystemWords();
        // With fewer than 42,500 usable system words, the generated list replaces them entirely
        // rather than topping them up.
        if (words.size() < WordCount / 2)
            words = GeneratedWords();
        const TLocaleCollator& collator = LanguageCollator(EnglishUS);
        SortForWordTable(words, collator);
        made->File = EncodeWordTable(words, EnglishUS, false, collator.CaseSwitchTable());
        made->Lexicon.Kind = TLexiconKind::WordTable;
        DecodeWordTable(made->File, collator.CaseSwitchTable(), made->Lexicon.Table);
        std::mt19937 random(1);
        // Known words may repeat. Each candidate for an unknown word gets "q" appended and its
        // middle letter set to 'z': "cat" becomes "cazq". A candidate is kept only if the lexicon
        // has no match, so Unknown can hold fewer than 1000 words.
        while (made->Known.size() < 1000) {
            const std::string& word = words[random() % words.size()];
            made->Known.push_back(word);
            std::string changed = word + "q";
            changed[changed.size() / 2] = 'z';
            if (made->Lexicon.FindEqualRun(changed).Empty())
                made->Unknown.push_back(changed);
        }
        return made;
    }();
    return *table;
}

void BM_DecodeWordTable(benchmark::State& state)
{
    const TBenchTable& bench = BenchTable();
    const TCaseSwitchTable& caseSwitch = LanguageCollator(EnglishUS).CaseSwitchTable();
    for (auto _ : state) {
        // A fresh table in each iteration, so no decoded storage is reused; the counters describe
        // the shared lexicon instead.
        TWordTable table;
        benchmark::DoNotOptimize(DecodeWordTable(bench.File, caseSwitch, table));
    }
    state.counters["words"] = bench.Lexicon.WordCount();
    state.counters["file_KiB"] = static_cast<double>(bench.File.size()) / 1024;
    state.counters["data_KiB"] = static_cast<double>(bench.Lexicon.Table.Data.size()) / 1024;
}
BENCHMARK(BM_DecodeWordTable)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void Lookup(benchmark::State& state, const std::vector<std::string>& words)
{
    const TSpellcheckLexicon& lexicon = BenchTable().Lexicon;
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lexicon.FindEqualRun(words[next]));
        // Wraps to the first word after the last, so every iteration looks up a word from the
        // fixed list in turn.
        next = (next + 1) % words.size();
    }
}

void BM_LookupKnownWord(benchmark::State& state)
{
    Lookup(state, BenchTable().Known);
}
BENCHMARK(BM_LookupKnownWord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LookupUnknownWord(benchmark::State& state)
{
    Lookup(state, BenchTable().Unknown);
}
BENCHMARK(BM_LookupUnknownWord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
