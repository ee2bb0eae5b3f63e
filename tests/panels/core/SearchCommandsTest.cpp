#include "SearchTestSupport.h"

#include "commands/HotKeys.h"
#include "editing/Operation.h"
#include "foundation/CommandState.h"
#include "foundation/ScopeGuard.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "support/DocumentSelection.h"
#include "support/RecordedMessages.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* NotFound = "No (other) instance of the search item could be found.";
constexpr const char* RelaunchQuestion =
    "Pelorind has reached one end of the document.\rWould you like to relaunch searching from "
    "the other end of this document?";
constexpr const char* RemainderQuestion =
    "Pelorind has finished searching the selection.\rWould you like to search the remainder of "
    "this document?";

// The window as the core sees it. It keeps what the core asked of it, and can press Esc
// (or fail) at a given step of the message loop.
class TFakeHost : public TFindReplaceHost
{
public:
    bool IsShown() const override { return Shown; }
    bool IsActive() const override { return Active; }
    void ArrangeControls(bool /*resize*/) override {}
    void ShowWithFocus(TFindReplaceBox /*box*/) override { Shown = true; }
    void ShowFindReplace(int32_t tab) override
    {
        Opened.push_back(tab);
        Shown = true;
    }
    void Hide() override
    {
        Shown = false;
        ++Hides;
    }
    void UpdateScopeControls() override { ++ScopeUpdates; }
    void FocusDocument() override { Focus = "document"; }
    void FocusWindow() override { Focus = "window"; }
    void EnableOtherWindows(bool enable) override { OtherWindowsEnabled = enable; }
    void SetBusyCursor(bool busy) override { BusyCursor = busy; }
    void ProcessPendingMessages() override
    {
        ++Steps;
        // What holds while a search lets the message loop run.
        const bool bracketed = !OtherWindowsEnabled && BusyCursor &&
                               GetHotKeyManager().IsEscapeKeyRegistered() &&
                               (GetCommandState().Flags & TCommandState::cfSearching) != 0 &&
                               Doc && Doc->Flag(dfPaintDeferred);
        if (!bracketed)
            ++UnbracketedSteps;
        if (Steps == EscAtStep)
            GetCommandState().Flags |= TCommandState::cfCancelSearch;
        if (Steps == ThrowAtStep)
            throw std::runtime_error("the message step failed");
    }

    TDoc* Doc { nullptr }; // the document searched
    bool Shown { true };
    bool Active { true };
    bool OtherWindowsEnabled { true };
    bool BusyCursor { false };
    int Steps { 0 };
    int UnbracketedSteps { 0 };
    int EscAtStep { -1 };
    int ThrowAtStep { -1 };
    int Hides { 0 };
    int ScopeUpdates { 0 };
    std::vector<int32_t> Opened;
    std::string Focus;
};

// Lets the message loop run at every check of the matcher, so that a test's Esc is seen
// at a known step rather than after a second.
class TTestCore : public TFindReplaceCore
{
public:
    using TFindReplaceCore::TFindReplaceCore;
    int64_t Interval() const override { return 0; }
};

// The status bar's progress, for the long searches.
class TProgressMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    void BeginProgress(int32_t maximum, const std::string& text) override
    {
        Maximum = maximum;
        Text = text;
        ++Begun;
    }
    void SetProgressPosition(int32_t position) override { Positions.push_back(position); }
    void EndProgress() override { ++Ended; }

    std::vector<int32_t> Positions;
    int32_t Maximum { 0 };
    std::string Text;
    int Begun { 0 };
    int Ended { 0 };
};

class SearchCommands : public ::testing::Test
{
protected:
    SearchCommands() : core(patterns)
    {
        core.SetHost(&host);
        GetOptions().Internal.OptionalMessageAnswers.assign(OptionalMessageCount, 0);
        GetCommandState().Flags &= ~(TCommandState::cfSearching | TCommandState::cfCancelSearch |
                                     TCommandState::cfBrowsing);
    }
    ~SearchCommands() override { GetOptions().Internal.OptionalMessageAnswers.clear(); }

    // A fresh text: what the last search left in the document is forgotten. Every
    // paragraph, the last one too, ends with its mark.
    void Open(std::string_view body)
    {
        doc = std::make_unique<TDoc>();
        host.Doc = doc.get();
        OpenRtfBody(*doc, std::string(body) + "\\par");
        doc->ResetSearchOrigin();
        doc->Search.Scope = TSearchState::WholeBody;
        doc->Search.Found = false;
    }

    void Look(std::string_view find, std::string_view replace = "", uint8_t options = 0)
    {
        core.FindText = U16(find);
        core.ReplaceText = U16(replace);
        core.Options = options;
    }

    static void Remember(int32_t entry, TMsgDlgBtn button)
    {
        GetOptions().Internal.OptionalMessageAnswers[static_cast<size_t>(entry)] =
            static_cast<uint8_t>(0x80 | button);
    }

    // The selected text of the only range, with escapes; "" for a caret.
    std::string Selected()
    {
        if (!doc->HasSelection())
            return {};
        return WideToUtf8(doc->GetRangeFullTextW(doc->Selection->Item(0), TDoc::stFindEscapes));
    }

    std::vector<std::string>& Shown() { return TRecordedMessages::Texts(); }

    // Nothing of a search is left in force.
    void ExpectNothingHeld(int32_t flagDepth)
    {
        EXPECT_EQ(host.UnbracketedSteps, 0); // and while it ran, all of it was
        EXPECT_TRUE(host.OtherWindowsEnabled);
        EXPECT_FALSE(host.BusyCursor);
        EXPECT_FALSE(core.Busy);
        EXPECT_FALSE(GetHotKeyManager().IsEscapeKeyRegistered());
        EXPECT_EQ(GetCommandState().Flags &
                      (TCommandState::cfSearching | TCommandState::cfCancelSearch |
                       TCommandState::cfBrowsing),
                  0u);
        EXPECT_EQ(doc->FlagDepth(), flagDepth);
        EXPECT_EQ(doc->Search.KeepScope, 0);
    }

    TSearchPatterns patterns;
    TTestCore core;
    TFakeHost host;
    TRecordedMessages messages;
    std::unique_ptr<TDoc> doc { std::make_unique<TDoc>() };
};

std::string Repeated(std::string_view part, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += part;
    return text;
}

// A paragraph of 200 characters with one "the" in its middle.
std::string LongParagraph()
{
    return Repeated("xxxx ", 18) + "the " + Repeated("yyyy ", 21) + "zzzzzzz";
}

} // namespace

// --- Scope ---------------------------------------------------------------------------------

// Which selections bound a search: a few words are what the user looks for; a paragraph,
// several paragraphs or several ranges are where.
TEST_F(SearchCommands, ScopeOfASelection)
{
    Open("alpha the beta gamma\\par " + LongParagraph() + "\\par last one");
    const int32_t longEnd = doc->Par(1)->Length();
    struct TCase
    {
        const char* Name;
        TTextRange Range;
        std::string Find;
        uint8_t Expected;
    };
    const TCase cases[] = {
        { "caret", { { 0, 3 }, { 0, 3 } }, "the", 0 },
        { "three words", { { 0, 0 }, { 0, 14 } }, "the", 0 },
        { "long paragraph", { { 1, 0 }, { 1, longEnd } }, "the", 1 },
        { "the sought text itself", { { 1, 0 }, { 1, longEnd - 1 } }, "", 0 },
        { "two paragraphs", { { 0, 6 }, { 1, 4 } }, "the", 1 },
        { "whole body", { { 0, 0 }, { 2, doc->Par(2)->Length() } }, "the", 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SelectText(*doc, c.Range.Start.Paragraph, c.Range.Start.Offset, c.Range.End.Paragraph,
                   c.Range.End.Offset);
        core.FindText = c.Find.empty()
                            ? doc->GetRangeFullTextW(doc->Selection->Item(0), TDoc::stBlanks)
                            : U16(c.Find);
        EXPECT_EQ(core.DetermineScope(*doc), c.Expected);
    }

    // Two ranges, each of them a word.
    SelectText(*doc, 0, 0, 0, 5);
    doc->SaveSelection();
    doc->SetSelection(2, 0, 2, 4, TDoc::ssAddRange);
    ASSERT_EQ(doc->Selection->Count(), 2);
    EXPECT_EQ(core.DetermineScope(*doc), TSearchState::InSelection);

    // An occurrence a search selected is searched on from, never searched in.
    SelectText(*doc, 1, 0, 1, longEnd);
    doc->Search.Found = true;
    EXPECT_EQ(core.DetermineScope(*doc), TSearchState::WholeBody);
}

// The label and the radio buttons say what the next search will cover; the buttons
// take input only while the window is active.
TEST_F(SearchCommands, ScopeLabelAndChoice)
{
    Open("alpha the beta gamma\\par " + LongParagraph() + "\\par last one");
    Look("the");
    struct TCase
    {
        const char* Name;
        TTextRange Range;
        uint8_t Scope;
        bool Active;
        int8_t Choice; // what the user clicked before: -1 nothing
        std::string Label;
        bool ChoiceShown;
        bool SelectionChosen;
        bool ChoiceEnabled;
    };
    const int32_t longEnd = doc->Par(1)->Length();
    const TCase cases[] = {
        { "caret", { { 0, 3 }, { 0, 3 } }, 0, true, -1, "", false, false, false },
        { "inside a word", { { 0, 1 }, { 0, 4 } }, 0, true, -1, "", false, false, false },
        { "one character", { { 0, 5 }, { 0, 6 } }, 0, true, -1, "", false, false, false },
        { "three words", { { 0, 0 }, { 0, 14 } }, 0, true, -1, "", true, false, true },
        { "three words, selection chosen", { { 0, 0 }, { 0, 14 } }, 0, true, 1, "", true, true,
          true },
        { "a paragraph", { { 1, 0 }, { 1, longEnd } }, 0, true, -1, "", true, true, true },
        { "a paragraph, whole document chosen", { { 1, 0 }, { 1, longEnd } }, 0, true, 0, "",
          true, false, true },
        { "a paragraph, window inactive", { { 1, 0 }, { 1, longEnd } }, 0, false, -1, "", true,
          true, false },
        { "in the selection", { { 0, 3 }, { 0, 3 } }, 1, true, 1, "Searching selection", false,
          false, false },
        { "in the remainder", { { 0, 3 }, { 0, 3 } }, 2, true, -1,
          "Searching document remainder", false, false, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SelectText(*doc, c.Range.Start.Paragraph, c.Range.Start.Offset, c.Range.End.Paragraph,
                   c.Range.End.Offset);
        doc->Search.Scope = c.Scope;
        host.Active = c.Active;
        core.ScopeChoice = c.Choice;
        const int updates = host.ScopeUpdates;
        core.UpdateScopeLabel(*doc);
        EXPECT_EQ(core.ScopeView.Label, c.Label);
        EXPECT_EQ(core.ScopeView.ChoiceShown, c.ChoiceShown);
        EXPECT_EQ(core.ScopeView.SelectionChosen, c.SelectionChosen);
        EXPECT_EQ(core.ScopeView.ChoiceEnabled, c.ChoiceEnabled);
        EXPECT_EQ(core.ScopeChoice, c.ChoiceShown ? (c.SelectionChosen ? 1 : 0) : -1);
        EXPECT_EQ(host.ScopeUpdates, updates + 1);
    }
}

// Applying a selection scope keeps the selection as the scope and puts the caret at its
// start; choosing "whole document" in the window wins over it.
TEST_F(SearchCommands, ApplyScopeTakesTheSelectionOrTheChoice)
{
    Open("alpha the beta gamma\\par " + LongParagraph() + "\\par last one");
    Look("the");
    const int32_t longEnd = doc->Par(1)->Length();
    SelectText(*doc, 1, 0, 1, longEnd);
    core.ApplyScope(*doc);
    EXPECT_EQ(doc->Search.Scope, TSearchState::InSelection);
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(doc->Caret.Paragraph, 1);
    EXPECT_EQ(doc->Caret.Offset, 0);
    ASSERT_EQ(doc->Search.ScopeFragment->Count(), 1);
    EXPECT_TRUE(RangesEqual(doc->Search.ScopeFragment->Item(0), { { 1, 0 }, { 1, longEnd } }));
    EXPECT_EQ(core.ScopeView.Label, "Searching selection");

    // A caret moved by the user ends the scope.
    PlaceCaret(*doc, 0, 0);
    EXPECT_EQ(doc->Search.Scope, TSearchState::WholeBody);

    SelectText(*doc, 1, 0, 1, longEnd);
    core.UpdateScopeLabel(*doc);
    ASSERT_TRUE(core.ScopeView.ChoiceShown);
    core.ScopeChoice = 0; // "whole document"
    core.ApplyScope(*doc);
    EXPECT_EQ(doc->Search.Scope, TSearchState::WholeBody);
    EXPECT_TRUE(doc->HasSelection());
    EXPECT_TRUE(RangesEqual(doc->Search.ScopeFragment->Item(0), doc->GetBodyRange()));

    // The whole body selected is no scope: the search starts at its beginning.
    SelectText(*doc, 0, 0, 2, doc->Par(2)->Length());
    core.ApplyScope(*doc);
    EXPECT_EQ(doc->Search.Scope, TSearchState::WholeBody);
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(doc->Caret.Paragraph, 0);
    EXPECT_EQ(doc->Caret.Offset, 0);
}

// --- Questions at the end of the scope --------------------------------------------------------

// No question in a document too small to search twice, after sixteen wrap-arounds, or
// while browsing; a question answered No puts caret and selection back.
TEST_F(SearchCommands, AskToContinueOnlyWhenItMakesSense)
{
    Open("");
    PlaceCaret(*doc, 0, 0);
    EXPECT_FALSE(core.AskToContinue(*doc));
    EXPECT_TRUE(Shown().empty());

    Open("one two\\par three four\\par five six");
    SelectText(*doc, 1, 0, 1, 5);
    TRecordedMessages::Answer() = mrYes;
    core.WrapCounter = 16;
    EXPECT_FALSE(core.AskToContinue(*doc));
    {
        TRaisedBits<uint32_t> browsing(GetCommandState().Flags, TCommandState::cfBrowsing);
        core.WrapCounter = 0;
        EXPECT_FALSE(core.AskToContinue(*doc));
    }
    EXPECT_TRUE(Shown().empty());

    TRecordedMessages::Answer() = mrNo;
    doc->Search.Scope = TSearchState::WholeBody;
    core.ApplyScope(*doc); // the body range as the scope
    EXPECT_FALSE(core.AskToContinue(*doc));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], RelaunchQuestion);
    EXPECT_EQ(Selected(), "three");
    EXPECT_EQ(core.WrapCounter, 0);

    TRecordedMessages::Answer() = mrYes;
    EXPECT_TRUE(core.AskToContinue(*doc));
    EXPECT_EQ(core.WrapCounter, 1);
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(doc->Caret.Paragraph, 0);
    EXPECT_EQ(doc->Caret.Offset, 0);
}

// --- Find Next -------------------------------------------------------------------------------

// A selection of three words holding the text sought is no scope: the search goes on
// from its end over the whole document.
TEST_F(SearchCommands, ThreeWordSelectionIsNoScope)
{
    Open("alpha the beta gamma\\par one the two");
    Look("the");
    SelectText(*doc, 0, 0, 0, 14);
    core.FindNext(*doc);
    EXPECT_EQ(doc->Search.Scope, TSearchState::WholeBody);
    EXPECT_EQ(Selected(), "the");
    EXPECT_EQ(doc->Selection->Item(0).Start.Paragraph, 1);
    EXPECT_EQ(doc->Caret.Paragraph, 1);
    EXPECT_EQ(doc->Caret.Offset, 7);
    EXPECT_TRUE(doc->Search.Found);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(core.FindDone);
    EXPECT_EQ(core.LastAction, TFindReplaceAction::FindNext);
}

// A selected paragraph is searched first; at its end the question about the remainder,
// and after Yes the rest of the document.
TEST_F(SearchCommands, SelectedParagraphThenTheRemainder)
{
    Open("the first\\par " + LongParagraph() + "\\par tail");
    Look("the");
    SelectText(*doc, 1, 0, 1, doc->Par(1)->Length());
    TRecordedMessages::Answer() = mrYes;

    core.FindNext(*doc);
    EXPECT_EQ(doc->Search.Scope, TSearchState::InSelection);
    EXPECT_EQ(Selected(), "the");
    EXPECT_EQ(doc->Selection->Item(0).Start.Paragraph, 1);
    EXPECT_EQ(core.ScopeView.Label, "Searching selection");
    EXPECT_TRUE(Shown().empty());

    core.FindNext(*doc);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], RemainderQuestion);
    EXPECT_EQ(doc->Search.Scope, TSearchState::Remainder);
    EXPECT_EQ(Selected(), "the");
    EXPECT_EQ(doc->Selection->Item(0).Start.Paragraph, 0);
    EXPECT_EQ(core.ScopeView.Label, "Searching document remainder");
}

// Where Find Next starts decides whether the end of the document asks to go round.
TEST_F(SearchCommands, QuestionAtTheEndDependsOnTheStart)
{
    struct TCase
    {
        const char* Name;
        int32_t Paragraph;
        int32_t Offset;
        std::vector<std::string> Messages;
    };
    const TCase cases[] = {
        { "from the start", 0, 0, { NotFound } },
        { "from the middle", 1, 2, { RelaunchQuestion, NotFound } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordedMessages::Clear();
        Open("one two\\par three four\\par five six");
        Look("absent");
        PlaceCaret(*doc, c.Paragraph, c.Offset);
        core.FindNext(*doc);
        EXPECT_EQ(Shown(), c.Messages);
        EXPECT_EQ(doc->Caret.Paragraph, c.Paragraph);
        EXPECT_EQ(doc->Caret.Offset, c.Offset);
    }
}

// A remembered answer to the wrap-around question is used without asking.
TEST_F(SearchCommands, RememberedAnswerToTheWrapQuestion)
{
    struct TCase
    {
        const char* Name;
        TMsgDlgBtn Remembered;
        std::string Selected;
        std::vector<std::string> Messages;
    };
    const TCase cases[] = {
        { "No", mbNo, "", { NotFound } },
        { "Yes", mbYes, "target", {} },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordedMessages::Clear();
        Open("target one\\par two three\\par four five");
        Look("target");
        Remember(19, c.Remembered);
        PlaceCaret(*doc, 1, 3);
        core.FindNext(*doc);
        EXPECT_EQ(Selected(), c.Selected);
        EXPECT_EQ(Shown(), c.Messages);
    }
}

// Backward: a caret right after an occurrence finds it; the direction option stays.
TEST_F(SearchCommands, FindNextBackward)
{
    Open("cat one cat two\\par three");
    Look("cat", "", soBackward);
    PlaceCaret(*doc, 0, 11);
    core.FindNext(*doc);
    EXPECT_EQ(Selected(), "cat");
    EXPECT_EQ(doc->Selection->Item(0).Start.Offset, 8);
    core.FindNext(*doc);
    EXPECT_EQ(doc->Selection->Item(0).Start.Offset, 0);
    EXPECT_EQ(core.Options, soBackward);
}

// During the search the other windows are disabled, the busy cursor shows, and Esc is
// the search's; afterwards all is given back and the focus goes where it belongs.
TEST_F(SearchCommands, FindNextBracketsTheSearch)
{
    Open("one two\\par three four\\par target");
    Look("target");
    const int32_t depth = doc->FlagDepth();
    core.FindNext(*doc);
    EXPECT_GT(host.Steps, 0);
    EXPECT_EQ(host.UnbracketedSteps, 0);
    ExpectNothingHeld(depth);
    EXPECT_EQ(host.Focus, "window");
    EXPECT_EQ(Selected(), "target");

    host.Active = false;
    PlaceCaret(*doc, 0, 0);
    core.FindNext(*doc);
    EXPECT_EQ(host.Focus, "document");
}

// --- Replace -----------------------------------------------------------------------------

// With nothing selected Replace only finds; pressed again it replaces what it found and
// finds the next one.
TEST_F(SearchCommands, ReplaceFirstFindsThenReplaces)
{
    Open("cat dog cat");
    Look("cat", "cow");
    PlaceCaret(*doc, 0, 0);
    core.Replace(*doc);
    EXPECT_EQ(MainTextWithEscapes(*doc), "cat dog cat^p");
    EXPECT_EQ(Selected(), "cat");
    EXPECT_EQ(doc->Selection->Item(0).Start.Offset, 0);

    core.Replace(*doc);
    EXPECT_EQ(MainTextWithEscapes(*doc), "cow dog cat^p");
    EXPECT_EQ(Selected(), "cat");
    EXPECT_EQ(doc->Selection->Item(0).Start.Offset, 8);
    EXPECT_TRUE(core.ReplaceDone);
    EXPECT_EQ(core.LastAction, TFindReplaceAction::Replace);
    EXPECT_TRUE(Shown().empty());

    // One Undo takes back the one replacement.
    ASSERT_TRUE(doc->CanUndo());
    doc->Undo(true);
    EXPECT_EQ(MainTextWithEscapes(*doc), "cat dog cat^p");
}

// The last paragraph mark of the text cannot be replaced.
TEST_F(SearchCommands, ReplaceRefusesTheLastParagraphMark)
{
    Open("one\\par two");
    Look("two^p", "x");
    SelectText(*doc, 1, 0, 1, doc->Par(1)->Length());
    doc->Search.Found = true;
    doc->Search.LastMatch = doc->Selection->Item(0);
    core.Replace(*doc);
    EXPECT_EQ(MainTextWithEscapes(*doc), "one^ptwo^p");
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown()[0], "Sorry but the selected paragraph end marks cannot be replaced.");
}

// A note's last paragraph mark keeps the note: Replace refuses it, and Replace All
// passes over it and over the last mark of the main text, replacing the rest.
TEST_F(SearchCommands, LastMarksOfNoteAndTextStay)
{
    const std::string body = "r{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} "
                             "na}xa\\par ya";
    Open(body);
    const int32_t note = doc->StoryFirst(siFootnotes);
    ASSERT_GT(note, 0);
    ASSERT_LT(note, doc->ParCount());
    const int32_t noteLength = doc->Par(note)->Length();
    Look("a^p", "A");
    SelectText(*doc, note, noteLength - 2, note, noteLength);
    ASSERT_TRUE(doc->RangeHasNoteEndMark(doc->Selection->Item(0)));
    doc->Search.Found = true;
    doc->Search.LastMatch = doc->Selection->Item(0);
    core.Replace(*doc);
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown()[0], "This operation is not possible when the selection includes the last "
                          "paragraph mark of a footnote/endnote.");
    EXPECT_EQ(doc->Par(note)->Length(), noteLength);

    TRecordedMessages::Clear();
    TRecordedMessages::Answer() = mrYes;
    Open(body);
    core.FindAllOrReplaceAll(*doc, 1);
    EXPECT_EQ(Shown(), std::vector<std::string> { "Search complete. Replaced 1 occurrence(s)." });
    const int32_t mainLast = doc->StoryLast(siMainText);
    EXPECT_EQ(mainLast, 0); // the two paragraphs of the main text are one now
    const std::string main = WideToUtf8(doc->GetRangeFullTextW(doc->GetMainTextRange(), 0));
    EXPECT_NE(main.find("xAya"), std::string::npos) << main;
    const int32_t movedNote = doc->StoryFirst(siFootnotes);
    EXPECT_EQ(WideToUtf8(doc->GetRangeFullTextW(
                  { { movedNote, doc->Par(movedNote)->Length() - 3 },
                    { movedNote, doc->Par(movedNote)->Length() } },
                  TDoc::stFindEscapes)),
              "na^p");
}

// --- Replace All ---------------------------------------------------------------------------

// A Replace All that goes round once is one step: one Undo gives back the document as it
// was, byte for byte, and one Redo the replaced one.
TEST_F(SearchCommands, WrappedReplaceAllIsOneUndoStep)
{
    Open("a b a\\par b a b\\par a");
    Look("a", "x");
    PlaceCaret(*doc, 1, 0);
    const std::string before = SaveToMemory(*doc);
    TRecordedMessages::Answer() = mrYes;
    core.FindAllOrReplaceAll(*doc, 1);
    EXPECT_EQ(MainTextWithEscapes(*doc), "x b x^pb x b^px^p");
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0], RelaunchQuestion);
    EXPECT_EQ(Shown()[1], "Search complete. Replaced 4 occurrence(s).");
    const std::string after = SaveToMemory(*doc);

    ASSERT_TRUE(doc->CanUndo());
    doc->Undo(true);
    EXPECT_EQ(SaveToMemory(*doc), before);
    EXPECT_FALSE(doc->CanUndo());
    ASSERT_TRUE(doc->CanRedo());
    doc->Redo();
    EXPECT_EQ(SaveToMemory(*doc), after);
    EXPECT_FALSE(doc->CanRedo());
    EXPECT_EQ(core.LastAction, TFindReplaceAction::ReplaceAll);
    EXPECT_TRUE(core.ReplaceDone);
    EXPECT_TRUE(host.Shown); // shown again
    EXPECT_EQ(doc->Search.Scope, TSearchState::WholeBody);
}

// A replacement that holds a new occurrence is never replaced again: after going round,
// Replace All ends where it began, in both directions and whether the question is asked
// or answered from memory.
TEST_F(SearchCommands, ReplaceAllReplacesEachOriginalOccurrenceOnce)
{
    struct TCase
    {
        const char* Name;
        uint8_t Options;
        bool Remembered;
        TTextPosition Caret;
        bool Asked; // the wrap-around question shows
    };
    const TCase cases[] = {
        { "forward", 0, false, { 0, 3 }, true },
        { "forward, answer remembered", 0, true, { 0, 3 }, false },
        { "backward", soBackward, false, { 0, 3 }, true },
        { "backward, answer remembered", soBackward, true, { 0, 3 }, false },
        // The whole text was searched in one pass: nothing to go round for.
        { "forward from the start", 0, false, { 0, 0 }, false },
        { "forward from inside a word", 0, false, { 0, 5 }, true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordedMessages::Clear();
        GetOptions().Internal.OptionalMessageAnswers.assign(OptionalMessageCount, 0);
        if (c.Remembered)
            Remember(19, mbYes);
        TRecordedMessages::Answer() = mrYes;
        Open("a b ab a\\par ba");
        Look("a", "aa", c.Options);
        PlaceCaret(*doc, c.Caret.Paragraph, c.Caret.Offset);
        core.FindAllOrReplaceAll(*doc, 1);
        EXPECT_EQ(MainTextWithEscapes(*doc), "aa b aab aa^pbaa^p");
        ASSERT_EQ(Shown().size(), c.Asked ? 2u : 1u);
        if (c.Asked) {
            EXPECT_EQ(Shown()[0], RelaunchQuestion);
        }
        EXPECT_EQ(Shown().back(), "Search complete. Replaced 4 occurrence(s).");
    }
}

// Replace All in a selection asks about the remainder, searches it once and ends: it does
// not go round the whole document again.
TEST_F(SearchCommands, ReplaceAllInASelectionThenTheRemainder)
{
    Open("a one\\par " + LongParagraph() + " a\\par a two");
    Look("a", "aa");
    SelectText(*doc, 1, 0, 1, doc->Par(1)->Length());
    TRecordedMessages::Answer() = mrYes;
    core.FindAllOrReplaceAll(*doc, 1);
    EXPECT_EQ(MainTextWithEscapes(*doc).substr(0, 8), "aa one^p");
    EXPECT_EQ(MainTextWithEscapes(*doc).substr(MainTextWithEscapes(*doc).size() - 8), "aa two^p");
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0], RemainderQuestion);
    EXPECT_EQ(Shown()[1], "Search complete. Replaced 3 occurrence(s).");
    ASSERT_TRUE(doc->CanUndo());
    doc->Undo(true);
    EXPECT_FALSE(doc->CanUndo());
}

// Nothing found: the selection comes back and the user is told.
TEST_F(SearchCommands, ReplaceAllFindingNothing)
{
    Open("one two three\\par four");
    Look("absent", "x");
    SelectText(*doc, 0, 4, 0, 7);
    core.FindAllOrReplaceAll(*doc, 1);
    EXPECT_EQ(Selected(), "two");
    EXPECT_EQ(Shown(), (std::vector<std::string> { RelaunchQuestion, NotFound }));
    EXPECT_FALSE(doc->CanUndo());
}

// --- Find & Select All -----------------------------------------------------------------------

// Up to 32,767 occurrences are selected; more are reported as too many.
TEST_F(SearchCommands, FindAndSelectAllLimit)
{
    struct TCase
    {
        const char* Name;
        int Occurrences;
        int32_t Ranges;
        std::string Message;
    };
    const TCase cases[] = {
        { "a few", 3, 3, "Search complete. Pelorind found and selected 3 occurrence(s)." },
        { "exactly the limit", 32767, 32767,
          "Search complete. Pelorind found and selected 32767 occurrence(s)." },
        { "too many", 40000, 32767,
          "Pelorind found too many items. They cannot all be selected together.\rOnly the first "
          "32767 items were actually selected." },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordedMessages::Clear();
        std::string body;
        for (int left = c.Occurrences; left > 0; left -= 100)
            body += Repeated("x ", std::min(left, 100)) + "\\par ";
        body += "end";
        Open(body);
        Look("x");
        PlaceCaret(*doc, 0, 1);
        core.FindAllOrReplaceAll(*doc, 0);
        EXPECT_EQ(doc->Selection->Count(), c.Ranges);
        EXPECT_EQ(Shown(), std::vector<std::string> { c.Message });
        EXPECT_TRUE(doc->Search.Found);
        EXPECT_FALSE(host.Shown); // stays hidden so that the selection shows
        EXPECT_EQ(host.Focus, "document");
        // In document order, the caret at the first one.
        EXPECT_EQ(doc->Selection->Item(0).Start.Paragraph, 0);
        EXPECT_EQ(doc->Selection->Item(0).Start.Offset, 0);
        EXPECT_EQ(doc->Caret.Paragraph, 0);
        EXPECT_EQ(doc->Caret.Offset, 1);
        host.Shown = true;
    }
}

// Backward, the occurrences end up selected in document order all the same.
TEST_F(SearchCommands, FindAndSelectAllBackward)
{
    Open("cat one cat\\par two cat");
    Look("cat", "", soBackward);
    core.FindAllOrReplaceAll(*doc, 0);
    ASSERT_EQ(doc->Selection->Count(), 3);
    EXPECT_TRUE(RangesEqual(doc->Selection->Item(0), { { 0, 0 }, { 0, 3 } }));
    EXPECT_TRUE(RangesEqual(doc->Selection->Item(1), { { 0, 8 }, { 0, 11 } }));
    EXPECT_TRUE(RangesEqual(doc->Selection->Item(2), { { 1, 4 }, { 1, 7 } }));
}

// Long scopes show progress in the status bar, within its maximum in either direction,
// ended with each pass; short ones show none.
TEST_F(SearchCommands, ProgressOnLongDocuments)
{
    struct TCase
    {
        const char* Name;
        int Lines;
        uint8_t Options;
        int Bars;
    };
    const TCase cases[] = {
        { "long, forward", 150, 0, 1 },
        { "long, backward", 150, soBackward, 1 },
        { "short", 50, 0, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TProgressMainForm mainForm;
        SetMainForm(&mainForm);
        const TScopeGuard noMainForm([] { SetMainForm(nullptr); });
        Open("x\\par " + Repeated("line\\par ", c.Lines) + "x");
        Look("x", "y", c.Options);
        // From the end of the scope the search goes in one pass.
        const TTextRange body = doc->GetBodyRange();
        if (c.Options & soBackward)
            PlaceCaret(*doc, body.End.Paragraph, body.End.Offset - 1);
        core.FindAllOrReplaceAll(*doc, 1);
        EXPECT_EQ(MainTextWithEscapes(*doc).substr(0, 3), "y^p");
        EXPECT_EQ(mainForm.Begun, c.Bars);
        EXPECT_EQ(mainForm.Ended, c.Bars);
        if (c.Bars == 0) {
            EXPECT_TRUE(mainForm.Positions.empty());
            continue;
        }
        EXPECT_EQ(mainForm.Maximum, doc->GetBodyRange().End.Paragraph + 2);
        EXPECT_EQ(mainForm.Text, "Searching... Press Esc to cancel.");
        ASSERT_FALSE(mainForm.Positions.empty());
        for (int32_t position : mainForm.Positions) {
            EXPECT_GE(position, 0);
            EXPECT_LE(position, mainForm.Maximum);
        }
    }
}

// Find & Select All in a selection selects only there, and the scope ends with it.
TEST_F(SearchCommands, FindAndSelectAllInASelection)
{
    Open("cat\\par cat one cat\\par two cat three cat\\par cat");
    Look("cat");
    SelectText(*doc, 1, 4, 2, 13);
    core.FindAllOrReplaceAll(*doc, 0);
    ASSERT_EQ(doc->Selection->Count(), 2);
    EXPECT_TRUE(RangesEqual(doc->Selection->Item(0), { { 1, 8 }, { 1, 11 } }));
    EXPECT_TRUE(RangesEqual(doc->Selection->Item(1), { { 2, 4 }, { 2, 7 } }));
    EXPECT_EQ(Shown(), std::vector<std::string> {
                           "Search complete. Pelorind found and selected 2 occurrence(s)." });
    EXPECT_EQ(doc->Search.Scope, TSearchState::WholeBody);
    EXPECT_TRUE(RangesEqual(doc->Search.ScopeFragment->Item(0), doc->GetBodyRange()));
}

// --- Esc and failures ------------------------------------------------------------------------

// Esc ends the command quietly: no question, no report; what was replaced stays, as one
// step.
TEST_F(SearchCommands, EscCancelsWithoutAReport)
{
    std::string body = Repeated("a line of text\\par ", 50) + "target";
    for (int32_t mode : { -1, 0, 1 }) {
        SCOPED_TRACE(mode);
        TRecordedMessages::Clear();
        Open(body);
        Look("target", "x");
        PlaceCaret(*doc, 1, 0);
        host.Steps = 0;
        host.EscAtStep = 2;
        const int32_t depth = doc->FlagDepth();
        if (mode < 0)
            core.FindNext(*doc);
        else
            core.FindAllOrReplaceAll(*doc, mode);
        host.EscAtStep = -1;
        EXPECT_TRUE(Shown().empty());
        ExpectNothingHeld(depth);
        EXPECT_EQ(MainTextWithEscapes(*doc).substr(MainTextWithEscapes(*doc).size() - 8), "target^p");
    }
}

// A failure in the middle of a search leaves nothing disabled or held, and takes back
// what the unfinished Replace All pass changed.
TEST_F(SearchCommands, FailureLeavesNothingHeld)
{
    std::string body = "a a a\\par " + Repeated("a line of text\\par ", 20) + "end";
    for (int32_t mode : { -1, 0, 1 }) {
        SCOPED_TRACE(mode);
        Open(body);
        Look("a", "b");
        const std::string before = SaveToMemory(*doc);
        host.Steps = 0;
        // Find Next fails at once; the others once they have found something.
        host.ThrowAtStep = mode < 0 ? 2 : 10;
        const int32_t depth = doc->FlagDepth();
        if (mode < 0)
            EXPECT_THROW(core.FindNext(*doc), std::runtime_error);
        else
            EXPECT_THROW(core.FindAllOrReplaceAll(*doc, mode), std::runtime_error);
        host.ThrowAtStep = -1;
        ExpectNothingHeld(depth);
        EXPECT_EQ(SaveToMemory(*doc), before);
        EXPECT_EQ(doc->Search.Scope, TSearchState::WholeBody);
    }
}

// While a search runs its message step, the commands do nothing: they would compile the
// pattern the running search walks.
TEST_F(SearchCommands, CommandsWaitWhileASearchRuns)
{
    Open("cat dog cat");
    Look("cat", "cow");
    PlaceCaret(*doc, 0, 0);
    core.Busy = true;
    core.FindNext(*doc);
    core.Replace(*doc);
    core.FindAllOrReplaceAll(*doc, 0);
    core.FindAllOrReplaceAll(*doc, 1);
    EXPECT_FALSE(core.BrowseFindOnce(*doc, false));
    core.Busy = false;
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(MainTextWithEscapes(*doc), "cat dog cat^p");
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(core.FindDone);
    EXPECT_EQ(host.Steps, 0);
}

// --- Repeat and browse -------------------------------------------------------------------------

// The repeat commands open the window on the right tab until there is something to repeat.
TEST_F(SearchCommands, RepeatLastOpensTheWindowFirst)
{
    Open("cat dog cat");
    Look("cat", "cow");
    PlaceCaret(*doc, 0, 0);
    host.Shown = false;
    core.RepeatLast(*doc, 0);
    core.RepeatLast(*doc, 1);
    core.RepeatLast(*doc, 2);
    core.RepeatLast(*doc, 3);
    EXPECT_EQ(host.Opened, (std::vector<int32_t> { 0, 1, 0, 1 }));
    EXPECT_FALSE(doc->HasSelection());

    core.FindNext(*doc);
    core.RepeatLast(*doc, 2);
    EXPECT_EQ(doc->Selection->Item(0).Start.Offset, 8);
    EXPECT_EQ(host.Opened.size(), 4u);

    core.RepeatLast(*doc, 1); // no Replace yet: the window opens
    EXPECT_EQ(host.Opened.back(), 1);
    PlaceCaret(*doc, 0, 0);
    core.Replace(*doc);        // finds
    core.RepeatLast(*doc, 2);  // the last action was Replace: replaces
    EXPECT_EQ(MainTextWithEscapes(*doc), "cow dog cat^p");
    core.RepeatLast(*doc, 1);
    EXPECT_EQ(MainTextWithEscapes(*doc), "cow dog cow^p");
}

// Browsing by find searches once in the direction asked, without questions or messages,
// and forgets where it started.
TEST_F(SearchCommands, BrowseFindOnce)
{
    Open("cat one cat two");
    Look("cat");
    PlaceCaret(*doc, 0, 6);
    EXPECT_TRUE(core.BrowseFindOnce(*doc, true));
    EXPECT_EQ(doc->Selection->Item(0).Start.Offset, 0);
    EXPECT_EQ(core.Options, 0);
    EXPECT_EQ(doc->SearchOrigin->Item(0).Start.Paragraph, NoParagraph);

    TRecordedMessages::Answer() = mrYes;
    EXPECT_TRUE(core.BrowseFindOnce(*doc, true)); // nothing before: no question, no message
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(GetCommandState().Flags & TCommandState::cfBrowsing, 0u);

    Look("");
    EXPECT_FALSE(core.BrowseFindOnce(*doc, false));
}
