#include "BenchSupport.h"
#include "GeneratedRtf.h"
#include "model/Doc.h"

#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

// The Control Board's navigation pages on a generated document of about 1000 pages with
// 2,000 headings, 2,000 bookmarks and 5,000 index entries.

namespace {

constexpr int32_t TargetPages = 1000;
constexpr TNavigationMarks Marks { 2000, 2000, 5000 };

TDoc& Document()
{
    static const std::unique_ptr<TDoc> doc = [] {
        auto opened = std::make_unique<TDoc>(TDocVisibility::Hidden);
        OpenRtfFromMemory(*opened, MakeNavigationRtf(TargetPages, Marks));
        opened->PaginateAll();
        return opened;
    }();
    return *doc;
}

void BM_NavigationDocument(benchmark::State& state)
{
    TDoc& doc = Document();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.PageCount());
    doc.UpdateFieldList();
    doc.UpdateIndexEntryList();
    state.counters["pages"] = doc.PageCount();
    state.counters["bookmarks"] = static_cast<double>(doc.BookmarkNames.size());
    state.counters["index_entries"] = static_cast<double>(doc.IndexEntries.size());
}
BENCHMARK(BM_NavigationDocument)->Iterations(1);

} // namespace
