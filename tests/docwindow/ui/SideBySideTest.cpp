#include "commands/CommandManager.h"
#include "controls/DlgButtons.h"
#include "dialogs/DocumentListDialog.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocWindows.h"
#include "docwindow/WindowCommands.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/Doc.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

int32_t Refuse(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    return mrCancel;
}

// Documents in windows of a document area, with the window commands at hand.
class SideBySideTest : public testing::Test
{
protected:
    SideBySideTest() : windows(area), commands(area)
    {
        GetOptions() = TOptions();
        SetMessagePresenter(Refuse);
        area.resize(640, 420);
        area.show();
        dispatcher.WindowFactory = &windows;
        manager.SetExecutor(TCommandRange::Window, &commands);
        SetCommandManager(&manager);
    }
    ~SideBySideTest() override
    {
        SetCommandManager(nullptr);
        dispatcher.CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dispatcher.WindowFactory = nullptr;
        dispatcher.OpenedCount = 0;
        dispatcher.Flags = 0;
        dispatcher.SideBySideSaved = false;
        SetActiveDoc(nullptr);
        SetMessagePresenter(nullptr);
    }

    TDoc& NewDoc()
    {
        EXPECT_TRUE(dispatcher.NewDocument("", 0, false));
        return *dispatcher.Documents.back();
    }
    QMdiSubWindow& WindowOf(const TDoc& doc) { return *DocumentWindowOf(area, doc)->SubWindow(); }

    // Runs the command and answers its window list: OK on the row, or Cancel without one.
    // Gives the list's caption and items as they were shown.
    QStringList RunWithWindowList(int32_t command, int row)
    {
        QStringList shown;
        QTimer::singleShot(0, [&shown, row] {
            auto* form = qobject_cast<TDocListForm*>(QApplication::activeModalWidget());
            if (!form)
                return;
            shown << form->windowTitle();
            for (int i = 0; i < form->WndLstBx()->count(); ++i)
                shown << form->WndLstBx()->item(i)->text();
            if (row >= 0)
                form->WndLstBx()->setCurrentRow(row);
            form->DlgButtons().RowButtons()[row >= 0 ? bkOk : bkCancel]->click();
        });
        manager.ExecuteCommand(command);
        return shown;
    }

    QMdiArea area;
    TMdiDocWindows windows;
    TWindowCommands commands;
    TCommandManager manager;
    TDocDispatcher& dispatcher { GetDocDispatcher() };
};

TEST_F(SideBySideTest, TilesAMaximizedPairAndMaximizesItAgainAtTheEnd)
{
    TDoc& left = NewDoc();
    TDoc& right = NewDoc();
    const QRect leftNormal = WindowOf(left).geometry();
    // Sub-windows share the maximized state: the active one shows it.
    WindowOf(right).showMaximized();
    right.SetZoom(150);
    const int32_t rightZoom = right.VertZoom;
    const uint8_t rightMode = right.ZoomMode;

    // Exactly two documents: the command pairs them at once, the active one first.
    manager.ExecuteCommand(90400);
    ASSERT_TRUE(dispatcher.Has(TDocDispatcher::ddSideBySide));
    EXPECT_EQ(dispatcher.SideBySideDocs[0], &right);
    EXPECT_EQ(dispatcher.SideBySideDocs[1], &left);
    const int w = area.viewport()->width() - 4;
    const int h = area.viewport()->height() - 4;
    EXPECT_FALSE(WindowOf(left).isMaximized());
    EXPECT_FALSE(WindowOf(right).isMaximized());
    EXPECT_EQ(WindowOf(right).geometry(), QRect(0, 0, w / 2, h));
    EXPECT_EQ(WindowOf(left).geometry(), QRect(w / 2, 0, w / 2, h));
    EXPECT_EQ(right.ZoomMode, GetOptions().Internal.SideBySideZoomKind);
    EXPECT_EQ(GetActiveDoc(), &right);
    QApplication::processEvents();
    area.grab().save("/tmp/pelorind-side-by-side.png");

    manager.ExecuteCommand(90407);
    EXPECT_FALSE(dispatcher.Has(TDocDispatcher::ddSideBySide));
    EXPECT_TRUE(WindowOf(right).isMaximized());
    EXPECT_EQ(GetActiveDoc(), &right);
    EXPECT_EQ(WindowOf(left).geometry(), leftNormal);
    left.ActivateWindow();
    EXPECT_TRUE(WindowOf(left).isMaximized());
    EXPECT_EQ(right.VertZoom, rightZoom);
    EXPECT_EQ(right.ZoomMode, rightMode);
    EXPECT_EQ(dispatcher.SideBySideDocs[0], nullptr);
}

TEST_F(SideBySideTest, ClosingOneOfThePairGivesTheOtherItsPlacementBack)
{
    TDoc& first = NewDoc();
    TDoc& second = NewDoc();
    TDoc& third = NewDoc();
    WindowOf(third).showMaximized(); // the active window, not one of the pair
    WindowOf(first).setGeometry(20, 30, 300, 200);
    GetOptions().Internal.Flags |= TInternalOptions::ifSideBySideVertical;

    dispatcher.ArrangeSideBySide(&first, &second);
    // One above the other.
    const int w = area.viewport()->width() - 4;
    const int h = area.viewport()->height() - 4;
    EXPECT_EQ(WindowOf(first).geometry(), QRect(0, 0, w, h / 2));
    EXPECT_EQ(WindowOf(second).geometry(), QRect(0, h / 2, w, h / 2));
    EXPECT_FALSE(WindowOf(third).isMaximized());

    dispatcher.CloseDoc(second, true);
    EXPECT_FALSE(dispatcher.Has(TDocDispatcher::ddSideBySide));
    EXPECT_FALSE(dispatcher.SideBySideSaved);
    EXPECT_EQ(WindowOf(first).geometry(), QRect(20, 30, 300, 200));
    EXPECT_FALSE(WindowOf(first).isMaximized());
}

TEST_F(SideBySideTest, WithMoreDocumentsTheUserPicksFromTheWindowList)
{
    TDoc& first = NewDoc();
    NewDoc();
    TDoc& third = NewDoc();
    first.FileName = "First.rtf";
    ASSERT_EQ(GetActiveDoc(), &third);

    // Cancel pairs nothing; the list leaves out the command's document.
    EXPECT_EQ(RunWithWindowList(90400, -1).size(), 3);
    EXPECT_FALSE(dispatcher.Has(TDocDispatcher::ddSideBySide));
    const QStringList shown = RunWithWindowList(90400, 0);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], "View Side by Side With ...");
    EXPECT_EQ(shown[1], "First.rtf");
    EXPECT_EQ(dispatcher.SideBySideDocs[0], &third);
    EXPECT_EQ(dispatcher.SideBySideDocs[1], &first);
    manager.ExecuteCommand(90400);
    EXPECT_FALSE(dispatcher.Has(TDocDispatcher::ddSideBySide));

    // Activate Window lists every document and activates the chosen one.
    EXPECT_EQ(RunWithWindowList(90100, 0).value(0), "Activate Window");
    EXPECT_EQ(GetActiveDoc(), &first);
}

// The View Side by Side bar: the orientation arranges the pair again at once, Restore
// arranges it again after the user moved a window, and Swap exchanges the two windows'
// places, twice giving back where it started; what the end gives back stays with each
// document.
TEST_F(SideBySideTest, TheBarsCommandsArrangeAndSwapThePair)
{
    TDoc& left = NewDoc();
    TDoc& right = NewDoc();
    WindowOf(left).setGeometry(10, 20, 200, 150);
    const QRect leftNormal = WindowOf(left).geometry();
    right.ActivateWindow();
    manager.ExecuteCommand(90400);
    ASSERT_TRUE(dispatcher.Has(TDocDispatcher::ddSideBySide));
    const int w = area.viewport()->width() - 4;
    const int h = area.viewport()->height() - 4;
    const QRect leftHalf(0, 0, w / 2, h);
    const QRect rightHalf(w / 2, 0, w / 2, h);
    EXPECT_EQ(WindowOf(right).geometry(), leftHalf);

    manager.ExecuteCommand(90403); // one above the other
    EXPECT_NE(GetOptions().Internal.Flags & TInternalOptions::ifSideBySideVertical, 0u);
    EXPECT_EQ(WindowOf(right).geometry(), QRect(0, 0, w, h / 2));
    EXPECT_EQ(WindowOf(left).geometry(), QRect(0, h / 2, w, h / 2));
    EXPECT_EQ(manager.GetCommandCheckState(90403), csChecked);
    manager.ExecuteCommand(90402); // left and right again
    EXPECT_EQ(WindowOf(right).geometry(), leftHalf);
    EXPECT_EQ(manager.GetCommandCheckState(90402), csChecked);

    WindowOf(left).setGeometry(30, 30, 100, 100);
    manager.ExecuteCommand(90405);
    EXPECT_EQ(WindowOf(left).geometry(), rightHalf);

    manager.ExecuteCommand(90406);
    EXPECT_EQ(WindowOf(left).geometry(), leftHalf);
    EXPECT_EQ(WindowOf(right).geometry(), rightHalf);
    EXPECT_EQ(dispatcher.SideBySideDocs[0], &left);
    manager.ExecuteCommand(90406);
    EXPECT_EQ(WindowOf(right).geometry(), leftHalf);
    EXPECT_EQ(dispatcher.SideBySideDocs[0], &right);
    manager.ExecuteCommand(90406);

    manager.ExecuteCommand(90407);
    EXPECT_FALSE(dispatcher.Has(TDocDispatcher::ddSideBySide));
    EXPECT_EQ(WindowOf(left).geometry(), leftNormal);
    // Without the pair, restoring and swapping have nothing to arrange.
    manager.ExecuteCommand(90405);
    manager.ExecuteCommand(90406);
    EXPECT_EQ(WindowOf(left).geometry(), leftNormal);
    EXPECT_FALSE(dispatcher.Has(TDocDispatcher::ddSideBySide));
}

// Synchronized scrolling keeps the distance the two documents had when it was switched on.
TEST_F(SideBySideTest, SynchronizedScrollingKeepsThePresentDistance)
{
    TDoc& first = NewDoc();
    TDoc& second = NewDoc();
    first.ActivateWindow();
    GetOptions().Internal.Flags &= ~uint32_t { TInternalOptions::ifSideBySideSyncScroll };
    manager.ExecuteCommand(90400);
    ASSERT_EQ(dispatcher.SideBySideDocs[0], &first);
    first.ScrollOrigin.Y = 100;
    second.ScrollOrigin.Y = 460;

    manager.ExecuteCommand(90401);
    EXPECT_NE(GetOptions().Internal.Flags & TInternalOptions::ifSideBySideSyncScroll, 0u);
    EXPECT_EQ(manager.GetCommandCheckState(90401), csChecked);
    EXPECT_EQ(first.SideBySideOffset, 360);
    EXPECT_EQ(second.SideBySideOffset, -360);
    manager.ExecuteCommand(90401);
    EXPECT_EQ(GetOptions().Internal.Flags & TInternalOptions::ifSideBySideSyncScroll, 0u);
    EXPECT_EQ(manager.GetCommandCheckState(90401), csUnchecked);
}

} // namespace
