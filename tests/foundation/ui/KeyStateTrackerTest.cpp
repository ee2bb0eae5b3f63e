/*
 * Checks that IsKeyDown reports a key as down from its Qt press to its release while
 * TKeyStateTracker is installed. It also checks that auto-repeat releases keep the key down, and
 * that application deactivation and uninstalling forget every key. Codes outside the tracked range
 * read as up. The fixture installs the tracker before each test and uninstalls it after, so no key
 * state carries into the next test. SetControlCursor gets a short check of its own at the end.
 */
#include "controls/KeyStateTracker.h"

#include "controls/ControlCursor.h"
#include "foundation/InputState.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class KeyStateTrackerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TKeyStateTracker::Install();
        Widget.show();
    }
    void TearDown() override { TKeyStateTracker::Uninstall(); }

    QWidget Widget;
};

TEST_F(KeyStateTrackerTest, KeysAreDownFromPressToRelease)
{
    const struct
    {
        Qt::Key Key;
        int32_t VirtualKey;
    } cases[] = {
        { Qt::Key_A, 0x41 },      { Qt::Key_Z, 0x5A },      { Qt::Key_7, 0x37 },
        { Qt::Key_F1, 0x70 },     { Qt::Key_F12, 0x7B },    { Qt::Key_Space, 0x20 },
        { Qt::Key_Escape, 0x1B }, { Qt::Key_Return, 0x0D }, { Qt::Key_Left, 0x25 },
        { Qt::Key_Down, 0x28 },   { Qt::Key_Delete, 0x2E }, { Qt::Key_PageDown, 0x22 },
    };
    for (const auto& c : cases) {
        // Labels any failure with the case's code, since every row runs the same checks.
        SCOPED_TRACE(c.VirtualKey);
        EXPECT_FALSE(IsKeyDown(c.VirtualKey));
        QTest::keyPress(&Widget, c.Key);
        EXPECT_TRUE(IsKeyDown(c.VirtualKey));
        EXPECT_FALSE(IsKeyDown(0x51)); // Q, never pressed here
        QTest::keyRelease(&Widget, c.Key);
        EXPECT_FALSE(IsKeyDown(c.VirtualKey));
    }
}

TEST_F(KeyStateTrackerTest, AutoRepeatKeepsTheKeyDownAndLosingTheFocusForgetsIt)
{
    QTest::keyPress(&Widget, Qt::Key_B);
    // The final true marks this release as auto-repeat, which must not count as letting go.
    QKeyEvent repeatedRelease(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&Widget, &repeatedRelease);
    EXPECT_TRUE(IsKeyDown(0x42));
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(IsKeyDown(0x42));
}

TEST_F(KeyStateTrackerTest, WithoutTheTrackerNoKeyIsDown)
{
    QTest::keyPress(&Widget, Qt::Key_C);
    EXPECT_TRUE(IsKeyDown(0x43));
    TKeyStateTracker::Uninstall();
    EXPECT_FALSE(IsKeyDown(0x43));
    // Out-of-range codes, including negatives, must read as up rather than index past anything.
    for (const int32_t outside : { 0, -5, 256, 100000 })
        EXPECT_FALSE(IsKeyDown(outside));
    // Reinstalling starts empty: the press made before the uninstall is not remembered.
    TKeyStateTracker::Install();
    EXPECT_FALSE(IsKeyDown(0x43));
}

TEST(ControlCursor, TheControlTakesTheCursor)
{
    QWidget control;
    control.show();
    SetControlCursor(&control, QCursor(Qt::SizeVerCursor));
    EXPECT_EQ(control.cursor().shape(), Qt::SizeVerCursor);
    SetControlCursor(&control, QCursor(Qt::SizeHorCursor));
    EXPECT_EQ(control.cursor().shape(), Qt::SizeHorCursor);
    // A null control must be accepted without crashing; nothing is checked afterwards.
    SetControlCursor(nullptr, QCursor(Qt::ArrowCursor));
}

} // namespace
