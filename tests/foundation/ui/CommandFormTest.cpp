/*
 * Checks that a command form turns the clipboard keys into edit commands for the installed command
 * manager, leaves a key alone when a focused control takes it, and passes keys on when no manager
 * is set. SetUp installs a recording manager and TearDown removes it, so each test sees only the
 * commands its own keys produced. The last test swaps in a message presenter to see which keys
 * went on to the hot-key manager.
 */
#include "controls/CommandForm.h"

#include "commands/CommandManager.h"
#include "foundation/MessageDialog.h"

#include <string>
#include <vector>

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Stores each command id it is asked to run, in call order, instead of running it.
class RecordingCommandManager : public TCommandManager
{
public:
    void ExecuteCommand(int32_t commandId) override { Commands.push_back(commandId); }

    std::vector<int32_t> Commands;
};

class CommandFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The manager is a member of this object, so TearDown must reset the pointer to null
        // before the object is destroyed; later tests then never reach a dead manager.
        SetCommandManager(&Commands);
        Form.show();
    }
    void TearDown() override { SetCommandManager(nullptr); }

    RecordingCommandManager Commands;
    TCommandForm Form;
};

TEST_F(CommandFormTest, ClipboardKeysRunTheEditCommands)
{
    QTest::keyClick(&Form, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&Form, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&Form, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&Form, Qt::Key_Delete);
    QTest::keyClick(&Form, Qt::Key_A, Qt::ControlModifier); // not a clipboard key
    EXPECT_EQ(Commands.Commands,
              (std::vector<int32_t> { cmEditCut, cmEditCopy, cmEditPaste, cmEditClear }));
}

TEST_F(CommandFormTest, AControlThatTakesTheKeyKeepsIt)
{
    // The form owns the edit through its parent. Selecting all gives Ctrl+C text to copy, so the
    // edit takes the key itself.
    auto* edit = new QLineEdit(QStringLiteral("text"), &Form);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_F5); // not taken by the edit, nor a clipboard key
    EXPECT_TRUE(Commands.Commands.empty());
}

TEST_F(CommandFormTest, WithoutACommandManagerTheKeysGoOnAsUsual)
{
    // Replaces the manager that SetUp installed; TearDown sets null again, which is harmless.
    SetCommandManager(nullptr);
    QTest::keyClick(&Form, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Commands.Commands.empty());
}

// Texts given to the message presenter. The test that uses it clears it first.
std::vector<std::string> g_shown;

// Presenter stub that keeps only the text and ignores the type and buttons.
int32_t RecordMessage(TMsgDlgType /*type*/, const std::string& text, TMsgDlgButtons /*buttons*/)
{
    g_shown.push_back(text);
    return 0;
}

// Without a document the hot-key manager answers a bound key by saying why its command
// cannot run: what the tests see of a key that reached it.
TEST_F(CommandFormTest, KeysAControlLeavesGoToTheHotKeysUnlessMetaIsHeld)
{
    g_shown.clear();
    SetMessagePresenter(RecordMessage);
    auto* control = new QWidget(&Form);
    control->setFocusPolicy(Qt::StrongFocus);
    // The plain widget does not take Ctrl+A, and Ctrl+A is not a clipboard key, so the key is
    // expected to reach the hot-key manager exactly once.
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_NE(g_shown[0].find("Select all"), std::string::npos);
    // Adding Meta must keep the same key from reaching the hot keys, so no second message appears.
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier | Qt::MetaModifier);
    EXPECT_EQ(g_shown.size(), 1u);
    // Resets the hook so that no later test writes into g_shown.
    SetMessagePresenter(nullptr);
}

} // namespace
