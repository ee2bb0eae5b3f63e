#include "commands/MainTimers.h"

#include "commands/StatusBarModel.h"
#include "documents/DocDispatcher.h"
#include "documents/DuvaveZidu.h"
#include "foundation/Options.h"
#include "foundation/ProcessFlags.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UserInput.h"
#include "layout/Pagination.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "platform/TickCount.h"
#include "support/ParagraphBuilder.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A clock the test moves; each reading also moves it by Step, so that time-bounded
// slices end after a known number of readings.
int64_t g_now = 1000000;
int64_t g_step = 0;

int64_t FakeTick()
{
    g_now += g_step;
    return g_now;
}

class MainTimersTest : public testing::Test
{
protected:
    MainTimersTest()
    {
        GetProcessFlags().StartingUp = false;
        NoteUserInput();
    }
    ~MainTimersTest() override
    {
        SetActiveDoc(nullptr);
        GetDocDispatcher().Documents.clear();
        GetOptions() = m_savedOptions;
        GetProcessFlags() = TProcessFlags {};
        NoteUserInput();
        SetTickCountSource(nullptr);
    }

    // A document of the number of lines, one line each, added to the open documents.
    TDoc& OpenDocument(int32_t lines, int32_t paragraphs = 1)
    {
        auto& doc = *GetDocDispatcher().Documents.emplace_back(std::make_unique<TDoc>());
        doc.BaseResolution = 96;
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder builder(*doc.Par(0));
        for (int32_t i = 0; i < lines; ++i)
            builder.Text("line " + std::to_string(i)).Special(ccLineBreak);
        builder.End();
        for (int32_t p = 1; p < paragraphs; ++p) {
            TPar* par = NewParagraph(&doc);
            par->Format = DefaultParFormat();
            doc.Paragraphs.push_back(par);
            ++doc.StoryCounts[siMainText];
        }
        doc.SetFlag(dfSectionBoundsDirty, true);
        return doc;
    }

    void Advance(int64_t milliseconds) { g_now += milliseconds; }
    void ServicesTick() { work.Tick(TMainTimerWork::TTimer::Services); }

    // A writer that counts the documents written, or fails while fail is set.
    static TMainTimerWork::TDocWriter CountingWriter(int& written, const bool& fail)
    {
        return [&written, &fail](TDoc&) {
            if (fail)
                throw std::runtime_error("cannot write");
            ++written;
        };
    }

private:
    static bool StartFakeClock()
    {
        g_now = 1000000;
        g_step = 0;
        SetTickCountSource(&FakeTick);
        return true;
    }

    TOptions m_savedOptions { GetOptions() };
    // Before the work, which takes its first safe-copy reference from the clock.
    bool m_clockStarted { StartFakeClock() };

protected:
    TMainTimerWork work;
};

TEST_F(MainTimersTest, PaginationWaitsForAPauseAndRunsInBoundedSlices)
{
    TDoc& doc = OpenDocument(3000);
    SetActiveDoc(&doc);

    // The user typed just now: nothing is paginated.
    Advance(299);
    work.Tick(TMainTimerWork::TTimer::Layout);
    EXPECT_EQ(doc.PageCount(), 0);

    // After the pause each tick paginates only part of the document: every clock reading
    // takes 10 ms, so a slice ends after a few steps, long before the 60-odd pages.
    Advance(1);
    g_step = 10;
    work.Tick(TMainTimerWork::TTimer::Layout);
    const int32_t afterOneSlice = doc.PageCount();
    EXPECT_GT(afterOneSlice, 0);
    EXPECT_FALSE(doc.Flag(dfPaginated));

    // Typing again stops it; the next pause lets it go on to the end.
    NoteUserInput();
    work.Tick(TMainTimerWork::TTimer::Layout);
    EXPECT_EQ(doc.PageCount(), afterOneSlice);
    for (int i = 0; i < 1000 && !doc.Flag(dfPaginated); ++i) {
        Advance(400);
        work.Tick(TMainTimerWork::TTimer::Layout);
    }
    EXPECT_TRUE(doc.Flag(dfPaginated));
    EXPECT_GT(doc.PageCount(), afterOneSlice);
}

TEST_F(MainTimersTest, NothingRunsWhileStartingUpTerminatingOrInAnEmergency)
{
    TDoc& doc = OpenDocument(200);
    SetActiveDoc(&doc);
    Advance(1000);
    GetProcessFlags().StartingUp = true;
    EXPECT_FALSE(work.Tick(TMainTimerWork::TTimer::Layout));
    GetProcessFlags().StartingUp = false;
    EXPECT_FALSE(work.Tick(TMainTimerWork::TTimer::Layout, true, false));
    EXPECT_FALSE(work.Tick(TMainTimerWork::TTimer::Layout, false, true));
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_TRUE(work.Tick(TMainTimerWork::TTimer::Layout));
    EXPECT_GT(doc.PageCount(), 0);
}

TEST_F(MainTimersTest, SafeCopiesFollowTheAutoSaveIntervalAndSurviveAFailure)
{
    OpenDocument(1);
    OpenDocument(1);
    int written = 0;
    bool fail = false;
    work.SafeCopyWriter = CountingWriter(written, fail);

    GetOptions().LoadSave.AutoSaveMinutes = 0;
    Advance(3600000);
    ServicesTick();
    EXPECT_EQ(written, 0);

    // The first pass comes "AutoSave" minutes after the work was made (3 min already
    // passed above, so count from a fresh reference by running a pass first).
    GetOptions().LoadSave.AutoSaveMinutes = 3;
    ServicesTick();
    EXPECT_EQ(written, 2);
    Advance(179999);
    ServicesTick();
    EXPECT_EQ(written, 2);
    Advance(1);
    fail = true;
    EXPECT_THROW(ServicesTick(), std::runtime_error);
    EXPECT_FALSE(work.SafeCopiesRunning());

    // The failure is not the end of safe copies: the next interval writes again.
    fail = false;
    Advance(180000);
    ServicesTick();
    EXPECT_EQ(written, 4);

    // A settings value of absurd size does not overflow into a pass on every tick.
    GetOptions().LoadSave.AutoSaveMinutes = INT32_MAX;
    Advance(180000);
    ServicesTick();
    EXPECT_EQ(written, 4);
}

// A Duvave Zidu whose changes are saved or not.
class TChangedDuvaveZidu : public TDuvaveZidu
{
public:
    bool NeedsSaving() const override { return Changed; }
    TDoc* Document() const override { return &Doc; }
    bool Changed { true };
    mutable TDoc Doc;
};

TEST_F(MainTimersTest, TheSafeCopyPassSavesAChangedDuvaveZiduIntoItsFile)
{
    TChangedDuvaveZidu zidu;
    std::vector<TDoc*> saved;
    work.SafeCopyWriter = [](TDoc&) {};
    work.DuvaveZiduWriter = [&](TDoc& doc) { saved.push_back(&doc); };
    GetOptions().LoadSave.AutoSaveMinutes = 1;
    SetDuvaveZidu(&zidu);
    const TScopeGuard restore([] { SetDuvaveZidu(nullptr); });
    for (const bool changed : { false, true }) {
        zidu.Changed = changed;
        Advance(60000);
        ServicesTick();
    }
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], &zidu.Doc);
}

TEST_F(MainTimersTest, BigDocumentsGetSafeCopiesOnlyAfterALongPause)
{
    OpenDocument(1, TMainTimerWork::BigDocumentParagraphs);
    int written = 0;
    work.SafeCopyWriter = [&](TDoc&) { ++written; };
    GetOptions().LoadSave.AutoSaveMinutes = 1;
    Advance(60000);
    NoteUserInput();
    Advance(TMainTimerWork::LongIdle - 1);
    work.Tick(TMainTimerWork::TTimer::Services);
    EXPECT_EQ(written, 0);
    Advance(60000);
    work.Tick(TMainTimerWork::TTimer::Services);
    EXPECT_EQ(written, 1);
}

TEST_F(MainTimersTest, BackupsWaitTheirIntervalAndAFailureOnlyDelaysThatDocument)
{
    GetOptions().LoadSave.Flags |= TLoadSaveOptions::lsCreateBackups;
    GetOptions().LoadSave.BackupMinDiff = 0; // one minute
    GetOptions().LoadSave.AutoSaveMinutes = 0;
    TDoc& doc = OpenDocument(1);
    int written = 0;
    bool fail = true;
    work.BackupWriter = CountingWriter(written, fail);

    ServicesTick(); // first seen now
    Advance(60001);
    ServicesTick();
    EXPECT_EQ(written, 0); // unmodified
    doc.Modified = 1;
    EXPECT_THROW(ServicesTick(), std::runtime_error);
    EXPECT_FALSE(work.BackupsRunning());
    fail = false;
    ServicesTick();
    EXPECT_EQ(written, 0); // a failed attempt waits its interval too
    Advance(60001);
    ServicesTick();
    EXPECT_EQ(written, 1);
}

TEST_F(MainTimersTest, AFailedSpellingStepDoesNotStopLaterSteps)
{
    TDoc& doc = OpenDocument(1);
    SetActiveDoc(&doc);
    int steps = 0;
    work.SpellcheckStep = [&](TDoc&) {
        if (++steps == 1)
            throw std::runtime_error("checker failed");
    };
    EXPECT_THROW(work.Tick(TMainTimerWork::TTimer::Spelling), std::runtime_error);
    EXPECT_FALSE(work.SpellingRunning());
    work.Tick(TMainTimerWork::TTimer::Spelling);
    EXPECT_EQ(steps, 2);
}

TEST_F(MainTimersTest, TheAnimationCyclesAndTheTickSubscriberIsCalledWhileSet)
{
    TDoc& doc = OpenDocument(1);
    SetActiveDoc(&doc);
    for (int i = 0; i < 7; ++i)
        work.Tick(TMainTimerWork::TTimer::Animation);
    EXPECT_EQ(work.AnimationPhase(), 1);

    int calls = 0;
    work.SetTickSubscriber([&] { ++calls; });
    work.Tick(TMainTimerWork::TTimer::Subscriber);
    work.SetTickSubscriber({});
    work.Tick(TMainTimerWork::TTimer::Subscriber);
    EXPECT_EQ(calls, 1);
}

using TTimer = TMainTimerWork::TTimer;
constexpr TTimer AllTimers[] = { TTimer::Layout,    TTimer::FontCache,  TTimer::Spelling,
                                 TTimer::Animation, TTimer::AutoScroll, TTimer::Subscriber,
                                 TTimer::Services };
constexpr int64_t NoTick = TMainTimerWork::NoTick;

TEST_F(MainTimersTest, WithNothingToDoNoTimerAsksForATick)
{
    GetOptions().LoadSave.AutoSaveMinutes = 0;
    GetOptions().LoadSave.Flags &= ~TLoadSaveOptions::lsCreateBackups;
    const auto asking = [this] {
        std::vector<int32_t> ids;
        for (const TTimer timer : AllTimers) {
            if (work.TickDelay(timer) != NoTick)
                ids.push_back(TMainTimerWork::TimerId(timer));
        }
        return ids;
    };
    work.Tick(TTimer::FontCache);
    EXPECT_EQ(asking(), std::vector<int32_t> {}) << "no document";

    // A document laid out to its end, whose fonts were sorted by use since.
    TDoc& doc = OpenDocument(200);
    SetActiveDoc(&doc);
    doc.PaginateAll();
    doc.SetFlag(dfStatisticsPending, false);
    work.Tick(TTimer::FontCache);
    EXPECT_EQ(asking(), std::vector<int32_t> {}) << "a laid-out document";
    EXPECT_EQ(work.IdleWorkDelay(), NoTick);
}

TEST_F(MainTimersTest, EachTimerTicksWhileItsWorkWaits)
{
    GetOptions().LoadSave.AutoSaveMinutes = 0;
    GetOptions().LoadSave.Flags &= ~TLoadSaveOptions::lsCreateBackups;
    TDoc& doc = OpenDocument(200);
    SetActiveDoc(&doc);
    doc.PaginateAll();
    doc.SetFlag(dfStatisticsPending, false);
    struct TCase
    {
        const char* Work;
        TTimer Timer;
        std::function<void()> Give;
        std::function<void()> TakeBack;
        int64_t Delay;
    };
    const TCase cases[] = {
        { "spell checking in progress animates its icon", TTimer::Animation,
          [&] { doc.SpellState = TDoc::TSpellState::Checking; },
          [&] { doc.SpellState = TDoc::TSpellState::Clean; }, 300 },
        { "a tick subscriber", TTimer::Subscriber, [&] { work.SetTickSubscriber([] {}); },
          [&] { work.SetTickSubscriber({}); }, 150 },
        { "a background spell check under way", TTimer::Spelling,
          [&] { doc.SpellState = TDoc::TSpellState::Checking; },
          [&] { doc.SpellState = TDoc::TSpellState::Clean; }, 10 },
        { "a full re-pagination", TTimer::Layout, [&] { doc.SetFlag(dfRepaginationPending, true); },
          [&] { doc.SetFlag(dfRepaginationPending, false); }, 0 },
        // The statistics fields wait for five seconds without input.
        { "statistics fields to bring up to date", TTimer::Layout,
          [&] { doc.SetFlag(dfStatisticsPending, true); },
          [&] { doc.SetFlag(dfStatisticsPending, false); }, TMainTimerWork::StatisticsFieldsIdle },
        // The work was made with the clock standing at its start: the first pass is due
        // three minutes later.
        { "safe copies every three minutes", TTimer::Services,
          [] { GetOptions().LoadSave.AutoSaveMinutes = 3; },
          [] { GetOptions().LoadSave.AutoSaveMinutes = 0; }, 3 * 60000 },
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(work.TickDelay(c.Timer), NoTick) << c.Work;
        c.Give();
        EXPECT_EQ(work.TickDelay(c.Timer), c.Delay) << c.Work;
        c.TakeBack();
        EXPECT_EQ(work.TickDelay(c.Timer), NoTick) << c.Work;
    }
}

// The main window, enabled or under a modal dialog.
class TEnablingForm : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    bool IsWindowEnabled() const override { return Enabled; }
    bool Enabled { true };
};

TEST_F(MainTimersTest, TheSpellingTimerTicksOnlyWhileTheBackgroundCheckHasWork)
{
    GetOptions().LoadSave.AutoSaveMinutes = 0;
    TDoc& doc = OpenDocument(1);
    SetActiveDoc(&doc);
    TEnablingForm form;
    SetMainForm(&form);
    const TScopeGuard noForm([] { SetMainForm(nullptr); });
    std::vector<TDoc*> stepped;
    work.SpellcheckStep = [&stepped](TDoc& checked) { stepped.push_back(&checked); };

    using TState = TDoc::TSpellState;
    const int64_t period = TMainTimerWork::TimerPeriod(TTimer::Spelling);
    struct TCase
    {
        const char* What;
        std::function<void()> Set;
        int64_t Delay;
        bool Steps; // a tick that comes runs the step
    };
    const TCase cases[] = {
        { "a document never changed waits for its first change", [] {}, NoTick, true },
        { "a settled document", [&] { doc.SpellState = TState::MisspellingsSeen; }, NoTick, true },
        { "a check under way", [&] { doc.SpellState = TState::Checking; }, period, true },
        { "marks left to repaint",
          [&] {
              doc.SpellState = TState::Clean;
              doc.SpellRepaintPending = true;
          },
          period, true },
        // A word being typed is judged by the runs of a check under way only: left over in
        // a settled document it would keep the timer ticking for nothing.
        { "a word left tracked in a settled document",
          [&] {
              doc.SpellState = TState::Clean;
              doc.SpellWordTracked = true;
          },
          NoTick, true },
        { "checking as you type off",
          [&] {
              doc.SpellState = TState::Checking;
              GetOptions().SpellCheck.Flags2 &= ~TSpellCheckOptions::scCheckAsYouType;
          },
          NoTick, false },
        { "a dialog over the main window",
          [&] {
              doc.SpellState = TState::Checking;
              form.Enabled = false;
          },
          NoTick, false },
        { "the Spellcheck command works on the document",
          [&] {
              doc.SpellState = TState::Checking;
              doc.SpellCheckRunning = true;
          },
          NoTick, false },
    };
    for (const TCase& c : cases) {
        doc.SpellState = TState::NotStarted;
        doc.SpellRepaintPending = doc.SpellWordTracked = doc.SpellCheckRunning = false;
        GetOptions().SpellCheck.Flags2 |= TSpellCheckOptions::scCheckAsYouType;
        form.Enabled = true;
        stepped.clear();
        c.Set();
        EXPECT_EQ(work.TickDelay(TTimer::Spelling), c.Delay) << c.What;
        work.Tick(TTimer::Spelling);
        EXPECT_EQ(stepped, c.Steps ? std::vector<TDoc*> { &doc } : std::vector<TDoc*> {})
            << c.What;
    }
}

TEST_F(MainTimersTest, BackgroundLayoutSleepsThroughTypingAndStopsAtTheEnd)
{
    TDoc& doc = OpenDocument(3000);
    SetActiveDoc(&doc);
    // Typing now: the layout sleeps until the pause would be long enough.
    EXPECT_EQ(work.TickDelay(TTimer::Layout), BackgroundPaginationPauseMs);
    Advance(120);
    EXPECT_EQ(work.TickDelay(TTimer::Layout), BackgroundPaginationPauseMs - 120);
    // Then slices, with pauses as long as a slice between them, until the end.
    Advance(BackgroundPaginationPauseMs);
    EXPECT_EQ(work.TickDelay(TTimer::Layout), BackgroundPaginationSliceMs);
    for (int i = 0; i < 1000 && !doc.Flag(dfPaginated); ++i)
        work.Tick(TTimer::Layout);
    ASSERT_TRUE(doc.Flag(dfPaginated));
    doc.SetFlag(dfStatisticsPending, false);
    EXPECT_EQ(work.TickDelay(TTimer::Layout), NoTick);
}

TEST_F(MainTimersTest, BackupsAndSafeCopiesWakeTheServicesWhenTheyFallDue)
{
    GetOptions().LoadSave.Flags |= TLoadSaveOptions::lsCreateBackups;
    GetOptions().LoadSave.BackupMinDiff = 0; // one minute
    GetOptions().LoadSave.AutoSaveMinutes = 10;
    work.BackupWriter = [](TDoc&) {};
    work.SafeCopyWriter = [](TDoc&) {};
    const int64_t period = TMainTimerWork::TimerPeriod(TTimer::Services);
    EXPECT_EQ(work.TickDelay(TTimer::Services), 10 * 60000);

    // A document the backups have not seen yet starts its interval at the next tick.
    TDoc& doc = OpenDocument(1);
    EXPECT_EQ(work.TickDelay(TTimer::Services), period);
    ServicesTick();
    EXPECT_EQ(work.TickDelay(TTimer::Services), 10 * 60000) << "unmodified";
    // A change is backed up a minute after the document was first seen.
    Advance(20000);
    doc.Modified = 1;
    EXPECT_EQ(work.TickDelay(TTimer::Services), 40001);
    Advance(40001);
    EXPECT_EQ(work.TickDelay(TTimer::Services), period);
    GetOptions().LoadSave.Flags &= ~TLoadSaveOptions::lsCreateBackups;
    GetOptions().LoadSave.AutoSaveMinutes = 0;
    EXPECT_EQ(work.TickDelay(TTimer::Services), NoTick);
}

TEST_F(MainTimersTest, APanelsSelectionPreviewShowsAfterItsPauseAndTheTicksEndWithIt)
{
    TDoc& doc = OpenDocument(3);
    EXPECT_EQ(work.IdleWorkDelay(), TMainTimerWork::NoTick);
    const TTextRange line { { 0, 5 }, { 0, 9 } };
    doc.PreviewSelection(line, TDoc::TNeedsSymbols::No);
    EXPECT_EQ(work.IdleWorkDelay(), TMainTimerWork::SelectionPreviewPause + 1);

    // Before the pause the user's own selection stays; after it the previewed one shows.
    Advance(TMainTimerWork::SelectionPreviewPause / 2);
    work.IdleWork();
    EXPECT_FALSE(doc.HasSelection());
    Advance(TMainTimerWork::SelectionPreviewPause);
    work.IdleWork();
    ASSERT_TRUE(doc.HasSelection());
    EXPECT_EQ(doc.Selection->Item(0).Start.Offset, 5);
    EXPECT_EQ(doc.Selection->Item(0).End.Offset, 9);
    // The shown preview blinks on: the idle pass comes back for it until it ends.
    EXPECT_EQ(work.IdleWorkDelay(), TMainTimerWork::SelectionPreviewPause + 1);

    doc.RestorePreviewedSelection();
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(work.IdleWorkDelay(), TMainTimerWork::NoTick);
}

TEST(MainTimerPeriods, TheOneMillisecondTimerRunsAtTheSystemTick)
{
    EXPECT_EQ(TMainTimerWork::TimerId(TMainTimerWork::TTimer::AutoScroll), 11);
    EXPECT_EQ(TMainTimerWork::TimerPeriod(TMainTimerWork::TTimer::AutoScroll), 15);
    EXPECT_EQ(TMainTimerWork::TimerPeriod(TMainTimerWork::TTimer::Services), 100);
}

} // namespace

namespace {

// The main window's side of the idle count and the target's blink.
class TCountingForm : public TMainFormServices
{
public:
    void RequestUpdate() override { ++Updates; }
    void SetWritingTargetBlink(bool secondPhase) override { Blinks.push_back(secondPhase); }
    int Updates { 0 };
    std::vector<bool> Blinks;
};

class IdleCountTest : public MainTimersTest
{
protected:
    IdleCountTest()
    {
        SetMainForm(&form);
        GetOptions().View.StatusBar = 1;
        GetOptions().View.StatusBarPanels = 0;
    }
    ~IdleCountTest() override { SetMainForm(nullptr); }

    TCountingForm form;
};

TEST_F(IdleCountTest, CountsOnlyForAShownCountPanelOrAnOpenTarget)
{
    TDoc& doc = OpenDocument(3);
    SetActiveDoc(&doc);
    Advance(1000);
    work.IdleWork();
    EXPECT_EQ(doc.CountCursor, TDoc::NewCountPass); // nobody needs the counts

    GetOptions().View.StatusBarPanels = 1 << spWords;
    work.IdleWork();
    EXPECT_LT(doc.CountCursor, 0);
    EXPECT_EQ(doc.Counts.Words, 6);
    EXPECT_EQ(form.Updates, 1);

    // The next slice waits for its pause; an unchanged document starts no new pass.
    work.IdleWork();
    Advance(1000);
    work.IdleWork();
    EXPECT_EQ(form.Updates, 1);
}

TEST_F(IdleCountTest, TheIdlePassComesBackOnlyWhileACountWaitsForItsPause)
{
    TDoc& doc = OpenDocument(3);
    SetActiveDoc(&doc);
    Advance(1000);
    GetOptions().View.StatusBarPanels = 1 << spWords;
    work.IdleWork();
    ASSERT_LT(doc.CountCursor, 0);
    EXPECT_EQ(work.IdleWorkDelay(), TMainTimerWork::NoTick);

    // A change starts a new pass, whose slice waits for the pause after the last one.
    doc.ChangeCounter++;
    work.IdleWork();
    EXPECT_EQ(work.IdleWorkDelay(), TMainTimerWork::CountSlicePause + 1);
    Advance(30);
    EXPECT_EQ(work.IdleWorkDelay(), TMainTimerWork::CountSlicePause + 1 - 30);
    Advance(30);
    work.IdleWork();
    EXPECT_LT(doc.CountCursor, 0);
    EXPECT_EQ(work.IdleWorkDelay(), TMainTimerWork::NoTick);
}

TEST_F(IdleCountTest, TheStatusBarFollowsBackgroundLayoutToItsLastPage)
{
    TDoc& doc = OpenDocument(3000);
    SetActiveDoc(&doc);
    Advance(1000);
    // Each reading of the clock takes 10 ms: a tick lays out a couple of pages, and the
    // ticks come 300 ms apart.
    g_step = 10;
    int ticks = 0;
    while (!doc.Flag(dfPaginated) && ticks < 1000) {
        work.Tick(TTimer::Layout);
        Advance(300);
        ++ticks;
    }
    g_step = 0;
    ASSERT_TRUE(doc.Flag(dfPaginated));
    // The count was refreshed now and then while it grew, and at the end.
    EXPECT_GT(form.Updates, 1);
    EXPECT_LT(form.Updates, ticks);
    const int updates = form.Updates;
    work.Tick(TTimer::Layout);
    EXPECT_EQ(form.Updates, updates) << "a finished layout asks for nothing more";

    // A change that lays the document out anew refreshes the count when that ends.
    doc.ClearPages();
    doc.InvalidateAllLayouts();
    doc.Paginate(0, 0);
    ASSERT_FALSE(doc.Flag(dfPaginated));
    Advance(1000);
    while (!doc.Flag(dfPaginated))
        work.Tick(TTimer::Layout);
    EXPECT_GT(form.Updates, updates);
}

TEST_F(IdleCountTest, AReachedTargetPlaysOnceAndItsPanelBlinksWhileShown)
{
    TDoc& doc = OpenDocument(3);
    SetActiveDoc(&doc);
    doc.WritingTarget.Kind = TWritingTarget::wtWords;
    doc.WritingTarget.Amount = 4;
    Advance(1000);
    work.IdleWork();
    EXPECT_EQ(doc.WritingTarget.Progress, TWritingTarget::Reached);

    for (int i = 0; i < 3; ++i) {
        Advance(TMainTimerWork::WritingTargetBlinkPeriod);
        work.Tick(TMainTimerWork::TTimer::Spelling);
        work.Tick(TMainTimerWork::TTimer::Spelling); // too soon for another change
    }
    EXPECT_TRUE(form.Blinks.empty()); // the panel is not shown
    GetOptions().View.StatusBarPanels = 1 << spWritingTarget;
    for (int i = 0; i < 3; ++i) {
        Advance(TMainTimerWork::WritingTargetBlinkPeriod);
        work.Tick(TMainTimerWork::TTimer::Spelling);
        work.Tick(TMainTimerWork::TTimer::Spelling);
    }
    EXPECT_EQ(form.Blinks, (std::vector<bool> { true, false, true }));
}

} // namespace
