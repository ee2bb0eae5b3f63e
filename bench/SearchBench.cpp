#include "BenchSupport.h"
#include "GeneratedDocument.h"
#include "editing/OwnedOperation.h"
#include "foundation/CodePages.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/SearchState.h"
#include "model/UndoNames.h"
#include "panels/FindFormat.h"
#include "panels/FindReplaceCore.h"
#include "panels/SearchMatcher.h"
#include "panels/SearchPattern.h"

#include <chrono>
#include <cstdint>
#include <malloc.h>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

// Searching the generated 1000-page document: one search step over the whole body for a
// literal that is not there (exact match on and off), Replace All of 10,000 occurrences as
// one undo step, selecting 32,767 occurrences, a wildcard word pattern over the whole
// body, and how soon a pathological pattern on a long paragraph stops once the user
// cancels.

namespace {

constexpr int32_t TargetPages = 1000;

TDoc& LongDocument()
{
    // Shown, so that the replacements are recorded for undo.
    static std::unique_ptr<TDoc> doc = MakeLongDocument(TargetPages, TDocVisibility::WithWindow);
    return *doc;
}

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

struct TCompiled
{
    TSearchPatterns Patterns;
    TFindReplaceCore Core { Patterns };
    bool Ok { false };
};

// Both patterns compiled for the options, the search scope the whole body; false, with
// the benchmark marked as failed, when a pattern does not compile.
bool Compile(benchmark::State& state, TCompiled& compiled, TDoc& doc, std::string_view find,
             std::string_view replace, uint8_t options)
{
    const bool wildcards = (options & soWildcards) != 0;
    compiled.Ok = compiled.Patterns
                      .CompileFind(Utf8ToWide(find), wildcards, (options & soWholeWords) != 0,
                                   compiled.Core.FindFormat)
                      .Ok &&
                  compiled.Patterns.CompileReplace(Utf8ToWide(replace), wildcards).Ok;
    doc.Search.Scope = TSearchState::WholeBody;
    if (!compiled.Ok)
        state.SkipWithError("the patterns do not compile");
    return compiled.Ok;
}

// Every occurrence from the start of the body, up to a limit; each found one is handed on.
template <typename TOnFound>
int32_t ForEachOccurrence(TDoc& doc, TCompiled& compiled, uint8_t options, int32_t limit,
                          TOnFound onFound)
{
    TSearchMatcher matcher(doc, compiled.Patterns, options, compiled.Core.FindFormat, nullptr);
    const TTextPosition start = doc.GetBodyRange().Start;
    TTextPosition from = start;
    TSearchResult found;
    int32_t count = 0;
    while (count < limit && matcher.SearchFrom(from, start, found, 0, false)) {
        ++count;
        from = onFound(found);
    }
    return count;
}

void BM_FindAbsentLiteral(benchmark::State& state)
{
    TDoc& doc = LongDocument();
    const auto options = static_cast<uint8_t>(state.range(0) ? soExactMatch : 0);
    TCompiled compiled;
    if (!Compile(state, compiled, doc, "zebra crossing", "", options))
        return;
    TSearchMatcher matcher(doc, compiled.Patterns, options, compiled.Core.FindFormat, nullptr);
    const TTextPosition start = doc.GetBodyRange().Start;
    for (auto _ : state) {
        TSearchResult found;
        benchmark::DoNotOptimize(matcher.SearchFrom(start, start, found, 0, false));
    }
    state.counters["paragraphs"] = doc.ParCount();
    state.SetLabel(state.range(0) ? "exact match" : "loose");
}
BENCHMARK(BM_FindAbsentLiteral)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The first 10,000 occurrences of a word replaced in one "Find/Replace" step, undone
// (not timed) before the next round.
void BM_ReplaceAll10000(benchmark::State& state)
{
    constexpr int32_t Occurrences = 10'000;
    TDoc& doc = LongDocument();
    TCompiled compiled;
    if (!Compile(state, compiled, doc, "widows", "orphans", soExactMatch))
        return;
    int32_t replaced = 0;
    size_t steps = 0;
    double undoMebibytes = 0;
    for (auto _ : state) {
        const size_t historyBefore = doc.History.size();
        const size_t heapBefore = HeapInUse();
        {
            TOwnedOperation operation(doc, unFindReplace);
            replaced = ForEachOccurrence(doc, compiled, soExactMatch, Occurrences,
                                         [&](const TSearchResult& found) {
                                             compiled.Core.ReplaceFound(doc, found);
                                             return doc.Caret;
                                         });
            operation.Finish();
        }
        state.PauseTiming();
        steps = doc.History.size() - historyBefore;
        undoMebibytes = static_cast<double>(HeapInUse() - heapBefore) / (1024.0 * 1024.0);
        doc.Undo(true);
        doc.FreeHistory();
        state.ResumeTiming();
    }
    state.counters["replaced"] = replaced;
    state.counters["undo_steps"] = static_cast<double>(steps);
    state.counters["undo_MiB"] = undoMebibytes;
}
BENCHMARK(BM_ReplaceAll10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// 32,767 occurrences gathered into the selection, one range appended at a time.
void BM_SelectAll32767(benchmark::State& state)
{
    constexpr int32_t Limit = 32'767;
    TDoc& doc = LongDocument();
    TCompiled compiled;
    if (!Compile(state, compiled, doc, "of", "", soExactMatch | soWholeWords))
        return;
    int32_t selected = 0;
    for (auto _ : state) {
        TCompoundFragment& selection = *doc.Selection;
        selection.Clear();
        selected = ForEachOccurrence(doc, compiled, soExactMatch | soWholeWords, Limit,
                                     [&](const TSearchResult& found) {
                                         const TTextRange range { found.Start, found.End };
                                         if (IsCaretOnly(selection))
                                             selection.Item(0) = range;
                                         else
                                             selection.Insert(selection.Count(), range);
                                         return found.End;
                                     });
    }
    doc.Selection->Clear();
    state.counters["selected"] = selected;
}
BENCHMARK(BM_SelectAll32767)->Unit(benchmark::kMillisecond);

// Every word that starts with a capital, over the whole body.
void BM_CapitalisedWordsWithWildcards(benchmark::State& state)
{
    TDoc& doc = LongDocument();
    TCompiled compiled;
    if (!Compile(state, compiled, doc, "<[A-Z]*>", "", soWildcards))
        return;
    int32_t found = 0;
    for (auto _ : state)
        found = ForEachOccurrence(doc, compiled, soWildcards, INT32_MAX,
                                  [](const TSearchResult& result) { return result.End; });
    state.counters["found"] = found;
}
BENCHMARK(BM_CapitalisedWordsWithWildcards)->Unit(benchmark::kMillisecond);

// The user presses Esc a fixed time after the search began.
class TCancelAfter : public TSearchProgress
{
public:
    explicit TCancelAfter(std::chrono::milliseconds after) : m_cancelAt(TBenchClock::now() + after)
    {}
    void ProcessPendingMessages() override {}
    bool CancelRequested() const override { return TBenchClock::now() >= m_cancelAt; }
    TBenchClock::time_point CancelAt() const { return m_cancelAt; }

private:
    TBenchClock::time_point m_cancelAt;
};

// '(?@)@x' on a paragraph of 20,000 letters without an 'x': the search would take
// practically forever; the time measured is from the cancel to the search's return.
void BM_CancelPathologicalPattern(benchmark::State& state)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    OpenRtfFromMemory(*doc, "{\\rtf1\\ansi " + std::string(20'000, 'a') + "\\par}");
    TCompiled compiled;
    if (!Compile(state, compiled, *doc, "(?@)@x", "", soWildcards))
        return;
    bool found = false;
    for (auto _ : state) {
        TCancelAfter progress(std::chrono::milliseconds(1000));
        TSearchMatcher matcher(*doc, compiled.Patterns, soWildcards, compiled.Core.FindFormat,
                               &progress);
        TSearchResult result;
        const TTextPosition start = doc->GetBodyRange().Start;
        found = matcher.SearchFrom(start, start, result, 0, false);
        const double afterCancel =
            std::chrono::duration<double>(TBenchClock::now() - progress.CancelAt()).count();
        state.SetIterationTime(afterCancel > 0 ? afterCancel : 0);
        if (!matcher.Cancelled())
            state.SkipWithError("the search ended without being cancelled");
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_CancelPathologicalPattern)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
