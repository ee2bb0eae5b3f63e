/*
 * Tests TDlgFormManager through a fake dialog wired the way real formatting dialogs use it. A user
 * change calls ControlChanged, after which the manager runs OnGetDataFromControls (Read) and then
 * OnSetDataToControls (Fill); writes made during a fill cause no further read. Edits holding
 * invalid or out-of-range text become protected: Fill skips them so the typed text survives, and
 * Read keeps the record's last valid value. ReleaseControl, ForceRefresh and hiding or disabling
 * an edit lift that protection. ValidateAll reports the first invalid edit the user can reach and
 * brings its tab to the front.
 */
#include "dialogs/DlgFormManager.h"

#include "controls/ValidationEdit.h"
#include "support/RecordedMessages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A small formatting dialog built on the manager as the real ones are: a record of two
// numbers and a flag, a number box for each on its own tab page, a check box, and a list
// click that sets the first number.
class TFakeFormatDialog : public QWidget
{
public:
    // Starting values 10 and 20 lie inside the edits' range of 1 to 100, so the first fill is
    // valid.
    struct TRecord
    {
        int32_t First { 10 };
        int32_t Second { 20 };
        bool Flag { false };
    };

    TFakeFormatDialog()
    {
        Tabs = new QTabWidget(this);
        auto* page1 = new QWidget;
        auto* page2 = new QWidget;
        Tabs->addTab(page1, QStringLiteral("One"));
        Tabs->addTab(page2, QStringLiteral("Two"));
        First = new TValidationEdit(page1);
        Flag = new QCheckBox(QStringLiteral("Flag"), page1);
        Group = new QGroupBox(page2);
        // Second sits inside a group box on the second tab, so it can be hidden by hiding the
        // group or by showing the other tab.
        Second = new TValidationEdit(Group);
        auto* l1 = new QVBoxLayout(page1);
        l1->addWidget(First);
        l1->addWidget(Flag);
        auto* l2 = new QVBoxLayout(page2);
        l2->addWidget(Group);
        auto* lg = new QVBoxLayout(Group);
        lg->addWidget(Second);
        auto* l = new QVBoxLayout(this);
        l->addWidget(Tabs);
        // Both edits accept whole numbers from 1 to 100, and registering them puts them under the
        // manager's validation and protection.
        for (TValidationEdit* e : { First, Second }) {
            e->SetNrOfDigitsAfterSeparator(0);
            e->SetMin(1);
            e->SetMax(100);
            Manager.RegisterEdit(e);
            QObject::connect(e, &TValidationEdit::valueChanged, this,
                             [this, e] { Manager.ControlChanged(e); });
        }
        QObject::connect(Flag, &QCheckBox::stateChanged, this,
                         [this] { Manager.ControlChanged(Flag); });
        // The sender argument is ignored; each fill rewrites and each read collects the whole
        // record.
        Manager.OnSetDataToControls = [this](QObject*) { Fill(); };
        Manager.OnGetDataFromControls = [this](QObject* sender) { Read(sender); };
        Fill();
    }

    void Fill()
    {
        ++Fills;
        // Active is false while controls are being written, and ListClick ignores any call made
        // during that time.
        Manager.Active = false;
        // A protected edit is skipped, so the user's invalid text is not overwritten by the
        // record.
        if (Manager.CanSetControl(First))
            First->SetValue(Record.First);
        if (Manager.CanSetControl(Second))
            Second->SetValue(Record.Second);
        // The check box is not registered with the manager, so it is always written.
        Flag->setChecked(Record.Flag);
        Manager.Active = true;
    }

    void Read(QObject*)
    {
        ++Reads;
        // CollectInvalid runs first so that HasValue is false for invalid edits; for example,
        // after "4x" the record keeps 42.
        Manager.CollectInvalid();
        if (Manager.HasValue(First))
            Record.First = First->Value();
        if (Manager.HasValue(Second))
            Record.Second = Second->Value();
        Record.Flag = Flag->isChecked();
    }

    // A list entry that sets the first number, as the size list sets the size.
    void ListClick(int32_t value)
    {
        if (!Manager.Active)
            return;
        Record.First = value;
        // Releasing protection first lets the following Fill overwrite invalid text; "abc"
        // followed by ListClick(77) shows "77".
        Manager.ReleaseControl(First);
        Fill();
    }

    TDlgFormManager Manager;
    TRecord Record;
    QTabWidget* Tabs {};
    QGroupBox* Group {};
    TValidationEdit* First {};
    TValidationEdit* Second {};
    QCheckBox* Flag {};
    int Fills { 0 };
    int Reads { 0 };
};

TEST(DlgFormManagerTest, InvalidTextSurvivesOtherChangesAndTheRecordKeepsTheLastValidValue)
{
    TFakeFormatDialog dlg;
    // setText fires valueChanged, which goes through ControlChanged to Read, so the record holds
    // 42 at once.
    dlg.First->setText(QStringLiteral("42"));
    EXPECT_EQ(dlg.Record.First, 42);
    dlg.First->setText(QStringLiteral("4x"));
    // An unrelated change triggers another fill, which must leave the protected "4x" in place.
    dlg.Flag->click();
    EXPECT_TRUE(dlg.Record.Flag);
    EXPECT_EQ(dlg.First->text(), QStringLiteral("4x"));
    EXPECT_EQ(dlg.Record.First, 42);
    // Out of range is invalid too, and is kept as typed.
    dlg.Second->setText(QStringLiteral("500"));
    dlg.Flag->click();
    EXPECT_EQ(dlg.Second->text(), QStringLiteral("500"));
    EXPECT_EQ(dlg.Record.Second, 20);
    EXPECT_EQ(dlg.Manager.ProtectedControls().size(), 2U);
}

TEST(DlgFormManagerTest, AListClickRewritesAnInvalidEdit)
{
    TFakeFormatDialog dlg;
    dlg.First->setText(QStringLiteral("abc"));
    dlg.Flag->click();
    ASSERT_FALSE(dlg.Manager.CanSetControl(dlg.First));
    dlg.ListClick(77);
    EXPECT_EQ(dlg.First->text(), QStringLiteral("77"));
    EXPECT_TRUE(dlg.Manager.CanSetControl(dlg.First));
}

TEST(DlgFormManagerTest, WritesDuringAFillCauseNoRead)
{
    TFakeFormatDialog dlg; // the initial fill writes every control
    EXPECT_EQ(dlg.Reads, 0);
    // A direct Fill outside any user change must not cause a read, so Reads stays 0.
    dlg.Record = { 5, 6, true };
    dlg.Fill();
    EXPECT_EQ(dlg.Reads, 0);
    EXPECT_EQ(dlg.First->text(), QStringLiteral("5"));
    // One user change: one read, one fill, and the changing control is cleared after.
    const int fills = dlg.Fills;
    // Exactly one read and one fill follow, and the manager clears ChangingControl and the
    // protected set afterwards.
    dlg.First->setText(QStringLiteral("9"));
    EXPECT_EQ(dlg.Reads, 1);
    EXPECT_EQ(dlg.Fills, fills + 1);
    EXPECT_EQ(dlg.Manager.ChangingControl, nullptr);
    EXPECT_TRUE(dlg.Manager.ProtectedControls().empty());
}

TEST(DlgFormManagerTest, ForceRefreshShowsTheWholeRecord)
{
    TFakeFormatDialog dlg;
    dlg.First->setText(QStringLiteral("bad"));
    dlg.Flag->click();
    dlg.Record = { 3, 4, false };
    // ForceRefresh makes the next fill write protected edits too, replacing "bad" with 3; it is
    // reset so later fills protect again.
    dlg.Manager.ForceRefresh = true;
    dlg.Manager.CollectInvalid();
    dlg.Fill();
    dlg.Manager.ForceRefresh = false;
    EXPECT_EQ(dlg.First->text(), QStringLiteral("3"));
}

TEST(DlgFormManagerTest, ValidateAll)
{
    TRecordedMessages messages;
    struct TCase
    {
        const char* Name;
        QString First;
        QString Second;
        bool HideGroup;
        bool DisableSecond;
        bool Valid;
        int Page; // the page in front afterwards
        std::string Message;
    };
    // Page is 1 when only Second is invalid because it is on the second tab; when both are
    // invalid, First is reported because it was registered first, and only one message appears.
    const TCase cases[] {
        { "all valid", "5", "6", false, false, true, 0, "" },
        { "an erased box passes", "", "", false, false, true, 0, "" },
        { "invalid on the page behind comes forward", "5", "x", false, false, false, 1,
          "The specified number is invalid." },
        { "out of range", "0", "6", false, false, false, 0,
          "The number must be between 1 and 100." },
        { "the first in registration order is named", "abc", "x", false, false, false, 0,
          "The specified number is invalid." },
        // The user could never correct these, so OK must not fail for good.
        { "invalid but disabled", "5", "x", false, true, true, 0, "" },
        { "invalid inside a hidden group", "5", "x", true, false, true, 0, "" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        messages.Clear();
        TFakeFormatDialog dlg;
        // The dialog must be shown, since Qt reports unshown widgets as invisible and the
        // hidden-group case would then lose its meaning.
        dlg.show();
        dlg.First->setText(c.First);
        dlg.Second->setText(c.Second);
        dlg.Group->setVisible(!c.HideGroup);
        dlg.Second->setEnabled(!c.DisableSecond);
        dlg.Tabs->setCurrentIndex(0);
        EXPECT_EQ(dlg.Manager.ValidateAll(), c.Valid);
        EXPECT_EQ(dlg.Tabs->currentIndex(), c.Page);
        if (c.Message.empty())
            EXPECT_TRUE(messages.Texts().empty());
        else
            EXPECT_EQ(messages.Texts(), std::vector<std::string> { c.Message });
    }
}

TEST(DlgFormManagerTest, HiddenOrDisabledEditsAreNotProtected)
{
    TFakeFormatDialog dlg;
    dlg.show();
    // A disabled edit is not protected, so the next fill puts the record's 20 back over "x".
    dlg.Second->setText(QStringLiteral("x"));
    dlg.Second->setEnabled(false);
    dlg.Flag->click();
    EXPECT_TRUE(dlg.Manager.CanSetControl(dlg.Second));
    EXPECT_EQ(dlg.Second->text(), QStringLiteral("20"));
    // On a page not in front it stays protected.
    dlg.Second->setEnabled(true);
    dlg.Second->setText(QStringLiteral("x"));
    // The group stays visible, so Second is hidden only because its tab is behind, which does not
    // lift protection.
    dlg.Tabs->setCurrentIndex(0);
    dlg.Flag->click();
    EXPECT_FALSE(dlg.Manager.CanSetControl(dlg.Second));
}

} // namespace
