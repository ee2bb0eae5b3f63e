#include "BenchSupport.h"
#include "language/HyphManager.h"
#include "language/HyphenateWord.h"
#include "platform/CodePageConverter.h"
#include "platform/Locale.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

// HyphenateWord as line layout calls it, on the patterns of the system's hyphenation
// dictionaries (read as the data tool reads them) and a few thousand words of the system's
// word lists. Every other word of the list is an exception word, so each measured word is
// first missed by the bisection of a full list and then goes through the rule, the most
// work a word can take. Besides the mean per call, the counters give the median and the
// 95th percentile over the words, each word timed on its own.

namespace {

constexpr int32_t EnglishUS = 1033;
constexpr int32_t German = 1031;
constexpr size_t SampledWords = 4000;
// Calls per word when each word is timed on its own, so that the clock's own cost vanishes.
constexpr int32_t CallsPerTimedWord = 50;

const char* const EnglishPatterns = "/usr/share/hyphen/hyph_en_US.dic";
const char* const GermanPatterns = "/usr/share/hyphen/hyph_de_DE.dic";
const char* const EnglishWords = "/usr/share/dict/scowl/english-words.35";
const char* const GermanWords = "/usr/share/dict/ngerman";

// Lines of a hyphenation dictionary that carry settings rather than patterns.
const std::string_view KeywordLines[] = {
    "LEFTHYPHENMIN",          "RIGHTHYPHENMIN", "COMPOUNDLEFTHYPHENMIN",
    "COMPOUNDRIGHTHYPHENMIN", "NEXTLEVEL",      "NOHYPHEN"
};

std::optional<std::string> ToCodePage1252(std::string_view charset, std::string_view text)
{
    const std::optional<std::u16string> wide = CharsetToWide(charset, text);
    if (!wide)
        return std::nullopt;
    // Strict: a character code page 1252 lacks drops the line.
    return WideToCharset("windows-1252", *wide);
}

void TrimLineEnd(std::string& line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
}

bool IsKeywordLine(std::string_view line)
{
    return std::any_of(std::begin(KeywordLines), std::end(KeywordLines),
                       [line](std::string_view keyword) { return line.starts_with(keyword); });
}

// The patterns of a dictionary in file order: its first line names the character set; the
// settings, comments and the replacements after a "/" are left out.
std::vector<std::string> ReadPatterns(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::string charset;
    if (!std::getline(in, charset))
        return {};
    TrimLineEnd(charset);
    std::vector<std::string> patterns;
    std::string line;
    while (std::getline(in, line)) {
        TrimLineEnd(line);
        if (line.empty() || line[0] == '%' || line[0] == '#' || IsKeywordLine(line))
            continue;
        line.resize(std::min(line.size(), line.find('/')));
        if (std::optional<std::string> pattern = ToCodePage1252(charset, line))
            patterns.push_back(std::move(*pattern));
    }
    return patterns;
}

struct TWordSample
{
    std::vector<std::string> Measured;
    std::vector<std::string> Others;
};

// Words spread evenly over the list, prepared as line layout prepares them; the rest of the
// list is kept to fill the exception words.
TWordSample ReadWords(const char* path, int32_t language)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        TrimLineEnd(line);
        const std::optional<std::string> word = ToCodePage1252("UTF-8", line);
        if (!word)
            continue;
        if (std::optional<std::string> prepared = PrepareWordForHyphenation(language, *word))
            words.push_back(std::move(*prepared));
    }
    TWordSample sample;
    const size_t step = std::max<size_t>(1, words.size() / SampledWords);
    for (size_t i = 0; i < words.size(); ++i)
        (i % step == 0 ? sample.Measured : sample.Others).push_back(std::move(words[i]));
    return sample;
}

TLangHyphData MakeData(int32_t language, std::vector<std::string> patterns,
                       const std::vector<std::string>& exceptionWords)
{
    TLangHyphData data;
    data.Language = PrimaryLanguage(language);
    data.HasData = true;
    data.Patterns = THyphenationPatterns(patterns);
    std::vector<THyphenationException> exceptions;
    for (size_t i = 0; i < exceptionWords.size(); i += 2)
        exceptions.push_back({ exceptionWords[i], 0 });
    data.Exceptions = THyphenationExceptions::FromWords(std::move(exceptions));
    return data;
}

// Each word timed on its own: the microseconds of one call, per word.
std::vector<double> TimePerWord(const TLangHyphData& data, const std::vector<std::string>& words)
{
    std::vector<double> times;
    times.reserve(words.size());
    std::vector<int32_t> breaks;
    for (const std::string& word : words) {
        const auto start = TBenchClock::now();
        for (int32_t call = 0; call < CallsPerTimedWord; ++call) {
            HyphenateWord(data, word, breaks);
            benchmark::DoNotOptimize(breaks.data());
        }
        times.push_back(MicrosecondsSince(start) / CallsPerTimedWord);
    }
    return times;
}

void RunHyphenateWord(benchmark::State& state, int32_t language, const char* patternFile,
                      const char* wordFile)
{
    std::vector<std::string> patterns = ReadPatterns(patternFile);
    TWordSample sample = ReadWords(wordFile, language);
    if (patterns.empty() || sample.Measured.empty()) {
        state.SkipWithError("the system's hyphenation patterns or word list are missing");
        return;
    }
    const size_t patternCount = patterns.size();
    const TLangHyphData data = MakeData(language, std::move(patterns), sample.Others);

    std::vector<int32_t> breaks;
    size_t next = 0;
    size_t breakCount = 0;
    for (auto _ : state) {
        HyphenateWord(data, sample.Measured[next], breaks);
        breakCount += breaks.size();
        next = next + 1 == sample.Measured.size() ? 0 : next + 1;
    }
    benchmark::DoNotOptimize(breakCount);

    const std::vector<double> times = TimePerWord(data, sample.Measured);
    state.counters["words"] = static_cast<double>(sample.Measured.size());
    state.counters["patterns"] = static_cast<double>(patternCount);
    state.counters["exceptions"] = static_cast<double>(data.Exceptions.size());
    state.counters["median_us"] = Percentile(times, 0.5);
    state.counters["p95_us"] = Percentile(times, 0.95);
}

void BM_HyphenateWordEnglish(benchmark::State& state)
{
    RunHyphenateWord(state, EnglishUS, EnglishPatterns, EnglishWords);
}
BENCHMARK(BM_HyphenateWordEnglish)->Unit(benchmark::kMicrosecond);

void BM_HyphenateWordGerman(benchmark::State& state)
{
    RunHyphenateWord(state, German, GermanPatterns, GermanWords);
}
BENCHMARK(BM_HyphenateWordGerman)->Unit(benchmark::kMicrosecond);

} // namespace
