#include "BenchSupport.h"
#include "OpenedDocuments.h"
#include "model/Doc.h"
#include "support/TestData.h"

#include <string>

#include <benchmark/benchmark.h>

// Opening the long ODT documents of the test data (about 700 and 800 letter pages of
// headings, paragraphs, lists, tables and notes, one written by LibreOffice and one by
// pandoc) and laying them out into pages, as opening a document and showing it does.

namespace {

std::string LongOdt(const char* name)
{
    return TestDataFolder() + "/io/odt/" + name;
}

void BM_OpenOdt(benchmark::State& state, const char* name)
{
    MeasureOpenedDocument(state, LongOdt(name), [](TDoc&) {});
}
BENCHMARK_CAPTURE(BM_OpenOdt, libreoffice, "long-libreoffice.odt")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_OpenOdt, pandoc, "long-pandoc.odt")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Opening and paginating the whole document: the time until every page count is known.
void BM_OpenAndPaginateOdt(benchmark::State& state, const char* name)
{
    MeasureOpenedDocument(state, LongOdt(name), [](TDoc& doc) { doc.PaginateAll(); });
}
BENCHMARK_CAPTURE(BM_OpenAndPaginateOdt, libreoffice, "long-libreoffice.odt")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_OpenAndPaginateOdt, pandoc, "long-pandoc.odt")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
