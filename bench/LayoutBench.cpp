#include "layout/Line.h"
#include "layout/LinePool.h"
#include "layout/ParagraphLayout.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/TabManager.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

// Line layout of a whole generated document from scratch: 200,000 paragraphs of 5 to
// 120 words in eight fonts and styles, four sizes, with tabs and em dashes; a quarter
// each left-aligned, justified, centred and right-aligned, a quarter with tab stops of
// every kind. The text width is that of a letter page with 1.25-inch margins. Counters:
// lines per second, heap allocations per line and the peak resident memory.

namespace {

// Every allocation through operator new, to show that a warm layout makes none per line.
uint64_t g_allocations = 0;

} // namespace

// The replacements pair malloc with free; GCC cannot see that across the replaced
// operators and warns about every delete it inlines.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr int32_t ParagraphCount = 200'000;
constexpr int32_t TextWidth = 8640; // twips

class TRandom
{
public:
    uint32_t Next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(m_state >> 33);
    }
    uint32_t Below(uint32_t n) { return Next() % n; }

private:
    uint64_t m_state { 0x5EED };
};

const std::array<const char*, 48> Words = {
    "the",     "quick",    "brown",     "fox",      "jumps",   "over",     "lazy",     "dog",
    "layout",  "measures", "every",     "position", "with",    "cached",   "widths",   "of",
    "its",     "font",     "and",       "breaks",   "lines",   "at",       "blanks",   "while",
    "hyphens", "dashes",   "and",       "tabs",     "give",    "further",  "chances",  "to",
    "end",     "a",        "paragraph", "which",    "remains", "readable", "through",  "all",
    "sizes",   "AVATAR",   "Toward",    "Wave",     "12.50",   "1,234.5",  "document", "processor",
};

struct TStyle
{
    int32_t Font;
    int32_t Bold;
    int32_t Italic;
};

std::unique_ptr<TDoc> GenerateDocument()
{
    auto doc = std::make_unique<TDoc>();
    TFontManager& fonts = GetFontManager();
    const std::array<TStyle, 8> styles = { {
        { fonts.TimesNewRomanIndex, 0, 0 },
        { fonts.ArialIndex, 0, 0 },
        { fonts.TimesNewRomanIndex, 1, 0 },
        { fonts.IndexOfFont("Liberation Sans"), 0, 1 },
        { fonts.IndexOfFont("DejaVu Serif"), 0, 0 },
        { fonts.IndexOfFont("DejaVu Sans"), 1, 1 },
        { fonts.IndexOfFont("Liberation Mono"), 0, 0 },
        { fonts.ArialIndex, 1, 0 },
    } };
    const std::array<int32_t, 4> sizes = { 20, 22, 24, 28 };

    TTabManager& tabs = GetTabManager();
    TTabTable table;
    table.Add(PackTabStop(1440, taLeft, tlNone));
    table.Add(PackTabStop(2880, taCenter, tlNone));
    table.Add(PackTabStop(4320, taDecimal, tlDots));
    table.Add(PackTabStop(8000, taRight, tlHyphens));
    const int32_t tabTable = tabs.FindOrAddTable(table);

    TRandom random;
    FreeParagraph(doc->Paragraphs.front());
    doc->Paragraphs.clear();
    doc->Paragraphs.reserve(ParagraphCount);
    for (int32_t p = 0; p < ParagraphCount; ++p) {
        TPar* par = NewParagraph(doc.get());
        par->Format = DefaultParFormat();
        par->Format[TParAttr::Alignment] = p % 4 == 3 ? 2 : p % 4;
        if (p % 4 == 3)
            par->Format[TParAttr::TabTable] = tabTable;
        if (p % 5 == 0)
            par->Format[TParAttr::FirstIndent] = 360;
        const uint32_t wordCount = 5 + random.Below(116);
        for (uint32_t w = 0; w < wordCount; ++w) {
            if (w % 9 == 0) {
                const TStyle& style = styles[random.Below(styles.size())];
                AppendObjectItem(par->Stream, static_cast<int>(TCharAttr::Font), style.Font);
                AppendObjectItem(par->Stream, static_cast<int>(TCharAttr::Bold), style.Bold);
                AppendObjectItem(par->Stream, static_cast<int>(TCharAttr::Italic), style.Italic);
                AppendObjectItem(par->Stream, static_cast<int>(TCharAttr::Size),
                                 sizes[random.Below(sizes.size())]);
            }
            par->Stream.AppendString(Words[random.Below(Words.size())]);
            const uint32_t separator = random.Below(40);
            if (separator == 0)
                AppendObjectItem(par->Stream, tkSpecialChar, ccTab);
            else if (separator == 1)
                AppendObjectItem(par->Stream, tkSpecialChar, ccEmDash);
            else
                par->Stream.AppendByte(' ');
        }
        AppendObjectItem(par->Stream, tkSpecialChar, ccParagraphMark);
        DeriveCharCodes(par->Stream, par->Codes);
        doc->Paragraphs.push_back(par);
    }
    doc->StoryCounts = { ParagraphCount, 0, 0, 0 };
    return doc;
}

// 20,000 paragraphs of 20 to 80 words in the document's Latin faces: a quarter in Latin
// letters, the others mixed with Chinese ideographs (any of 4,000), Japanese kana, Korean
// syllables, symbols and emoji that the faces lack, so that every one of them is measured
// in a face that stands in for it.
constexpr int32_t MixedParagraphCount = 20'000;

void AppendUnicode(TMemory& stream, char32_t c)
{
    if (c > 0xFFFF) {
        c -= 0x10000;
        AppendObjectItem(stream, tkUnicodeChar, static_cast<int32_t>(0xD800 + (c >> 10)));
        AppendObjectItem(stream, tkUnicodeChar, static_cast<int32_t>(0xDC00 + (c & 0x3FF)));
        return;
    }
    AppendObjectItem(stream, tkUnicodeChar, static_cast<int32_t>(c));
}

std::unique_ptr<TDoc> GenerateMixedScriptDocument()
{
    auto doc = std::make_unique<TDoc>();
    TFontManager& fonts = GetFontManager();
    const std::array<int32_t, 3> faces = { fonts.TimesNewRomanIndex, fonts.ArialIndex,
                                           fonts.IndexOfFont("Liberation Sans") };
    TRandom random;
    FreeParagraph(doc->Paragraphs.front());
    doc->Paragraphs.clear();
    doc->Paragraphs.reserve(MixedParagraphCount);
    for (int32_t p = 0; p < MixedParagraphCount; ++p) {
        TPar* par = NewParagraph(doc.get());
        par->Format = DefaultParFormat();
        AppendObjectItem(par->Stream, static_cast<int>(TCharAttr::Font),
                         faces[random.Below(faces.size())]);
        AppendObjectItem(par->Stream, static_cast<int>(TCharAttr::Size), 20 + 4 * (p % 3));
        const uint32_t wordCount = 20 + random.Below(61);
        for (uint32_t w = 0; w < wordCount; ++w) {
            const uint32_t kind = p % 4 == 0 ? 0 : random.Below(6);
            const uint32_t length = 1 + random.Below(4);
            for (uint32_t i = 0; i < length; ++i) {
                switch (kind) {
                case 1:
                case 2:
                    AppendUnicode(par->Stream, 0x4E00 + random.Below(4000));
                    break;
                case 3:
                    AppendUnicode(par->Stream, 0x3041 + random.Below(86));
                    break;
                case 4:
                    AppendUnicode(par->Stream, 0xAC00 + random.Below(2000));
                    break;
                case 5:
                    AppendUnicode(par->Stream, i % 2 ? 0x2605 : 0x1F600 + random.Below(60));
                    break;
                default:
                    par->Stream.AppendString(Words[random.Below(Words.size())]);
                    i = length;
                    break;
                }
            }
            par->Stream.AppendByte(' ');
        }
        AppendObjectItem(par->Stream, tkSpecialChar, ccParagraphMark);
        DeriveCharCodes(par->Stream, par->Codes);
        doc->Paragraphs.push_back(par);
    }
    doc->StoryCounts = { MixedParagraphCount, 0, 0, 0 };
    return doc;
}

int64_t LayOutDocument(TDoc& doc)
{
    int64_t lines = 0;
    for (TPar* par : doc.Paragraphs) {
        ReformatParagraph(*par, TRelayout::Yes, TextWidth);
        lines += static_cast<int64_t>(par->Lines.size());
    }
    return lines;
}

double PeakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

void Report(benchmark::State& state, int64_t lines, uint64_t allocations)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(lines) * iterations, benchmark::Counter::kIsRate);
    state.counters["allocs_per_line"] =
        static_cast<double>(allocations) / (static_cast<double>(lines) * iterations);
    state.counters["peak_MB"] = PeakResidentMegabytes();
}

using TGenerator = std::unique_ptr<TDoc> (*)();

// A document laid out for the first time in each iteration: every line is new.
void LayOutCold(benchmark::State& state, TGenerator generate)
{
    int64_t lines = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TDoc> doc = generate();
        const uint64_t before = g_allocations;
        state.ResumeTiming();
        lines = LayOutDocument(*doc);
        state.PauseTiming();
        allocations += g_allocations - before;
        doc.reset();
        state.ResumeTiming();
    }
    Report(state, lines, allocations);
}

// A document laid out again from scratch in each iteration.
void LayOutWarm(benchmark::State& state, TGenerator generate)
{
    std::unique_ptr<TDoc> doc = generate();
    LayOutDocument(*doc);
    int64_t lines = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        doc->InvalidateAllLayouts();
        const uint64_t before = g_allocations;
        state.ResumeTiming();
        lines = LayOutDocument(*doc);
        state.PauseTiming();
        allocations += g_allocations - before;
        state.ResumeTiming();
    }
    Report(state, lines, allocations);
}

} // namespace

// The first layout of a document: every line and boundary buffer is new.
static void BM_LayoutDocumentCold(benchmark::State& state)
{
    LayOutCold(state, GenerateDocument);
}
BENCHMARK(BM_LayoutDocumentCold)->Unit(benchmark::kMillisecond)->Iterations(1);

// Laying the document out again from scratch (streams normalised anew, every line
// rebuilt) once the line pool holds what it needs: no allocation per line.
static void BM_LayoutDocumentWarm(benchmark::State& state)
{
    LayOutWarm(state, GenerateDocument);
}
BENCHMARK(BM_LayoutDocumentWarm)->Unit(benchmark::kMillisecond);

// The first layout of text in other scripts: each character finds the face that shows it.
static void BM_LayoutMixedScriptsCold(benchmark::State& state)
{
    LayOutCold(state, GenerateMixedScriptDocument);
}
BENCHMARK(BM_LayoutMixedScriptsCold)->Unit(benchmark::kMillisecond)->Iterations(1);

// Laying the same text out again, every character's face known.
static void BM_LayoutMixedScriptsWarm(benchmark::State& state)
{
    LayOutWarm(state, GenerateMixedScriptDocument);
}
BENCHMARK(BM_LayoutMixedScriptsWarm)->Unit(benchmark::kMillisecond);
