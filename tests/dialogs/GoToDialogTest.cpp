/*
 * Drives the Go To window the way a user does. The command manager runs cmGoTo or the vcGoTo value
 * command, and the installed services table forwards it to ShowGoToDialog. Each test then picks
 * kinds, types numbers and clicks buttons while checking the caret, the button texts and enabled
 * states, and the reported messages. The fixture routes edit commands to an executor and makes the
 * test document active. Its destructor frees the window and puts back the active document, the
 * command state flags and the internal option flags saved at construction.
 */
#include "dialogs/GoToDialog.h"

#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FormattingDialogServices.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "editing/EditingTestSupport.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/Options.h"
#include "model/DocumentHost.h"
#include "model/VarCommandParam.h"
#include "support/LinkTestDoubles.h"

#include <string>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The Go To window installed as the program installs it.
class TGoToDialogTable : public TFormattingDialogServices
{
public:
    // Registers this object as the global formatting dialog services for its lifetime, and the
    // destructor clears that registration. Copying is deleted so no second object can clear it
    // when destroyed.
    TGoToDialogTable() { SetFormattingDialogServices(this); }
    ~TGoToDialogTable() override { SetFormattingDialogServices(nullptr); }
    TGoToDialogTable(const TGoToDialogTable&) = delete;
    TGoToDialogTable& operator=(const TGoToDialogTable&) = delete;

    bool HasGoToDialog() const override { return true; }
    // The leading :: calls the free ShowGoToDialog. An unqualified call would resolve to this
    // override and recurse.
    void ShowGoToDialog(uint8_t objectKind) override { ::ShowGoToDialog(objectKind); }
};

class GoToDialogTest : public EditingTest
{
protected:
    // The flags are saved before any test runs because the bookmark test clears
    // ifBookmarksByPosition and then sets it again through the By Location button.
    GoToDialogTest() : m_savedFlags(GetOptions().Internal.Flags)
    {
        manager.SetExecutor(TCommandRange::Edit, &executor);
        SetActiveDoc(&doc);
    }
    ~GoToDialogTest() override
    {
        // Frees the window the test left, before the document it was opened on is deactivated.
        FreeGoToForm();
        SetActiveDoc(nullptr);
        GetCommandState().StateFlags = 0;
        GetOptions().Internal.Flags = m_savedFlags;
    }

    // Go To through its command: the window it shows.
    TGoToForm& Open()
    {
        // EXPECT rather than ASSERT: gtest's ASSERT macros return from the enclosing function,
        // which must return void, and this one returns a reference.
        EXPECT_TRUE(manager.IsCommandEnabled(cmGoTo));
        manager.ExecuteCommand(cmGoTo);
        TGoToForm* form = GoToFormInstance();
        EXPECT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        return *form;
    }

    static void ChooseKind(TGoToForm& form, const QString& item)
    {
        // The ASSERT leaves only this helper and the test goes on, so a missing or duplicated item
        // also shows up as later failures.
        const QList<QListWidgetItem*> found = form.GoToLstBx()->findItems(item, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        form.GoToLstBx()->setCurrentItem(found.front());
    }

    static void Type(TGoToForm& form, const QString& text)
    {
        // Focusing and clearing first makes keyClicks replace the number instead of appending, and
        // the edit receives real key input.
        form.NumUpDnEdt()->setFocus();
        form.NumUpDnEdt()->clear();
        QTest::keyClicks(form.NumUpDnEdt(), text);
    }

    TEditCommands executor;
    TCommandManager manager;
    TGoToDialogTable table;
    TLinkTestDoubles doubles;

private:
    uint32_t m_savedFlags;
};

} // namespace

TEST_F(GoToDialogTest, PagesByNumberStepAndNext)
{
    // There are ten pages and the caret starts on page index 4. "-2" moves relative to it, to 2,
    // and "+100" stops at the last page, 9, instead of failing.
    OneParagraphPerPage(10);
    PlaceCaret(4, 0);
    TGoToForm& form = Open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Go To"));
    EXPECT_EQ(form.GoToLstBx()->item(0)->text(), QStringLiteral("Page"));
    EXPECT_EQ(form.NumLbl()->text(), QStringLiteral("&Enter page number:"));
    EXPECT_TRUE(form.NumUpDnEdt()->text().isEmpty());
    EXPECT_EQ(form.GoToBtn()->text(), QStringLiteral("&Next"));
    EXPECT_TRUE(form.PrevBtn()->isEnabled());

    // A signed entry turns the main button into "&Go" and disables Previous.
    Type(form, QStringLiteral("-2"));
    EXPECT_EQ(form.GoToBtn()->text(), QStringLiteral("&Go"));
    EXPECT_FALSE(form.PrevBtn()->isEnabled());
    form.GoToBtn()->click();
    EXPECT_EQ(CaretPage(), 2);
    Type(form, QStringLiteral("+100"));
    form.GoToBtn()->click();
    EXPECT_EQ(CaretPage(), 9);
    // On the last page "&Next" has nowhere to go.
    form.NumUpDnEdt()->clear();
    EXPECT_EQ(form.GoToBtn()->text(), QStringLiteral("&Next"));
    EXPECT_FALSE(form.GoToBtn()->isEnabled());
    // Previous steps one page back, from 9 to 8, which gives Next a page to go to again.
    form.PrevBtn()->click();
    EXPECT_EQ(CaretPage(), 8);
    EXPECT_TRUE(form.GoToBtn()->isEnabled());

    // A non-number leaves the caret where it was, reports one message through the test double, and
    // records no undo step.
    Type(form, QStringLiteral("two"));
    form.GoToBtn()->click();
    EXPECT_EQ(CaretPage(), 8);
    ASSERT_EQ(TLinkTestDoubles::Messages().size(), 1u);
    EXPECT_EQ(TLinkTestDoubles::Messages()[0], "The specified number is invalid.");
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(GoToDialogTest, ContinuousViewsListNoPages)
{
    OneParagraphPerPage(2);
    TGoToForm& form = Open();
    EXPECT_EQ(form.Kind(), TGoToKind::Page);
    // With ViewMode 1 the list has seven kinds starting with Section, and the current kind moves
    // off Page to Section. RefreshGoToDialog rebuilds the open window after the change.
    doc.ViewMode = 1;
    RefreshGoToDialog();
    EXPECT_EQ(form.GoToLstBx()->item(0)->text(), QStringLiteral("Section"));
    EXPECT_EQ(form.GoToLstBx()->count(), 7);
    EXPECT_EQ(form.Kind(), TGoToKind::Section);
    // A kind the user chose survives switching back: the list regains Page, but Line stays
    // current.
    ChooseKind(form, QStringLiteral("Line"));
    doc.ViewMode = 0;
    RefreshGoToDialog();
    EXPECT_EQ(form.GoToLstBx()->item(0)->text(), QStringLiteral("Page"));
    EXPECT_EQ(form.Kind(), TGoToKind::Line);
    EXPECT_EQ(form.GoToLstBx()->currentItem()->text(), QStringLiteral("Line"));
}

TEST_F(GoToDialogTest, LinesAndTables)
{
    Paragraphs({ "before" });
    TTableBuilder builder(doc);
    builder.Row({ { "a" }, { "b" } });
    builder.Text("after");
    Settle();
    doc.PaginateAll();
    TGoToForm& form = Open();
    ChooseKind(form, QStringLiteral("Line"));
    EXPECT_EQ(form.NumLbl()->text(), QStringLiteral("&Enter line number:"));
    Type(form, QStringLiteral("2"));
    form.GoToBtn()->click();
    EXPECT_TRUE(doc.Par(doc.Caret.Paragraph)->IsTableParagraph());
    EXPECT_EQ(doc.Caret.Offset, 0);

    // From paragraph 0, with an empty box and Table chosen, Next finds the table at paragraph 1.
    PlaceCaret(0, 0);
    ChooseKind(form, QStringLiteral("Table"));
    // Choosing a kind empties the number box.
    EXPECT_TRUE(form.NumUpDnEdt()->text().isEmpty());
    EXPECT_EQ(form.GoToBtn()->text(), QStringLiteral("&Next"));
    ASSERT_TRUE(form.GoToBtn()->isEnabled());
    form.GoToBtn()->click();
    EXPECT_EQ(doc.Caret.Paragraph, 1);

    // This document has only paragraphs and a table, so with Footnote chosen the button stays a
    // disabled "&Next" even with "1" typed.
    ChooseKind(form, QStringLiteral("Footnote"));
    Type(form, QStringLiteral("1"));
    EXPECT_EQ(form.GoToBtn()->text(), QStringLiteral("&Next"));
    EXPECT_FALSE(form.GoToBtn()->isEnabled());
}

TEST_F(GoToDialogTest, Bookmarks)
{
    Paragraphs({ "first second" });
    Select(0, 0, 0, 5);
    doc.Perform(TInsertBookmarkRequest { .Name = u"zed" });
    Select(0, 6, 0, 12);
    doc.Perform(TInsertBookmarkRequest { .Name = u"alpha" });
    PlaceCaret(0, 0);
    // With ifBookmarksByPosition cleared, bookmarks are listed by name. "alpha" (offsets 6 to 12)
    // therefore comes before "zed" (0 to 5) and is the first Go target.
    GetOptions().Internal.Flags &= ~TInternalOptions::ifBookmarksByPosition;
    // The value command of Go To opens the window on a kind.
    TVarCommand_Param param;
    // The value carries the kind to open on. For bookmarks, the name box replaces the number box.
    param.Value = static_cast<int32_t>(TGoToKind::Bookmark);
    manager.ExecuteVarCommand(vcGoTo, param);
    TGoToForm* opened = GoToFormInstance();
    ASSERT_NE(opened, nullptr);
    TGoToForm& form = *opened;
    EXPECT_EQ(form.Kind(), TGoToKind::Bookmark);
    EXPECT_FALSE(form.NumUpDnEdt()->isVisibleTo(&form));
    ASSERT_TRUE(form.NameCmbBx()->isVisibleTo(&form));
    ASSERT_EQ(form.NameCmbBx()->count(), 2);
    EXPECT_EQ(form.NameCmbBx()->itemText(0), QStringLiteral("alpha"));
    EXPECT_TRUE(form.ByNameRadBtn()->isChecked());
    EXPECT_FALSE(form.PrevBtn()->isEnabled());
    EXPECT_EQ(form.GoToBtn()->text(), QStringLiteral("&Go"));

    form.GoToBtn()->click();
    EXPECT_GE(doc.Caret.Offset, 6);

    // By Location sets the option flag itself and reorders the list by position. "zed" then comes
    // first, and Go returns the caret to offset 5 or less.
    form.ByLocationRadBtn()->click();
    EXPECT_NE(GetOptions().Internal.Flags & TInternalOptions::ifBookmarksByPosition, 0u);
    EXPECT_EQ(form.NameCmbBx()->itemText(0), QStringLiteral("zed"));
    form.GoToBtn()->click();
    EXPECT_LE(doc.Caret.Offset, 5);
}
