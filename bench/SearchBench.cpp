#include "BenchSupport.h"
#include "GeneratedDocument.h"
#include "foundation/CodePages.h"
#include "foundation/CommandState.h"
#include "foundation/MessageDialog.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/SearchState.h"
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

// Searching the generated 1000-page document with the program's search commands: Find Next
// of a literal that is not there (exact match on and off), Replace All of 10,000
// occurrences as one undo step, Find & Select All of 32,767 occurrences, a wildcard word
// pattern over the whole body, and how soon a pathological search on a long paragraph
// stops once the user presses Esc. Messages are suppressed: their questions answer No.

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

// The commands' messages stay unseen while a benchmark runs.
class TQuietMessages
{
public:
    TQuietMessages() : m_were(SetMessagesSuppressed(true)) {}
    TQuietMessages(const TQuietMessages&) = delete;
    TQuietMessages& operator=(const TQuietMessages&) = delete;
    ~TQuietMessages() { SetMessagesSuppressed(m_were); }

private:
    bool m_were;
};

// The caret at the start of the body, nothing selected, no search origin or scope left
// from the previous round.
void CaretToBodyStart(TDoc& doc)
{
    const TTextPosition start = doc.GetBodyRange().Start;
    doc.SetCursorPos(start.Paragraph, start.Offset, 0, TDoc::scRemoveSelection);
    doc.ResetSearchOrigin();
}

void BM_FindAbsentLiteral(benchmark::State& state)
{
    const TQuietMessages quiet;
    TDoc& doc = LongDocument();
    TCompiled compiled;
    compiled.Core.FindText = u"zebra crossing";
    compiled.Core.Options = static_cast<uint8_t>(state.range(0) ? soExactMatch : 0);
    for (auto _ : state) {
        state.PauseTiming();
        CaretToBodyStart(doc);
        state.ResumeTiming();
        compiled.Core.FindNext(doc);
    }
    if (doc.Search.Found)
        state.SkipWithError("an absent text was found");
    state.counters["paragraphs"] = doc.ParCount();
    state.SetLabel(state.range(0) ? "exact match" : "loose");
}
BENCHMARK(BM_FindAbsentLiteral)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Replace All over a selection that holds exactly 10,000 occurrences of a word (the
// question about the rest of the document answers No), undone (not timed) before the
// next round.
void BM_ReplaceAll10000(benchmark::State& state)
{
    constexpr int32_t Occurrences = 10'000;
    const TQuietMessages quiet;
    TDoc& doc = LongDocument();
    TCompiled compiled;
    if (!Compile(state, compiled, doc, "widows", "orphans", soExactMatch))
        return;
    const TTextPosition bodyStart = doc.GetBodyRange().Start;
    TTextPosition lastEnd = bodyStart;
    if (ForEachOccurrence(doc, compiled, soExactMatch, Occurrences, [&](const TSearchResult& found) {
            lastEnd = found.End;
            return found.End;
        }) < Occurrences) {
        state.SkipWithError("the document holds fewer occurrences");
        return;
    }
    compiled.Core.FindText = u"widows";
    compiled.Core.ReplaceText = u"orphans";
    compiled.Core.Options = soExactMatch;
    size_t steps = 0;
    double undoMebibytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CaretToBodyStart(doc);
        doc.SetSelection(bodyStart.Paragraph, bodyStart.Offset, lastEnd.Paragraph, lastEnd.Offset, 0);
        const size_t historyBefore = doc.History.size();
        const size_t heapBefore = HeapInUse();
        state.ResumeTiming();
        compiled.Core.FindAllOrReplaceAll(doc, 1);
        state.PauseTiming();
        steps = doc.History.size() - historyBefore;
        undoMebibytes = static_cast<double>(HeapInUse() - heapBefore) / (1024.0 * 1024.0);
        doc.Undo(true);
        doc.FreeHistory();
        state.ResumeTiming();
    }
    state.counters["undo_steps"] = static_cast<double>(steps);
    state.counters["undo_MiB"] = undoMebibytes;
}
BENCHMARK(BM_ReplaceAll10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Find & Select All of a word that occurs more often than a selection can hold: 32,767
// ranges are selected and the limit is reported.
void BM_SelectAll32767(benchmark::State& state)
{
    const TQuietMessages quiet;
    TDoc& doc = LongDocument();
    TCompiled compiled;
    compiled.Core.FindText = u"of";
    compiled.Core.Options = soExactMatch | soWholeWords;
    int32_t selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CaretToBodyStart(doc);
        state.ResumeTiming();
        compiled.Core.FindAllOrReplaceAll(doc, 0);
        selected = doc.Selection->Count();
    }
    CaretToBodyStart(doc);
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

// The user presses Esc a fixed time after the search began; the program's key filter
// would raise the cancel flag at the next message step, which this host plays.
class TEscAfter : public TFindReplaceHost
{
public:
    explicit TEscAfter(std::chrono::milliseconds after) : m_pressAt(TBenchClock::now() + after) {}
    bool IsShown() const override { return false; }
    bool IsActive() const override { return false; }
    void ArrangeControls(bool /*resize*/) override {}
    void ShowWithFocus(TFindReplaceBox /*box*/) override {}
    void ShowFindReplace(int32_t /*tab*/) override {}
    void Hide() override {}
    void UpdateScopeControls() override {}
    void FocusDocument() override {}
    void FocusWindow() override {}
    void EnableOtherWindows(bool /*enable*/) override {}
    void SetBusyCursor(bool /*busy*/) override {}
    void ProcessPendingMessages() override
    {
        if (TBenchClock::now() >= m_pressAt)
            GetCommandState().Flags |= TCommandState::cfCancelSearch;
    }
    TBenchClock::time_point PressedAt() const { return m_pressAt; }

private:
    TBenchClock::time_point m_pressAt;
};

// Find Next of '(?@)@x' on a paragraph of 20,000 letters without an 'x': the search would
// take practically forever; the time measured is from the Esc key to the command's end.
void BM_EscCancelsPathologicalSearch(benchmark::State& state)
{
    const TQuietMessages quiet;
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    OpenRtfFromMemory(*doc, "{\\rtf1\\ansi " + std::string(20'000, 'a') + "\\par}");
    TCompiled compiled;
    compiled.Core.FindText = u"(?@)@x";
    compiled.Core.Options = soWildcards;
    for (auto _ : state) {
        CaretToBodyStart(*doc);
        TEscAfter host(std::chrono::milliseconds(100));
        compiled.Core.SetHost(&host);
        compiled.Core.FindNext(*doc);
        const double afterEsc =
            std::chrono::duration<double>(TBenchClock::now() - host.PressedAt()).count();
        compiled.Core.SetHost(nullptr);
        state.SetIterationTime(afterEsc > 0 ? afterEsc : 0);
        if (doc->Search.Found)
            state.SkipWithError("the search found what is not there");
    }
}
BENCHMARK(BM_EscCancelsPathologicalSearch)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
