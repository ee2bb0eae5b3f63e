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

void BuildParagraph(TPar& par, int32_t index, uint32_t& seed)
{
    static const char* words[] = { "pagination", "of",    "long",  "documents", "flows",    "lines",
                                   "into",       "boxes", "while", "keeping",   "headings", "with",
                                   "their",      "text",  "and",   "widows",    "away" };
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    par.Format = DefaultParFormat();
    par.Stream.Clear();
    if (index % 9 == 0) {
        par.Format[TParAttr::KeepWithNext] = 1;
        par.Format[TParAttr::SpaceBefore] = 240;
        AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Bold), 1);
        AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Size), 28);
        par.Stream.AppendString("Heading " + std::to_string(index));
    } else {
        par.Format[TParAttr::WidowControl] = 1;
        par.Format[TParAttr::SpaceAfter] = 120;
        const uint32_t count = 10 + next(120);
        for (uint32_t w = 0; w < count; ++w) {
            if (next(13) == 0)
                AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Bold),
                                 static_cast<int32_t>(next(2)));
            if (next(23) == 0)
                AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Italic),
                                 static_cast<int32_t>(next(2)));
            if (next(31) == 0)
                AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Size),
                                 18 + 2 * static_cast<int32_t>(next(4)));
            par.Stream.AppendString(words[next(17)]);
            par.Stream.AppendString(" ");
        }
    }
    AppendObjectItem(par.Stream, tkSpecialChar, ccParagraphMark);
    DeriveCharCodes(par.Stream, par.Codes);
    par.Flags &= static_cast<uint16_t>(~(TPar::pfLaidOut | TPar::pfNormalized));
}

// A document of about TargetPages pages, laid out and paginated once.
std::unique_ptr<TDoc> MakeDocument()
{
    auto doc = std::make_unique<TDoc>();
    doc->BaseResolution = 96;
    uint32_t seed = 2024;
    // Roughly 11 paragraphs fill a page; one more round if it fell short.
    int32_t paragraphs = TargetPages * 11;
    for (;;) {
        while (doc->ParCount() < paragraphs) {
            TPar* par = NewParagraph(doc.get());
            doc->Paragraphs.insert(doc->Paragraphs.begin() + doc->StoryCounts[0], par);
            ++doc->StoryCounts[0];
        }
        for (int32_t p = 0; p < doc->ParCount(); ++p)
            BuildParagraph(*doc->Par(p), p, seed);
        doc->SetFlag(dfSectionBoundsDirty, true);
        doc->ClearPages();
        doc->PaginateAll();
        if (doc->PageCount() >= TargetPages)
            break;
        paragraphs = paragraphs * TargetPages / std::max(1, doc->PageCount()) + 20;
    }
    return doc;
}

TDoc& Document()
{
    static std::unique_ptr<TDoc> doc = MakeDocument();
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
        doc.ClearPages();
        doc.InvalidateAllLayouts();
        doc.PaginateAll();
        benchmark::DoNotOptimize(doc.PageCount());
    }
    state.counters["pages"] = doc.PageCount();
}
BENCHMARK(BM_LayoutAndPaginateFromScratch)->Unit(benchmark::kMillisecond);

// The first body paragraph of page 500.
int32_t ParagraphOnPage(TDoc& doc, int32_t page)
{
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        const TPar& par = *doc.Par(p);
        if (!par.Lines.empty() && par.Lines.front()->Box &&
            par.Lines.front()->Box->Page->PageIndex == page &&
            par.Format[TParAttr::KeepWithNext] == 0)
            return p;
    }
    return doc.ParCount() / 2;
}

// Types characters into the paragraph's text, or takes those typed before away
// again, as an edit changes the stream: the paragraph keeps its size over the run.
void TypeOrDeleteCharacters(TPar& par, bool type, size_t count)
{
    const uint8_t* data = par.Stream.Data();
    int32_t at = 0;
    while (at < par.Stream.Size() && data[at] == 0)
        at += ParTagSize;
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

} // namespace
