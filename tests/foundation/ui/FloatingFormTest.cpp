/*
 * Tests where a floating non-modal form appears when shown. A remembered position is pulled back
 * onto the current screen. Only a first showing places the window; later showings leave it where
 * the user moved it. With no remembered position, the form docks above the main window's status
 * bar. The fixture fixes the form at 200 x 100 and restores the current screen afterwards, because
 * SetCurrentScreen changes a global that other tests read.
 */
#include "controls/FloatingForm.h"

#include "controls/CommandForm.h"
#include "model/MainFormServices.h"
#include "platform/CurrentScreen.h"

#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

class FloatingFormTest : public testing::Test
{
protected:
    void SetUp() override { Form.setFixedSize(200, 100); }
    void TearDown() override { SetCurrentScreen(CurrentScreenBefore); }

    // Read when the test object is built, before any test changes the screen.
    const TScreenRect CurrentScreenBefore = CurrentScreen();
    TFloatingNonModalForm Form;
};

TEST_F(FloatingFormTest, TheRememberedPositionIsKeptOnTheCurrentScreen)
{
    const TScreenRect primary { 0, 0, 800, 600 };
    const TScreenRect second { 1920, -200, 1280, 1024 }; // right of and above the primary
    // A 200 x 100 window on the 800 x 600 primary can start no further than 600, 500. On the
    // second screen x runs from 1920 to 1920 + 1280 - 200 = 3000, and y cannot go above -200. A
    // screen smaller than the window pins it to the screen's top left corner.
    const struct
    {
        TScreenRect Screen;
        QPoint Remembered;
        QPoint Shown;
    } cases[] = {
        { primary, { 100, 50 }, { 100, 50 } },       // on the screen: kept
        { primary, { -500, 50 }, { 0, 50 } },        // left of it
        { primary, { 5000, 5000 }, { 600, 500 } },   // beyond its right and bottom
        { primary, { 300, -80 }, { 300, 0 } },       // above it
        { second, { -500, 100 }, { 1920, 100 } },    // left of the second screen
        { second, { 5000, -900 }, { 3000, -200 } },  // right of and above it
        { { 0, 0, 150, 80 }, { 40, 40 }, { 0, 0 } }, // too small: the caption stays on it
    };
    for (const auto& c : cases) {
        // Without a frame, so that the numbers are the window's own.
        TFloatingNonModalForm form;
        form.setWindowFlag(Qt::FramelessWindowHint);
        form.setFixedSize(200, 100);
        SetCurrentScreen(c.Screen);
        form.SetRememberedPosition(c.Remembered.x(), c.Remembered.y());
        form.ShowFloating();
        EXPECT_EQ(form.frameGeometry().topLeft(), c.Shown)
            << c.Remembered.x() << "," << c.Remembered.y();
        EXPECT_EQ(form.ShowCount(), 1);
    }
}

TEST_F(FloatingFormTest, TheFrameIsKeptOnTheScreenToo)
{
    const TScreenRect screen { 1920, 0, 1280, 1024 };
    SetCurrentScreen(screen);
    Form.SetRememberedPosition(5000, 5000);
    Form.ShowFloating();
    const QRect frame = Form.frameGeometry();
    // With a frame, it is the outer frame that must end on the screen's last pixel: 1920 + 1280 -
    // 1 = 3199 across and 1024 - 1 = 1023 down.
    EXPECT_EQ(frame.right(), screen.Left + screen.Width - 1);
    EXPECT_EQ(frame.bottom(), screen.Top + screen.Height - 1);
}

TEST_F(FloatingFormTest, OnlyTheFirstShowingPlacesTheWindow)
{
    SetCurrentScreen({ 0, 0, 800, 600 });
    Form.SetRememberedPosition(-500, 50);
    Form.ShowFloating();
    Form.ShowFloating(); // visible already
    EXPECT_EQ(Form.ShowCount(), 1);

    Form.hide();
    Form.move(700, 550); // where the user left it, partly off the screen
    Form.ShowFloating();
    // The second real showing keeps the moved position instead of pulling the remembered one back
    // onto the screen.
    EXPECT_EQ(Form.frameGeometry().topLeft(), QPoint(700, 550));
    EXPECT_EQ(Form.ShowCount(), 2);
}

class MainWindow : public TCommandForm, public TMainFormServices
{
public:
    void RequestUpdate() override {}
};

TEST_F(FloatingFormTest, WithoutARememberedPositionItDocksAboveTheStatusBar)
{
    MainWindow mainWindow;
    mainWindow.setStatusBar(new QStatusBar);
    mainWindow.setGeometry(100, 100, 600, 400);
    mainWindow.show();
    SetMainForm(&mainWindow);
    Form.SetDockOffset(2);
    Form.ShowFloating();
    // Cleared right after showing so that no later test reaches this local window.
    SetMainForm(nullptr);

    const QRect main = mainWindow.frameGeometry();
    const int32_t statusBarHeight = mainWindow.statusBar()->sizeHint().height();
    const QRect shown = Form.frameGeometry();
    EXPECT_EQ(shown.center().x(), main.center().x());
    // With dock offset 2, the form's bottom is expected two status-bar heights above the main
    // frame's bottom, centred across the main window.
    EXPECT_EQ(shown.bottom(), main.bottom() - 2 * statusBarHeight);
}

} // namespace
