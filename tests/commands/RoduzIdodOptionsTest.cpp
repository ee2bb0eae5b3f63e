/*
 * Tests the option-page logic for the RoduzIdod controls: which controls are enabled for each
 * state of the switch and the collect box, and how each setter writes the global options. The
 * fixture installs Answer as the message presenter, so a question is counted and answered from
 * g_answer without showing a dialog. The destructor restores the option set copied at
 * construction, so each test starts from the same options.
 */
#include "commands/RoduzIdodOptions.h"

#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"

#include <gtest/gtest.h>

namespace {

// Reply given to every question. The fixture does not reset it, so a test that may be asked
// something sets it first.
int32_t g_answer = mrNo;
int g_questions = 0;

// Presenter used in place of a real dialog. It counts the question and returns the canned reply,
// ignoring the type, text and buttons.
int32_t Answer(TMsgDlgType /*type*/, const std::string& /*text*/, TMsgDlgButtons /*buttons*/)
{
    ++g_questions;
    return g_answer;
}

class RoduzIdodOptionsTest : public testing::Test
{
protected:
    RoduzIdodOptionsTest()
    {
        g_questions = 0;
        SetMessagePresenter(Answer);
    }
    ~RoduzIdodOptionsTest() override
    {
        SetMessagePresenter(nullptr);
        // Puts back the whole option set copied in the member initializer, undoing whatever the
        // setters changed.
        GetOptions() = saved;
    }

    static bool WordCompletionOn() { return GetOptions().Edit.Has(TEditOptions::efWordCompletion); }
    // Sets or clears only the check-as-you-type bit of Flags2 and leaves the other spellcheck
    // flags as they were.
    static void SetCheckAsYouType(bool on)
    {
        uint16_t& flags = GetOptions().SpellCheck.Flags2;
        flags = static_cast<uint16_t>(on ? flags | TSpellCheckOptions::scCheckAsYouType
                                         : flags & ~TSpellCheckOptions::scCheckAsYouType);
    }

    // Initialized before the constructor body runs, so it holds the options as they were before
    // the test touched them.
    TOptions saved { GetOptions() };
};

TEST_F(RoduzIdodOptionsTest, ControlsFollowTheSwitchAndTheCollectBox)
{
    const struct
    {
        bool Enabled;
        bool Collecting;
        bool Collect;
        bool Exclude;
        bool Length;
    } cases[] = {
        { false, false, false, false, false },
        { false, true, false, false, false },
        { true, false, true, false, true },
        { true, true, true, true, true },
    };
    // Per the table, every dependent control is off while the switch is off. With the switch on,
    // Collect and SuggestionLength are on, and ExcludeEncrypted follows the collect box.
    for (const auto& c : cases) {
        const TRoduzIdodControlStates states = RoduzIdodControlStates(c.Enabled, c.Collecting);
        EXPECT_EQ(states.Collect, c.Collect);
        EXPECT_EQ(states.ExcludeEncrypted, c.Exclude);
        EXPECT_EQ(states.SuggestionLength, c.Length);
    }
}

TEST_F(RoduzIdodOptionsTest, SwitchingOnWithoutCheckingAsYouTypeAsksFirst)
{
    SetCheckAsYouType(false);
    SetRoduzIdodEnabled(false);

    g_answer = mrNo;
    // A No answer leaves the switch off, makes the call return false, and counts one question.
    EXPECT_FALSE(SetRoduzIdodEnabled(true));
    EXPECT_FALSE(WordCompletionOn());
    EXPECT_EQ(g_questions, 1);

    g_answer = mrYes;
    const int32_t generation = SpellcheckManager().Generation;
    EXPECT_TRUE(SetRoduzIdodEnabled(true));
    EXPECT_TRUE(WordCompletionOn());
    EXPECT_NE(GetOptions().SpellCheck.Flags2 & TSpellCheckOptions::scCheckAsYouType, 0);
    // Accepting also turns on checking as you type, and the spellcheck manager's generation must
    // change.
    EXPECT_NE(SpellcheckManager().Generation, generation);
    EXPECT_EQ(g_questions, 2);

    // Checked as the user types: no question.
    EXPECT_FALSE(SetRoduzIdodEnabled(false));
    // Checking as you type is now on, so switching on again asks nothing and the count stays at 2.
    EXPECT_TRUE(SetRoduzIdodEnabled(true));
    EXPECT_EQ(g_questions, 2);
}

TEST_F(RoduzIdodOptionsTest, OtherControlsSetTheirOptionsAtOnce)
{
    SetRoduzIdodExcludeEncrypted(true);
    EXPECT_TRUE(GetOptions().Edit.Has(TEditOptions::efNoCompletionFromEncrypted));
    SetRoduzIdodExcludeEncrypted(false);
    EXPECT_FALSE(GetOptions().Edit.Has(TEditOptions::efNoCompletionFromEncrypted));

    SetRoduzIdodCollecting(false);
    EXPECT_FALSE(SpellcheckManager().CollectsTypedWords);
    SetRoduzIdodCollecting(true);

    // Lengths are clamped into 1..20: 5 stays 5, 0 is stored as 1, and 25 is stored as 20.
    for (const auto& [given, stored] : { std::pair { 5, 5 }, { 0, 1 }, { 25, 20 } }) {
        SetRoduzIdodSuggestionLength(given);
        EXPECT_EQ(GetOptions().Edit.SuggestionAddedLength, stored);
    }
}

} // namespace
