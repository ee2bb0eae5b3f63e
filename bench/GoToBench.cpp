#include "GeneratedDocument.h"
#include "dialogs/GoToCore.h"
#include "model/Doc.h"

#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

// The Go To window on a generated document of about 1000 letter pages, paginated once:
// "Line" 50000 from the start of the document (counting the lines of every page up to
// the target and moving the caret there), and the window's refresh for lines with the
// caret at the end (the caret's line and the line count over all pages), which runs at
// every interface update while the window shows.

namespace {

constexpr int32_t TargetPages = 1000;

TDoc& Document()
{
    static std::unique_ptr<TDoc> doc = [] {
        std::unique_ptr<TDoc> made = MakeLongDocument(TargetPages, TDocVisibility::Hidden);
        made->PaginateAll();
        return made;
    }();
    return *doc;
}

void BM_GoToLine50000(benchmark::State& state)
{
    TDoc& doc = Document();
    for (auto _ : state) {
        state.PauseTiming();
        doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
        state.ResumeTiming();
        benchmark::DoNotOptimize(GoToObject(doc, TGoToKind::Line, u"50000"));
    }
    state.counters["pages"] = doc.PageCount();
    state.counters["lines"] = static_cast<double>(FindGoToPlace(doc, TGoToKind::Line).Maximum);
    state.counters["caret_line"] =
        static_cast<double>(FindGoToPlace(doc, TGoToKind::Line).Current + 1);
}
BENCHMARK(BM_GoToLine50000)->Unit(benchmark::kMillisecond);

void BM_GoToLineRefresh(benchmark::State& state)
{
    TDoc& doc = Document();
    GoToObject(doc, TGoToKind::Line, u"+2147483647");
    for (auto _ : state)
        benchmark::DoNotOptimize(FindGoToPlace(doc, TGoToKind::Line));
}
BENCHMARK(BM_GoToLineRefresh)->Unit(benchmark::kMillisecond);

} // namespace
