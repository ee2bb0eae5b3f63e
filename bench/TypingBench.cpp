#include "BenchSupport.h"
#include "GeneratedDocument.h"
#include "editing/OperationRequests.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/Par.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <malloc.h>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

// Typing into a long document as the user does: 1000 characters typed one by one at
// page 500 of a generated 1000-page document, each a whole operation (typing code 13
// through the operation dispatcher, with the re-layout of the paragraph and the
// re-pagination from the changed page), then every keystroke undone and redone one by
// one. Reported: the median and the 90th percentile of each kind of step, and the heap
// that the undo history of the 1000 steps holds.

namespace {

constexpr int32_t TargetPages = 1000;
constexpr int32_t Keystrokes = 1000;

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

void TypeCharacter(TDoc& doc, char character)
{
    TMemory text;
    text.AppendByte(static_cast<uint8_t>(character));
    doc.Perform(TInsertAtCaretRequest { .Text = text, .Flags = 0 });
}

void BM_TypeUndoRedoOnPage500(benchmark::State& state)
{
    // Each keystroke its own undo step, so that undo and redo are measured per keystroke.
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efGroupUndo);
    std::unique_ptr<TDoc> doc = MakeLongDocument(TargetPages, TDocVisibility::WithWindow);
    const int32_t pages = doc->PageCount();
    const int32_t paragraph = ParagraphOnPage(*doc, TargetPages / 2);
    doc->SetCursorPos(paragraph, 1, 0, 0);
    const int32_t lengthBefore = doc->Par(paragraph)->Length();
    int32_t typed = 0;

    std::vector<double> typing;
    std::vector<double> undoing;
    std::vector<double> redoing;
    size_t historyBytes = 0;
    for (auto _ : state) {
        const size_t heapBefore = HeapInUse();
        for (int32_t i = 0; i < Keystrokes; ++i) {
            const TBenchClock::time_point start = TBenchClock::now();
            TypeCharacter(*doc, i % 6 == 5 ? ' ' : 'e');
            typing.push_back(MicrosecondsSince(start));
        }
        historyBytes = HeapInUse() - std::min(HeapInUse(), heapBefore);
        typed = doc->Par(paragraph)->Length() - lengthBefore;
        for (int32_t i = 0; i < Keystrokes && doc->CanUndo(); ++i) {
            const TBenchClock::time_point start = TBenchClock::now();
            doc->Undo(true);
            undoing.push_back(MicrosecondsSince(start));
        }
        for (int32_t i = 0; i < Keystrokes && doc->CanRedo(); ++i) {
            const TBenchClock::time_point start = TBenchClock::now();
            doc->Redo();
            redoing.push_back(MicrosecondsSince(start));
        }
        doc->UndoAll();
        doc->ClearRedo();
    }
    // Pages beyond the edit are left to background pagination after each keystroke.
    state.counters["pages"] = pages;
    state.counters["typed"] = typed;
    state.counters["type_median_us"] = Percentile(typing, 0.5);
    state.counters["type_p90_us"] = Percentile(typing, 0.9);
    state.counters["undo_median_us"] = Percentile(undoing, 0.5);
    state.counters["redo_median_us"] = Percentile(redoing, 0.5);
    state.counters["history_KB"] = static_cast<double>(historyBytes) / 1024.0;
}
BENCHMARK(BM_TypeUndoRedoOnPage500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
