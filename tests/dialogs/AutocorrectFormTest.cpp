/*
 * Tests the autocorrect confirmation window that a language pass opens through the language dialog
 * services. Each question goes through AskAutocorrectConfirmation. Ask queues a driver that acts
 * on the shown TAutocorrectForm, so the call's modal wait can end with an answer. The fixture
 * resets TAutocorrectManager and installs the real language dialogs for each test, then frees the
 * form and clears them again. The tests cover the answer each button or key gives and what the
 * window shows. They also cover exceptions it adds, how the change blinks, and how a pass between
 * Begin and EndAutocorrectConfirmation shuts off other windows, commands and hot keys.
 */
#include "dialogs/AutocorrectForm.h"

#include "commands/CommandExecutors.h"
#include "commands/CommandManager.h"
#include "commands/HotKeys.h"
#include "dialogs/LanguageDialogs.h"
#include "foundation/CommandNumbers.h"
#include "foundation/HotKeyText.h"
#include "language/AutocorrectManager.h"
#include "language/LanguageDialogServices.h"
#include "support/RecordedMessages.h"
#include "support/SmallDialogDriving.h"

#include <functional>
#include <string>
#include <vector>

#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using TServices = TLanguageDialogServices;

// Language identifier passed with every question; the title check below expects the window to name
// it French (France).
constexpr int32_t FrenchFrance = 1036;
// The question uses \r as its line break; the label is expected to show each one as \n.
const std::u16string Message = u"Replace\r\"teh\" with\r\"the\"";

// Records the commands that run instead of running them.
class RecordingExecutor : public TCommandExecutor
{
public:
    // Claiming every id means any command routed to this executor's range ends up in Ran.
    bool Handles(int32_t) const override { return true; }
    void Execute(TCommandManager&, int32_t commandId) override { Ran.push_back(commandId); }

    // Command ids in the order they were executed, so a test can count how many got through.
    std::vector<int32_t> Ran;
};

class AutocorrectFormTest : public SmallDialogCommandTest
{
protected:
    AutocorrectFormTest()
    {
        // Dropping the manager first gives every test fresh language options and a cleared Asked
        // flag.
        TAutocorrectManager::Destroy();
        SetLanguageDialogServices(&LanguageDialogs());
    }
    ~AutocorrectFormTest() override
    {
        // The form is freed while the dialog services are still installed, and only then are the
        // services and the manager torn down.
        FreeAutocorrectForm();
        SetLanguageDialogServices(nullptr);
        TAutocorrectManager::Destroy();
    }

    // Asks about one change while drive acts on the shown window; the answer.
    static uint8_t Ask(const std::u16string& word,
                       const std::function<void(TAutocorrectForm&)>& drive,
                       bool progressOnly = false)
    {
        // The zero-delay timer fires only once the question's modal wait processes events, so
        // drive sees the form already shown. An ASSERT failing here leaves only this lambda, and
        // the question then stays unanswered.
        QTimer::singleShot(0, [&] {
            TAutocorrectForm* form = AutocorrectFormInstance();
            ASSERT_NE(form, nullptr);
            ASSERT_TRUE(form->isVisible());
            drive(*form);
        });
        // Blocks until drive answers, except when progressOnly is set, in which case the call
        // returns at once.
        return GetLanguageDialogServices().AskAutocorrectConfirmation(Message, word, FrenchFrance,
                                                                      progressOnly);
    }
};

} // namespace

TEST_F(AutocorrectFormTest, EachButtonGivesItsAnswerAndClosingCancels)
{
    // Each case pairs an action on the form with the answer it must produce; Enter maps to Accept,
    // while Esc and the close box map to Cancel.
    const struct
    {
        const char* Name;
        std::function<void(TAutocorrectForm&)> Act;
        uint8_t Answer;
    } cases[] = {
        { "Accept", [](TAutocorrectForm& f) { f.Button(TServices::caAccept)->click(); },
          TServices::caAccept },
        { "Accept All", [](TAutocorrectForm& f) { f.Button(TServices::caAcceptAll)->click(); },
          TServices::caAcceptAll },
        { "AutoCorrect All",
          [](TAutocorrectForm& f) { f.Button(TServices::caAutocorrectAll)->click(); },
          TServices::caAutocorrectAll },
        { "Reject", [](TAutocorrectForm& f) { f.Button(TServices::caReject)->click(); },
          TServices::caReject },
        { "Reject All", [](TAutocorrectForm& f) { f.Button(TServices::caRejectAll)->click(); },
          TServices::caRejectAll },
        { "Cancel", [](TAutocorrectForm& f) { f.Button(TServices::caCancel)->click(); },
          TServices::caCancel },
        { "Enter", [](TAutocorrectForm& f) { QTest::keyClick(&f, Qt::Key_Return); },
          TServices::caAccept },
        { "Esc", [](TAutocorrectForm& f) { QTest::keyClick(&f, Qt::Key_Escape); },
          TServices::caCancel },
        { "the close box", [](TAutocorrectForm& f) { f.close(); }, TServices::caCancel },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing the flag before each question lets the check below prove that this question set
        // it.
        TAutocorrectManager::SetAsked(false);
        EXPECT_EQ(Ask(u"teh", c.Act), c.Answer);
        EXPECT_TRUE(TAutocorrectManager::Asked());
    }
}

TEST_F(AutocorrectFormTest, TheWindowShowsTheQuestionAndOffersOnlyWhatFits)
{
    // Reject is clicked last so the question returns and the next Ask can run.
    Ask(u"teh", [](TAutocorrectForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("AutoCorrect: French (France)"));
        EXPECT_EQ(form.Correct2Lbl()->text(), QStringLiteral("Replace\n\"teh\" with\n\"the\""));
        EXPECT_TRUE(form.AddExceptionBtn()->isVisible());
        EXPECT_EQ(form.AddExceptionBtn()->toolTip(),
                  QStringLiteral("Add \"teh\" to the exceptions"));
        EXPECT_TRUE(form.OptionsBtn()->isVisible());
        EXPECT_TRUE(form.IsBlinking());
        // The exception button is expected to be square, as wide as it is high.
        EXPECT_EQ(form.AddExceptionBtn()->width(), form.AddExceptionBtn()->height());
        ExpectTextsWhole(form);
        Shoot(form, "autocorrect-confirmation");
        form.Button(TServices::caReject)->click();
    });
    // An empty word has no exception to add.
    Ask(u"", [](TAutocorrectForm& form) {
        EXPECT_FALSE(form.AddExceptionBtn()->isVisible());
        EXPECT_TRUE(form.OptionsBtn()->isVisible());
        form.Button(TServices::caAccept)->click();
    });

    // Showing the progress only: nothing to answer but Cancel, nothing blinks, and the
    // call does not wait.
    TAutocorrectForm& form = *AutocorrectFormInstance();
    // With progressOnly set and no message or word, the call returns caNone without waiting and
    // leaves the form shown.
    EXPECT_EQ(GetLanguageDialogServices().AskAutocorrectConfirmation({}, {}, FrenchFrance, true),
              TServices::caNone);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.IsBlinking());
    // Every answer from caAccept up to, but not including, caCancel must be disabled while only
    // progress shows.
    for (uint8_t answer = TServices::caAccept; answer < TServices::caCancel; ++answer)
        EXPECT_FALSE(form.Button(answer)->isEnabled()) << int { answer };
    EXPECT_TRUE(form.Button(TServices::caCancel)->isEnabled());
    EXPECT_FALSE(form.AddExceptionBtn()->isVisible());
    EXPECT_FALSE(form.OptionsBtn()->isVisible());
    Shoot(form, "autocorrect-progress");
    // A Cancel pressed while the pass worked counts at the next look.
    QMetaObject::invokeMethod(form.Button(TServices::caCancel), "click", Qt::QueuedConnection);
    EXPECT_EQ(GetLanguageDialogServices().AskAutocorrectConfirmation({}, {}, FrenchFrance, true),
              TServices::caCancel);
}

TEST_F(AutocorrectFormTest, AddingTheWordToTheExceptionsRejectsTheChange)
{
    // The French options are created on first use, so the exception list starts without the word.
    TAutocorrectLangOptions& french = TAutocorrectManager::GetLangOptions(FrenchFrance);
    // The exception is stored as bytes in the language's code page, not as UTF-16, so the lookup
    // uses the narrow form of the word.
    ASSERT_LT(french.OtherEx.IndexOf("\xE9t\xE9"), 0);
    EXPECT_EQ(
        Ask(u"\u00E9t\u00E9", [](TAutocorrectForm& form) { form.AddExceptionBtn()->click(); }),
        TServices::caReject);
    EXPECT_GE(french.OtherEx.IndexOf("\xE9t\xE9"), 0) << "in the language's code page";
    // Asking with the same word again must leave the count unchanged, so a duplicate exception is
    // not stored.
    const int32_t count = french.OtherEx.Count();
    Ask(u"\u00E9t\u00E9", [](TAutocorrectForm& form) { form.AddExceptionBtn()->click(); });
    EXPECT_EQ(french.OtherEx.Count(), count) << "once";
    // A word the code page cannot hold is no exception: it would stand there as "?".
    EXPECT_EQ(Ask(u"\u0142ad", [](TAutocorrectForm& form) { form.AddExceptionBtn()->click(); }),
              TServices::caReject);
    EXPECT_EQ(french.OtherEx.Count(), count);
}

TEST_F(AutocorrectFormTest, TheChangeBlinksAndTheAnswerFindsItApplied)
{
    // History is dropped after the paragraph is set, so the replacement below is the only undoable
    // step.
    Paragraphs({ "teh end" });
    doc.FreeHistory();
    Replace(At(0, 0), At(0, 3), "the");
    const std::string changed = Text();
    ASSERT_NE(changed.find("the end"), std::string::npos);
    std::string hidden;
    EXPECT_EQ(Ask(u"teh",
                  [&](TAutocorrectForm& form) {
                      // The text before the change shows for a moment.
                      EXPECT_TRUE(QTest::qWaitFor([&] { return form.Undone(); }, 30000));
                      hidden = Text();
                      form.Button(TServices::caAccept)->click();
                  }),
              TServices::caAccept);
    EXPECT_NE(hidden.find("teh end"), std::string::npos) << hidden;
    // After Accept the blink is stopped with the replacement in place, and it can still be undone.
    EXPECT_EQ(Text(), changed) << "the question leaves the change applied";
    EXPECT_FALSE(AutocorrectFormInstance()->IsBlinking());
    EXPECT_TRUE(doc.CanUndo());
}

TEST_F(AutocorrectFormTest, WhileAPassRunsNoCommandOrHotKeyActs)
{
    RecordingExecutor recorder;
    // Edit commands go to the recorder, so a command that is let through is recorded rather than
    // run.
    manager.SetExecutor(TCommandRange::Edit, &recorder);
    SetCommandManager(&manager);
    THotKeyManager keys;
    // Ctrl+Shift+Y is bound to Select All; pressing it before the pass shows that the binding
    // works.
    const uint32_t selectAllKey = MakeHotKey(hkCtrl | hkShift, 'Y');
    keys.AddCommandKey(cmSelectAll, selectAllKey);
    const auto pressKey = [&] { keys.KeyDown(hkCtrl | hkShift, 'Y'); };
    TRecordedMessages::Clear();

    // Windows: one to be disabled for the pass, one disabled for a reason of its own.
    QWidget open;
    open.show();
    QWidget closedBefore;
    closedBefore.setEnabled(false);
    closedBefore.show();
    TAutocorrectLangOptions& french = TAutocorrectManager::GetLangOptions(FrenchFrance);
    // A remembered answer is set up to check that EndAutocorrectConfirmation clears the pass's
    // answers.
    french.SessionAnswers.Add("teh", 2);

    ASSERT_TRUE(manager.IsCommandEnabled(cmSelectAll));
    pressKey();
    ASSERT_EQ(recorder.Ran, std::vector<int32_t> { cmSelectAll });

    // Starting the pass disables open windows and commands and clears Asked; Select All and the
    // options command are then refused.
    GetLanguageDialogServices().BeginAutocorrectConfirmation();
    EXPECT_TRUE(TAutocorrectManager::ConfirmationRunning());
    EXPECT_FALSE(TAutocorrectManager::Asked());
    EXPECT_FALSE(open.isEnabled());
    EXPECT_FALSE(manager.IsCommandEnabled(cmSelectAll));
    EXPECT_FALSE(manager.IsCommandEnabled(cmAutocorrectOptions));
    // Both paths are tried during the pass: a direct ExecuteCommand and the hot key. Neither may
    // reach the recorder.
    manager.ExecuteCommand(cmSelectAll);
    pressKey();
    EXPECT_EQ(recorder.Ran.size(), 1U) << "neither the command nor its key ran";
    EXPECT_TRUE(TRecordedMessages::Texts().empty()) << "a refused key stays silent";
    // The window of the pass still answers.
    EXPECT_EQ(
        Ask(u"teh", [](TAutocorrectForm& form) { form.Button(TServices::caReject)->click(); }),
        TServices::caReject);
    // The confirmation form itself stays enabled so the pass can still ask questions.
    EXPECT_TRUE(AutocorrectFormInstance()->isEnabled());

    // Ending the pass enables again only the windows it disabled, hides the form and lets the hot
    // key run its command once more.
    GetLanguageDialogServices().EndAutocorrectConfirmation();
    EXPECT_FALSE(TAutocorrectManager::ConfirmationRunning());
    EXPECT_TRUE(french.SessionAnswers.IsEmpty()) << "the pass's answers are forgotten";
    EXPECT_TRUE(open.isEnabled());
    EXPECT_FALSE(closedBefore.isEnabled());
    EXPECT_FALSE(AutocorrectFormInstance()->isVisible());
    pressKey();
    EXPECT_EQ(recorder.Ran, (std::vector<int32_t> { cmSelectAll, cmSelectAll }));
    SetCommandManager(nullptr);
}

TEST_F(AutocorrectFormTest, WithoutTheWindowAPassAsksNothing)
{
    // With no dialog services installed, the lookup falls back to services that have no window.
    SetLanguageDialogServices(nullptr);
    TServices& services = GetLanguageDialogServices();
    services.BeginAutocorrectConfirmation();
    EXPECT_TRUE(TAutocorrectManager::ConfirmationRunning());
    // Without a window every question is answered AutoCorrect All, yet Asked is still set and no
    // form is created.
    EXPECT_EQ(services.AskAutocorrectConfirmation(Message, u"teh", FrenchFrance, false),
              TServices::caAutocorrectAll);
    EXPECT_TRUE(TAutocorrectManager::Asked());
    EXPECT_EQ(AutocorrectFormInstance(), nullptr);
    services.EndAutocorrectConfirmation();
    EXPECT_FALSE(TAutocorrectManager::ConfirmationRunning());
}
