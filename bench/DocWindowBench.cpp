#include "BenchSupport.h"
#include "GeneratedDocument.h"
#include "GeneratedRtf.h"
#include "OffscreenBench.h"
#include "PaintCounter.h"
#include "docwindow/DocView.h"
#include "foundation/Options.h"
#include "model/Doc.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <benchmark/benchmark.h>

// The document window on Qt's offscreen platform, as the user meets it: a character typed
// at page 500 of a 1000-page document, from the key event sent to the view until the lines
// it changed are painted again; and opening that document's RTF into a shown window until
// its first page is painted. Reported: the median and the 90th percentile of a keystroke,
// and the time to the first painted page.

namespace {

constexpr int32_t TargetPages = 1000;
constexpr int32_t Keystrokes = 300;
constexpr int ViewWidth = 1000;
constexpr int ViewHeight = 800;

// Delivers the posted paints (and nothing that waits for time to pass).
void FlushPaints()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BM_TypedCharacterToPaintOnPage500(benchmark::State& state)
{
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efGroupUndo);
    std::unique_ptr<TDoc> doc = MakeLongDocument(TargetPages, TDocVisibility::WithWindow);
    TDocView view(*doc);
    view.resize(ViewWidth, ViewHeight);
    view.show();
    const int32_t paragraph = ParagraphOnPage(*doc, TargetPages / 2);
    doc->SetCursorPos(paragraph, 1, 0, 0);
    doc->ScrollCaretIntoView(TDoc::svCentre);
    const int32_t pagesAtStart = doc->PageCount();
    view.repaint();
    FlushPaints();
    TPaintCounter counter;
    view.installEventFilter(&counter);

    std::vector<double> keystrokes;
    int32_t unpainted = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < Keystrokes; ++i) {
            const char character = i % 6 == 5 ? ' ' : 'e';
            const QString text(QChar::fromLatin1(character));
            const int key = character == ' ' ? Qt::Key_Space : Qt::Key_E;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            const int32_t paintsBefore = counter.Paints;
            const TBenchClock::time_point start = TBenchClock::now();
            QCoreApplication::sendEvent(&view, &press);
            QCoreApplication::sendEvent(&view, &release);
            FlushPaints();
            keystrokes.push_back(MicrosecondsSince(start));
            if (counter.Paints == paintsBefore)
                ++unpainted;
        }
    }
    // Typing leaves the pages after the edit to background pagination.
    state.counters["pages_at_start"] = pagesAtStart;
    state.counters["key_median_us"] = Percentile(keystrokes, 0.5);
    state.counters["key_p90_us"] = Percentile(keystrokes, 0.9);
    // A keystroke that painted nothing measured nothing: it must stay 0.
    state.counters["unpainted"] = unpainted;
}
BENCHMARK(BM_TypedCharacterToPaintOnPage500)->Unit(benchmark::kMillisecond)->Iterations(1);

// As the program opens a document: its window exists first, the document is read into it,
// and the window shows the first page.
void BM_OpenRtfIntoWindowToFirstPaint(benchmark::State& state)
{
    const std::string rtf = MakeLongRtf(TargetPages);
    int32_t pages = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<TDoc>(TDocVisibility::WithWindow);
        auto view = std::make_unique<TDocView>(*doc);
        view->resize(ViewWidth, ViewHeight);
        view->show();
        if (!OpenRtfFromMemory(*doc, rtf)) {
            state.SkipWithError("the generated document did not open");
            return;
        }
        view->repaint();
        pages = doc->PageCount();
        if (pages == 0) {
            state.SkipWithError("no page was laid out for the first paint");
            return;
        }
        state.PauseTiming();
        view.reset();
        doc.reset();
        FlushPaints();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(rtf.size()) / 1e6;
    // Pages laid out when the first one was painted; the rest come in the background.
    state.counters["pages_at_paint"] = pages;
}
BENCHMARK(BM_OpenRtfIntoWindowToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char* argv[])
{
    return RunOffscreenBenchmarks(argc, argv);
}
