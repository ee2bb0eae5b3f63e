#include "model/FontManager.h"
#include "model/Kerning.h"
#include "platform/DeviceContext.h"
#include "platform/Fonts.h"

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// Line measurement selects a font for every run of text and adds up cached widths and
// kerning amounts. A 100,000-character text in runs of 5 to 44 characters cycles through
// eight fonts (missing faces that are substituted, installed ones, bold, italic, scaled,
// three sizes); after the first pass every font comes from the cache, and no font file
// may be opened again.

namespace {

constexpr size_t TextLength = 100'000;

struct TRun
{
    TCharFormat Format;
    int32_t Height { 0 };
    std::string Text;
};

std::vector<TRun> MixedRuns(TFontManager& fonts)
{
    const int32_t sans = fonts.IndexOfFont("Liberation Sans");
    const int32_t serif = fonts.IndexOfFont("DejaVu Serif");
    struct TStyle
    {
        int32_t Font;
        int32_t Bold;
        int32_t Italic;
        int32_t Scale;
        int32_t Height;
    };
    const TStyle styles[] = {
        { fonts.TimesNewRomanIndex, 0, 0, 100, -16 },
        { fonts.ArialIndex, 0, 0, 100, -16 },
        { fonts.TimesNewRomanIndex, 1, 0, 100, -16 },
        { sans, 0, 1, 100, -13 },
        { serif, 0, 0, 100, -19 },
        { serif, 1, 1, 100, -16 },
        { sans, 0, 0, 80, -16 },
        { fonts.ArialIndex, 1, 0, 100, -24 },
    };
    const std::string words =
        "The quick brown fox jumps over the lazy dog. AVATAR Toward Wave, 1234567890! ";
    std::vector<TRun> runs;
    size_t length = 0;
    for (size_t n = 0; length < TextLength; ++n) {
        const TStyle& style = styles[n % std::size(styles)];
        TRun run;
        run.Format = DefaultCharFormat();
        run.Format[TCharAttr::Font] = style.Font;
        run.Format[TCharAttr::Bold] = style.Bold;
        run.Format[TCharAttr::Italic] = style.Italic;
        run.Format[TCharAttr::HorzScale] = style.Scale;
        run.Height = style.Height;
        const size_t size = std::min(5 + (n * 7) % 40, TextLength - length);
        for (size_t i = 0; i < size; ++i)
            run.Text.push_back(words[(length + i) % words.size()]);
        length += size;
        runs.push_back(std::move(run));
    }
    return runs;
}

int64_t MeasureText(TFontManager& fonts, TDeviceContext& dc, const std::vector<TRun>& runs)
{
    int64_t width = 0;
    for (const TRun& run : runs) {
        const TSharedFont& font =
            fonts.SelectFont(run.Format, run.Height, dc, SelectIntoContext::Yes, RetryMode::No);
        const TKerningPairs& pairs = GetKerningManager().SelectPairs(run.Format, run.Height, dc);
        width += font.TextWidth(run.Text);
        for (size_t i = 1; i < run.Text.size(); ++i)
            width += pairs.GetKerning(static_cast<uint8_t>(run.Text[i - 1]),
                                      static_cast<uint8_t>(run.Text[i]));
    }
    return width;
}

void ReportCounters(benchmark::State& state, uint64_t opensBefore, uint64_t createdBefore)
{
    state.counters["file_opens"] = static_cast<double>(FontFileOpenCount() - opensBefore);
    state.counters["fonts_created"] = static_cast<double>(FontCreationCount() - createdBefore);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(TextLength));
}

} // namespace

// Every font cached: the steady state of layout.
static void BM_FontCacheMeasureMixedRuns(benchmark::State& state)
{
    TFontManager& fonts = GetFontManager();
    TDeviceContext dc;
    const std::vector<TRun> runs = MixedRuns(fonts);
    MeasureText(fonts, dc, runs);
    const uint64_t opens = FontFileOpenCount();
    const uint64_t created = FontCreationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasureText(fonts, dc, runs));
    ReportCounters(state, opens, created);
}
BENCHMARK(BM_FontCacheMeasureMixedRuns)->Unit(benchmark::kMillisecond);

// A fresh manager each time: fonts and kerning tables are made anew, from faces that
// stay open.
static void BM_FontCacheMeasureMixedRunsCold(benchmark::State& state)
{
    TDeviceContext dc;
    {
        TFontManager warm;
        MeasureText(warm, dc, MixedRuns(warm));
    }
    const uint64_t opens = FontFileOpenCount();
    const uint64_t created = FontCreationCount();
    for (auto _ : state) {
        state.PauseTiming();
        GetKerningManager().Clear();
        auto fonts = std::make_unique<TFontManager>();
        const std::vector<TRun> runs = MixedRuns(*fonts);
        state.ResumeTiming();
        benchmark::DoNotOptimize(MeasureText(*fonts, dc, runs));
        state.PauseTiming();
        fonts.reset();
        state.ResumeTiming();
    }
    GetKerningManager().Clear();
    ReportCounters(state, opens, created);
}
BENCHMARK(BM_FontCacheMeasureMixedRunsCold)->Unit(benchmark::kMillisecond);
