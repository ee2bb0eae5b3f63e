#include "commands/MainTimers.h"

#include "commands/CommandManager.h"
#include "commands/StatusBarModel.h"
#include "documents/BackupFiles.h"
#include "documents/DocDispatcher.h"
#include "documents/DuvaveZidu.h"
#include "foundation/Options.h"
#include "foundation/ProcessFlags.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UserInput.h"
#include "language/LiveSpelling.h"
#include "layout/Pagination.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/MainFormServices.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

struct TTimerSpec
{
    int32_t Id;
    int32_t Period;
};

constexpr std::array<TTimerSpec, 7> TimerSpecs { {
    { 1, 100 },
    { 2, 15000 },
    { 9, 10 },
    { 10, 300 },
    { 11, 15 },
    { 12, 150 },
    { 100, 100 },
} };

// The status panels that show the background count.
constexpr uint32_t CountPanels = (1u << spCharsNoSpaces) | (1u << spCharsWithSpaces) |
                                 (1u << spWords);

// The longest "AutoSave" interval taken from the settings: one day.
constexpr int32_t MaxAutoSaveMinutes = 24 * 60;

// How often the cached fonts were used in all: the cache is sorted again only after use.
int64_t FontUses()
{
    int64_t uses = 0;
    for (const auto& font : GetFontManager().FontCache)
        uses += font->UseCount;
    return uses;
}

void RequestMainFormUpdate()
{
    if (TMainFormServices* form = GetMainForm())
        form->RequestUpdate();
}

// The open documents as they are now: a save may pump events that open or close some.
std::vector<TDoc*> OpenDocuments()
{
    std::vector<TDoc*> docs;
    for (const auto& doc : GetDocDispatcher().Documents)
        docs.push_back(doc.get());
    return docs;
}

} // namespace

int32_t TMainTimerWork::TimerId(TTimer timer)
{
    return TimerSpecs[static_cast<size_t>(timer)].Id;
}

int32_t TMainTimerWork::TimerPeriod(TTimer timer)
{
    return TimerSpecs[static_cast<size_t>(timer)].Period;
}

TMainTimerWork::TMainTimerWork() : m_safeCopyReference(TickCount())
{
    SafeCopyWriter = [](TDoc& doc) { doc.SaveSafeCopy(); };
    SpellcheckStep = BackgroundSpellStep;
    DuvaveZiduWriter = [](TDoc& doc) { doc.Save(); };
    BackupWriter = [](TDoc& doc) {
        // The file as the last save left it, then the document as it is now.
        std::error_code error;
        if (!doc.Flag(dfUntitled) && std::filesystem::is_regular_file(doc.FileName, error))
            doc.MakeBackupCopy(doc.FileName, doc.FileName);
        if (!doc.SaveToBackups(false))
            throw std::runtime_error("the backup copy was not written");
    };
    // Background pagination waits for a pause in the user's input.
    SetInputIdleSource(&MillisecondsSinceUserInput);
}

TMainTimerWork::~TMainTimerWork()
{
    SetInputIdleSource(nullptr);
}

bool TMainTimerWork::MayRun(bool terminating, bool emergency) const
{
    if (terminating || emergency || GetProcessFlags().StartingUp)
        return false;
    const TCommandManager* commands = GetCommandManager();
    return !commands || !(commands->Flags & TCommandManager::cfSearching);
}

bool TMainTimerWork::Tick(TTimer timer, bool terminating, bool emergency)
{
    if (!MayRun(terminating, emergency))
        return false;
    switch (timer) {
    case TTimer::Layout:
        LayoutTick();
        break;
    case TTimer::FontCache:
        FontCacheTick();
        break;
    case TTimer::Spelling:
        SpellingTick();
        BlinkWritingTarget();
        break;
    case TTimer::Animation:
        AnimationTick();
        break;
    case TTimer::AutoScroll:
        AutoScrollTick();
        break;
    case TTimer::Subscriber:
        SubscriberTick();
        break;
    case TTimer::Services:
        ServicesTick();
        break;
    }
    return true;
}

int64_t TMainTimerWork::TickDelay(TTimer timer) const
{
    const TDoc* doc = GetActiveDoc();
    const int64_t period = TimerPeriod(timer);
    switch (timer) {
    case TTimer::Layout: {
        if (!doc)
            return NoTick;
        if (doc->Flag(dfRepaginationPending))
            return 0;
        const int64_t quiet = MillisecondsSinceUserInput();
        // Slices of layout with pauses as long between them, once the user pauses.
        if (!doc->Flag(dfPaginated))
            return std::max(BackgroundPaginationPauseMs - quiet, BackgroundPaginationSliceMs);
        if (doc->Flag(dfStatisticsPending))
            return std::max(StatisticsFieldsIdle - quiet, period);
        return NoTick;
    }
    case TTimer::FontCache:
        return FontUses() != m_fontUsesAtSort ? period : NoTick;
    case TTimer::Spelling: {
        if (!doc)
            return NoTick;
        const int64_t spelling = SpellcheckStep ? SpellingDelay(*doc) : NoTick;
        if (!WritingTargetBlinks(*doc))
            return spelling;
        const int64_t blink =
            std::max(WritingTargetBlinkPeriod - (TickCount() - m_lastTargetBlink), period);
        return spelling == NoTick ? blink : std::min(spelling, blink);
    }
    case TTimer::Animation: {
        return doc && doc->SpellState == TDoc::TSpellState::Checking ? period : NoTick;
    }
    case TTimer::AutoScroll:
        // The document window scrolls itself while the middle button scrolls.
        return NoTick;
    case TTimer::Subscriber:
        return m_tickSubscriber ? period : NoTick;
    case TTimer::Services:
        break;
    }
    // Backups and safe copies: the first that falls due; never sooner than the period.
    const int64_t now = TickCount();
    std::optional<int64_t> due;
    const auto dueAt = [&due](int64_t tick) { due = due ? std::min(*due, tick) : tick; };
    const TLoadSaveOptions& options = GetOptions().LoadSave;
    if ((options.Flags & TLoadSaveOptions::lsCreateBackups) != 0) {
        const int64_t interval = BackupIntervalSeconds(options.BackupMinDiff) * 1000;
        const int64_t longIdleAt = now - MillisecondsSinceUserInput() + LongIdle;
        for (const auto& open : GetDocDispatcher().Documents) {
            const TDoc* each = open.get();
            const auto last = m_lastBackup.find(each);
            // A document's interval counts from when the pass first sees it.
            if (last == m_lastBackup.end()) {
                dueAt(now);
                continue;
            }
            if (!each->Modified || each->BackupMarker == each->UndoPosition)
                continue;
            int64_t at = last->second + interval + 1;
            if (each->ParCount() >= BigDocumentParagraphs)
                at = std::max(at, longIdleAt);
            dueAt(at);
        }
    }
    const int32_t minutes = std::min(options.AutoSaveMinutes, MaxAutoSaveMinutes);
    if (minutes > 0)
        dueAt(m_safeCopyReference + int64_t { minutes } * 60000);
    if (!due)
        return NoTick;
    return std::max(*due - now, period);
}

int64_t TMainTimerWork::IdleWorkDelay() const
{
    std::optional<int64_t> delay;
    const auto after = [&delay](int64_t milliseconds) {
        milliseconds = std::max<int64_t>(milliseconds, 1);
        delay = delay ? std::min(*delay, milliseconds) : milliseconds;
    };
    // A clipboard that another program holds is tried again after another pause.
    if (Clipboard.ChangePending()) {
        constexpr int64_t pause = TClipboardCollection::InputPause;
        const int64_t quiet = MillisecondsSinceUserInput();
        after(quiet < pause ? pause - quiet : pause);
    }
    const TDoc* doc = GetActiveDoc();
    if (doc && doc->CountCursor >= 0 && CountsWanted(*doc))
        after(CountSlicePause + 1 - (TickCount() - m_lastCountSlice));
    for (const TDoc* open : OpenDocuments()) {
        if (open->SelectionPreviewState != 0)
            after(SelectionPreviewPause + 1 - (TickCount() - open->PreviewTick));
    }
    return delay.value_or(NoTick);
}

void TMainTimerWork::LayoutTick()
{
    TDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    const int32_t pagesBefore = doc->PageCount();
    const bool paginatedBefore = doc->Flag(dfPaginated);
    doc->PaginateInBackground();
    // The status bar's page count follows the layout: at once when it reached the end,
    // every so often while it grows.
    const int64_t now = TickCount();
    const bool finished = doc->Flag(dfPaginated) && !paginatedBefore;
    if (finished || (doc->PageCount() != pagesBefore &&
                     now - m_lastPageCountRefresh >= PageCountRefreshPeriod)) {
        m_lastPageCountRefresh = now;
        RequestMainFormUpdate();
    }
    if (InputIdleFor(StatisticsFieldsIdle))
        doc->UpdateStatisticsFields();
    ApplyDocColorMode(doc);
}

void TMainTimerWork::FontCacheTick()
{
    GetFontManager().SortCacheByUse();
    m_fontUsesAtSort = FontUses();
}

void TMainTimerWork::SpellingTick()
{
    TDoc* doc = GetActiveDoc();
    if (!SpellcheckStep || m_spellingRunning || !doc || !BackgroundSpellingAllowed() ||
        doc->SpellCheckRunning)
        return;
    m_spellingRunning = true;
    TScopeGuard notRunning([this] { m_spellingRunning = false; });
    SpellcheckStep(*doc);
}

bool TMainTimerWork::BackgroundSpellingAllowed()
{
    if (!CheckingAsYouType())
        return false;
    // A modal dialog runs over the main window: the check waits until it closes.
    const TMainFormServices* form = GetMainForm();
    return !form || form->IsWindowEnabled();
}

int64_t TMainTimerWork::SpellingDelay(const TDoc& doc)
{
    // A document check of its own (the Spellcheck command) has the document meanwhile.
    if (!BackgroundSpellingAllowed() || doc.SpellCheckRunning)
        return NoTick;
    // A word being typed keeps the check under way until it is judged: by the separator
    // after it, the caret leaving it, or the runs here once it was left alone long enough.
    return BackgroundSpellWorkWaits(doc) ? TimerPeriod(TTimer::Spelling) : NoTick;
}

bool TMainTimerWork::WritingTargetBlinks(const TDoc& doc)
{
    const TWritingTarget& target = doc.WritingTarget;
    return target.Amount > 0 && target.Progress == TWritingTarget::Reached &&
           IsAnyStatusPanelShown(1u << spWritingTarget, GetMainForm());
}

void TMainTimerWork::BlinkWritingTarget()
{
    const TDoc* doc = GetActiveDoc();
    TMainFormServices* form = GetMainForm();
    if (!doc || !form || !WritingTargetBlinks(*doc))
        return;
    const int64_t now = TickCount();
    if (now - m_lastTargetBlink < WritingTargetBlinkPeriod)
        return;
    m_lastTargetBlink = now;
    m_targetBlinkPhase = !m_targetBlinkPhase;
    form->SetWritingTargetBlink(m_targetBlinkPhase);
}

void TMainTimerWork::AnimationTick()
{
    const TDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    m_animationPhase = (m_animationPhase + 1) % AnimationPhases;
    if (doc->SpellState == TDoc::TSpellState::Checking)
        RequestMainFormUpdate();
}

void TMainTimerWork::SubscriberTick()
{
    if (m_tickSubscriber)
        m_tickSubscriber();
}

void TMainTimerWork::SetTickSubscriber(std::function<void()> subscriber)
{
    m_tickSubscriber = std::move(subscriber);
}

void TMainTimerWork::ServicesTick()
{
    const bool longIdle = InputIdleFor(LongIdle);
    WriteBackups(longIdle);
    WriteSafeCopies(longIdle);
}

void TMainTimerWork::IdleWork()
{
    StepSelectionPreviews();
    CountStatistics();
}

void TMainTimerWork::StepSelectionPreviews()
{
    for (TDoc* doc : OpenDocuments()) {
        if (doc->SelectionPreviewState != 0 &&
            TickCount() - doc->PreviewTick > SelectionPreviewPause)
            doc->ShowPreviewedSelection();
    }
}

bool TMainTimerWork::CountsWanted(const TDoc& doc)
{
    const TWritingTarget& target = doc.WritingTarget;
    return (target.IsSet() && target.Progress != TWritingTarget::Reached) ||
           IsAnyStatusPanelShown(CountPanels, GetMainForm());
}

void TMainTimerWork::CountStatistics()
{
    TDoc* doc = GetActiveDoc();
    if (!doc || !CountsWanted(*doc))
        return;
    doc->RestartCountWhenChanged();
    const int64_t now = TickCount();
    if (doc->CountCursor < 0 || now - m_lastCountSlice <= CountSlicePause)
        return;
    const bool completed = doc->CountSlice(CountSliceBudget);
    m_lastCountSlice = TickCount();
    if (completed)
        RequestMainFormUpdate();
}

void TMainTimerWork::WriteBackups(bool longIdle)
{
    const TLoadSaveOptions& options = GetOptions().LoadSave;
    if (!(options.Flags & TLoadSaveOptions::lsCreateBackups) || m_backupsRunning)
        return;
    m_backupsRunning = true;
    TScopeGuard notRunning([this] { m_backupsRunning = false; });
    const int64_t now = TickCount();
    const int64_t interval = BackupIntervalSeconds(options.BackupMinDiff) * 1000;
    for (TDoc* doc : OpenDocuments()) {
        // A document counts its interval from when the pass first saw it.
        const int64_t last = m_lastBackup.try_emplace(doc, now).first->second;
        if (!longIdle && doc->ParCount() >= BigDocumentParagraphs)
            continue;
        const bool changedSinceBackup = doc->BackupMarker != doc->UndoPosition;
        if (now - last <= interval || !doc->Modified || !changedSinceBackup)
            continue;
        // A failed backup waits a whole interval before the next attempt, and ends the
        // pass; the error goes on to be reported.
        m_lastBackup[doc] = now;
        if (BackupWriter)
            BackupWriter(*doc);
    }
}

void TMainTimerWork::WriteSafeCopies(bool longIdle)
{
    // Settings are untrusted: a huge value must not overflow the interval.
    const int32_t minutes = std::min(GetOptions().LoadSave.AutoSaveMinutes, MaxAutoSaveMinutes);
    if (minutes <= 0 || m_safeCopiesRunning)
        return;
    if (TickCount() - m_safeCopyReference < int64_t { minutes } * 60000)
        return;
    m_safeCopiesRunning = true;
    // The next pass counts from the end of this one, whichever way it ends.
    TScopeGuard done([this] {
        m_safeCopiesRunning = false;
        m_safeCopyReference = TickCount();
    });
    for (TDoc* doc : OpenDocuments()) {
        if (!longIdle && doc->ParCount() >= BigDocumentParagraphs)
            continue;
        if (SafeCopyWriter)
            SafeCopyWriter(*doc);
    }
    // The Duvave Zidu keeps its collection in its own file rather than in a Safe Copy.
    if (!HasDuvaveZidu() || !DuvaveZiduWriter)
        return;
    TDuvaveZidu& zidu = GetDuvaveZidu();
    TDoc* bank = zidu.Document();
    if (bank && zidu.NeedsSaving() && !bank->Flag(dfSaving))
        DuvaveZiduWriter(*bank);
}
