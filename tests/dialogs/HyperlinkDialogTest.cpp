/*
 * Tests the Insert and Edit Hyperlink dialog through its commands, checking the HYPERLINK field it
 * makes, the document text and that one undo step reverses the change. The fixture installs the
 * field dialog services table so the commands reach ShowHyperlinkForm, routes edit commands to an
 * executor and makes the document active. The form is modal, so RunCommand schedules a zero-delay
 * timer that finds it as the active modal widget and hands it to a driver. The driver must close
 * the form with OK, Cancel or Remove before ExecuteCommand returns.
 */
#include "dialogs/HyperlinkDialog.h"

#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FieldDialogServices.h"
#include "controls/DlgButtons.h"
#include "editing/EditingTestSupport.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "model/DocObject.h"
#include "model/DocumentHost.h"
#include "model/Field.h"
#include "support/LinkTestDoubles.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The hyperlink dialog installed as the program installs it.
class THyperlinkDialogTable : public TFieldDialogServices
{
public:
    // Registered for this object's lifetime. Copying is deleted so only this object clears the
    // registration.
    THyperlinkDialogTable() { SetFieldDialogServices(this); }
    ~THyperlinkDialogTable() override { SetFieldDialogServices(nullptr); }
    THyperlinkDialogTable(const THyperlinkDialogTable&) = delete;
    THyperlinkDialogTable& operator=(const THyperlinkDialogTable&) = delete;

    bool HasHyperlinkForm() const override { return true; }
    // The :: picks the free function. Unqualified, the call would resolve to this override.
    void ShowHyperlinkForm(int32_t mode) override { ::ShowHyperlinkForm(mode); }
};

// Selects everything, erases it with Backspace and then types, so the edit receives only key
// input.
void TypeInto(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, text);
}

class HyperlinkDialogTest : public EditingTest
{
protected:
    HyperlinkDialogTest()
    {
        manager.SetExecutor(TCommandRange::Edit, &executor);
        SetActiveDoc(&doc);
    }
    ~HyperlinkDialogTest() override
    {
        SetActiveDoc(nullptr);
        GetCommandState().StateFlags = 0;
    }

    // Runs the command; the dialog it shows modally is handed to drive.
    void RunCommand(int32_t command, const std::function<void(THyperlinkForm&)>& drive)
    {
        // Set inside the timer callback. If it is still false after ExecuteCommand, no modal form
        // ever ran the driver.
        bool reached = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<THyperlinkForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            reached = true;
            drive(*form);
        });
        // Checks that the command is enabled for the current caret or selection before running it.
        ASSERT_TRUE(manager.IsCommandEnabled(command));
        manager.ExecuteCommand(command);
        EXPECT_TRUE(reached);
    }

    static void ClickOk(THyperlinkForm& form) { form.DlgButtons().RowButtons()[bkOk]->click(); }
    static void ClickCancel(THyperlinkForm& form)
    {
        form.DlgButtons().RowButtons()[bkCancel]->click();
    }

    // A link showing its own address after "go ".
    void LinkShowingItsAddress()
    {
        Paragraphs({ "go " });
        // The link is typed at offset 3. Moving the caret to 6 then places it within the link's
        // text before Edit Hyperlink runs.
        PlaceCaret(0, 3);
        TypeLinkShowingItsAddress(u"http://example.org");
        PlaceCaret(0, 6);
    }

    THyperlinkDialogTable table;
    TEditCommands executor;
    TCommandManager manager;
    TLinkTestDoubles doubles;
};

} // namespace

TEST_F(HyperlinkDialogTest, InsertLinksTheSelectedAddressInOneUndoableStep)
{
    Paragraphs({ "visit example.org today" });
    const std::string before = Streams();
    // Offsets 6 to 17 cover "example.org", and the dialog fills both the address and the display
    // text from it.
    Select(0, 6, 0, 17);
    RunCommand(cmInsertHyperlink, [](THyperlinkForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Insert Hyperlink"));
        EXPECT_FALSE(form.RmvBtn()->isVisibleTo(&form));
        EXPECT_EQ(form.URLEdt()->text(), QStringLiteral("example.org"));
        EXPECT_EQ(form.TextEdt()->text(), QStringLiteral("example.org"));
        EXPECT_TRUE(form.TextEdt()->isEnabled());
        EXPECT_FALSE(form.BookmarkBtn()->isEnabled());
        // A screen tip becomes the \o switch in the field instruction.
        TypeInto(*form.TipEdt(), QStringLiteral("The site"));
        ClickOk(form);
    });
    ASSERT_EQ(Links().size(), 1u);
    EXPECT_EQ(Links()[0]->Instruction, u"HYPERLINK \"example.org\" \\o \"The site\"");
    EXPECT_EQ(Text(), "visit example.org today");
    // One undo removes the whole insertion and brings the streams back byte for byte.
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    EXPECT_TRUE(Links().empty());
}

TEST_F(HyperlinkDialogTest, AnEmptyTargetKeepsTheDialogOpen)
{
    Paragraphs({ "some text" });
    Select(0, 0, 0, 4);
    RunCommand(cmInsertHyperlink, [](THyperlinkForm& form) {
        EXPECT_TRUE(form.URLEdt()->text().isEmpty());
        // OK with an empty address shows one message, keeps the form open and returns focus to the
        // address box.
        ClickOk(form);
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(TLinkTestDoubles::Messages().size(), 1u);
        EXPECT_EQ(form.focusWidget(), form.URLEdt());
        ClickCancel(form);
    });
    EXPECT_TRUE(Links().empty());
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(HyperlinkDialogTest, CancelEndsTheSelectionTheDialogMade)
{
    Paragraphs({ "see example.org now" });
    // Offset 8 lies inside "example.org" (offsets 4 to 15). The dialog selects that word to
    // prefill the address, and Cancel drops the selection, leaving the caret at its end, 15.
    PlaceCaret(0, 8);
    RunCommand(cmInsertHyperlink, [](THyperlinkForm& form) {
        EXPECT_EQ(form.URLEdt()->text(), QStringLiteral("example.org"));
        ClickCancel(form);
    });
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(doc.Caret.Offset, 15);
    EXPECT_TRUE(Links().empty());
}

TEST_F(HyperlinkDialogTest, EditGivesTheLinkANewTargetAndOneUndoTakesItBack)
{
    LinkShowingItsAddress();
    const std::string before = Streams();
    RunCommand(cmEditHyperlink, [](THyperlinkForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Hyperlink"));
        EXPECT_TRUE(form.RmvBtn()->isVisibleTo(&form));
        EXPECT_EQ(form.URLEdt()->text(), QStringLiteral("http://example.org"));
        // The text is the address: the box stays empty and OK shows the new address.
        EXPECT_TRUE(form.TextEdt()->text().isEmpty());
        // The "#part" suffix is split off into the \l location switch. Because the display text
        // was the address, it is rewritten to the new address.
        TypeInto(*form.URLEdt(), QStringLiteral("http://example.net/a.html#part"));
        ClickOk(form);
    });
    ASSERT_EQ(Links().size(), 1u);
    EXPECT_EQ(Links()[0]->Instruction, u"HYPERLINK \"http://example.net/a.html\" \\l \"part\"");
    EXPECT_EQ(Text(), "go http://example.net/a.html#part");
    EXPECT_TRUE(TLinkTestDoubles::Messages().empty());
    // One undo returns the old instruction and leaves nothing more to undo.
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    ASSERT_EQ(Links().size(), 1u);
    EXPECT_EQ(Links()[0]->Instruction, u"HYPERLINK \"http://example.org\"");
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(HyperlinkDialogTest, DeactivateKeepsTheTextAndUndoes)
{
    LinkShowingItsAddress();
    const std::string before = Streams();
    // Remove deletes the field but keeps its text, and undo brings the link back.
    RunCommand(cmEditHyperlink, [](THyperlinkForm& form) { form.RmvBtn()->click(); });
    EXPECT_TRUE(Links().empty());
    EXPECT_EQ(Text(), "go http://example.org");
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    EXPECT_EQ(Links().size(), 1u);
}

TEST_F(HyperlinkDialogTest, APictureLocksTheTextToDisplay)
{
    Paragraphs({ "" });
    // A picture object tagged between "a" and "b" means the selection from 0 to 3 is not plain
    // text.
    const int32_t picture = doc.ObjectTable.Add(std::make_unique<TDocObject>(&doc));
    TParagraphBuilder(*doc.Par(0)).Text("a").Tag(tkPicture, picture).Text("b").End();
    Settle();
    Select(0, 0, 0, 3);
    RunCommand(cmInsertHyperlink, [](THyperlinkForm& form) {
        // With a picture in the selection, the display text cannot be edited and shows a
        // placeholder. The link then covers the whole selection, picture included.
        EXPECT_FALSE(form.TextEdt()->isEnabled());
        EXPECT_EQ(form.TextEdt()->text(), QStringLiteral("<<< Current document selection >>>"));
        TypeInto(*form.URLEdt(), QStringLiteral("http://example.org"));
        ClickOk(form);
    });
    ASSERT_EQ(Links().size(), 1u);
    const TTextRange range = doc.GetFieldRange(Links()[0]);
    EXPECT_EQ(range.Start.Offset, 0);
    EXPECT_EQ(range.End.Offset, 3);
    EXPECT_EQ(doc.Par(0)->Length(), 4);
}
