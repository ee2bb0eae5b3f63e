/*
 * Tests the Tabs dialog form directly, the tab-position prompt, RunTabsDialog, and the Tabs
 * command wired to that runner. TabsDialogTest forces centimetres so lengths read back as fixed
 * texts. It builds each dialog record from a tab table registered in its own TTabManager, and the
 * record carries that table's index. Answer swaps the form's position prompt for a queue of
 * positions, so Add and Modify run without a modal prompt. Modal cases post a zero-delay timer
 * that finds the active modal form, acts in it and closes it.
 */
#include "dialogs/TabsDialog.h"

#include "commands/FormattingDialogServices.h"
#include "commands/ParagraphCommandsTestSupport.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "support/RecordedMessages.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Lengths in centimetres, whatever the machine's options say.
class TabsDialogTest : public ::testing::Test
{
protected:
    // Changed in the body, after m_savedUnit's initializer has already captured the machine's unit
    // for the destructor.
    TabsDialogTest() { GetOptions().General.Measurements = muCentimetres; }
    ~TabsDialogTest() override { GetOptions().General.Measurements = m_savedUnit; }

    // A shared table of the stops, as the record of a paragraph names it.
    TTabsDialogRecord Record(std::initializer_list<uint32_t> stops, int32_t interval = 720)
    {
        // Every stop is added with TTabStopLimit::Lifted. The record refers to the table only by
        // the index FindOrAddTable returns from tabs.
        TTabTable table;
        for (uint32_t stop : stops)
            table.Add(stop, TTabStopLimit::Lifted);
        return { .DefaultTabInterval = interval, .TabTableIndex = tabs.FindOrAddTable(table) };
    }

    // Add and Modify get these positions instead of asking.
    static void Answer(TEditTabsForm& form, std::vector<int32_t>& positions)
    {
        // positions is taken by reference and must outlive the form's use of it. Each call
        // consumes the front entry; an empty queue makes the asker return false.
        form.SetPositionAsker([&positions](uint32_t& stop, QWidget*) {
            if (positions.empty())
                return false;
            stop = EnteredTabStop(positions.front());
            positions.erase(positions.begin());
            return true;
        });
    }

    static std::vector<bool> Enabled(const TEditTabsForm& form)
    {
        // Order: alignment buttons taLeft to taBar, leader buttons tlNone to tlUnderline, then
        // Modify and Delete. Tests compare the whole vector.
        std::vector<bool> enabled;
        for (int32_t i = taLeft; i <= taBar; ++i)
            enabled.push_back(form.AlignButton(i)->isEnabled());
        for (int32_t i = tlNone; i <= tlUnderline; ++i)
            enabled.push_back(form.LeaderButton(i)->isEnabled());
        enabled.push_back(form.ModifyBtn()->isEnabled());
        enabled.push_back(form.DeleteBtn()->isEnabled());
        return enabled;
    }
    static int CheckedCount(const TEditTabsForm& form)
    {
        // Counts checked buttons in both radio groups together, so 2 means one button of each
        // group.
        int count = 0;
        for (int32_t i = taLeft; i <= taBar; ++i)
            count += form.AlignButton(i)->isChecked() ? 1 : 0;
        for (int32_t i = tlNone; i <= tlUnderline; ++i)
            count += form.LeaderButton(i)->isChecked() ? 1 : 0;
        return count;
    }

    TTabManager tabs;
    TRecordedMessages messages;

private:
    uint8_t m_savedUnit { GetOptions().General.Measurements };
};

TEST_F(TabsDialogTest, ShowsTheStopsAndSelectsThePresetIndex)
{
    // 567 and 1134 twips show as 1.00 cm and 2.00 cm, and a 709-twip interval as 1.25 cm.
    const TTabsDialogRecord record =
        Record({ PackTabStop(567, taLeft, tlNone), PackTabStop(1134, taDecimal, tlDots) }, 709);
    // Preset 1 selects the second stop and checks its decimal alignment and dots leader.
    TEditTabsForm form(record, tabs, 1, false);
    EXPECT_EQ(form.windowTitle(), "Tabs");
    EXPECT_EQ(form.HelpTopic(), 11000);
    ASSERT_EQ(form.TabStopLstBx()->count(), 2);
    EXPECT_EQ(form.TabStopLstBx()->item(0)->text(), "1.00 cm");
    EXPECT_EQ(form.TabStopLstBx()->item(1)->text(), "2.00 cm");
    EXPECT_EQ(form.TabStopLstBx()->currentRow(), 1);
    EXPECT_TRUE(form.AlignButton(taDecimal)->isChecked());
    EXPECT_TRUE(form.LeaderButton(tlDots)->isChecked());
    EXPECT_EQ(CheckedCount(form), 2);
    EXPECT_EQ(form.DefTabStopUpDnEdt()->text(), "1.25 cm");

    // SelectFirstTabStop selects row 0 and shows the first stop's alignment.
    TEditTabsForm first(record, tabs, SelectFirstTabStop, false);
    EXPECT_EQ(first.TabStopLstBx()->currentRow(), 0);
    EXPECT_TRUE(first.AlignButton(taLeft)->isChecked());
}

TEST_F(TabsDialogTest, TheFiftyFirstAddSaysSoAndLeavesTheTable)
{
    TEditTabsForm form(Record({}), tabs, SelectFirstTabStop, false);
    std::vector<int32_t> positions;
    // One position more than MaxTabStops is queued, at 100, 200, … twips.
    for (int32_t i = 1; i <= MaxTabStops + 1; ++i)
        positions.push_back(i * 100);
    Answer(form, positions);
    for (int32_t i = 0; i < MaxTabStops; ++i)
        form.AddBtn()->click();
    ASSERT_EQ(form.TabStopLstBx()->count(), MaxTabStops);
    EXPECT_TRUE(messages.Texts().empty());
    const TTabTable before = form.Working().Table;
    // Once the table is full, Add reports the limit without asking for a position. The table is
    // unchanged and one queued position is left.
    form.AddBtn()->click();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "The Number of Tab Positions in a Tab Table cannot exceed 50.");
    EXPECT_EQ(form.Working().Table, before);
    EXPECT_EQ(positions.size(), 1u) << "no position was asked";
}

TEST_F(TabsDialogTest, RadioButtonsRewriteTheStopAndABarStopHasNoLeader)
{
    TEditTabsForm form(Record({ PackTabStop(720, taLeft, tlHyphens) }), tabs, 0, false);
    form.show();
    // Choosing Bar rewrites the stop but keeps its hyphens leader in the packed value. Meanwhile
    // every leader button is disabled and unchecked.
    form.AlignButton(taBar)->click();
    EXPECT_EQ(form.Working().Table[0], PackTabStop(720, taBar, tlHyphens));
    for (int32_t i = tlNone; i <= tlUnderline; ++i) {
        EXPECT_FALSE(form.LeaderButton(i)->isEnabled());
        EXPECT_FALSE(form.LeaderButton(i)->isChecked());
    }
    // Leaving Bar for Right checks the kept leader again.
    form.AlignButton(taRight)->click();
    EXPECT_EQ(form.Working().Table[0], PackTabStop(720, taRight, tlHyphens));
    EXPECT_TRUE(form.LeaderButton(tlHyphens)->isChecked());
    form.LeaderButton(tlUnderline)->click();
    EXPECT_EQ(form.Working().Table[0], PackTabStop(720, taRight, tlUnderline));
    EXPECT_EQ(CheckedCount(form), 2) << "one button of each group";
}

TEST_F(TabsDialogTest, AddingAnExistingPositionSelectsItAndDeletingTheLastStopDisablesAll)
{
    TEditTabsForm form(
        Record({ PackTabStop(567, taLeft, tlNone), PackTabStop(1134, taRight, tlDots) }), tabs, 0,
        false);
    // 1134 is already a stop, so Add adds nothing and selects the existing stop, showing its right
    // alignment.
    std::vector<int32_t> positions { 1134 };
    Answer(form, positions);
    form.AddBtn()->click();
    EXPECT_EQ(form.TabStopLstBx()->count(), 2);
    EXPECT_EQ(form.TabStopLstBx()->currentRow(), 1);
    EXPECT_TRUE(form.AlignButton(taRight)->isChecked());

    // Two deletes empty the list. With no stop selected every alignment, leader, Modify and Delete
    // button is disabled and unchecked, while Add stays enabled.
    form.DeleteBtn()->click();
    form.DeleteBtn()->click();
    EXPECT_EQ(form.TabStopLstBx()->count(), 0);
    EXPECT_EQ(Enabled(form), std::vector<bool>(11, false));
    EXPECT_EQ(CheckedCount(form), 0);
    EXPECT_TRUE(form.AddBtn()->isEnabled());
}

TEST_F(TabsDialogTest, OkSharesTheTableAndAnEmptyOneGivesMinusOne)
{
    const TTabsDialogRecord record = Record({ PackTabStop(567, taLeft, tlNone) });
    {
        TEditTabsForm form(record, tabs, 0, false);
        form.show();
        std::vector<int32_t> positions { 2000 };
        Answer(form, positions);
        // Modify replaces the selected 567-twip stop with 2000, keeping its left alignment and no
        // leader.
        form.ModifyBtn()->click();
        // Typed in centimetres. UnitsToTwips is given hundredths here, so 250 stands for the same
        // 2.5 cm.
        form.DefTabStopUpDnEdt()->setText(QStringLiteral("2.5"));
        form.DlgButtons().RowButtons()[bkOk]->click();
        EXPECT_FALSE(form.isVisible());
        // The result names a table in the shared manager by index.
        const TTabTable* shared = tabs.Table(form.Result().TabTableIndex);
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(shared->Stops(), std::vector<uint32_t> { PackTabStop(2000, taLeft, tlNone) });
        EXPECT_EQ(form.Result().DefaultTabInterval, UnitsToTwips(250, muCentimetres));
    }
    {
        TEditTabsForm form(record, tabs, 0, false);
        form.show();
        // Deleting the only stop leaves an empty table, which OK reports as index -1 instead of a
        // shared table.
        form.DeleteBtn()->click();
        form.DlgButtons().RowButtons()[bkOk]->click();
        EXPECT_EQ(form.Result().TabTableIndex, -1);
    }
}

TEST_F(TabsDialogTest, AnInvalidDefaultKeepsTheDialogOpenUnlessItIsHidden)
{
    const TTabsDialogRecord record = Record({ PackTabStop(567, taLeft, tlNone) }, 720);
    // Each text fails in its own way: "abc" is not a number, and 100 cm is above the 55.88 cm
    // limit. Each keeps the form open with exactly one message.
    const struct
    {
        QString Text;
        std::string Message;
    } cases[] { { "abc", "The specified number is invalid." },
                { "100", "The number must be between 0.03 cm and 55.88 cm." } };
    for (const auto& c : cases) {
        messages.Clear();
        TEditTabsForm form(record, tabs, 0, false);
        form.show();
        form.DefTabStopUpDnEdt()->setText(c.Text);
        form.DlgButtons().RowButtons()[bkOk]->click();
        EXPECT_TRUE(form.isVisible()) << c.Text.toStdString();
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0], c.Message);
    }
    messages.Clear();
    // The last argument hides the default interval, so its label and edit are invisible. The
    // invalid text in the edit is then not checked: OK closes with no message and the record's 720
    // is returned unchanged.
    TEditTabsForm hidden(record, tabs, 0, true);
    hidden.show();
    EXPECT_FALSE(hidden.DefTabStopLbl()->isVisible());
    EXPECT_FALSE(hidden.DefTabStopUpDnEdt()->isVisible());
    hidden.DefTabStopUpDnEdt()->setText(QStringLiteral("abc"));
    hidden.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(hidden.Result().DefaultTabInterval, 720) << "the hidden distance is kept";
}

// The runner serves callers that edit the default interval (the Tabs command) and callers
// that edit a table only (a style): the record says which.
TEST_F(TabsDialogTest, TheRunnerShowsTheDefaultOnlyWhenTheRecordAsksForIt)
{
    // For each DefaultHidden value, the timer fires inside RunTabsDialog's modal loop, records
    // whether the default edit is shown, types 2.5 and presses OK. The record passed by reference
    // gets the new interval only when the edit was shown, and DefaultHidden comes back as given.
    for (const bool hidden : { false, true }) {
        TTabsDialogRecord record { .DefaultTabInterval = 720, .DefaultHidden = hidden };
        bool shown = true;
        QTimer::singleShot(0, [&shown] {
            auto* form = qobject_cast<TEditTabsForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            shown = form->DefTabStopUpDnEdt()->isVisible();
            EXPECT_EQ(form->DefTabStopLbl()->isVisible(), shown);
            form->DefTabStopUpDnEdt()->setText(QStringLiteral("2.5"));
            form->DlgButtons().RowButtons()[bkOk]->click();
        });
        EXPECT_TRUE(RunTabsDialog(SelectFirstTabStop, record)) << hidden;
        EXPECT_EQ(shown, !hidden);
        EXPECT_EQ(record.DefaultTabInterval, hidden ? 720 : UnitsToTwips(250, muCentimetres))
            << hidden;
        EXPECT_EQ(record.DefaultHidden, hidden);
    }
}

TEST_F(TabsDialogTest, TabPositionShowsTheStopAndChecksTheRange)
{
    // Built from 0x80000000u, the position edit starts blank.
    TEditTabStopForm empty(0x80000000u);
    EXPECT_EQ(empty.windowTitle(), "Tab position");
    EXPECT_TRUE(empty.TabStopUpDnEdt()->text().isEmpty());

    TEditTabStopForm form(PackTabStop(1134, taDecimal, tlDots));
    form.show();
    // 1134 twips shows as 2 cm here, without the list's two decimals.
    EXPECT_EQ(form.TabStopUpDnEdt()->text(), "2 cm");
    // 60 cm is outside the accepted range, so OK keeps the form open with one message.
    form.TabStopUpDnEdt()->setText(QStringLiteral("60"));
    form.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(messages.Texts().size(), 1u);
    form.TabStopUpDnEdt()->setText(QStringLiteral("2.54"));
    form.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_FALSE(form.isVisible());
    // 2.54 cm is 1440 twips. EnteredTabStop packs the position as a left stop with no leader,
    // whatever alignment the form was built with.
    EXPECT_EQ(EnteredTabStop(form.Position()), PackTabStop(1440, taLeft, tlNone));
}

// The Tabs command through a table whose entry is the dialog's runner.
class TabsCommandTest : public ParagraphCommandsFixture
{
protected:
    // Routes the Tabs entry of the formatting-dialog services to RunTabsDialog with the command's
    // preset and record.
    struct TTabsRunner : TFormattingDialogServices
    {
        bool HasTabsDialog() const override { return true; }
        bool ShowTabsDialog(int32_t preset, TTabsDialogRecord& record) override
        {
            return RunTabsDialog(preset, record);
        }
    };
    TabsCommandTest()
    {
        GetOptions().General.Measurements = muCentimetres;
        // One paragraph containing a tab, whose tab table the tests compare.
        Paragraphs({ "one\tcolumn" });
        // Registered in the body and cleared in the destructor; runner is a member, so it exists
        // for the whole test.
        SetFormattingDialogServices(&runner);
    }
    ~TabsCommandTest() override
    {
        SetFormattingDialogServices(nullptr);
        GetOptions().General.Measurements = m_savedUnit;
    }
    TTabsRunner runner;
    TRecordedMessages messages;

private:
    uint8_t m_savedUnit { GetOptions().General.Measurements };
};

TEST_F(TabsCommandTest, AddingADecimalStopChangesTheParagraphAndOneUndoTakesItBack)
{
    // The paragraph's tab table index before the command, compared after undo.
    const int32_t before = Field(0, TParAttr::TabTable);
    bool answered = false;
    QTimer::singleShot(0, [&answered] {
        auto* form = qobject_cast<TEditTabsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        std::vector<int32_t> positions { 4536 }; // 8 cm
        // The asker always answers 4536 without consuming it, which is enough for the single Add
        // below.
        form->SetPositionAsker([&positions](uint32_t& stop, QWidget*) {
            stop = EnteredTabStop(positions.at(0));
            return true;
        });
        form->AddBtn()->click();
        // Decimal rewrites the stop just added, giving the expected decimal stop at 4536.
        form->AlignButton(taDecimal)->click();
        form->DlgButtons().RowButtons()[bkOk]->click();
        answered = true;
    });
    // The dialog runs modally inside Run, where the posted timer callback drives it.
    Run(9280);
    ASSERT_TRUE(answered);
    const TTabTable* table = GetTabManager().Table(Field(0, TParAttr::TabTable));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Stops(), std::vector<uint32_t> { PackTabStop(4536, taDecimal, tlNone) });
    // One undo returns the paragraph to its previous tab table and leaves nothing else to undo.
    ASSERT_TRUE(doc.CanUndo());
    doc.Undo(true);
    EXPECT_EQ(Field(0, TParAttr::TabTable), before);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(TabsCommandTest, CancelLeavesTheParagraphAlone)
{
    const int32_t before = Field(0, TParAttr::TabTable);
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TEditTabsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        // Deletes before cancelling, so the check below shows an edit made in the dialog does not
        // reach the paragraph.
        form->DeleteBtn()->click();
        form->DlgButtons().RowButtons()[bkCancel]->click();
    });
    Run(9280);
    EXPECT_EQ(Field(0, TParAttr::TabTable), before);
    EXPECT_FALSE(doc.CanUndo());
}

} // namespace
