/*
 * Tests the Columns dialog by running it the way the program does: the fixture installs
 * TColumnsDialogTable as the object dialog services and registers TTableCommands for the object
 * command range, so executing command 15600 through the manager reaches ::ShowColumnsDialog.
 * RunCommand arms a zero-delay timer before executing the command; the timer fires inside the
 * dialog's modal loop and passes the active TColumnEditForm to a test lambda, which must close it.
 * Results are read back as section formats through SectionAtParagraph, and TableText turns the
 * width table into a comparable string. The fixture sets inches as the measurement unit and
 * restores the unit, the remembered scope and message suppression afterwards.
 */
#include "dialogs/ColumnsDialog.h"

#include "commands/CommandManager.h"
#include "commands/ObjectDialogServices.h"
#include "commands/TableCommands.h"
#include "controls/DlgButtons.h"
#include "controls/ScrollBar95.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "editing/EditingTestSupport.h"
#include "foundation/CommandState.h"
#include "foundation/LongArrays.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "model/ColumnLayouts.h"
#include "model/DocumentHost.h"
#include "model/Section.h"

#include <functional>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The Columns dialog installed as the program installs it.
class TColumnsDialogTable : public TObjectDialogServices
{
public:
    // Registering in the constructor and clearing in the destructor means only one instance can be
    // live at a time; the destructor sets null rather than any earlier services.
    TColumnsDialogTable() { SetObjectDialogServices(this); }
    ~TColumnsDialogTable() override { SetObjectDialogServices(nullptr); }
    TColumnsDialogTable(const TColumnsDialogTable&) = delete;
    TColumnsDialogTable& operator=(const TColumnsDialogTable&) = delete;

    // The :: on the forwarded call is needed, because inside the class an unqualified
    // ShowColumnsDialog would name this override and recurse.
    bool HasColumnsDialog() const override { return true; }
    void ShowColumnsDialog(TDoc& doc) override { ::ShowColumnsDialog(doc); }
};

void TypeInto(QLineEdit& edit, const QString& text)
{
    // Select-all plus Backspace clears the old text through key events, so the edit reacts to an
    // empty box before the new text arrives one key at a time.
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, text);
}

// What the width table shows: "column:width/spacing" for each row, "-" for a hidden
// spacing box, a disabled box in brackets.
std::string TableText(const TColumnEditForm& form)
{
    std::string text;
    // Every row ends with a space, so a table with all rows hidden gives "". Example: label "1:",
    // width "1.83\"" and a hidden spacing box give "1:1.83\"/- ".
    for (int32_t r = 0; r < ColumnTableRows; ++r) {
        if (form.ColNumberLbl(r)->isHidden())
            continue;
        const auto box = [](const TUpDownEdit* edit) {
            if (edit->isHidden())
                return std::string("-");
            const std::string value = edit->text().toStdString();
            return edit->isEnabled() ? value : "[" + value + "]";
        };
        text += form.ColNumberLbl(r)->text().toStdString() + box(form.ColWidthUpDnEdt(r)) + "/" +
                box(form.ColSpacingUpDnEdt(r)) + " ";
    }
    return text;
}

class ColumnsDialogTest : public EditingTest
{
protected:
    // The saved values are taken in the initializer list, before the body overwrites them;
    // SetMessagesSuppressed hands back the earlier setting, which the destructor passes back in.
    ColumnsDialogTest()
        : m_savedUnit(GetOptions().General.Measurements),
          m_savedScope(RememberedColumnsScope()), m_suppressed(SetMessagesSuppressed(true))
    {
        // Inches make the expected table texts such as "1.67\"" hold.
        GetOptions().General.Measurements = muInches;
        manager.SetExecutor(TCommandRange::Objects, &executor);
        SetActiveDoc(&doc);
    }
    ~ColumnsDialogTest() override
    {
        // Undoes the constructor's changes in reverse. StateFlags is cleared because a test sets
        // csSectionDialogFromPanel.
        SetActiveDoc(nullptr);
        GetCommandState().StateFlags = 0;
        SetMessagesSuppressed(m_suppressed);
        RememberedColumnsScope() = m_savedScope;
        GetOptions().General.Measurements = m_savedUnit;
    }

    // Runs the Columns command; the dialog it shows modally is handed to drive.
    void RunCommand(const std::function<void(TColumnEditForm&)>& drive)
    {
        bool reached = false;
        // The timer must be started before ExecuteCommand, which does not return until the dialog
        // closes; each drive lambda therefore has to close the dialog. An ASSERT inside the lambda
        // only leaves the lambda, so reached stays false if no form was found and the check below
        // fails.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* form = qobject_cast<TColumnEditForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            reached = true;
            drive(*form);
        });
        timer.start(0);
        ASSERT_TRUE(manager.IsCommandEnabled(15600));
        manager.ExecuteCommand(15600);
        EXPECT_TRUE(reached);
    }

    static void ClickOk(TColumnEditForm& form)
    {
        form.DlgButtons().RowButtons()[bkOk]->click();
    }

    TSection& SectionAtParagraph(int32_t paragraph)
    {
        // Bounds are refreshed first because tests build or alter paragraphs; the reference
        // returned is changed directly by some tests.
        doc.UpdateSectionBounds();
        return *doc.SectionOfParagraph(paragraph);
    }

    // Two sections of three and of two columns, the selection over both.
    void SelectSectionsOfDifferentCounts()
    {
        BuildSections({ { "a", sbNextPage }, { "b", LastSection } });
        SectionAtParagraph(0).Format.ColumnCount = 3;
        SectionAtParagraph(1).Format.ColumnCount = 2;
        // The selection runs from paragraph 0 into paragraph 1, so it spans both sections.
        Select(0, 0, 1, 1);
    }

    TColumnsDialogTable table;
    TTableCommands executor;
    TCommandManager manager;

private:
    uint8_t m_savedUnit;
    int32_t m_savedScope;
    bool m_suppressed;
};

} // namespace

TEST_F(ColumnsDialogTest, ThreeWithLineBetweenAppliesInOneUndoableStep)
{
    Paragraphs({ "one", "two" });
    PlaceCaret(0, 0);
    const TSectionFormat before = SectionAtParagraph(0).Format;
    RunCommand([](TColumnEditForm& form) {
        EXPECT_TRUE(form.PresetBox(cpOne)->IsCurrent());
        QTest::mouseClick(form.PresetBox(cpThree), Qt::LeftButton);
        EXPECT_TRUE(form.PresetBox(cpThree)->IsCurrent());
        EXPECT_FALSE(form.PresetBox(cpOne)->IsCurrent());
        EXPECT_EQ(form.ColCountUpDnEdt()->text(), QStringLiteral("3"));
        form.LineBetweenChkBx()->click();
        ClickOk(form);
    });
    const TSectionFormat& after = SectionAtParagraph(0).Format;
    EXPECT_EQ(after.ColumnCount, 3);
    EXPECT_NE(after.EqualWidths, 0);
    EXPECT_EQ(after.Spacing, ColumnPresetSpacing);
    EXPECT_EQ(after.LineBetween, 1);
    EXPECT_EQ(after.BreakKind, before.BreakKind);

    // One Undo must bring back the whole format, so count, spacing and line were applied as one
    // step.
    doc.Undo(true);
    EXPECT_EQ(SectionAtParagraph(0).Format, before);
}

TEST_F(ColumnsDialogTest, CancelLeavesTheDocumentAlone)
{
    Paragraphs({ "one" });
    // The view mode is changed beforehand so the check below can show that cancelling does not
    // reset it; CanUndo being false shows nothing was recorded.
    doc.SwitchViewMode(1);
    const TSectionFormat before = SectionAtParagraph(0).Format;
    RunCommand([](TColumnEditForm& form) {
        QTest::mouseClick(form.PresetBox(cpTwo), Qt::LeftButton);
        form.DlgButtons().RowButtons()[bkCancel]->click();
    });
    EXPECT_EQ(SectionAtParagraph(0).Format, before);
    EXPECT_EQ(doc.ViewMode, 1);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ColumnsDialogTest, MixedCountsOpenWithAnEmptyCountAndNoTable)
{
    SelectSectionsOfDifferentCounts();
    const TSectionFormat first = SectionAtParagraph(0).Format;
    const TSectionFormat second = SectionAtParagraph(1).Format;
    RunCommand([](TColumnEditForm& form) {
        EXPECT_TRUE(form.ColCountUpDnEdt()->text().isEmpty());
        EXPECT_TRUE(form.ColLbl()->isHidden());
        EXPECT_TRUE(form.WidthLbl()->isHidden());
        EXPECT_TRUE(form.ScrlBar()->isHidden());
        EXPECT_EQ(TableText(form), "");
        // No pattern matches when the sections disagree on the count.
        for (int32_t i = 0; i < ColumnPresetCount; ++i)
            EXPECT_FALSE(form.PresetBox(i)->IsCurrent()) << i;
        // The equal-width box stays: turning it off has no columns to freeze.
        ASSERT_FALSE(form.EqualWidthChkBx()->isHidden());
        EXPECT_EQ(form.EqualWidthChkBx()->checkState(), Qt::Checked);
        // Unticking only clears EqualWidths; the count stays NotSet and its box empty.
        form.EqualWidthChkBx()->click();
        EXPECT_EQ(form.Format().EqualWidths, 0);
        EXPECT_EQ(form.Format().ColumnCount, NotSet);
        EXPECT_TRUE(form.ColCountUpDnEdt()->text().isEmpty());
        form.DlgButtons().RowButtons()[bkCancel]->click();
    });
    EXPECT_EQ(SectionAtParagraph(0).Format, first);
    EXPECT_EQ(SectionAtParagraph(1).Format, second);
}

TEST_F(ColumnsDialogTest, MixedLineBetweenStartsGreyed)
{
    SelectSectionsOfDifferentCounts();
    // Only the first section gets the line, so the two disagree and the box opens in its third
    // state.
    SectionAtParagraph(0).Format.LineBetween = 1;
    RunCommand([](TColumnEditForm& form) {
        EXPECT_EQ(form.LineBetweenChkBx()->checkState(), Qt::PartiallyChecked);
        EXPECT_TRUE(form.LineBetweenChkBx()->isTristate());
        form.DlgButtons().RowButtons()[bkCancel]->click();
    });
}

TEST_F(ColumnsDialogTest, TypingTheCountDrivesTheTable)
{
    Paragraphs({ "one" });
    RunCommand([](TColumnEditForm& form) {
        // Two columns of individual widths.
        QTest::mouseClick(form.PresetBox(cpLeft), Qt::LeftButton);
        // The two widths plus the one spacing fill the text width: 1.83 + 0.5 + 3.67 = 6 inches.
        // The last column has no spacing box, hence "-".
        EXPECT_EQ(TableText(form), "1:1.83\"/0.5\" 2:3.67\"/- ");
        EXPECT_TRUE(form.ScrlBar()->isHidden());

        // Four columns: each gets the equal geometry, the bar scrolls the fourth in.
        TypeInto(*form.ColCountUpDnEdt(), QStringLiteral("4"));
        EXPECT_EQ(form.Format().ColumnCount, 4);
        // Four equal columns: (6 − 3 × 0.5) / 4 = 1.125 inches, shown as 1.13; only three rows
        // fit, so the scroll bar appears.
        EXPECT_EQ(TableText(form), "1:1.13\"/0.5\" 2:1.13\"/0.5\" 3:1.13\"/0.5\" ");
        ASSERT_FALSE(form.ScrlBar()->isHidden());
        EXPECT_TRUE(form.ScrlBar()->isEnabled());
        form.ScrlBar()->SetPosition(1);
        // Position 1 shifts the rows by one, bringing the fourth column in with its hidden spacing
        // box.
        EXPECT_EQ(TableText(form), "2:1.13\"/0.5\" 3:1.13\"/0.5\" 4:1.13\"/- ");
        EXPECT_FALSE(form.PresetBox(cpLeft)->IsCurrent());

        // Typing 1 is the "One" pattern: the line between is kept but hidden.
        form.LineBetweenChkBx()->click();
        TypeInto(*form.ColCountUpDnEdt(), QStringLiteral("1"));
        EXPECT_TRUE(form.PresetBox(cpOne)->IsCurrent());
        EXPECT_EQ(form.Format().LineBetween, 1);
        EXPECT_TRUE(form.LineBetweenChkBx()->isHidden());
        EXPECT_TRUE(form.EqualWidthChkBx()->isHidden());
        EXPECT_TRUE(form.SpacingLbl()->isHidden());
        // A single column takes the full 6 inches, shown in a disabled box.
        EXPECT_EQ(TableText(form), "1:[6\"]/- ");
        form.DlgButtons().RowButtons()[bkCancel]->click();
    });
}

TEST_F(ColumnsDialogTest, EqualWidthOfTwoInchesForThreeColumnsLeavesNoSpacing)
{
    Paragraphs({ "one" });
    RunCommand([](TColumnEditForm& form) {
        QTest::mouseClick(form.PresetBox(cpThree), Qt::LeftButton);
        // Three equal columns: (6 − 2 × 0.5) / 3 = 1.67 inches; only the first row's boxes are
        // editable while widths are equal.
        EXPECT_EQ(TableText(form), "1:1.67\"/0.5\" 2:[1.67\"]/[0.5\"] 3:[1.67\"]/- ");
        TypeInto(*form.ColWidthUpDnEdt(0), QStringLiteral("2"));
        // Three columns of 2 inches fill all 6 inches, so spacing drops to 0.
        EXPECT_EQ(form.Format().Spacing, 0);
        EXPECT_EQ(form.ColSpacingUpDnEdt(0)->text(), QStringLiteral("0\""));
        EXPECT_EQ(form.ColWidthUpDnEdt(1)->text(), QStringLiteral("2\""));
        // The box being typed in keeps its text.
        EXPECT_EQ(form.ColWidthUpDnEdt(0)->text(), QStringLiteral("2"));

        // Individual widths: the second row's width is the second column's own.
        form.EqualWidthChkBx()->click();
        EXPECT_EQ(form.Format().EqualWidths, 0);
        ASSERT_TRUE(form.ColWidthUpDnEdt(1)->isEnabled());
        TypeInto(*form.ColWidthUpDnEdt(1), QStringLiteral("1.5"));
        // 1.5 inches is 2160 and the first column's 2 inches is 2880, 1440 per inch.
        EXPECT_EQ(form.Format().Columns[1].Width, 2160);
        EXPECT_EQ(form.Format().Columns[0].Width, 2880);
        form.DlgButtons().RowButtons()[bkCancel]->click();
    });
}

TEST_F(ColumnsDialogTest, UnreadableWidthKeepsTheDialogOpen)
{
    Paragraphs({ "one" });
    RunCommand([](TColumnEditForm& form) {
        QTest::mouseClick(form.PresetBox(cpTwo), Qt::LeftButton);
        TypeInto(*form.ColWidthUpDnEdt(0), QStringLiteral("x"));
        ClickOk(form);
        // OK with a width it cannot read does not close the dialog.
        EXPECT_TRUE(form.isVisible());
        // A pattern shows the whole table afresh, the bad text goes, OK closes.
        QTest::mouseClick(form.PresetBox(cpThree), Qt::LeftButton);
        EXPECT_EQ(form.ColWidthUpDnEdt(0)->text(), QStringLiteral("1.67\""));
        ClickOk(form);
    });
    // The second OK succeeded and applied the three-column pattern.
    EXPECT_EQ(SectionAtParagraph(0).Format.ColumnCount, 3);
}

TEST_F(ColumnsDialogTest, DoubleClickOnAPatternActsAsOk)
{
    Paragraphs({ "one" });
    RunCommand([](TColumnEditForm& form) {
        // The double click alone must close the dialog; the lambda clicks no button.
        QTest::mouseDClick(form.PresetBox(cpRight), Qt::LeftButton);
    });
    const TSectionFormat& format = SectionAtParagraph(0).Format;
    EXPECT_EQ(format.ColumnCount, 2);
    EXPECT_EQ(format.EqualWidths, 0);
    // The pattern applied is two unequal columns, the first wider.
    EXPECT_GT(format.Columns[0].Width, format.Columns[1].Width);
}

TEST_F(ColumnsDialogTest, PatternsAnswerTheKeyboard)
{
    Paragraphs({ "one" });
    RunCommand([](TColumnEditForm& form) {
        // The caption's mnemonic chooses its pattern; Space chooses the focused one.
        // (The focus is handed over as the caption's buddy gets it: the offscreen window
        // is not active, so focus changes would not be delivered.)
        const auto focus = [](QWidget* box, Qt::FocusReason reason) {
            // The event is sent straight to the box, bypassing focus handling, so only the reason
            // matters: a shortcut reason chooses the pattern, a Tab reason does not.
            QFocusEvent event(QEvent::FocusIn, reason);
            QApplication::sendEvent(box, &event);
        };
        focus(form.PresetBox(cpLeft), Qt::ShortcutFocusReason);
        EXPECT_TRUE(form.PresetBox(cpLeft)->IsCurrent());
        focus(form.PresetBox(cpTwo), Qt::TabFocusReason);
        EXPECT_TRUE(form.PresetBox(cpLeft)->IsCurrent());
        QTest::keyClick(form.PresetBox(cpTwo), Qt::Key_Space);
        EXPECT_TRUE(form.PresetBox(cpTwo)->IsCurrent());
        EXPECT_FALSE(form.PresetBox(cpLeft)->IsCurrent());
        form.DlgButtons().RowButtons()[bkCancel]->click();
    });
}

TEST_F(ColumnsDialogTest, SectionsPageOffersOnlyThisSectionAndScopeIsRemembered)
{
    BuildSections({ { "a", sbNextPage }, { "b", LastSection } });
    PlaceCaret(1, 0);
    // This flag marks the dialog as opened from the panel, which limits the scope list below.
    GetCommandState().StateFlags |= TCommandState::csSectionDialogFromPanel;
    RunCommand([](TColumnEditForm& form) {
        ASSERT_EQ(form.ApplyToCmbBx()->count(), 1);
        EXPECT_EQ(form.ApplyToCmbBx()->currentText(), QStringLiteral("This section"));
        EXPECT_FALSE(form.ApplyToCmbBx()->isEnabled());
        QTest::mouseClick(form.PresetBox(cpTwo), Qt::LeftButton);
        ClickOk(form);
    });
    // The caret is in the second section, so only it changes.
    EXPECT_EQ(SectionAtParagraph(0).Format.ColumnCount, 1);
    EXPECT_EQ(SectionAtParagraph(1).Format.ColumnCount, 2);
    EXPECT_EQ(RememberedColumnsScope(), atThisSection);

    // Opened from the menu the whole list comes back, the remembered scope chosen.
    GetCommandState().StateFlags = 0;
    RunCommand([](TColumnEditForm& form) {
        EXPECT_GT(form.ApplyToCmbBx()->count(), 1);
        EXPECT_TRUE(form.ApplyToCmbBx()->isEnabled());
        EXPECT_EQ(form.Scope(), atThisSection);
        form.DlgButtons().RowButtons()[bkCancel]->click();
    });
}

TEST_F(ColumnsDialogTest, Screenshot)
{
    Paragraphs({ "one" });
    // The form is built directly, without the command, so it is not modal and no timer is needed.
    TColumnEditForm form(doc, false);
    QTest::mouseClick(form.PresetBox(cpLeft), Qt::LeftButton);
    TypeInto(*form.ColCountUpDnEdt(), QStringLiteral("4"));
    form.show();
    QApplication::processEvents();
    const QPixmap shot = form.grab();
    EXPECT_FALSE(shot.isNull());
    const int percent = static_cast<int>(form.devicePixelRatioF() * 100);
    // The file name carries the device pixel ratio as a percentage, e.g. a ratio of 1.5 gives
    // "columns-dialog-150.png".
    shot.save(QStringLiteral("/tmp/columns-dialog-%1.png").arg(percent));
    // A framed pattern and the line between in the preview.
    QTest::mouseClick(form.PresetBox(cpThree), Qt::LeftButton);
    form.LineBetweenChkBx()->click();
    QApplication::processEvents();
    form.grab().save(QStringLiteral("/tmp/columns-dialog-three-%1.png").arg(percent));
}
