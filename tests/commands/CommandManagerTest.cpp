/*
 * Exercises TCommandManager: how a command id is routed to the executor set for its range, and
 * when a command counts as enabled and which reason and sentence it then reports. It also covers
 * how click flags and the enable-test depth are restored, and how the engine reaches the installed
 * manager through the global command state. The fixture gives every range but 0 one
 * RecordingExecutor, and tests remove or swap executors per range to change the outcome. The
 * active document, main form and installed manager are globals, reset by the fixture or by the
 * test that sets them.
 */
#include "commands/CommandExecutors.h"
#include "commands/CommandManager.h"
#include "commands/DisabledReasons.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandState.h"
#include "foundation/MenuResources.h"
#include "foundation/UserInput.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "support/ParagraphBuilder.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Runs every command of its range and remembers which ran.
class RecordingExecutor : public TCommandExecutor
{
public:
    // Every id but Unhandled counts as handled, so only 3999 is left without an executor willing
    // to run it.
    bool Handles(int32_t commandId) const override { return commandId != Unhandled; }
    void Execute(TCommandManager& manager, int32_t commandId) override
    {
        // The id and flags are recorded before the throw, so the failing run still leaves an entry
        // in Ran and SeenFlags.
        Ran.push_back(commandId);
        // Copies the manager's flags at the moment of the run, so a test can check what the
        // command saw after the flags have been restored.
        SeenFlags.push_back(manager.Flags);
        if (commandId == Throwing)
            throw std::runtime_error("command failed");
    }

    static constexpr int32_t Unhandled = 3999;
    static constexpr int32_t Throwing = 3998;
    std::vector<int32_t> Ran;
    std::vector<uint32_t> SeenFlags;
};

// Copying (3340) needs a selection.
void SelectWord(TDoc& doc)
{
    TParagraphBuilder(*doc.Par(0)).Text("word").End();
    // Selects characters 0 to 4 of paragraph 0, the whole word, without refreshing any interface.
    doc.SetSelection(0, 0, 0, 4, TDoc::ssNoInterfaceRefresh);
}

class CustomizingMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    // Reporting toolbar customizing is what puts the manager into the mode where commands are
    // refused.
    bool IsCustomizingToolbars() const override { return true; }
};

class CommandManagerTest : public testing::Test
{
protected:
    CommandManagerTest()
    {
        // Range 0 gets no executor; every other range is routed to the same recorder.
        for (int range = 1; range < CommandRangeCount; ++range)
            manager.SetExecutor(static_cast<TCommandRange>(range), &executor);
    }
    // Clears the global active document so a destroyed TDoc is not left active for the next test.
    ~CommandManagerTest() override { SetActiveDoc(nullptr); }

    RecordingExecutor executor;
    TCommandManager manager;
};

TEST_F(CommandManagerTest, RunsAnEnabledCommandThroughTheExecutorOfItsRange)
{
    TDoc doc;
    SelectWord(doc);
    SetActiveDoc(&doc);
    manager.ExecuteCommand(3340);
    manager.ExecuteCommand(RecordingExecutor::Unhandled);
    manager.ExecuteCommand(18000); // a free range: enabled, but nothing runs it
    // Only 3340 ran: 3999 is refused by Handles and 18000 has no executor to run it.
    EXPECT_EQ(executor.Ran, std::vector<int32_t> { 3340 });
}

TEST_F(CommandManagerTest, ACommandNoExecutorRunsIsDisabledWithoutAReason)
{
    TDoc doc; // the rule of the range lets it pass: only the executor is missing
    SetActiveDoc(&doc);
    EXPECT_FALSE(manager.IsCommandEnabled(RecordingExecutor::Unhandled));
    // An empty reason and sentence mean the missing executor is not presented to the user as a
    // cause.
    EXPECT_EQ(manager.GetDisabledReason(), "");
    EXPECT_EQ(manager.GetDisabledSentence(), "");
}

// A command listed as unbuilt says so, before any rule of its range could give a reason
// that would no longer hold once met.
TEST_F(CommandManagerTest, UnbuiltCommandsSayTheyAreNotAvailableYet)
{
    constexpr const char* NotYet = "This command is not available yet.";
    const struct
    {
        const char* Name;
        int32_t Command;
        bool WithExecutor;
        bool WithDocument;
        bool Enabled;
        const char* Sentence;
    } cases[] = {
        { "Overused Words, nothing runs it", 890, false, true, false, NotYet },
        { "Overused Words without a document", 890, false, false, false, NotYet },
        { "Overused Words once its window runs it", 890, true, true, true, "" },
        { "Check for Updates, nothing runs it", 101210, false, true, false, NotYet },
        { "Copy, an ordinary reason", 3340, true, false, false,
          "This command is currently unavailable because there is no active document." },
        { "neither listed nor run", RecordingExecutor::Unhandled, true, true, false, "" },
    };
    // Each case sets the document and the executor of the command's range, checks the answer, and
    // presses the command anyway. It then reinstalls the recorder so the next case starts from the
    // fixture's routing.
    for (const auto& c : cases) {
        TDoc doc;
        SetActiveDoc(c.WithDocument ? &doc : nullptr);
        const TCommandRange range = CommandRangeOf(c.Command);
        manager.SetExecutor(range, c.WithExecutor ? &executor : nullptr);
        EXPECT_EQ(manager.IsCommandEnabled(c.Command), c.Enabled) << c.Name;
        if (!c.Enabled) {
            EXPECT_EQ(manager.GetDisabledSentence(), c.Sentence) << c.Name;
        }
        // Pressed anyway (a hot key does that), it runs nothing.
        manager.ExecuteCommand(c.Command);
        // Ran is empty exactly when the command was disabled, so ExecuteCommand checks enabling
        // itself instead of trusting the caller.
        EXPECT_EQ(executor.Ran.empty(), !c.Enabled) << c.Name;
        executor.Ran.clear();
        manager.SetExecutor(range, &executor);
    }
    SetActiveDoc(nullptr);
    EXPECT_FALSE(manager.IsCommandEnabled(3640));
    // The argument takes the place of the opening "This command", and the reason that follows is
    // kept.
    EXPECT_EQ(manager.GetDisabledSentence("The \"Find\" command"),
              "The \"Find\" command is currently unavailable because there is no active "
              "document.");
}

TEST_F(CommandManagerTest, MenuOnlyNumbersAnswerByTheirOwnRule)
{
    // Separators and row breaks are never enabled, while the other menu-only and free-range
    // numbers below answer true under the fixture's routing.
    EXPECT_FALSE(manager.IsCommandEnabled(cmMenuSeparator));
    EXPECT_FALSE(manager.IsCommandEnabled(cmMenuRowBreak));
    EXPECT_TRUE(manager.IsCommandEnabled(50));
    EXPECT_TRUE(manager.IsCommandEnabled(151200));
    EXPECT_TRUE(manager.IsCommandEnabled(18000));
    EXPECT_TRUE(manager.IsCommandEnabled(89999));
    // The items that hold the shared Paste Options and Cell Alignment submenus run
    // nothing, so no executor needs to take them.
    struct : TCommandExecutor
    {
        bool Handles(int32_t) const override { return false; }
        void Execute(TCommandManager&, int32_t) override {}
    } none;
    manager.SetExecutor(TCommandRange::Edit, &none);
    manager.SetExecutor(TCommandRange::Objects, &none);
    // Both stay enabled even though the executor of their range refuses them, so their answer does
    // not depend on Handles.
    EXPECT_TRUE(manager.IsCommandEnabled(cmPasteOptions));
    EXPECT_TRUE(manager.IsCommandEnabled(cmCellAlignmentMenu));
}

TEST_F(CommandManagerTest, CustomizeModeDisablesEverythingAndKeepsTheLastReason)
{
    // Without a document Copy is refused, which stores drNoDocument at depth 0 for the check at
    // the end.
    EXPECT_FALSE(manager.IsCommandEnabled(3340));
    manager.SetDisabledReason(drNothingSelected); // no test runs: nothing is recorded
    CustomizingMainForm customizing;
    SetMainForm(&customizing);
    // The customizing main form disables even 50, which the plain fixture enables.
    EXPECT_FALSE(manager.IsCommandEnabled(50));
    SetMainForm(nullptr);
    // Slot 0 still holds the reason from the first check: neither the call made outside a test nor
    // the customize-mode refusal replaced it.
    EXPECT_EQ(manager.DisabledReasonAt(0), drNoDocument);
}

TEST_F(CommandManagerTest, ADisabledCommandStillNotesTheUserInput)
{
    NoteUserInput(0);
    manager.SetExecutor(TCommandRange::Help, nullptr);
    // With the Help executor removed, 100000 runs nothing, yet the input is still noted and the
    // program does not count as idle for 1000.
    manager.ExecuteCommand(100000);
    EXPECT_FALSE(InputIdleFor(1000));
}

TEST_F(CommandManagerTest, APopupClickSeesItsFlagForTheWholeRunEvenWhenItThrows)
{
    TDoc doc;
    SelectWord(doc);
    SetActiveDoc(&doc);
    // The second argument marks a click from a popup menu; the flag is set for that run only.
    manager.CommandClick(3340, true);
    manager.CommandClick(3340, false);
    EXPECT_THROW(manager.CommandClick(RecordingExecutor::Throwing, true), std::runtime_error);
    ASSERT_EQ(executor.SeenFlags.size(), 3u);
    EXPECT_TRUE(executor.SeenFlags[0] & TCommandManager::cfFromPopupMenu);
    EXPECT_FALSE(executor.SeenFlags[1] & TCommandManager::cfFromPopupMenu);
    // After the throw the popup flag is cleared and the enable-test depth is back at -1, so the
    // exception left none of the click's state behind.
    EXPECT_FALSE(manager.Flags & TCommandManager::cfFromPopupMenu);
    EXPECT_EQ(manager.EnableTestDepth(), -1);
}

// The engine reaches the installed manager through its command state; without one, a
// stand-in runs nothing, and a manager that goes while installed leaves no dangling
// pointer behind.
TEST_F(CommandManagerTest, TheEngineRunsCommandsOnlyThroughTheInstalledManager)
{
    TDoc doc;
    SelectWord(doc);
    SetActiveDoc(&doc);
    // Checks the fallback state: it is not the manager, runs no commands, calls 3340 disabled, and
    // lets the free ExecuteCommand run nothing.
    const auto expectStandIn = [this](const char* when) {
        SCOPED_TRACE(when);
        TCommandState& state = GetCommandState();
        EXPECT_NE(&state, static_cast<TCommandState*>(&manager));
        EXPECT_FALSE(state.RunsCommands());
        EXPECT_FALSE(state.IsCommandEnabled(3340));
        ExecuteCommand(3340);
        EXPECT_TRUE(executor.Ran.empty());
    };
    expectStandIn("before any manager is installed");

    SetCommandManager(&manager);
    TCommandState& state = GetCommandState();
    EXPECT_EQ(&state, static_cast<TCommandState*>(&manager));
    EXPECT_TRUE(state.RunsCommands());
    EXPECT_TRUE(state.IsCommandEnabled(3340));
    ExecuteCommand(3340);
    EXPECT_EQ(executor.Ran, std::vector<int32_t> { 3340 });
    // The state and the manager are one object, so a flag set through the base is seen in the
    // manager's Flags.
    state.Flags |= TCommandState::cfPlainCopy;
    EXPECT_TRUE(manager.Flags & TCommandManager::cfPlainCopy);
    executor.Ran.clear();

    SetCommandManager(nullptr);
    expectStandIn("after the manager is removed");

    {
        TCommandManager shortLived;
        SetCommandManager(&shortLived);
    }
    EXPECT_EQ(GetCommandManager(), nullptr);
    expectStandIn("after an installed manager is gone");
}

TEST(CommandTargetTest, PushedDocumentsOverrideTheActiveOneInStrictPairs)
{
    TDoc active;
    TDoc first;
    TDoc second;
    SetActiveDoc(&active);
    EXPECT_EQ(GetCommandTargetDocument(), &active);
    {
        const TCommandTargetScope outer(&first);
        EXPECT_EQ(GetCommandTargetDocument(), &first);
        {
            const TCommandTargetScope inner(&second);
            EXPECT_EQ(GetCommandTargetDocument(), &second);
            // A null scope falls back to the active document, not to the document of the enclosing
            // scope.
            const TCommandTargetScope none(nullptr);
            EXPECT_EQ(GetCommandTargetDocument(), &active);
        }
        EXPECT_EQ(GetCommandTargetDocument(), &first);
    }
    // Every scope has been popped, so this extra pop has nothing to remove and the active document
    // still answers.
    PopCommandTargetDocument(); // unpaired: ignored
    EXPECT_EQ(GetCommandTargetDocument(), &active);
    SetActiveDoc(nullptr);
}

TEST(DisabledReasonTest, PlaceholdersAreFilledAndTheNeutralCodeHasNoText)
{
    // Reason texts are clauses without a capital or full stop, placed after "because" in the
    // disabled sentence.
    EXPECT_EQ(DisabledReasonText(drNoDocument), "there is no active document");
    EXPECT_EQ(DisabledReasonText(drSpotlightOff), "the Spotlight mode is off");
    EXPECT_EQ(DisabledReasonText(drNoReason), "");
    // An unknown code such as 200 gives empty text, as drNoReason does.
    EXPECT_EQ(DisabledReasonText(200), "");
}

} // namespace
