/*
 * Checks TTargetForm against the document's writing target and the remembered last choice: what
 * the form shows, what OK stores, what Cancel and refused amounts leave alone, and how the status
 * bar action runs an installed dialog. The fixture fills two paragraphs and restores the two
 * remembered options it saved. Run shows a form, lets a lambda fill it through Choose and presses
 * a button, reporting whether the form closed.
 */
#include "dialogs/WritingTargetDialog.h"

#include "commands/StatusBarActions.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/WritingTargetChoice.h"
#include "editing/EditingTestSupport.h"
#include "foundation/Options.h"
#include "support/RecordedMessages.h"
#include "support/TestPictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class WritingTargetDialogTest : public EditingTest
{
protected:
    // 5 words; 22 characters with spaces, 19 without.
    WritingTargetDialogTest()
        : m_savedAmount(GetOptions().Internal.WritingTarget),
          m_savedKind(GetOptions().Internal.WritingTargetType)
    {
        Paragraphs({ "one two three", "four five" });
    }
    ~WritingTargetDialogTest() override
    {
        GetOptions().Internal.WritingTarget = m_savedAmount;
        GetOptions().Internal.WritingTargetType = m_savedKind;
    }

    // Writes the document's target fields directly to set up what the form starts from.
    void SetTarget(uint8_t kind, int32_t amount, int32_t start, int32_t progress = 0)
    {
        doc.WritingTarget.Kind = kind;
        doc.WritingTarget.Amount = amount;
        doc.WritingTarget.StartCount = start;
        doc.WritingTarget.Progress = progress;
    }

    // Shows the dialog, lets the test fill it in and presses OK (or Cancel); whether the
    // dialog closed.
    bool Run(const std::function<void(TTargetForm&)>& fill, uint8_t button = bkOk)
    {
        TTargetForm form(&doc);
        // Shown first, so isVisible after the click tells a closing OK or Cancel from a refused
        // amount that keeps the form open.
        form.show();
        fill(form);
        form.DlgButtons().RowButtons()[button]->click();
        return !form.isVisible();
    }

    static void Choose(TTargetForm& form, bool set, const QString& amount, int kind)
    {
        // click toggles the box and with it the other controls' enabled state, so it is clicked
        // only when the state differs; the kind value is used straight as the combo index.
        if (form.ChkBx()->isChecked() != set)
            form.ChkBx()->click();
        form.Edt()->setText(amount);
        form.CmbBx()->setCurrentIndex(kind);
    }

    TRecordingMainForm mainForm;
    TRecordedMessages messages;

private:
    int32_t m_savedAmount;
    uint8_t m_savedKind;
};

TEST_F(WritingTargetDialogTest, WithoutATargetOffersTheLastChoiceUnchecked)
{
    GetOptions().Internal.WritingTarget = 700;
    GetOptions().Internal.WritingTargetType = TWritingTarget::wtCharsWithSpaces;
    // A reached target the status bar cleared leaves its old values behind.
    SetTarget(TWritingTarget::wtWords, 0, 3, TWritingTarget::Reached);
    TTargetForm form(&doc);
    EXPECT_EQ(form.windowTitle(), "Writing Target");
    EXPECT_EQ(form.HelpTopic(), 20030);
    EXPECT_FALSE(form.ChkBx()->isChecked());
    EXPECT_FALSE(form.Edt()->isEnabled());
    EXPECT_FALSE(form.CmbBx()->isEnabled());
    EXPECT_EQ(form.Edt()->text(), "700");
    EXPECT_EQ(form.CmbBx()->currentIndex(), 1);
    ASSERT_EQ(form.CmbBx()->count(), 3);
    EXPECT_EQ(form.CmbBx()->itemText(0), "characters (without spaces)");
    EXPECT_EQ(form.CmbBx()->itemText(2), "words");

    form.ChkBx()->click();
    EXPECT_TRUE(form.Edt()->isEnabled());
    EXPECT_TRUE(form.CmbBx()->isEnabled());
    form.ChkBx()->click();
    EXPECT_FALSE(form.Edt()->isEnabled());
}

TEST_F(WritingTargetDialogTest, ShowsTheDocumentsTarget)
{
    SetTarget(TWritingTarget::wtCharsWithoutSpaces, 300, 2);
    TTargetForm form(&doc);
    form.show();
    EXPECT_TRUE(form.ChkBx()->isChecked());
    EXPECT_TRUE(form.Edt()->isEnabled());
    EXPECT_EQ(form.Edt()->text(), "300");
    EXPECT_EQ(form.CmbBx()->currentIndex(), 0);

    SaveTestPicture(form, "float", "writing-target.png");
}

TEST_F(WritingTargetDialogTest, OkStartsFromTheWholeDocumentsCountAndRemembersTheChoice)
{
    // What is selected does not narrow the count the target starts from.
    Select(1, 0, 1, 4);
    ASSERT_TRUE(Run([](TTargetForm& form) { Choose(form, true, "50", TWritingTarget::wtWords); }));
    EXPECT_EQ(doc.WritingTarget.Amount, 50);
    EXPECT_EQ(doc.WritingTarget.Kind, TWritingTarget::wtWords);
    // Five words in the whole document, though only "four" is selected.
    EXPECT_EQ(doc.WritingTarget.StartCount, 5);
    EXPECT_EQ(doc.WritingTarget.Progress, 0);
    EXPECT_EQ(GetOptions().Internal.WritingTarget, 50);
    EXPECT_EQ(GetOptions().Internal.WritingTargetType, TWritingTarget::wtWords);
    // The count cursor is reset so counting starts a new pass, and the main form was refreshed.
    EXPECT_EQ(doc.CountCursor, TDoc::NewCountPass);
    EXPECT_GT(mainForm.Updates, 0);
    EXPECT_TRUE(doc.HasSelection());

    // More text, then only the amount changes: the target keeps counting from where it
    // started.
    PlaceCaret(1, 9);
    Type(" six seven");
    // Same kind, new amount: StartCount stays 5 though the document now holds seven words.
    ASSERT_TRUE(Run([](TTargetForm& form) { Choose(form, true, "80", TWritingTarget::wtWords); }));
    EXPECT_EQ(doc.WritingTarget.Amount, 80);
    EXPECT_EQ(doc.WritingTarget.StartCount, 5);

    // Another kind starts again from the count of that kind now.
    ASSERT_TRUE(Run(
        [](TTargetForm& form) { Choose(form, true, "80", TWritingTarget::wtCharsWithSpaces); }));
    EXPECT_EQ(doc.WritingTarget.Kind, TWritingTarget::wtCharsWithSpaces);
    // Switching kind restarts from the current count: 22 characters with spaces plus the 10 of "
    // six seven" give 32.
    EXPECT_EQ(doc.WritingTarget.StartCount, 32);
    EXPECT_EQ(doc.WritingTarget.StartCount,
              WholeDocumentCount(doc, TWritingTarget::wtCharsWithSpaces));
    EXPECT_EQ(doc.WritingTarget.Progress, 0);
}

TEST_F(WritingTargetDialogTest, UncheckingRemovesTheTargetAndCancelChangesNothing)
{
    SetTarget(TWritingTarget::wtWords, 300, 2, 40);
    const int32_t updates = mainForm.Updates;
    // Cancel changes neither the target nor the main form, even with another amount and kind
    // chosen.
    ASSERT_TRUE(Run([](TTargetForm& form) { Choose(form, true, "900", 0); }, bkCancel));
    EXPECT_EQ(doc.WritingTarget.Amount, 300);
    EXPECT_EQ(doc.WritingTarget.Kind, TWritingTarget::wtWords);
    EXPECT_EQ(mainForm.Updates, updates);

    GetOptions().Internal.WritingTarget = 700;
    // Unchecking clears the target but leaves the remembered amount at 700.
    ASSERT_TRUE(Run([](TTargetForm& form) { Choose(form, false, "300", 2); }));
    EXPECT_FALSE(doc.WritingTarget.IsSet());
    // The last choice stays as it was.
    EXPECT_EQ(GetOptions().Internal.WritingTarget, 700);
    EXPECT_GT(mainForm.Updates, updates);
}

TEST_F(WritingTargetDialogTest, AmountsOutsideTheRangeAreRefusedWithTheDialogOpen)
{
    // Too small, too large, text and empty are each refused with one recorded message, the form
    // kept open and no target set; 10 and 1000000 below are the accepted ends.
    for (const char* amount : { "9", "1000001", "many", "" }) {
        SCOPED_TRACE(amount);
        TRecordedMessages::Clear();
        EXPECT_FALSE(Run([amount](TTargetForm& form) { Choose(form, true, amount, 2); }));
        EXPECT_EQ(TRecordedMessages::Texts().size(), 1u);
        EXPECT_FALSE(doc.WritingTarget.IsSet());
    }
    // The ends of the range are accepted; an unchecked box ignores the number.
    EXPECT_TRUE(Run([](TTargetForm& form) { Choose(form, true, "10", 2); }));
    EXPECT_EQ(doc.WritingTarget.Amount, 10);
    EXPECT_TRUE(Run([](TTargetForm& form) { Choose(form, true, "1000000", 2); }));
    EXPECT_EQ(doc.WritingTarget.Amount, 1000000);
    // Unchecked, even "many" passes and the target is cleared.
    EXPECT_TRUE(Run([](TTargetForm& form) { Choose(form, false, "many", 2); }));
    EXPECT_FALSE(doc.WritingTarget.IsSet());
}

TEST(WritingTargetStatusAction, ThePanelRunsTheInstalledDialog)
{
    TStatusBarActions actions;
    actions.ShowWritingTargetDialog(); // nothing installed: nothing happens
    int runs = 0;
    // The runner is reset to nullptr afterwards, so the last call does nothing and exactly one run
    // is counted.
    SetWritingTargetDialogRunner([&runs] { ++runs; });
    actions.ShowWritingTargetDialog();
    SetWritingTargetDialogRunner(nullptr);
    actions.ShowWritingTargetDialog();
    EXPECT_EQ(runs, 1);
}

} // namespace
