/*
 * Tests the browse-object palette. The fixture shows a main window with one new RTF document,
 * sends Edit commands to TEditCommands and hands the window's floating windows to the browse
 * toolbar services. Each test runs cmSelectBrowseObject to show the palette next to the view's
 * browse button. The checks cover the palette's size and pinned place, as computed by the layout
 * functions, its button metrics and state refresh, choosing an object, and hiding when the user
 * clicks or types elsewhere. The destructor deletes the windows, clears the globals and restores
 * the saved browse kind.
 */
#include "commandbars/FloatingToolbar.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/FloatingToolbarLayout.h"
#include "commandbars/ToolbarMetrics.h"
#include "commands/BrowseToolbarServices.h"
#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "controls/WorkArea.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocView.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormFloating.h"
#include "model/DocumentFormat.h"
#include "support/TestPictures.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Index that NavButton takes for the browse object button.
constexpr int BrowseObjectButton = 1;

// Counts the wheel turns that reach a widget.
class WheelCounter : public QObject
{
public:
    // Wheel events seen. The filter returns false, so every event still reaches the widget.
    int Turns { 0 };

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel)
            ++Turns;
        return false;
    }
};

class FloatingToolbarTest : public testing::Test
{
protected:
    // Saves the browse kind before any test changes it. It then opens one document and gives its
    // view the focus, which the palette checks expect to keep.
    FloatingToolbarTest() : m_savedBrowseKind(GetOptions().Internal.NavigationObjectType)
    {
        SetCommandManager(&manager);
        manager.SetExecutor(TCommandRange::Edit, &edit);
        SetBrowseToolbarServices(&form.FloatingWindows());
        form.resize(900, 650);
        form.show();
        form.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&form);
        EXPECT_TRUE(GetDocDispatcher().NewDocument({}, fmtRtf, false));
        QTest::qWait(20);
        // view stays null when no subwindow is active; tests assert it before using it.
        view =
            form.DocumentArea().activeSubWindow()
                ? qobject_cast<TDocForm*>(form.DocumentArea().activeSubWindow()->widget())->View()
                : nullptr;
        if (view)
            view->setFocus();
        QTest::qWait(10);
    }
    ~FloatingToolbarTest() override
    {
        for (QMdiSubWindow* window : form.DocumentArea().subWindowList())
            delete window;
        GetDocDispatcher().Documents.clear();
        SetActiveDoc(nullptr);
        SetBrowseToolbarServices(nullptr);
        manager.SetExecutor(TCommandRange::Edit, nullptr);
        SetCommandManager(nullptr);
        GetOptions().Internal.NavigationObjectType = m_savedBrowseKind;
    }

    QToolButton* BrowseButton() const
    {
        return view ? view->NavButton(BrowseObjectButton) : nullptr;
    }
    TFloatingToolbar* Palette() { return form.FloatingWindows().BrowseToolbar(); }

    // Opens the palette as the command does and waits for its watch to start.
    TFloatingToolbar* OpenPalette()
    {
        // Runs the command through the manager, then waits briefly so the palette has finished
        // showing.
        manager.ExecuteCommand(cmSelectBrowseObject);
        QTest::qWait(10);
        return Palette();
    }

    TCommandManager manager;
    TEditCommands edit;
    TMainForm form;
    TDocView* view { nullptr };

private:
    uint8_t m_savedBrowseKind;
};

TEST_F(FloatingToolbarTest, CommandShowsThePalettePinnedLeftOfTheBrowseButton)
{
    ASSERT_NE(view, nullptr);
    QToolButton* button = BrowseButton();
    ASSERT_TRUE(button && button->isVisible());
    EXPECT_TRUE(manager.IsCommandEnabled(cmSelectBrowseObject));

    TFloatingToolbar* palette = OpenPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(palette->windowTitle(), "Select object");
    const TFloatingToolbarSize client =
        FloatingToolbarClientSize(FloatingToolbarKind(fkSelectObject).Entries, ToolbarMetrics());
    EXPECT_EQ(palette->size(), QSize(client.Width, client.Height));
    EXPECT_EQ(palette->Bar().Controls().size(), 13u);
    EXPECT_EQ(palette->Bar().RowCount, 2);

    const QPoint buttonAt = button->mapToGlobal(QPoint(0, 0));
    const QRect workArea = GetWorkArea();
    // Recomputes the pin from the button's global rectangle, the palette's frame size, the work
    // area's bottom and the themed border. The palette must sit there and end left of the button.
    const TPixelPoint pin =
        FloatingToolbarPinPoint({ buttonAt.x(), buttonAt.y(), buttonAt.x() + button->width(),
                                  buttonAt.y() + button->height() },
                                palette->frameGeometry().width(), palette->frameGeometry().height(),
                                workArea.top() + workArea.height(), GetThemedPaddedBorder());
    EXPECT_EQ(palette->pos(), QPoint(pin.X, pin.Y));
    EXPECT_LT(palette->geometry().right(), buttonAt.x());
    // The browse button stays pressed while the palette is shown.
    EXPECT_TRUE(button->isDown());

    // The document keeps the keyboard.
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(QApplication::activeWindow(), &form);

    SaveTestPicture(*palette, "float", "select-object.png");
}

TEST_F(FloatingToolbarTest, KeepsItsPlaceWhileADocumentIsOpen)
{
    TFloatingToolbar* palette = OpenPalette();
    ASSERT_NE(palette, nullptr);
    const QPoint pinned = palette->pos();
    // A move away is undone: the palette stays at its pinned point.
    palette->move(pinned + QPoint(40, 30));
    EXPECT_EQ(palette->pos(), pinned);
    EXPECT_EQ(palette->PinnedPoint(), pinned);
}

TEST_F(FloatingToolbarTest, FollowsTheToolbarsButtonSize)
{
    const TToolbarMetrics saved = ToolbarMetrics();
    TFloatingToolbar* palette = OpenPalette();
    ASSERT_NE(palette, nullptr);
    palette->hide();
    // Larger metrics; the heading button's expected width of 40 below follows from them.
    const TToolbarMetrics large { 32, 40, 4, 11, 9 };
    SetToolbarMetrics(large);
    palette = OpenPalette();
    const TFloatingToolbarSize client =
        FloatingToolbarClientSize(FloatingToolbarKind(fkSelectObject).Entries, large);
    EXPECT_EQ(palette->size(), QSize(client.Width, client.Height));
    EXPECT_EQ(palette->Bar().RowCount, 2);
    EXPECT_EQ(palette->Bar().FindControl(cmBrowseByHeading)->width(), 40);
    // Restores the metrics so that later tests see the normal sizes.
    SetToolbarMetrics(saved);
}

TEST_F(FloatingToolbarTest, ChoosingAnObjectHidesThePaletteAndReleasesTheButton)
{
    TFloatingToolbar* palette = OpenPalette();
    ASSERT_NE(palette, nullptr);
    QWidget* heading = palette->Bar().FindControl(cmBrowseByHeading);
    ASSERT_NE(heading, nullptr);
    QTest::mouseClick(heading, Qt::LeftButton);
    // Clicking an object stores the choice, hides the palette, releases the browse button and
    // leaves the focus in the view.
    EXPECT_EQ(GetOptions().Internal.NavigationObjectType, cmBrowseByHeading - 4230);
    EXPECT_FALSE(palette->isVisible());
    EXPECT_FALSE(BrowseButton()->isDown());
    EXPECT_EQ(QApplication::focusWidget(), view);
}

TEST_F(FloatingToolbarTest, TheWindowsRefreshKeepsAShownPalettesButtonsCurrent)
{
    TFloatingToolbar* palette = OpenPalette();
    ASSERT_NE(palette, nullptr);
    auto* heading = qobject_cast<TCommandBarButton*>(palette->Bar().FindControl(cmBrowseByHeading));
    ASSERT_NE(heading, nullptr);
    constexpr uint8_t Up = 0;
    constexpr uint8_t Down = 1;
    ASSERT_EQ(heading->State, Up);
    // Sets the option directly, bypassing the palette; UpdateUI alone must then press the heading
    // button.
    GetOptions().Internal.NavigationObjectType = static_cast<uint8_t>(cmBrowseByHeading - 4230);
    form.UpdateUI();
    EXPECT_EQ(heading->State, Down);
}

TEST_F(FloatingToolbarTest, HidesWhenTheUserTurnsElsewhereAndPassesTheWheelOn)
{
    TFloatingToolbar* palette = OpenPalette();
    ASSERT_NE(palette, nullptr);

    WheelCounter wheel;
    // Counts the wheel events that reach the view while one is sent to the palette.
    view->installEventFilter(&wheel);
    const QPointF inside(10, 10);
    QWheelEvent turn(inside, palette->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // The palette passes the turn on to the view and stays shown.
    QApplication::sendEvent(palette, &turn);
    EXPECT_EQ(wheel.Turns, 1);
    EXPECT_TRUE(palette->isVisible());
    view->removeEventFilter(&wheel);

    // A click on the palette itself keeps it.
    QTest::mousePress(palette, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(palette, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(palette->isVisible());

    // A click in the view hides the palette and releases the browse button.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(palette->isVisible());
    EXPECT_FALSE(BrowseButton()->isDown());

    // Shown again by the command, a key typed into the document hides it too.
    palette = OpenPalette();
    ASSERT_TRUE(palette->isVisible());
    QTest::keyClick(view, Qt::Key_A);
    EXPECT_FALSE(palette->isVisible());
}

} // namespace
