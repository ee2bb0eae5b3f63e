#include "BenchSupport.h"
#include "GeneratedDocument.h"
#include "editing/OperationRequests.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "foundation/MessageDialog.h"
#include "language/AutocorrectManager.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/Par.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

// AutoCorrect as the user types into a long document: on page 500 of a generated
// 1000-page document a word and a space are typed, each character a whole typing
// operation, and then operation 26 runs after the space as the document window runs it,
// with every switch on and the program's English lists. Only operation 26 is timed: once
// for a word that a pair corrects ("teh", undone again afterwards), once for a word that
// no rule changes. Reported: the median and the 90th percentile of each.
//
// The AutoCorrect command over a 100-page document with no confirmation window, so that
// the first change puts it in AutoCorrect-All mode and every later one is taken without a
// question. Reported: the seconds of the whole pass and the changes it made.

namespace {

constexpr int32_t TargetPages = 1000;
constexpr int32_t PassPages = 100;
constexpr int32_t Words = 300;
constexpr int32_t English = 1033;

void TypeText(TDoc& doc, std::string_view text)
{
    for (const char c : text) {
        TMemory memory;
        memory.AppendByte(static_cast<uint8_t>(c));
        doc.Perform(TInsertAtCaretRequest { .Text = memory, .Flags = 0 });
    }
}

double TimedAutocorrect(TDoc& doc)
{
    const TTextPosition caret = doc.Caret;
    const TBenchClock::time_point start = TBenchClock::now();
    doc.Perform(TAutocorrectTypedWordRequest { .Typed = ' ', .Position = caret });
    return MicrosecondsSince(start);
}

void BM_AutocorrectAfterSpaceOnPage500(benchmark::State& state)
{
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efGroupUndo);
    GetOptions().Autocorrect.Flags = 0x1BFF;
    std::unique_ptr<TDoc> doc = MakeLongDocument(TargetPages, TDocVisibility::WithWindow);
    const int32_t pages = doc->PageCount();
    const int32_t paragraph = ParagraphOnPage(*doc, TargetPages / 2);
    doc->SetCursorPos(paragraph, 1, 0, 0);
    doc->TypingFormat[TCharAttr::Language] = English;
    // The language's lists are loaded before the first measurement, as a session has
    // them after the first word.
    TAutocorrectManager::GetLangOptions(English);

    std::vector<double> correcting;
    std::vector<double> plain;
    int32_t corrected = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < Words; ++i) {
            TypeText(*doc, " teh ");
            correcting.push_back(TimedAutocorrect(*doc));
            if (doc->Flag(dfStepRecorded)) {
                ++corrected;
                doc->Undo(true);
            }
            TypeText(*doc, "word ");
            plain.push_back(TimedAutocorrect(*doc));
        }
        doc->UndoAll();
        doc->ClearRedo();
    }
    state.counters["pages"] = pages;
    state.counters["corrected"] = corrected;
    state.counters["correcting_median_us"] = Percentile(correcting, 0.5);
    state.counters["correcting_p90_us"] = Percentile(correcting, 0.9);
    state.counters["unchanged_median_us"] = Percentile(plain, 0.5);
    state.counters["unchanged_p90_us"] = Percentile(plain, 0.9);
}
BENCHMARK(BM_AutocorrectAfterSpaceOnPage500)->Unit(benchmark::kMillisecond)->Iterations(1);

int32_t QuietMessage(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    return mrOk;
}

void BM_AutocorrectAllOver100Pages(benchmark::State& state)
{
    GetOptions().Autocorrect.Flags = 0x1BFF;
    std::unique_ptr<TDoc> doc = MakeLongDocument(PassPages, TDocVisibility::WithWindow);
    const int32_t pages = doc->PageCount();
    TAutocorrectManager::GetLangOptions(English);
    SetMessagePresenter(QuietMessage);
    double seconds = 0;
    int32_t steps = 0;
    for (auto _ : state) {
        doc->SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
        const TBenchClock::time_point start = TBenchClock::now();
        doc->RunAutocorrect();
        seconds = MicrosecondsSince(start) / 1e6;
        steps = static_cast<int32_t>(doc->History.size());
    }
    SetMessagePresenter(nullptr);
    state.counters["pages"] = pages;
    state.counters["pass_s"] = seconds;
    state.counters["history_steps"] = steps;
}
BENCHMARK(BM_AutocorrectAllOver100Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
