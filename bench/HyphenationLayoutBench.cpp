#include "GeneratedDocument.h"
#include "layout/Line.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "support/UserHyphenationWords.h"

#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

// Laying out and paginating a justified document of about 1000 letter pages with
// automatic hyphenation off (argument 0) and on (argument 1). The generated text's
// longer words are given hyphenation points in the user's list, so that nearly every
// line end meets a word that can break, as in real prose.

namespace {

constexpr int32_t TargetPages = 1000;
constexpr int32_t English = 1033;
constexpr int32_t Justified = 3;

TDoc& JustifiedDocument()
{
    static std::unique_ptr<TDoc> doc = [] {
        std::unique_ptr<TDoc> made = MakeLongDocument(TargetPages, TDocVisibility::Hidden);
        for (int32_t p = 0; p < made->ParCount(); ++p)
            made->Par(p)->Format[TParAttr::Alignment] = Justified;
        made->HyphenationZone = 0;
        return made;
    }();
    return *doc;
}

int32_t HyphenatedLineCount(const TDoc& doc)
{
    int32_t count = 0;
    for (int32_t p = 0; p < doc.ParCount(); ++p)
        for (const TLine* line : doc.Par(p)->Lines)
            count += (line->Flags & lfHyphenated) ? 1 : 0;
    return count;
}

void BM_LayoutAndPaginateJustified(benchmark::State& state)
{
    TUserHyphenationWords words {
        English, { "pag-i-na-tion", "doc-u-ments", "keep-ing", "head-ings", "wid-ows", "box-es" }
    };
    TDoc& doc = JustifiedDocument();
    doc.AutoHyphenate = static_cast<uint8_t>(state.range(0));
    for (auto _ : state) {
        LayOutAndPaginateFromScratch(doc);
        benchmark::DoNotOptimize(doc.PageCount());
    }
    state.counters["pages"] = doc.PageCount();
    state.counters["hyphenated_lines"] = HyphenatedLineCount(doc);
}
BENCHMARK(BM_LayoutAndPaginateJustified)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
