#include "GeneratedDocument.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "layout/Pagination.h"
#include "layout/ParagraphLayout.h"
#include "model/Doc.h"
#include "model/PostActions.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

// Pagination of a generated document of about 1000 letter pages: plain paragraphs of
// 10 to 130 words with bold, italic and size changes, a heading that keeps with the
// next paragraph every ninth paragraph, spacing and widow control. Measured: building
// every page from scratch with the lines already laid out (what a re-pagination after
// a zoom or a page setup change costs), and the step after typing one character into a
// paragraph on page 500: the local re-layout and whatever re-pagination it needs.

namespace {

constexpr int32_t TargetPages = 1000;

TDoc& Document()
{
    static std::unique_ptr<TDoc> doc = MakeLongDocument(TargetPages, TDocVisibility::Hidden);
    return *doc;
}

void BM_PaginateFromScratch(benchmark::State& state)
{
    TDoc& doc = Document();
    for (auto _ : state) {
        doc.ClearPages();
        doc.PaginateAll();
        benchmark::DoNotOptimize(doc.PageCount());
    }
    state.counters["pages"] = doc.PageCount();
}
BENCHMARK(BM_PaginateFromScratch)->Unit(benchmark::kMillisecond);

// The same with every paragraph's line layout dropped first: pagination lays it out.
void BM_LayoutAndPaginateFromScratch(benchmark::State& state)
{
    TDoc& doc = Document();
    for (auto _ : state) {
        LayOutAndPaginateFromScratch(doc);
        benchmark::DoNotOptimize(doc.PageCount());
    }
    state.counters["pages"] = doc.PageCount();
}
BENCHMARK(BM_LayoutAndPaginateFromScratch)->Unit(benchmark::kMillisecond);

// Types characters into the paragraph's text, or takes those typed before away
// again, as an edit changes the stream: the paragraph keeps its size over the run.
void TypeOrDeleteCharacters(TPar& par, bool type, size_t count)
{
    const uint8_t* data = par.Stream.Data();
    int32_t at = par.Stream.Size();
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsRun()) {
            at = item.Offset;
            break;
        }
    }
    std::string stream(reinterpret_cast<const char*>(data), static_cast<size_t>(par.Stream.Size()));
    if (type)
        stream.insert(static_cast<size_t>(at) + 1,
                      std::string(count, 'e') + (count > 1 ? " " : ""));
    else
        stream.erase(static_cast<size_t>(at) + 1, count > 1 ? count + 1 : 1);
    par.Stream.Clear();
    par.Stream.AppendString(stream);
    DeriveCharCodes(par.Stream, par.Codes);
    par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

void BM_TypeOnPage500(benchmark::State& state)
{
    TDoc& doc = Document();
    doc.ClearPages();
    doc.PaginateAll();
    const int32_t p = ParagraphOnPage(doc, TargetPages / 2);
    int64_t repaginations = 0;
    bool type = true;
    for (auto _ : state) {
        doc.GetPostActions().Reset();
        TypeOrDeleteCharacters(*doc.Par(p), type, static_cast<size_t>(state.range(0)));
        type = !type;
        doc.RelayoutParagraph(p);
        repaginations += doc.GetPostActions().RelayoutFrom != NoParagraph ? 1 : 0;
        doc.RepaginateFromMark();
        benchmark::DoNotOptimize(doc.PageCount());
    }
    state.counters["repaginated"] =
        benchmark::Counter(static_cast<double>(repaginations), benchmark::Counter::kAvgIterations);
}
// Arguments: characters typed at once; 1 keeps the line count, 150 adds a line, so
// that the pages from the edit on are built again.
BENCHMARK(BM_TypeOnPage500)
    ->Arg(1)
    ->Arg(150)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One paragraph of words without a break, of 100 KB, 1 MB and 10 MB (what pasting a
// long single-line text gives): its lines laid out from nothing and placed on pages.
// The time per byte stays the same as the paragraph grows.
void BM_LayOutOneLongParagraph(benchmark::State& state)
{
    const auto length = static_cast<size_t>(state.range(0));
    TDoc doc;
    doc.BaseResolution = 96;
    TPar& par = *doc.Par(0);
    par.Format = DefaultParFormat();
    std::string text;
    text.reserve(length + 12);
    for (uint32_t word = 0; text.size() < length; ++word) {
        text.append(1 + (word * 7 + word / 3) % 11, static_cast<char>('a' + word % 26));
        text += ' ';
    }
    par.Stream.AppendString(text);
    AppendObjectItem(par.Stream, tkSpecialChar, ccParagraphMark);
    DeriveCharCodes(par.Stream, par.Codes);
    // Once before: the first layout also allocates the lines, which the runs measured
    // take from the pool.
    doc.PaginateAll();
    for (auto _ : state) {
        LayOutAndPaginateFromScratch(doc);
        benchmark::DoNotOptimize(doc.PageCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(length));
    state.counters["pages"] = doc.PageCount();
    state.counters["lines"] = static_cast<double>(par.Lines.size());
}
BENCHMARK(BM_LayOutOneLongParagraph)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);

} // namespace
