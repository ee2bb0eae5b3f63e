/*
 * Tests the message dialog layer: what a dialog answers with no window, with a presenter callback,
 * or with a scripted runner, and how optional messages remember answers in the options. The
 * fixture installs a runner that stores each TMessageDlgRequest and replies with the next scripted
 * TMessageDlgOutcome, a sound player that records event ids, and a 54-entry answer buffer. Its
 * destructor resets those, along with suppression, the message queue and the spell-check options.
 * An optional message checks its entry in that buffer first: a byte with 0x80 set answers without
 * a window, and only a deliberate ticked click writes one. Further tests cover one-shot setting
 * scopes, hooks around each message, the queue, and the rules for default, cancel and row order of
 * buttons.
 */
#include "foundation/MessageDialog.h"

#include <gtest/gtest.h>

namespace {

// Last button set passed to Present, checked after each call.
TMsgDlgButtons g_shownButtons = 0;

int32_t Present(TMsgDlgType, const std::string&, TMsgDlgButtons buttons)
{
    g_shownButtons = buttons;
    // Always answers Yes to All, which a Yes/No dialog could not give by itself, so a match shows
    // the presenter was used.
    return mrYesToAll;
}

TEST(MessageDialog, WithoutAWindowAnswersAsAClosedDialog)
{
    const struct
    {
        TMsgDlgButtons Buttons;
        int32_t Answer;
    } cases[] = {
        { ButtonSet({ mbOK }), mrOk },
        { ButtonSet({ mbYes, mbNo }), mrNo },
        { ButtonSet({ mbYes, mbNo, mbCancel }), mrCancel },
        { ButtonSet({ mbRetry, mbCancel }), mrCancel },
    };
    // With no presenter, a dialog answers as if it had been closed: OK when only OK is offered, No
    // for Yes/No, and Cancel when Cancel is there.
    for (const auto& c : cases)
        EXPECT_EQ(MessageDialog("Question?", mtConfirm, c.Buttons), c.Answer) << c.Buttons;
    // ButtonSet sets one bit per button: Yes, No and Cancel give 11, which is bits 0, 1 and 3, and
    // Yes to All is bit 9.
    EXPECT_EQ(ButtonSet({ mbYes, mbNo, mbCancel }), 11);
    EXPECT_EQ(ButtonSet({ mbYesToAll }), 1 << 9);
}

TEST(MessageDialog, PresenterReceivesTheButtons)
{
    SetMessagePresenter(Present);
    EXPECT_EQ(MessageDialog("Replace?", mtConfirm, ButtonSet({ mbYes, mbNoToAll })), mrYesToAll);
    EXPECT_EQ(g_shownButtons, ButtonSet({ mbYes, mbNoToAll }));
    ShowError("Failed.");
    EXPECT_EQ(g_shownButtons, ButtonSet({ mbOK }));
    // Clearing the presenter keeps it from answering later tests.
    SetMessagePresenter(nullptr);
}

} // namespace

#include "commands/ProgramHooks.h"
#include "documents/DocDispatcher.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "language/SpellcheckManager.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr TMsgDlgButtons OkOnly = ButtonSet({ mbOK });
constexpr TMsgDlgButtons YesNo = ButtonSet({ mbYes, mbNo });
constexpr TMsgDlgButtons YesNoCancel = ButtonSet({ mbYes, mbNo, mbCancel });

// Optional entries by their button sets.
constexpr int32_t YesNoEntry = 0;       // "File ... is used by another program."
constexpr int32_t YesNoCancelEntry = 6; // "Save changes?"
constexpr int32_t OkOnlyEntry = 52;     // "The command is currently unavailable..."

// Event ids passed to the sound player, in order.
std::vector<int32_t> g_sounds;

void RecordSound(int32_t eventId)
{
    g_sounds.push_back(eventId);
}

// Counts RequestUpdate calls so a test can see the main window asked to refresh for each message.
class FakeMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override { ++Updates; }
    int32_t Updates { 0 };
};

// A dialog that records each request and answers with the next scripted outcome.
class MessageDialogRunner : public ::testing::Test
{
protected:
    // OnShow runs inside the runner, so a test can act, queue or throw while a dialog is up. Once
    // the scripted outcomes run out, the runner answers with a default-constructed outcome.
    MessageDialogRunner()
    {
        g_sounds.clear();
        // 54 zero bytes, so every optional entry starts without a remembered answer.
        GetOptions().Internal.OptionalMessageAnswers.assign(54, 0);
        SetMessageSoundPlayer(RecordSound);
        SetMessageDialogRunner([this](const TMessageDlgRequest& request) {
            Requests.push_back(request);
            if (OnShow)
                OnShow();
            TMessageDlgOutcome outcome =
                Outcomes.empty() ? TMessageDlgOutcome {} : Outcomes.front();
            if (!Outcomes.empty())
                Outcomes.erase(Outcomes.begin());
            return std::optional<TMessageDlgOutcome>(outcome);
        });
    }
    // Puts back each global the constructor or a test changes, so one test's suppression, queue or
    // spell-check flags do not leak into the next.
    ~MessageDialogRunner() override
    {
        SetMessageDialogRunner(nullptr);
        SetMessageSoundPlayer(nullptr);
        SetMessagesSuppressed(false);
        ClearQueuedMessages();
        GetOptions().Internal.OptionalMessageAnswers.clear();
        GetOptions().SpellCheck = TSpellCheckOptions {};
    }

    // A click gives the button's own modal result. The third field is false here and true for
    // Escape below.
    static TMessageDlgOutcome Clicked(TMsgDlgBtn button, bool doNotAskAgain = false)
    {
        return { ButtonModalResult(button), button, false, doNotAskAgain };
    }
    static TMessageDlgOutcome Escape(TMsgDlgButtons buttons, bool doNotAskAgain = false)
    {
        const TMsgDlgBtn cancel = CancelButtonOf(buttons);
        return { ButtonModalResult(cancel), cancel, true, doNotAskAgain };
    }
    // The window's close box gives Cancel as the result with no button pressed.
    static TMessageDlgOutcome CloseBox(bool doNotAskAgain = false)
    {
        return { mrCancel, NoDlgButton, false, doNotAskAgain };
    }

    std::vector<uint8_t>& Answers() { return GetOptions().Internal.OptionalMessageAnswers; }

    std::vector<TMessageDlgRequest> Requests;
    std::vector<TMessageDlgOutcome> Outcomes;
    std::function<void()> OnShow;
};

TEST_F(MessageDialogRunner, RemembersAnswersOnlyWhenTheyFitTheQuestion)
{
    const struct
    {
        const char* Case;
        std::vector<uint8_t> Answers;
        int32_t Entry;
        bool Shown;
        int32_t Result;
    } cases[] = {
        { "remembered No", std::vector<uint8_t>(54, 0x81), YesNoEntry, false, mrNo },
        { "remembered Cancel", std::vector<uint8_t>(54, 0x83), YesNoCancelEntry, false, mrCancel },
        { "not to be remembered", std::vector<uint8_t>(54, 0x01), YesNoEntry, true, mrNo },
        { "Cancel is no answer to Yes/No", std::vector<uint8_t>(54, 0x83), YesNoEntry, true, mrNo },
        { "OK is no answer to Save changes", std::vector<uint8_t>(54, 0x82), YesNoCancelEntry, true,
          mrCancel },
        { "no such button", std::vector<uint8_t>(54, 0xFF), YesNoEntry, true, mrNo },
        { "beyond the buffer", std::vector<uint8_t>(3, 0x81), YesNoCancelEntry, true, mrCancel },
    };
    // Each case replaces the whole buffer. The high bit 0x80 marks a remembered answer and the low
    // bits the button, as 0x80 | mbNo shows further down. A remembered byte counts only when its
    // button belongs to the entry's set, so Cancel for Yes/No or OK for Save changes still shows
    // the dialog, and a three-byte buffer has no entry 6.
    for (const auto& c : cases) {
        Requests.clear();
        g_sounds.clear();
        Answers() = c.Answers;
        // A shown dialog is closed with the close box, which gives No or Cancel depending on the
        // buttons.
        Outcomes = { CloseBox() };
        EXPECT_EQ(MessageDialogOptional("Question?", mtConfirm, c.Entry), c.Result) << c.Case;
        EXPECT_EQ(Requests.size(), c.Shown ? 1u : 0u) << c.Case;
        EXPECT_EQ(g_sounds.size(), c.Shown ? 1u : 0u) << c.Case;
        // Neither a used nor an ignored answer rewrites the buffer.
        EXPECT_EQ(Answers(), c.Answers) << c.Case << ": nothing recorded";
    }
    // The shared dialog info is back to NotOptional once the calls return.
    EXPECT_EQ(MessageDlgInfo().OptionalIndex, NotOptional);
}

TEST_F(MessageDialogRunner, SuppressedMessagesAnswerCancelWithoutWindowSoundOrQueue)
{
    // While suppressed, each call returns Cancel at once and queued messages are not kept, and
    // nothing is shown or played.
    SetMessagesSuppressed(true);
    EXPECT_EQ(MessageDialog("Question?", mtConfirm, YesNo), mrCancel);
    EXPECT_EQ(ShowError("Failed."), mrCancel);
    QueueMessage("Later.", mtInformation, OkOnly, NotOptional);
    EXPECT_TRUE(Requests.empty());
    EXPECT_TRUE(g_sounds.empty());
    EXPECT_EQ(QueuedMessageCount(), 0u);
    EXPECT_TRUE(SetMessagesSuppressed(false));
}

TEST_F(MessageDialogRunner, ClosingWithoutAChoiceAnswersByTheButtonsOffered)
{
    const struct
    {
        TMsgDlgButtons Buttons;
        TMessageDlgOutcome Outcome;
        int32_t Result;
    } cases[] = {
        { OkOnly, Escape(OkOnly), mrOk },
        { OkOnly, CloseBox(), mrOk },
        { YesNo, Escape(YesNo), mrNo },
        { YesNo, CloseBox(), mrNo },
        { YesNoCancel, Escape(YesNoCancel), mrCancel },
        { YesNoCancel, CloseBox(), mrCancel },
        { ButtonSet({ mbRetry, mbCancel }), CloseBox(), mrCancel },
        { ButtonSet({ mbAbort, mbIgnore }), CloseBox(), mrOk },
    };
    // Escape and the close box answer the same way. Abort/Ignore offers neither Cancel nor No and
    // gives OK.
    for (const auto& c : cases) {
        Outcomes = { c.Outcome };
        EXPECT_EQ(MessageDialog("Question?", mtConfirm, c.Buttons), c.Result) << c.Buttons;
    }
}

TEST_F(MessageDialogRunner, RecordsAnAnswerOnlyForADeliberateTickedChoice)
{
    const struct
    {
        const char* Case;
        int32_t Entry;
        TMessageDlgOutcome Outcome;
        int32_t Result;
        uint8_t Recorded;
    } cases[] = {
        { "ticked, No clicked", YesNoEntry, Clicked(mbNo, true), mrNo, 0x81 },
        { "ticked, Yes clicked", YesNoCancelEntry, Clicked(mbYes, true), mrYes, 0x80 },
        { "not ticked", YesNoEntry, Clicked(mbNo), mrNo, 0 },
        { "ticked, Esc presses No", YesNoEntry, Escape(YesNo, true), mrNo, 0 },
        { "ticked, Cancel clicked", YesNoCancelEntry, Clicked(mbCancel, true), mrCancel, 0 },
        { "ticked, close box", YesNoEntry, CloseBox(true), mrNo, 0 },
    };
    // Only a ticked click on a non-cancel button is recorded, Yes as 0x80 and No as 0x81. Escape,
    // Cancel and the close box leave the entry at zero even when ticked.
    for (const auto& c : cases) {
        Answers().assign(54, 0);
        Outcomes = { c.Outcome };
        EXPECT_EQ(MessageDialogOptional("Question?", mtConfirm, c.Entry), c.Result) << c.Case;
        EXPECT_EQ(Answers()[static_cast<size_t>(c.Entry)], c.Recorded) << c.Case;
    }
}

TEST_F(MessageDialogRunner, TickedNoticeRecordsOkAndTellsHowToUndoItOnce)
{
    // With an empty buffer, recording grows it to just past the entry, so index 52 needs 53 bytes.
    Answers().clear(); // settings that never held answers
    // The first outcome answers the notice, and the second answers the hint that follows it.
    Outcomes = { Clicked(mbOK, true), Clicked(mbOK) };
    EXPECT_EQ(MessageDialogOptional("Unavailable.", mtInformation, OkOnlyEntry), mrOk);
    ASSERT_EQ(Answers().size(), 53u);
    EXPECT_EQ(Answers()[OkOnlyEntry], 0x82);
    ASSERT_EQ(Requests.size(), 2u);
    EXPECT_EQ(Requests[0].Info.OptionalIndex, OkOnlyEntry);
    EXPECT_EQ(Requests[1].Info.OptionalIndex, NotOptional) << "the hint is no optional message";
    EXPECT_EQ(Requests[1].Info.DlgType, mtInformation);
    EXPECT_EQ(Requests[1].Info.Text.rfind("You have just disabled an optional message.\r\r", 0),
              0u);

    // From now on the notice is not shown at all.
    EXPECT_EQ(MessageDialogOptional("Unavailable.", mtInformation, OkOnlyEntry), mrOk);
    // There is no third request, because the recorded OK answers without a dialog.
    EXPECT_EQ(Requests.size(), 2u);
}

TEST_F(MessageDialogRunner, TheTableDecidesTheButtonsOfAnOptionalMessage)
{
    // No outcomes are scripted, so each dialog takes the default outcome, and only the requests
    // are checked.
    MessageDialogOptional("Enable it too?", mtConfirm, 41);
    MessageDialogOptional("Sounds?", mtWarning, 46);
    // Entry 60 lies past the table and still gets an OK button.
    MessageDialogOptional("Past the end of the table.", mtWarning, 60);
    ASSERT_EQ(Requests.size(), 3u);
    EXPECT_EQ(Requests[0].Info.Buttons, YesNo);
    EXPECT_EQ(Requests[0].Info.OptionalIndex, 41);
    EXPECT_EQ(Requests[1].Info.Buttons, ButtonSet({ mbYes, mbNo, mbYesToAll }));
    EXPECT_EQ(Requests[2].Info.Buttons, OkOnly) << "a dialog without buttons could not close";
}

TEST_F(MessageDialogRunner, OneShotSettingsServeOneDialogAndSurviveAThrow)
{
    {
        // The caption, default button and last button apply only to the next dialog. Button
        // captions and wide buttons last until the scope ends.
        TMessageDlgScope scope;
        scope.SetCaption("Document Statistics");
        scope.SetDefaultButton(mbNo);
        scope.SetLastButton(mbNo);
        scope.SetButtonCaption(mbYes, "Yes, let's do it right now");
        scope.SetWideButtons(true);
        MessageDialog("First.", mtCustom, YesNo);
        MessageDialog("Second.", mtCustom, YesNo);
        EXPECT_TRUE(WideDialogButtons());
    }
    ASSERT_EQ(Requests.size(), 2u);
    EXPECT_EQ(Requests[0].Info.Caption, "Document Statistics");
    EXPECT_EQ(Requests[0].Info.DefaultButton, mbNo);
    EXPECT_EQ(Requests[0].Info.LastButton, mbNo);
    EXPECT_EQ(Requests[0].ButtonCaptions[mbYes], "Yes, let's do it right now");
    EXPECT_TRUE(Requests[0].WideButtons);
    EXPECT_EQ(Requests[1].Info.Caption, "") << "used by the first dialog";
    EXPECT_EQ(Requests[1].Info.DefaultButton, NoDlgButton);
    EXPECT_EQ(Requests[1].ButtonCaptions[mbYes], "Yes, let's do it right now");
    // Leaving the scope restores the wide flag and the standard "&Yes" caption.
    EXPECT_FALSE(WideDialogButtons());
    EXPECT_EQ(ButtonCaption(mbYes), "&Yes");

    // A dialog that fails is answered Cancel; the scope still puts everything back.
    SetMessageDialogRunner([](const TMessageDlgRequest&) -> std::optional<TMessageDlgOutcome> {
        // This runner fails on every dialog until the fixture's destructor clears it.
        throw std::runtime_error("no window");
    });
    try {
        TMessageDlgScope scope;
        scope.SetCaption("Lost");
        scope.SetButtonCaption(mbNo, "No, I will do it later");
        MessageDialogOptional("Question?", mtConfirm, YesNoEntry);
        throw std::runtime_error("the caller fails too");
    } catch (const std::runtime_error&) {
    }
    // After the scope unwinds through the throw, the caption, the optional index and the button
    // caption are back to their defaults.
    EXPECT_EQ(MessageDlgInfo().Caption, "");
    EXPECT_EQ(MessageDlgInfo().OptionalIndex, NotOptional);
    EXPECT_EQ(ButtonCaption(mbNo), "&No");
}

TEST_F(MessageDialogRunner, PausesCheckingAsYouTypeAndPlaysTheTypesSound)
{
    TSpellCheckOptions& spellCheck = GetOptions().SpellCheck;
    // Check as you type is switched on so the test can see it turned off while the dialog is up
    // and restored afterwards.
    spellCheck.Flags2 |= TSpellCheckOptions::scCheckAsYouType;
    const uint16_t flags = spellCheck.Flags2;
    bool pausedMeanwhile = false;
    bool checkingMeanwhile = true;
    OnShow = [&] {
        pausedMeanwhile = SpellcheckManager().Paused();
        checkingMeanwhile = (spellCheck.Flags2 & TSpellCheckOptions::scCheckAsYouType) != 0;
    };
    ShowError("Failed.");
    EXPECT_TRUE(pausedMeanwhile);
    EXPECT_FALSE(checkingMeanwhile);
    // The flags word is exactly as before, and the spell checker is no longer paused.
    EXPECT_EQ(spellCheck.Flags2, flags);
    EXPECT_FALSE(SpellcheckManager().Paused());

    ShowWarning("Careful.");
    MessageDialog("Confirm?", mtConfirm, YesNo);
    MessageDialog("Statistics.", mtCustom, OkOnly);
    // The earlier ShowError gave 1001. The warning gives 1000, the confirmation 1003, and a custom
    // dialog plays nothing.
    EXPECT_EQ(g_sounds, (std::vector<int32_t> { 1001, 1000, 1003 })) << "no sound for Custom";
}

TEST_F(MessageDialogRunner, TellsTheMainWindowAndTheEditingStepOfTheDialog)
{
    FakeMainForm mainForm;
    // A main form and an active document are installed so the test can see what a message does to
    // each.
    SetMainForm(&mainForm);
    TDoc doc;
    SetActiveDoc(&doc);
    ShowInformation("Between operations.");
    EXPECT_FALSE(doc.Flag(dfRecreateCaret));
    doc.SetFlag(dfOperationRunning, true);
    ShowInformation("In the middle of an operation.");
    EXPECT_TRUE(doc.Flag(dfRecreateCaret)) << "the caret is made again after the step";
    // Each of the two messages asks the main window for one update.
    EXPECT_EQ(mainForm.Updates, 2);
    SetActiveDoc(nullptr);
    SetMainForm(nullptr);
}

// Logs each hook call in order. The sound goes through PlayMessageSound once the fixture's player
// is removed.
class RecordingMessageHooks : public TMessageHooks
{
public:
    void BeforeMessage() override { Events.push_back("before"); }
    void PlayMessageSound(int32_t eventId) override
    {
        Events.push_back("sound " + std::to_string(eventId));
    }
    void AfterMessage() override { Events.push_back("after"); }
    void MessageDone() override { Events.push_back("done"); }
    std::vector<std::string> Events;
};

TEST_F(MessageDialogRunner, HooksSurroundEachMessageAlsoWhenTheWindowFails)
{
    RecordingMessageHooks hooks;
    SetMessageHooks(&hooks);
    // InstallProgramHooks puts the program's own hooks back when the test ends.
    const TScopeGuard restore([] { InstallProgramHooks(); });
    SetMessageSoundPlayer(nullptr); // the hooks play the sound
    using Events = std::vector<std::string>;

    OnShow = [&] { hooks.Events.push_back("shown"); };
    ShowWarning("Careful.");
    EXPECT_EQ(hooks.Events, (Events { "before", "sound 1000", "shown", "after", "done" }));

    hooks.Events.clear();
    OnShow = [&] {
        hooks.Events.push_back("shown");
        throw std::runtime_error("no window");
    };
    EXPECT_EQ(ShowError("Failed."), mrCancel);
    // A throwing window still gets "after" and "done", and the error answers Cancel.
    EXPECT_EQ(hooks.Events, (Events { "before", "sound 1001", "shown", "after", "done" }));

    hooks.Events.clear();
    // A remembered No, with 0x80 marking the byte as an answer.
    Answers()[YesNoEntry] = 0x80 | mbNo; // answered without a dialog: no sound
    OnShow = nullptr;
    EXPECT_EQ(MessageDialogOptional("In use.", mtConfirm, YesNoEntry), mrNo);
    // A remembered answer still gets "before", "after" and "done", but no sound or window.
    EXPECT_EQ(hooks.Events, (Events { "before", "after", "done" }));

    hooks.Events.clear();
    SetMessagesSuppressed(true);
    ShowError("Quiet.");
    // Suppressed messages skip the hooks entirely.
    EXPECT_TRUE(hooks.Events.empty());
    SetMessagesSuppressed(false);

    // Without hooks a message does only its own work.
    SetMessageHooks(nullptr);
    EXPECT_EQ(MessageDialog("Replace?", mtConfirm, YesNo), mrNo);
    // Three dialogs were shown: the warning, the failing error, and this one.
    EXPECT_EQ(Requests.size(), 3u);
}

TEST_F(MessageDialogRunner, ATestsPresenterTakesPrecedenceOverTheDialog)
{
    SetMessagePresenter(Present);
    // The presenter answers, and the runner is never reached.
    EXPECT_EQ(MessageDialog("Replace?", mtConfirm, YesNo), mrYesToAll);
    SetMessagePresenter(nullptr);
    EXPECT_TRUE(Requests.empty());
}

TEST_F(MessageDialogRunner, QueuedMessagesShowOneAtATimeInOrder)
{
    // Messages are queued in order. The second is optional entry 6, so its buttons come from the
    // table rather than the OkOnly given.
    QueueMessage("First.", mtInformation, OkOnly, NotOptional);
    QueueMessage("Second.", mtConfirm, OkOnly, YesNoCancelEntry);
    EXPECT_EQ(QueuedMessageCount(), 2u);
    // A message queued while one is shown waits for the next idle pass.
    bool nestedShown = true;
    // While the first message is shown, a third is queued and showing the next is tried, which is
    // refused while a message is up.
    OnShow = [&] {
        OnShow = nullptr;
        QueueMessage("Third.", mtWarning, OkOnly, NotOptional);
        nestedShown = ShowNextQueuedMessage();
    };
    EXPECT_TRUE(ShowNextQueuedMessage());
    EXPECT_FALSE(nestedShown);
    // Two remain: the second and the newly queued third.
    EXPECT_EQ(QueuedMessageCount(), 2u);
    EXPECT_TRUE(ShowNextQueuedMessage());
    EXPECT_TRUE(ShowNextQueuedMessage());
    // An empty queue returns false.
    EXPECT_FALSE(ShowNextQueuedMessage());
    ASSERT_EQ(Requests.size(), 3u);
    EXPECT_EQ(Requests[0].Info.Text, "First.");
    EXPECT_EQ(Requests[1].Info.Text, "Second.");
    EXPECT_EQ(Requests[1].Info.Buttons, YesNoCancel) << "an optional message takes its own";
    EXPECT_EQ(Requests[1].Info.OptionalIndex, YesNoCancelEntry);
    EXPECT_EQ(Requests[2].Info.Text, "Third.");
}

TEST(MessageDialogRules, DefaultAndCancelButtons)
{
    const struct
    {
        TMsgDlgButtons Buttons;
        uint8_t Requested;
        TMsgDlgBtn Default;
        TMsgDlgBtn Cancel;
    } cases[] = {
        { OkOnly, NoDlgButton, mbOK, mbOK },
        { YesNo, NoDlgButton, mbYes, mbNo },
        { YesNo, mbNo, mbNo, mbNo },
        { YesNo, mbCancel, mbYes, mbNo }, // a default that is not offered
        { YesNoCancel, NoDlgButton, mbYes, mbCancel },
        { ButtonSet({ mbRetry, mbCancel }), NoDlgButton, mbRetry, mbCancel },
        { ButtonSet({ mbNo, mbIgnore }), NoDlgButton, mbCancel, mbNo },
    };
    // A requested default is used only if it is offered. With No and Ignore, mbCancel comes back
    // as the default though Cancel is not offered, and No serves as the cancel button.
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultButtonOf(c.Buttons, c.Requested), c.Default) << c.Buttons;
        EXPECT_EQ(CancelButtonOf(c.Buttons), c.Cancel) << c.Buttons;
    }
}

TEST(MessageDialogRules, RowOrderAndTheExplanationsButtonNames)
{
    const TMsgDlgButtons sounds = ButtonSet({ mbYes, mbNo, mbYesToAll });
    EXPECT_EQ(ButtonRow(sounds, NoDlgButton),
              (std::vector<TMsgDlgBtn> { mbYes, mbNo, mbYesToAll }));
    // A last button moves to the end of the row, and one not in the set changes nothing.
    EXPECT_EQ(ButtonRow(sounds, mbNo), (std::vector<TMsgDlgBtn> { mbYes, mbYesToAll, mbNo }));
    EXPECT_EQ(ButtonRow(YesNo, mbCancel), (std::vector<TMsgDlgBtn> { mbYes, mbNo }));

    const struct
    {
        TMsgDlgButtons Buttons;
        uint8_t Last;
        const char* Names;
    } cases[] = {
        { YesNo, NoDlgButton, "(^bYes^d or ^bNo^d)" },
        { YesNoCancel, NoDlgButton, "(^bYes^d or ^bNo^d)" },
        { sounds, mbNo, "(^bYes^d, ^bYes to All^d, or ^bNo^d)" },
        { ButtonSet({ mbYes, mbNo, mbAbort, mbRetry, mbIgnore, mbAll }), NoDlgButton,
          "(^bYes^d, ^bNo^d, ^bAbort^d, ^bRetry^d, ^bIgnore^d, or ^bAll^d)" },
    };
    for (const auto& c : cases) {
        // The explanation names the buttons that can be remembered, leaving Cancel out and putting
        // the last button last. It names them twice: once in parentheses after "button above", and
        // once without them in the closing sentence.
        const std::string text = OptionalExplanation(c.Buttons, c.Last);
        EXPECT_NE(text.find(std::string("button above ") + c.Names), std::string::npos) << text;
        // Strips the parentheses, so from "(x)" it keeps x.
        const std::string names = std::string(c.Names).substr(1, std::strlen(c.Names) - 2);
        EXPECT_NE(text.find("before pressing " + names + " in this dialog."), std::string::npos);
    }
    // A notice with only OK offers not to show it again, and a question offers not to ask again.
    EXPECT_EQ(OptionalCheckBoxCaption(OkOnly), "Do not &show this message again");
    EXPECT_EQ(OptionalCheckBoxCaption(YesNo), "Do not a&sk again");
}

} // namespace
