#include "BenchSupport.h"
#include "GeneratedDocument.h"
#include "foundation/Options.h"
#include "language/LiveSpelling.h"
#include "language/SpellcheckManager.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// Checking as you type in a long document: after an edit, the background runs that the
// main window's 10 ms timer makes walk a generated 1000-page document from its start to
// its end with the program's English spellchecker. Each run is timed on its own; the
// worst run is how long the typing can wait for one, and the sum is the whole check.

namespace {

constexpr int32_t TargetPages = 1000;
constexpr int32_t MostRuns = 1000000;

// The document is one of the program's open documents, as the check needs.
class TOneOpenDocument : public TDocumentHost
{
public:
    explicit TOneOpenDocument(TDoc& doc) : m_doc(doc) { InstallDocumentHost(this); }
    ~TOneOpenDocument() override { RemoveDocumentHost(this); }
    TOneOpenDocument(const TOneOpenDocument&) = delete;
    TOneOpenDocument& operator=(const TOneOpenDocument&) = delete;
    std::vector<TDoc*> OpenDocuments() const override { return { &m_doc }; }

private:
    TDoc& m_doc;
};

void BM_BackgroundSpellRunsOver1000Pages(benchmark::State& state)
{
    TSpellcheckManager& manager = SpellcheckManager();
    manager.LoadSpellcheckers(PELORIND_BENCH_SPELLCHECK_FOLDER "/");
    if (manager.Spellcheckers().empty())
        throw std::runtime_error("no spellchecker in " PELORIND_BENCH_SPELLCHECK_FOLDER);
    GetOptions().SpellCheck.Flags2 |= TSpellCheckOptions::scCheckAsYouType;
    std::unique_ptr<TDoc> doc = MakeLongDocument(TargetPages, TDocVisibility::Hidden);
    const TOneOpenDocument open(*doc);

    std::vector<double> runs;
    for (auto _ : state) {
        runs.clear();
        manager.ResetAll();
        doc->InvalidateSpellState();
        while (doc->SpellState == TDoc::TSpellState::Checking &&
               static_cast<int32_t>(runs.size()) < MostRuns) {
            const TBenchClock::time_point start = TBenchClock::now();
            BackgroundSpellStep(*doc);
            runs.push_back(MicrosecondsSince(start));
        }
    }
    double total = 0;
    for (const double run : runs)
        total += run;
    const size_t count = runs.size();
    // The first run starts the spellchecker (its word tables are read): counted apart.
    const double first = runs.empty() ? 0 : runs.front();
    if (!runs.empty())
        runs.erase(runs.begin());
    state.counters["pages"] = doc->PageCount();
    state.counters["runs"] = static_cast<double>(count);
    state.counters["first_run_us"] = first;
    state.counters["run_median_us"] = Percentile(runs, 0.5);
    state.counters["run_p99_us"] = Percentile(runs, 0.99);
    state.counters["run_worst_us"] = runs.empty() ? 0 : *std::ranges::max_element(runs);
    state.counters["whole_check_ms"] = total / 1000.0;
}
BENCHMARK(BM_BackgroundSpellRunsOver1000Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
