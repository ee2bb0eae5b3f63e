/*
 * Runs the search commands of the find/replace core: Find Next, Replace, Find & Select All,
 * Replace All, repeat and browse. Each command compiles its patterns, marks the search origin,
 * lets ApplyScope pick the scope (whole body, selection or remainder), then runs SearchFrom steps
 * inside a TSearchBracket. SearchFrom builds a TSearchMatcher for each step and gives the message
 * loop a turn so Esc can cancel. When a pass reaches the end of its scope, AskToContinue either
 * wraps the search or moves the scope on from selection to remainder to whole body. The commands
 * share doc.Search (Scope, ScopeFragment, Found, KeepScope, LastMatch), the core's Busy and
 * m_searchDoc, and the cfSearching, cfCancelSearch and cfBrowsing command-state bits.
 */
#include "panels/FindReplaceCore.h"

#include "commands/HotKeys.h"
#include "editing/Operation.h"
#include "editing/OwnedOperation.h"
#include "foundation/CommandState.h"
#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocStatistics.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/UndoNames.h"
#include "platform/TickCount.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Passed to PlayEventSound when Find Next selects an occurrence.
constexpr int32_t TextFoundSound = 2500;
// These two numbers identify the two questions AskToContinue asks through MessageDialogOptional:
// relaunching from the other end, and searching the remainder.
constexpr int32_t RelaunchQuestion = 19;
constexpr int32_t RemainderQuestion = 37;
// A Find & Select All keeps at most this many ranges.
constexpr int32_t MaxSelectedRanges = 32767;
// Longer scopes show their progress in the status bar.
constexpr int32_t ProgressParagraphs = 100;

// Shown when a non-browsing, uncancelled Find Next misses, and when Find & Select All or Replace
// All finds nothing.
constexpr const char* NotFoundText = "No (other) instance of the search item could be found.";
// Replace shows this message, or the next one, instead of replacing when the text would change and
// the matched range holds a mark that must stay.
constexpr const char* NoteEndMarkText = "This operation is not possible when the selection "
                                        "includes the last paragraph mark of a footnote/endnote.";
constexpr const char* StoryEndMarkText =
    "Sorry but the selected paragraph end marks cannot be replaced.";
// The status-bar text of TPassProgress's bar.
constexpr const char* ProgressText = "Searching... Press Esc to cancel.";

// For example, 3 gives "Search complete. Replaced 3 occurrence(s).".
std::string ReplacedText(int32_t count)
{
    return "Search complete. Replaced " + std::to_string(count) + " occurrence(s).";
}

// count is the number of occurrences, not ranges: touching occurrences joined into one range are
// each counted.
std::string SelectedText(int32_t count)
{
    return "Search complete. Pelorind found and selected " + std::to_string(count) +
           " occurrence(s).";
}

// The caller passes MaxSelectedRanges, so the number shown is the range cap. The '\r' splits the
// message into two lines.
std::string TooManyText(int32_t count)
{
    return "Pelorind found too many items. They cannot all be selected together.\rOnly the "
           "first " +
           std::to_string(count) + " items were actually selected.";
}

// Forward unless the soBackward bit is set in the options.
bool Forward(uint8_t options)
{
    return (options & soBackward) == 0;
}

// cfBrowsing is raised only by BrowseFindOnce. While it is set, AskToContinue refuses, and a miss
// in Find Next gives no message and no return to the origin.
bool Browsing()
{
    return (GetCommandState().Flags & TCommandState::cfBrowsing) != 0;
}

// Raises the document's keep-scope byte while a search command moves the caret itself.
class TKeptScope
{
public:
    // Saves the previous byte and restores it in the destructor, so nested instances leave the
    // outer value in place.
    explicit TKeptScope(TDoc& doc) : m_doc(doc), m_saved(doc.Search.KeepScope)
    {
        doc.Search.KeepScope = 1;
    }
    TKeptScope(const TKeptScope&) = delete;
    TKeptScope& operator=(const TKeptScope&) = delete;
    ~TKeptScope() { m_doc.Search.KeepScope = m_saved; }

private:
    TDoc& m_doc;
    uint8_t m_saved;
};

// The caret at a position, without a selection, keeping the search's scope.
void MoveCaret(TDoc& doc, const TTextPosition& position)
{
    // The keep-scope byte is raised only for the duration of this caret move.
    const TKeptScope keep(doc);
    doc.SetCursorPos(position.Paragraph, position.Offset, 0, TDoc::scRemoveSelection);
}

// The last position of a range's end paragraph at most: a backward search starts on a
// position that holds something.
TTextPosition LastPositionAtOrBefore(const TDoc& doc, TTextPosition position)
{
    // A paragraph outside the document is returned unchanged.
    if (position.Paragraph < 0 || position.Paragraph >= doc.ParCount())
        return position;
    const int32_t length = doc.Par(position.Paragraph)->Length();
    // For example, with length 5 an offset of 9 becomes 4. With length 0 the clamp range is [0,0],
    // so the offset becomes 0.
    position.Offset = std::clamp(position.Offset, 0, std::max(0, length - 1));
    return position;
}

// Returns a copy stepped back by StepPositionBack. Backward callers compare the result with the
// original and stop when it did not move back, which happens at the start of the text.
TTextPosition OneBefore(const TDoc& doc, TTextPosition position)
{
    StepPositionBack(doc, position);
    return position;
}

// The outer bounds that FragmentBounds gives for the current scope fragment.
TTextRange ScopeBounds(const TDoc& doc)
{
    TTextRange bounds;
    FragmentBounds(*doc.Search.ScopeFragment, bounds);
    return bounds;
}

// Resets the scope fragment to the body range, which is the header or footer while one is being
// edited.
void SetWholeBodyScope(TDoc& doc)
{
    const TTextRange body = doc.GetBodyRange();
    doc.Search.ScopeFragment->SetRange(body.Start.Paragraph, body.Start.Offset, body.End.Paragraph,
                                       body.End.Offset);
}

// The range takes in the last paragraph mark of its story (of the header or footer being
// edited), which no replacement may remove.
bool IncludesStoryEndMark(const TDoc& doc, const TTextRange& range)
{
    // While a header or footer is edited its body's last paragraph is used; otherwise the last
    // paragraph of the story holding the range's start.
    int32_t last = 0;
    if (doc.EditedHeaderFooter)
        last = doc.GetBodyRange().End.Paragraph;
    else
        last = doc.StoryLast(doc.StoryOfParagraph(range.Start.Paragraph));
    // A last paragraph outside the document counts as no end mark.
    if (last < 0 || last >= doc.ParCount())
        return false;
    // For example, if the last paragraph is 10 with length 7, a range ending at (10,7) or anywhere
    // past paragraph 10 includes the mark; one ending at (10,6) does not.
    return range.End.Paragraph > last ||
           (range.End.Paragraph == last && range.End.Offset >= doc.Par(last)->Length());
}

// The caret, the selection, the view and the found flag as a command found them.
struct TSavedView
{
    // The selection is copied into a fragment of its own, because later caret moves and searches
    // overwrite doc.Selection.
    explicit TSavedView(const TDoc& doc)
        : Caret(doc.Caret), Anchor(doc.Anchor), Selection(NewFragment()), Scroll(doc.ScrollOrigin),
          Found(doc.Search.Found)
    {
        Selection->Assign(*doc.Selection);
    }

    // A selection the user made: more than a caret and not an occurrence.
    bool RealSelection() const { return !IsCaretOnly(*Selection) && !Found; }

    // The caret is set first with caret scrolling off, so that only the saved scroll origin (when
    // scroll is true) decides the view. The selection is assigned afterwards because
    // scRemoveSelection would clear it.
    void Restore(TDoc& doc, bool scroll) const
    {
        {
            const TKeptScope keep(doc);
            const TPushedFlags inPlace(doc, { dfNoCaretScroll });
            // The saved line is passed too, so the caret returns to the same visual line.
            doc.SetCursorPos(Caret.Paragraph, Caret.Offset, Caret.Line, TDoc::scRemoveSelection);
            if (scroll)
                doc.SetScrollPos(Scroll);
        }
        // This order matters: the caret move emptied the selection, so the saved selection, anchor
        // and found flag are written back only now.
        doc.Selection->Assign(*Selection);
        doc.Anchor = Anchor;
        doc.Search.Found = Found;
        doc.UpdateCurrentFormat();
        doc.Repaint();
    }

    TTextPosition Caret;
    TTextPosition Anchor;
    TPooledFragment Selection;
    TPixelPoint Scroll;
    // Whether the saved selection was an occurrence a search selected rather than one the user
    // made.
    bool Found;
};

// Selects an occurrence with the caret at its end.
void SelectOccurrence(TDoc& doc, const TTextRange& range)
{
    // The caret goes to the occurrence's end before the selection is set. The keep-scope byte
    // stays raised throughout these moves.
    const TKeptScope keep(doc);
    doc.SetCursorPos(range.End.Paragraph, range.End.Offset, 0, TDoc::scRemoveSelection);
    doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                     range.End.Offset, 0);
    // Marks the selection as a found occurrence. DetermineScope, IsSubstantialSelection and
    // RealSelection read this to tell it apart from a user's selection.
    doc.Search.Found = true;
}

void ScrollToCaret(TDoc& doc, const TFindReplaceHost* host)
{
    // Centres the caret while the host window is shown; otherwise only two lines are kept in view.
    doc.ScrollCaretIntoView(host && host->IsShown() ? TDoc::svCentre : TDoc::svTwoLines);
}

// The status bar's progress over the paragraphs of a long scope for one pass, ended
// however the pass ends. shown tells the core's SetPosition whether a bar is there.
class TPassProgress
{
public:
    // The paragraph count includes both ends. For example, bounds from paragraph 0 to 150 give 151
    // paragraphs, which is more than 100, so a bar is started with a maximum of 152.
    TPassProgress(const TTextRange& bounds, bool& shown)
        : m_shown(shown)
    {
        const int32_t paragraphs = bounds.End.Paragraph - bounds.Start.Paragraph + 1;
        TMainFormServices* mainForm = GetMainForm();
        // With no main form, or 100 paragraphs or fewer, no bar is started and the shared flag is
        // left as it was.
        if (!mainForm || paragraphs <= ProgressParagraphs)
            return;
        mainForm->BeginProgress(paragraphs + 1, ProgressText);
        m_shown = true;
    }
    TPassProgress(const TPassProgress&) = delete;
    TPassProgress& operator=(const TPassProgress&) = delete;
    // Ends the bar only if one is shown, then clears the shared flag in every case.
    ~TPassProgress()
    {
        if (m_shown)
            if (TMainFormServices* mainForm = GetMainForm())
                mainForm->EndProgress();
        m_shown = false;
    }

    // Passed to SearchFrom as showProgress.
    bool Shown() const { return m_shown; }

private:
    // Refers to the core's m_progressShown, which SetPosition checks before it moves the bar.
    bool& m_shown;
};

} // namespace

// Everything a search command holds for its run, given back on every way out: the
// other windows disabled, the busy cursor and flag, the searching flag, Esc registered.
class TSearchBracket
{
public:
    // Saves the previous search document, the Busy flag and the cfSearching bit, so that the
    // destructor can put back exactly these.
    TSearchBracket(TFindReplaceCore& core, TDoc& doc)
        : m_core(core), m_savedDoc(core.m_searchDoc), m_savedBusy(core.Busy),
          m_savedSearching(GetCommandState().Flags & TCommandState::cfSearching)
    {
        TFindReplaceHost* host = core.Host();
        core.m_searchDoc = &doc;
        core.Busy = true;
        uint32_t& flags = GetCommandState().Flags;
        // Sets cfSearching and clears cfCancelSearch, so an Esc left over from an earlier search
        // does not cancel this one.
        flags = (flags | TCommandState::cfSearching) & ~TCommandState::cfCancelSearch;
        m_flagsRaised = true;
        GetHotKeyManager().RegisterEscapeKey();
        m_escapeRegistered = true;
        if (host) {
            host->EnableOtherWindows(false);
            m_windowsDisabled = true;
            host->SetBusyCursor(true);
            m_busyCursor = true;
        }
        // Also restarts the interval timer that SearchFrom checks. Because cfSearching is now set,
        // it registers Esc and shows the busy cursor again.
        core.ProcessPendingMessages();
    }
    TSearchBracket(const TSearchBracket&) = delete;
    TSearchBracket& operator=(const TSearchBracket&) = delete;
    // Undoes only the steps the constructor recorded, in reverse order.
    ~TSearchBracket()
    {
        TFindReplaceHost* host = m_core.Host();
        if (host && m_busyCursor)
            host->SetBusyCursor(false);
        if (host && m_windowsDisabled)
            host->EnableOtherWindows(true);
        if (m_escapeRegistered)
            GetHotKeyManager().UnregisterEscapeKey();
        if (m_flagsRaised) {
            // Both bits are cleared, then the saved cfSearching bit is put back. This keeps an
            // enclosing search's bit and always drops a pending cancel.
            uint32_t& flags = GetCommandState().Flags;
            flags = (flags & ~(TCommandState::cfSearching | TCommandState::cfCancelSearch)) |
                    m_savedSearching;
        }
        m_core.Busy = m_savedBusy;
        m_core.m_searchDoc = m_savedDoc;
    }

private:
    TFindReplaceCore& m_core;
    TDoc* m_savedDoc;
    bool m_savedBusy;
    // Holds only the masked cfSearching bit, so it is either 0 or that bit.
    uint32_t m_savedSearching;
    bool m_flagsRaised { false };
    bool m_escapeRegistered { false };
    bool m_windowsDisabled { false };
    bool m_busyCursor { false };
};

// --- Find Next ---------------------------------------------------------------------------

void TFindReplaceCore::FindNext(TDoc& doc)
{
    // A command reached from the message step of a running search would recompile the
    // pattern the running matcher walks.
    if (Busy || doc.ParCount() == 0 || !CompileFindPattern(Browsing()))
        return;
    // The pattern was compiled just above, with the browsing setting. BrowseFindOnce compiles it
    // the same way before it calls FindNextCompiled directly.
    FindNextCompiled(doc);
}

// Finds the next occurrence from the selection or caret within the scope. When the scope is
// exhausted it asks whether to continue. A hit is selected and scrolled into view; a miss restores
// a real selection and, unless browsing, returns to the origin with a message.
void TFindReplaceCore::FindNextCompiled(TDoc& doc)
{
    // Called before ApplyScope, which may move the caret.
    doc.MarkSearchOrigin();
    const TSavedView saved(doc);
    // Reset for each command. AskToContinue refuses once more than 15 wraps have been counted.
    WrapCounter = 0;
    AddToHistory(TFindReplaceBox::Find, FindText);
    // ApplyScope may move the caret to the scope's edge, so the start is read only after it runs.
    ApplyScope(doc);

    // Read before the bracket disables the other windows.
    const bool wasActive = m_host && m_host->IsActive();
    const bool browsing = Browsing();
    {
        const TSearchBracket bracket(*this, doc);
        const bool forward = Forward(Options);
        TTextPosition start;
        TTextPosition limit;
        if (doc.HasSelection()) {
            // A forward search starts after the last selected range, so the occurrence already
            // selected is not found again. A backward search starts at the first range's start. In
            // both directions the limit is the first range's start.
            start = forward ? doc.Selection->Last().End : doc.Selection->Item(0).Start;
            limit = doc.Selection->Item(0).Start;
        } else {
            // With no selection, both the start and the limit are the caret.
            start = doc.Caret;
            limit = doc.Caret;
        }
        const TTextRange bounds = ScopeBounds(doc);
        bool atEdge = false;
        if (forward) {
            // A start at or before the scope's start means this first pass covers the whole scope.
            atEdge = ComparePositions(start, bounds.Start) <= 0;
        } else {
            const TTextPosition lastPosition = LastPositionAtOrBefore(doc, bounds.End);
            atEdge = ComparePositions(start, lastPosition) >= 0;
            // A backward search steps back one position, then clamps, so it begins on a position
            // that holds a character before the start.
            start = LastPositionAtOrBefore(doc, OneBefore(doc, start));
        }

        bool found = false;
        TSearchResult result;
        for (;;) {
            found = SearchFrom(doc, start, limit, result, 0, false);
            if (found || CancelRequested())
                break;
            // Stops without asking only when a whole-body scope was covered from its edge.
            // Otherwise AskToContinue may move the scope on: from selection to remainder, then
            // from remainder to whole body. Each later pass starts at the body's edge with atEdge
            // set, so a whole-body pass that misses ends the loop.
            if ((atEdge && doc.Search.Scope == TSearchState::WholeBody) || !AskToContinue(doc))
                break;
            const TTextRange body = doc.GetBodyRange();
            start = forward ? body.Start : LastPositionAtOrBefore(doc, body.End);
            // The limit is the body's end in both directions.
            limit = body.End;
            atEdge = true;
        }

        if (found) {
            SelectOccurrence(doc, { result.Start, result.End });
            ScrollToCaret(doc, m_host);
            PlayEventSound(TextFoundSound);
        } else {
            const bool cancelled = CancelRequested();
            // A selection the user made is put back, without scrolling, only if the search left a
            // different one.
            if (saved.RealSelection() && !doc.Selection->Equals(*saved.Selection))
                saved.Restore(doc, false);
            // Browsing leaves the caret where the failed search left it and shows nothing.
            if (!browsing) {
                ReturnToOrigin(doc);
                if (!cancelled)
                    ShowInformation(NotFoundText);
            }
        }
    }
    // Runs after the bracket is released and the windows are enabled again. Focus returns to the
    // document if the host is hidden or was not active before.
    if (m_host) {
        if (!m_host->IsShown() || !wasActive)
            m_host->FocusDocument();
        else
            m_host->FocusWindow();
    }
    // Lets RepeatLast repeat Find Next instead of opening the dialog.
    FindDone = true;
    LastAction = TFindReplaceAction::FindNext;
    UpdateScopeLabel(doc);
}

// --- Replace -----------------------------------------------------------------------------

void TFindReplaceCore::Replace(TDoc& doc)
{
    // Both patterns are compiled without browsing. A failed compile, an empty document or a
    // running search ends the command here.
    if (Busy || doc.ParCount() == 0 || !CompileFindPattern(false) || !CompileReplacePattern())
        return;
    doc.MarkSearchOrigin();
    WrapCounter = 0;
    AddToHistory(TFindReplaceBox::Find, FindText);
    AddToHistory(TFindReplaceBox::Replace, ReplaceText);

    // Only a single-range selection can be the current occurrence. Otherwise the command just
    // finds the next one.
    if (doc.HasSelection() && doc.Selection->Count() == 1) {
        const TTextRange selected = doc.Selection->Item(0);
        if (doc.Search.Scope == TSearchState::WholeBody)
            SetWholeBodyScope(doc);
        // From the whole last match, so that a left context matches again.
        const TTextPosition start = doc.Search.Found ? doc.Search.LastMatch.Start : selected.Start;
        TSearchResult result;
        // The replacement happens only if the match found is exactly the selection. For example,
        // if the user extended the selection by one character, nothing is replaced and the command
        // just finds the next occurrence.
        const bool found = SearchFrom(doc, start, selected.End, result, 0, false);
        if (found && RangesEqual({ result.Start, result.End }, selected)) {
            // An empty replacement text with a replacement format only changes formatting, so end
            // marks inside the range do no harm.
            const bool formatOnly = ReplaceText.empty() && !IsFindFormatEmpty(ReplaceFormat);
            if (!formatOnly && doc.RangeHasNoteEndMark(selected)) {
                ShowInformation(NoteEndMarkText);
            } else if (!formatOnly && IncludesStoryEndMark(doc, selected)) {
                ShowInformation(StoryEndMarkText);
            } else {
                // The keep-scope byte and the field-navigation flag are held while the replacement
                // runs. It forms one undo step named unFindReplace, which Finish commits.
                const TPushedFlags keepFields(doc, { dfKeepFieldNavigation });
                const TKeptScope keep(doc);
                TOwnedOperation step(doc, unFindReplace);
                ReplaceFound(doc, result);
                step.Finish();
                // The selection is no longer an occurrence once it has been replaced.
                doc.Search.Found = false;
            }
        }
    }
    // Runs whether or not anything was replaced, so a first Replace only selects the next
    // occurrence.
    FindNextCompiled(doc);
    ReplaceDone = true;
    LastAction = TFindReplaceAction::Replace;
}

// --- Find & Select All, Replace All --------------------------------------------------------

void TFindReplaceCore::FindAllOrReplaceAll(TDoc& doc, int32_t mode)
{
    // Mode 1 is Replace All; any other mode is Find & Select All.
    const bool replacing = mode == 1;
    if (Busy || doc.ParCount() == 0 || !CompileFindPattern(false) ||
        (replacing && !CompileReplacePattern()))
        return;
    doc.MarkSearchOrigin();
    const TSavedView saved(doc);
    WrapCounter = 0;
    ApplyScope(doc);

    // The host is hidden for the whole run; the guard below decides whether it comes back.
    const bool wasShown = m_host && m_host->IsShown();
    const bool wasActive = m_host && m_host->IsActive();
    if (m_host && wasShown)
        m_host->Hide();
    // Replace All shows the window again however it ends; after Find & Select All it
    // stays hidden so that the selection can be seen.
    const TScopeGuard showAgain([this, replacing, wasShown, wasActive] {
        if (!m_host)
            return;
        // ActiveTab 1 reopens the window on the Replace box; any other tab opens the Find box.
        if (replacing && wasShown)
            m_host->ShowWithFocus(ActiveTab == 1 ? TFindReplaceBox::Replace
                                                 : TFindReplaceBox::Find);
        if (!m_host->IsShown() || !wasActive)
            m_host->FocusDocument();
        else
            m_host->FocusWindow();
    });
    // The scope ends with the command, however it ends.
    const TScopeGuard wholeBodyAgain([this, &doc] {
        // Runs on every way out, including an exception, and restores the whole-body scope.
        doc.Search.Scope = TSearchState::WholeBody;
        SetWholeBodyScope(doc);
    });

    int32_t count = 0;
    bool limitReached = false;
    bool cancelled = false;
    {
        const TSearchBracket bracket(*this, doc);
        AddToHistory(TFindReplaceBox::Find, FindText);
        // Held for the whole run, which may change the selection or text many times: field
        // navigation is kept, scrolling does not paint, and the selection is not repainted piece
        // by piece.
        const TPushedFlags held(
            doc, { dfKeepFieldNavigation, dfScrollWithoutPaint, dfNoPiecewiseSelectionRepaint });

        const bool forward = Forward(Options);
        const TTextRange bounds = ScopeBounds(doc);
        TTextPosition start;
        bool atEdge = false;
        {
            const TPushedFlags noScroll(doc, { dfNoCaretScroll });
            if (!replacing) {
                // Find & Select All collapses any selection to the caret. It starts at the scope's
                // edge with atEdge set, so one pass covers the whole scope.
                if (doc.HasSelection())
                    MoveCaret(doc, doc.Caret);
                start = forward ? bounds.Start : bounds.End;
                atEdge = true;
            } else {
                if (doc.HasSelection())
                    start = forward ? doc.Selection->Item(0).Start : doc.Selection->Last().End;
                else
                    start = doc.Caret;
                atEdge = forward ? ComparePositions(start, bounds.Start) <= 0
                                 : ComparePositions(start, LastPositionAtOrBefore(
                                                               doc, bounds.End)) >= 0;
            }
        }

        if (replacing) {
            AddToHistory(TFindReplaceBox::Replace, ReplaceText);
            count = ReplaceAllPasses(doc, start, atEdge);
        } else {
            count = SelectAllOccurrences(doc, start, limitReached);
        }
        // Read before the bracket's destructor clears the cancel bit.
        cancelled = CancelRequested();

        if (!cancelled) {
            if (count == 0) {
                // Nothing found: the caret, selection and scroll position are restored.
                saved.Restore(doc, true);
                ShowInformation(NotFoundText);
            } else if (replacing) {
                doc.Search.Found = false;
                ReturnToOrigin(doc);
                ShowInformation(ReplacedText(count));
            } else {
                const TTextRange first = doc.Selection->Item(0);
                {
                    const TKeptScope keep(doc);
                    // The caret moves to the end of the first range with option 0 instead of the
                    // scRemoveSelection used elsewhere.
                    doc.SetCursorPos(first.End.Paragraph, first.End.Offset, 0, 0);
                }
                ScrollToCaret(doc, m_host);
                ShowInformation(limitReached ? TooManyText(MaxSelectedRanges)
                                             : SelectedText(count));
            }
        }
    }
    doc.Search.Scope = TSearchState::WholeBody;
    SetWholeBodyScope(doc);
    UpdateScopeLabel(doc);
    // Find & Select All leaves FindDone and LastAction unchanged.
    if (replacing) {
        ReplaceDone = true;
        LastAction = TFindReplaceAction::ReplaceAll;
    }
}

// Gathers every occurrence in the scope into doc.Selection in one pass and returns how many were
// found. Ranges stop at MaxSelectedRanges, which sets limitReached. When anything is found, it
// ends with a non-block selection anchored at its first range and flagged as found.
int32_t TFindReplaceCore::SelectAllOccurrences(TDoc& doc, const TTextPosition& start,
                                               bool& limitReached)
{
    const bool forward = Forward(Options);
    const TTextRange bounds = ScopeBounds(doc);
    // The backward start may be a scope end past a paragraph's last position, so it is clamped.
    TTextPosition position = forward ? start : LastPositionAtOrBefore(doc, start);
    // The limit begins at the start. Going backward it moves down to each match's start, so the
    // next step stays before that match.
    TTextPosition limit = start;
    const TPassProgress progress(bounds, m_progressShown);

    // The ranges are gathered in place, in the order found; touching ones are joined as
    // the selection would join them. A backward search finds them last first: they are
    // put in document order at the end.
    TCompoundFragment& selection = *doc.Selection;
    // A search that fails leaves a caret rather than ranges gathered halfway.
    TScopeGuard dropRanges([&doc] {
        doc.Selection->Clear();
        doc.Search.Found = false;
    });
    int32_t count = 0;
    TSearchResult result;
    limitReached = false;
    while (SearchFrom(doc, position, limit, result, 0, progress.Shown())) {
        const TTextRange range { result.Start, result.End };
        // The first match replaces whatever the selection held; Item(0) is assigned right after
        // Clear.
        if (count == 0) {
            selection.Clear();
            selection.Item(0) = range;
        } else if (forward && ComparePositions(range.Start, selection.Last().End) <= 0) {
            selection.Last().End = range.End;
        } else if (!forward && ComparePositions(range.End, selection.Last().Start) >= 0) {
            selection.Last().Start = range.Start;
        } else {
            // The cap is checked only when a new range is needed. The match that does not fit is
            // not counted.
            if (selection.Count() >= MaxSelectedRanges) {
                limitReached = true;
                break;
            }
            selection.Insert(selection.Count(), range);
        }
        ++count;
        if (forward) {
            position = result.End;
        } else {
            limit = result.Start;
            position = LastPositionAtOrBefore(doc, OneBefore(doc, result.Start));
            if (ComparePositions(position, result.Start) >= 0)
                break; // nothing before the start of the text
        }
    }
    // Reached after the loop ends normally, including the limit break, so the gathered ranges are
    // kept.
    dropRanges.Dismiss();
    if (count == 0)
        return 0;

    // Reverses the ranges that a backward search gathered last first.
    if (!forward) {
        for (int32_t i = 0, j = selection.Count() - 1; i < j; ++i, --j)
            selection.SwapItems(i, j);
    }
    // Anchors at the first range and flags the result as a found occurrence. The selection is then
    // adjusted to the tables.
    selection.Block = false;
    doc.BaseSelection->Clear();
    doc.Anchor = selection.Item(0).Start;
    doc.AdjustSelectionToTables();
    doc.Search.Found = true;
    doc.UpdateCurrentFormat();
    doc.Repaint();
    return count;
}

// Replaces occurrences pass by pass, each pass as its own undo operation. After the first pass,
// AskToContinue may start another from the body's edge. After a wrap, the stop fragment ends the
// pass where the command began. Occurrences whose end marks must stay are skipped. Returns the
// number replaced.
int32_t TFindReplaceCore::ReplaceAllPasses(TDoc& doc, const TTextPosition& start, bool atEdge)
{
    const bool forward = Forward(Options);
    const bool formatOnly = ReplaceText.empty() && !IsFindFormatEmpty(ReplaceFormat);
    // Where this command began, following the replacements: after a wrap the pass ends
    // there, so that no occurrence (nor the text a replacement wrote) is replaced twice.
    TPooledFragment stop(NewFragment());
    // A single empty range at the start. AdjustForReplace shifts it as replacements change the
    // text around it.
    stop->Item(0) = { start, start };

    TTextPosition position = forward ? start : LastPositionAtOrBefore(doc, OneBefore(doc, start));
    TTextPosition limit = start;
    // Replacing moves the caret: the scope stays.
    const TKeptScope keep(doc);
    bool wrapped = false;
    bool continuing = false;
    bool previousPushed = false;
    int32_t count = 0;
    for (;;) {
        // Read before AskToContinue can change the scope.
        const uint8_t passScope = doc.Search.Scope;
        const TTextRange bounds = ScopeBounds(doc);
        int32_t passCount = 0;
        {
            TOwnedOperation step(doc, unFindReplace);
            // A further pass is undone with the pass before it.
            if (continuing && previousPushed)
                step.Step().Join = 1;
            const TPassProgress progress(bounds, m_progressShown);

            TSearchResult result;
            while (SearchFrom(doc, position, limit, result, 0, progress.Shown())) {
                const TTextRange found { result.Start, result.End };
                const TTextPosition origin = stop->Item(0).Start;
                // After a wrap, a forward pass stops at the first match that starts at or after
                // the origin; a backward pass stops at the first match that ends at or before it.
                if (wrapped && (forward ? ComparePositions(found.Start, origin) >= 0
                                        : ComparePositions(found.End, origin) <= 0))
                    break;
                // Skipped occurrences are not counted and the search moves past them.
                const bool keepMark = !formatOnly && (doc.RangeHasNoteEndMark(found) ||
                                                      IncludesStoryEndMark(doc, found));
                bool changed = false;
                if (!keepMark) {
                    // Comparing the change counter tells whether the replacement changed anything.
                    const int32_t changes = doc.ChangeCounter;
                    ReplaceFound(doc, result);
                    changed = doc.ChangeCounter != changes;
                    // The new text runs from the found start to the caret.
                    TTextRange inserted { found.Start, doc.Caret };
                    // A caret before the found start would give a reversed range, so the range is
                    // made empty instead.
                    if (ComparePositions(inserted.End, inserted.Start) < 0)
                        inserted.End = inserted.Start;
                    stop->AdjustForReplace(found, inserted);
                    ++count;
                    ++passCount;
                }
                if (forward) {
                    // After the replacement; an occurrence left as it was (passed over,
                    // or a replacement that changed nothing) is searched past.
                    position = changed && ComparePositions(doc.Caret, found.Start) >= 0
                                   ? doc.Caret
                                   : found.End;
                } else {
                    limit = found.Start;
                    position = LastPositionAtOrBefore(doc, OneBefore(doc, found.Start));
                    if (ComparePositions(position, found.Start) >= 0)
                        break; // nothing before the start of the text
                }
            }
            // A pass that replaced nothing leaves no undo step, and previousPushed keeps its
            // earlier value.
            if (passCount == 0) {
                step.Discard();
            } else {
                step.Step().SnapshotFieldResultsAfter();
                step.Finish();
                previousPushed = true;
            }
        }
        if (CancelRequested())
            break;
        // The whole body has been searched: from its edge, after a wrap, or the
        // selection and then the rest of the body.
        if (wrapped || passScope == TSearchState::Remainder ||
            (atEdge && passScope == TSearchState::WholeBody))
            break;
        if (!AskToContinue(doc))
            break;
        // The remainder is searched whole; a wrap ends where the command began.
        wrapped = doc.Search.Scope == TSearchState::WholeBody;
        continuing = true;
        const TTextRange body = doc.GetBodyRange();
        position = forward ? body.Start : LastPositionAtOrBefore(doc, body.End);
        limit = body.End;
        atEdge = true;
    }
    return count;
}

// --- Repeat and browse ---------------------------------------------------------------------

void TFindReplaceCore::RepeatLast(TDoc& doc, int32_t kind)
{
    // Kind 2 repeats the last action: Replace becomes 1, Replace All becomes 3, and anything else
    // becomes Find Next (0).
    if (kind == 2) {
        switch (LastAction) {
        case TFindReplaceAction::Replace:
            kind = 1;
            break;
        case TFindReplaceAction::ReplaceAll:
            kind = 3;
            break;
        default:
            kind = 0;
            break;
        }
    }
    // If the command to repeat has not run yet, the dialog is opened instead: tab 0 for Find, tab
    // 1 for Replace and Replace All. Any other kind does nothing.
    switch (kind) {
    case 0:
        if (FindDone)
            FindNext(doc);
        else if (m_host)
            m_host->ShowFindReplace(0);
        break;
    case 1:
        if (ReplaceDone)
            Replace(doc);
        else if (m_host)
            m_host->ShowFindReplace(1);
        break;
    case 3:
        if (ReplaceDone)
            FindAllOrReplaceAll(doc, 1);
        else if (m_host)
            m_host->ShowFindReplace(1);
        break;
    default:
        break;
    }
}

bool TFindReplaceCore::BrowseFindOnce(TDoc& doc, bool backward)
{
    if (Busy || doc.ParCount() == 0 || !CompileFindPattern(true))
        return false;
    {
        // cfBrowsing is raised for this block, so FindNextCompiled runs without questions or
        // not-found messages.
        TRaisedBits<uint32_t> browsing(GetCommandState().Flags, TCommandState::cfBrowsing);
        const uint8_t savedOptions = Options;
        // Only the soBackward bit is restored; any other option bits changed during the search are
        // kept.
        const TScopeGuard restoreDirection([this, savedOptions] {
            Options = static_cast<uint8_t>((Options & ~soBackward) | (savedOptions & soBackward));
        });
        Options = static_cast<uint8_t>(backward ? (Options | soBackward) : (Options & ~soBackward));
        FindNextCompiled(doc);
    }
    // Returns true when a search ran, whether or not it found anything.
    doc.ResetSearchOrigin();
    return true;
}

// --- One search step -----------------------------------------------------------------------

bool TFindReplaceCore::SearchFrom(TDoc& doc, const TTextPosition& start, const TTextPosition& limit,
                                  TSearchResult& result, int32_t progressBase, bool showProgress)
{
    // A command that goes from one occurrence to the next runs many short steps: between
    // them too the message loop gets its turn once per interval, so that Esc is seen.
    if (m_searchDoc) {
        // These checks run only while a search command holds the bracket. The message loop runs at
        // most once per interval.
        if (TickCount() - m_lastMessageStep >= Interval())
            ProcessPendingMessages();
        if (CancelRequested()) {
            // A pending cancel makes this step report no match without searching.
            result.Found = false;
            return false;
        }
    }
    // A new matcher is built for each step, from the compiled patterns, the current options and
    // the find format, with this core passed to it.
    TSearchMatcher matcher(doc, m_patterns, Options, FindFormat, this);
    return matcher.SearchFrom(start, limit, result, progressBase, showProgress);
}

// --- Scope ---------------------------------------------------------------------------------

uint8_t TFindReplaceCore::DetermineScope(TDoc& doc)
{
    // A scope other than whole body, no selection, or a found occurrence all keep the current
    // scope.
    if (doc.Search.Scope != TSearchState::WholeBody || !doc.HasSelection() || doc.Search.Found)
        return doc.Search.Scope;
    const TCompoundFragment& selection = *doc.Selection;
    if (selection.Count() == 1 && RangesEqual(selection.Item(0), doc.GetBodyRange()))
        return TSearchState::WholeBody;
    // Several ranges, or a range spanning more than one paragraph, become the selection scope.
    if (selection.Count() > 1)
        return TSearchState::InSelection;
    const TTextRange range = selection.Item(0);
    if (range.Start.Paragraph != range.End.Paragraph)
        return TSearchState::InSelection;
    // A few words are what the user wants to find, not where.
    if (range.End.Offset - range.Start.Offset < 128) {
        TDocStatistics statistics;
        doc.GetStatistics(TStatisticsMode::Quick, TStatisticsProgress::Hidden, statistics);
        if (statistics.Words < 6)
            return TSearchState::WholeBody;
    }
    // A selection that is just the text sought is not a scope either.
    return doc.GetRangeFullTextW(range, TDoc::stBlanks) != FindText ? TSearchState::InSelection
                                                                     : TSearchState::WholeBody;
}

void TFindReplaceCore::ApplyScope(TDoc& doc)
{
    const uint8_t previous = doc.Search.Scope;
    uint8_t scope = DetermineScope(doc);
    // When the choice buttons are shown, the user's choice overrides the derived scope: 1 means
    // the selection, 0 the whole body.
    if (m_host && m_host->IsShown() && ScopeView.ChoiceShown && ScopeChoice >= 0)
        scope = ScopeChoice == 1 ? TSearchState::InSelection : TSearchState::WholeBody;
    // With no selection there is nothing to search in, so the whole body is used.
    if (scope == TSearchState::InSelection && previous == TSearchState::WholeBody &&
        !doc.HasSelection())
        scope = TSearchState::WholeBody;

    const bool forward = Forward(Options);
    if (scope == TSearchState::InSelection && previous == TSearchState::WholeBody) {
        // The selection is copied into the scope fragment and the scope is set before MoveCaret
        // collapses the selection. The caret goes to the scope's start going forward, or its end
        // going backward.
        doc.Search.ScopeFragment->Assign(*doc.Selection);
        doc.Search.ScopeFragment->Block = false;
        const TTextRange bounds = ScopeBounds(doc);
        doc.Search.Scope = scope;
        MoveCaret(doc, forward ? bounds.Start : bounds.End);
    } else if (scope == TSearchState::WholeBody) {
        // A selection that is exactly the whole body is dropped, with the caret at the body's
        // start.
        const bool wholeBodySelected = doc.HasSelection() && !doc.Search.Found &&
                                       doc.Selection->Count() == 1 &&
                                       RangesEqual(doc.Selection->Item(0), doc.GetBodyRange());
        doc.Search.Scope = scope;
        SetWholeBodyScope(doc);
        if (wholeBodySelected)
            MoveCaret(doc, doc.GetBodyRange().Start);
    } else {
        // A scope already in effect, such as the selection or the remainder, is kept unchanged
        // with its fragment.
        doc.Search.Scope = scope;
    }
    UpdateScopeLabel(doc);
}

bool TFindReplaceCore::IsSubstantialSelection(TDoc& doc) const
{
    // A found occurrence or no selection is never substantial. Ranges spanning more than one
    // paragraph never disqualify a selection.
    if (!doc.HasSelection() || doc.Search.Found)
        return false;
    const TCompoundFragment& selection = *doc.Selection;
    for (int32_t i = 0; i < selection.Count(); ++i) {
        const TTextRange& range = selection.Item(i);
        if (range.Start.Paragraph != range.End.Paragraph)
            continue;
        // For example, a single-paragraph range of one character, or "ing" inside "searching", is
        // not substantial.
        if (range.End.Offset - range.Start.Offset <= 1)
            return false;
        const TTextSpan word = doc.WordAt(range.Start);
        if (word.Length > 0 && word.Start.Offset <= range.Start.Offset &&
            range.End.Offset <= word.Start.Offset + word.Length)
            return false;
    }
    return true;
}

void TFindReplaceCore::UpdateScopeLabel(TDoc& doc)
{
    // A whole-body scope is derived again, so the label shows what the next search would take.
    const uint8_t scope =
        doc.Search.Scope != TSearchState::WholeBody ? doc.Search.Scope : DetermineScope(doc);
    const bool substantial = IsSubstantialSelection(doc);
    TScopeView view;
    switch (scope) {
    case TSearchState::InSelection:
        if (substantial) {
            view.ChoiceShown = true;
            view.SelectionChosen = true;
        } else {
            view.Label = "Searching selection";
        }
        break;
    case TSearchState::Remainder:
        view.Label = "Searching document remainder";
        break;
    default:
        // In the whole-body case the buttons appear for a substantial selection, with the whole
        // body chosen.
        view.ChoiceShown = substantial;
        break;
    }
    // The user's choice holds while the buttons stay; they appear with what the next
    // search would take by itself.
    if (view.ChoiceShown && ScopeChoice >= 0)
        view.SelectionChosen = ScopeChoice == 1;
    // The buttons are enabled only while the host window is active.
    view.ChoiceEnabled = view.ChoiceShown && m_host && m_host->IsActive();
    ScopeView = view;
    // -1 means no buttons are shown, and ApplyScope then ignores the choice.
    ScopeChoice = view.ChoiceShown ? static_cast<int8_t>(view.SelectionChosen ? 1 : 0) : -1;
    if (m_host)
        m_host->UpdateScopeControls();
}

// --- End of the scope ----------------------------------------------------------------------

bool TFindReplaceCore::AskToContinue(TDoc& doc)
{
    // Refuses after more than 15 wraps, while browsing, or when a cancel is pending.
    if (WrapCounter > 15 || Browsing() || CancelRequested())
        return false;
    // Esc is freed for the dialog. The guard registers it again only if a search command is still
    // running.
    GetHotKeyManager().UnregisterEscapeKey();
    // Esc is the search's again once the question is answered.
    const TScopeGuard escapeAgain([] {
        if (GetCommandState().Flags & TCommandState::cfSearching)
            GetHotKeyManager().RegisterEscapeKey();
    });

    // Restored with scrolling if the answer is no or no question is asked.
    const TSavedView saved(doc);
    const bool forward = Forward(Options);
    const TTextRange bounds = ScopeBounds(doc);
    // The user sees where the search stopped.
    MoveCaret(doc, forward ? bounds.End : bounds.Start);

    const TTextRange body = doc.GetBodyRange();
    // No question is asked for a body of at most two paragraphs whose first paragraph has length 1
    // or less; that counts as no.
    const bool worthAsking = body.End.Paragraph - body.Start.Paragraph + 1 > 2 ||
                             (body.Start.Paragraph >= 0 && body.Start.Paragraph < doc.ParCount() &&
                              doc.Par(body.Start.Paragraph)->Length() > 1);
    bool yes = false;
    if (worthAsking) {
        const bool headerFooter = doc.EditedHeaderFooter != nullptr;
        if (doc.Search.Scope == TSearchState::InSelection) {
            const std::string text =
                headerFooter ? "Pelorind has finished searching the selection.\rWould you like "
                               "to search the remainder of the Header/Footer?"
                             : "Pelorind has finished searching the selection.\rWould you like "
                               "to search the remainder of this document?";
            yes = MessageDialogOptional(text, mtConfirm, RemainderQuestion) == mrYes;
        } else {
            const std::string text =
                headerFooter
                    ? "Pelorind has reached one end of the Header/Footer.\rWould you like to "
                      "relaunch searching from the other end of the Header/Footer?"
                    : "Pelorind has reached one end of the document.\rWould you like to "
                      "relaunch searching from the other end of this document?";
            yes = MessageDialogOptional(text, mtConfirm, RelaunchQuestion) == mrYes;
        }
    }

    if (!yes) {
        saved.Restore(doc, true);
        return false;
    }
    // On yes, the caret moves to the body's other edge before the scope changes.
    MoveCaret(doc, forward ? body.Start : LastPositionAtOrBefore(doc, body.End));
    switch (doc.Search.Scope) {
    case TSearchState::InSelection:
        // The scope fragment becomes the rest of the body outside the selection.
        doc.InvertFragments(*doc.Search.ScopeFragment, body);
        doc.Search.Scope = TSearchState::Remainder;
        break;
    case TSearchState::Remainder:
        doc.Search.Scope = TSearchState::WholeBody;
        SetWholeBodyScope(doc);
        break;
    default:
        // Only a whole-body wrap is counted.
        ++WrapCounter;
        break;
    }
    UpdateScopeLabel(doc);
    return true;
}

void TFindReplaceCore::ReturnToOrigin(TDoc& doc)
{
    TTextPosition origin = doc.SearchOrigin->Item(0).Start;
    // No origin, or an empty document, leaves the caret where it is.
    if (origin.Paragraph == NoParagraph || doc.ParCount() == 0)
        return;
    const TTextRange body = doc.GetBodyRange();
    // The origin is clamped into the body, then onto a position that holds a character.
    if (ComparePositions(origin, body.Start) < 0)
        origin = body.Start;
    if (ComparePositions(origin, body.End) > 0)
        origin = body.End;
    origin = LastPositionAtOrBefore(doc, origin);
    MoveCaret(doc, origin);
    // The occurrence a search selected is gone with the selection.
    doc.Search.Found = false;
    ScrollToCaret(doc, m_host);
}

// --- While the matcher runs ----------------------------------------------------------------

void TFindReplaceCore::ProcessPendingMessages()
{
    // Restarts the interval that SearchFrom measures.
    m_lastMessageStep = TickCount();
    const bool wasBusy = Busy;
    // Busy stays raised while messages are processed, so a command reached from this loop returns
    // at once.
    Busy = true;
    const TScopeGuard restoreBusy([this, wasBusy] { Busy = wasBusy; });
    const bool commandRuns = (GetCommandState().Flags & TCommandState::cfSearching) != 0;
    // Esc is registered only while a search command is running.
    if (commandRuns)
        GetHotKeyManager().RegisterEscapeKey();
    if (!m_host)
        return;
    {
        std::optional<TPushedFlags> deferred;
        // Painting of the search document is deferred while the host processes messages.
        if (m_searchDoc)
            deferred.emplace(*m_searchDoc, std::initializer_list<TDocFlag> { dfPaintDeferred });
        m_host->ProcessPendingMessages();
    }
    // The busy cursor is set again after the messages have run.
    if (commandRuns)
        m_host->SetBusyCursor(true);
}

bool TFindReplaceCore::CancelRequested() const
{
    return (GetCommandState().Flags & TCommandState::cfCancelSearch) != 0;
}

void TFindReplaceCore::SetPosition(int32_t position)
{
    // Does nothing unless a pass bar is shown.
    if (!m_progressShown)
        return;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->SetProgressPosition(position);
}
