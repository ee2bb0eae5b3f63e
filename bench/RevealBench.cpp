#include "GeneratedDocument.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/StyleManager.h"
#include "panels/RevealPage.h"
#include "panels/RevealReport.h"

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

// The Reveal formatting report of a whole generated document of 1,000 pages (bold, italic and
// size changes, headings every ninth paragraph): indexing the text and writing the report
// after an edit, writing the report again from the index it kept, and the page's refresh
// that finds its inputs unchanged and builds nothing.

namespace {

constexpr int32_t Pages = 1000;

struct TRevealScope
{
    explicit TRevealScope(bool direct) : Saved(GetOptions().Internal)
    {
        uint32_t& flags = GetOptions().Internal.Flags;
        flags |= TInternalOptions::ifRevealForDoc;
        flags = direct ? flags | TInternalOptions::ifRevealDirect
                       : flags & ~TInternalOptions::ifRevealDirect;
        GetOptions().Internal.RevealCategories = 255;
    }
    ~TRevealScope() { GetOptions().Internal = Saved; }
    TInternalOptions Saved;
};

TDoc& LongDocument()
{
    static const std::unique_ptr<TDoc> doc = [] {
        std::unique_ptr<TDoc> made = MakeLongDocument(Pages, TDocVisibility::Hidden);
        // The paragraphs name style 0: direct formatting is what differs from it.
        GetStyleManager().EnsureNormalStyle(*made->Styles);
        return made;
    }();
    return *doc;
}

const TRevealRequest WholeDocument { .Subject = rsDocument, .WholeDocument = true };

// Argument: 1 for the report limited to direct formatting, 0 for all formatting.
void BM_RevealReportOfWholeDocument(benchmark::State& state)
{
    const TRevealScope options(state.range(0) != 0);
    TDoc& doc = LongDocument();
    TRevealCommonFormat common;
    std::string text;
    for (auto _ : state) {
        doc.ClearFormatIndex();
        BuildRevealReport(doc, WholeDocument, common, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RevealReportOfWholeDocument)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RevealReportFromKeptIndex(benchmark::State& state)
{
    const TRevealScope options(state.range(0) != 0);
    TDoc& doc = LongDocument();
    TRevealCommonFormat common;
    std::string text;
    doc.ClearFormatIndex();
    BuildRevealReport(doc, WholeDocument, common, text);
    for (auto _ : state) {
        BuildRevealReport(doc, WholeDocument, common, text);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_RevealReportFromKeptIndex)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The refresh after a user-interface update that changed nothing the report reads: the
// page gathers its inputs and compares them with those of the text it shows.
void BM_RevealRefreshWithUnchangedInputs(benchmark::State& state)
{
    const TRevealScope options(true);
    TDoc& doc = LongDocument();
    TRevealPageModel page;
    page.Build(doc, WholeDocument);
    for (auto _ : state) {
        const bool rebuild = page.NeedsBuild(RevealInputsOf(doc, WholeDocument));
        benchmark::DoNotOptimize(rebuild);
    }
}
BENCHMARK(BM_RevealRefreshWithUnchangedInputs)->Unit(benchmark::kMicrosecond);

} // namespace
