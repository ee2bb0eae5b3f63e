#pragma once

#include "foundation/SavedWindowState.h"
#include "panels/FindFormat.h"
#include "panels/SearchMatcher.h"
#include "panels/SearchPattern.h"

#include <cstdint>
#include <string>
#include <vector>

class TDoc;

// The two text boxes of the Find and Replace window.
enum class TFindReplaceBox : uint8_t
{
    Find,
    Replace,
};

// The four buttons of a format bar, in bar order.
enum class TFormatButton : uint8_t
{
    Font,
    Paragraph,
    Style,
    Language,
};

// The last search command of the window.
enum class TFindReplaceAction : uint8_t
{
    FindNext = 0,
    Replace = 1,
    ReplaceAll = 3,
    None = 4,
};

// What the search core asks of the Find and Replace window (the widget implements it,
// tests fake it). The core holds the state; the window shows it and forwards the user's
// actions.
class TFindReplaceHost
{
public:
    virtual ~TFindReplaceHost() = default;

    // The window is visible; it is the application's active window.
    virtual bool IsShown() const = 0;
    virtual bool IsActive() const = 0;
    // Lays the controls out again from the core's state (texts, histories, options,
    // formats, scope controls); with resize the window takes its collapsed or expanded
    // size.
    virtual void ArrangeControls(bool resize) = 0;
    // Shows the window (on the core's active tab) with the focus in the box.
    virtual void ShowWithFocus(TFindReplaceBox box) = 0;
    // Opens the window on a tab as the Find (0) and Replace (1) commands do.
    virtual void ShowFindReplace(int32_t tab) = 0;
    virtual void Hide() = 0;
    // Shows the scope label and the scope radio buttons as the core's scope view says.
    virtual void UpdateScopeControls() = 0;
    // The focus goes to the document window, or to this window.
    virtual void FocusDocument() = 0;
    virtual void FocusWindow() = 0;
    // While a search runs: the program's other windows do not take input, the busy
    // cursor shows, and one step of the message loop lets painting and Esc through.
    virtual void EnableOtherWindows(bool enable) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    virtual void ProcessPendingMessages() = 0;
};

// The scope controls as the window shows them.
struct TScopeView
{
    std::string Label;      // "Searching selection", "Searching document remainder" or empty
    bool ChoiceShown { false }; // "Search:" with "se&lection" and "w&hole document"
    bool SelectionChosen { false };
    bool ChoiceEnabled { false }; // only while the window is active
};

// The Find and Replace window's state and logic, and the search commands it runs. The
// widget (TFindReplaceForm) draws this state and forwards the user's actions; the
// program has one, made at start-up.
class TFindReplaceCore : public TSearchProgress
{
public:
    explicit TFindReplaceCore(TSearchPatterns& patterns);
    ~TFindReplaceCore() override;

    // Not owned; nullptr while no window is there (searches then run without one).
    void SetHost(TFindReplaceHost* host) { m_host = host; }
    TFindReplaceHost* Host() const { return m_host; }
    TSearchPatterns& Patterns() { return m_patterns; }

    // --- window (FindReplaceCore.cpp) ---------------------------------------------------
    // The texts of the two boxes (tabs already written as "^t").
    std::u16string FindText;
    std::u16string ReplaceText;
    // The histories, most recent first.
    std::vector<std::u16string> FindHistory;
    std::vector<std::u16string> ReplaceHistory;
    uint8_t Options { 0 }; // TSearchOption bits
    uint8_t ActiveTab { 0 }; // 0 Find, 1 Replace
    bool Expanded { false }; // "More": options and format controls shown
    // "For&mat" (find) and "Forma&t" (replace) are checked.
    bool FindFormatChecked { false };
    bool ReplaceFormatChecked { false };
    TFindFormat FindFormat;
    TFindFormat ReplaceFormat;
    // False while the window arranges its controls: option changes are ignored then.
    bool Arranged { true };

    // The box's text changed: every tab becomes "^t".
    void SetBoxText(TFindReplaceBox box, std::u16string_view text);
    static std::u16string ConvertTabs(std::u16string_view text);
    // Option controls: one handler for all of them.
    void SetOption(TSearchOption option, bool on);
    void SetFormatChecked(TFindReplaceBox box, bool checked);
    // More/Less; collapsing unchecks both format boxes (which resets both formats).
    void ToggleExpanded();
    // Whether "&Whole words" shows checked, and whether it is enabled.
    bool WholeWordsShownChecked() const;
    bool WholeWordsEnabled() const;
    // The hint of a format bar's button, from its record.
    std::string FormatHint(TFindReplaceBox box, TFormatButton button) const;
    // The text typed goes to the top of the box's history (see the definition for the
    // spelling kept).
    void AddToHistory(TFindReplaceBox box, std::u16string_view text);
    // Compile the boxes' texts; refusals are reported in the window unless silent.
    bool CompileFindPattern(bool silent);
    bool CompileReplacePattern();
    // The steps of showing the window before it shows: the tab becomes active and, with
    // "FindWordAtCursor", the Find box takes the selected text or the word at the caret.
    void PrepareToShow(TDoc* doc, int32_t tab);
    // The stored state: position is the window's; the rest is the core's.
    void LoadSettings(const TSavedWindowState::TFindReplace& saved);
    void SaveSettings(TSavedWindowState::TFindReplace& saved) const;
    // --- end of window ---

    // --- replace (SearchReplace.cpp) ----------------------------------------------------
    // Replaces the occurrence just found by the compiled replacement, inside the open
    // "Find/Replace" operation of the caller, and gives the result the replacement format.
    void ReplaceFound(TDoc& doc, const TSearchResult& found);
    // --- end of replace ---

    // --- commands (SearchCommands.cpp) --------------------------------------------------
    // The search commands on a document (the active one).
    void FindNext(TDoc& doc);
    void Replace(TDoc& doc);
    // Mode 0 Find & Select All, 1 Replace All.
    void FindAllOrReplaceAll(TDoc& doc, int32_t mode);
    // The repeat commands: 0 find next, 1 replace, 2 the last action, 3 replace all.
    void RepeatLast(TDoc& doc, int32_t kind);
    // One Find Next without questions or messages (browse by find); false when the
    // pattern is empty or invalid.
    bool BrowseFindOnce(TDoc& doc, bool backward);
    // One search step over the document with the window's options and find format.
    bool SearchFrom(TDoc& doc, const TTextPosition& start, const TTextPosition& limit,
                    TSearchResult& result, int32_t progressBase, bool showProgress);
    uint8_t DetermineScope(TDoc& doc);
    void ApplyScope(TDoc& doc);
    void UpdateScopeLabel(TDoc& doc);
    // At the end of the scope: whether to go on from the other end (or the remainder).
    bool AskToContinue(TDoc& doc);
    void ReturnToOrigin(TDoc& doc);
    // TSearchProgress, for the matcher.
    void ProcessPendingMessages() override;
    bool CancelRequested() const override;
    void SetPosition(int32_t position) override;

    // The scope radio buttons as the user set them: -1 not shown, 0 whole document,
    // 1 selection.
    int8_t ScopeChoice { -1 };
    TScopeView ScopeView;
    bool Busy { false };       // a search runs: the window's buttons do nothing
    bool FindDone { false };   // a Find Next ran
    bool ReplaceDone { false }; // a Replace or Replace All ran
    TFindReplaceAction LastAction { TFindReplaceAction::None };
    int32_t WrapCounter { 0 }; // questions answered in the current command
    // --- end of commands ---

private:
    TSearchPatterns& m_patterns;
    TFindReplaceHost* m_host { nullptr };

    // --- commands: private (SearchCommands.cpp) ---
    friend class TSearchBracket;
    // Find Next once the find pattern is compiled.
    void FindNextCompiled(TDoc& doc);
    // The passes of Replace All and the one pass of Find & Select All; they return the
    // number of occurrences replaced or selected.
    int32_t ReplaceAllPasses(TDoc& doc, const TTextPosition& start, bool atEdge);
    int32_t SelectAllOccurrences(TDoc& doc, const TTextPosition& start, bool& limitReached);
    // Something is selected that is more than a found occurrence, a character or a part
    // of one word: a selection the user may mean as the search's bounds.
    bool IsSubstantialSelection(TDoc& doc) const;
    // The document of the running search command (its flags are held during the
    // message step); nullptr between commands.
    TDoc* m_searchDoc { nullptr };
    // The status bar shows the progress of the running pass.
    bool m_progressShown { false };
    // When the message loop last had its turn (TickCount).
    int64_t m_lastMessageStep { 0 };
    // --- end of commands: private ---
};

// The program's one search core.
TFindReplaceCore& FindReplaceCore();
