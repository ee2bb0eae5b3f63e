#pragma once

#include "commands/ClipboardCollection.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

class TDoc;

// What the main window's timers and idle handler do on each tick: the background work of
// the GUI thread, cut into slices bounded in time that wait for pauses in the user's
// input. The window owns the clocks (TMainTimers); this holds the work and its state, so
// that it runs without a window.
class TMainTimerWork
{
public:
    // The designed timers: id and period in milliseconds.
    enum class TTimer
    {
        Layout,     // 1: background pagination of the active document, colour mode
        FontCache,  // 2: the shared font cache sorted by use
        Spelling,   // 9: background spell checking, re-armed after each run
        Animation,  // 10: phase of the spell-check status icon
        AutoScroll, // 11: middle-button scrolling
        Subscriber, // 12: the one registered tick method
        Services,   // 100: backups and safe copies
    };
    static int32_t TimerId(TTimer timer);
    // Windows never ran a timer faster than its ~15 ms tick: the "1 ms" timer runs at that
    // pace, or scrolling runs far too fast.
    static int32_t TimerPeriod(TTimer timer);

    // A timer runs only while it has something to do: how long it may sleep before its
    // next tick, milliseconds, or NoTick while nothing waits for it (until input, a
    // request or an idle pass asks again).
    static constexpr int64_t NoTick = -1;
    int64_t TickDelay(TTimer timer) const;
    // Likewise for the idle pass's slices that wait for a pause (the clipboard's
    // collection, the background count): when the pass must run again for them.
    int64_t IdleWorkDelay() const;

    // Pauses in input the slices wait for, milliseconds.
    static constexpr int64_t StatisticsFieldsIdle = 5000;
    static constexpr int64_t LongIdle = 10000;
    // Documents this long get backups and safe copies only after LongIdle.
    static constexpr int32_t BigDocumentParagraphs = 16384;
    static constexpr int32_t AnimationPhases = 6;
    // The background count of the status bar and the writing target: a slice of this many
    // milliseconds, at most one per pause.
    static constexpr int64_t CountSliceBudget = 10;
    static constexpr int64_t CountSlicePause = 50;
    // A side panel's selection preview shows, then blinks, a step after this pause.
    static constexpr int64_t SelectionPreviewPause = 500;
    // A reached writing target's panel changes colour this often, milliseconds.
    static constexpr int64_t WritingTargetBlinkPeriod = 500;
    // While background layout adds pages, the status bar's page count follows this often,
    // and at once when the layout reaches the end.
    static constexpr int64_t PageCountRefreshPeriod = 500;

    TMainTimerWork();
    ~TMainTimerWork();
    TMainTimerWork(const TMainTimerWork&) = delete;
    TMainTimerWork& operator=(const TMainTimerWork&) = delete;

    // Nothing runs while the application terminates, while an unexpected error is handled,
    // while start-up runs, or while a find or AutoCorrect search runs.
    bool MayRun(bool terminating, bool emergency) const;

    // Runs the tick of the timer; false when nothing may run now.
    bool Tick(TTimer timer, bool terminating = false, bool emergency = false);

    void LayoutTick();
    void FontCacheTick();
    void SpellingTick();
    // A reached writing target's panel blinks while it is shown.
    void BlinkWritingTarget();
    void AnimationTick();
    // Middle-button auto-scroll runs on the document window's own timer: nothing to do here.
    void AutoScrollTick() {}
    void SubscriberTick();
    void ServicesTick();
    // The idle handler's slices after the UI refresh (which the window runs first).
    void IdleWork();
    // The next step of every open document's selection preview that has waited its pause.
    static void StepSelectionPreviews();
    // The clipboard's notices and its idle collection, which runs before the UI refresh.
    TClipboardCollection Clipboard;

    // The one tick method of timer 12 (the character map, the string chooser); an empty
    // function clears it. The timer runs only while a method is set.
    void SetTickSubscriber(std::function<void()> subscriber);
    bool HasTickSubscriber() const { return static_cast<bool>(m_tickSubscriber); }

    int32_t AnimationPhase() const { return m_animationPhase; }

    // How a document is written; a failure throws, and the pass that met it ends.
    using TDocWriter = std::function<void(TDoc&)>;
    // Writes a changed document's Safe Copy (TDoc::SaveSafeCopy).
    TDocWriter SafeCopyWriter;
    // Files the document as it is now among its backups (TDoc::SaveToBackups).
    TDocWriter BackupWriter;
    // Saves the changed Duvave Zidu into its own file (TDoc::Save).
    TDocWriter DuvaveZiduWriter;
    // One run of the background spell check of the active document (BackgroundSpellStep).
    std::function<void(TDoc&)> SpellcheckStep;

    // The tick of the last safe-copy pass (at first, when the work was made).
    int64_t SafeCopyReference() const { return m_safeCopyReference; }
    bool SafeCopiesRunning() const { return m_safeCopiesRunning; }
    bool BackupsRunning() const { return m_backupsRunning; }
    bool SpellingRunning() const { return m_spellingRunning; }

    // A document is forgotten when it closes.
    void ForgetDocument(const TDoc* doc) { m_lastBackup.erase(doc); }

private:
    void WriteSafeCopies(bool longIdle);
    void WriteBackups(bool longIdle);
    // One slice of the active document's count, when a shown panel or its writing target
    // needs the counts.
    void CountStatistics();
    // A shown panel or the document's open writing target needs its counts.
    static bool CountsWanted(const TDoc& doc);
    // The document's reached writing target blinks in a shown panel.
    static bool WritingTargetBlinks(const TDoc& doc);
    // Spelling as you type is on and the main window is free for the background check.
    static bool BackgroundSpellingAllowed();
    // When the background spell check of the document needs its next run; NoTick while
    // it has nothing to do.
    static int64_t SpellingDelay(const TDoc& doc);

    std::function<void()> m_tickSubscriber;
    int32_t m_animationPhase { 0 };
    int64_t m_safeCopyReference { 0 };
    int64_t m_lastCountSlice { 0 };
    int64_t m_lastPageCountRefresh { 0 };
    int64_t m_fontUsesAtSort { 0 };
    int64_t m_lastTargetBlink { 0 };
    bool m_targetBlinkPhase { false };
    // Marks that keep a save that pumps events from starting the same pass again; each
    // is cleared on every way out, so a failed pass never stops later ones.
    bool m_safeCopiesRunning { false };
    bool m_backupsRunning { false };
    bool m_spellingRunning { false };
    // The tick of each document's last backup (or failed attempt).
    std::unordered_map<const TDoc*, int64_t> m_lastBackup;
};

