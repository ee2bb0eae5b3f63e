/*
 * Tests the main window's command for the Duvave Zidu: it shows and hides one window over the same
 * document, its check state follows that window, closing the window only hides it, and freeing it
 * or an error during sensitive work takes the window along. Each test starts from fresh user
 * folders with no Duvave Zidu, a message presenter that answers No, and the View commands'
 * executor installed. Teardown undoes this, deleting the windows before their documents.
 */
#include "mainwindow/MainForm.h"

#include "commands/CommandManager.h"
#include "commands/ViewCommands.h"
#include "documents/DocDispatcher.h"
#include "documents/DuvaveZidu.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocView.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "support/IsolatedUserFolders.h"
#include "support/ParagraphBuilder.h"
#include "support/TestPictures.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Answers No to every question, so no dialog waits for a user.
int32_t AnswerNo(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    return mrNo;
}

std::string FirstParagraph(const TDoc& doc)
{
    return PlainText(*doc.Par(0));
}

// Delivers the pending deferred deletes now, so a test sees closed or freed windows actually gone
// without running the event loop.
void DeleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The main window with the View commands' executor, and the Duvave Zidu made from its
// template in a fresh user data folder.
class MainFormDuvaveZiduTest : public testing::Test
{
protected:
    MainFormDuvaveZiduTest()
    {
        // The members are built before this body runs, so the isolated user folders are already in
        // place when the folder cache is cleared and any earlier Duvave Zidu is freed.
        ClearProgramFolderCache();
        GetDocDispatcher().TemplatesFolder.clear();
        FreeDuvaveZidu();
        SetCommandManager(&manager);
        SetMessagePresenter(AnswerNo);
        manager.SetExecutor(TCommandRange::View, &view);
        form.LoadMenus();
        form.resize(900, 650);
        form.show();
        form.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&form);
    }
    ~MainFormDuvaveZiduTest() override
    {
        // The windows go before their documents, the bank's included.
        for (QMdiSubWindow* window : form.DocumentArea().subWindowList())
            delete window;
        // Flushing the deferred deletes here removes every window before the document list is
        // cleared.
        DeleteClosedWindows();
        GetDocDispatcher().Documents.clear();
        FreeDuvaveZidu();
        SetActiveDoc(nullptr);
        manager.SetExecutor(TCommandRange::View, nullptr);
        SetMessagePresenter(nullptr);
        SetCommandManager(nullptr);
        // Puts back the options copied at construction, undoing changes the tests make, such as
        // NewDoc.Maximize and View.Flags.
        GetOptions() = m_savedOptions;
        GetDocDispatcher().TemplatesFolder.clear();
        ClearProgramFolderCache();
    }

    bool Checked() { return manager.GetCommandCheckState(cmDuvaveZiduWindow) == csChecked; }
    // Compares pointers with the open documents. A hidden Duvave Zidu leaves this list while its
    // document lives on.
    static bool Listed(const TDoc* doc)
    {
        const auto& documents = GetDocDispatcher().Documents;
        return std::any_of(documents.begin(), documents.end(),
                           [doc](const auto& open) { return open.get() == doc; });
    }
    QMdiSubWindow* WindowOf(const TDoc& doc) const
    {
        // Null when the document has no document window in the area.
        const TDocForm* docForm = DocumentWindowOf(form.DocumentArea(), doc);
        return docForm ? docForm->SubWindow() : nullptr;
    }

    IsolatedUserFolders users;
    // Copied at construction, before any test changes the options.
    TOptions m_savedOptions { GetOptions() };
    TCommandManager manager;
    TViewCommands view;
    TMainForm form;
};

} // namespace

TEST_F(MainFormDuvaveZiduTest, TheCommandShowsAndHidesTheSameWindowAndIsCheckedWhileItShows)
{
    // Asking for the check state does not make the bank.
    EXPECT_FALSE(Checked());
    EXPECT_FALSE(HasDuvaveZidu());
    // Windows in the normal state, so that the picture shows the bank's caption.
    GetOptions().NewDoc.Maximize = 0;
    ASSERT_TRUE(GetDocDispatcher().NewDocument({}, fmtRtf, false));
    TDoc* letter = GetDocDispatcher().Documents.back().get();

    // The first run makes the Duvave Zidu and shows its window.
    manager.ExecuteCommand(cmDuvaveZiduWindow);
    ASSERT_TRUE(HasDuvaveZidu());
    TDoc& bank = *GetDuvaveZidu().Document();
    // A QPointer turns null once the window is deleted, so later checks can tell a hidden window
    // from a destroyed one.
    const QPointer<QMdiSubWindow> window = WindowOf(bank);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Duvave Zidu");
    EXPECT_EQ(form.DocumentArea().activeSubWindow(), window.data());
    EXPECT_EQ(GetActiveDoc(), &bank);
    EXPECT_TRUE(Listed(&bank));
    EXPECT_TRUE(Checked());

    auto* docForm = qobject_cast<TDocForm*>(window->widget());
    ASSERT_NE(docForm, nullptr);
    docForm->View()->setFocus();
    QTest::keyClicks(docForm->View(), QStringLiteral("Collected words"));
    EXPECT_EQ(FirstParagraph(bank), "Collected words");
    SaveTestPicture(form, "zwin", "main-window-duvave-zidu.png");

    // The second run hides the window. The pointer stays valid even after the deferred deletes.
    manager.ExecuteCommand(cmDuvaveZiduWindow);
    DeleteClosedWindows();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(Listed(&bank));
    EXPECT_FALSE(Checked());
    EXPECT_EQ(GetActiveDoc(), letter);

    // The third run shows the same window again, and the text typed earlier is still there.
    manager.ExecuteCommand(cmDuvaveZiduWindow);
    EXPECT_EQ(WindowOf(bank), window.data());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Checked());
    EXPECT_EQ(FirstParagraph(*GetDuvaveZidu().Document()), "Collected words");
}

TEST_F(MainFormDuvaveZiduTest, ClosingItsWindowHidesItAndLetsTheProgramClose)
{
    manager.ExecuteCommand(cmDuvaveZiduWindow);
    TDoc& bank = *GetDuvaveZidu().Document();
    const QPointer<QMdiSubWindow> window = WindowOf(bank);
    ASSERT_FALSE(window.isNull());

    // The window refuses its own close and hides instead, so the document stays.
    EXPECT_FALSE(window->close());
    DeleteClosedWindows();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(Listed(&bank));
    EXPECT_EQ(GetDuvaveZidu().Document(), &bank);

    // Shown at exit: the next start shows it again. Its window does not keep the
    // program open.
    manager.ExecuteCommand(cmDuvaveZiduWindow);
    // The flag is cleared first, so the check after closing shows that the close sets it while the
    // window is shown.
    GetOptions().View.Flags &= static_cast<uint16_t>(~TViewOptions::vfClipboardWindows);
    EXPECT_TRUE(form.close());
    EXPECT_NE(GetOptions().View.Flags & TViewOptions::vfClipboardWindows, 0);
    EXPECT_TRUE(HasDuvaveZidu());
}

TEST_F(MainFormDuvaveZiduTest, FreeingTheBankWhileShownTakesItsWindowAlong)
{
    manager.ExecuteCommand(cmDuvaveZiduWindow);
    const QPointer<QMdiSubWindow> window = WindowOf(*GetDuvaveZidu().Document());
    ASSERT_FALSE(window.isNull());

    // Freeing the Duvave Zidu deletes its window as well, as the null pointer below confirms.
    FreeDuvaveZidu();
    DeleteClosedWindows();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(GetDocDispatcher().Documents.empty());
    EXPECT_FALSE(Checked());
}

// An error inside a sensitive operation on the shown bank closes it for good: a damaged
// bank is not kept, and its next use starts it again.
TEST_F(MainFormDuvaveZiduTest, AnErrorInsideItsWorkFreesTheBank)
{
    manager.ExecuteCommand(cmDuvaveZiduWindow);
    TDoc& bank = *GetDuvaveZidu().Document();
    const QPointer<QMdiSubWindow> window = WindowOf(bank);
    // Opens a sensitive operation on the shown document, so the error below counts as raised
    // inside it.
    BeginSensitiveOperation(&bank);
    form.AppException(std::runtime_error("broken"));
    DeleteClosedWindows();
    // The report ends the open sensitive operation, bringing the depth back to zero.
    EXPECT_EQ(SensitiveOperationDepth(), 0);
    EXPECT_FALSE(HasDuvaveZidu());
    EXPECT_TRUE(GetDocDispatcher().Documents.empty());
    EXPECT_TRUE(window.isNull());
}
