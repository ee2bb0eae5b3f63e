/*
 * Tests the controls that TRoduzIdodControls::AddTo places on a word-list editor's form: they
 * start from the global options, write the switch back to them, enable or grey the dependent boxes
 * and the length edit to follow it, and refuse unreadable lengths. The fixture builds a dialog
 * holding an entry, a three-word list and an OK/Cancel row, answers every message "No", and
 * afterwards puts back the options and the typed-word collection.
 */
#include "mainwindow/RoduzIdodControls.h"

#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"

#include <cstdlib>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

int32_t AnswerNo(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    return mrNo;
}

// A word-list editor's form as the Roduz Idod command finds it: the entry, the list and the
// button row.
class RoduzIdodControlsTest : public testing::Test
{
protected:
    RoduzIdodControlsTest()
    {
        // Every message is answered No without a window; the declined test depends on this to see
        // the switch fall back off.
        SetMessagePresenter(AnswerNo);
        auto* layout = new QVBoxLayout(&form);
        entry = new QLineEdit(&form);
        layout->addWidget(entry);
        auto* list = new QListWidget(&form);
        list->addItems({ "Pelorind", "paragraph", "typewriter" });
        layout->addWidget(list);
        layout->addWidget(
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &form));
    }
    ~RoduzIdodControlsTest() override
    {
        SetMessagePresenter(nullptr);
        GetOptions() = saved;
        // Set back to true rather than to a saved value; the first test unchecks the collect box,
        // which clears it.
        SpellcheckManager().CollectsTypedWords = true;
    }

    // Declared before the widgets, so the options are copied before the constructor body or any
    // test changes them.
    TOptions saved { GetOptions() };
    QDialog form;
    QLineEdit* entry { nullptr };
};

TEST_F(RoduzIdodControlsTest, ControlsStartFromTheOptionsAndFollowTheSwitch)
{
    // Word completion is cleared so the switch starts unchecked whatever earlier tests left.
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efWordCompletion);
    GetOptions().Edit.SuggestionAddedLength = 4;
    TRoduzIdodControls* controls = TRoduzIdodControls::AddTo(form, entry);

    // AddTo limits the entry to 63 characters and fills the length edit from
    // SuggestionAddedLength.
    EXPECT_EQ(entry->maxLength(), 63);
    EXPECT_FALSE(controls->EnableBox()->isChecked());
    EXPECT_EQ(controls->LengthEdit()->Value(), 4);
    EXPECT_FALSE(controls->CollectBox()->isEnabled());
    EXPECT_FALSE(controls->LengthEdit()->isEnabled());

    // Checking as you type is turned on first, so the switch can stay on when checked.
    GetOptions().SpellCheck.Flags2 |= TSpellCheckOptions::scCheckAsYouType;
    controls->EnableBox()->setChecked(true);
    EXPECT_TRUE(GetOptions().Edit.Has(TEditOptions::efWordCompletion));
    EXPECT_TRUE(controls->CollectBox()->isEnabled());
    EXPECT_TRUE(controls->ExcludeBox()->isEnabled());
    EXPECT_TRUE(controls->LengthEdit()->isEnabled());

    // Unchecking the collect box writes straight to the spelling manager and greys the exclude box
    // that depends on it.
    controls->CollectBox()->setChecked(false);
    EXPECT_FALSE(SpellcheckManager().CollectsTypedWords);
    EXPECT_FALSE(controls->ExcludeBox()->isEnabled());

    form.resize(form.sizeHint());
    if (const char* shot = std::getenv("PELORIND_SCREENSHOT_DIR"))
        form.grab().save(QString::fromUtf8(shot) + "/roduz-idod-controls.png");
}

TEST_F(RoduzIdodControlsTest, DeclinedCheckingAsYouTypeLeavesTheSwitchOff)
{
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efWordCompletion);
    // With checking as you type off as well, checking the switch does not hold: the box unchecks
    // itself and the option stays clear.
    GetOptions().SpellCheck.Flags2 &= static_cast<uint16_t>(~TSpellCheckOptions::scCheckAsYouType);
    TRoduzIdodControls* controls = TRoduzIdodControls::AddTo(form, entry);

    controls->EnableBox()->setChecked(true);

    EXPECT_FALSE(controls->EnableBox()->isChecked());
    EXPECT_FALSE(GetOptions().Edit.Has(TEditOptions::efWordCompletion));
    EXPECT_FALSE(controls->CollectBox()->isEnabled());
}

TEST_F(RoduzIdodControlsTest, UnreadableLengthKeepsTheDialogOpen)
{
    // The length taken from the options passes; both a non-number and 21 fail, so the dialog must
    // stay open.
    TRoduzIdodControls* controls = TRoduzIdodControls::AddTo(form, entry);
    EXPECT_TRUE(controls->Validate());
    controls->LengthEdit()->setText("many");
    EXPECT_FALSE(controls->Validate());
    controls->LengthEdit()->setText("21");
    EXPECT_FALSE(controls->Validate());
}

} // namespace
