#include "BenchSupport.h"
#include "GeneratedDocument.h"
#include "GeneratedRtf.h"
#include "LearntWords.h"
#include "OffscreenBench.h"
#include "PaintCounter.h"
#include "docwindow/DocView.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "language/LiveSpelling.h"
#include "language/RoduzIdodCandidates.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/Par.h"
#include "model/ParSpellingState.h"
#include "panels/DocMap.h"
#include "panels/RevealPanel.h"
#include "panels/SectionPanel.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <benchmark/benchmark.h>

// The document window on Qt's offscreen platform, as the user meets it: a character typed
// at page 500 of a 1000-page document, from the key event sent to the view until the lines
// it changed are painted again; a burst of characters typed there until the view settles;
// and opening that document's RTF into a shown window until its first page is painted.
// Reported: the median and the 90th percentile of a keystroke, the burst's time and paints,
// and the time to the first painted page.

namespace {

constexpr int32_t TargetPages = 1000;
constexpr int32_t Keystrokes = 300;
constexpr int ViewWidth = 1000;
constexpr int ViewHeight = 800;
constexpr int32_t English = 1033;
// AutoCorrect as you type with every rule it has.
constexpr uint16_t AllAutocorrectRules = 0x1BFF;

// Delivers the posted paints (and nothing that waits for time to pass).
void FlushPaints()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The long document in a shown window, the caret at page 500 in the middle of the view,
// all of it painted.
struct TWindowAtPage500
{
    explicit TWindowAtPage500(TGeneratedTypos typos = TGeneratedTypos::None)
        : Doc(MakeLongDocument(TargetPages, TDocVisibility::WithWindow, typos)), View(*Doc)
    {
        View.resize(ViewWidth, ViewHeight);
        View.show();
        Paragraph = ParagraphOnPage(*Doc, TargetPages / 2);
        Doc->SetCursorPos(Paragraph, 1, 0, 0);
        Doc->ScrollCaretIntoView(TDoc::svCentre);
        PagesAtStart = Doc->PageCount();
        View.repaint();
        FlushPaints();
    }

    std::unique_ptr<TDoc> Doc;
    TDocView View;
    int32_t Paragraph { 0 };
    int32_t PagesAtStart { 0 };
};

// The i-th keystroke of a typing run ("eeeee " over and over), timed from the key event
// until the view has painted what it changed; a keystroke that painted nothing counts
// as unpainted. afterKey runs between the key and the paints, as the main window's update
// does.
void TypeKeystroke(TDocView& view, const TPaintCounter& counter, int32_t i,
                   std::vector<double>& keystrokes, int32_t& unpainted,
                   const std::function<void()>& afterKey = {}, std::string_view script = "eeeee ")
{
    const char character = script[static_cast<size_t>(i) % script.size()];
    const QString text(QChar::fromLatin1(character));
    const int key = character == ' ' ? Qt::Key_Space : Qt::Key_A + (character - 'a');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    const int32_t paintsBefore = counter.Paints;
    const TBenchClock::time_point start = TBenchClock::now();
    QCoreApplication::sendEvent(&view, &press);
    QCoreApplication::sendEvent(&view, &release);
    if (afterKey)
        afterKey();
    FlushPaints();
    keystrokes.push_back(MicrosecondsSince(start));
    if (counter.Paints == paintsBefore)
        ++unpainted;
}

// Keystrokes at page 500 of the window, timed until painted; afterKey runs after each key.
// Reports the median and 90th percentile of a keystroke and the keystrokes that painted
// nothing (a keystroke that painted nothing measured nothing: it must stay 0).
void MeasureKeystrokes(benchmark::State& state, TWindowAtPage500& window,
                       const std::function<void()>& afterKey = {},
                       std::string_view script = "eeeee ")
{
    TDocView& view = window.View;
    TPaintCounter counter;
    view.installEventFilter(&counter);
    std::vector<double> keystrokes;
    int32_t unpainted = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < Keystrokes; ++i)
            TypeKeystroke(view, counter, i, keystrokes, unpainted, afterKey, script);
    }
    state.counters["key_median_us"] = Percentile(keystrokes, 0.5);
    state.counters["key_p90_us"] = Percentile(keystrokes, 0.9);
    state.counters["unpainted"] = unpainted;
}

void BM_TypedCharacterToPaintOnPage500(benchmark::State& state)
{
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efGroupUndo);
    TWindowAtPage500 window;
    MeasureKeystrokes(state, window);
    // Typing leaves the pages after the edit to background pagination.
    state.counters["pages_at_start"] = window.PagesAtStart;
}
BENCHMARK(BM_TypedCharacterToPaintOnPage500)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same keystrokes with the Control Board's Headings page beside the view: after each
// key the page refreshes as the main window's update makes it, and then the view and the
// page paint.
void BM_TypedCharacterToPaintWithHeadingsPage(benchmark::State& state)
{
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efGroupUndo);
    TWindowAtPage500 window;
    SetActiveDoc(window.Doc.get());
    TDocMap map(nullptr);
    map.resize(230, ViewHeight);
    map.show();
    map.RefreshPage();
    FlushPaints();
    MeasureKeystrokes(state, window, [&] { map.RefreshPage(); });
    state.counters["headings"] = map.ItemCount();
    SetActiveDoc(nullptr);
}
BENCHMARK(BM_TypedCharacterToPaintWithHeadingsPage)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same keystrokes with a Control Board page beside the view, refreshed after each key
// as the main window's update does: the page compares its inputs first and builds nothing
// inside a keystroke (Reveal formatting rebuilds its whole-document report at idle).
template <typename TPage>
void MeasureKeystrokesWithPage(benchmark::State& state)
{
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efGroupUndo);
    TWindowAtPage500 window;
    SetActiveDoc(window.Doc.get());
    TPage page(nullptr);
    page.resize(230, ViewHeight);
    page.show();
    page.RefreshPage();
    FlushPaints();
    MeasureKeystrokes(state, window, [&] { page.RefreshPage(); });
    SetActiveDoc(nullptr);
}

void BM_TypedCharacterToPaintWithWholeDocumentRevealPage(benchmark::State& state)
{
    GetOptions().Internal.Flags |= TInternalOptions::ifRevealForDoc;
    MeasureKeystrokesWithPage<TRevealPanel>(state);
}
BENCHMARK(BM_TypedCharacterToPaintWithWholeDocumentRevealPage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_TypedCharacterToPaintWithSectionsPage(benchmark::State& state)
{
    MeasureKeystrokesWithPage<TSectionPanel>(state);
}
BENCHMARK(BM_TypedCharacterToPaintWithSectionsPage)->Unit(benchmark::kMillisecond)->Iterations(1);

// A burst of typing at page 500: 200 characters that arrive together, as keys queue up
// while the program is busy, posted at once and taken by the event loop, from the first
// key until the view has painted what the last one changed. Reported: the time to settle,
// the time per character, and how often the view painted.
void BM_TypingBurstOnPage500(benchmark::State& state)
{
    constexpr int32_t Burst = 200;
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efGroupUndo);
    TWindowAtPage500 window;
    TDoc* doc = window.Doc.get();
    TDocView& view = window.View;
    const int32_t paragraph = window.Paragraph;
    TPaintCounter counter;
    view.installEventFilter(&counter);

    std::vector<double> bursts;
    int32_t paints = 0;
    int32_t missing = 0;
    for (auto _ : state) {
        const int32_t lengthBefore = doc->Par(paragraph)->Length();
        const int32_t paintsBefore = counter.Paints;
        const TBenchClock::time_point start = TBenchClock::now();
        for (int32_t i = 0; i < Burst; ++i) {
            const bool space = i % 6 == 5;
            const QString text(QChar::fromLatin1(space ? ' ' : 'e'));
            const int key = space ? Qt::Key_Space : Qt::Key_E;
            QCoreApplication::postEvent(&view,
                                        new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
            QCoreApplication::postEvent(
                &view, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
        }
        QCoreApplication::processEvents();
        FlushPaints();
        bursts.push_back(MicrosecondsSince(start));
        paints += counter.Paints - paintsBefore;
        missing += Burst - (doc->Par(paragraph)->Length() - lengthBefore);
    }
    state.counters["burst_ms"] = Percentile(bursts, 0.5) / 1000.0;
    state.counters["per_key_us"] = Percentile(bursts, 0.5) / Burst;
    state.counters["paints_per_burst"] =
        static_cast<double>(paints) / static_cast<double>(std::max<size_t>(1, bursts.size()));
    // A character the burst did not type measured nothing: it must stay 0.
    state.counters["untyped"] = missing;
}
BENCHMARK(BM_TypingBurstOnPage500)->Unit(benchmark::kMillisecond)->Iterations(5);

// What an idle document window costs: a paint of the caret's rectangle, as each blink of
// the caret asks for, and a paint of the whole view, at page 500. Reported: the median of
// each, in microseconds.
void BM_CaretAndWholeViewPaintsOnPage500(benchmark::State& state)
{
    constexpr int32_t Paints = 200;
    TWindowAtPage500 window;
    TDoc* doc = window.Doc.get();
    TDocView& view = window.View;
    const TPixelPoint caret = view.FormCore()->DocToClient(doc->CaretPos);
    const QRect caretRect(caret.X, caret.Y, std::max(1, doc->CaretWidth),
                          std::max(1, doc->CaretHeight));

    std::vector<double> caretPaints;
    std::vector<double> viewPaints;
    for (auto _ : state) {
        for (int32_t i = 0; i < Paints; ++i) {
            TBenchClock::time_point start = TBenchClock::now();
            view.repaint(caretRect);
            caretPaints.push_back(MicrosecondsSince(start));
            start = TBenchClock::now();
            view.repaint();
            viewPaints.push_back(MicrosecondsSince(start));
        }
    }
    state.counters["caret_paint_us"] = Percentile(caretPaints, 0.5);
    state.counters["view_paint_us"] = Percentile(viewPaints, 0.5);
}
BENCHMARK(BM_CaretAndWholeViewPaintsOnPage500)->Unit(benchmark::kMillisecond)->Iterations(1);

// Spelling as you type with the program's English spellcheckers, from a copy of the folder
// the build makes (so that nothing written back lands in the build), over a document that
// the program lists as open and active.
class TProgramSpelling : public TDocumentHost
{
public:
    explicit TProgramSpelling(TDoc& doc)
        : m_doc(doc), m_folder(std::filesystem::temp_directory_path() / "pelorind-live-spelling-bench"),
          m_savedOptions(GetOptions().SpellCheck.Flags2)
    {
        std::filesystem::remove_all(m_folder);
        std::filesystem::copy(PELORIND_BENCH_SPELLCHECK_FOLDER, m_folder,
                              std::filesystem::copy_options::recursive);
        SpellcheckManager().LoadSpellcheckers(m_folder.string() + "/");
        GetOptions().SpellCheck.Flags2 |=
            TSpellCheckOptions::scCheckAsYouType | TSpellCheckOptions::scShowMarks;
        InstallDocumentHost(this);
        SetActiveDoc(&m_doc);
    }
    ~TProgramSpelling() override
    {
        SetActiveDoc(nullptr);
        RemoveDocumentHost(this);
        GetOptions().SpellCheck.Flags2 = m_savedOptions;
        SpellcheckManager().UnloadSpellcheckers();
        std::filesystem::remove_all(m_folder);
    }
    TProgramSpelling(const TProgramSpelling&) = delete;
    TProgramSpelling& operator=(const TProgramSpelling&) = delete;

    std::vector<TDoc*> OpenDocuments() const override { return { &m_doc }; }

    // Every verdict so far made stale and the background check started from the top.
    void StartAfresh()
    {
        SpellcheckManager().ResetAll();
        m_doc.InvalidateSpellState();
    }

private:
    TDoc& m_doc;
    std::filesystem::path m_folder;
    uint16_t m_savedOptions;
};

// The misspelling marks the paragraphs hold.
int32_t SpellMarkCount(const TDoc& doc)
{
    int32_t marks = 0;
    for (int32_t p = 0; p < doc.ParCount(); ++p)
        if (const TParSpellingState* spelling = doc.Par(p)->Spelling.get())
            marks += static_cast<int32_t>(spelling->Marks.size());
    return marks;
}

// The background check of the whole 1000-page document, with one word in fifty misspelt,
// run by run as the spelling timer makes them, the paints they ask for delivered between
// runs. Reported: the processor time of the whole check (paints included), the number of
// runs, the first run (which starts the English spellchecker: its word tables are read on
// first use), the median and the longest of the other runs, and the marks made.
void BM_BackgroundSpellCheckOf1000Pages(benchmark::State& state)
{
    constexpr int32_t RunLimit = 1'000'000;
    TWindowAtPage500 window(TGeneratedTypos::OneWordInFifty);
    TDoc& doc = *window.Doc;
    TProgramSpelling spelling(doc);
    std::vector<double> runs;
    double processor = 0;
    for (auto _ : state) {
        spelling.StartAfresh();
        const double processorBefore = ProcessorSeconds();
        for (int32_t i = 0; i < RunLimit && doc.SpellState == TDoc::TSpellState::Checking; ++i) {
            const TBenchClock::time_point start = TBenchClock::now();
            BackgroundSpellStep(doc);
            runs.push_back(MicrosecondsSince(start));
            FlushPaints();
        }
        processor = ProcessorSeconds() - processorBefore;
    }
    if (runs.size() < 2) {
        state.SkipWithError("the check ended at once");
        return;
    }
    state.counters["cpu_s"] = processor;
    state.counters["runs"] = static_cast<double>(runs.size());
    state.counters["first_run_ms"] = runs.front() / 1000.0;
    runs.erase(runs.begin());
    state.counters["run_median_ms"] = Percentile(runs, 0.5) / 1000.0;
    state.counters["run_worst_ms"] = Percentile(runs, 1.0) / 1000.0;
    state.counters["marks"] = SpellMarkCount(doc);
    // 4 when the check reached the end and found the misspellings.
    state.counters["final_state"] = static_cast<double>(doc.SpellState);
}
BENCHMARK(BM_BackgroundSpellCheckOf1000Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

// A character typed at page 500 while the background check of the document runs: one run
// of the spelling timer between keystrokes, as the timer interleaves with typing, and each
// keystroke timed from the key event until the view has painted what it changed.
// Reported: the median and the 90th percentile of a keystroke, and whether the check was
// still running when the typing ended (1).
void BM_TypedCharacterToPaintWhileSpellChecking(benchmark::State& state)
{
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efGroupUndo);
    TWindowAtPage500 window(TGeneratedTypos::OneWordInFifty);
    TDoc& doc = *window.Doc;
    TDocView& view = window.View;
    TProgramSpelling spelling(doc);
    TPaintCounter counter;
    view.installEventFilter(&counter);

    std::vector<double> keystrokes;
    int32_t unpainted = 0;
    bool stillChecking = false;
    for (auto _ : state) {
        spelling.StartAfresh();
        for (int32_t i = 0; i < Keystrokes; ++i) {
            BackgroundSpellStep(doc);
            FlushPaints();
            TypeKeystroke(view, counter, i, keystrokes, unpainted);
        }
        stillChecking = doc.SpellState == TDoc::TSpellState::Checking;
    }
    state.counters["key_median_us"] = Percentile(keystrokes, 0.5);
    state.counters["key_p90_us"] = Percentile(keystrokes, 0.9);
    state.counters["unpainted"] = unpainted;
    state.counters["still_checking"] = stillChecking ? 1 : 0;
}
BENCHMARK(BM_TypedCharacterToPaintWhileSpellChecking)->Unit(benchmark::kMillisecond)->Iterations(1);

// Typing at page 500 with AutoCorrect as you type (every rule on, the program's English
// lists) and word completion (50,000 learnt English words) on: "teh " is corrected every
// time, and after each character the completion's candidates are looked up and shown.
// Each keystroke is timed from the key event until the view has painted what it changed.
// Reported: the median and the 90th percentile of a keystroke, and the corrections made.
void BM_TypedCharacterToPaintWithAutocorrectAndCompletion(benchmark::State& state)
{
    constexpr int32_t LearntWords = 50000;
    constexpr std::string_view Script = "teh wor presel ";
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efGroupUndo);
    const TScopeGuard restore([edit = GetOptions().Edit.Flags,
                               autocorrect = GetOptions().Autocorrect.Flags] {
        GetOptions().Edit.Flags = edit;
        GetOptions().Autocorrect.Flags = autocorrect;
    });
    GetOptions().Edit.Flags |= TEditOptions::efWordCompletion;
    GetOptions().Autocorrect.Flags = AllAutocorrectRules;
    TWindowAtPage500 window;
    TDoc& doc = *window.Doc;
    TProgramSpelling spelling(doc);
    TSpellchecker* checker = SpellcheckManager().FindSpellchecker(English, true);
    if (!checker) {
        state.SkipWithError("no English spellchecker");
        return;
    }
    LearnMadeUpWords(*checker, LearntWords, 2190);
    // Words are typed after the paragraph's text, not into the middle of one of its words.
    const int32_t paragraph = doc.Caret.Paragraph;
    doc.SetCursorPos(paragraph, doc.Par(paragraph)->Length() - 1, 0, TDoc::scRemoveSelection);
    const auto corrections = [&doc, paragraph] {
        const std::u16string text = doc.GetParagraphTextW(paragraph);
        int32_t count = 0;
        for (size_t at = text.find(u"the "); at != std::u16string::npos;
             at = text.find(u"the ", at + 1))
            ++count;
        return count;
    };
    const int32_t before = corrections();
    int32_t offered = 0;
    MeasureKeystrokes(
        state, window,
        [&offered] { offered += SpellcheckManager().RoduzIdodCandidates.IsEmpty() ? 0 : 1; },
        Script);
    state.counters["corrected"] = corrections() - before;
    // Keystrokes after which the completion offered words.
    state.counters["offered"] = offered;
}
BENCHMARK(BM_TypedCharacterToPaintWithAutocorrectAndCompletion)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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
