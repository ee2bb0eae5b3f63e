/*
 * Drives the password dialogs for opening and saving encrypted documents through real clicks and
 * keystrokes, with every message routed to Record so none blocks and each can be compared. Forms
 * shown with open() return at once, so a test types and presses while the form is up. Saving
 * questions asked through AskPasswordForSaving run a modal loop instead, and AnswerSavingDialog's
 * queued callback answers them. Remembered and suggested passwords are kept in protected form and
 * read back through Plain. The ReusePasswords option carries the checkbox state from one dialog to
 * the next.
 */
#include "controls/DlgButtons.h"
#include "dialogs/OpeningPasswordDialog.h"
#include "dialogs/SavingPasswordDialog.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "io/Encryption.h"
#include "io/SavingPassword.h"
#include "model/Doc.h"

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Texts shown by the message presenter since the last clear, in order; tests compare the whole
// vector, so one extra message fails the check.
std::vector<std::string> Messages;

// Installed as the message presenter: it logs the text and answers OK, so no real message box
// waits for a click.
int32_t Record(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    Messages.push_back(text);
    return mrOk;
}

// Turns a stored, protected password back into the typed text so tests can compare it with what
// they entered.
std::string Plain(const std::string& protectedPassword)
{
    return GetEncryptionManager().DecryptString(protectedPassword);
}

// Every test starts without remembered passwords and with "ReuseEncPass" off, and leaves
// the program that way.
class PasswordDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Messages.clear();
        SetMessagePresenter(Record);
        GetOptions().LoadSave.ReusePasswords = 0;
        SetRememberedPassword({});
        SetSuggestedSavingPassword({});
    }
    void TearDown() override
    {
        SetMessagePresenter(nullptr);
        SetSavingPasswordSource(nullptr);
        GetOptions().LoadSave.ReusePasswords = 0;
        SetRememberedPassword({});
        SetSuggestedSavingPassword({});
    }
};

void Press(TStdDlgForm& form, uint8_t kind)
{
    QTest::mouseClick(form.DlgButtons().RowButtons()[kind], Qt::LeftButton);
}

// --- Opening -------------------------------------------------------------------------

TEST_F(PasswordDialogs, OpeningRefusesABlankPasswordAndTakesSixtyFourCharacters)
{
    TEncPswdForOpeningForm form;
    form.open();
    // OK with an empty edit must not close the form: it shows one message and puts the focus back
    // on the password edit.
    Press(form, bkOk);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Messages, std::vector<std::string> { "Please specify a non-blank password." });
    EXPECT_EQ(form.focusWidget(), form.PasswordEdt());

    const QString typed(65, QLatin1Char('k'));
    QTest::keyClicks(form.PasswordEdt(), typed);
    EXPECT_EQ(form.PasswordEdt()->text(), typed.left(64)) << "a 65th character is not taken";
    // Return acts as OK; with a non-blank password the form closes and the password is remembered
    // in protected form.
    QTest::keyClick(form.PasswordEdt(), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(Plain(GetRememberedPassword()), typed.left(64).toStdString());
}

TEST_F(PasswordDialogs, OpeningCheckBoxTurnsCancelIntoCloseWhichRemembers)
{
    {
        // Plain Cancel remembers nothing.
        TEncPswdForOpeningForm form;
        form.open();
        QTest::keyClicks(form.PasswordEdt(), QStringLiteral("first"));
        Press(form, bkCancel);
        EXPECT_EQ(form.ModalResult(), mrCancel);
        EXPECT_TRUE(GetRememberedPassword().empty());
    }
    TEncPswdForOpeningForm form;
    form.open();
    EXPECT_FALSE(form.MemChkBx()->isChecked());
    QTest::keyClicks(form.PasswordEdt(), QStringLiteral("Se"));
    // Ticking the box sets ReusePasswords to 1 at once and relabels the Cancel button Close,
    // before the dialog ends.
    form.MemChkBx()->click();
    EXPECT_EQ(GetOptions().LoadSave.ReusePasswords, 1);
    EXPECT_EQ(form.DlgButtons().RowButtons()[bkCancel]->text(), QStringLiteral("Close"));
    QTest::keyClicks(form.PasswordEdt(), QStringLiteral("cret"));
    // Escape takes the Close path: the open is still cancelled, yet the whole text, typed before
    // and after the click, is remembered.
    QTest::keyClick(form.PasswordEdt(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.ModalResult(), mrCancel) << "Close still cancels the open";
    EXPECT_EQ(Plain(GetRememberedPassword()), "Secret");

    // The next dialog shows the option as set.
    TEncPswdForOpeningForm next;
    // A new dialog reads the option and starts checked, but its button keeps the Cancel label
    // until the box is clicked in that dialog.
    EXPECT_TRUE(next.MemChkBx()->isChecked());
    EXPECT_EQ(next.DlgButtons().RowButtons()[bkCancel]->text(), QStringLiteral("Cancel"));
}

// --- Saving --------------------------------------------------------------------------

TEST_F(PasswordDialogs, SavingValidatesInOrderAndKeepsTheDialogOpen)
{
    struct TCase
    {
        const char* Password;
        const char* Retyped;
        const char* Message; // nullptr: accepted
        const char* PasswordAfter;
        const char* RetypedAfter;
    };
    // Checks go in this order: blank, shorter than 8, retype empty, mismatch; an empty password
    // with a valid retype reports only the blank one. After a failure both edits are cleared,
    // except when only the retype is missing, where the password stays. The fourth row shows that
    // the match is case-sensitive.
    const TCase cases[] = {
        { "", "abcdefgh", "Please specify a non-blank password.", "", "" },
        { "abcdefg", "abcdefg", "The password cannot be shorter than 8 characters.", "", "" },
        { "abcdefgh", "", "Please reenter password.", "abcdefgh", "" },
        { "Password1", "password1", "Both password entries must match.", "", "" },
        { "abcdefgh", "abcdefgh", nullptr, "abcdefgh", "abcdefgh" },
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(std::string(test.Password) + " / " + test.Retyped);
        Messages.clear();
        TEncPswdForSavingForm form;
        form.open();
        QTest::keyClicks(form.PasswordEdt(), QString::fromUtf8(test.Password));
        QTest::keyClicks(form.RetypePasswordEdt(), QString::fromUtf8(test.Retyped));
        Press(form, bkOk);
        EXPECT_EQ(form.isVisible(), test.Message != nullptr);
        if (test.Message) {
            EXPECT_EQ(Messages, std::vector<std::string> { test.Message });
            // While the form stays open no modal result has been set, so it reads 0.
            EXPECT_EQ(form.ModalResult(), 0);
        } else {
            EXPECT_TRUE(Messages.empty());
            EXPECT_EQ(form.ModalResult(), mrOk);
        }
        EXPECT_EQ(form.PasswordEdt()->text().toStdString(), test.PasswordAfter);
        EXPECT_EQ(form.RetypePasswordEdt()->text().toStdString(), test.RetypedAfter);
    }
}

TEST_F(PasswordDialogs, SavingEditsTakeSixtyFourCharacters)
{
    TEncPswdForSavingForm form;
    form.open();
    const QString typed(70, QLatin1Char('p'));
    QTest::keyClicks(form.PasswordEdt(), typed);
    QTest::keyClicks(form.RetypePasswordEdt(), typed);
    // Both edits stop at 64 characters: the 70 typed leave 64 in each.
    EXPECT_EQ(form.PasswordEdt()->text().size(), 64);
    EXPECT_EQ(form.RetypePasswordEdt()->text().size(), 64);
}

// Answers the saving dialog that is about to open.
void AnswerSavingDialog(std::function<void(TEncPswdForSavingForm&)> answer)
{
    // The zero-delay timer fires only once the event loop runs, which is inside the modal loop of
    // the dialog the caller is about to start, so activeModalWidget is that dialog. A failed
    // ASSERT_NE ends only this callback.
    QTimer::singleShot(0, [answer] {
        auto* form = qobject_cast<TEncPswdForSavingForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        answer(*form);
    });
}

TEST_F(PasswordDialogs, SecondSaveIsOfferedTheSuggestedPassword)
{
    SetSavingPasswordSource(ShowEncPswdForSaving);
    TDoc doc;
    std::string protectedPassword = "untouched";
    AnswerSavingDialog([](TEncPswdForSavingForm& form) {
        EXPECT_TRUE(form.PasswordEdt()->text().isEmpty());
        QTest::keyClicks(form.PasswordEdt(), QStringLiteral("Tiger+Lily"));
        // Ticking the box on the saving dialog sets ReusePasswords to 2, not the 1 the opening
        // dialog uses, and the accepted password becomes the next suggestion.
        form.MemChkBx()->click();
        QTest::keyClicks(form.RetypePasswordEdt(), QStringLiteral("Tiger+Lily"));
        QTest::keyClick(form.RetypePasswordEdt(), Qt::Key_Return);
    });
    ASSERT_TRUE(AskPasswordForSaving(doc, protectedPassword));
    EXPECT_EQ(Plain(protectedPassword), "Tiger+Lily") << "the caller gets the protected form";
    EXPECT_EQ(GetOptions().LoadSave.ReusePasswords, 2);

    // With the option set, the next dialog starts checked and fills both edits with the
    // suggestion; Escape then cancels.
    AnswerSavingDialog([](TEncPswdForSavingForm& form) {
        EXPECT_TRUE(form.MemChkBx()->isChecked());
        EXPECT_EQ(form.PasswordEdt()->text(), QStringLiteral("Tiger+Lily"));
        EXPECT_EQ(form.RetypePasswordEdt()->text(), QStringLiteral("Tiger+Lily"));
        QTest::keyClick(form.PasswordEdt(), Qt::Key_Escape);
    });
    protectedPassword = "untouched";
    EXPECT_FALSE(AskPasswordForSaving(doc, protectedPassword));
    EXPECT_EQ(protectedPassword, "untouched") << "Cancel leaves the argument alone";

    // Without the option's bit nothing is suggested.
    GetOptions().LoadSave.ReusePasswords = 0;
    // The suggestion is still stored, yet a form made with ReusePasswords at 0 shows empty edits
    // and an unchecked box.
    TEncPswdForSavingForm form;
    EXPECT_TRUE(form.PasswordEdt()->text().isEmpty());
    EXPECT_FALSE(form.MemChkBx()->isChecked());
}

TEST_F(PasswordDialogs, SavingCloseKeepsTheTypedPasswordWithoutSaving)
{
    SetSavingPasswordSource(ShowEncPswdForSaving);
    TDoc doc;
    std::string protectedPassword;
    AnswerSavingDialog([](TEncPswdForSavingForm& form) {
        form.MemChkBx()->click();
        EXPECT_EQ(form.DlgButtons().RowButtons()[bkCancel]->text(), QStringLiteral("Close"));
        QTest::keyClicks(form.PasswordEdt(), QStringLiteral("Harbour-7"));
        // Close with only the first edit filled: nothing is validated, the question returns false
        // and the typed text becomes the suggested password.
        Press(form, bkCancel);
    });
    EXPECT_FALSE(AskPasswordForSaving(doc, protectedPassword));
    EXPECT_TRUE(protectedPassword.empty());
    EXPECT_EQ(Plain(GetSuggestedSavingPassword()), "Harbour-7");
    EXPECT_TRUE(Messages.empty()) << "closing validates nothing";
}

// Runs without the fixture; every fixture test clears the saving-password source in TearDown, so
// no dialog can answer and the call returns false with its argument untouched.
TEST(SavingPassword, WithoutADialogTheQuestionIsCancelled)
{
    TDoc doc;
    std::string protectedPassword = "kept";
    EXPECT_FALSE(AskPasswordForSaving(doc, protectedPassword));
    EXPECT_EQ(protectedPassword, "kept");
}

} // namespace
