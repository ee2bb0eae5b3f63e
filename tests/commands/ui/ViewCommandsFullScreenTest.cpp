/*
 * Checks that the full-screen command of the View commands switches the main window into a
 * full-screen layout and that running it again puts back what entering changed. The fixture
 * installs a command manager with the View executor and shows the main form at a fixed place. It
 * opens two RTF documents and gives their subwindows known rectangles, so each test can compare
 * positions before and after. Each test sets the interface option, runs the command twice through
 * the manager and pumps events after each run so the window changes take effect. The destructor
 * leaves full screen if it is still on, then tears everything down in reverse.
 */
#include "commands/CommandManager.h"
#include "commands/ViewCommands.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocForm.h"
#include "foundation/Options.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/StatusBarWidget.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "support/IsolatedUserFolders.h"


#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The main window with the View executor and two documents in normal windows.
class ViewCommandsFullScreenTest : public testing::Test
{
protected:
    ViewCommandsFullScreenTest()
    {
        // The global manager is set before the executor and form use it, and the destructor clears
        // it last.
        SetCommandManager(&manager);
        manager.SetExecutor(TCommandRange::View, &view);
        // With new documents not maximized, the geometries set below stick, so the first test can
        // compare exact rectangles after the restore.
        GetOptions().NewDoc.Maximize = 0;
        form.LoadMenus();
        form.resize(900, 650);
        form.move(40, 30);
        form.show();
        form.activateWindow();
        // Only the waiting matters here; the result is marked unused and not asserted.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&form);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(GetDocDispatcher().NewDocument({}, fmtRtf, false));
            // Each new document is the last in the dispatcher's list, so its raw pointer is taken
            // right after creation while the list keeps ownership.
            docs[i] = GetDocDispatcher().Documents.back().get();
        }
        // Distinct rectangles for the two windows mean a restore that swapped or reset them would
        // show in the comparison.
        WindowOf(*docs[0])->setGeometry(10, 10, 300, 200);
        WindowOf(*docs[1])->setGeometry(60, 40, 350, 250);
        QCoreApplication::processEvents();
    }
    ~ViewCommandsFullScreenTest() override
    {
        // Leaving full screen first returns the form to its normal state before its subwindows are
        // deleted.
        if (form.IsFullScreen())
            manager.ExecuteCommand(cmFullScreenMode);
        for (QMdiSubWindow* window : form.DocumentArea().subWindowList())
            delete window;
        // Queued deletions from the removed subwindows run now, before the document list is
        // cleared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GetDocDispatcher().Documents.clear();
        SetActiveDoc(nullptr);
        manager.SetExecutor(TCommandRange::View, nullptr);
        SetCommandManager(nullptr);
        // Restores the copy taken when the fixture was built, undoing every option change a test
        // made.
        GetOptions() = m_savedOptions;
    }

    QMdiSubWindow* WindowOf(const TDoc& doc) const
    {
        // A document with no window in the area gives null, so callers can test for it.
        const TDocForm* docForm = DocumentWindowOf(form.DocumentArea(), doc);
        return docForm ? docForm->SubWindow() : nullptr;
    }

    IsolatedUserFolders users;
    // Members are initialised before the constructor body runs, so this copy predates the Maximize
    // change made there.
    TOptions m_savedOptions { GetOptions() };
    TCommandManager manager;
    TViewCommands view;
    TMainForm form;
    TDoc* docs[2] {};
};

} // namespace

TEST_F(ViewCommandsFullScreenTest, EnteringHidesTheBarsAndLeavingPutsEveryWindowBack)
{
    // The whole screen, taskbar included; nothing kept but the document area.
    GetOptions().View.FullScreenInterface = 0;
    const QRect placement = form.geometry();
    const QRect second = WindowOf(*docs[1])->geometry();
    ASSERT_TRUE(form.menuBar()->isVisible());

    manager.ExecuteCommand(cmFullScreenMode);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.IsFullScreen());
    EXPECT_EQ(manager.GetCommandCheckState(cmFullScreenMode), csChecked);
    EXPECT_TRUE(form.isFullScreen());
    EXPECT_FALSE(form.menuBar()->isVisible());
    EXPECT_FALSE(form.StatusBar().isVisible());
    // Whichever document is active at this point is checked, not a fixed one.
    EXPECT_TRUE(WindowOf(*GetActiveDoc())->isMaximized()) << "the active document fills it";

    // A window closed in full screen is skipped when the others are put back.
    GetDocDispatcher().CloseDoc(*docs[0], true);
    // Flushing deferred deletes makes the closed window really gone before full screen is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    manager.ExecuteCommand(cmFullScreenMode);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.IsFullScreen());
    EXPECT_FALSE(form.isFullScreen());
    EXPECT_TRUE(form.menuBar()->isVisible());
    EXPECT_TRUE(form.StatusBar().isVisible());
    // The form must return to the exact rectangle captured before entering.
    EXPECT_EQ(form.geometry(), placement);
    ASSERT_NE(WindowOf(*docs[1]), nullptr);
    EXPECT_FALSE(WindowOf(*docs[1])->isMaximized());
    EXPECT_EQ(WindowOf(*docs[1])->geometry(), second);
}

TEST_F(ViewCommandsFullScreenTest, KeepingTheTaskbarAndMenuFillsTheWorkAreaWithoutABorder)
{
    // Two flags are combined here; the test expects a frameless, maximized window with the menu
    // bar still visible instead of true full screen.
    GetOptions().View.FullScreenInterface = 0x80 | 0x01;
    manager.ExecuteCommand(cmFullScreenMode);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isMaximized());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.menuBar()->isVisible());

    manager.ExecuteCommand(cmFullScreenMode);
    QCoreApplication::processEvents();
    // Leaving clears both the frameless flag and the maximized state.
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(form.isMaximized());
}
